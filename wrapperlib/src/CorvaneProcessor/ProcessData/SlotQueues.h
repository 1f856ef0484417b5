#pragma once

#include "wrapperlib/src/CorvaneProcessor/ProcessData/MessagePool.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/PendingParamValues.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataMessages.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/SpscQueue.h"

#include "basictools/streams/FeedbackStream.h"
#include "basictools/streams/FeedbackStreamRegistry.h"

#include "engine/include/IProcessor.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Corvane::WrapperLib
{

/** Everything that crosses threads for one engine slot: the queues (their
    producer and consumer threads are the process data manager's), the pool
    of the data output queue and the feedback streams. Made once, every
    ring written through before the threads use it. */
struct SlotQueues
{
    /** pendingIds: the distinct parameters whose values may wait at once. */
    explicit SlotQueues(std::size_t pendingIds = PendingParamValues::kCapacity / 2) : mParamInputValues(pendingIds)
    {
        mMessageInputQueue.TouchStorage();
        mMessageReleaseQueue.TouchStorage();
        mForwardQueue.TouchStorage();
        mMidiInputQueue.TouchStorage();
        mPendingMidiQueue.TouchStorage();
        mMessageOutputQueue.TouchStorage();
        mParamOutputQueue.TouchStorage();
    }

    /** UI thread → set-up: data blocks for data parameters, in order; the
        manager's pushers take turns (a mutex) and keep what does not fit. */
    SpscQueue<DataMessage, 4096> mMessageInputQueue;
    /** Tear-down → timer: data blocks the engine has consumed, to free. */
    SpscQueue<DataMessage, 4096> mMessageReleaseQueue;
    /** UI thread → set-up: the newest normalised value of each parameter. */
    PendingParamValues mParamInputValues;
    /** Another slot's set-up → this slot's set-up. */
    SpscQueue<ForwardedParam, 1792> mForwardQueue;
    /** UI thread → MIDI set-up: keyboard notes. */
    SpscQueue<Processor::CorvaneMIDIPacket, 1024> mMidiInputQueue;
    /** MIDI set-up → a later MIDI set-up: events held back by the fade. */
    SpscQueue<Processor::CorvaneMIDIPacket, 1024> mPendingMidiQueue;
    /** Tear-down → timer: engine data outputs, their bytes in mMessagePool. */
    SpscQueue<OutputDataMessage, 512> mMessageOutputQueue;
    MessagePool mMessagePool;
    /** Tear-down (and the mixer) → timer: engine output values. */
    SpscQueue<OutputValueMessage, 4096> mParamOutputQueue;
    /** The slot's blocks set up so far (never 0 once one was: it wraps past it). */
    std::atomic<std::uint32_t> mBlockStamp{0};
    /** Handed to the GUI by address: never moved; registered while they
        exist, so a widget never reads one that was freed. */
    std::vector<RegisteredFeedbackStream> mFeedbackStreams;
};

} // namespace Corvane::WrapperLib
