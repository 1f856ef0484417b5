// The rhythmic pattern editor built by the UI builder over recording
// controllers: the 17-byte block against its step buttons and the length
// parameter, in both directions, and its declaration errors.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/RhythmicPatternEditor.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

constexpr int kPatternId = 1;
constexpr int kLengthId = 2;
// Four names give the indices 0 to 3, which is why a normalised length is index / 3.
const std::vector<std::string> kLengths{"4", "8", "12", "16"};

class RhythmicPatternTest : public UtilityBuildTest
{
protected:
    void SetUp() override
    {
        UtilityBuildTest::SetUp();
        // 17 bytes are one length byte and sixteen steps.
        Data(kPatternId, 17);
        generator.params[kLengthId].items = kLengths;
    }
    // Lays the buttons out 20 pixels apart and names them S0, S1 and so on, so a test can look one
    // up by its step number.
    static std::string Element(int buttons)
    {
        std::string xml = R"(<rhythmic-pattern-editor title="R" x="0" y="0" w="400" h="40">)"
                          R"(<multiple_params title="pattern" param="1"/><multiple_params title="length" param="2"/>)";
        // The last button sits in a nested panel: steps are found depth first.
        for (int i = 0; i < buttons; ++i)
        {
            const std::string button = R"(<button title="S)" + std::to_string(i) + R"(" x=")" +
                                       std::to_string(20 * i) + R"(" y="0" w="18" h="18"/>)";
            xml += i == buttons - 1 ? R"(<component title="P" x="0" y="20" w="400" h="20">)" + button + "</component>"
                                    : button;
        }
        return xml + "</rhythmic-pattern-editor>";
    }
    // Returns null when the build fails, so tests assert on the result before they use editor.
    // Calling it again replaces the editor.
    RhythmicPatternEditor* Build(int buttons = 16)
    {
        editor = BuildOne<RhythmicPatternEditor>(Element(buttons), "R");
        root.setVisible(true);
        return editor;
    }
    // Changes the stored value first and notifies second, because the editor reads the parameter
    // when it is told. An editor must have been built.
    void StorePattern(std::vector<std::uint8_t> bytes)
    {
        generator.params[kPatternId].bytes = std::move(bytes);
        editor->UpdateViewFromModel(kPatternId);
    }
    void SetLengthIndex(int index)
    {
        // Index 1, length 8, becomes 1 / 3; index 3, length 16, becomes 1.
        generator.params[kLengthId].value = static_cast<float>(index) / 3.0f;
        editor->UpdateViewFromModel(kLengthId);
    }
    void Click(int step)
    {
        Button& button = *editor->GetSteps()[static_cast<std::size_t>(step)];
        const bool before = button.GetToggleState();
        // The pointer over the button, as a real click has it.
        DeclarativeUI::Test::SlotFunctionCall<void(int)>(button, "DisplayHoverImage", 1);
        button.mouseDown(MouseAt(button));
        button.mouseUp(MouseAt(button));
        // Proves that the click really toggled the button, so a later check for no write cannot
        // pass because of a click that was lost.
        ASSERT_NE(button.GetToggleState(), before);
    }
    // Step n is stored in byte n + 1: Pattern(8, {1, 9}) sets bytes 2 and 10. A smaller size makes
    // a short value, and the steps in the list must fit into it.
    static std::vector<std::uint8_t> Pattern(std::uint8_t length, const std::vector<int>& on, std::size_t size = 17)
    {
        std::vector<std::uint8_t> bytes(size, 0);
        bytes[0] = length;
        for (int step : on)
            bytes[static_cast<std::size_t>(1 + step)] = 1;
        return bytes;
    }
    // Forgets the recorded writes but leaves the parameters as they are.
    void Clear()
    {
        generator.values.clear();
        generator.data.clear();
    }

    RhythmicPatternEditor* editor = nullptr;
};

TEST_F(RhythmicPatternTest, AStoredPatternMovesTheLengthAndTheSteps)
{
    struct Case
    {
        std::uint8_t length;
        float expectedLength;
    };
    // 8 is the second allowed length, so it gives 1 / 3. 5 is not an allowed length and ends at 1,
    // the same as 16.
    for (const Case& c : {Case{8, 1.0f / 3.0f}, Case{5, 1.0f}, Case{16, 1.0f}})
    {
        SCOPED_TRACE(static_cast<int>(c.length));
        ASSERT_NE(Build(), nullptr);
        EXPECT_EQ(editor->GetAllowedLengths(), (std::vector<std::uint8_t>{4, 8, 12, 16}));
        ASSERT_EQ(editor->GetSteps().size(), 16u);
        EXPECT_EQ(editor->GetSteps()[15], recording->FindComponent("S15")) << "found inside the nested panel";
        Clear();
        StorePattern(Pattern(c.length, {0, 3, 15}));
        // The length follows the pattern with one write that does not notify, and the pattern
        // itself is not sent back, so the two parameters cannot set each other off in a loop.
        ASSERT_EQ(generator.values.size(), 1u);
        EXPECT_EQ(generator.values[0].paramId, kLengthId);
        EXPECT_NEAR(generator.values[0].value, c.expectedLength, 1e-6);
        EXPECT_FALSE(generator.values[0].notify);
        EXPECT_TRUE(generator.data.empty()) << "a stored pattern is not written back";
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(editor->GetSteps()[static_cast<std::size_t>(i)]->GetToggleState(), i == 0 || i == 3 || i == 15)
                << i;
    }
}

TEST_F(RhythmicPatternTest, ALengthChangeRewritesByteZeroAndEnablesTheStepsWithinIt)
{
    ASSERT_NE(Build(), nullptr);
    // Step 9 lies beyond length 8 on purpose: it shows later that shortening keeps the step bytes.
    StorePattern(Pattern(8, {1, 9}));
    Clear();
    SetLengthIndex(0);
    ASSERT_EQ(generator.data.size(), 1u);
    EXPECT_EQ(generator.data[0].paramId, kPatternId);
    // Just byte 0 differs from the stored pattern; steps 1 and 9 survive although the length is
    // now 4.
    EXPECT_EQ(generator.data[0].bytes, Pattern(4, {1, 9}));
    EXPECT_FALSE(generator.data[0].notify);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(editor->GetSteps()[static_cast<std::size_t>(i)]->isEnabled(), i < 4) << i;

    Clear();
    SetLengthIndex(0);
    EXPECT_TRUE(generator.data.empty()) << "the same length writes nothing";
    // Index 3 is length 16, which brings the last step back into range.
    SetLengthIndex(3);
    ASSERT_EQ(generator.data.size(), 1u);
    EXPECT_EQ(generator.data[0].bytes[0], 16);
    EXPECT_TRUE(editor->GetSteps()[15]->isEnabled());
}

TEST_F(RhythmicPatternTest, AStepBeyondTheLengthWaitsForTheNextWrite)
{
    ASSERT_NE(Build(), nullptr);
    StorePattern(Pattern(8, {}));
    Clear();
    // With length 8 the steps in use are 0 to 7, so step 10 changes the block in memory but causes
    // no write.
    Click(10);
    EXPECT_TRUE(editor->GetSteps()[10]->GetToggleState());
    EXPECT_TRUE(generator.data.empty());
    EXPECT_EQ(editor->GetBlock()[11], 1);
    Click(2);
    ASSERT_EQ(generator.data.size(), 1u);
    // The whole block is written, so the earlier change to step 10 goes out along with step 2.
    EXPECT_EQ(generator.data[0].bytes, Pattern(8, {2, 10}));
    Click(2);
    ASSERT_EQ(generator.data.size(), 2u);
    EXPECT_EQ(generator.data[1].bytes, Pattern(8, {10})) << "a second click turns the step off";
}

TEST_F(RhythmicPatternTest, ShortAndLongValuesStayWithinTheBlock)
{
    ASSERT_NE(Build(), nullptr);
    // With every step on beforehand, a step that the value does not reach can be told from one
    // that it switches off.
    for (Button* step : editor->GetSteps())
        step->SetToggleState(true);
    // Nine bytes are the length and steps 0 to 7, so steps 8 to 15 keep their state.
    StorePattern(Pattern(8, {}, 9));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(editor->GetSteps()[static_cast<std::size_t>(i)]->GetToggleState(), i >= 8)
            << "only the steps the value holds: " << i;

    // Three bytes more than the block holds; the first 17 are taken and the rest ignored.
    std::vector<std::uint8_t> longValue(20, 1);
    longValue[0] = 4;
    StorePattern(longValue);
    RhythmicPatternEditor::Block expected;
    expected.fill(1);
    expected[0] = 4;
    EXPECT_EQ(editor->GetBlock(), expected);
    for (Button* step : editor->GetSteps())
        EXPECT_TRUE(step->GetToggleState());

    Clear();
    StorePattern({});
    EXPECT_EQ(editor->GetBlock(), expected) << "an empty value changes nothing";
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(RhythmicPatternTest, ButtonsAfterTheSixteenthAreNoSteps)
{
    // The seventeenth button, S16, is the nested one here. It is still built as a button but comes
    // too late in the search to become a step.
    ASSERT_NE(Build(17), nullptr);
    ASSERT_EQ(editor->GetSteps().size(), 16u);
    StorePattern(Pattern(16, {}));
    Clear();
    auto* extra = dynamic_cast<Button*>(recording->FindComponent("S16"));
    ASSERT_NE(extra, nullptr);
    DeclarativeUI::Test::SlotFunctionCall<void(int)>(*extra, "DisplayHoverImage", 1);
    extra->mouseDown(MouseAt(*extra));
    extra->mouseUp(MouseAt(*extra));
    EXPECT_TRUE(extra->GetToggleState()) << "the click itself went through";
    EXPECT_TRUE(generator.data.empty());
    // The braces set byte 0 to 16 and leave the rest at zero, so the extra click reached no step.
    EXPECT_EQ(editor->GetBlock(), RhythmicPatternEditor::Block{16});
}

TEST_F(RhythmicPatternTest, DeclarationsThatDoNotFitStopTheBuild)
{
    struct Case
    {
        const char* label;
        std::function<void()> change;
        std::string message;
    };
    // Each change breaks one part of a declaration that is otherwise complete, so the message can
    // be traced to that part.
    const std::vector<Case> cases{
        {"a length name that is no number",
         [this] { generator.params[kLengthId].items = {"4", "eight"}; },
         "[RhythmicPatternEditor] R: the length parameter must have integer discrete values"},
        {"a pattern that is no data parameter", [this] { generator.params[kPatternId].data = false; },
         "[RhythmicPatternEditor] R: needs to have a data parameter"},
        {"a continuous length", [this] { generator.params[kLengthId].items.clear(); },
         "[RhythmicPatternEditor] R: needs to have a discrete parameter for the pattern length"},
    };
    for (const Case& c : cases)
    {
        // The parameters are set up afresh for each case, or the damage done by one would carry
        // over into the next.
        generator.params.clear();
        Data(kPatternId, 17);
        generator.params[kLengthId].items = kLengths;
        c.change();
        EXPECT_THAT(BuildFailure(Element(4)), ::testing::HasSubstr(c.message)) << c.label;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
