// Values and drags of the general slider: discrete writes, fine digits kept
// across coarse drags, wrap, bounded movement, sensitivities, follow-mouse,
// discretisation steps, the fader jump, the debug selection, the pointer
// put back after an unbounded drag and presses taken by MIDI learn.
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/generalSliders/tests/GeneralSliderTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Each drag acts on parameter 1, and the result is read back from the fake generator. An ordinary
// drag of a bar covers the whole range in 250 px, so 25 px are worth 0.1.
class SliderDragTest : public GeneralSliderTest
{
protected:
    // The value goes into the fake before the slider is built, so the slider starts from it;
    // without one the parameter is set back to 0.
    Slider* Bar(const std::string& attributes = {}, float value = 0.0f)
    {
        generator.params[1].value = value;
        return BuildOne<Slider>("fader", "param=\"1\" style=\"kVerticalBar\" " + attributes);
    }
    /** Press at (20, 100), drag by up pixels, release. */
    float DragUp(Slider& slider, float up, int mods = kLeft)
    {
        Drag(slider, 20.0f, 100.0f, 100.0f - up, mods);
        return generator.Value(1);
    }
};

// A value picks the index of its fifth of the range: trunc(5 x).
TEST_F(SliderDragTest, DiscreteWritesLandOnTheGridAndSignalTheIndex)
{
    // Five items lie on the grid 0, 0.25, 0.5, 0.75, 1. For 0.55, 5 x 0.55 = 2.75 gives index 2
    // and the value 2/4; 0.6 gives index 3 and 3/4.
    generator.params[1] = Items(5);
    auto* slider = BuildOne<Slider>("fader", R"(param="1" style="kVerticalBar")");
    ASSERT_NE(slider, nullptr) << Error();
    ASSERT_TRUE(slider->TryRegisterSignal("DiscreteParameterValueChanged"));
    SignalLog signals;
    signals.Listen(*slider, "DiscreteParameterValueChanged");
    slider->SetValue(0.55f);
    EXPECT_FLOAT_EQ(generator.Value(1), 0.5f);
    slider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(generator.Value(1), 0.75f);
    EXPECT_EQ(signals.Take(),
              (std::vector<std::string>{"DiscreteParameterValueChanged:2", "DiscreteParameterValueChanged:3"}));
    EXPECT_FLOAT_EQ(slider->GetDisplayValue(0.3f), 0.25f);
}

TEST_F(SliderDragTest, FineDigitsSurviveACoarseDrag)
{
    auto* slider = Bar(R"(mapping-precision="1" mapping-precision-finetune="3")");
    ASSERT_NE(slider, nullptr) << Error();
    // With Ctrl the range takes 4000 px, so 492 px make 0.123. The plain drag then adds 25/250 =
    // 0.1 to the coarse digit and keeps the 0.023 behind it.
    EXPECT_NEAR(DragUp(*slider, 492.0f, kLeft | kCtrl), 0.123f, 1e-6f);
    EXPECT_NEAR(DragUp(*slider, 25.0f), 0.223f, 1e-6f);
}

// The fine digits belong to the parameter's value, not to the reversed
// display value: taken from the display value they would cancel the move.
TEST_F(SliderDragTest, FineDigitsOfAReversedSliderAreTheParameters)
{
    auto* slider = Bar(R"(style-reverse="1" mapping-precision="1" mapping-precision-finetune="3")", 0.123f);
    ASSERT_NE(slider, nullptr) << Error();
    // The display value starts at 1 - 0.123 = 0.877 and 25 px raise it to 0.977, which is 0.023
    // for the parameter: the coarse digit falls from 1 to 0 and 0.023 stays.
    EXPECT_NEAR(DragUp(*slider, 25.0f), 0.023f, 1e-6f);
}

TEST_F(SliderDragTest, CircularWrapsAndBoundedMovementWaitsForThePointer)
{
    auto* circular = Bar(R"(circular="1")", 0.9f);
    ASSERT_NE(circular, nullptr) << Error();
    // 0.9 + 75/250 = 1.2 wraps to 0.2; the drag down takes 0.1 - 0.3 = -0.2, which wraps to 0.8.
    EXPECT_NEAR(DragUp(*circular, 75.0f), 0.2f, 1e-5f);
    generator.params[1].value = 0.1f;
    EXPECT_NEAR(DragUp(*circular, -75.0f), 0.8f, 1e-5f);

    auto* bounded = Bar(R"(unbounded-drag="0")", 1.0f);
    ASSERT_NE(bounded, nullptr) << Error();
    // The value is already at its upper end when the pointer goes 100 px further up. It leaves 1
    // only once the pointer is below the press point again: 25 px under it make 1 - 25/250 = 0.9.
    bounded->mouseDown(MouseAt(*bounded, 20, 100, kLeft, 20, 100));
    bounded->mouseDrag(MouseAt(*bounded, 20, 0, kLeft, 20, 100));
    bounded->mouseDrag(MouseAt(*bounded, 20, 50, kLeft, 20, 100));
    EXPECT_EQ(generator.Value(1), 1.0f) << "still 50 px above the end";
    bounded->mouseDrag(MouseAt(*bounded, 20, 125, kLeft, 20, 100));
    EXPECT_NEAR(generator.Value(1), 0.9f, 1e-5f);
}

TEST_F(SliderDragTest, SensitivityByModifierAndStyle)
{
    struct Case
    {
        std::string attributes;
        int mods;
        float pixels;
        bool fine;
    };
    for (const Case& c : {Case{"", kLeft, 250.0f, false}, Case{"", kLeft | kCtrl, 4000.0f, true},
                          Case{"", kRight, 4000.0f, true}, Case{R"(fine-tune="0")", kLeft | kCtrl, 250.0f, false},
                          Case{R"(follow-mouse="1")", kLeft, 200.0f, false}})
    {
        auto* slider = Bar(c.attributes);
        ASSERT_NE(slider, nullptr) << Error();
        // The number is the pixels for the full range; fine mode needs 16 times as many.
        // IsFineModeActive takes no event, so it is read after GetSensitivity has seen the
        // modifiers of the case.
        EXPECT_EQ(slider->GetSensitivity(MouseAt(*slider, 0, 0, c.mods)), c.pixels) << c.attributes;
        EXPECT_EQ(slider->IsFineModeActive(), c.fine) << c.attributes;
    }
    generator.params[1] = Items(4);
    auto* discrete = BuildOne<Slider>("fader", R"(param="1" style="kVerticalFader")");
    ASSERT_NE(discrete, nullptr) << Error();
    EXPECT_EQ(discrete->GetSensitivity(MouseAt(*discrete, 0, 0, kLeft)), 400.0f);

    // The parameter is continuous again. Following the mouse uses 200 px for the range, so 50 px
    // make 0.25.
    generator.params[1] = FakeParam{};
    auto* follow = Bar(R"(follow-mouse="1")");
    EXPECT_NEAR(DragUp(*follow, 50.0f), 0.25f, 1e-6f);
}

TEST_F(SliderDragTest, DiscretisationStepsToggleAndStep)
{
    auto* slider = Bar();
    ASSERT_NE(slider, nullptr) << Error();
    // The parameter stays continuous; the steps come from the slot alone. With two of them, a
    // press and release without movement flips between 0 and 1.
    DeclarativeUI::Test::CallSlot<void(int)>(*slider, "SetNbDiscretizationSteps", 2);
    slider->mouseDown(MouseAt(*slider, 20, 100, kLeft, 20, 100));
    slider->mouseUp(MouseAt(*slider, 20, 100, kLeft, 20, 100));
    EXPECT_EQ(generator.Value(1), 1.0f) << "a click toggles";
    slider->mouseDown(MouseAt(*slider, 20, 100, kLeft, 20, 100));
    slider->mouseUp(MouseAt(*slider, 20, 100, kLeft, 20, 100));
    EXPECT_EQ(generator.Value(1), 0.0f);

    DeclarativeUI::Test::CallSlot<void(int)>(*slider, "SetNbDiscretizationSteps", 5);
    slider->mouseDown(MouseAt(*slider, 20, 100, kLeft, 20, 100));
    slider->mouseDrag(MouseAt(*slider, 20, 76, kLeft, 20, 100));
    EXPECT_EQ(generator.Value(1), 0.0f) << "24 px: below a tenth of the range";
    // Five steps lie 0.25 apart. 24/250 = 0.096 still belongs to 0, while 25/250 = 0.1 reaches the
    // next step.
    slider->mouseDrag(MouseAt(*slider, 20, 75, kLeft, 20, 100));
    EXPECT_EQ(generator.Value(1), 0.25f);
}

TEST_F(SliderDragTest, APressOutsideTheCursorJumps)
{
    auto* fader = BuildOne<Slider>("fader", R"(param="1" style="kVerticalFader" fader-cursor-size="20")");
    ASSERT_NE(fader, nullptr) << Error();
    generator.params[1].value = 0.8f;
    // Row 45 of 200 stands for 1 - 45/200 = 0.775, only 0.025 from 0.8, so the press does not move
    // the value. Row 150 stands for 0.25 and makes it jump.
    fader->mouseDown(MouseAt(*fader, 20, 45, kLeft, 20, 45));
    EXPECT_TRUE(generator.values.empty()) << "within 0.05 of the value";
    fader->mouseUp(MouseAt(*fader, 20, 45, kLeft, 20, 45));
    fader->mouseDown(MouseAt(*fader, 20, 150, kLeft, 20, 150));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.25f);
    EXPECT_FLOAT_EQ(fader->GetDragBase(), 0.25f);
}

TEST_F(SliderDragTest, DebugSelectionWithShiftLeavesTheDragToTheBase)
{
    auto* slider = Bar({}, 0.5f);
    ASSERT_NE(slider, nullptr) << Error();
    // The selection stays on for both drags, so Shift alone makes the difference: the second drag
    // writes 0.5 + 50/250 = 0.7.
    slider->SetDeveloperSelected(true);
    DragUp(*slider, 50.0f, kLeft | kShift);
    EXPECT_TRUE(generator.values.empty());
    DragUp(*slider, 50.0f);
    EXPECT_NEAR(generator.Value(1), 0.7f, 1e-6f);
}

TEST_F(SliderDragTest, AnUnboundedDragPutsThePointerBackOnTheHandle)
{
    auto* slider = Bar({}, 0.3f);
    ASSERT_NE(slider, nullptr) << Error();
    std::vector<juce::Point<int>> restored;
    // The hook records the target position. The drag ends at y 50, but 0.3 + 50/250 = 0.5 puts the
    // handle at half the height, which is y 100.
    slider->SetPointerRestorer([&](const juce::MouseEvent&, juce::Point<int> screen) { restored.push_back(screen); });
    DragUp(*slider, 50.0f);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0], slider->localPointToGlobal(juce::Point<int>(20, 100))) << "value 0.5";
    slider->mouseDown(MouseAt(*slider, 20, 100, kLeft, 20, 100));
    slider->mouseUp(MouseAt(*slider, 20, 100, kLeft, 20, 100));
    EXPECT_EQ(restored.size(), 1u) << "not moved";
}

TEST_F(SliderDragTest, APressTakenByMidiLearnWritesNothing)
{
    auto* slider = Bar({}, 0.5f);
    ASSERT_NE(slider, nullptr) << Error();
    MidiAssignable& learn = slider->GetMidiAssignable(1);
    // Learn mode is on before the press, so the press counts as one selection and the movement
    // after it writes nothing; a double click is held back too.
    learn.SetAssignable(0, true);
    learn.SetMidiLearnMode(true);
    DragUp(*slider, 50.0f, kRight);
    EXPECT_EQ(generator.selections, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_TRUE(generator.values.empty());
    slider->mouseDoubleClick(MouseAt(*slider, 20, 100, kLeft));
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(SliderDragTest, EachPressOpensOneGestureAndTheReleaseClosesIt)
{
    auto* slider = Bar();
    ASSERT_NE(slider, nullptr) << Error();
    DragUp(*slider, 25.0f);
    EXPECT_EQ(generator.edits, (std::vector<std::string>{"begin 1", "1=0.1", "end 1"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
