#pragma once

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeNoteData.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeNoteList.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeRange.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollListener.h"

#include <functional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The free zerod roll's notes and what keeps them consistent: the
    committed list, the working copy shown during a gesture, the selection
    and drag ranges, scale snapping, overlap resolution and removal. Every
    list lives in place, so editing never allocates. Message thread only. */
class FreeZerodRollModel
{
public:
    using Listener = FreeZerodRollListener<FreeNoteList::kCapacity>;
    /** Receives the whole stored block after every write. */
    using BlockSink = std::function<void(const FreeNoteData&)>;
    /** Receives the normalised track length a duplicate sets. */
    using TrackLengthSink = std::function<void(float)>;
    enum class NudgeKey
    {
        Up,
        Down,
        Left,
        Right
    };

    explicit FreeZerodRollModel(int trackMaxLength);
    FreeZerodRollModel(const FreeZerodRollModel&) = delete;
    FreeZerodRollModel& operator=(const FreeZerodRollModel&) = delete;

    void SetBlockSink(BlockSink sink) { mSink = std::move(sink); }
    void SetTrackLengthSink(TrackLengthSink sink) { mTrackLengthSink = std::move(sink); }
    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);
    const std::vector<Listener*>& Listeners() const { return mListeners; }

    /** Replaces the main list from a stored block: selection cleared, both
        ranges 0..0, the working copy dropped, listeners told. A block of the
        wrong size changes nothing (false). */
    bool LoadBlock(const void* data, std::size_t size);

    /** Stores the list in the block, hands it to the sink, tells listeners. */
    void WriteNotes(const FreeNoteList& list);

    void SnapNoteToScale(FreeNoteList& list, std::size_t i) const;
    /** Snaps every note of the current list and writes it. */
    void RescaleAllNotes();
    /** The same after a scale or mode change, but writes only when a pitch
        moved: reopening the GUI or restoring the scale is no edit. */
    void RescaleAllNotesIfMoved();
    /** Takes the n notes marked removed out of the current list, then any
        note left past the track; keeps the list sorted by start. */
    void PurgeRemovedNotes(std::uint32_t n);
    /** Same-pitch notes overlapping note i give way to it unless selected,
        in which case note i gives way. Returns how many notes were marked
        removed. */
    std::uint32_t ResolveOverlaps(FreeNoteList& list, std::size_t i) const;
    void UpdateRangeFromSelection(FreeRange& range, bool reset);
    void DeselectAllAt(float beat);
    void CommitWorkingCopy();
    /** Starts a gesture: commits what is pending, then works on a copy of
        the main list. */
    void BeginWorkingCopy();
    /** A new drag step: the working copy starts again from the main list. */
    void RestartWorkingCopy();
    /** Drops the working copy unwritten and shows the main list again. */
    void DropWorkingCopy();
    /** Shows list as the working copy (a follower's live edit). */
    void UseWorkingCopy(const FreeNoteList& list)
    {
        mWorking = list;
        mWorkingInUse = true;
    }
    /** Marks the working copy unused without telling anyone. */
    void DropWorkingCopyQuietly() { mWorkingInUse = false; }

    // Editing (FreeZerodRollModelEditing.cpp). Gesture operations work on
    // the working copy, commands start from the main list.

    /** Beat snapping of a drag distance d for an anchor edge at p. */
    static float SnapDelta(float d, float p);
    bool MoveSelectedNotes(float d, int dp);
    void ResizeSelectedNotesStart(float d);
    void ResizeSelectedNotesEnd(float d, bool resolve);
    void ChangeSelectedVelocities(float dyPixels, int heightPixels);
    /** Toggles the notes inside a rectangle in beats and rows. */
    void LassoSelect(float x, float y, float w, float h);
    void DuplicateSelectionForDrag();
    bool AddNoteAt(float beat, float row);
    void RemoveNoteAt(std::size_t i);
    void DeleteSelectedNotes();
    void SelectAll();
    void CopySelection();
    void PasteClipboard(bool deselect);
    void Cut();
    void Duplicate();
    void Transpose(int n);
    void Legato();
    void ApplyScale();
    void ClearNotes();
    void ResetNudgeState();
    /** Arrow-key nudge of the selection; false when no note is selected. */
    bool Nudge(NudgeKey key, bool shift, bool alt);

    /** Replaces every note with imported ones, moved by whole octaves into
        the rows shown when they fit, the rest dropped; written once. */
    void ReplaceWithImported(const FreeNoteList& imported);

    /** Gesture state the widget drives. */
    void SetAnchorNote(int index) { mAnchorNote = index; }
    void SetFreeMove(bool on) { mFreeMove = on; }
    void ClearDragStarted() { mDragStarted = false; }
    bool DragStarted() const { return mDragStarted; }
    bool FreeMove() const { return mFreeMove; }

    void SetRows(int rows) { mRows = rows; }
    void SetLowestNote(int note) { mLowestNote = note; }
    void SetTrackLength(int beats) { mTrackLength = beats; }
    int Rows() const { return mRows; }
    int LowestNote() const { return mLowestNote; }
    int TrackLength() const { return mTrackLength; }
    const FreeNoteList& Clipboard() const { return mClipboard; }

    /** Marks note i for the next purge. */
    void MarkRemoved(FreeNoteList& list, std::size_t i) const;

    FreeNoteList& CurrentList() { return mWorkingInUse ? mWorking : mMain; }
    const FreeNoteList& CurrentList() const { return mWorkingInUse ? mWorking : mMain; }
    FreeNoteList& MainList() { return mMain; }
    FreeNoteList& WorkingCopy() { return mWorking; }
    bool WorkingCopyInUse() const { return mWorkingInUse; }

    FreeRange& SelectionRange() { return mSelection; }
    FreeRange& DragRange() { return mDrag; }
    void NotifyRange(const FreeRange& range, const Listener* except = nullptr);
    void NotifyNotes(const FreeNoteList& list, const Listener* except = nullptr);

    int TrackMaxLength() const { return mTrackMaxLength; }
    int ScaleIndex() const { return mScaleIndex; }
    int SnapMode() const { return mSnapMode; }
    void SetScaleIndex(int index) { mScaleIndex = index; }
    void SetSnapMode(int mode) { mSnapMode = mode; }
    int HoveredNote() const { return mHoveredNote; }
    void SetHoveredNote(int index) { mHoveredNote = index; }

private:
    /** Sorts by start and drops the removed notes and those past the track,
        without writing. */
    void SortAndShorten(std::uint32_t n);
    float SnapForDrag(float d, float anchorEdge, bool deadZone);
    int FirstSelected(const FreeNoteList& list) const;
    float AnchorStart() const;

    int mTrackMaxLength;
    int mRows = 128;
    int mLowestNote = 0;
    int mTrackLength = 0;
    int mAnchorNote = -1;
    bool mDragStarted = false;
    bool mFreeMove = false;
    int mNudgeAnchor = -1;
    float mNudgeFraction = 0.f;
    bool mNudgeOnGrid = true;
    float mNudgeTime = 0.f;
    int mNudgePitch = 0;
    float mNudgeLength = 0.f;
    float mClipboardSpan = 0.f;
    FreeNoteList mClipboard;
    FreeNoteList mPreviousNudge;
    TrackLengthSink mTrackLengthSink;
    int mScaleIndex = 0;
    int mSnapMode = 0;
    int mHoveredNote = -1;
    bool mWorkingInUse = false;
    FreeNoteList mMain;
    FreeNoteList mWorking;
    FreeRange mSelection;
    FreeRange mDrag;
    FreeNoteData mData;
    BlockSink mSink;
    std::vector<Listener*> mListeners;
};

} // namespace Corvane::JuceCorvaneLib
