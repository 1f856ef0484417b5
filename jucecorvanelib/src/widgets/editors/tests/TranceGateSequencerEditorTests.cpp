// The gate pattern editor built from GUI snippets: the step count, tied
// runs, rotation and doubling, presses and drags around the ring written
// to the parameters, hit testing and drawing.
#include "jucecorvanelib/src/widgets/editors/TranceGateSequencerEditor.h"
#include "jucecorvanelib/src/widgets/editors/tests/EditorTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ::testing::HasSubstr;
using Editor = TranceGateSequencerEditor;

// The ids double as keys into generator.params, so a test can set or read the parameter behind the
// editor without going through the widget.
constexpr int kStepsId = 1;
constexpr int kTiesId = 2;
constexpr int kCountId = 3;
constexpr int kCurrentId = 4;
constexpr int kLeftId = 5;
constexpr int kRightId = 6;

// Wires an editor to fake parameters and gives the tests a string notation for patterns: character
// i is step i, '1' means set. A test builds the editor, calls Load, then presses, drags or rotates
// and compares On() and Ties() with the expected strings.
class TranceGateTest : public EditorBuilderTest
{
protected:
    void SetUp() override
    {
        EditorBuilderTest::SetUp();
        // Both patterns are data parameters of 32 bytes, one byte per step at the largest step
        // count, and start all zero.
        for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{{kStepsId, "Steps"}, {kTiesId, "Ties"}})
        {
            FakeParam& param = AddParam(id, name);
            param.data = true;
            param.dataSize = 32;
            param.bytes.assign(32, 0);
        }
        AddParam(kCountId, "Count", 32, 1.0f);
        AddParam(kCurrentId, "Current", 32);
        AddParam(kLeftId, "Left", 2);
        AddParam(kRightId, "Right", 2);
        generator.notifyBack = true;
    }
    // Passing false leaves out the "ties" role only, which is how the last test provokes the
    // missing parameter error. The square of 204 puts the ring's centre at 102, 102, the point
    // StepPoint measures from.
    bool BuildEditor(bool ties = true)
    {
        std::vector<std::pair<std::string, std::string>> roles = {{"steps", "Steps"}, {"nb-steps", "Count"},
                                                                  {"current-step", "Current"},
                                                                  {"rotate-left", "Left"}, {"rotate-right", "Right"}};
        if (ties)
            roles.emplace_back("ties", "Ties");
        return BuildGui("<trance-gate-sequencer-editor title=\"E\" x=\"0\" y=\"0\" w=\"204\" h=\"204\" "
                        "step-on-color=\"FF00FF00\">" +
                        ParamChildren(roles) + "</trance-gate-sequencer-editor>");
    }
    Editor& E() const { return *Find<Editor>("E"); }
    /** Sets the count and the pattern as the parameters would. */
    void Load(int count, const std::string& on, const std::string& ties = {})
    {
        // Count has 32 entries starting at 2 steps, so index = count - 2 and the normalised value
        // is index / 31: 8 steps give 6 / 31.
        generator.params[kCountId].value = static_cast<float>(count - 2) / 31.0f;
        E().UpdateViewFromModel(kCountId);
        // Strings shorter than 32 leave the remaining steps off, so an empty string clears a whole
        // pattern.
        std::vector<std::uint8_t> onBytes(32, 0);
        std::vector<std::uint8_t> tieBytes(32, 0);
        for (std::size_t i = 0; i < on.size(); ++i)
            onBytes[i] = on[i] == '1';
        for (std::size_t i = 0; i < ties.size(); ++i)
            tieBytes[i] = ties[i] == '1';
        generator.params[kStepsId].bytes = onBytes;
        generator.params[kTiesId].bytes = tieBytes;
        E().UpdateViewFromModel(kStepsId);
        E().UpdateViewFromModel(kTiesId);
        // Forget whatever was written so far, so that later checks on generator.data and WritesTo
        // see only the writes of the action under test.
        generator.data.clear();
        generator.values.clear();
    }
    std::string On() const { return Flags(E().GetPattern().on); }
    std::string Ties() const { return Flags(E().GetPattern().ties); }
    // Writes out the first count flags only. Bytes beyond the step count do not show in the
    // comparisons.
    std::string Flags(const std::array<std::uint8_t, 32>& flags) const
    {
        std::string text;
        for (std::uint32_t i = 0; i < Find<Editor>("E")->GetPattern().count; ++i)
            text += flags[i] != 0 ? '1' : '0';
        return text;
    }
    /** The middle of a step's segment. */
    juce::Point<float> StepPoint(std::size_t step)
    {
        const float a = juce::MathConstants<float>::twoPi / static_cast<float>(E().GetGeometryCount());
        const float angle = (static_cast<float>(step) + 0.5f) * a;
        const float r = 100.0f * 0.9f;
        return {102.0f + r * std::sin(angle), 102.0f - r * std::cos(angle)};
    }
    void Press(std::size_t step, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Kept for the DragTo and Release that follow: their events carry this point as the place
        // where the button went down. Both therefore need a Press before them.
        mDown = StepPoint(step);
        E().mouseDown(MouseOn(E(), mDown.x, mDown.y, mDown.x, mDown.y, mods));
    }
    void DragTo(std::size_t step, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto p = StepPoint(step);
        E().mouseDrag(MouseOn(E(), p.x, p.y, mDown.x, mDown.y, mods));
    }
    void Release(std::size_t step, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto p = StepPoint(step);
        E().mouseUp(MouseOn(E(), p.x, p.y, mDown.x, mDown.y, mods));
    }

private:
    juce::Point<float> mDown;
};

TEST_F(TranceGateTest, StepCountReadsTheValueAndWritesItsIndexBack)
{
    // The full value 1.0 is index 31, which would give 33 steps and is held at 32, so the indices
    // 30 and 31 both mean 32.
    const std::vector<std::pair<float, std::uint32_t>> cases = {
        {0.0f, 2}, {1.0f, 32}, {29.0f / 31.0f, 31}, {1.0f / 31.0f, 3}, {30.0f / 31.0f, 32}};
    for (const auto& [value, count] : cases)
        EXPECT_EQ(Editor::StepCountOf(value), count) << value;
    for (int index = 0; index <= 30; ++index)
        EXPECT_EQ(Editor::StepCountOf(static_cast<float>(index) / 31.0f), static_cast<std::uint32_t>(std::min(index + 2, 32)))
            << index;

    ASSERT_TRUE(BuildEditor()) << Error();
    Load(12, "");
    EXPECT_EQ(E().GetGeometryCount(), 12u);
    EXPECT_FALSE(E().GetFullSegment(11).isEmpty());
    EXPECT_TRUE(E().GetFullSegment(12).isEmpty());
}

TEST_F(TranceGateTest, DuplicateDoublesUpToSixteenStepsWithoutATieAcrossTheSeam)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    EXPECT_TRUE(E().TryRegisterSlot("DuplicateSequence"));
    // Step 15 carries a tie. In the doubled pattern it would join step 15 to step 16, the start of
    // the copy, so character 15 is expected as '0' while its copy at character 31 stays '1'.
    Load(16, "1100000000000001", "1000000000000001");
    E().DuplicateSequence();
    EXPECT_EQ(E().GetPattern().count, 32u);
    EXPECT_EQ(On(), "11000000000000011100000000000001");
    EXPECT_EQ(Ties(), "10000000000000001000000000000001");
    const auto counts = WritesTo(kCountId);
    ASSERT_FALSE(counts.empty());
    EXPECT_FLOAT_EQ(counts.front().value, 30.0f / 31.0f) << "index 30";

    // Seventeen steps would double to 34, past the limit of 32, so the call must leave the count
    // alone and write no pattern.
    Load(17, "1");
    E().DuplicateSequence();
    EXPECT_EQ(E().GetPattern().count, 17u);
    EXPECT_TRUE(generator.data.empty());
}

TEST_F(TranceGateTest, TiedOnStepsShowAsOneSegment)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    // A tie on step i joins it to step i + 1. The ties on 3 and 4 therefore make one run of steps
    // 3 to 5, drawn by the segment of its first step, and the segments of 4 and 5 are left empty.
    Load(8, "00011100", "00011000");
    const juce::Path& run = E().GetDisplaySegment(3);
    EXPECT_TRUE(run.contains(StepPoint(3)));
    EXPECT_TRUE(run.contains(StepPoint(5)));
    EXPECT_FALSE(run.contains(StepPoint(6)));
    EXPECT_TRUE(E().GetDisplaySegment(4).isEmpty());
    EXPECT_TRUE(E().GetDisplaySegment(5).isEmpty());
    EXPECT_FALSE(E().GetDisplaySegment(6).isEmpty()) << "an off step keeps its own segment";
}

TEST_F(TranceGateTest, RotationMovesTheFirstNStepsAndIsWritten)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    // With two steps the rotation has to wrap inside the count. Rotating all 32 bytes would send
    // step 0 to byte 31 and show "00" here.
    Load(2, "10");
    E().RotatePatternLeft();
    EXPECT_EQ(On(), "01");
    Load(8, "10000001", "10000000");
    // Step 0 wraps round to step 7 and the old step 7 moves to 6. The tie on step 0 travels with
    // its step.
    E().RotatePatternLeft();
    EXPECT_EQ(On(), "00000011");
    EXPECT_EQ(Ties(), "00000001");
    E().RotatePatternRight();
    EXPECT_EQ(On(), "10000001");

    // A two-entry parameter acts as a trigger: index 1 rotates once. Step 7 wraps to 0 and step 0
    // moves to 1, turning "10000001" into "11000000", and the parameter's bytes must follow.
    generator.params[kRightId].value = 0.75f; // index 1
    E().UpdateViewFromModel(kRightId);
    EXPECT_EQ(On(), "11000000");
    EXPECT_EQ(generator.params[kStepsId].bytes[1], 1);
    generator.params[kLeftId].value = 0.0f;
    E().UpdateViewFromModel(kLeftId);
    EXPECT_EQ(On(), "11000000") << "index 0 is no trigger";
}

TEST_F(TranceGateTest, PressesSwitchStepsAndWriteThePattern)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    // Step 2 is tied on both sides: the tie on step 1 leads into it and its own tie leads on to
    // step 3. The right press further down relies on this.
    Load(8, "00100000", "01100000");
    Press(4);
    EXPECT_EQ(On(), "00101000");
    // One press writes both patterns, steps before ties, and the count once, even though only a
    // single step changed.
    ASSERT_EQ(generator.data.size(), 2u);
    EXPECT_EQ(generator.data[0].paramId, kStepsId);
    EXPECT_EQ(generator.data[1].paramId, kTiesId);
    const auto counts = WritesTo(kCountId);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_FLOAT_EQ(counts[0].value, 6.0f / 31.0f);
    EXPECT_EQ(Editor::StepCountOf(generator.params[kCountId].value), 8u) << "the count reads back";
    Release(4);
    EXPECT_EQ(On(), "00101000") << "the release of a press that switched on keeps it";

    const int right = juce::ModifierKeys::rightButtonModifier;
    Press(2, right);
    EXPECT_EQ(On(), "00001000");
    EXPECT_EQ(Ties(), "00000000") << "ties into and out of it cleared";
    Release(2, right);

    // The result is checked only after the release, because a press on an on step may still turn
    // into a drag that keeps the step and ties its neighbours.
    Press(4);
    Release(4);
    EXPECT_EQ(On(), "00000000") << "a click on an on step switches it off";
}

TEST_F(TranceGateTest, DragPaintsNeighboursAndStepsBackOverThem)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    Load(8, "00000000");
    Press(3);
    DragTo(4);
    DragTo(5);
    EXPECT_EQ(On(), "00011100");
    EXPECT_EQ(Ties(), "00000000") << "a drag from an off step paints without ties";
    // Moving back from 5 to 4 undoes the painting of step 5, which was off before the drag. Step
    // 4, now under the pointer, stays painted.
    DragTo(4);
    EXPECT_EQ(On(), "00011000") << "stepping back restores the step left";
    Release(4);
    EXPECT_EQ(E().GetDragMode(), Editor::kNoDrag);
    EXPECT_EQ(On(), "00011000");

    // Dragging towards lower steps still puts each tie on the earlier step of a pair: painting 2
    // and then 1 sets the ties on 2 and 1, joining 1 to 2 and 2 to 3.
    Load(8, "00010000");
    Press(3);
    DragTo(2);
    DragTo(1);
    EXPECT_EQ(On(), "01110000");
    EXPECT_EQ(Ties(), "01100000") << "a drag from an on step ties what it paints";
    Release(1);

    // With the right button the press switches a step off and the drag carries on switching off,
    // so steps 2 and 3 both go.
    Load(8, "11111111");
    Press(2, juce::ModifierKeys::rightButtonModifier);
    DragTo(3, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(On(), "11001111");
}

TEST_F(TranceGateTest, DragThatJumpsWaitsForANeighbour)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    Load(8, "00000000");
    Press(1);
    // The press itself has already written the pattern. Clearing here lets the check below prove
    // that the jump writes nothing.
    generator.data.clear();
    DragTo(3);
    EXPECT_EQ(On(), "01000000");
    EXPECT_TRUE(generator.data.empty());
    // Step 4 is next to 3, not to 1. That it gets painted shows that the jump moved the drag's
    // reference step to 3 without painting 3.
    DragTo(4);
    EXPECT_EQ(On(), "01001000");
}

TEST_F(TranceGateTest, AnglesAndPointsFindTheirSteps)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    Load(8, "");
    // An angle slightly past the full circle stays on the last step. It must neither wrap to step
    // 0 nor yield index 8.
    EXPECT_EQ(E().StepAtAngle(juce::MathConstants<float>::twoPi + 0.001f), 7u);
    EXPECT_EQ(E().StepAtAngle(0.0f), 0u);
    EXPECT_EQ(E().StepAt(StepPoint(6)), std::optional<std::size_t>(6));
    EXPECT_FALSE(E().StepAt({102.0f, 102.0f}).has_value()) << "the ring's hole";
    // The corner is about 143 away from the centre, well outside the ring, so the component does
    // not claim the mouse there.
    EXPECT_FALSE(E().hitTest(1, 1));
    EXPECT_TRUE(E().hitTest(static_cast<int>(StepPoint(2).x), static_cast<int>(StepPoint(2).y)));
}

TEST_F(TranceGateTest, DrawsStepsInTheirColours)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    Load(8, "01000000");
    // 5.5 / 32 lies in the middle of the sixth of 32 equal slices, clear of the borders where
    // rounding could pick a neighbour of step 5.
    generator.params[kCurrentId].value = 5.5f / 32.0f;
    E().UpdateViewFromModel(kCurrentId);
    ASSERT_EQ(E().GetPlayingStep(), 5u);
    juce::Image image(juce::Image::ARGB, 204, 204, true);
    {
        juce::Graphics g(image);
        E().Draw(g);
    }
    const auto at = [&](std::size_t step) {
        const auto p = StepPoint(step).toInt();
        return image.getPixelAt(p.x, p.y).getARGB();
    };
    EXPECT_EQ(at(1), 0xFF00FF00u) << "on, from the attribute";
    EXPECT_EQ(at(2), 0xFF000000u) << "off";
    // Step 5 is off in the loaded pattern, so this also shows that the playing colour wins over
    // the off colour.
    EXPECT_EQ(at(5), 0xFFFFC0CBu) << "playing";
}

TEST_F(TranceGateTest, OffersItsSlotsAndReadsItsColours)
{
    ASSERT_TRUE(BuildEditor()) << Error();
    for (const char* slot : {"DuplicateSequence", "SetStepOnColor", "SetCurrentStepOnColor", "RotateLeft", "RotateRight"})
        EXPECT_TRUE(E().TryRegisterSlot(slot)) << slot;
    EXPECT_EQ(E().GetColours().stepOn, juce::Colour(0xFF00FF00u));
    EXPECT_EQ(E().GetColours().hoverOn, E().GetColours().hover) << "the hover colour stands in for a missing hover-on one";
}

TEST_F(TranceGateTest, MissingRequiredParameterStopsTheBuild)
{
    EXPECT_FALSE(BuildEditor(false));
    // The message names the element by its title and the parameter by its role, "ties", not by the
    // parameter name "Ties".
    EXPECT_THAT(Error(), HasSubstr("E: Missing required parameter ties."));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
