// The roll's note model: scale masks and snapping in its four modes, overlap
// resolution and purging, the selection range, loading a stored block and
// what listeners and the parameter see.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollModel.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollScales.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Checks the rules on which the editing operations rest, mostly by filling the main list by hand
// and calling a single step of the model. Overlap handling marks notes and returns how many it
// marked; the purge takes that number, removes them, sorts what is left and writes once. The
// fixture attaches a sink that decodes the written block and a listener that records what it is
// told, so that storing and notifying can be checked apart from each other.
FreeNote ModelNote(float start, float length, int pitch, bool selected = false)
{
    FreeNote n;
    n.start = start;
    n.length = length;
    n.pitch = static_cast<std::uint8_t>(pitch);
    n.chosenPitch = n.pitch;
    n.velocity = 100;
    n.channel = 1;
    n.SetSelected(selected);
    return n;
}

// Keeps the note count and the range of each call in order, so tests can check how often the model
// spoke and what it said last.
class RecordingListener : public FreeZerodRollListener<1024>
{
public:
    void NotesChanged(const FreeNoteList& list) override { counts.push_back(list.count); }
    void RangeChanged(float start, float end) override { ranges.push_back({start, end}); }
    std::vector<std::uint32_t> counts;
    std::vector<FreeRange> ranges;
};

// The rows and the lowest note are left at the model's defaults here; only the sink and the
// listener are attached.
class FreeZerodRollModelTest : public ::testing::Test
{
protected:
    FreeZerodRollModelTest()
    {
        model.SetBlockSink([this](const FreeNoteData& data) {
            ++writes;
            FreeNoteList copy;
            FreeNoteData::Read(data.Data(), FreeNoteData::kSize, copy);
            written = copy;
        });
        model.AddListener(&listener);
    }
    FreeZerodRollModel model{32};
    RecordingListener listener;
    int writes = 0;
    FreeNoteList written;
};

TEST(FreeZerodRollScales, MasksAndBlackKeys)
{
    // Bit n stands for the pitch n semitones above C. 2741 has bits 0, 2, 4, 5, 7, 9 and 11 set,
    // the major scale, and 4095 has all twelve.
    const std::vector<int> expected = {4095, 2741, 1453, 2477, 2733, 2773, 1717, 1709, 1451,
                                       1387, 661,  1193, 1257, 129,  397,  2509, 2483, 1459};
    for (int i = 0; i < FreeZerodRollScales::kCount; ++i)
        EXPECT_EQ(FreeZerodRollScales::Mask(i), expected[static_cast<std::size_t>(i)]) << i;
    // An index outside the table gives the chromatic mask, which lets all pitches through.
    EXPECT_EQ(FreeZerodRollScales::Mask(99), 4095);
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_EQ(FreeZerodRollScales::IsBlackKey(60 + pc), pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10)
            << pc;
}

TEST(FreeZerodRollModel, ZeroTrackLengthIsRefused)
{
    // A plain try block is used because the message is checked too, as a part of the full text.
    try
    {
        FreeZerodRollModel model(0);
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("Track length should be strictly positive"), std::string::npos);
    }
}

struct SnapCase
{
    int scale;
    int mode;
    int chosen;
    int expected;
};

class FreeZerodRollSnap : public ::testing::TestWithParam<SnapCase>
{
};

TEST_P(FreeZerodRollSnap, SnapsTheChosenPitch)
{
    const SnapCase& c = GetParam();
    FreeZerodRollModel model(32);
    model.SetScaleIndex(c.scale);
    model.SetSnapMode(c.mode);
    FreeNoteList list;
    // The pitch starts at 0, so the expected result can only come from the chosen pitch, which
    // itself must stay as it was.
    FreeNote n = ModelNote(0.f, 1.f, 0);
    n.chosenPitch = static_cast<std::uint8_t>(c.chosen);
    list.Append(n);
    model.SnapNoteToScale(list, 0);
    EXPECT_EQ(list[0].pitch, c.expected);
    EXPECT_EQ(list[0].chosenPitch, c.chosen);
}

// Mode 0 snaps down and 3 up. Modes 1 and 2 take the nearest pitch and differ in a tie, where 1
// goes down and 2 up. Scale 13 holds only C and G: 64 lies 4 above 60 and 3 below 67, so both give
// 67. In scale 11 the pitch 64 is one step from 63 and from 65, a tie. The unknown mode 7 behaves
// like 1.
INSTANTIATE_TEST_SUITE_P(Cases, FreeZerodRollSnap,
                         ::testing::Values(SnapCase{13, 0, 64, 60}, SnapCase{13, 1, 64, 67}, SnapCase{13, 2, 64, 67},
                                           SnapCase{13, 3, 64, 67}, SnapCase{11, 1, 64, 63}, SnapCase{11, 2, 64, 65},
                                           SnapCase{11, 7, 64, 63}, SnapCase{0, 0, 61, 61}, SnapCase{0, 3, 61, 61},
                                           // nothing lies above 127: up falls back to down
                                           SnapCase{1, 3, 128, 127}, SnapCase{13, 0, 128, 127}));

TEST_F(FreeZerodRollModelTest, ChromaticScaleNeverMovesANote)
{
    // Each note has its own pitch, so starts that repeat after 32 notes cause no overlap.
    for (int p = 0; p < 128; ++p)
        model.MainList().Append(ModelNote(static_cast<float>(p % 32), 0.5f, p));
    for (int mode = 0; mode < 4; ++mode)
    {
        model.SetSnapMode(mode);
        model.RescaleAllNotes();
        for (int p = 0; p < 128; ++p)
            ASSERT_EQ(model.MainList()[static_cast<std::size_t>(p)].pitch, p);
    }
    // One write per rescale, even though no pitch changed.
    EXPECT_EQ(writes, 4);
}

TEST_F(FreeZerodRollModelTest, UnselectedSameNoteGivesWayToAMovedNote)
{
    struct Case
    {
        float movedStart;
        std::uint32_t removed;
        std::uint32_t countAfterPurge;
        float otherLength;
    };
    // The other note spans 4..6. Moved to 4.05, the selected note would leave it only 0.05 beats,
    // too short to keep, so it is removed. Moved to 4.5, it leaves 4..4.5, a length of 0.5, and
    // the part behind the moved note is not kept as a second note.
    for (const Case c : {Case{4.05f, 1, 1, 0.f}, Case{4.5f, 0, 2, 0.5f}})
    {
        SCOPED_TRACE(c.movedStart);
        FreeZerodRollModel m(32);
        FreeNoteList& list = m.MainList();
        list.Clear();
        list.Append(ModelNote(c.movedStart, 1.f, 60, true));
        list.Append(ModelNote(4.f, 2.f, 60));
        list.Append(ModelNote(4.f, 2.f, 61)); // another pitch is left alone
        EXPECT_EQ(m.ResolveOverlaps(list, 0), c.removed);
        // The return value above has to be passed on, as marked notes stay in the list until the
        // purge.
        m.PurgeRemovedNotes(c.removed);
        // The extra one is the note on pitch 61.
        ASSERT_EQ(list.count, c.countAfterPurge + 1);
        // Searched by content and not by index, since the purge sorts the list.
        const auto other = std::find_if(list.begin(), list.end(),
                                        [](const FreeNote& n) { return n.pitch == 60 && !n.IsSelected(); });
        if (c.otherLength > 0.f)
        {
            ASSERT_NE(other, list.end());
            EXPECT_FLOAT_EQ(other->length, c.otherLength);
        }
        else
            EXPECT_EQ(other, list.end());
    }
}

TEST_F(FreeZerodRollModelTest, ANoteGivesWayToASelectedOne)
{
    FreeNoteList& list = model.MainList();
    list.Append(ModelNote(1.f, 2.f, 60));       // starts before the selected note: shortened to it
    list.Append(ModelNote(2.f, 2.f, 60, true)); // ends at 4
    list.Append(ModelNote(3.f, 2.f, 60));       // starts inside it: moved after it, end kept
    // Here the index names the unselected note that gives way, while in the test above it named
    // the selected one that wins. The note 1..3 is cut at 2, where the selected note starts.
    model.ResolveOverlaps(list, 0);
    EXPECT_FLOAT_EQ(list[0].length, 1.f);
    // The note 3..5 moves to 4, the end of the selected one. Its own end stays at 5, so the length
    // drops from 2 to 1.
    model.ResolveOverlaps(list, 2);
    EXPECT_FLOAT_EQ(list[2].start, 4.f);
    EXPECT_FLOAT_EQ(list[2].length, 1.f);
}

TEST_F(FreeZerodRollModelTest, PurgeLeavesTheRestSortedAndWritesOnce)
{
    FreeNoteList& list = model.MainList();
    for (float s : {9.f, 3.f, 7.f, 1.f, 5.f, 8.f, 2.f})
        list.Append(ModelNote(s, 0.5f, 60 + static_cast<int>(s)));
    // Removes the notes at 9, 1 and 8. The indices refer to the order of appending, so all marks
    // are set before the purge reorders the list.
    for (std::size_t i : {0u, 3u, 5u})
        model.MarkRemoved(list, i);
    model.PurgeRemovedNotes(3);
    ASSERT_EQ(list.count, 4u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const FreeNote& a, const FreeNote& b) { return a.start < b.start; }));
    EXPECT_FLOAT_EQ(list[0].start, 2.f);
    EXPECT_FLOAT_EQ(list[3].start, 7.f);
    // Three notes go in a single write, and the listener hears the final count.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(written.count, 4u);
    EXPECT_EQ(listener.counts.back(), 4u);
}

TEST_F(FreeZerodRollModelTest, RangeFollowsTheSelection)
{
    FreeNoteList& list = model.MainList();
    list.Append(ModelNote(2.f, 1.f, 60, true));
    list.Append(ModelNote(6.f, 2.f, 60, true));
    list.Append(ModelNote(10.f, 2.f, 60));
    FreeRange range{4.f, 5.f};
    // With true the old range is replaced by the bounds of the selected notes, 2 and 6 + 2 = 8.
    // The unselected note at 10 does not count.
    model.UpdateRangeFromSelection(range, true);
    EXPECT_FLOAT_EQ(range.start, 2.f);
    EXPECT_FLOAT_EQ(range.end, 8.f);
    range = {1.f, 9.f};
    model.UpdateRangeFromSelection(range, false); // widened only
    // The selection spans 2..8, which already lies inside 1..9, so nothing changes.
    EXPECT_FLOAT_EQ(range.start, 1.f);
    EXPECT_FLOAT_EQ(range.end, 9.f);
    for (FreeNote& n : list)
        n.SetSelected(false);
    model.UpdateRangeFromSelection(range, true); // nothing selected: a cursor at 0
    EXPECT_FLOAT_EQ(range.start, 0.f);
    EXPECT_FLOAT_EQ(range.end, 0.f);
    // One notification per update, including the one that left the range as it was.
    ASSERT_EQ(listener.ranges.size(), 3u);
    // Both the selection range and the drag range collapse to a cursor at the given beat.
    model.DeselectAllAt(3.f);
    EXPECT_FLOAT_EQ(model.SelectionRange().start, 3.f);
    EXPECT_FLOAT_EQ(model.DragRange().end, 3.f);
}

TEST_F(FreeZerodRollModelTest, LoadingABlockClearsSelectionAndTellsListeners)
{
    FreeNoteList stored;
    // Stored as selected on purpose: the flags are part of the block, and loading has to clear
    // them.
    stored.Append(ModelNote(0.f, 1.f, 60, true));
    stored.Append(ModelNote(1.f, 2.f, 64, true));
    FreeNoteData data;
    data.Write(stored);
    model.SelectionRange() = {1.f, 2.f};
    // An unfinished gesture is left open, to show that loading discards it together with the old
    // selection range.
    model.BeginWorkingCopy();

    ASSERT_TRUE(model.LoadBlock(data.Data(), FreeNoteData::kSize));
    EXPECT_FALSE(model.WorkingCopyInUse());
    ASSERT_EQ(model.MainList().count, 2u);
    EXPECT_FALSE(model.MainList()[0].IsSelected());
    EXPECT_FALSE(model.MainList()[1].IsSelected());
    EXPECT_FLOAT_EQ(model.SelectionRange().end, 0.f);
    EXPECT_EQ(listener.counts, std::vector<std::uint32_t>{2u});
    EXPECT_EQ(listener.ranges.size(), 2u);
    EXPECT_EQ(writes, 0); // reading never writes back

    // A block of 12291 bytes is refused, and the notes loaded before stay in place.
    EXPECT_FALSE(model.LoadBlock(data.Data(), 12291));
    EXPECT_EQ(model.MainList().count, 2u);
}

TEST_F(FreeZerodRollModelTest, WorkingCopyIsShownThenCommittedOrDropped)
{
    model.MainList().Append(ModelNote(0.f, 1.f, 60));
    model.BeginWorkingCopy();
    model.WorkingCopy()[0].start = 3.f;
    // The drag range is kept beside the working copy and only becomes the selection range on
    // commit.
    model.DragRange() = {3.f, 4.f};
    EXPECT_FLOAT_EQ(model.CurrentList()[0].start, 3.f);
    model.DropWorkingCopy();
    EXPECT_FLOAT_EQ(model.CurrentList()[0].start, 0.f);
    // Dropping the copy tells listeners once, since the notes shown have changed back, but stores
    // nothing.
    EXPECT_EQ(listener.counts.size(), 1u);
    EXPECT_EQ(writes, 0);

    model.BeginWorkingCopy();
    model.WorkingCopy()[0].start = 5.f;
    model.DragRange() = {5.f, 6.f};
    // The edited copy becomes the main list, and the drag range 5..6 becomes the selection range.
    model.CommitWorkingCopy();
    EXPECT_FALSE(model.WorkingCopyInUse());
    EXPECT_FLOAT_EQ(model.MainList()[0].start, 5.f);
    EXPECT_FLOAT_EQ(model.SelectionRange().start, 5.f);
}

TEST_F(FreeZerodRollModelTest, RemovedListenerHearsNothing)
{
    RecordingListener other;
    model.AddListener(&other);
    // Adding the same listener twice registers it once, so the single write below reaches it one
    // time and not two.
    model.AddListener(&other);
    model.RemoveListener(&listener);
    model.WriteNotes(model.MainList());
    EXPECT_TRUE(listener.counts.empty());
    EXPECT_EQ(other.counts.size(), 1u);
    // The second argument names a listener to leave out, so the count stays at 1.
    model.NotifyNotes(model.MainList(), &other);
    EXPECT_EQ(other.counts.size(), 1u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
