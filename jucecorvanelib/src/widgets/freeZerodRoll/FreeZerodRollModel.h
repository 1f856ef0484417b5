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

    explicit FreeZerodRollModel(int trackMaxLength);
    FreeZerodRollModel(const FreeZerodRollModel&) = delete;
    FreeZerodRollModel& operator=(const FreeZerodRollModel&) = delete;

    void SetBlockSink(BlockSink sink) { mSink = std::move(sink); }
    void AddListener(Listener* listener);
    void RemoveListener(Listener* listener);

    /** Replaces the main list from a stored block: selection cleared, both
        ranges 0..0, the working copy dropped, listeners told. A block of the
        wrong size changes nothing (false). */
    bool LoadBlock(const void* data, std::size_t size);

    /** Stores the list in the block, hands it to the sink, tells listeners. */
    void WriteNotes(const FreeNoteList& list);

    void SnapNoteToScale(FreeNoteList& list, std::size_t i) const;
    /** Snaps every note of the current list and writes it. */
    void RescaleAllNotes();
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
    /** Starts a gesture on a copy of the main list. */
    void BeginWorkingCopy();
    /** Drops the working copy unwritten and shows the main list again. */
    void DropWorkingCopy();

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
    int mTrackMaxLength;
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
