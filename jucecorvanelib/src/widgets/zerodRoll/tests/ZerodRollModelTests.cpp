// The pattern roll built by the UI builder from GUI files (errors and
// settings) and its model following the parameters: play position, track
// lengths, polyrhythm, blocks of the wrong size, the edited note's signals
// and slots.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/scrolling/tests/ScrollingTestSupport.h"
#include "jucecorvanelib/src/widgets/zerodRoll/tests/ZerodRollTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using R = ZerodRoll;

// Pairs each title's name with the id title + 1, the numbering AddDataRollParams uses. The two
// must agree, or a declared name would stand beside another parameter's id.
std::vector<std::pair<std::string, int>> Declare(const std::vector<int>& titles)
{
    std::vector<std::pair<std::string, int>> params;
    for (const int title : titles)
        params.emplace_back(R::Titles()[static_cast<std::size_t>(title)], title + 1);
    return params;
}

// The title "R" is what Find<R>("R") looks up and what the roll's own error messages start with.
// The attributes are inserted as they are, so they must already be valid XML.
std::string Element(const std::string& attributes, const std::vector<std::pair<std::string, int>>& params)
{
    return "<pianoroll title=\"R\" x=\"0\" y=\"0\" w=\"640\" h=\"160\" " + attributes + ">" + ParamChildren(params) +
           "</pianoroll>";
}

// The smallest set of titles a roll builds with. Cases add to it through With(), so that an error
// comes from the addition and not from a missing title.
const std::vector<int> kMandatory{R::kIsRunning, R::kCurrentStep, R::kInStep, R::kState};

// Takes the first list by value, so the shared kMandatory is not changed. It serves both lists of
// title indices and lists of declared name and id pairs.
template <typename T>
std::vector<T> With(std::vector<T> titles, const std::vector<T>& more)
{
    titles.insert(titles.end(), more.begin(), more.end());
    return titles;
}

class ZerodRollBuild : public RollBuilderTest
{
protected:
    // The table has to be filled before BuildGui(), which copies the parameter names from the
    // generator into the builder's name table. A name added later would not be resolved in that
    // build.
    void SetUp() override
    {
        RollBuilderTest::SetUp();
        AddDataRollParams(generator, 4, 32);
    }
};

TEST_F(ZerodRollBuild, ConfigurationErrorsNameTheirCause)
{
    // One faulty configuration: setup alters the parameter table before the build and may be
    // empty, and message is the expected start of the error text.
    struct Case
    {
        std::string attributes;
        std::vector<std::pair<std::string, int>> params;
        std::function<void(RecordingGenerator&)> setup;
        std::string message;
    };
    // The sizes in the messages are bytes for 4 rows and 32 steps. A grid needs 4 × 32 × 4 = 512,
    // and the track lengths in polyrhythm need one float per row, 4 × 4 = 16.
    const std::vector<Case> cases{
        {"", Declare({R::kIsRunning, R::kCurrentStep, R::kInStep}), {},
         "Zerod Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
         "PositionPointerInStep, SequencerState"},
        {"", Declare(kMandatory), [](RecordingGenerator& g) { g.params[R::kState + 1].dataSize = 500; },
         "Zerod Roll : Parameter SequencerState expected size is 512"},
        {"", Declare(With<int>(kMandatory, {R::kParam2State})),
         [](RecordingGenerator& g) { g.params[R::kParam2State + 1].dataSize = 4; },
         "Zerod Roll : Parameter SequencerParam2State expected size is 512"},
        {"", Declare(With<int>(kMandatory, {R::kPolyrhythm})), {},
         "Zerod Roll Polyrhythm : Parameter TrackLength mandatory"},
        {"", Declare(With<int>(kMandatory, {R::kPolyrhythm, R::kTrackLength})),
         [](RecordingGenerator& g) {
             // The table declares TrackLength as a discrete value, so it is first turned into a
             // data block. Its 12 bytes hold three floats, one short of the four rows.
             g.params[R::kTrackLength + 1].data = true;
             g.params[R::kTrackLength + 1].dataSize = 12;
         },
         "Zerod Roll : Parameter TrackLength expected size is 16"},
        {"free-draw=\"1\" multi-select=\"1\"", Declare(kMandatory), {},
         "R : can't have both free-draw mode and multiselect"},
        {"free-draw=\"1\" max-steps-per-column=\"2\"", Declare(kMandatory), {},
         "R : can't be both polyphonic and free-draw mode"},
        {"", With(Declare(kMandatory), {std::make_pair(std::string("Foo"), 1)}), {}, "R : unsupported parameter Foo"},
        {"edit=\"yes\"", Declare(kMandatory), {},
         "Invalid argument for attribute edit in node pianoroll: required one of 0, false, 1, true instead of : yes"},
    };
    for (const Case& c : cases)
    {
        // A setup changes the shared generator, so the table is copied here and put back at the
        // end of the pass; otherwise a wrong size would carry over into the following cases.
        RecordingGenerator saved = generator;
        if (c.setup)
            c.setup(generator);
        EXPECT_FALSE(BuildGui(Element(c.attributes, c.params))) << c.message;
        // Message() has already cut the text up to its first " : ". Just the expected length is
        // compared, so the builder may append further detail.
        EXPECT_EQ(Message().substr(0, c.message.size()), c.message);
        EXPECT_EQ(Find<R>("R"), nullptr);
        generator = saved;
    }
}

TEST_F(ZerodRollBuild, TheBuilderMakesEachRollWithItsSettings)
{
    // Rewrites the ids set up for 4 × 32. The grids keep their size, since 8 × 16 × 4 is also 512
    // bytes, but TrackLength now has 16 items to match the steps.
    AddDataRollParams(generator, 8, 16);
    ASSERT_TRUE(BuildGui(Element("rows-count=\"8\" steps-count=\"16\" edit=\"true\" steps-color=\"FF112233\" "
                                 "multi-select=\"1\" enable-select-all=\"1\" length-in-half-steps=\"1\" "
                                 "param1-sensitivity=\"0.01\" max-steps-per-column=\"3\"",
                                 Declare(With<int>(kMandatory, {R::kParam1State})))))
        << Message();
    // The lookup casts to the widget's type, so null means either that no component has this name
    // or that it is of another class. The assertion must stop the test before the pointer is used.
    auto* roll = Find<R>("R");
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->GetRows(), 8u);
    EXPECT_EQ(roll->GetSteps(), 16u);
    EXPECT_TRUE(roll->HasEdit());
    EXPECT_EQ(roll->settings.steps, juce::Colour(0xFF112233u));
    EXPECT_TRUE(roll->settings.selectAll);
    EXPECT_TRUE(roll->settings.halfSteps);
    EXPECT_FLOAT_EQ(roll->settings.param1Sensitivity, 0.01f);
    EXPECT_EQ(roll->settings.maxStepsPerColumn, 3);
    EXPECT_TRUE(roll->getWantsKeyboardFocus()) << "select-all wants the keys";
    EXPECT_EQ(roll->GetParam1().cells.size(), 128u);
    EXPECT_TRUE(roll->GetParam2().Empty()) << "an undeclared grid stays empty";
    // TrackLength is not declared here, so each of the eight rows keeps the full 16 steps.
    EXPECT_EQ(roll->GetTrackLengths(), std::vector<float>(8, 16.0f));

    // The float roll and the velocity roll come from the same factory (the
    // ruler is built beside its container in the drawing tests).
    generator = {};
    // Two steps and two voices, the same as steps-count and max-steps-per-column in the GUI text
    // below. The voice ids start at 1 again, which is why the data roll's table was emptied first.
    const VoiceTitleLayout layout(2, 2);
    const auto declared = AddVoiceParams(generator, layout, 128);
    std::string sliders;
    // Makes four sliders, each bound to the velocity parameter with the same two indices as its
    // own title. They are children of the velocity roll, next to its parameter declarations.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            sliders += "<softbar title=\"V_Slider_S" + std::to_string(i) + "_I" + std::to_string(j) +
                       "\" x=\"0\" y=\"0\" w=\"10\" h=\"40\" param=\"Velocity_S" + std::to_string(i) + "_I" + std::to_string(j) +
                       "\"/>";
    // BuildGui() drops the earlier builder and the root's named children before it builds, so the
    // roll pointer from the first build must not be used from here on. Both new rolls declare the
    // same voice parameters.
    ASSERT_TRUE(BuildGui("<pianoroll title=\"F\" param-type=\"float\" steps-count=\"2\" max-steps-per-column=\"2\" "
                         "PitchReset=\"0\" x=\"0\" y=\"0\" w=\"640\" h=\"160\">" +
                         ParamChildren(declared) + "</pianoroll>" +
                         "<velocityroll title=\"V\" steps-count=\"2\" max-steps-per-column=\"2\" x=\"0\" y=\"0\" "
                         "w=\"640\" h=\"40\">" +
                         ParamChildren(declared) + sliders + "</velocityroll>"))
        << Message();
    auto* floatRoll = Find<ZerodRollWithFloatParams>("F");
    ASSERT_NE(floatRoll, nullptr);
    // The GUI text gives no row count. The pitch parameters have 129 items, one more than the
    // rows, because their top value stands for no note.
    EXPECT_EQ(floatRoll->GetRows(), 128u);
    EXPECT_EQ(floatRoll->GetVoices(), 2u);
    EXPECT_FALSE(floatRoll->pitchReset);
    EXPECT_EQ(floatRoll->settings.maxStepsPerColumn, 2) << "the voices are the polyphony";
    EXPECT_NE(recording->FindComponent("V"), nullptr);
}

// SetValue() and SetBlock() store the new value in the recording generator and then call
// UpdateViewFromModel() themselves, so a test can check the roll directly after the call.
class ZerodRollModel : public ::testing::Test, public DataRollFixture
{
};

TEST_F(ZerodRollModel, PlainPositionAndTrackLengthReachEveryRow)
{
    ZerodRoll& roll = Make();
    // The log records just what is emitted while it is connected, so it is attached before the
    // first change.
    SignalLog log(roll);
    log.WatchRoll();
    // A plain position is scaled by the last step: 0.5 × 31 = 15.5. The roll keeps the fraction,
    // while the signal carries the whole step 15.
    SetValue(R::kCurrentStep, 0.5f);
    EXPECT_EQ(roll.GetCurrentSteps(), std::vector<float>(4, 15.5f));
    EXPECT_EQ(log.Take("CurrentStepChanged"), std::vector<std::string>{"CurrentStepChanged(15)"});
    // Take() forgets the events it was given, so an entry found now could come only from this
    // second, equal value.
    SetValue(R::kCurrentStep, 0.5f);
    EXPECT_TRUE(log.Take("CurrentStepChanged").empty()) << "an unchanged position says nothing";

    SetValue(R::kInStep, 0.25f);
    EXPECT_EQ(roll.GetInStep(), std::vector<float>(4, 0.25f));

    // TrackLength has 32 items, and 7.5 / 32 lies in the middle of the eighth, so the length is 8.
    // It is written back as 7 / 31, about 0.226, which still falls in the same item: 0.226 × 32 is
    // about 7.2.
    SetValue(R::kTrackLength, 7.5f / 32.0f);
    EXPECT_EQ(roll.GetTrackLengths(), std::vector<float>(4, 8.0f));
    roll.WriteParameters();
    // A fatal assertion, because back() on an empty vector is undefined.
    ASSERT_FALSE(generator.values.empty());
    EXPECT_EQ(generator.values.back().paramId, R::kTrackLength + 1);
    EXPECT_FLOAT_EQ(generator.values.back().value, 7.0f / 31.0f);
    EXPECT_FALSE(generator.values.back().notify);

    // Switches are read from plain values: 0.5 already counts as on and 0.4 as off.
    SetValue(R::kIsRunning, 0.5f);
    EXPECT_TRUE(roll.IsRunning());
    SetValue(R::kOnOff, 0.4f);
    EXPECT_FALSE(roll.IsOn());
}

TEST_F(ZerodRollModel, PolyrhythmOffEqualisesTheTrackLengths)
{
    // In polyrhythm these three carry one float per row, 4 × 4 = 16 bytes, in place of one value
    // shared by the rows.
    for (const int title : {R::kTrackLength, R::kCurrentStep, R::kInStep})
    {
        generator.params[title + 1].data = true;
        generator.params[title + 1].dataSize = 16;
    }
    // The titles are listed because Make() leaves kPolyrhythm out of its default set. The two
    // value grids are not declared and stay empty.
    ZerodRoll& roll = Make({R::kIsRunning, R::kCurrentStep, R::kInStep, R::kState, R::kTrackLength, R::kPolyrhythm});
    SetValue(R::kPolyrhythm, 1.0f);
    // Lengths in a block are plain step counts, not scaled to 0..1 as the discrete parameter is.
    SetBlock(R::kTrackLength, {16, 32, 8, 12});
    EXPECT_EQ(roll.GetTrackLengths(), (std::vector<float>{16, 32, 8, 12}));
    EXPECT_TRUE(roll.SetTrackLength(2, 4.0f));
    EXPECT_EQ(roll.GetTrackLengths(), (std::vector<float>{16, 32, 4, 12})) << "one row in polyrhythm";
    // Emptied so that the block found below can come only from switching polyrhythm off. The rows
    // were 16, 32, 4 and 12 and become 32, here both the longest length and the full step count.
    generator.data.clear();
    SetValue(R::kPolyrhythm, 0.0f);
    EXPECT_EQ(roll.GetTrackLengths(), std::vector<float>(4, 32.0f));
    EXPECT_EQ(LastData(R::kTrackLength), std::vector<float>(4, 32.0f));
    EXPECT_FALSE(generator.data.back().notify);

    // Polyrhythm is off by now, yet the block is still read row by row. Its positions are steps
    // already and are not multiplied by 31.
    SetBlock(R::kCurrentStep, {1, 2, 3, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(roll.GetCurrentSteps(), (std::vector<float>{1, 2, 3, -1})) << "a play step that is no number is none";
    // 40 is more than the 32 steps and -1 is negative, so both rows fall back to 32, while 5 and 6
    // are kept.
    SetBlock(R::kTrackLength, {40, -1, 5, 6});
    EXPECT_EQ(roll.GetTrackLengths(), (std::vector<float>{32, 32, 5, 6})) << "lengths outside the row count as whole";
}

TEST_F(ZerodRollModel, BlocksOfAnotherSizeAreIgnoredWithAWarning)
{
    Make();
    std::vector<float> grid(128, 0.0f);
    grid[5] = 2.0f;
    // Index 40 is row 1, step 8, as 40 = 1 × 32 + 8. A NaN kept in the grid would spoil later
    // comparisons and sums, so the roll stores 0.
    grid[40] = std::numeric_limits<float>::quiet_NaN();
    SetBlock(R::kState, grid);
    EXPECT_EQ(At(0, 5), 2.0f);
    EXPECT_EQ(At(1, 8), 0.0f) << "a length that is no number is no note";

    Corvane::Test::CapturingLogSink sink;
    // One float short: 127 × 4 = 508 bytes. The fill of 1 would show up at 0:0 and replace the 2
    // at 0:5 if even part of the block were copied.
    std::vector<float> shorter(127, 1.0f);
    SetBlock(R::kState, shorter);
    EXPECT_EQ(At(0, 5), 2.0f);
    EXPECT_EQ(At(0, 0), 0.0f);
    EXPECT_TRUE(sink.Contains("[ZerodRoll] R: ignored block of 508 bytes for SequencerState"));
}

TEST_F(ZerodRollModel, EditedNoteInfoReportsTheClampedPrimaryCell)
{
    ZerodRoll& roll = Make();
    SignalLog log(roll);
    log.WatchRoll();
    // The length is reported as a share of the row, 4 / 32 = 0.125. The test sets no primary cell
    // before this first report, which comes out as cell [0,0].
    Note(0, 0, 4.0f, 0.25f, 0.5f);
    roll.EmitEditedNoteInfo();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"CurrentEditedStepInfo([0,0])", "CurrentEditedNoteOn(1)",
                                                     "CurrentEditedLength(0.125)", "CurrentEditedParam1(0.25)",
                                                     "CurrentEditedParam2(0.5)"}));
    // Step 40 is brought back to 31, the last one. That cell holds no note, so the report ends
    // after the note-on state, with no length or values.
    roll.SetPrimary({3, 40});
    roll.EmitEditedNoteInfo();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"CurrentEditedStepInfo([3,31])", "CurrentEditedNoteOn(0)"}));
}

TEST_F(ZerodRollModel, SlotsEditTheTargetNoteAndStayInTheRow)
{
    ZerodRoll& roll = Make();
    Note(1, 4, 1.0f);
    // The slots work on the cell selected for editing. The length arrives as a share of the row:
    // 0.25 × 32 = 8 steps.
    roll.SetEditSelected({1, 4});
    CallSlot(roll, "CurrentEditedLengthChanged", 0, 0.25f);
    EXPECT_EQ(At(1, 4), 8.0f);
    EXPECT_EQ(LastData(R::kState)[1 * 32 + 4], 8.0f);
    CallSlot(roll, "CurrentEditedParam1Changed", 0, 0.75f);
    EXPECT_EQ(LastData(R::kParam1State)[1 * 32 + 4], 0.75f);
    CallSlot(roll, "CurrentEditedParam2Changed", 0, 0.5f);
    EXPECT_EQ(LastData(R::kParam2State)[1 * 32 + 4], 0.5f);

    Note(2, 28, 1.0f);
    // With no cell selected for editing, the hovered one becomes the target. 0.5 asks for 16
    // steps, but from step 28 just four are left in the row.
    roll.SetEditSelected({});
    roll.SetHovered({2, 28});
    CallSlot(roll, "CurrentEditedLengthChanged", 0, 0.5f);
    EXPECT_EQ(At(2, 28), 4.0f) << "cut at the row's end";

    generator.data.clear();
    // This slot takes the value first and the row second, and valid rows are 0 to 3. The list was
    // emptied before, so a write for row 4 or -1 would be seen.
    CallSlot(roll, "Param1TrackChanged", 0.5, 4);
    CallSlot(roll, "Param1TrackChanged", 0.5, -1);
    EXPECT_TRUE(generator.data.empty()) << "rows outside the grid are refused";
    CallSlot(roll, "Param1TrackChanged", 0.5, 3);
    const std::vector<float> p1 = LastData(R::kParam1State);
    // Row 3 starts at index 3 × 32 = 96. Its 32 cells all take the value although the row holds no
    // note.
    EXPECT_EQ(std::count(p1.begin() + 96, p1.end(), 0.5f), 32);

    // A negative row makes the cell invalid even though its step is in range, so the slot finds
    // nothing to edit.
    roll.SetHovered({-1, 3});
    generator.data.clear();
    CallSlot(roll, "CurrentEditedLengthChanged", 0, 0.5f);
    EXPECT_TRUE(generator.data.empty()) << "no target, no write";
}

TEST_F(ZerodRollModel, AnOutsideChangeOfTheGridCancelsTheGesture)
{
    // Just the mandatory titles are declared, so both value grids are empty and Note() skips them.
    ZerodRoll& roll = Make({R::kIsRunning, R::kCurrentStep, R::kInStep, R::kState});
    Note(0, 2, 3.0f);
    roll.SetPrimary({0, 2});
    // The new grid no longer holds the note that was being edited. Keeping the primary cell or the
    // current length would let the gesture go on with a note that is gone.
    SetBlock(R::kState, std::vector<float>(128, 0.0f));
    EXPECT_FALSE(roll.GetPrimary().IsSet());
    EXPECT_EQ(roll.GetCurrentLength(), 0.0f);
    SignalLog log(roll);
    log.WatchRoll();
    roll.Show();
    // The prefix matches the signals of both value grids, so one check covers the two.
    EXPECT_EQ(log.Take("CurrentEditedParam"), std::vector<std::string>{}) << "undeclared values are never reported";
    roll.WriteParameters();
    // The list is not emptied in this test, so a count of 1 also shows that neither the outside
    // change nor Show() wrote a block back.
    EXPECT_EQ(generator.data.size(), 1u) << "only the declared grid is written";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
