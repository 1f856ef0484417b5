// The pattern roll's note operations on its local grids: adding, removing,
// moving, copying, resizing, values, track lengths and rectangle selection.
#include "jucecorvanelib/src/widgets/zerodRoll/tests/ZerodRollTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using R = ZerodRoll;
using Notes = std::vector<std::string>;

// The operations are called directly, without pointer events. True means that the request was
// accepted, not that the grid changed, so the tests check the grid as well; false is returned for
// cells outside it, among other refusals.
class ZerodRollNotes : public ::testing::Test, public DataRollFixture
{
};

TEST_F(ZerodRollNotes, AddNoteTakesTheDefaultsAndRespectsThePolyphony)
{
    ZerodRoll& roll = Make({}, [](ZerodRoll& r) {
        r.settings.param1Default = 0.25f;
        r.settings.param2Default = 0.75f;
        r.settings.maxStepsPerColumn = 2;
    });
    EXPECT_TRUE(roll.AddNote(1, 3));
    EXPECT_EQ(At(1, 3), 1.0f);
    EXPECT_EQ(roll.GetParam1().At(1, 3), 0.25f);
    EXPECT_EQ(roll.GetParam2().At(1, 3), 0.75f);
    EXPECT_EQ(roll.GetCurrentLength(), 1.0f);

    // This note covers steps 8 to 11, so adding at step 10 falls inside it. The call succeeds, but
    // no second note is started and the length stays 4.
    Note(0, 8, 4.0f);
    EXPECT_TRUE(roll.AddNote(0, 10)) << "a covered cell is accepted";
    EXPECT_EQ(At(0, 10), 0.0f);
    EXPECT_EQ(At(0, 8), 4.0f);

    EXPECT_TRUE(roll.AddNote(2, 3));
    EXPECT_FALSE(roll.AddNote(3, 3)) << "a third note in the step";
    // Step 3 already holds its two notes, 1:3 and 2:3. Moving a third one there must not lose it,
    // so it stays at 3:5 although the call returns true.
    Note(3, 5, 1.0f);
    EXPECT_TRUE(roll.MoveNote(3, 5, 3, 3, false, 0.0f));
    EXPECT_EQ(At(3, 5), 1.0f) << "the move into a full step leaves it";
    EXPECT_FALSE(roll.AddNote(4, 0));
    EXPECT_FALSE(roll.AddNote(0, 32));
}

TEST_F(ZerodRollNotes, FreeDrawReplacesTheStepsOtherNotes)
{
    ZerodRoll& roll = Make({}, [](ZerodRoll& r) {
        r.settings.freeDraw = true;
        r.settings.maxStepsPerColumn = 1;
    });
    Note(0, 4, 1.0f, 0.1f, 0.3f);
    Note(2, 4, 1.0f, 0.1f, 0.6f);
    // Covers steps 2 to 5 and so overlaps step 4, but starts before it. Free draw replaces notes
    // by their start step, which is why this one survives.
    Note(1, 2, 4.0f);
    EXPECT_TRUE(roll.AddNote(3, 4));
    EXPECT_EQ(NoteList(), (Notes{"1:2=4", "3:4=1"})) << "a note from an earlier step stays";
    EXPECT_EQ(roll.GetParam2().At(3, 4), 0.6f) << "the last removed note's param2";
    // In free draw param1 comes from the row and not from the default: row 3 gives 3 / 127.
    EXPECT_FLOAT_EQ(roll.GetParam1().At(3, 4), 3.0f / 127.0f) << "the row as a note value";
}

TEST_F(ZerodRollNotes, RemoveNoteResetsTheValuesAndThePrimaryNote)
{
    ZerodRoll& roll = Make({}, [](ZerodRoll& r) { r.settings.param2Default = 0.5f; });
    Note(1, 6, 3.0f, 0.9f, 0.9f);
    roll.SetPrimary({1, 6});
    // Step 7 lies inside the note that starts at 6. The removal finds that start and resets the
    // values there: param1 to 0 and param2 to its default, 0.5.
    EXPECT_TRUE(roll.RemoveNote(1, 7, true));
    EXPECT_EQ(At(1, 6), 0.0f);
    EXPECT_EQ(roll.GetParam1().At(1, 6), 0.0f);
    EXPECT_EQ(roll.GetParam2().At(1, 6), 0.5f);
    EXPECT_FALSE(roll.GetPrimary().IsSet());
    EXPECT_FALSE(roll.RemoveNote(4, 0, true));
}

TEST_F(ZerodRollNotes, MoveNoteStartKeepsTheEnd)
{
    struct Case
    {
        int newStep;
        Notes notes;
    };
    // The note runs from step 8 up to 12, and the end stays fixed: start 6 gives 12 - 6 = 6 and
    // start 11 gives 1. Start 12 would leave no length, so the note stays as it was.
    const Case cases[] = {
        {6, {"0:6=6"}},
        {11, {"0:11=1"}},
        {12, {"0:8=4"}},
    };
    for (const Case& c : cases)
    {
        ZerodRoll& roll = Make();
        Note(0, 8, 4.0f, 0.4f, 0.6f);
        EXPECT_TRUE(roll.MoveNoteStart(0, 8, c.newStep));
        EXPECT_EQ(NoteList(), c.notes) << c.newStep;
        // After the unchanged case, step 12 holds no note whose value could be compared.
        if (c.newStep != 12)
        {
            EXPECT_EQ(roll.GetParam1().At(0, static_cast<std::uint32_t>(c.newStep)), 0.4f);
        }
    }
    ZerodRoll& roll = Make();
    Note(0, 2, 4.0f);
    Note(0, 8, 2.0f);
    // The note ends at 10, so from step 4 its length is 6. The one at 2 covered steps 2 to 5 and
    // is cut to 4 - 2 = 2.
    EXPECT_TRUE(roll.MoveNoteStart(0, 8, 4));
    EXPECT_EQ(NoteList(), (Notes{"0:2=2", "0:4=6"})) << "the note it grows into ends before it";
    EXPECT_FALSE(roll.MoveNoteStart(0, 4, 4));
}

TEST_F(ZerodRollNotes, NoteEndsInWholeAndHalfSteps)
{
    ZerodRoll& roll = Make();
    Note(0, 4, 1.0f);
    Note(0, 6, 1.0f);
    // The end step is included: 7 - 4 + 1 = 4. An end before the note's start is refused.
    EXPECT_TRUE(roll.SetNoteEnd(0, 4, 7));
    EXPECT_EQ(NoteList(), Notes{"0:4=4"}) << "the note it covers disappears";
    EXPECT_FALSE(roll.SetNoteEnd(0, 4, 3));

    Note(1, 4, 1.0f);
    // The fraction counts from the same included end: 4.5 - 4 + 1 = 1.5. The note then lies from 4
    // up to 5.5, with 5.5 itself outside.
    EXPECT_TRUE(roll.SetNoteEndFraction(1, 4, 4.5f));
    EXPECT_EQ(At(1, 4), 1.5f);
    EXPECT_EQ(roll.FindNoteStartAt(1.0f, 5.0f), 4) << "half a step into the next cell";
    EXPECT_EQ(roll.FindNoteStartAt(1.0f, 5.5f), -1);

    Note(2, 28, 1.0f);
    // 31.5 - 28 + 1 would be 4.5, but just four steps remain in the row. 32 is past the last step
    // and is refused.
    EXPECT_TRUE(roll.SetNoteEndFraction(2, 28, 31.5f));
    EXPECT_EQ(At(2, 28), 4.0f) << "the end stops with the row";
    EXPECT_FALSE(roll.SetNoteEndFraction(2, 28, 32.0f));
}

TEST_F(ZerodRollNotes, MoveNoteShortensWhatItLandsOnAndCopies)
{
    ZerodRoll& roll = Make();
    Note(0, 0, 2.0f, 0.3f, 0.7f);
    Note(1, 4, 6.0f);
    // The note at 1:4 covers steps 4 to 9. Landing on step 7 cuts it to 7 - 4 = 3, and its part
    // behind the moved note, step 9, is not kept.
    EXPECT_TRUE(roll.MoveNote(0, 0, 1, 7, false, 0.0f));
    EXPECT_EQ(NoteList(), (Notes{"1:4=3", "1:7=2"}));
    EXPECT_EQ(roll.GetParam1().At(1, 8), 0.3f) << "the values cover the moved note";
    EXPECT_EQ(roll.GetHovered(), (Cell{1, 7}));

    EXPECT_TRUE(roll.MoveNote(1, 7, 2, 9, true, 0.0f));
    EXPECT_EQ(NoteList(), (Notes{"1:4=3", "1:7=2", "2:9=2"})) << "the copy keeps its source";
    // 31 + 2 = 33 passes the row's 32 steps. Unlike a resize, a move does not shorten the note to
    // fit.
    EXPECT_TRUE(roll.MoveNote(2, 9, 2, 31, false, 0.0f));
    EXPECT_EQ(At(2, 9), 2.0f) << "a note that would leave the row stays";
    // Old and new place share step 10, so the note must not be cut or erased by its own former
    // position.
    EXPECT_TRUE(roll.MoveNote(2, 9, 2, 10, false, 0.0f));
    EXPECT_EQ(At(2, 10), 2.0f) << "a move onto itself";
}

TEST_F(ZerodRollNotes, TrackLengthsAndNoteValues)
{
    ZerodRoll& roll = Make();
    EXPECT_FALSE(roll.SetTrackLength(0, 33.0f));
    EXPECT_TRUE(roll.SetTrackLength(1, 0.0f));
    EXPECT_EQ(roll.GetTrackLengths(), std::vector<float>(4, 0.0f)) << "without polyrhythm every row";

    // Longer than the row allows on purpose. Row 0 ends at step 31, and a write that went on would
    // reach 1:0, the next cell in the row-by-row grid.
    Note(0, 28, 30.0f, 0.5f);
    EXPECT_TRUE(roll.AdjustNoteParam(0, 28, 0.25f));
    for (std::uint32_t s = 28; s < 32; ++s)
        EXPECT_EQ(roll.GetParam1().At(0, s), 0.75f);
    EXPECT_EQ(roll.GetParam1().At(1, 0), 0.0f) << "the next row is untouched";
    // 0.5 + 0.75 = 1.25 is held at 1. In the same way param2 starts at 0 and cannot go below it.
    EXPECT_TRUE(roll.AdjustNoteParam(0, 28, 0.75f));
    EXPECT_EQ(roll.GetParam1().At(0, 28), 1.0f) << "from the captured base, clamped";
    EXPECT_TRUE(roll.AdjustNoteParam2(0, 28, -0.5f));
    EXPECT_EQ(roll.GetParam2().At(0, 28), 0.0f);
}

TEST_F(ZerodRollNotes, RectangleSelectionOrdersByStepThenRow)
{
    ZerodRoll& roll = Make();
    Note(2, 1, 1.0f);
    Note(0, 3, 4.0f);
    Note(1, 1, 1.0f);
    Note(3, 0, 2.0f);
    roll.SelectNotesInRect(0, 0, 32, 4);
    EXPECT_EQ(roll.GetSelection(), (std::vector<Cell>{{3, 0}, {1, 1}, {2, 1}, {0, 3}}));
    // The arguments are first step, first row, number of steps and number of rows. The rectangle
    // covers steps 5 and 6, and the note from 0:3 reaches to step 6, so it is selected though it
    // starts outside.
    roll.SelectNotesInRect(5, 0, 2, 4);
    EXPECT_EQ(roll.GetSelection(), (std::vector<Cell>{{0, 3}})) << "a note counts where it lies";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
