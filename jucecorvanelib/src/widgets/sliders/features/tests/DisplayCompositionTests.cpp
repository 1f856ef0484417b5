// Compositions of the display features with the real views and the other
// features: the secondary record without the slider's own, the ghost repaint,
// the feedback marker under the draw modes and under the fader's handle, the
// view deciding when no feature answers, the secondary id reaching the
// magnetism, the composed descriptors, and a four-feature drag step.

#include "jucecorvanelib/src/graphics/tests/RepaintRecorder.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Combines display features on a real bar or the recording view and checks that they keep to their
// own part of drawing, dragging and parameter listing. Parameter values are put in the generator
// first, then a slider is built from markup whose children name the extra parameters by title. Bar
// gives background and value span fixed colours, so one sampled pixel tells which layer was
// painted last. Several tests compare two types built from the same attributes and children, so
// that the type is the only difference. The last test measures allocations over one complete drag
// step.
constexpr int kMain = 1;
constexpr int kFeedback = 2;
constexpr int kAmount = 3;
constexpr int kSecondary = 4;
constexpr int kRegion = 6;
constexpr int kShift = juce::ModifierKeys::shiftModifier;

// Positions 0.5..0.6 hold the value 0.5.
constexpr const char* kDetent = R"(<zone val-to="0.5"/><zone val="0.5" size="0.1"/><zone val-to="1"/>)";

// Three distinct opaque colours, so that a sampled pixel belongs to exactly one layer.
const juce::Colour kBack(0xFF0000FFu);
const juce::Colour kBar(0xFFFF0000u);
const juce::Colour kMarker(0xFF00FF00u);

class DisplayComposition : public DisplayFeatureTest
{
protected:
    /** A horizontal 100 × 20 bar of the type, blue behind a red value span. */
    std::unique_ptr<ISlider> Bar(const std::string& type, const std::string& attributes,
                                 const std::string& children)
    {
        auto bar = Make("<slider view=\"softbar\" horizontal=\"1\" param=\"1\" type=\"" + type + "\" " + attributes +
                            ">" + children + "</slider>",
                        100, 20);
        // Assigned after construction, so these colours win over any that the attributes set.
        bar->GetBackground().SetColour(kBack);
        bar->GetForeground().SetColour(kBar);
        return bar;
    }

    // Only the names are kept, so two descriptors can compare equal here and still be separate
    // objects.
    static std::set<std::string> Names(ISlider& slider)
    {
        std::set<std::string> names;
        for (const auto& entry : slider.GetAttributesDescription().attributes)
            names.insert(entry.first);
        return names;
    }

    /** Every title the tags below need. */
    static std::string AllTitles()
    {
        // The detent zones are included as well, so one string of children serves magnetic and
        // non-magnetic types alike.
        return Multi(kFeedback, "feedback") + Multi(kAmount, "mod-amount") + Multi(kSecondary, "secondary") +
               Multi(kRegion, "highlighted-region") + kDetent;
    }

    Corvane::JuceCorvaneLib::Test::ProductTree tree;
};

TEST_F(DisplayComposition, WithoutTheSliderTooltipOnlyTheSecondaryRecordIsListed)
{
    generator.params[kSecondary].name = "Fine";
    const auto slider = MakeRecording("double", R"(slider-tooltip="0")", Multi(kSecondary, "secondary"));
    // Starts with three blank records to show that the call replaces the contents of the list and
    // does not add to them.
    std::vector<ParamInfo> list(3);
    slider->AppendParamInfo(list);
    ASSERT_EQ(list.size(), 1u) << "the old records are gone and the main one is not added";
    EXPECT_EQ(list[0].paramId, kSecondary);
    EXPECT_EQ(list[0].name, "Fine");
    EXPECT_FALSE(list[0].shown);

    slider->mouseDown(At(*slider, 10.0f, 100.0f, kShift));
    // The list still holds its one record from the first call, and it must end up with one again,
    // not two.
    slider->AppendParamInfo(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].shown) << "the secondary parameter is the active one during its drag";
    // The release uses the same position and modifier, which ends the gesture that the press
    // opened.
    slider->mouseUp(At(*slider, 10.0f, 100.0f, kShift));
}

TEST_F(DisplayComposition, AGhostValueRepaintsOnlyWhereAGhostIsDrawn)
{
    struct Case
    {
        const char* type;
        int repaints;
    };
    // All four types get the same attributes and the same child, so the repaint count depends on
    // the type alone.
    for (const Case& c : {Case{"ghost", 1}, Case{"ghostfader", 1}, Case{"fader", 0}, Case{"double", 0}})
    {
        const auto slider = MakeRecording(c.type, R"(fader-size="10" fader-color="red")", Multi(kSecondary, "secondary"));
        // Written directly to the member, so the later SetGhostValue call is a real change from
        // 0.6 to -1.
        slider->mGhostValue = 0.6f;
        // JUCE ignores repaint requests on an invisible component, so without this the recorder
        // would count nothing for any type.
        slider->setVisible(true);
        // The component takes ownership of the recorder, which is why it is a raw new without a
        // delete. The pointer stays valid as long as the slider does.
        auto* recorder = new Corvane::JuceCorvaneLib::Test::RepaintRecorder;
        slider->setCachedComponentImage(recorder);
        recorder->count = 0; // installing it repaints
        // Each type must store the new value; the types differ only in whether storing it causes a
        // repaint.
        slider->SetGhostValue(kMain, -1.0f);
        EXPECT_EQ(slider->mGhostValue, -1.0f) << c.type;
        EXPECT_EQ(recorder->count, c.repaints) << c.type;
    }
}

TEST_F(DisplayComposition, InDrawModeOneTheBarShowsTheFeedbackMarkerWithoutItself)
{
    generator.params[kMain].value = 0.8f;
    generator.params[kFeedback].value = 0.25f;
    // A 6 pixel marker has 100 - 6 = 94 pixels to travel, so a feedback value of 0.25 puts its
    // left edge at 23.5. The value span has no such margin: 0.8 * 100 = 80.
    const auto bar = Bar("feedback", R"(feedback-color="FF00FF00" marker-size="6")", Multi(kFeedback, "feedback"));
    // The marker spans x 23.5..29.5; the value span x 0..80.
    juce::Image image = Paint(*bar);
    EXPECT_EQ(image.getPixelAt(26, 10), kMarker);
    EXPECT_EQ(image.getPixelAt(60, 10), kBar);
    EXPECT_EQ(image.getPixelAt(90, 10), kBack);

    // The same bar is painted again, so only the mode differs between the two images.
    bar->mDisplayMode = 1;
    image = Paint(*bar);
    EXPECT_EQ(image.getPixelAt(26, 10), kMarker);
    EXPECT_EQ(image.getPixelAt(60, 10).getAlpha(), 0) << "no value span";
    EXPECT_EQ(image.getPixelAt(90, 10).getAlpha(), 0) << "no background";
}

TEST_F(DisplayComposition, TheFaderHandleCoversTheFeedbackMarkerAtTheSameValue)
{
    // Equal values put the marker and the handle in the same place, so the drawing order decides
    // which one is visible.
    generator.params[kMain].value = 0.5f;
    generator.params[kFeedback].value = 0.5f;
    // The fader attributes go to the plain feedback bar too, which keeps both bars alike except
    // for the type.
    const std::string attributes = R"(feedback-color="FF00FF00" marker-size="6" fader-color="FFFFFFFF" fader-size="10")";
    const auto feedback = Bar("feedback", attributes, Multi(kFeedback, "feedback"));
    const auto faderFeedback = Bar("faderfeedback", attributes, Multi(kFeedback, "feedback"));
    const juce::Point<int> centre =
        faderFeedback->GetValueMarkerBounds(0.5f, 10.0f * faderFeedback->GetScale()).getCentre().toInt();
    // Checked first, because a white pixel on the other bar proves that the handle covers the
    // marker only if the marker is really drawn there.
    ASSERT_EQ(Paint(*feedback).getPixelAt(centre.x, centre.y), kMarker) << "the marker lies under the handle";
    EXPECT_EQ(Paint(*faderFeedback).getPixelAt(centre.x, centre.y), juce::Colour(0xFFFFFFFFu));
}

TEST_F(DisplayComposition, WhenNoFeatureAnswersTheViewDecides)
{
    generator.params[kMain].value = 0.5f;
    const auto bar = Bar("feedback", "", Multi(kFeedback, "feedback"));
    const juce::MouseEvent e = At(*bar, 50.0f, 10.0f);
    int id = kMain;
    EXPECT_FALSE(bar->ComposedHandleMouseWheel(e, Wheel(1.0f), id));
    // The feedback feature gives no sensitivity, so this is the value of the bar itself.
    EXPECT_FLOAT_EQ(bar->ComposedGetDragSensitivity(e, kMain), 1000.0f);
    const DraggedValue v = bar->ComposedComputeDraggedValue(0.9f, 0.3f, kMain);
    // The view simply adds, 0.9 + 0.3 = 1.2, and does not limit the result to 1 at this stage.
    EXPECT_FLOAT_EQ(v.value, 1.2f);
    EXPECT_FALSE(v.rebase);
}

TEST_F(DisplayComposition, AShiftPressHandsTheSecondaryIdToTheMagnetismAndTheSlider)
{
    generator.params[kMain].value = 0.5f;
    generator.params[kSecondary].value = 0.5f;
    const auto slider = MakeRecording("doublemagnetic", "", Multi(kSecondary, "secondary") + kDetent);
    // The same step is computed before and during the press. First the plain sum 0.5 + 0.04 = 0.54
    // comes back; after the shift press 0.54 falls into the detent from 0.5 to 0.6 and is held at
    // 0.5.
    EXPECT_NEAR(slider->ComposedComputeDraggedValue(0.5f, 0.04f, kSecondary).value, 0.54f, 1e-6f)
        << "before the press the magnetism leaves the secondary parameter alone";

    slider->mouseDown(At(*slider, 10.0f, 100.0f, kShift));
    // Three separate places have to agree on the active parameter: the last mouse target, the
    // dragged one and the painted one.
    EXPECT_EQ(slider->mLastMouseParamId, kSecondary);
    EXPECT_EQ(slider->mDraggedParamId, kSecondary);
    EXPECT_EQ(slider->GetPaintedParamId(), kSecondary);
    EXPECT_FLOAT_EQ(slider->ComposedComputeDraggedValue(0.5f, 0.04f, kSecondary).value, 0.5f)
        << "the magnet holds the secondary parameter";
    slider->mouseUp(At(*slider, 10.0f, 100.0f, kShift));
    EXPECT_EQ(slider->GetPaintedParamId(), kMain);
}

TEST_F(DisplayComposition, DescriptorsCarryTheRealFeaturesEntries)
{
    generator.SetBlock(kRegion, DataGenerator::FloatBytes({-1.0f, -1.0f}));
    const std::string titles = AllTitles();
    const auto feedback = Bar("feedback", "", titles);
    const auto modulation = Bar("modulation", "", titles);
    const auto ghostFader = Bar("ghostfader", R"(fader-size="10")", titles);
    const auto ghost = Bar("ghost", "", titles);
    const auto doubled = Bar("double", "", titles);
    const auto doubleMagnetic = Bar("doublemagnetic", "", titles);

    const std::set<std::string> feedbackNames = Names(*feedback);
    const std::set<std::string> modulationNames = Names(*modulation);
    // Checked in one direction only: the modulation display has all the feedback entries and at
    // least "mod-dead-zone" on top.
    for (const std::string& name : feedbackNames)
        EXPECT_EQ(modulationNames.count(name), 1u) << name;
    EXPECT_EQ(modulationNames.count("mod-dead-zone"), 1u);
    // The "steps" entry comes with the ghost fader but not with the ghost alone.
    EXPECT_EQ(Names(*ghostFader).count("steps"), 1u);
    EXPECT_EQ(Names(*ghost).count("steps"), 0u);
    EXPECT_EQ(Names(*doubleMagnetic), Names(*doubled));
    EXPECT_EQ(doubleMagnetic->GetAttributesDescription().GetAttribute("type").getter(*doubleMagnetic).ToString(),
              "doublemagnetic");
    // Equal names do not mean a shared descriptor; the addresses must differ.
    EXPECT_NE(&doubleMagnetic->GetAttributesDescription(), &doubled->GetAttributesDescription());
    EXPECT_EQ(doubleMagnetic->GetAttributesDescription().name, "softbar");
}

TEST_F(DisplayComposition, AFourFeatureDragStepOnTheBarAllocatesNothing)
{
    generator.params[kMain].value = 0.3f;
    generator.SetBlock(kRegion, DataGenerator::FloatBytes({0.2f, 0.4f}));
    const auto bar = Bar("magneticmodulationhighlightdiscretized", R"(steps="5")", AllTitles());
    // Stops at once if the type composes a different number of features, since the allocation
    // count would then describe another case.
    ASSERT_EQ(bar->GetFeatureCount(), 4u);
    // The region update and the press happen before counting starts, so only the repeated work of
    // a drag step is measured.
    bar->UpdateViewFromModel(kRegion);
    const juce::MouseEvent e = At(*bar, 50.0f, 10.0f);
    bar->mouseDown(e);
    int id = kMain;
    const Corvane::Test::ScopedCountingThread counting;
    const bool hit = bar->hitTest(50, 10);
    const juce::Point<int> popup = bar->GetPopupPosition();
    const bool consumed = bar->ComposedHandleMouseEvent(ISlider::kDrag, e, id);
    const float sensitivity = bar->ComposedGetDragSensitivity(e, id);
    const DraggedValue value = bar->ComposedComputeDraggedValue(0.3f, 0.01f, id);
    EXPECT_EQ(counting.Allocations(), 0);
    EXPECT_TRUE(hit);
    (void)popup;
    (void)consumed;
    (void)sensitivity;
    (void)value;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
