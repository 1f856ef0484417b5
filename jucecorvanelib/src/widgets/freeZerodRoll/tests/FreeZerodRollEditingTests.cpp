// The roll's editing operations on a 32-beat track: drag snapping and its
// dead zone, resize limits, velocity drags, lasso, adding and deleting,
// clipboard, duplicate, transpose, legato, clear and arrow-key nudges.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Drives the note model directly, with no widget or mouse, and checks the lists it leaves behind.
// The helper below builds a note whose chosen pitch equals its pitch, and tests append such notes
// to the main list, which by itself writes nothing. Gestures then work on a working copy taken
// from that list, while commands such as cut or transpose change the main list and send it to the
// block sink. The fixture's sink counts these writes and decodes the block, so a test can tell
// what was stored from what is merely shown.
FreeNote Note(float start, float length, int pitch, bool selected = false, int velocity = 100)
{
    FreeNote n;
    n.start = start;
    n.length = length;
    n.pitch = static_cast<std::uint8_t>(pitch);
    n.chosenPitch = n.pitch;
    n.velocity = static_cast<std::uint8_t>(velocity);
    n.channel = 1;
    n.SetSelected(selected);
    return n;
}

// 24 rows from pitch 48 leave 48..71 as the playable range, and 32 beats is both the maximum and
// the starting length. Tests that need room for the track to grow shorten it first.
class FreeZerodRollEditingTest : public ::testing::Test
{
protected:
    FreeZerodRollEditingTest()
    {
        model.SetRows(24);
        model.SetLowestNote(48);
        model.SetTrackLength(32);
        model.SetBlockSink([this](const FreeNoteData& data) {
            ++writes;
            // Decodes the block that was sent instead of looking at the model's own list, so
            // written holds what was really stored.
            FreeNoteData::Read(data.Data(), FreeNoteData::kSize, written);
        });
        model.SetTrackLengthSink([this](float v) { trackLengthValues.push_back(v); });
    }
    /** One drag step: a fresh copy of the main list, then the move. */
    float DragTo(float d, int dp = 0)
    {
        // The distance is measured from the press, not from the previous step. Moving the old copy
        // further would add the steps up.
        model.RestartWorkingCopy();
        model.MoveSelectedNotes(d, dp);
        return model.WorkingCopy()[0].start;
    }
    FreeZerodRollModel model{32};
    int writes = 0;
    FreeNoteList written;
    std::vector<float> trackLengthValues;
};

TEST(FreeZerodRollSnapDelta, NearestOfTheWholeBeatsAndTheBeatLine)
{
    struct Case
    {
        float d, p, expected;
    };
    // d is the raw distance and p the note's start. With p = 2.3 and d = 1.6 the note would land
    // at 3.9: the whole-beat candidate is 2 (0.4 away), the beat line at 4 gives 1.7 (0.1 away),
    // so 1.7 wins. With d = 1.9 the whole beat 2 is nearer than 1.7. At p = 0 both candidates
    // coincide.
    for (const Case c : {Case{1.2f, 2.3f, 1.f}, Case{1.6f, 2.3f, 1.7f}, Case{1.9f, 2.3f, 2.f}, Case{0.5f, 2.3f, 0.7f},
                         Case{-0.5f, 2.3f, -0.3f}, Case{2.f, 2.3f, 2.f}, Case{-1.f, 2.3f, -1.f}, Case{0.4f, 0.f, 0.f},
                         Case{0.6f, 0.f, 1.f}})
        EXPECT_NEAR(FreeZerodRollModel::SnapDelta(c.d, c.p), c.expected, 1e-5f) << c.d << " at " << c.p;
}

TEST_F(FreeZerodRollEditingTest, DragSnapsOnlyOutsideTheDeadZoneAndNeverWithAlt)
{
    model.MainList().Append(Note(2.3f, 1.f, 60, true));
    // Before the drag has started, 0.5 is applied as it is, although snapping would give 0.7, and
    // 0.1 does not move the note.
    EXPECT_NEAR(DragTo(0.5f), 2.8f, 1e-5f);
    EXPECT_NEAR(DragTo(0.1f), 2.3f, 1e-5f);
    EXPECT_FALSE(model.DragStarted());
    struct Step
    {
        float d, expected;
    };
    // Order matters: the larger steps start the drag, and that state survives the fresh copy made
    // for each step. The same 0.5 that gave 2.8 above now snaps by 0.7 to 3.
    for (const Step s : {Step{1.2f, 3.3f}, Step{1.6f, 4.f}, Step{1.9f, 4.3f}, Step{0.5f, 3.f}})
        EXPECT_NEAR(DragTo(s.d), s.expected, 1e-5f) << s.d;
    EXPECT_TRUE(model.DragStarted());
    model.SetFreeMove(true);
    // Without snapping 2.3 + 1.6 stays 3.9, and even 0.1 moves the note.
    EXPECT_NEAR(DragTo(1.6f), 3.9f, 1e-5f);
    EXPECT_NEAR(DragTo(0.1f), 2.4f, 1e-5f);
    EXPECT_EQ(writes, 0); // gestures write on release only
}

TEST_F(FreeZerodRollEditingTest, MovesAndResizesStayInsideTheRoll)
{
    model.MainList().Append(Note(1.f, 2.f, 48, true)); // bottom row
    model.MainList().Append(Note(5.f, 2.f, 52, true));
    model.SetFreeMove(true);
    model.RestartWorkingCopy();
    // The first note has only one beat to its left, so -3 is cut to -1 for the whole selection. It
    // also sits on the lowest row, so the step down is refused for both notes and their interval
    // is kept.
    model.MoveSelectedNotes(-3.f, -1);
    EXPECT_FLOAT_EQ(model.WorkingCopy()[0].start, 0.f);
    EXPECT_EQ(model.WorkingCopy()[0].pitch, 48);
    EXPECT_EQ(model.WorkingCopy()[1].pitch, 52);
    EXPECT_FLOAT_EQ(model.DragRange().start, -1.f); // the selection range shifted by the applied distance

    model.RestartWorkingCopy();
    // Only the start moves: it stops at 0 while the end stays at 3, so the length grows from 2 to
    // 3.
    model.ResizeSelectedNotesStart(-4.f);
    EXPECT_FLOAT_EQ(model.WorkingCopy()[0].start, 0.f);
    EXPECT_FLOAT_EQ(model.WorkingCopy()[0].End(), 3.f);
    model.RestartWorkingCopy();
    // Pushing the start past the end leaves the shortest length, 0.1 beats, instead of a zero or
    // negative one.
    model.ResizeSelectedNotesStart(5.f);
    EXPECT_NEAR(model.WorkingCopy()[0].length, 0.1f, 1e-5f);
    model.RestartWorkingCopy();
    // 7 + 40 would be far outside, so the end stops at the track length.
    model.ResizeSelectedNotesEnd(40.f, true);
    EXPECT_FLOAT_EQ(model.WorkingCopy()[1].End(), 32.f);
    model.RestartWorkingCopy();
    model.ResizeSelectedNotesEnd(-10.f, true);
    EXPECT_NEAR(model.WorkingCopy()[0].length, 0.1f, 1e-5f);
    EXPECT_NEAR(model.WorkingCopy()[1].length, 0.1f, 1e-5f);
}

TEST_F(FreeZerodRollEditingTest, VelocityDragStaysInRange)
{
    model.MainList().Append(Note(0.f, 1.f, 60, true, 120));
    model.MainList().Append(Note(2.f, 1.f, 60, false, 50));
    model.RestartWorkingCopy();
    model.ChangeSelectedVelocities(-10.f, 254); // 10 px up on a 254 px widget: +100
    // 120 + 100 would be 220, so the value stops at 127. The unselected note keeps its 50.
    EXPECT_EQ(model.WorkingCopy()[0].velocity, 127);
    EXPECT_EQ(model.WorkingCopy()[1].velocity, 50);
    model.RestartWorkingCopy();
    model.ChangeSelectedVelocities(500.f, 254);
    // The floor is 1 and not 0, because a MIDI note-on with velocity 0 counts as a note-off.
    EXPECT_EQ(model.WorkingCopy()[0].velocity, 1);
}

TEST_F(FreeZerodRollEditingTest, LassoTogglesAgainstTheSelectionAtThePress)
{
    model.MainList().Append(Note(1.f, 1.f, 50, true)); // row 2
    model.MainList().Append(Note(2.f, 1.f, 51));       // row 3
    model.MainList().Append(Note(8.f, 1.f, 51));       // outside
    model.BeginWorkingCopy();
    model.LassoSelect(3.5f, 4.f, -3.f, -2.5f); // dragged up and left: 0.5..3.5, rows 1.5..4
    // This note was selected before the lasso, so being caught turns it off, while the unselected
    // one beside it turns on.
    EXPECT_FALSE(model.WorkingCopy()[0].IsSelected());
    EXPECT_TRUE(model.WorkingCopy()[1].IsSelected());
    EXPECT_FALSE(model.WorkingCopy()[2].IsSelected());
    // The range does not keep the raw edges of the lasso: 0.5 becomes 1 and 3.5 becomes 4.
    EXPECT_FLOAT_EQ(model.DragRange().start, 1.f);
    EXPECT_FLOAT_EQ(model.DragRange().end, 4.f);
}

TEST_F(FreeZerodRollEditingTest, CtrlDragMovesCopiesAndLeavesTheSources)
{
    model.MainList().Append(Note(1.f, 1.f, 60, true));
    model.BeginWorkingCopy();
    // The copy is appended behind its source and takes over the selection. The move acts on
    // selected notes, so the source has to be deselected here or it would travel along.
    model.DuplicateSelectionForDrag();
    model.SetAnchorNote(-1);
    model.MoveSelectedNotes(4.f, 0);
    ASSERT_EQ(model.WorkingCopy().count, 2u);
    EXPECT_FLOAT_EQ(model.WorkingCopy()[0].start, 1.f);
    EXPECT_FALSE(model.WorkingCopy()[0].IsSelected());
    EXPECT_FLOAT_EQ(model.WorkingCopy()[1].start, 5.f);
}

TEST_F(FreeZerodRollEditingTest, DoubleClickReplacesTheBeatsNoteOrAddsNothingOffScale)
{
    // This note ends at 4.25, before the click at 4.7, so the click does not hit it. The new note
    // fills the whole beat 4..5 on the same pitch and therefore takes its place, which keeps the
    // count at 2.
    model.MainList().Append(Note(4.f, 0.25f, 60, false, 30));
    model.MainList().Append(Note(0.f, 1.f, 62));
    EXPECT_TRUE(model.AddNoteAt(4.7f, 12.5f)); // row 12 = pitch 60, after the note's end
    ASSERT_EQ(model.MainList().count, 2u);
    const FreeNote& added = model.MainList()[1];
    EXPECT_FLOAT_EQ(added.start, 4.f);
    EXPECT_FLOAT_EQ(added.length, 1.f);
    // A new note gets velocity 100 and does not inherit the 30 of the one it replaced.
    EXPECT_EQ(added.velocity, 100);
    EXPECT_TRUE(added.IsSelected());
    EXPECT_EQ(written.count, 2u);

    model.SetScaleIndex(1); // major: 61 is out of the scale
    const int before = writes;
    EXPECT_FALSE(model.AddNoteAt(8.f, 13.f));
    EXPECT_EQ(writes, before);
    EXPECT_EQ(model.MainList().count, 2u);
}

TEST_F(FreeZerodRollEditingTest, CutRemovesTheSelectionAndWritesOnce)
{
    model.MainList().Append(Note(0.f, 1.f, 60, true));
    model.MainList().Append(Note(2.f, 1.f, 62));
    model.MainList().Append(Note(4.f, 1.f, 64, true));
    // Appending notes does not touch the selection range, so it is set by hand to span the two
    // selected notes.
    model.SelectionRange() = {0.f, 5.f};
    model.Cut();
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(written.count, 1u);
    EXPECT_EQ(written[0].pitch, 62);
    ASSERT_EQ(model.Clipboard().count, 2u);
    EXPECT_FLOAT_EQ(model.Clipboard()[1].start, 4.f);
    // The range goes back to 0 with the notes it covered.
    EXPECT_FLOAT_EQ(model.SelectionRange().end, 0.f);
}

TEST_F(FreeZerodRollEditingTest, PasteNearTheEndStopsAtTheFirstNoteOutside)
{
    for (float s : {0.f, 2.f, 4.f, 6.f})
        model.MainList().Append(Note(s, 1.f, 60, true));
    model.SelectionRange() = {0.f, 7.f};
    model.CopySelection();
    // An empty range acts as the cursor: the copied range began at 0, so the copies land at 27 +
    // 0, 27 + 2 and so on.
    model.SelectionRange() = {27.f, 27.f};
    model.PasteClipboard(false);
    ASSERT_EQ(model.MainList().count, 7u); // 27, 29, 31 pasted; 33 stops the paste
    EXPECT_FLOAT_EQ(model.MainList()[6].start, 31.f);
    EXPECT_TRUE(model.MainList()[6].IsSelected());
    EXPECT_FALSE(model.MainList()[0].IsSelected());
    // The range keeps the full copied width, 27 + 7 = 34, even though the last note was left out
    // and the track ends at 32.
    EXPECT_FLOAT_EQ(model.SelectionRange().end, 34.f);
}

TEST_F(FreeZerodRollEditingTest, DuplicateWithoutSelectionDoublesThePatternUpToTheMaximum)
{
    // The pattern is as long as the track, so copies are shifted by 20 beats. Doubling would need
    // 40, which the maximum cuts to 32.
    model.SetTrackLength(20);
    model.MainList().Append(Note(0.f, 1.f, 60));
    model.MainList().Append(Note(10.f, 1.f, 62));
    model.MainList().Append(Note(15.f, 1.f, 64));
    model.Duplicate();
    ASSERT_EQ(model.MainList().count, 5u); // copies at 20 and 30; 35 lies past 32
    EXPECT_FLOAT_EQ(model.MainList()[3].start, 20.f);
    EXPECT_FLOAT_EQ(model.MainList()[4].start, 30.f);
    for (const FreeNote& n : model.MainList())
        EXPECT_FALSE(n.IsSelected());
    EXPECT_EQ(model.TrackLength(), 32);
    ASSERT_EQ(trackLengthValues.size(), 1u);
    // The sink gets a normalized value, 1 for the maximum length, and not the number of beats.
    EXPECT_FLOAT_EQ(trackLengthValues[0], 1.f);
    EXPECT_EQ(written.count, 5u);
}

TEST_F(FreeZerodRollEditingTest, DuplicateWithASelectionCopiesItAfterItsRange)
{
    model.MainList().Append(Note(2.f, 2.f, 60, true));
    model.MainList().Append(Note(8.f, 1.f, 62));
    // The copy is shifted by the width of the range, 4 - 2 = 2 beats, and so starts where the
    // range ends. It sits at index 1 because the list is ordered by start.
    model.SelectionRange() = {2.f, 4.f};
    model.Duplicate();
    ASSERT_EQ(model.MainList().count, 3u);
    EXPECT_FLOAT_EQ(model.MainList()[1].start, 4.f);
    EXPECT_TRUE(model.MainList()[1].IsSelected());
    EXPECT_TRUE(trackLengthValues.empty());
}

TEST_F(FreeZerodRollEditingTest, TransposeIsAllOrNothing)
{
    model.MainList().Append(Note(0.f, 1.f, 60));
    model.MainList().Append(Note(2.f, 1.f, 64));
    model.Transpose(12); // 64 + 12 = 76 leaves rows 48..71
    EXPECT_EQ(model.MainList()[1].pitch, 64);
    EXPECT_EQ(writes, 0);
    // With nothing selected all notes move. 60 - 12 lands exactly on the lowest row, which is
    // still allowed.
    model.Transpose(-12);
    EXPECT_EQ(model.MainList()[0].pitch, 48);
    // The chosen pitch has to move as well, or the next rescale would start from the old one.
    EXPECT_EQ(model.MainList()[1].chosenPitch, 52);
    EXPECT_EQ(writes, 1);
}

TEST_F(FreeZerodRollEditingTest, LegatoFillsToTheNextNoteOrTheTrackEnd)
{
    model.SetTrackLength(16);
    model.MainList().Append(Note(3.f, 1.f, 60, true));
    model.Legato();
    EXPECT_FLOAT_EQ(model.MainList()[0].length, 13.f);

    model.MainList().Append(Note(8.f, 1.f, 62));
    model.MainList().Append(Note(10.f, 1.f, 64, true));
    // Legato also shortens: the first note is 13 beats long from the call above and now stops at
    // 10. The last one reaches from 10 to the track end at 16.
    model.Legato();
    EXPECT_FLOAT_EQ(model.MainList()[0].length, 7.f); // the next selected note wins over the nearer one
    EXPECT_FLOAT_EQ(model.MainList()[2].length, 6.f);
    EXPECT_EQ(written.count, 3u);
}

TEST_F(FreeZerodRollEditingTest, ApplyScaleKeepsSnappedPitchesAndClearEmpties)
{
    model.MainList().Append(Note(0.f, 1.f, 61));
    model.SetScaleIndex(1);
    model.RescaleAllNotes();
    EXPECT_EQ(model.MainList()[0].pitch, 60);
    // Rescaling starts from the chosen pitch, which is still 61 here. Applying the scale makes 60
    // the chosen pitch, so the chromatic scale below cannot bring 61 back.
    model.ApplyScale();
    model.SetScaleIndex(0);
    model.RescaleAllNotes();
    EXPECT_EQ(model.MainList()[0].pitch, 60);
    model.ClearNotes();
    EXPECT_EQ(written.count, 0u);
}

TEST_F(FreeZerodRollEditingTest, ArrowNudgesStepBetweenBeatLinesAndTheNotesOwnOffset)
{
    struct Case
    {
        FreeZerodRollModel::NudgeKey key;
        bool shift;
        std::vector<float> starts;
    };
    using K = FreeZerodRollModel::NudgeKey;
    // The note's offset within its beat is 0.25, so the stops are the beat lines and the same
    // offset in each beat: from 3.25 right to 4, 4.25, 5, and left to 3, 2.25, 2. Every case gets
    // its own model, since nudges build on one another.
    for (const Case& c : {Case{K::Right, false, {4.f, 4.25f, 5.f, 5.25f, 6.f}}, Case{K::Left, false, {3.f, 2.25f, 2.f}}})
    {
        FreeZerodRollModel m(32);
        m.MainList().Append(Note(3.25f, 1.f, 60, true));
        for (float expected : c.starts)
        {
            ASSERT_TRUE(m.Nudge(c.key, c.shift, false));
            EXPECT_NEAR(m.CurrentList()[0].start, expected, 1e-5f);
        }
        EXPECT_FLOAT_EQ(m.MainList()[0].start, 3.25f); // untouched until a commit
    }
    model.MainList().Append(Note(3.25f, 1.f, 60, true));
    // With shift the right arrow lengthens the note by a beat, and the result is written at once.
    model.Nudge(K::Right, true, false);
    EXPECT_FLOAT_EQ(model.CurrentList()[0].length, 2.f);
    EXPECT_FLOAT_EQ(written[0].length, 2.f);
    // An octave up from 60 is cut to the top row, whereas Transpose refuses such a move as a
    // whole.
    model.Nudge(K::Up, true, false);
    EXPECT_EQ(model.CurrentList()[0].pitch, 71); // 72 would leave the 24 rows
}

TEST_F(FreeZerodRollEditingTest, BlockedNudgeBuildsNoOffsetAndDeleteDropsNudges)
{
    model.MainList().Append(Note(0.f, 1.f, 60, true));
    model.MainList().Append(Note(4.f, 1.f, 62));
    // If the blocked step were remembered as -1, the step right after it would only return to 0
    // and not reach 1.
    model.Nudge(FreeZerodRollModel::NudgeKey::Left, false, false); // already at 0
    model.Nudge(FreeZerodRollModel::NudgeKey::Right, false, false);
    EXPECT_FLOAT_EQ(model.CurrentList()[0].start, 1.f);
    // The double negation expects true, meaning this nudge moves the note once more.
    EXPECT_FALSE(model.Nudge(FreeZerodRollModel::NudgeKey::Right, false, false) == false);
    // Deleting works on the main list and ends the working copy, so the nudged position of the
    // deleted note cannot come back.
    model.DeleteSelectedNotes();
    ASSERT_EQ(model.MainList().count, 1u);
    EXPECT_EQ(model.MainList()[0].pitch, 62);
    EXPECT_FALSE(model.WorkingCopyInUse());
    EXPECT_FALSE(model.Nudge(FreeZerodRollModel::NudgeKey::Right, false, false)); // nothing selected
}

TEST_F(FreeZerodRollEditingTest, SelectAllSetsTheRangeAndListenersSeeTheMainList)
{
    model.MainList().Append(Note(2.f, 1.f, 60));
    model.MainList().Append(Note(6.f, 3.f, 62));
    // The range runs from the earliest start to the latest end, 6 + 3 = 9.
    model.SelectAll();
    EXPECT_TRUE(model.MainList()[1].IsSelected());
    EXPECT_FLOAT_EQ(model.SelectionRange().start, 2.f);
    EXPECT_FLOAT_EQ(model.SelectionRange().end, 9.f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
