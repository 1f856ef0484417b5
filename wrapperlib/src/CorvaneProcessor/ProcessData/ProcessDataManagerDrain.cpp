// The message thread's drain of the engines' results, every 20 ms while the
// host processes, every 100 ms at rest on the resting drains' shared timer.

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include "wrapperlib/src/CorvaneProcessor/ProcessData/IHardwareMidiOutput.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManagerController.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataLogMessages.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

using namespace ProcessDataLog;

namespace
{
/** The origin of values that come from an engine. */
constexpr std::uint32_t kEngineValueOrigin = 3;
// Limits each of the two result loops of DrainSlot separately, so that a busy engine cannot hold
// the message thread for good.
constexpr int kDrainBudget = 512;
// Bounds the freeing loop in the same way, even if further messages arrive while it runs.
constexpr int kReleasePops = 4098;

// Returns a message's data to where it came from, the slot's pool or the heap. The exception for
// null data ends in DrainSlot's catch, and messages still queued wait for the next pass.
void ReleaseOutput(SlotQueues& queues, const OutputDataMessage& output)
{
    if (output.mData == nullptr)
        throw std::logic_error("invalid free");
    if (output.mFromPool != 0)
        queues.mMessagePool.Release(output.mData, output.mSize);
    else
        std::free(output.mData);
}
} // namespace

// Frees the messages the engine has finished with, then passes data results and parameter reports
// to the controller. Returns true if anything was popped, which keeps the drain at its fast pace.
bool ProcessDataManager::DrainSlot(std::uint32_t slot)
{
    SlotQueues& queues = GetSlotQueues(slot);
    bool took = false;
    DataMessage consumed;
    for (int i = 0; i < kReleasePops && queues.mMessageReleaseQueue.Pop(consumed); ++i)
    {
        std::free(const_cast<void*>(consumed.mData));
        took = true;
    }

    try
    {
        int nb_messages_max = kDrainBudget;
        OutputDataMessage output;
        while (queues.mMessageOutputQueue.Pop(output))
        {
            took = true;
            if (output.mFromPool != 0)
                queues.mMessagePool.CheckNextRelease(output.mData);
            // Once the manager is no longer set up, the popped message is given back without
            // reaching the controller, and the loop ends.
            if (!mIsSetUp.load())
            {
                ReleaseOutput(queues, output);
                break;
            }
            ParamValue value;
            value.SetData(output.mData, output.mSize);
            mController->SetParamValueFromAnyThread(kEngineValueOrigin, output.mId, value);
            // Released only after the controller call, because the value was set from this memory.
            ReleaseOutput(queues, output);
            // The test uses the count from before the decrement. Starting from 512, the 514th
            // message finds -1 and is the last one taken in this pass.
            const bool over = nb_messages_max < 0;
            --nb_messages_max;
            if (over)
                break;
        }
        CLOG_CONDITION("message", nb_messages_max >= 0,
                       "too many messages pushed on mMessageOutputQueue by audioengine");

        int budget = kDrainBudget;
        OutputValueMessage report;
        // The set-up flag is tested before the pop, so a report is not taken off the queue only to
        // be lost.
        while (mIsSetUp.load() && queues.mParamOutputQueue.Pop(report))
        {
            took = true;
            // A value the plug-in sent since the engine made its report (a
            // restore's, a load's, the host's) is the one in force.
            const Processor::ParameterPacket& packet = report.mPacket;
            // The stamps are those TakeHostChanges notes with NoteDelivered. A report stamped 8 is
            // dropped if a value for the same id was noted at 10. Stamp 0 skips the comparison and
            // the report is passed on.
            if (report.mStamp == 0 || !queues.mParamInputValues.HasNewerThan(packet.mId, report.mStamp))
                mController->SetParamValueFromAnyThread(kEngineValueOrigin, packet.mId, ParamValue(packet.mValue));
            const bool over = budget < 0;
            --budget;
            if (over)
                break;
        }
        mOutputOverflow[slot].store(false, std::memory_order_release);
    }
    catch (const std::exception&)
    {
        CLOG("message", CLog::kError, "ProcessDataManager::timerCallback working quit unexpectedly");
    }
    return took;
}

// Writes out what the audio thread could only record: each slot's log, then the growth of its two
// loss counters, then the handlers' logs.
void ProcessDataManager::DrainAudioLogs()
{
    for (std::uint32_t slot = 0; slot < kSlots; ++slot)
    {
        // Repeats of one entry are written once, with their count.
        const AudioLogMessage* last = nullptr;
        AudioThreadLog::Values lastValues{};
        std::size_t repeats = 0;
        // Writes the entry held back so far. It runs when a different entry arrives and once more
        // after the drain, or the last entry would be missing.
        const auto flush = [&]() {
            if (last == nullptr)
                return;
            std::string text;
            // For these entries the first two values are an instrument id and a parameter id. The
            // name is looked up here on the message thread, and an unknown one becomes an empty
            // text.
            if (IsNamed(*last))
            {
                const ParamDescriptor* descriptor =
                    FindDescriptor(static_cast<std::int32_t>(lastValues[0]), static_cast<std::uint32_t>(lastValues[1]));
                text = stlutils::ReplaceAll(last->mFormat, "%1%", descriptor != nullptr ? descriptor->mName : std::string());
            }
            else if (IsInstrumentNamed(*last))
            {
                text = stlutils::ReplaceAll(last->mFormat, "%1%",
                                  JuceCorvaneLib::GetInstrumentTypeName(static_cast<std::uint32_t>(lastValues[0])));
            }
            else
            {
                text = AudioThreadLog::Format(*last, lastValues);
            }
            if (repeats > 1)
                text += " (" + std::to_string(repeats) + " times)";
            CLOG(last->mCategory, last->mLevel, text);
        };
        mSlotLogs[slot].Drain([&](const AudioLogMessage& message, const AudioThreadLog::Values& values) {
            // Messages are compared by address, so entries count as repeats only if they use the
            // same message object and equal values in direct succession.
            if (&message == last && values == lastValues)
            {
                ++repeats;
                return;
            }
            flush();
            last = &message;
            lastValues = values;
            repeats = 1;
        });
        flush();
        AudioThreadLog::ReportDropped(mSlotLogs[slot].TakeDropped());

        const std::uint64_t dropped = mDroppedDataOutputs[slot].load(std::memory_order_relaxed);
        // The counter only gives a total, so the amount already reported is subtracted. A total of
        // 7 after 5 reported logs 2, and an unchanged total logs nothing.
        if (dropped != mDroppedReported[slot])
        {
            CLOG("process", CLog::kError, "engine data outputs dropped (no room in the output pool), slot ", slot,
                 ": ", dropped - mDroppedReported[slot]);
            mDroppedReported[slot] = dropped;
        }
        const std::uint64_t ignored = mIgnoredMidiEvents[slot].load(std::memory_order_relaxed);
        if (ignored != mIgnoredReported[slot])
        {
            CLOG("process", CLog::kWarning, "host MIDI events with a channel or note out of range ignored, slot ",
                 slot, ": ", ignored - mIgnoredReported[slot]);
            mIgnoredReported[slot] = ignored;
        }
    }
    // The handlers' own audio-thread logs, of the engines playing and of
    // those playing out. The message thread retires engines, so a handler
    // read here stays alive during its drain.
    if (mPlugInsManager == nullptr)
        return;
    for (const auto* slots : {&mPlugInsManager->mActiveSlots, &mPlugInsManager->mPreviousSlots})
        for (const ProcessorSlot& entry : *slots)
            if (entry.mHandler != nullptr)
                entry.mHandler->DrainAudioLog();
}

// One pass of the drain, called by this object's own timer or by RestingDrains while it rests.
// PaceDrain comes last because it needs to know whether anything happened.
void ProcessDataManager::timerCallback()
{
    if (!mIsSetUp.load())
        CLOG("message", CLog::kError, "you need to call setup first");
    CLOG("message", CLog::kDebug, "run ProcessDataManager::timerCallback");
    DrainAudioLogs();
    if (mHardwareOutput != nullptr)
        mHardwareOutput->LogDroppedEntries();
    const std::uint64_t blocks = mBlocksSetUp.load(std::memory_order_relaxed);
    // Blocks processed since the last pass count as activity even if the engines produced no
    // results.
    bool active = blocks != mBlocksSeenByDrain;
    mBlocksSeenByDrain = blocks;
    if (mController == nullptr)
    {
        // Without a controller the results cannot be delivered, so the queues stay untouched. The
        // logs have been written and the pace is still adjusted.
        PaceDrain(active);
        return;
    }
    // The call stands before the || here and in the loop below, so that it runs even when activity
    // has already been found.
    active = RetryWaitingData() || active;
    for (std::uint32_t slot = 0; slot < kDrainedSlots; ++slot)
        if (HasSlotQueues(slot))
            active = DrainSlot(slot) || active;
    if (mIsSetUp.load())
        mController->FlushEngineValues();
    PaceDrain(active);
}

namespace
{
/** The one timer of the resting drains: it lives while any drain rests, and
    stands still while an editor carries their ticks. */
class RestingDrains : public juce::Timer
{
public:
    // Returns a reference to the pointer so that SetResting can create the object and set it back
    // to null. Null means that no drain rests.
    static RestingDrains*& Instance()
    {
        static RestingDrains* instance = nullptr;
        return instance;
    }
    ~RestingDrains() override { stopTimer(); }

    /** Editors carrying the rest ticks; the timer runs only without one. */
    static int& Carriers()
    {
        static int carriers = 0;
        return carriers;
    }

    void Pass()
    {
        // A drain leaves (or another joins) while it is drained: the copy
        // is walked, and each drain is asked only while it still rests.
        const std::vector<ProcessDataManager*> drains = mDrains;
        for (ProcessDataManager* drain : drains)
        {
            // Draining can wake the last resting drain, and SetResting then deletes this object.
            // The instance is therefore fetched anew each time and no member is used after a
            // callback.
            RestingDrains* self = Instance();
            if (self == nullptr)
                return;
            if (std::find(self->mDrains.begin(), self->mDrains.end(), drain) != self->mDrains.end())
                drain->timerCallback();
        }
    }

    // The pointers are not owned. A manager has to leave through SetResting(false) before it is
    // destroyed.
    std::vector<ProcessDataManager*> mDrains;
    double mLastCarriedPassMs = 0.0;
    bool mCarriedBefore = false;

private:
    void timerCallback() override { Pass(); }
};
} // namespace

void ProcessDataManager::AddRestCarrier()
{
    // Only the first carrier stops the timer. Later ones just raise the count.
    if (++RestingDrains::Carriers() == 1)
        if (RestingDrains* instance = RestingDrains::Instance())
            instance->stopTimer();
}

void ProcessDataManager::RemoveRestCarrier()
{
    int& carriers = RestingDrains::Carriers();
    // A removal without a matching add is ignored, so the count cannot go below 0.
    if (carriers == 0)
        return;
    if (--carriers == 0)
        if (RestingDrains* instance = RestingDrains::Instance())
            instance->startTimer(kRestPeriodMs);
}

// Lets an editor's own ticks stand in for the rest timer. It does nothing unless a drain rests and
// a carrier is registered.
void ProcessDataManager::CarryRestTick(double nowMs)
{
    RestingDrains* instance = RestingDrains::Instance();
    if (instance == nullptr || RestingDrains::Carriers() == 0)
        return;
    // Several editors may tick, and faster than the rest period. A tick that comes less than half
    // a period after the last carried pass is skipped: at 100 ms, one after 30 ms is, one after 60
    // ms is not.
    if (instance->mCarriedBefore && nowMs - instance->mLastCarriedPassMs < kRestPeriodMs / 2)
        return;
    // Both fields are written before Pass, since the instance may no longer exist when Pass
    // returns.
    instance->mCarriedBefore = true;
    instance->mLastCarriedPassMs = nowMs;
    instance->Pass();
}

bool ProcessDataManager::IsRestTimerRunning()
{
    const RestingDrains* instance = RestingDrains::Instance();
    return instance != nullptr && instance->isTimerRunning();
}

std::size_t ProcessDataManager::GetRestingDrainCount()
{
    const RestingDrains* resting = RestingDrains::Instance();
    return resting != nullptr ? resting->mDrains.size() : 0;
}

void ProcessDataManager::SetResting(bool resting)
{
    // Repeated calls change nothing, which keeps a manager from being listed twice.
    if (resting == mResting)
        return;
    mResting = resting;
    RestingDrains*& instance = RestingDrains::Instance();
    if (resting)
    {
        if (instance == nullptr)
        {
            instance = new RestingDrains();
            // With a carrier present the timer stays off from the start. RemoveRestCarrier starts
            // it when the last carrier goes.
            if (RestingDrains::Carriers() == 0)
                instance->startTimer(kRestPeriodMs);
        }
        instance->mDrains.push_back(this);
        return;
    }
    if (instance == nullptr)
        return;
    auto& drains = instance->mDrains;
    drains.erase(std::remove(drains.begin(), drains.end(), this), drains.end());
    // The last drain to leave deletes the shared object, whose destructor stops the timer. The
    // pointer must be null afterwards, as the other functions take null to mean that nothing
    // rests.
    if (drains.empty())
    {
        delete instance;
        instance = nullptr;
    }
}

// Switches between the manager's own fast timer and the shared rest timer. One active pass is
// enough to return to the fast pace, while resting takes kQuietTicksBeforeRest quiet passes in a
// row.
void ProcessDataManager::PaceDrain(bool active)
{
    // A stopped drain (the destructor, a test driving the drain) stays stopped.
    if (!isTimerRunning() && !mResting)
        return;
    if (active)
    {
        mQuietTicks = 0;
        SetResting(false);
        // The timer is started only if it is not already at this interval, because startTimer
        // would restart the countdown on every active pass.
        if (getTimerInterval() != kTimerPeriodMs)
            startTimer(kTimerPeriodMs);
        return;
    }
    // The count stops at the limit, so it cannot overflow during a long rest.
    if (mQuietTicks < kQuietTicksBeforeRest)
        ++mQuietTicks;
    if (mQuietTicks >= kQuietTicksBeforeRest && !mResting)
    {
        // The own timer stops before the manager joins the shared one, so the two do not both
        // drain it.
        stopTimer();
        SetResting(true);
    }
}

} // namespace Corvane::WrapperLib
