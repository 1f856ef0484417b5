#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/AlsaErrorLog.h"
#include "wrapperlib/src/Midi/IOutputMidiOwner.h"
#include "wrapperlib/src/Midi/JuceMidiOutputPortFactory.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <chrono>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{

OutputMidiEnvironment CompleteEnvironment(OutputMidiEnvironment environment)
{
    if (!environment.mMakeFallbackFactory)
        environment.mMakeFallbackFactory = [] { return std::make_unique<JuceMidiOutputPortFactory>(); };
    if (!environment.mOutputDeviceNames)
        environment.mOutputDeviceNames = [] {
            const ScopedAlsaErrorLog alsaErrors;
            std::vector<std::string> names;
            for (const auto& device : juce::MidiOutput::getAvailableDevices())
                names.push_back(device.name.toStdString());
            return names;
        };
    if (!environment.mSteadyNanos)
        environment.mSteadyNanos = [] {
            return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::steady_clock::now().time_since_epoch())
                                                 .count());
        };
    return environment;
}

} // namespace

OutputMidiManager::OutputMidiManager(IOutputMidiOwner* owner, OutputMidiEnvironment environment)
    : mOwner(owner), mEnvironment(CompleteEnvironment(std::move(environment))),
      mSelf(std::make_shared<std::atomic<OutputMidiManager*>>(this))
{
    // A build that ships no shared-port library uses the toolkit's ports without
    // reporting a missing library at every start.
    if (mEnvironment.mMakeLibraryFactory)
    {
        try
        {
            // The library notifies on a thread of its own.
            mPortFactory = mEnvironment.mMakeLibraryFactory([owner, self = mSelf](std::uint8_t state) {
                if (owner != nullptr)
                    owner->PostToMessageThread([self, state] {
                        if (OutputMidiManager* manager = self->load())
                            if (manager->mOwner != nullptr)
                                manager->mOwner->SetBrowserFilterMode(state);
                    });
            });
        }
        catch (const std::exception& error)
        {
            mPortFactory.reset();
            CLOG("midi", CLog::kError, "portcaster.dll not found !");
            if (owner != nullptr && dynamic_cast<const PortLibraryUnbound*>(&error) != nullptr)
                owner->PostToMessageThread([self = mSelf] {
                    if (OutputMidiManager* manager = self->load())
                        if (manager->mOwner != nullptr)
                            manager->mOwner->ShowMissingFilesWarning();
                });
        }
    }
    if (mPortFactory == nullptr)
        mPortFactory = mEnvironment.mMakeFallbackFactory();
    mSender = std::thread([this] { WaitAndSendQueueDataToOutput(); });
}

OutputMidiManager::~OutputMidiManager()
{
    mSelf->store(nullptr);
    mQuit.exchange(true);
    mWakeUp.Post();
    if (mSender.joinable())
        mSender.join();
    ReplacePort(nullptr);
    mPortFactory.reset();
    StopSendTimer();
}

//--- Sender thread

void OutputMidiManager::WakeSender() noexcept
{
    // Only the first wake after the sender took the last one posts: a burst
    // of blocks costs the sender one pass, and the count cannot grow.
    if (!mWake.exchange(true))
        mWakeUp.Post();
}

void OutputMidiManager::WaitAndSendQueueDataToOutput()
{
    juce::Thread::setCurrentThreadName("OutputMidiMgr");
    // The sender has no deadline of its own: it sleeps until a producer has
    // queued something (or the manager closes), never on a timed poll.
    while (!mQuit.load())
    {
        if (mEnvironment.mSenderWaits)
            mEnvironment.mSenderWaits();
        mWakeUp.Wait();
        // Taken before draining: an entry queued after this is posted again.
        mWake.exchange(false);
        try
        {
            DrainParameterQueue();
            MIDIForward();
        }
        catch (...)
        {
            CLOG_LOCATED("message", CLog::kError, "OutputMidiManager::WaitAndSendQueueDataToOutput working quit unexpectedly");
        }
    }
}

bool OutputMidiManager::DrainParameterQueue()
{
    HardwareParamPacket packet;
    while (mParamQueue.Pop(packet))
    {
        // Engine packets go through the send decision on the message thread,
        // as changes made for the hardware.
        if (mOwner == nullptr)
            continue;
        const std::uint32_t id = packet.mId;
        const float value = packet.mValue;
        mOwner->PostToMessageThread([self = mSelf, id, value] {
            if (OutputMidiManager* manager = self->load())
                manager->ParamChangedNotification(id, ParamValue(value), 2);
        });
    }
    return false;
}

void OutputMidiManager::MIDIForward()
{
    std::uint32_t word = 0;
    while (mNoteQueue.Pop(word))
    {
        AcquirePortLock();
        if (mPort != nullptr)
        {
            const juce::MidiMessage message(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0x7F),
                                            static_cast<int>((word >> 16) & 0x7F));
            CLOG("midi", CLog::kDebug, "[MIDIForward] Send ", message.getDescription().toStdString());
            mPort->SendMessage(message);
        }
        else
        {
            CLOG("midi", CLog::kError, "Cannot send midi message. Output port seems closed.");
        }
        ReleasePortLock();
    }
}

//--- Audio-thread producers

bool OutputMidiManager::AddParameterPacket(const HardwareParamPacket& packet) noexcept
{
    if (mParamQueue.Push(packet))
        return true;
    mDroppedPackets.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool OutputMidiManager::AddMidiNote(std::int32_t note, std::int32_t velocity, bool on, std::int32_t part,
                                    std::int32_t channel) noexcept
{
    const std::int32_t nibble = IsEnabled() && GetMode() == 2 ? part - 1 : channel;
    const std::uint32_t status = (on ? 0x90u : 0x80u) | (static_cast<std::uint32_t>(nibble) & 0x0Fu);
    const std::uint32_t word = status | (static_cast<std::uint32_t>(note) & 0x7Fu) << 8 |
                               (static_cast<std::uint32_t>(velocity) & 0x7Fu) << 16;
    if (mNoteQueue.Push(word))
        return true;
    mDroppedNotes.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool OutputMidiManager::SendAllNotesOff(std::int32_t channel) noexcept
{
    const std::uint32_t word = (0xB0u | (static_cast<std::uint32_t>(channel) & 0x0Fu)) | 0x7Bu << 8;
    if (mNoteQueue.Push(word))
        return true;
    mDroppedNotes.fetch_add(1, std::memory_order_relaxed);
    return false;
}

void OutputMidiManager::LogDroppedEntries()
{
    if (const std::uint32_t packets = mDroppedPackets.exchange(0))
        CLOG("parameters", CLog::kError, "No more space available in the parameter outputqueue (", packets, " times)");
    if (const std::uint32_t notes = mDroppedNotes.exchange(0))
        CLOG("parameters", CLog::kError, "No more space available in the midi notes outputqueue (", notes, " times)");
}

//--- Port

void OutputMidiManager::AcquirePortLock() noexcept
{
    while (mPortLock.exchange(1, std::memory_order_acquire) == 1)
        std::this_thread::yield();
}

void OutputMidiManager::ReleasePortLock() noexcept
{
    mPortLock.store(0, std::memory_order_release);
}

void OutputMidiManager::ReplacePort(std::unique_ptr<IMidiOutputPort> port)
{
    std::unique_ptr<IMidiOutputPort> old;
    AcquirePortLock();
    old = std::move(mPort);
    mPort = std::move(port);
    // Destroyed under the lock: the sender never sends through a freed port.
    old.reset();
    ReleasePortLock();
    UpdateForwarding();
}

void OutputMidiManager::UpdateForwarding()
{
    mForwardModeAtomic.store(mForwardMode, std::memory_order_release);
    mForwardingActive.store(mPort != nullptr && (mForwardMode == 1 || mForwardMode == 2), std::memory_order_release);
}

void OutputMidiManager::UpdateBrowserFilterMode()
{
    if (mOwner != nullptr)
        mOwner->SetBrowserFilterMode(LockOutputPort() ? 2 : 0);
}

bool OutputMidiManager::LockOutputPort()
{
    AcquirePortLock();
    const bool locked = mPort != nullptr && mPort->LockPort();
    ReleasePortLock();
    return locked;
}

void OutputMidiManager::UnlockOutputPort()
{
    AcquirePortLock();
    if (mPort != nullptr)
        mPort->UnlockPort();
    ReleasePortLock();
}

std::int32_t OutputMidiManager::GetOutputPortLockState() const
{
    return mPort != nullptr ? mPort->GetLockState() : 0;
}

//--- Timer

void OutputMidiManager::StartSendTimer()
{
    if (mEnvironment.mManualTimer)
        mManualTimerRunning = true;
    else
        startTimer(1);
}

void OutputMidiManager::StopSendTimer()
{
    mManualTimerRunning = false;
    if (!mEnvironment.mManualTimer)
        stopTimer();
}

bool OutputMidiManager::IsSendTimerRunning() const
{
    return mEnvironment.mManualTimer ? mManualTimerRunning : isTimerRunning();
}

std::int64_t OutputMidiManager::Now() const
{
    return mEnvironment.mSteadyNanos();
}

std::vector<std::string> OutputMidiManager::DeviceNames() const
{
    return mEnvironment.mOutputDeviceNames();
}

OutputActionContext OutputMidiManager::MakeContext() const
{
    OutputActionContext context;
    context.mPatchIdSetValues = mPatchIdSetValues;
    context.mPatchIdGlobal = mPatchIdGlobal;
    context.mRpnNrpnSuppressed = mRpnNrpnSuppressed;
    context.mHighResValueMode = mHighResValueMode;
    return context;
}

} // namespace Corvane::WrapperLib
