#pragma once

#include "basictools/thread/CWakeSemaphore.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/IHardwareMidiOutput.h"
#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/Midi/ControllersFileReader.h"
#include "wrapperlib/src/Midi/IMidiOutputPortFactory.h"
#include "wrapperlib/src/Midi/OutputActionHandlers.h"
#include "wrapperlib/src/Midi/OutputQueue.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/ShellManagers.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

class IOutputMidiOwner;

/** What the manager takes from its surroundings; tests replace each part. */
struct OutputMidiEnvironment
{
    /** The shared-port library's factory, given the lock-state callback.
        Throws while the library is absent (a PortLibraryUnbound error when
        it exists but cannot be bound); then the fallback is used. Empty when
        the build ships no such library: the fallback is used silently. */
    std::function<std::unique_ptr<IMidiOutputPortFactory>(std::function<void(std::uint8_t)>)> mMakeLibraryFactory;
    /** The JUCE factory by default. */
    std::function<std::unique_ptr<IMidiOutputPortFactory>()> mMakeFallbackFactory;
    /** The system's MIDI output device names, in the factory's index order. */
    std::function<std::vector<std::string>()> mOutputDeviceNames;
    /** Steady-clock nanoseconds. */
    std::function<std::int64_t()> mSteadyNanos;
    /** The per-instrument controllers file ("" for none). */
    std::string mPerInstrumentFile;
    /** Tests tick the send timer by hand (timerCallback) instead of JUCE. */
    bool mManualTimer = false;
    /** Called on the sender thread each time it is about to block until the
        next wake (tests count the waits). */
    std::function<void()> mSenderWaits;
};

/** The shared-port library exists but lacks a function. */
class PortLibraryUnbound : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/** The plug-in's road for MIDI and SysEx output to the keyboard
    controllers: the controllers file's definitions, the current controller
    and its open port, parameter changes turned into output actions (spaced,
    coalesced and echo-filtered on a 1 ms timer), and a sender thread fed by
    the audio thread's lock-free rings. Message thread, except the
    producers (audio thread) and the sender thread. */
class OutputMidiManager : public IParamListener,
                          public juce::Timer,
                          public IOutputMidiManager,
                          public IHardwareMidiOutput
{
public:
    static constexpr std::size_t kQueueSlots = 513;
    static constexpr std::int64_t kEchoWindowNanos = 50'000'000;

    /** owner may be null; it outlives the manager. Throws
        std::system_error when the sender thread cannot start. */
    explicit OutputMidiManager(IOutputMidiOwner* owner, OutputMidiEnvironment environment = {});
    ~OutputMidiManager() override;

    //--- Parameter changes
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override
    {
        ParamChangedNotification(id, value, origin);
    }
    void ParamChangedNotification(std::uint32_t id, const ParamValue& value, std::uint32_t origin);

    //--- Controller definitions
    /** Replaces every definition by the file's and selects the default
        controller; false without a root or without controllers. Validation
        failures throw. */
    bool LoadMIDIControllers(const XmlNode* root, const std::string& path, const ParameterNameResolver& resolver);
    /** Parses the file; on a throw logs, clears the manager and throws on. */
    bool LoadMIDIControllers(const std::string& path, const ParameterNameResolver& resolver);
    static std::vector<std::string> ParseControllerNames(const std::string& path, const std::string& perInstrumentFile);
    const ControllerDefinition& FindController(const std::string& name) const;
    /** Replaces the definitions without selecting (tests build them in code). */
    void SetDefinitions(std::vector<ControllerDefinition> definitions) { mDefinitions = std::move(definitions); }
    /** Adds rpn (kind 0) or nrpn (1) actions for (parameter id, number +
        channel × 16384) pairs, keeping actions from the file. */
    void AddRpnNrpnActions(ControllerDefinition& definition, const std::vector<std::pair<std::int32_t, std::int32_t>>& assignments,
                           std::int32_t kind);
    /** Binds the current controller's CC actions to the parameters the MIDI
        configuration assigns (cc -1: all). */
    void BindControlActions(std::int32_t cc) override;
    /** The browser filters by the controller (mode 2) while its port is
        open and takes the lock, else shows everything (mode 0). */
    void UpdateBrowserFilterMode();
    /** The resolvers the shell's LoadControllers passes on. */
    void SetResolvers(ParameterNameResolver resolver, DiscreteCountResolver discreteCount);

    //--- Controller and device selection (message thread)
    bool SelectController(const std::string& name);
    std::int32_t SetCurrentController(const ControllerDefinition& definition, const std::vector<std::string>& devices,
                                      const std::string& inputName, const std::string& outputName);
    std::int32_t SetMidiOutput(const ControllerDefinition& definition, const std::string& inputName,
                               const std::string& outputName, std::int32_t index);
    bool SelectControllerForInputDevice(const std::string& inputName);
    /** Opens the current controller's output on the device of that name;
        false when it fails or off the message thread. */
    bool OpenPort(const std::string& name) override;
    void GetConnectedControllers(std::vector<std::string>& names) const;

    //--- Output
    void PerformAction(OutputAction& action, const ParamValue& value);
    void SendInitActions(const ControllerDefinition& definition);
    void SendCloseActions(const ControllerDefinition& definition);
    bool IsEchoWindowOver(const OutputAction& action) const;
    bool IsNotificationIgnored(std::uint32_t origin) const;
    void timerCallback() override;

    //--- Audio-thread producers: false when the ring is full (counted)
    bool AddParameterPacket(const HardwareParamPacket& packet) noexcept;
    bool AddMidiNote(std::int32_t note, std::int32_t velocity, bool on, std::int32_t part,
                     std::int32_t channel) noexcept;
    bool SendAllNotesOff(std::int32_t channel) noexcept;
    /** Logs the entries full rings refused since the last call, with their
        count; message thread (the engine host's drain timer). */
    void LogDroppedEntries() override;

    //--- Sender-thread steps (public for tests)
    bool DrainParameterQueue();
    void MIDIForward();

    //--- State read by others
    const std::vector<ControllerDefinition>& GetDefinitions() const { return mDefinitions; }
    const std::set<std::uint32_t>& GetListenedParams() const { return mListenedParams; }
    const std::string& GetOutputDeviceName() const { return mOutputDeviceName; }
    const std::string& GetInputName() const { return mInputName; }
    const std::string& GetChosenOutputDevice() const { return mChosenOutputDevice; }
    IMidiOutputPortFactory& GetPortFactory() { return *mPortFactory; }
    std::int32_t GetForwardMode() const { return mForwardMode; }
    std::size_t GetPendingSendCount() const { return mPendingSends.size(); }
    bool IsSendTimerRunning() const;

    //--- IOutputMidiManager (the shell's view)
    std::vector<std::string> ParseControllerNames(const std::string& configurationPath) override;
    void LoadControllers(const std::string& configurationPath) override;
    bool HasController() const override { return !mDefinitions.empty(); }
    std::vector<std::string> GetControllerNames() const override;
    std::vector<std::string> GetConnectedControllers() const override;
    std::string GetCurrentControllerName() const override { return mCurrentName; }
    std::set<std::uint32_t> CollectControllerParamIds() override;
    IParamListener* GetParamListener() override { return this; }
    void ReleaseControllers() override;
    std::uint32_t GetControllerFlags(const std::string& name) const override { return FindController(name).mFlags; }
    /** 1: 14-bit values are divided by 16383. */
    std::int32_t GetHighResValueMode() const override { return mHighResValueMode; }
    StandalonePortSetup GetStandalonePortSetup() const override { return mStandalone; }
    std::string GetCurrentPrimaryPortName() const override { return mOutputDeviceName; }
    std::string GetCurrentSecondaryPortName() const override { return mInputName; }
    std::vector<std::string> GetDefinitionPortNames(const std::string& controller, bool primary) const override;
    bool AcceptPortName(const std::string& port) override { return SelectControllerForInputDevice(port); }
    bool ApplyControllerDefinition(const std::string& name) override;
    bool MakeControllerCurrent(const std::string& name) override { return SelectController(name); }
    bool HasOpenOutputPort() const override { return mPort != nullptr; }
    bool OutputPortCanSpeak() override { return mPort == nullptr || mPort->CanSpeak(); }
    void SendOutputPortSoftDisconnect() override
    {
        if (mPort != nullptr)
            mPort->SendSoftDisconnect();
    }
    std::string GetPortInUseMessage(const std::string& name) const override
    {
        return mPortFactory->GetPortInUseMessage(name);
    }
    bool LockOutputPort() override;
    void UnlockOutputPort() override;
    std::int32_t GetOutputPortLockState() const override;
    void SendCurrentValues() override;

    //--- IHardwareMidiOutput (the engine host's view)
    bool IsEnabled() const noexcept override { return mForwardingActive.load(std::memory_order_acquire); }
    std::int32_t GetMode() const noexcept override { return mForwardModeAtomic.load(std::memory_order_acquire); }
    void AddParameterPacketOnAudioMidiOutputQueue(const HardwareParamPacket& packet) noexcept override
    {
        AddParameterPacket(packet);
    }
    /** slot is 0-based: part = slot + 1. */
    void AddMidiNoteOnAudioMidiOutputQueue(std::int32_t note, std::int32_t velocity, bool on, std::uint32_t slot,
                                           std::int32_t channel) noexcept override
    {
        AddMidiNote(note, velocity, on, static_cast<std::int32_t>(slot) + 1, channel);
    }
    void SendAllNotesOffOnAudioMidiOutputQueue(std::int32_t channel) noexcept override { SendAllNotesOff(channel); }
    bool HasPendingAudioOutput() const noexcept override { return !mParamQueue.Empty() || !mNoteQueue.Empty(); }
    /** Audio thread: one post per batch, and none while a wake is pending
        (no lock, no allocation). */
    void WakeSender() noexcept override;

private:
    using PendingSend = std::pair<std::int32_t, ParamValue>;

    void WaitAndSendQueueDataToOutput();
    void Decide(const ControllerDefinition& definition, OutputAction& action, std::int32_t id, const ParamValue& value,
                std::uint32_t origin);
    bool TrySend(const ControllerDefinition& definition, OutputAction& action, const ParamValue& value);
    /** The action of a definition held by the manager, for in-place stamps. */
    ControllerDefinition* FindMutableController(const std::string& name);
    OutputAction* FirstCCActionOf(ControllerDefinition& definition, std::int32_t id);
    void ReplacePort(std::unique_ptr<IMidiOutputPort> port);
    void AcquirePortLock() noexcept;
    void ReleasePortLock() noexcept;
    void StartSendTimer();
    void StopSendTimer();
    void UpdateForwarding();
    std::vector<std::string> DeviceNames() const;
    std::int64_t Now() const;
    OutputActionContext MakeContext() const;
    static bool NameMatches(const std::string& device, const std::string& name, bool substring);

    IOutputMidiOwner* mOwner;
    OutputMidiEnvironment mEnvironment;
    std::vector<ControllerDefinition> mDefinitions;
    std::set<std::uint32_t> mListenedParams;
    ControllerDefinition mEmptyDefinition;
    std::atomic<bool> mForwardingActive{false};
    std::int32_t mForwardMode = 0;
    std::atomic<std::int32_t> mForwardModeAtomic{0};
    bool mRpnNrpnSuppressed = true;
    std::unordered_map<std::int32_t, ParamValue> mLastSentValues;
    std::vector<PendingSend> mPendingSends;
    StandalonePortSetup mStandalone;
    std::int32_t mPatchIdSetValues = 0;
    std::int32_t mPatchIdGlobal = 0;
    OutputQueue<HardwareParamPacket, kQueueSlots> mParamQueue;
    OutputQueue<std::uint32_t, kQueueSlots> mNoteQueue;
    std::atomic<std::uint32_t> mDroppedPackets{0};
    std::atomic<std::uint32_t> mDroppedNotes{0};
    /** The sender sleeps on it until a producer or the destructor posts. */
    CWakeSemaphore mWakeUp;
    std::thread mSender;
    std::atomic<std::int32_t> mPortLock{0};
    std::atomic<bool> mQuit{false};
    std::atomic<bool> mWake{false};
    std::string mCurrentName;
    std::string mChosenOutputDevice;
    std::string mInputName;
    std::string mOutputDeviceName;
    std::unique_ptr<IMidiOutputPortFactory> mPortFactory;
    std::unique_ptr<IMidiOutputPort> mPort;
    std::int32_t mHighResValueMode = 1;
    bool mManualTimerRunning = false;
    ParameterNameResolver mResolver;
    DiscreteCountResolver mDiscreteCount;
    /** Guards the posted calls of engine packets against a destroyed manager. */
    std::shared_ptr<std::atomic<OutputMidiManager*>> mSelf;
};

} // namespace Corvane::WrapperLib
