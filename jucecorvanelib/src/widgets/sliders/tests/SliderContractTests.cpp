// How a slider folds the answers of its view and its features.
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** A view that records its drawing and whether it was asked about the mouse. */
class RecordingView : public ISlider
{
public:
    // The slider is bound to parameters 1 and 2, so a feature has a second one to redirect an edit
    // to. The log is held by reference and must outlive the view.
    RecordingView(const ISliderAttribute& settings, IParameterControllerGenerator* generator,
                  std::vector<std::string>& log)
        : ISlider("v", settings, generator, {1, 2}), mLog(log)
    {
        setBounds(0, 0, 100, 100);
    }
    void DrawView(juce::Graphics&) override { mLog.push_back("view:draw"); }
    bool HandleMouseEvent(int kind, const juce::MouseEvent&, int&) override
    {
        mLog.push_back("view:mouse" + std::to_string(kind));
        // Returning false leaves the event unconsumed, so the slider goes on with its own
        // handling.
        return false;
    }
    bool features = true;
    bool FeaturesHandleMouse() const override { return features; }

private:
    std::vector<std::string>& mLog;
};

class SliderContract : public SliderTest
{
protected:
    // Created on first use, so a test that resets the pointer gets a fresh slider without
    // features.
    RecordingView& View()
    {
        if (!view)
            view = std::make_unique<RecordingView>(Bounded(), &generator, log);
        return *view;
    }
    ScriptedFeature& AddFeature(const std::string& name)
    {
        // The feature belongs to the view afterwards, so the returned reference dies with it, for
        // instance when the view is reset.
        auto feature = std::make_unique<ScriptedFeature>(name, &log);
        ScriptedFeature& added = *feature;
        View().AddFeature(std::move(feature));
        return added;
    }

    std::vector<std::string> log;
    std::unique_ptr<RecordingView> view;
};

TEST_F(SliderContract, WithoutFeaturesTheViewDecides)
{
    RecordingView& slider = View();
    slider.SetPopupPosition({3, 4});
    const juce::MouseEvent e = MouseAt(slider, 0, 0);
    // The base sensitivity answer of 1000 stands for the configured 0.004; other answers scale it
    // in proportion, so -1000 gives -0.004.
    EXPECT_FLOAT_EQ(slider.ComputeSliderSensitivity(e, 1), 0.004f);
    // With no feature answering, the delta is simply added: 0.2 + 0.1.
    const DraggedValue v = slider.ComposedComputeDraggedValue(0.2f, 0.1f, 1);
    EXPECT_FLOAT_EQ(v.value, 0.3f);
    EXPECT_FALSE(v.rebase);
    EXPECT_EQ(slider.GetPopupPosition(), juce::Point<int>(3, 4));
}

TEST_F(SliderContract, FirstAnswerWinsAndNotANumberIsNoAnswer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float aSensitivity, aDragged, bSensitivity, bDragged;
        float sensitivity, dragged;
    };
    // In the first case both features answer and A, added first, wins. In the second A gives no
    // number, so B is used. In the third nobody answers, and the defaults remain: 1000 and 0.4 +
    // 0.1 = 0.5.
    for (const Case& c : {Case{1000.0f, 0.3f, 1000.0f, 0.7f, 1000.0f, 0.3f},
                          Case{nan, nan, 0.01f, 0.3f, 0.01f, 0.3f},
                          Case{nan, nan, nan, nan, 1000.0f, 0.5f}})
    {
        // Drops the features of the previous case, which would otherwise answer before the new
        // ones.
        view.reset();
        ScriptedFeature& a = AddFeature("A");
        ScriptedFeature& b = AddFeature("B");
        a.sensitivity = c.aSensitivity;
        a.dragged = c.aDragged;
        b.sensitivity = c.bSensitivity;
        b.dragged = c.bDragged;
        const juce::MouseEvent e = MouseAt(*view, 0, 0);
        EXPECT_FLOAT_EQ(view->ComposedGetDragSensitivity(e, 1), c.sensitivity);
        EXPECT_FLOAT_EQ(view->ComposedComputeDraggedValue(0.4f, 0.1f, 1).value, c.dragged);
    }
}

TEST_F(SliderContract, MinusThousandReversesTheConfiguredSensitivity)
{
    AddFeature("A").sensitivity = -1000.0f;
    EXPECT_FLOAT_EQ(View().ComputeSliderSensitivity(MouseAt(View(), 0, 0), 1), -0.004f);
}

TEST_F(SliderContract, MouseEventsGoToFeaturesInOrderUnlessTheViewRefuses)
{
    ScriptedFeature& a = AddFeature("A");
    AddFeature("B");
    // A consumes the press, which ends the round: no later feature is called, no drag is anchored
    // and no edit begins on the parameter.
    a.consumeKind = ISlider::kPress;
    View().mouseDown(MouseAt(View(), 50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"A:mouse0"})) << "B and the view are not asked";
    EXPECT_EQ(View().mDraggedParamId, -1) << "no anchor";
    EXPECT_EQ(generator.begins, 0);

    log.clear();
    // Now the features are passed over, even the consuming A. The view is asked instead and
    // declines, so the normal press handling begins an edit.
    View().features = false;
    View().mouseDown(MouseAt(View(), 50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"view:mouse0"}));
    EXPECT_EQ(generator.begins, 1);
}

TEST_F(SliderContract, AHookMayRedirectTheEdit)
{
    AddFeature("A").redirectTo = 2;
    DragUp(View(), 10.0f);
    // 10 pixels at 0.004 each give 0.04, written to parameter 2 alone. The slider also remembers
    // the redirected parameter as the last one used.
    EXPECT_NEAR(generator.Value(2), 0.04f, 1e-6f);
    EXPECT_EQ(generator.Value(1), 0.0f);
    EXPECT_EQ(View().mLastMouseParamId, 2);
}

TEST_F(SliderContract, SetValueByDeltaAsksWithNoDelta)
{
    ScriptedFeature& a = AddFeature("A");
    a.dragged = 0.6f;
    View().SetValueByDelta(0.2f, -1);
    // The feature is asked with a delta of 0, not to compute a movement but to correct the value.
    // Its 0.6 replaces the 0.2 passed in.
    EXPECT_EQ(log.back(), "A:dragged0.000000");
    EXPECT_FLOAT_EQ(generator.Value(1), 0.6f);
}

TEST_F(SliderContract, DrawingHitTestAndPopup)
{
    ScriptedFeature& a = AddFeature("A");
    ScriptedFeature& b = AddFeature("B");
    juce::Image image(juce::Image::ARGB, 4, 4, true);
    juce::Graphics g(image);
    View().Draw(g);
    EXPECT_EQ(log, (std::vector<std::string>{"view:draw", "A:draw", "B:draw"}));
    log.clear();
    // This display mode leaves out the view's own drawing, while the features still draw in the
    // order they were added.
    View().mDisplayMode = 1;
    View().Draw(g);
    EXPECT_EQ(log, (std::vector<std::string>{"A:draw", "B:draw"}));

    EXPECT_TRUE(View().hitTest(5, 5));
    // One refusal is enough: B still accepts the point, yet the slider is not hit.
    a.hit = false;
    EXPECT_FALSE(View().hitTest(5, 5));

    a.popup = {5, 5};
    b.popup = {7, 7};
    // Popup positions fold the other way from the drag answers: the last feature to give one wins.
    EXPECT_EQ(View().GetPopupPosition(), juce::Point<int>(7, 7));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
