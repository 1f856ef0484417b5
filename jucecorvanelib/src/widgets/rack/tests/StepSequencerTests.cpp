// The step sequencer over sixteen (or three) step sliders built from GUI
// files: its parameter layout, the active length and its cover, the draw,
// line and slider-drag gestures, the slot actions and the errors.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/rack/StepSequencer.h"
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/rack/tests/RackTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "testsupport/CapturingLogSink.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::SlotFunctionCall;

// Step i sits on parameter 101 + i, clear of the sequencer's own parameters, which run from 1 to
// 36 at most in these tests.
constexpr int kStepBase = 101;

// Unlike MouseAt, this keeps the press point apart from the current point, so the event carries
// the distance dragged.
juce::MouseEvent DragAt(juce::Component& c, float x, float y, float downX, float downY, int mods)
{
    return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{x, y, &c, downX, downY, mods});
}

// Builds sequencers from generated XML and plays mouse gestures on their steps. A gesture is
// Press, then any DragTo calls, then Release: Press stores the step and the point that the other
// two read, and mPressed is null until then.
class StepSequencerTest : public RackBuildTest
{
protected:
    /** Steps of 20 pixels on a sequencer 100 high; step i over parameter
        101 + i at value 0.5 unless a test changes it. */
    std::string Element(int steps, int ids, int children, const std::string& extra,
                        const std::string& child = "slider")
    {
        // This runs on each call, so a step value stored before the build is overwritten with 0.5;
        // tests that need other step values set them afterwards.
        for (int i = 0; i < children; ++i)
        {
            generator.mappings[kStepBase + i] = WrapperLib::ParamValueMapping();
            generator.params[kStepBase + i].value = 0.5f;
        }
        // The step count, the number of declared parameters and the number of child sliders are
        // separate arguments so that a test can make them disagree. With steps = 3 the width is 60
        // and the sliders start at x 0, 20 and 40.
        std::string text = R"(<step-sequencer title="Q" x="0" y="0" w=")" + std::to_string(steps * 20) +
                           R"(" h="100" max-step=")" + std::to_string(steps) + R"(" )" + extra + ">";
        for (int id = 1; id <= ids; ++id)
            text += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        for (int i = 0; i < children; ++i)
            text += "<" + child + R"( title="St)" + std::to_string(i) + R"(" x=")" + std::to_string(i * 20) +
                    R"(" y="0" w="18" h="100" param=")" + std::to_string(kStepBase + i) + R"("/>)";
        return text + "</step-sequencer>";
    }
    // Sixteen steps need 2 leading parameters, 16 links and 16 accents, 34 in all; the default 36
    // adds the two grid parameters, 35 and 36.
    StepSequencer* Build16(const std::string& extra = R"(min-step="1")", int ids = 36)
    {
        return BuildOne<StepSequencer>(Element(16, ids, 16, extra), "Q");
    }
    // Links and accents are switched off, so two parameters are enough. The child text is pasted
    // directly after the opening bracket and may therefore carry attributes behind the element
    // name.
    StepSequencer* Build3(const std::string& extra = {}, const std::string& child = "slider")
    {
        return BuildOne<StepSequencer>(Element(3, 2, 3, R"(min-step="1" link="0" accent="0" )" + extra, child), "Q");
    }
    float Step(int i) { return generator.params[kStepBase + i].value; }
    // Counts the recorded edits that start with the prefix. Entries read like "begin 101",
    // "101=0.25" and "end 101", so "begin" counts the opened gestures of all parameters together.
    long Count(const char* prefix) const
    {
        return static_cast<long>(std::count_if(generator.edits.begin(), generator.edits.end(),
                                               [prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    void Press(StepSequencer& q, int step, float y, int mods) { Press(q, step, y, mods, 5.0f); }
    // Sends the event to the step's component instead of the sequencer, and remembers step and
    // point for the rest of the gesture. On a step 100 high, y maps to the value 1 - y / 100, so y
    // = 20 stands for 0.8.
    void Press(StepSequencer& q, int step, float y, int mods, float x)
    {
        DeclarativeUI::SmartComponent* s = &q.GetStep(static_cast<std::size_t>(step)).Component();
        mPressed = s;
        mDown = {x, y};
        s->mouseDown(MouseAt(*s, x, y, mods));
    }
    // Moves to 5 pixels inside the given step while the event still goes to the pressed one. From
    // step 10 to step 3 the x is 60 - 200 + 5 = -135; y needs no shift because the steps share the
    // same top.
    void DragTo(StepSequencer& q, int step, float y, int mods)
    {
        // Positions relative to the pressed step, as the toolkit reports them.
        const float x = static_cast<float>(q.GetStep(static_cast<std::size_t>(step)).Component().getX() - mPressed->getX()) + 5.0f;
        mPressed->mouseDrag(DragAt(*mPressed, x, y, mDown.x, mDown.y, mods));
    }
    // Reports the button up at the press point, not at the last drag point, so the values the
    // tests expect come from the press and the drags.
    void Release(int mods) { mPressed->mouseUp(DragAt(*mPressed, mDown.x, mDown.y, mDown.x, mDown.y, mods)); }

    DeclarativeUI::SmartComponent* mPressed = nullptr;
    juce::Point<float> mDown;
};

// Positions count from 0 and parameter ids from 1, hence position 34 for parameter 35. Its value
// 0.9 selects the last of three choices, 16, once UpdateViewFromModel has run.
TEST_F(StepSequencerTest, TheParameterListHoldsLinksAccentsAndTheGridLast)
{
    generator.params[35].items = {"1", "4", "16"};
    generator.params[35].value = 0.9f;
    StepSequencer* q = Build16();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetColumnPosition(), 34u);
    EXPECT_EQ(q->GetColumnChoices(), (std::vector<std::uint8_t>{1, 4, 16}));
    q->UpdateViewFromModel(35);
    EXPECT_EQ(q->GetColumns(), 16u);
    EXPECT_EQ(q->GetRowChoices().size(), 24u) << "no row parameter: the built-in choices";

    // With 34 parameters the list ends after the accents, so there is no grid parameter to supply
    // column choices and the fifteen built-in ones apply.
    StepSequencer* short34 = Build16(R"(min-step="1")", 34);
    ASSERT_NE(short34, nullptr);
    EXPECT_EQ(short34->GetColumnChoices(),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 24, 32}));
}

// With 16 steps, 33 parameters leave one accent short (2 + 16 + 15) and 17 leave one link short (2
// + 15). The remaining cases break the rules for the step count, the number of sliders and
// min-step.
TEST_F(StepSequencerTest, DeclarationErrorsAreRefused)
{
    struct Case
    {
        int steps;
        int ids;
        int children;
        std::string extra;
        std::string text;
        // False for 15 sliders on 16 steps, where just the message is checked and not whether the
        // sequencer exists.
        bool refused = true;
    };
    for (const Case& c : {Case{16, 33, 16, R"(min-step="1")", "[StepSequencer] Not enough accent parameters given"},
                          Case{16, 17, 16, R"(min-step="1")", "[StepSequencer] Not enough link parameters given"},
                          Case{1, 2, 1, R"(min-step="1" link="0" accent="0")",
                               "Invalid number of steps, must be at least 2"},
                          Case{16, 36, 15, R"(min-step="1")", "Incompatible number of steps and sliders in sequencer", false},
                          Case{4, 2, 4, R"(min-step="5" link="0" accent="0")",
                               "[StepSequencer] min-step must not exceed max-step"},
                          Case{4, 2, 4, R"(link="0" accent="0")", "Attribute (min-step) required not defined"}})
    {
        Corvane::Test::CapturingLogSink sink;
        BuildComponents(Element(c.steps, c.ids, c.children, c.extra));
        if (c.refused)
        {
            EXPECT_EQ(recording->FindComponent("Q"), nullptr) << c.text;
        }
        EXPECT_TRUE(sink.Contains(c.text)) << c.text;
    }
}

// One bad text discards its whole list: "x" is no number and 0 is no usable count, so the valid
// "1" and "3" beside them are dropped too, leaving 15 column and 24 row choices.
TEST_F(StepSequencerTest, GridTextsThatAreNotCountsKeepTheBuiltInChoices)
{
    generator.params[35].items = {"1", "x"};
    generator.params[36].items = {"0", "3"};
    Corvane::Test::CapturingLogSink sink;
    StepSequencer* q = Build16();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetColumnChoices().size(), 15u);
    EXPECT_EQ(q->GetRowChoices().size(), 24u);
    EXPECT_TRUE(sink.Contains("the built-in choices are kept"));
}

// Parameter 1 sets the length between min-step and max-step: 0.5 over 1 to 16 is 1 + 0.5 * 15 =
// 8.5, which comes out as 9. Step index 12 is therefore covered and index 3 is not.
TEST_F(StepSequencerTest, TheStepsPastTheActiveLengthAreCovered)
{
    generator.params[1].value = 0.5f;
    StepSequencer* q = Build16();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetActiveLength(), 9);
    const juce::Image image = DeclarativeUI::Test::PaintOf(*q);
    const juce::Colour cover = q->GetStep(0).Component().GetDisableColour();
    EXPECT_EQ(image.getPixelAt(12 * 20 + 5, 20).getAlpha(), cover.getAlpha());
    // Both pixels have the same offset inside steps of equal value, so a difference between them
    // comes from the cover.
    EXPECT_NE(image.getPixelAt(3 * 20 + 5, 20), image.getPixelAt(12 * 20 + 5, 20));
}

// Tool 1 draws a line. The press at y = 20 gives step 10 the value 0.8 and the drag to y = 90
// gives step 3 the value 0.1; step 5 lies two sevenths along, at 0.1 + 0.7 * 2 / 7 = 0.3. Steps
// outside 3 to 10 keep 0.5.
TEST_F(StepSequencerTest, ALineDrawnBackwardsSetsTheStepsBetween)
{
    StepSequencer* q = Build16();
    ASSERT_NE(q, nullptr);
    SlotFunctionCall<void(int)>(*q, "SelectCurrentTool", 1);
    generator.edits.clear();
    Press(*q, 10, 20.0f, LeftButton());
    DragTo(*q, 3, 90.0f, LeftButton());
    Release(LeftButton());
    for (int i = 0; i < 16; ++i)
    {
        const float expected = i < 3 || i > 10 ? 0.5f : 0.1f + (0.8f - 0.1f) * static_cast<float>(i - 3) / 7.0f;
        EXPECT_NEAR(Step(i), expected, 2e-3f) << i;
    }
    const auto begins = std::count_if(generator.edits.begin(), generator.edits.end(),
                                      [](const std::string& e) { return e.rfind("begin", 0) == 0; });
    const auto ends = std::count_if(generator.edits.begin(), generator.edits.end(),
                                    [](const std::string& e) { return e.rfind("end", 0) == 0; });
    // Steps 3 to 10 inclusive are eight, one gesture each.
    EXPECT_EQ(begins, 8);
    EXPECT_EQ(ends, 8) << "every gesture is closed, the pressed step's by itself";
}

// The right button changes the edit mode for the length of one gesture: the pressed step gets its
// own drag back, and its neighbours stay at 0.5 although the pointer passes over them. Release
// restores draw mode and disables the step's drag again.
TEST_F(StepSequencerTest, ARightDragInDrawModeLeavesThePressedStepToItsOwnDrag)
{
    StepSequencer* q = Build16();
    ASSERT_NE(q, nullptr);
    Press(*q, 4, 50.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(q->GetEditMode(), StepSequencer::kSliderDrag);
    EXPECT_FALSE(q->GetStep(4).AsISlider()->mDragDisabled);
    DragTo(*q, 6, 10.0f, juce::ModifierKeys::rightButtonModifier);
    Release(juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(q->GetEditMode(), StepSequencer::kDraw);
    EXPECT_TRUE(q->GetStep(4).AsISlider()->mDragDisabled);
    for (int i : {5, 6, 7})
        EXPECT_FLOAT_EQ(Step(i), 0.5f) << i;

    // A left drag afterwards shows that drawing works again: y = 75 gives 0.25 and y = 25 gives
    // 0.75.
    Press(*q, 2, 75.0f, LeftButton());
    DragTo(*q, 3, 25.0f, LeftButton());
    Release(LeftButton());
    EXPECT_NEAR(Step(2), 0.25f, 2e-3f);
    EXPECT_NEAR(Step(3), 0.75f, 2e-3f);
}

// From 0.1, 0.2, 0.3 a left shift moves each value one step down and wraps the first to the end; a
// right shift wraps the last to the front.
TEST_F(StepSequencerTest, ShiftsRotateTheStepValues)
{
    struct Case
    {
        const char* slot;
        std::vector<float> expected;
    };
    for (const Case& c : {Case{"ShiftLeft", {0.2f, 0.3f, 0.1f}}, Case{"ShiftRight", {0.3f, 0.1f, 0.2f}}})
    {
        // Each case starts from empty parameters, which Build3 fills again, so the first shift
        // can't influence the second.
        generator.params.clear();
        StepSequencer* q = Build3();
        ASSERT_NE(q, nullptr);
        for (int i = 0; i < 3; ++i)
        {
            generator.params[kStepBase + i].value = 0.1f * static_cast<float>(i + 1);
            // Storing a value in the generator doesn't tell the slider, so each one is updated by
            // hand before the shift.
            q->GetStep(static_cast<std::size_t>(i)).AsISlider()->UpdateViewFromModel(kStepBase + i);
        }
        SlotFunctionCall<void()>(*q, c.slot);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Step(i), c.expected[static_cast<std::size_t>(i)], 1e-3f) << c.slot << i;
    }
}

TEST_F(StepSequencerTest, EraseAllSetsTheResetValueInOneClosedGesturePerStep)
{
    StepSequencer* q = Build3(R"(reset-value="0.25")");
    ASSERT_NE(q, nullptr);
    generator.edits.clear();
    SlotFunctionCall<void()>(*q, "EraseAll");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Step(i), 0.25f, 1e-3f);
    // Nine entries are a begin, a value and an end for each of the three steps.
    ASSERT_EQ(generator.edits.size(), 9u);
    const auto& edits = generator.edits;
    for (int i = 0; i < 3; ++i)
    {
        const std::string id = std::to_string(kStepBase + i);
        const auto begin = std::find(edits.begin(), edits.end(), "begin " + id);
        const auto value = std::find(edits.begin(), edits.end(), id + "=0.25");
        const auto end = std::find(edits.begin(), edits.end(), "end " + id);
        // With the end entry known to exist, the two comparisons below also fail when begin or
        // value is missing, because a missing entry is found at edits.end().
        ASSERT_NE(end, edits.end()) << id;
        EXPECT_LT(begin, value);
        EXPECT_LT(value, end);
        EXPECT_EQ(std::count(edits.begin(), edits.end(), "begin " + id), 1);
    }
}

// Repeats the line, shift and right-drag checks with fader children, which are reached through
// AsSlider instead of AsISlider.
TEST_F(StepSequencerTest, GeneralSlidersServeAsStepsWithTheSameGesturesAndValues)
{
    StepSequencer* q = Build3({}, R"(fader style="kVerticalBar" alpha-hit-test="0")");
    ASSERT_NE(q, nullptr);
    for (std::size_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(q->GetStep(i).AsSlider(), nullptr) << i;
        EXPECT_TRUE(q->GetStep(i).AsSlider()->IsDragDisabled()) << i;
    }

    // A line from the first step to the last: the pressed step's own gesture
    // stays the only one it has; the others are opened by the sequencer.
    SlotFunctionCall<void(int)>(*q, "SelectCurrentTool", 1);
    generator.edits.clear();
    Press(*q, 0, 80.0f, LeftButton());
    DragTo(*q, 2, 20.0f, LeftButton());
    Release(LeftButton());
    EXPECT_NEAR(Step(0), 0.2f, 2e-3f);
    EXPECT_NEAR(Step(1), 0.5f, 2e-3f);
    EXPECT_NEAR(Step(2), 0.8f, 2e-3f);
    EXPECT_EQ(Count("begin"), 3);
    EXPECT_EQ(Count("end"), 3);

    // Slot edits and the shift read the general sliders' values.
    generator.edits.clear();
    // The line left 0.2, 0.5 and 0.8, so the shift should give 0.5, 0.8 and 0.2, again with one
    // closed gesture per step.
    SlotFunctionCall<void()>(*q, "ShiftLeft");
    EXPECT_NEAR(Step(0), 0.5f, 2e-3f);
    EXPECT_NEAR(Step(2), 0.2f, 2e-3f);
    EXPECT_EQ(Count("begin"), 3);
    EXPECT_EQ(Count("end"), 3);

    // A right drag in draw mode hands the pressed step its own drag back until release.
    SlotFunctionCall<void(int)>(*q, "SelectCurrentTool", 0);
    Press(*q, 1, 50.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE(q->GetStep(1).AsSlider()->IsDragDisabled());
    Release(juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE(q->GetStep(1).AsSlider()->IsDragDisabled());
}

// Steps are numbered from 0 in the message, so the first child is the one reported.
TEST_F(StepSequencerTest, AStepThatIsNoSliderIsRefused)
{
    Corvane::Test::CapturingLogSink sink;
    BuildComponents(Element(3, 2, 3, R"(min-step="1" link="0" accent="0")", "component"));
    EXPECT_TRUE(sink.Contains("[StepSequencer] step 0 is not a slider"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
