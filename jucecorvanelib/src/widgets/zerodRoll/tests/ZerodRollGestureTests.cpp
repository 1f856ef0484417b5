// The pattern roll edited by synthesised mouse and key events on a
// 640 × 160 roll of 4 rows and 32 steps (cells of 20 × 40 pixels): what the
// grids hold, and what was written back, after each gesture.
#include "jucecorvanelib/src/widgets/zerodRoll/tests/ZerodRollTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using R = ZerodRoll;
using Notes = std::vector<std::string>;
using P = juce::Point<float>;
// Kept as an int so a test can OR keyboard modifiers into it; Gesture() masks the button bit out
// again for the hover event it sends before the press.
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;

// The roll exists only after Make(), so each test calls that before Note(), At() or Gesture().
// gtest builds a new fixture per test, so no recorded write carries over.
class ZerodRollGestures : public ::testing::Test, public DataRollFixture
{
};

TEST_F(ZerodRollGestures, ClicksAddNotesAndLeaveExistingOnes)
{
    // A cell's centre is ((step + 0.5) × 20, (row + 0.5) × 40), so cell 1:5 is pressed at (110,
    // 60). Blocks are stored row by row, which puts that cell at index 1 × 32 + 5 = 37.
    ZerodRoll& roll = Make();
    Gesture({CellCentre(1, 5)});
    EXPECT_EQ(NoteList(), Notes{"1:5=1"});
    EXPECT_EQ(LastData(R::kState)[1 * 32 + 5], 1.0f) << "written back";
    EXPECT_FALSE(generator.data.back().notify);
    Gesture({CellCentre(1, 5)});
    EXPECT_EQ(NoteList(), Notes{"1:5=1"});
    EXPECT_EQ(roll.GetMode(), R::EditMode::Move);
}

TEST_F(ZerodRollGestures, ResizingFromEitherEnd)
{
    Make();
    Note(0, 8, 4.0f);
    // The note covers x 160 to 240, so the press at 163 takes its left edge. The drag ends at step
    // 14, past the note's last step 11, and the start is held there with length 1.
    Gesture({{163.0f, 20.0f}, {290.0f, 20.0f}});
    EXPECT_EQ(NoteList(), Notes{"0:11=1"}) << "the start stops at the note's last step";

    struct Case
    {
        float x;
        float length;
    };
    // The note ends at x = 100 and is taken at 98. Position 105 is step 5.25, in the first half of
    // step 5, so the end lands on 5.5 and the length is 1.5; 115 is step 5.75, in the second half,
    // which gives 2.
    for (const Case c : {Case{105.0f, 1.5f}, Case{115.0f, 2.0f}})
    {
        Make({}, [](ZerodRoll& r) { r.settings.halfSteps = true; });
        Note(0, 4, 1.0f);
        Gesture({{98.0f, 20.0f}, {c.x, 20.0f}});
        EXPECT_EQ(At(0, 4), c.length) << c.x;
    }
}

TEST_F(ZerodRollGestures, DragsMoveNotesAndAltCopiesThem)
{
    for (const bool alt : {true, false})
    {
        Make();
        Note(1, 2, 1.0f);
        // Gesture() passes the same modifiers to its events, so alt is held from the hover to the
        // release.
        Gesture({CellCentre(1, 2), CellCentre(1, 4)}, kLeft | (alt ? juce::ModifierKeys::altModifier : 0));
        EXPECT_EQ(NoteList(), alt ? (Notes{"1:2=1", "1:4=1"}) : (Notes{"1:4=1"})) << alt;
    }
}

TEST_F(ZerodRollGestures, RightDragErases)
{
    Make();
    for (const int step : {1, 3, 5})
        Note(2, step, 1.0f);
    std::vector<P> path;
    // The path starts on an empty cell and visits each step, so erasing needs no note under the
    // press and goes on past the gaps between notes.
    for (int step = 0; step <= 6; ++step)
        path.push_back(CellCentre(2, step));
    Gesture(path, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE(NoteList().empty());
}

TEST_F(ZerodRollGestures, FreeDrawPutsOneNotePerStepAndWritesEachCell)
{
    Make({}, [](ZerodRoll& r) {
        r.settings.freeDraw = true;
        r.settings.maxStepsPerColumn = 1;
    });
    Note(3, 2, 1.0f);
    // The first cell appears twice, as the press and as the first drag, and the two together
    // account for one write. Five points therefore give four cell writes, plus the one at the
    // release.
    std::vector<P> path{CellCentre(0, 0)};
    for (int step = 0; step < 4; ++step)
        path.push_back(CellCentre(0, step));
    Gesture(path);
    EXPECT_EQ(NoteList(), (Notes{"0:0=1", "0:1=1", "0:2=1", "0:3=1"}));
    int stateWrites = 0;
    for (const auto& write : generator.data)
        stateWrites += write.paramId == R::kState + 1 ? 1 : 0;
    EXPECT_EQ(stateWrites, 5) << "one per cell, one at the release";
}

TEST_F(ZerodRollGestures, MultiSelectPressOutsideOnlyClearsTheSelection)
{
    ZerodRoll& roll = Make({}, [](ZerodRoll& r) { r.settings.multiSelect = true; });
    Note(0, 0, 1.0f);
    Note(1, 1, 1.0f);
    roll.SelectNotesInRect(0, 0, 32, 4);
    ASSERT_EQ(roll.GetSelection().size(), 2u);
    // Cell 3:10 is empty. With a selection present the press just drops it, where a click without
    // multi-select would have added a note.
    Gesture({CellCentre(3, 10)});
    EXPECT_TRUE(roll.GetSelection().empty());
    EXPECT_EQ(NoteList(), (Notes{"0:0=1", "1:1=1"}));

    // A rubber band from an empty cell selects what it covers.
    Gesture({CellCentre(2, 3), CellCentre(0, 0)});
    EXPECT_EQ(roll.GetSelection(), (std::vector<Cell>{{0, 0}, {1, 1}}));
    EXPECT_EQ(roll.GetPrimary(), (Cell{0, 0})) << "the first selected note leads";
    EXPECT_EQ(roll.GetMode(), R::EditMode::None);

    // Moving one selected note moves them all.
    Gesture({CellCentre(1, 1), CellCentre(2, 3)});
    EXPECT_EQ(NoteList(), (Notes{"1:2=1", "2:3=1"}));
}

TEST_F(ZerodRollGestures, DeleteAndSelectAllKeys)
{
    ZerodRoll& roll = Make({}, [](ZerodRoll& r) {
        r.settings.multiSelect = true;
        r.settings.delKey = true;
        r.settings.selectAll = true;
    });
    Note(0, 0, 1.0f);
    Note(2, 0, 1.0f);
    Note(1, 3, 2.0f);
    const juce::KeyPress del(juce::KeyPress::deleteKey);
    EXPECT_FALSE(roll.keyPressed(del)) << "nothing to delete";
    // Select-all does its work and still returns false, which in JUCE lets the key travel on to
    // other components; a delete that removes notes returns true and consumes it.
    EXPECT_FALSE(roll.keyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 'a')));
    EXPECT_EQ(roll.GetSelection(), (std::vector<Cell>{{0, 0}, {2, 0}, {1, 3}}));
    EXPECT_TRUE(roll.keyPressed(del));
    EXPECT_TRUE(NoteList().empty());
    EXPECT_EQ(LastData(R::kState), std::vector<float>(128, 0.0f));
    EXPECT_FALSE(roll.keyPressed(juce::KeyPress('a')));
}

TEST_F(ZerodRollGestures, TopQuarterDragChangesParam1)
{
    Make();
    Note(1, 4, 1.0f, 0.5f);
    // Row 1 starts at y = 40, so 42 lies in the top quarter of cell 1:4. Ten pixels up add 0.04 to
    // 0.5; adding both drags' offsets from the press would give 0.5 + 0.02 + 0.04 = 0.56.
    Gesture({{90.0f, 42.0f}, {90.0f, 37.0f}, {90.0f, 32.0f}});
    EXPECT_NEAR(LastData(R::kParam1State)[1 * 32 + 4], 0.54f, 1e-6f) << "from the press, not summed";
    EXPECT_EQ(NoteList(), Notes{"1:4=1"});
}

TEST_F(ZerodRollGestures, TrackEndDragSetsTheTrackLength)
{
    ZerodRoll& roll = Make();
    // The track end lies at x = 640 and is taken two pixels before it. Position 400 is step 20,
    // and length n is written as (n - 1) / 31. The drag runs in row 0 but sets the four rows
    // alike.
    Gesture({{638.0f, 20.0f}, {400.0f, 20.0f}});
    EXPECT_EQ(roll.GetTrackLengths(), std::vector<float>(4, 20.0f));
    EXPECT_FLOAT_EQ(generator.values.back().value, 19.0f / 31.0f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
