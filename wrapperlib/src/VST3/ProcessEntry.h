#pragma once

#include "wrapperlib/src/VST3/HostBlockSlicer.h"
#include "wrapperlib/src/VST3/HostEventCarryOver.h"
#include "wrapperlib/src/VST3/IProcessEntryHost.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{

/** The instrument's audio entry: the host's process call with its render
    and idle roads, the silence rules and the output clipper. It owns what
    only the audio side keeps: the copies of in-place inputs, the slicer of
    long blocks, the events of calls without frames, the offline run's
    reset and the host's activation and processing flags.

    Threading: Process on the host's audio thread, never allocating,
    locking or logging in its steady state; Prepare in the host's processing
    set-up; SetActive and SetProcessing on whichever thread the host calls
    them from (activation on its main thread); the flags are read from any
    thread. It reaches the instrument only through its IProcessEntryHost;
    beyond that it calls the output clipper and, when a block fails, the
    log. Not copyable. */
class ProcessEntry
{
public:
    /** Host blocks longer than sliceFrames are rendered in slices of it. */
    ProcessEntry(IProcessEntryHost& host, std::int32_t sliceFrames);
    ProcessEntry(const ProcessEntry&) = delete;
    ProcessEntry& operator=(const ProcessEntry&) = delete;

    /** Sizes the in-place copies for the host's largest block and the
        slicer for that many parameters; never during a block. */
    void Prepare(std::size_t maxFrames, std::size_t parameterCount);

    /** The host's block; kResultFalse when rendering failed (logged). */
    Steinberg::tresult Process(Steinberg::Vst::ProcessData& data);

    /** The host's activation: off clears the processing flag and drops
        the events kept from calls without frames; on after an earlier
        activation is the host's reset and starts the engines' sound again. */
    void SetActive(bool active);
    /** The host's processing state: off clears the flag and drops the kept
        events; on waits for the first block, which sets it. */
    void SetProcessing(bool on);

    /** From the first block until the host deactivates or stops processing. */
    bool IsProcessingActive() const { return mProcessingActive.load(); }
    /** Sets the flag as a block's start or the host's stop would. */
    void SetProcessingActive(bool active) { mProcessingActive.store(active); }
    /** Whether a note on or off reached Process since the last call. */
    bool TakeNoteActivity() { return mNoteActivity.exchange(0) != 0; }

private:
    /** The host's block with the events kept from calls without frames
        before its own. */
    void RenderWithCarriedEvents(Steinberg::Vst::ProcessData& data);
    /** The host's block, in slices the mixer can render when longer. */
    void RenderHostBlock(Steinberg::Vst::ProcessData& data);
    void RenderBlock(Steinberg::Vst::ProcessData& data);

    IProcessEntryHost& mHost;
    const std::int32_t mSliceFrames;
    std::atomic<bool> mProcessingActive{false};
    /** Activated once; deactivated since, so the next activation resets the
        engines. */
    std::atomic<bool> mActivated{false};
    std::atomic<bool> mResetOnActivation{false};
    /** A realtime block was rendered since the engines last started their
        sound again: the next offline block starts a new run. */
    std::atomic<bool> mRealtimeSinceReset{false};
    /** Copies of in-place input channels, sized by Prepare. */
    std::array<std::vector<float>, 2> mScratchChannels;
    std::array<float*, 2> mInputPointerCopy{};
    /** Host blocks longer than the mixer's are rendered in its slices. */
    HostBlockSlicer mBlockSlicer;
    /** Events of calls without frames, for the next block with frames. */
    HostEventCarryOver mCarriedEvents;
    /** Set by the host's stop on its thread; the next Process drops the
        kept events (they are the audio thread's alone). */
    std::atomic<bool> mDropCarriedEvents{false};
    std::atomic<std::uint8_t> mNoteActivity{0};
};

} // namespace Corvane::WrapperLib
