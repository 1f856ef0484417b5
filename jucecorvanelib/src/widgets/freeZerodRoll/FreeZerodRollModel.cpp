/*
 * Holds the committed note list and a working copy laid over it. Editing code changes one of the
 * lists, settles collisions with ResolveOverlaps, which may mark notes by moving them past the
 * track, and then lets SortAndShorten drop the marked ones. WriteNotes stores a list, passes it to
 * the sink and tells listeners. While mWorkingInUse is set, CurrentList means the working copy, so
 * committing or dropping that copy before or after calling a helper decides which list is changed.
 */
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollModel.h"

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollScales.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

FreeZerodRollModel::FreeZerodRollModel(int trackMaxLength) : mTrackMaxLength(trackMaxLength)
{
    // Every position on screen divides by the track's width.
    if (trackMaxLength <= 0)
        CORVANE_THROW("Track length should be strictly positive");
}

void FreeZerodRollModel::AddListener(Listener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void FreeZerodRollModel::RemoveListener(Listener* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void FreeZerodRollModel::NotifyRange(const FreeRange& range, const Listener* except)
{
    // The vector is walked directly, so a callback must not add or remove listeners.
    for (Listener* listener : mListeners)
        if (listener != except)
            listener->RangeChanged(range.start, range.end);
}

void FreeZerodRollModel::NotifyNotes(const FreeNoteList& list, const Listener* except)
{
    for (Listener* listener : mListeners)
        if (listener != except)
            listener->NotesChanged(list);
}

bool FreeZerodRollModel::LoadBlock(const void* data, std::size_t size)
{
    if (!FreeNoteData::Read(data, size, mMain))
        return false;
    for (FreeNote& note : mMain)
        note.SetSelected(false);
    mSelection = {};
    mDrag = {};
    NotifyRange(mSelection);
    mWorkingInUse = false;
    mHoveredNote = -1;
    NotifyNotes(mMain);
    NotifyRange(mSelection);
    return true;
}

// The list passed in may be the working copy; storing it does not commit it to mMain.
void FreeZerodRollModel::WriteNotes(const FreeNoteList& list)
{
    mData.Write(list);
    if (mSink)
        mSink(mData);
    NotifyNotes(list);
}

// Searches from chosenPitch, not from the current pitch, so snapping again or changing the scale
// does not drift. With 61 chosen and 60 and 62 in the scale, mode 0 gives 60 and mode 3 gives 62;
// both are one step away, so mode 2 takes 62 and the remaining modes take 60.
void FreeZerodRollModel::SnapNoteToScale(FreeNoteList& list, std::size_t i) const
{
    FreeNote& note = list[i];
    const int chosen = note.chosenPitch;
    int down = -1;
    for (int p = std::min(chosen, 127); p >= 0; --p)
        if (FreeZerodRollScales::IsInScale(mScaleIndex, p))
        {
            down = p;
            break;
        }
    int up = -1;
    for (int p = chosen; p <= 127; ++p)
        if (FreeZerodRollScales::IsInScale(mScaleIndex, p))
        {
            up = p;
            break;
        }
    // At the ends of the range only one side exists.
    if (down < 0 && up < 0)
        return;
    if (down < 0)
        down = up;
    if (up < 0)
        up = down;
    int result = 0;
    const int toDown = chosen - down;
    const int toUp = up - chosen;
    switch (mSnapMode)
    {
    case 0:
        result = down;
        break;
    case 3:
        result = up;
        break;
    case 2:
        result = toUp <= toDown ? up : down;
        break;
    default:
        result = toDown <= toUp ? down : up;
        break;
    }
    note.pitch = static_cast<std::uint8_t>(result);
}

void FreeZerodRollModel::RescaleAllNotes()
{
    FreeNoteList& list = CurrentList();
    for (std::size_t i = 0; i < list.count; ++i)
        SnapNoteToScale(list, i);
    WriteNotes(list);
}

void FreeZerodRollModel::RescaleAllNotesIfMoved()
{
    FreeNoteList& list = CurrentList();
    bool moved = false;
    for (std::size_t i = 0; i < list.count; ++i)
    {
        const std::uint8_t before = list[i].pitch;
        SnapNoteToScale(list, i);
        moved = moved || list[i].pitch != before;
    }
    if (moved)
        WriteNotes(list);
}

// The note keeps its index, so loops over the list can carry on. With a track of 64 beats its
// start becomes 65, which sorts it behind the notes on the track.
void FreeZerodRollModel::MarkRemoved(FreeNoteList& list, std::size_t i) const
{
    list[i].start = static_cast<float>(mTrackMaxLength + 1);
}

void FreeZerodRollModel::PurgeRemovedNotes(std::uint32_t n)
{
    SortAndShorten(n);
    mHoveredNote = -1;
    RescaleAllNotes();
}

// n has to match the number of notes marked, since the last n after sorting are cut without a
// look. With n = 0 the second step still finds marked notes, because their start lies past the
// track. Indexes held elsewhere may be stale afterwards.
void FreeZerodRollModel::SortAndShorten(std::uint32_t n)
{
    FreeNoteList& list = CurrentList();
    if (n <= list.count)
    {
        std::sort(list.begin(), list.end(),
                         [](const FreeNote& a, const FreeNote& b) { return a.start < b.start; });
        list.count -= n;
    }
    const auto max = static_cast<float>(mTrackMaxLength);
    while (list.count > 0 && list[list.count - 1].start >= max)
        --list.count;
}

// Touching ends do not count as overlap. Against a selected note at 1..3, note i at 2..4 becomes
// 3..4. An unselected note at 1..3 is cut to 1..2 when note i starts at 2; if less than 0.1 beat
// would remain, it is marked removed instead.
std::uint32_t FreeZerodRollModel::ResolveOverlaps(FreeNoteList& list, std::size_t i) const
{
    std::uint32_t removed = 0;
    if (i >= list.count)
        return removed;
    FreeNote& a = list[i];
    for (std::size_t j = 0; j < list.count; ++j)
    {
        if (j == i)
            continue;
        FreeNote& b = list[j];
        const bool overlap = a.pitch == b.pitch && a.length > 0.f && b.length > 0.f && a.start < b.End() &&
                             b.start < a.End();
        if (!overlap)
            continue;
        if (b.IsSelected())
        {
            if (a.start < b.start)
                a.length = b.start - a.start;
            else
            {
                const float oldEnd = a.End();
                a.start = b.End();
                a.length = oldEnd - b.End();
            }
        }
        else if (a.start < b.start + 0.1f)
        {
            MarkRemoved(list, j);
            ++removed;
        }
        else
            b.length = a.start - b.start;
    }
    return removed;
}

void FreeZerodRollModel::UpdateRangeFromSelection(FreeRange& range, bool reset)
{
    // A reset starts from an inverted pair, 65 and -1 for a 64-beat track, so an empty selection
    // leaves low > high and yields the default range. Without a reset the old range is widened by
    // the selected notes.
    float low = reset ? static_cast<float>(mTrackMaxLength + 1) : std::max(range.start, 0.f);
    float high = reset ? -1.f : range.end;
    for (const FreeNote& note : CurrentList())
        if (note.IsSelected())
        {
            low = std::min(low, note.start);
            high = std::max(high, note.End());
        }
    range = low > high ? FreeRange{} : FreeRange{low, high};
    NotifyRange(range);
}

void FreeZerodRollModel::DeselectAllAt(float beat)
{
    for (FreeNote& note : mMain)
        note.SetSelected(false);
    mSelection = {beat, beat};
    mDrag = mSelection;
    NotifyRange(mSelection);
}

void FreeZerodRollModel::BeginWorkingCopy()
{
    CommitWorkingCopy();
    mWorking = mMain;
    mWorkingInUse = true;
}

void FreeZerodRollModel::RestartWorkingCopy()
{
    mWorking = mMain;
    mWorkingInUse = true;
}

void FreeZerodRollModel::DropWorkingCopy()
{
    if (!mWorkingInUse)
        return;
    mWorkingInUse = false;
    NotifyNotes(mMain);
}

// Nothing is written or announced here; a caller that wants the sink told calls WriteNotes
// afterwards. The nudge totals are relative to mMain, which now contains them, so they go back to
// zero.
void FreeZerodRollModel::CommitWorkingCopy()
{
    if (!mWorkingInUse)
        return;
    mMain = mWorking;
    mSelection = mDrag;
    mNudgeTime = 0.f;
    mNudgePitch = 0;
    mNudgeLength = 0.f;
    mWorkingInUse = false;
}

} // namespace Corvane::JuceCorvaneLib
