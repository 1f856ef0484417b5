// The scale editor built from GUI snippets: built-in scales from the preset
// parameter, the note mask in both directions, weights, configuration
// errors, clicks and drags over the note buttons.
#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/editors/Scales.h"
#include "jucecorvanelib/src/widgets/editors/tests/EditorTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ::testing::HasSubstr;

// Drives a scale editor through parameter values and synthesised mouse input, then reads the note
// buttons, the weight parameters and the recorded writes. EditorXml() produces the snippet for
// BuildGui, Refresh() pushes a parameter value into the view, and Click() and the drags go from
// the view to the parameters. In the mask, bit k stands for note k, with C as bit 0. Tests that
// bind a preset call AddPreset before building, because the builder takes the parameter names at
// that moment.
constexpr int kMask = 1;
constexpr int kPreset = 2;
// The weights occupy twelve consecutive ids, 10 to 21, one per note in the order of the mask bits.
constexpr int kFirstWeight = 10;

/** The value of a discrete parameter of n values that reads as index i. */
float IndexValue(int index, int n)
{
    // Aims at the middle of the index's slot, so float rounding cannot tip it into a neighbour:
    // index 1 of 3 gives 0.5. Written values are scaled differently, as index / (n - 1), where the
    // same index 2 of 3 is 1.0 instead of 0.833.
    return (static_cast<float>(index) + 0.5f) / static_cast<float>(n);
}

class ScalesTest : public EditorBuilderTest
{
protected:
    void SetUp() override
    {
        EditorBuilderTest::SetUp();
        AddParam(kMask, "Mask", Scales::kMaskValues);
        for (int j = 0; j < Scales::kNotes; ++j)
            AddParam(kFirstWeight + j, "W" + std::to_string(j), Scales::kWeightValues);
    }
    void AddPreset(const std::vector<std::string>& items)
    {
        // A second call overwrites the entry under the same id instead of adding a parameter,
        // which the loop over the error cases relies on.
        AddParam(kPreset, "Preset").items = items;
    }

    /** An editor "S" with the buttons S_<note> in a row, then the weight bars
        under them; skipNote leaves that button out. */
    static std::string EditorXml(bool preset, int bars, const std::string& extra = {},
                                 const std::string& skipNote = {}, const std::string& barParam = "W")
    {
        std::string text = "<scales title=\"S\" x=\"0\" y=\"0\" w=\"480\" h=\"100\" " + extra + ">";
        std::vector<std::pair<std::string, std::string>> roles = {{"user-scale-data", "Mask"}};
        // An unbound preset role gives the editor its other mode, in which the mask alone decides
        // the notes and dragging paints them.
        if (preset)
            roles.emplace_back("scale-preset", "Preset");
        text += ParamChildren(roles);
        const auto& notes = DeclarativeUI::WidgetFamilyTables::GetNoteNames();
        // The editor finds its buttons by title, the editor's own title plus a note name such as
        // S_C#, so these strings must match the note table.
        for (int k = 0; k < Scales::kNotes; ++k)
            if (notes[static_cast<std::size_t>(k)] != skipNote)
                text += "<button title=\"S_" + notes[static_cast<std::size_t>(k)] + "\" x=\"" + std::to_string(k * 40) +
                        "\" y=\"0\" w=\"40\" h=\"40\"/>";
        // The bars reach their parameters by number: bar j uses W followed by j, which is id 10 +
        // j.
        for (int j = 0; j < bars; ++j)
            text += "<softbar title=\"B" + std::to_string(j) + "\" param=\"" + barParam + std::to_string(j) +
                    "\" x=\"" + std::to_string(j * 40) + "\" y=\"50\" w=\"40\" h=\"50\"/>";
        return text + "</scales>";
    }

    Scales& Editor() { return *Find<Scales>("S"); }
    Button& NoteButton(int note) { return *dynamic_cast<Button*>(Editor().GetNoteButton(note)); }
    std::string OnNotes()
    {
        std::string text;
        // Each name is followed by a space, the last one too, so expected strings end in a space.
        for (int k = 0; k < Scales::kNotes; ++k)
            if (NoteButton(k).GetToggleState())
                text += DeclarativeUI::WidgetFamilyTables::GetNoteNames()[static_cast<std::size_t>(k)] + " ";
        return text;
    }
    void Refresh(int id, float value)
    {
        // The new value has to be in place before the editor is told to read it.
        generator.params[id].value = value;
        Editor().UpdateViewFromModel(id);
    }
    void Click(int note)
    {
        Button& button = NoteButton(note);
        // Off the desktop nothing is under the pointer: hover is simulated.
        button.SetSimulatedHover(true);
        button.mouseDown(MouseOn(button, 5, 5, 5, 5));
        button.mouseUp(MouseOn(button, 5, 5, 5, 5));
        // Hover is switched off again so that a later click or drag does not start with this
        // button still hovered.
        button.SetSimulatedHover(false);
    }
    std::vector<float> WeightValues() const
    {
        std::vector<float> values;
        // Reads the parameters rather than the bars, so the result shows what the editor has
        // written.
        for (int j = 0; j < Scales::kNotes; ++j)
            values.push_back(generator.params.at(kFirstWeight + j).value);
        return values;
    }
};

TEST_F(ScalesTest, PresetIndexShowsItsBuiltInScaleAndWritesItsWeights)
{
    AddPreset({"Major", "Dorian", "Custom"});
    ASSERT_TRUE(BuildGui(EditorXml(true, 12))) << Error();
    // Three preset names give two usable scales; Custom stands for the stored notes and is not
    // counted.
    ASSERT_EQ(Editor().GetUsableScales().size(), 2u);

    Refresh(kPreset, IndexValue(0, 3));
    EXPECT_EQ(OnNotes(), "C D E F G A B ");
    // A weight from 0 to 5 is written as weight / 5, so the root's 5 becomes 1.0 and D's 2 becomes
    // 0.4. Notes outside the scale get 0.
    const std::vector<float> expected = {1.0f, 0.0f, 0.4f, 0.0f, 0.6f, 0.2f, 0.0f, 0.6f, 0.0f, 0.2f, 0.0f, 0.4f};
    const std::vector<float> weights = WeightValues();
    for (std::size_t j = 0; j < expected.size(); ++j)
        EXPECT_NEAR(weights[j], expected[j], 1e-4f) << "weight " << j;

    Refresh(kPreset, IndexValue(1, 3));
    EXPECT_EQ(OnNotes(), "C D D# F G A A# ");
}

TEST_F(ScalesTest, CustomPresetShowsStoredNotesAndWeightsUnlessAPresetIsLoading)
{
    AddPreset({"Major", "Dorian", "Custom"});
    ASSERT_TRUE(BuildGui(EditorXml(true, 12))) << Error();
    // C, D# and G stored; the mask is only shown once the custom scale is chosen.
    Refresh(kPreset, IndexValue(0, 3));
    // 0b10001001 has bits 0, 3 and 7 set. Major is still the chosen preset, so the refresh leaves
    // the buttons as they are.
    Refresh(kMask, IndexValue(0b10001001, 4096));
    EXPECT_EQ(OnNotes(), "C D E F G A B ");

    // While a preset is loading, choosing Custom updates the notes but must leave the weight
    // parameters alone.
    generator.params[kPreset].presetLoading = true;
    const std::vector<float> before = WeightValues();
    Refresh(kPreset, IndexValue(2, 3));
    EXPECT_EQ(OnNotes(), "C D# G ");
    EXPECT_EQ(WeightValues(), before);

    generator.params[kPreset].presetLoading = false;
    // The same preset value is refreshed once more with the flag off, and this time the weights
    // change, to 0 for all twelve notes.
    Refresh(kPreset, IndexValue(2, 3));
    EXPECT_EQ(WeightValues(), std::vector<float>(12, 0.0f));
}

struct ErrorCase
{
    std::string name;
    bool preset;
    int bars;
    std::string extra;
    std::string skipNote;
    // Number of values given to the mask parameter. The editor needs 4096, one for each on and off
    // combination of twelve notes.
    int maskValues;
    // Number of values given to the parameter of the fourth weight bar only; one unsuitable bar is
    // enough to stop the build.
    int weightValues;
    std::string message;
};

TEST_F(ScalesTest, ConfigurationErrorsStopTheBuild)
{
    const std::vector<ErrorCase> cases = {
        {"unknown scale", true, 0, "scales-to-use=\"Major,Nope\"", "", 4096, 6, "[Scales] : Scale Nope does not exist"},
        {"short mask", false, 0, "", "", 12, 6, "[Scales] : ScaleData parameter has not a valid size."},
        {"missing button", false, 0, "", "C#", 4096, 6, "[Scales] : component S_C# is not a button."},
        {"11 bars", false, 11, "", "", 4096, 6, "[Scales] : if using weights, 12 weight sliders must be defined"},
        {"bar on 5 values", false, 12, "", "", 4096, 5,
         "[Scales] : weights sliders must use a discrete parameter with 6 values"},
    };
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The parameter exists in every case, but the snippet binds it only where the case's
        // preset flag is set.
        AddPreset({"Major", "Custom"});
        generator.params[kMask].items.assign(static_cast<std::size_t>(c.maskValues), "v");
        generator.params[kFirstWeight + 3].items.assign(static_cast<std::size_t>(c.weightValues), "v");
        EXPECT_FALSE(BuildGui(EditorXml(c.preset, c.bars, c.extra, c.skipNote)));
        EXPECT_THAT(Error(), HasSubstr(c.message));
    }
    // The last case left the fourth weight with 5 values, so both sizes are restored before the
    // valid build.
    generator.params[kMask].items.assign(4096, "v");
    generator.params[kFirstWeight + 3].items.assign(6, "v");
    EXPECT_TRUE(BuildGui(EditorXml(false, 0))) << "no weight bars at all is valid: " << Error();
    EXPECT_FALSE(BuildGui("<scales title=\"S\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"));
    EXPECT_THAT(Error(), HasSubstr("S: Missing required parameter user-scale-data."));
}

TEST_F(ScalesTest, ScalesToUseOverridesThePresetNames)
{
    AddPreset({"Major", "Dorian", "Custom"});
    ASSERT_TRUE(BuildGui(EditorXml(true, 0, "scales-to-use=\"Blues,Fifth\""))) << Error();
    ASSERT_EQ(Editor().GetUsableScales().size(), 2u);
    // The index still runs over the three preset names, but entry 1 now selects Fifth, the second
    // name in scales-to-use, instead of Dorian.
    Refresh(kPreset, IndexValue(1, 3));
    EXPECT_EQ(OnNotes(), "C G ");
}

TEST_F(ScalesTest, RootIsAlwaysOnAndWrittenBackWithTheMask)
{
    ASSERT_TRUE(BuildGui(EditorXml(false, 0))) << Error();
    // Only bit 2, D, is set in the mask, yet C shows as on as well.
    Refresh(kMask, IndexValue(0b100, 4096));
    EXPECT_EQ(OnNotes(), "C D ");
    Click(4);
    const auto writes = WritesTo(kMask);
    ASSERT_EQ(writes.size(), 1u);
    // Clicking E adds bit 4 to C and D: 1 + 4 + 16 = 21, scaled by the highest index of 4096
    // values.
    EXPECT_FLOAT_EQ(writes[0].value, static_cast<float>(0b10101) / 4095.0f);
    EXPECT_TRUE(writes[0].notify);
}

TEST_F(ScalesTest, WeightBarValuesReadAsSixPositions)
{
    ASSERT_TRUE(BuildGui(EditorXml(false, 12))) << Error();
    const DeclarativeUI::SoftBar& bar = *Editor().GetWeightSliders()[0];
    // The value times 6 is rounded down and held at 5: 0.99 gives 5.94 and so 5, 0.1 gives 0.6 and
    // so 0, and 1.0 would give 6 but stays at 5.
    const std::vector<std::pair<float, int>> cases = {{1.0f, 5}, {0.99f, 5}, {0.5f, 3}, {0.1f, 0}, {0.0f, 0}};
    for (const auto& [value, weight] : cases)
    {
        // No refresh is needed, since WeightOf reads the bar's current parameter value when it is
        // called.
        generator.params[kFirstWeight].value = value;
        EXPECT_EQ(Scales::WeightOf(bar), weight) << value;
    }
    ASSERT_TRUE(BuildGui(EditorXml(false, 12))) << Error();
    DeclarativeUI::SoftBar& reversed = *Editor().GetWeightSliders()[0];
    // A reversed bar counts from the other end, so the 0.1 that read as 0 above now reads as 5 - 0
    // = 5.
    reversed.mReverse = true;
    generator.params[kFirstWeight].value = 0.1f;
    EXPECT_EQ(Scales::WeightOf(reversed), 5);
}

TEST_F(ScalesTest, ClickWithPresetSwitchesToCustomBeforeWritingTheMask)
{
    AddPreset({"Major", "Dorian", "Custom"});
    ASSERT_TRUE(BuildGui(EditorXml(true, 12))) << Error();
    Refresh(kPreset, IndexValue(0, 3));
    // Gives C# a weight of its own to be picked up by the click: 0.5 reads as position 3, which
    // the last checks expect.
    generator.params[kFirstWeight + 1].value = 0.5f;
    generator.values.clear();
    Click(1); // C# joins Major
    ASSERT_GE(generator.values.size(), 2u);
    // The order matters: the mask only counts once Custom is chosen. The preset goes first and
    // without notification, to index 2 of 3, which is 1.0; the mask follows with notification.
    EXPECT_EQ(generator.values[0].paramId, kPreset);
    EXPECT_FLOAT_EQ(generator.values[0].value, 1.0f);
    EXPECT_FALSE(generator.values[0].notify);
    EXPECT_EQ(generator.values[1].paramId, kMask);
    // 2741 is Major, 1 + 4 + 16 + 32 + 128 + 512 + 2048, and C# adds bit 1, giving 2743.
    EXPECT_FLOAT_EQ(generator.values[1].value, static_cast<float>(2741 | 2) / 4095.0f);
    EXPECT_TRUE(generator.values[1].notify);
    EXPECT_EQ(Editor().GetWeights()[1], 3);
    EXPECT_EQ(Editor().GetWeights()[0], 5);

    // With a preset bound, dragging over the buttons paints nothing.
    generator.values.clear();
    Button& c = NoteButton(0);
    c.mouseDrag(MouseOn(c, 125, 5, 5, 5));
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(ScalesTest, DragFromAnOnButtonPaintsEachDifferentNoteOnce)
{
    generator.notifyBack = true;
    ASSERT_TRUE(BuildGui(EditorXml(false, 0))) << Error();
    Refresh(kMask, IndexValue(0, 4096));
    ASSERT_EQ(OnNotes(), "C ");
    Button& c = NoteButton(0);
    // Buttons are 40 wide and x counts from the left edge of C, so 45 and 60 both fall on C# and
    // 85 on D. The second move finds C# already on and writes nothing, which leaves two writes: 3
    // for C and C#, then 7 with D.
    for (const float x : {45.0f, 60.0f, 85.0f})
        c.mouseDrag(MouseOn(c, x, 5, 5, 5));
    EXPECT_EQ(OnNotes(), "C C# D ");
    const auto writes = WritesTo(kMask);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_FLOAT_EQ(writes[0].value, 3.0f / 4095.0f);
    EXPECT_FLOAT_EQ(writes[1].value, 7.0f / 4095.0f);

    generator.values.clear();
    // 45 returns to C#, which already has the state of the dragged button, and 20 lies on C
    // itself.
    c.mouseDrag(MouseOn(c, 45, 5, 5, 5));
    c.mouseDrag(MouseOn(c, 20, 5, 5, 5));
    EXPECT_TRUE(generator.values.empty()) << "equal states and the dragged button itself write nothing";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
