// The roll's editing operations: drags with beat snapping, resizes, velocity
// drags, lasso, adding and removing notes, clipboard commands, duplicate,
// transpose, legato, scale application and arrow-key nudges.
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollModel.h"

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollScales.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Corvane::JuceCorvaneLib
{
namespace
{

float Fraction(float x)
{
    return x - std::floor(x);
}

bool SameNotes(const FreeNoteList& a, const FreeNoteList& b)
{
    if (a.count != b.count)
        return false;
    for (std::size_t i = 0; i < a.count; ++i)
    {
        const FreeNote& x = a[i];
        const FreeNote& y = b[i];
        if (x.start != y.start || x.length != y.length || x.pitch != y.pitch || x.velocity != y.velocity ||
            x.channel != y.channel || x.flags != y.flags || x.chosenPitch != y.chosenPitch)
            return false;
    }
    return true;
}

} // namespace

float FreeZerodRollModel::SnapDelta(float d, float p)
{
    const float f = Fraction(p);
    float c = std::fmod(d, 1.f);
    if (d < 0.f)
        c += 1.f;
    if (c < (1.f - f) / 2.f)
        return std::floor(d);
    if (c >= 1.f - f / 2.f)
        return std::ceil(d);
    return std::floor(d) + (1.f - f);
}

int FreeZerodRollModel::FirstSelected(const FreeNoteList& list) const
{
    for (std::size_t i = 0; i < list.count; ++i)
        if (list[i].IsSelected())
            return static_cast<int>(i);
    return -1;
}

float FreeZerodRollModel::AnchorStart() const
{
    const auto i = static_cast<std::size_t>(mAnchorNote);
    // Copies made by a duplicating drag exist only in the working copy.
    return i < mMain.count ? mMain[i].start : mWorking[i].start;
}

float FreeZerodRollModel::SnapForDrag(float d, float anchorEdge, bool deadZone)
{
    const float size = std::fabs(d);
    bool snap = true;
    if (!mDragStarted)
    {
        if (size > 1.f)
            mDragStarted = true;
        else if (!deadZone || size >= 0.2f)
            snap = false;
    }
    if (mFreeMove || !snap)
        return d;
    return SnapDelta(d, anchorEdge);
}

// d and dp are totals measured from mMain, so the working copy must hold the notes at their
// unmoved positions on entry. Returns false when nothing is selected.
bool FreeZerodRollModel::MoveSelectedNotes(float d, int dp)
{
    FreeNoteList& list = mWorking;
    if (mAnchorNote < 0 || static_cast<std::uint32_t>(mAnchorNote) >= list.count)
        mAnchorNote = FirstSelected(list);
    if (mAnchorNote < 0)
        return false;
    d = SnapForDrag(d, AnchorStart(), true);

    // The tightest limits over the whole selection apply to each note in it, so its shape is kept
    // at the borders. On a 64-beat track, selected notes ending at 60 and 62 leave high = 2, and d
    // = 5 becomes 2.
    float low = -std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::max();
    int pitchLow = std::numeric_limits<int>::min();
    int pitchHigh = std::numeric_limits<int>::max();
    for (const FreeNote& note : list)
        if (note.IsSelected())
        {
            low = std::max(low, -note.start);
            high = std::min(high, static_cast<float>(mTrackMaxLength) - note.End());
            pitchLow = std::max(pitchLow, mLowestNote - note.pitch);
            pitchHigh = std::min(pitchHigh, mLowestNote + mRows - 1 - note.pitch);
        }
    d = std::min(std::max(d, low), high);
    dp = std::min(std::max(dp, pitchLow), pitchHigh);

    for (std::size_t i = 0; i < list.count; ++i)
    {
        FreeNote& note = list[i];
        if (!note.IsSelected())
            continue;
        note.start += d;
        note.pitch = static_cast<std::uint8_t>(std::clamp(note.pitch + dp, 0, 128));
        // SnapNoteToScale derives pitch from chosenPitch, so the move has to be carried here as
        // well or it would be undone.
        note.chosenPitch = static_cast<std::uint8_t>(std::clamp(note.chosenPitch + dp, 0, 128));
        SnapNoteToScale(list, i);
    }
    // A separate pass, since collisions have to be judged with all selected notes already at their
    // new places. Notes marked here stay in the working copy, past the track, until a later
    // SortAndShorten.
    for (std::size_t i = 0; i < list.count; ++i)
        if (list[i].IsSelected())
            ResolveOverlaps(list, i);

    mDrag = {mSelection.start + d, mSelection.end + d};
    NotifyRange(mDrag);
    return true;
}

void FreeZerodRollModel::ResizeSelectedNotesStart(float d)
{
    FreeNoteList& list = mWorking;
    if (mAnchorNote < 0 || static_cast<std::uint32_t>(mAnchorNote) >= list.count)
        mAnchorNote = FirstSelected(list);
    if (mAnchorNote < 0)
        return;
    d = SnapForDrag(d, AnchorStart(), false);
    for (std::size_t i = 0; i < list.count; ++i)
    {
        FreeNote& note = list[i];
        if (!note.IsSelected())
            continue;
        // The limits work per note here, unlike in a move. A note at 1.5 dragged by -2 stops at 0
        // and grows by 1.5; one of length 1 dragged by 3 keeps 0.1 beat.
        const float s = note.start + d;
        float applied = d;
        if (s < 0.f)
            applied = d - s;
        else if (note.End() - s < 0.1f)
            applied = note.length - 0.1f;
        note.start += applied;
        note.length -= applied;
        ResolveOverlaps(list, i);
    }
}

void FreeZerodRollModel::ResizeSelectedNotesEnd(float d, bool resolve)
{
    FreeNoteList& list = mWorking;
    if (mAnchorNote < 0 || static_cast<std::uint32_t>(mAnchorNote) >= list.count)
        mAnchorNote = FirstSelected(list);
    if (mAnchorNote < 0)
        return;
    const auto a = static_cast<std::size_t>(mAnchorNote);
    const float anchorEnd = a < mMain.count ? mMain[a].End() : mWorking[a].End();
    d = SnapForDrag(d, anchorEnd, false);
    for (std::size_t k = list.count; k-- > 0;)
    {
        FreeNote& note = list[k];
        if (!note.IsSelected())
            continue;
        // The lower bound is applied last and wins: length 0.5 with d = -1 changes by -0.4,
        // leaving 0.1. A note ending at 63.5 on a 64-beat track grows by at most 0.5.
        const float applied =
            std::max(0.1f - note.length, std::min(d, static_cast<float>(mTrackMaxLength) - note.End()));
        note.length += applied;
        if (resolve)
            ResolveOverlaps(list, k);
    }
}

void FreeZerodRollModel::ChangeSelectedVelocities(float dyPixels, int heightPixels)
{
    if (heightPixels <= 0)
        return;
    // Upward movement has a negative dy and raises the velocity. Multiplying before the integer
    // division keeps small moves: 1 pixel up in a height of 200 gives 2540 / 200 = 12 steps.
    const long steps = -std::lround(dyPixels) * 2540L / heightPixels;
    for (FreeNote& note : mWorking)
        if (note.IsSelected())
            note.velocity = static_cast<std::uint8_t>(std::clamp<long>(note.velocity + steps, 1, 127));
}

void FreeZerodRollModel::LassoSelect(float x, float y, float w, float h)
{
    if (w < 0.f)
    {
        x += w;
        w = -w;
    }
    if (h < 0.f)
    {
        y += h;
        h = -h;
    }
    // Inclusion toggles, so the working copy has to be restarted for each step of one lasso;
    // otherwise a note inside the rectangle would flip at every step.
    for (FreeNote& note : mWorking)
    {
        const float timeOverlap = std::min(note.End(), x + w) - std::max(note.start, x);
        const auto row = static_cast<float>(note.pitch - mLowestNote);
        const float rowOverlap = std::min(row + 1.f, y + h) - std::max(row, y);
        if (timeOverlap > 0.f && rowOverlap > 0.f)
            note.SetSelected(!note.IsSelected());
    }
    const float left = std::round(x);
    const float right = std::round(x + w);
    if (mSelection.start != mSelection.end)
        mDrag = {std::min(mSelection.start, left), std::max(mSelection.end, right)};
    else
        mDrag = {left, right};
    UpdateRangeFromSelection(mDrag, false);
}

void FreeZerodRollModel::DuplicateSelectionForDrag()
{
    // Counted before appending, so the copies are not copied again. Each copy is appended while
    // its source is still selected and so inherits the flag. If the list fills up, the remaining
    // sources stay selected without a copy.
    const std::uint32_t sources = std::min(mMain.count, mWorking.count);
    for (std::size_t i = 0; i < sources && !mWorking.IsFull(); ++i)
        if (mWorking[i].IsSelected())
        {
            mWorking.Append(mWorking[i]);
            mWorking[i].SetSelected(false);
        }
}

bool FreeZerodRollModel::AddNoteAt(float beat, float row)
{
    const int pitch = mLowestNote + static_cast<int>(row);
    if (pitch < 0 || pitch > 128 || !FreeZerodRollScales::IsInScale(mScaleIndex, pitch))
        return false;
    CommitWorkingCopy();
    const float at = std::floor(beat);
    std::uint32_t removed = 0;
    // Replaces whatever starts in the same one-beat cell: a click at 5.7 looks for starts from 5
    // up to, but not including, 6. The purge works on CurrentList, which is mMain after the
    // commit.
    for (std::size_t i = 0; i < mMain.count; ++i)
        if (mMain[i].pitch == pitch && std::floor(mMain[i].start) == at)
        {
            MarkRemoved(mMain, i);
            ++removed;
        }
    if (removed > 0)
        PurgeRemovedNotes(removed);
    if (mMain.IsFull())
        return false;
    FreeNote note;
    note.start = at;
    note.length = 1.f;
    note.pitch = static_cast<std::uint8_t>(pitch);
    note.chosenPitch = note.pitch;
    note.velocity = 100;
    note.channel = 0;
    note.flags = FreeNote::kSelected;
    mMain.Append(note);
    mSelection = {at, at + 1.f};
    mDrag = mSelection;
    NotifyRange(mSelection);
    // A committed edit: the parameter holds the new note.
    WriteNotes(mMain);
    return true;
}

void FreeZerodRollModel::RemoveNoteAt(std::size_t i)
{
    CommitWorkingCopy();
    if (i >= mMain.count)
        return;
    MarkRemoved(mMain, i);
    PurgeRemovedNotes(1);
}

void FreeZerodRollModel::DeleteSelectedNotes()
{
    // The pending copy is dropped, not committed, and this has to come first: SortAndShorten works
    // on CurrentList and would otherwise cut notes from the working copy instead of mMain.
    if (mWorkingInUse)
    {
        mWorkingInUse = false;
        mNudgeTime = 0.f;
        mNudgePitch = 0;
        mNudgeLength = 0.f;
    }
    std::uint32_t removed = 0;
    for (std::size_t i = 0; i < mMain.count; ++i)
        if (mMain[i].IsSelected())
        {
            MarkRemoved(mMain, i);
            ++removed;
        }
    SortAndShorten(removed);
    mHoveredNote = -1;
    mSelection = {mSelection.start, mSelection.start};
    mDrag = mSelection;
    NotifyRange(mSelection);
    WriteNotes(mMain);
}

void FreeZerodRollModel::SelectAll()
{
    CommitWorkingCopy();
    for (FreeNote& note : mMain)
        note.SetSelected(true);
    UpdateRangeFromSelection(mSelection, true);
    ResetNudgeState();
    NotifyNotes(mMain);
}

void FreeZerodRollModel::CopySelection()
{
    mClipboard.Clear();
    // Range and list must belong together, so the drag range goes with the working copy. Starts
    // are stored relative to the range: a note at 5 in the range 4..8 is kept as 1, with a span of
    // 4.
    const FreeRange& range = mWorkingInUse ? mDrag : mSelection;
    for (const FreeNote& note : CurrentList())
        if (note.IsSelected())
        {
            FreeNote copy = note;
            copy.start -= range.start;
            mClipboard.Append(copy);
        }
    mClipboardSpan = range.end - range.start;
}

void FreeZerodRollModel::PasteClipboard(bool deselect)
{
    CommitWorkingCopy();
    const float b = mSelection.start;
    // Clearing the selection first makes the old notes give way to the pasted ones in
    // ResolveOverlaps; the pasted ones carry the selected flag from CopySelection.
    DeselectAllAt(b);
    const auto max = static_cast<float>(mTrackMaxLength);
    for (const FreeNote& source : mClipboard)
    {
        if (mMain.IsFull())
            break;
        FreeNote note = source;
        note.start += b;
        if (note.start >= max)
            break;
        mMain.Append(note);
        SnapNoteToScale(mMain, mMain.count - 1);
        ResolveOverlaps(mMain, mMain.count - 1);
    }
    SortAndShorten(0);
    mHoveredNote = -1;
    for (std::size_t i = 0; i < mMain.count; ++i)
        SnapNoteToScale(mMain, i);
    if (deselect)
    {
        for (FreeNote& note : mMain)
            note.SetSelected(false);
        mSelection = {mSelection.end, mSelection.end};
        mDrag = mSelection;
        NotifyRange(mSelection);
    }
    WriteNotes(mMain);
    // Lets a repeated Duplicate of the still selected block continue at its end: the range 4..8 is
    // pasted at 8, and the next copy goes to 12.
    mSelection.end = mSelection.start + mClipboardSpan;
}

void FreeZerodRollModel::Cut()
{
    CopySelection();
    DeleteSelectedNotes();
}

void FreeZerodRollModel::Duplicate()
{
    const int length = mTrackLength;
    const bool anySelected = FirstSelected(mMain) >= 0;
    int newLength = length;
    if (anySelected)
        UpdateRangeFromSelection(mSelection, false);
    else
    {
        for (FreeNote& note : mMain)
            note.SetSelected(true);
        mSelection = {0.f, static_cast<float>(length)};
        // With nothing selected, the whole track is repeated and its length doubled up to the
        // maximum: 16 of 64 beats becomes 32, reported below as 31 / 63.
        newLength = std::min(2 * length, mTrackMaxLength);
    }
    CopySelection();
    mSelection.start = mSelection.end;
    PasteClipboard(!anySelected);
    if (!anySelected && newLength > 0 && newLength <= mTrackMaxLength)
    {
        mTrackLength = newLength;
        const float normalised =
            mTrackMaxLength == 1 ? 0.f
                                 : static_cast<float>(newLength - 1) / static_cast<float>(mTrackMaxLength - 1);
        if (mTrackLengthSink)
            mTrackLengthSink(normalised);
    }
}

void FreeZerodRollModel::Transpose(int n)
{
    CommitWorkingCopy();
    // All notes are tested before the first is changed, so the transposition applies completely or
    // not at all. With the lowest note 36 and 24 rows, a note chosen at 58 refuses n = 2 for the
    // whole list.
    for (const FreeNote& note : mMain)
    {
        const int target = note.chosenPitch + n;
        if (target < mLowestNote || target >= mLowestNote + mRows)
            return;
    }
    for (FreeNote& note : mMain)
    {
        note.pitch = static_cast<std::uint8_t>(std::clamp(note.pitch + n, 0, 128));
        note.chosenPitch = static_cast<std::uint8_t>(note.chosenPitch + n);
    }
    RescaleAllNotes();
}

void FreeZerodRollModel::Legato()
{
    CommitWorkingCopy();
    if (FirstSelected(mMain) < 0)
        for (FreeNote& note : mMain)
            note.SetSelected(true);
    for (std::size_t i = 0; i < mMain.count; ++i)
    {
        FreeNote& note = mMain[i];
        if (!note.IsSelected())
            continue;
        int nextSelected = -1;
        int nextAny = -1;
        // Notes with the same start are passed over, so a chord does not shrink to nothing: starts
        // 0, 0 and 2 give both chord notes length 2. A later selected note is preferred to a
        // nearer unselected one.
        for (std::size_t j = i + 1; j < mMain.count; ++j)
            if (mMain[j].start > note.start)
            {
                if (nextAny < 0)
                    nextAny = static_cast<int>(j);
                if (mMain[j].IsSelected())
                {
                    nextSelected = static_cast<int>(j);
                    break;
                }
            }
        const int next = nextSelected >= 0 ? nextSelected : nextAny;
        if (next >= 0)
            note.length = mMain[static_cast<std::size_t>(next)].start - note.start;
        else if (note.start < static_cast<float>(mTrackLength))
            note.length = static_cast<float>(mTrackLength) - note.start;
        ResolveOverlaps(mMain, i);
        // Removal is deferred to one pass so the indexes above stay valid.
    }
    SortAndShorten(0);
    mHoveredNote = -1;
    WriteNotes(mMain);
    UpdateRangeFromSelection(mSelection, false);
}

void FreeZerodRollModel::ApplyScale()
{
    CommitWorkingCopy();
    // The snapped pitch becomes the chosen one, so later scale changes start from it. Snapping can
    // have put overlapping notes on one pitch, which rescaling does not resolve; the loop below
    // does.
    for (FreeNote& note : mMain)
        note.chosenPitch = note.pitch;
    for (std::size_t i = 0; i < mMain.count; ++i)
        ResolveOverlaps(mMain, i);
    SortAndShorten(0);
    WriteNotes(mMain);
    ResetNudgeState();
}

void FreeZerodRollModel::ClearNotes()
{
    CommitWorkingCopy();
    mMain.count = 0;
    ResetNudgeState();
    WriteNotes(mMain);
}

// Drops the working copy without committing it, so callers commit beforehand or have none in use.
// The anchor and its fraction are then read from mMain.
void FreeZerodRollModel::ResetNudgeState()
{
    mNudgeTime = 0.f;
    mNudgePitch = 0;
    mNudgeLength = 0.f;
    mWorkingInUse = false;
    mNudgeAnchor = FirstSelected(mMain);
    mNudgeFraction = mNudgeAnchor >= 0 ? Fraction(mMain[static_cast<std::size_t>(mNudgeAnchor)].start) : 0.f;
    mNudgeOnGrid = mNudgeFraction == 0.f;
}

// Repeated presses add to totals that are applied afresh to mMain each time, so the clamps and
// overlap cuts of one press do not build up. The working copy stays in use after the write, which
// is how the next press knows to continue.
bool FreeZerodRollModel::Nudge(NudgeKey key, bool shift, bool alt)
{
    if (!mWorkingInUse)
        ResetNudgeState();
    if (mNudgeAnchor < 0 || static_cast<std::uint32_t>(mNudgeAnchor) >= mMain.count)
        return false;
    float time = mNudgeTime;
    int pitch = mNudgePitch;
    float length = mNudgeLength;
    float fraction = mNudgeFraction;
    bool onGrid = mNudgeOnGrid;
    const float anchorStart = mMain[static_cast<std::size_t>(mNudgeAnchor)].start;
    const bool right = key == NudgeKey::Right;
    switch (key)
    {
    case NudgeKey::Up:
        pitch += shift ? 12 : 1;
        break;
    case NudgeKey::Down:
        pitch -= shift ? 12 : 1;
        break;
    case NudgeKey::Left:
    case NudgeKey::Right:
        if (shift)
            length += (right ? 1.f : -1.f) * (alt ? 0.025f : 1.f);
        else if (alt)
        {
            time += right ? 0.025f : -0.025f;
            fraction = Fraction(anchorStart + time);
            onGrid = fraction == 0.f;
        }
        else if (fraction == 0.f)
        {
            time += right ? 1.f : -1.f;
            onGrid = true;
        }
        else if (right)
        {
            // Off-grid anchors alternate between beat lines and their own offset. From 2.25, with
            // fraction 0.25, Right goes to 3.0, then 3.25; Left goes to 2.0, then 1.25.
            time += onGrid ? fraction : 1.f - fraction;
            onGrid = !onGrid;
        }
        else
        {
            time += onGrid ? fraction - 1.f : -fraction;
            onGrid = !onGrid;
        }
        break;
    }

    mPreviousNudge = mWorkingInUse ? mWorking : mMain;
    mWorking = mMain;
    mWorkingInUse = true;
    const bool dragStarted = mDragStarted;
    const int anchor = mAnchorNote;
    // The step sizes are already worked out above, so SnapForDrag has to pass them through. An
    // anchor of -1 lets the operations pick the first selected note.
    mFreeMove = true;
    mAnchorNote = -1;
    ResizeSelectedNotesEnd(length, false);
    MoveSelectedNotes(time, pitch);
    SortAndShorten(0);
    for (std::size_t i = 0; i < mWorking.count; ++i)
        SnapNoteToScale(mWorking, i);
    mHoveredNote = -1;
    // A press that changed nothing is not added to the totals. With a single note at 0, Left is
    // clamped and forgotten, so the next Right moves it to 1 at once.
    if (!SameNotes(mWorking, mPreviousNudge))
    {
        mNudgeTime = time;
        mNudgePitch = pitch;
        mNudgeLength = length;
        mNudgeFraction = fraction;
        mNudgeOnGrid = onGrid;
    }
    mFreeMove = false;
    // SnapForDrag sets mDragStarted for a distance over one beat even in free-move mode, so the
    // earlier value is put back.
    mDragStarted = dragStarted;
    mAnchorNote = anchor;
    WriteNotes(mWorking);
    return true;
}

} // namespace Corvane::JuceCorvaneLib
