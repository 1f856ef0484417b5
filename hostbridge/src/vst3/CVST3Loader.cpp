// The harness's life: making, initialising and connecting the plug-in's
// objects, learning its parameters, buses and MIDI mapping, setting
// processing up, and the teardown.

#include "hostbridge/src/vst3/CVST3Loader.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/IFakeHostOwner.h"
#include "hostbridge/src/vst3/Utf16Text.h"
#include "platform/aax/AAX_IController.h"

#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/vstspeaker.h>
#include <public.sdk/source/common/memorystream.h>

#include <iostream>
#include <thread>
#include <vector>

namespace Corvane::HostBridge
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr const char* kFakeHost = "fakehost";
// ReadParameterInfo returns false for a parameter that carries this bit, which keeps it away from
// the AAX side.
constexpr std::uint32_t kNotPublished = 0x400;
// ScanParameters takes a parameter with this bit as the meter, unless the parameter is also a
// program change.
constexpr std::uint32_t kMeterFlag = 0x800;
} // namespace

// The change lists start at zero parameters because the count is known only once ScanParameters
// has run. mSilence and mScratch get their full kMaxBlockSize samples here, so the audio thread
// never has to grow them.
CVST3Loader::CVST3Loader(IPluginFactory* factory, const TUID classId, IFakeHostOwner* owner,
                         ParameterChangeTransfer* guiQueue)
    : mOwner(owner), mMidi(guiQueue), mSilence(kMaxBlockSize, 0.0f), mScratch(kMaxBlockSize, 0.0f)
{
    mInputChanges.setMaxParameters(0);
    mOutputChanges.setMaxParameters(0);
    if (factory != nullptr)
    {
        void* object = nullptr;
        // The factory was asked for IAudioProcessor, so the void pointer is exactly that interface
        // and already carries a reference, which the destructor gives back.
        if (factory->createInstance(classId, IAudioProcessor::iid, &object) == kResultOk)
            mProcessor = static_cast<IAudioProcessor*>(object);
        if (mProcessor != nullptr)
        {
            object = nullptr;
            // A plug-in whose processor also implements IEditController is one object with two
            // interfaces. The query adds a reference, so mController is released separately even
            // then.
            if (mProcessor->queryInterface(IEditController::iid, &object) == kResultOk && object != nullptr)
                mController = static_cast<IEditController*>(object);
            else
            {
                // The controller is a class of its own, named by the component.
                IComponent* component = nullptr;
                if (mProcessor->queryInterface(IComponent::iid, reinterpret_cast<void**>(&component)) == kResultOk &&
                    component != nullptr)
                {
                    TUID controllerId{};
                    if (component->getControllerClassId(controllerId) == kResultOk &&
                        factory->createInstance(controllerId, IEditController::iid, &object) == kResultOk)
                        mController = static_cast<IEditController*>(object);
                    // This pointer served only to ask for the controller's class id. Initialize
                    // queries the component again and keeps that reference in mComponent.
                    component->release();
                }
            }
        }
        else
            CLOG(kFakeHost, CLog::kError, "The plug-in class gives no audio processor");
    }
    mProcessContext = ProcessContext{};
    Initialize();
    if (factory != nullptr)
        factory->release();
}

void CVST3Loader::DetachHandler()
{
    // The plug-in holds a bare pointer to this object, and the inert reference count cannot keep
    // the object alive. The handler therefore has to be cleared before the harness is deleted.
    if (mController != nullptr)
        mController->setComponentHandler(nullptr);
}

bool CVST3Loader::Initialize()
{
    std::cout << "Init" << std::endl;
    if (mProcessor == nullptr)
        return false;
    // This adds a reference that stays in mComponent until the destructor. Later methods test the
    // pointer for null, as it stays null when there is no processor or no component.
    mProcessor->queryInterface(IComponent::iid, reinterpret_cast<void**>(&mComponent));
    if (mComponent == nullptr)
    {
        CLOG(kFakeHost, CLog::kError, "The plug-in's audio processor is no component");
        return false;
    }
    if (mController != nullptr)
    {
        // Both interfaces are optional. Where one is missing its pointer stays null, and
        // ScanParameters or ReadMidiMapping then skips the part that needs it.
        mController->queryInterface(IUnitInfo::iid, reinterpret_cast<void**>(&mUnitInfo));
        mController->queryInterface(IMidiMapping::iid, reinterpret_cast<void**>(&mMidiMapping));
    }

    mComponentInitialised = true;
    // The class inherits FUnknown through three bases, so a plain conversion to FUnknown would be
    // ambiguous. The cast picks the host application branch.
    if (mComponent->initialize(static_cast<IHostApplication*>(this)) != kResultOk)
    {
        CLOG(kFakeHost, CLog::kError, "The plug-in's component refused to initialise");
        return false;
    }
    if (mController != nullptr)
    {
        IEditController* ownController = nullptr;
        mComponent->queryInterface(IEditController::iid, reinterpret_cast<void**>(&ownController));
        // When the component hands back the same controller pointer, both are one object and the
        // call above has already initialised it. Only a separate controller gets its own
        // initialize, and the flag tells the destructor to terminate it separately too.
        if (ownController != mController)
        {
            mControllerInitialisedApart = true;
            if (mController->initialize(static_cast<IHostApplication*>(this)) != kResultOk)
            {
                if (ownController != nullptr)
                    ownController->release();
                CLOG(kFakeHost, CLog::kError, "The plug-in's edit controller refused to initialise");
                return false;
            }
        }
        // The query added a reference that was needed only for the comparison. The refusal path
        // above gives it back as well before it returns.
        if (ownController != nullptr)
            ownController->release();
        mController->setComponentHandler(static_cast<IComponentHandler*>(this));

        IConnectionPoint* componentPoint = nullptr;
        IConnectionPoint* controllerPoint = nullptr;
        mComponent->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&componentPoint));
        mController->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&controllerPoint));
        // Messages run both ways, so each side is given the other. Connecting needs both
        // interfaces; with only one of them nothing is connected and mConnected stays false, so
        // the destructor skips the disconnect.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect(controllerPoint);
            controllerPoint->connect(componentPoint);
            mConnected = true;
        }
        if (componentPoint != nullptr)
            componentPoint->release();
        if (controllerPoint != nullptr)
            controllerPoint->release();

        // The controller starts from the component's state.
        auto stream = owned(new MemoryStream);
        if (mComponent->getState(stream) == kResultOk)
        {
            // Writing the state left the stream position at its end. Without the rewind the
            // controller would read nothing.
            stream->seek(0, IBStream::kIBSeekSet, nullptr);
            mController->setComponentState(stream);
        }
    }

    // This point is reached only when component and controller have accepted initialisation and
    // been connected, since the calls below query both of them.
    ScanParameters();
    PrepareBuses();
    ReadMidiMapping();
    return true;
}

void CVST3Loader::ScanParameters()
{
    const int32 count = mController != nullptr ? mController->getParameterCount() : 0;
    // A missing controller or a negative count gives zero, so the sizes below and the loop stay
    // valid.
    const int32 n = count > 0 ? count : 0;
    // The transfer rings get twice the room of the change lists: with 100 parameters each ring is
    // sized for 200 changes and each list for 100 parameters.
    mInputTransfer.setMaxParameters(2 * n);
    mOutputTransfer.setMaxParameters(2 * n);
    mInputChanges.setMaxParameters(n);
    mOutputChanges.setMaxParameters(n);

    struct ProgramChangeParameter
    {
        ParamID id;
        UnitID unitId;
        int32 stepCount;
    };
    // Program-change parameters are gathered first, because matching them to channels needs the
    // unit information read further down.
    std::vector<ProgramChangeParameter> programChanges;
    for (int32 i = 0; i < n; ++i)
    {
        ParameterInfo info{};
        if (mController->getParameterInfo(i, info) != kResultOk)
            continue;
        const auto flags = static_cast<std::uint32_t>(info.flags);
        // The tests exclude each other in this order: a program-change parameter is never taken as
        // meter or bypass, whatever other bits it has. If several parameters qualify as meter or
        // as bypass, the last one wins; if none does, the id stays -1.
        if ((flags & ParameterInfo::kIsProgramChange) != 0)
            programChanges.push_back(ProgramChangeParameter{info.id, info.unitId, info.stepCount});
        else if ((flags & kMeterFlag) != 0)
        {
            mMeterParameterId = static_cast<std::int32_t>(info.id);
            mMeterValue.store(static_cast<float>(mController->getParamNormalized(info.id)),
                              std::memory_order_relaxed);
        }
        else if ((flags & ParameterInfo::kIsBypass) != 0)
        {
            mBypassParameterId = static_cast<std::int32_t>(info.id);
            mBypassParameterIdText = std::to_string(mBypassParameterId);
        }
    }

    // The program-change parameter of each channel: the one of the unit
    // that the channel's event input is routed to, when that unit has a
    // program list. Its step count is kept here: the audio thread never
    // asks the controller.
    for (int channel = 0; channel < CHandleMidi::kChannels; ++channel)
    {
        // Clearing comes first, so a channel that leaves the loop early, for want of a unit, a
        // program list or a matching parameter, ends with no program-change parameter instead of
        // an old one.
        mMidi.SetProgramChangeParameter(channel, -1, 0);
        UnitID unitId = kNoParentUnitId;
        // Only event input bus 0 is looked at. Say channel 3 is routed to unit 7, unit 7 has a
        // program list, and parameter 52 belongs to unit 7 with 127 steps: channel 3 then gets
        // parameter 52 and step count 127.
        if (mUnitInfo == nullptr || mUnitInfo->getUnitByBus(kEvent, kInput, 0, channel, unitId) != kResultOk)
            continue;
        const int32 units = mUnitInfo->getUnitCount();
        for (int32 u = 0; u < units; ++u)
        {
            UnitInfo unit{};
            if (mUnitInfo->getUnitInfo(u, unit) != kResultOk || unit.id != unitId)
                continue;
            if (unit.programListId != kNoProgramListId)
                for (const ProgramChangeParameter& parameter : programChanges)
                    if (parameter.unitId == unitId)
                    {
                        mMidi.SetProgramChangeParameter(channel, static_cast<std::int32_t>(parameter.id),
                                                        parameter.stepCount);
                        // The first parameter found for the unit wins.
                        break;
                    }
            // The channel's unit has been found, so the search ends here even when that unit has
            // no program list.
            break;
        }
    }
}

void CVST3Loader::ReadMidiMapping()
{
    // Also runs when the plug-in reports changed controller assignments, through RestartComponent.
    if (mMidiMapping != nullptr)
        mMidi.ReadMidiMapping(*mMidiMapping);
}

// The GUI thread raises the hold, then waits for a block in flight to end;
// a block marks itself in flight before it looks at the hold. Both sides
// use sequentially consistent operations, so one always sees the other.
template <typename Work>
void CVST3Loader::WithBlocksHeld(Work&& work)
{
    // The hold must go up before mInBlock is read. In the other order a block could start between
    // the two steps and run alongside the work. Work that runs under the hold calls
    // PrepareBusesHeld or SetUpProcessingHeld directly, because a nested call would lower the hold
    // at its own end while the outer work is still going on.
    mHoldBlocks.store(true);
    while (mInBlock.load())
        std::this_thread::yield();
    work();
    mHoldBlocks.store(false);
}

void CVST3Loader::PrepareBuses()
{
    WithBlocksHeld([this] { PrepareBusesHeld(); });
}

void CVST3Loader::PrepareBusesHeld()
{
    if (mComponent == nullptr)
        return;
    // A buffer size of 0 makes the SDK helper build the bus structures without sample memory of
    // its own, since the channel pointers are to refer to the AAX buffers. It has to run again
    // whenever the buses change, or the structures would no longer fit the plug-in.
    mProcessData.prepare(*mComponent, 0, kSample32);
    mProcessData.processContext = &mProcessContext;
    ActivateBuses(kInput);
    ActivateBuses(kOutput);
    // The entries hold references to the two members, so resetting or filling a list in the loop
    // changes the member itself.
    const struct
    {
        BusDirection direction;
        std::unique_ptr<EventList>& list;
    } lists[] = {{kInput, mInputEvents}, {kOutput, mOutputEvents}};
    for (const auto& entry : lists)
    {
        // A direction without an event bus has a null list. A list that already exists is kept, so
        // repeated preparation does not allocate it again.
        if (mComponent->getBusCount(kEvent, entry.direction) <= 0)
            entry.list.reset();
        else if (entry.list == nullptr)
            entry.list = std::make_unique<EventList>(kEventListSize);
    }
}

// Records buses as bit masks, bit i standing for bus i, and switches them on or off. With a main
// input at 0 and an auxiliary input at 1, mMainInputBuses becomes 1 and mAuxInputBuses becomes 2.
// Auxiliary outputs get no bit, and those active by default are switched off.
void CVST3Loader::ActivateBuses(BusDirection direction)
{
    std::uint64_t& mainMask = direction == kInput ? mMainInputBuses : mMainOutputBuses;
    mainMask = 0;
    // The output pass runs after the input pass and must leave the auxiliary input mask alone.
    if (direction == kInput)
        mAuxInputBuses = 0;
    const int32 count = mComponent->getBusCount(kAudio, direction);
    // The masks have 64 bits, and a shift by 64 or more would be undefined, so later buses are
    // ignored.
    for (int32 i = 0; i < count && i < 64; ++i)
    {
        BusInfo info{};
        if (mComponent->getBusInfo(kAudio, direction, i, info) != kResultOk)
            continue;
        if (info.busType == kMain)
        {
            mainMask |= std::uint64_t{1} << i;
            mComponent->activateBus(kAudio, direction, i, true);
        }
        else if (direction == kInput)
        {
            mAuxInputBuses |= std::uint64_t{1} << i;
            mComponent->activateBus(kAudio, direction, i, true);
        }
        else if ((info.flags & BusInfo::kDefaultActive) != 0)
            mComponent->activateBus(kAudio, direction, i, false);
    }
}

void CVST3Loader::SetChannelMode(std::int32_t mode)
{
    // An unknown mode changes nothing; the previous one stays in force.
    if (mode < 0 || mode > 2)
        return;
    WithBlocksHeld([this, mode] {
        if (mProcessor != nullptr)
        {
            // Only mode 1 has a stereo input and only mode 0 a mono output, so mode 2 comes out as
            // mono in and stereo out.
            SpeakerArrangement input = mode == 1 ? SpeakerArr::kStereo : SpeakerArr::kMono;
            SpeakerArrangement output = mode == 0 ? SpeakerArr::kMono : SpeakerArr::kStereo;
            // A refusal is only logged. The mode is stored all the same, and the preparation below
            // reads back whatever buses the plug-in has kept.
            if (mProcessor->setBusArrangements(&input, 1, &output, 1) != kResultTrue)
                CLOG(kFakeHost, CLog::kWarning, "The plug-in keeps its bus arrangements for channel mode ", mode);
        }
        mChannelMode.store(mode, std::memory_order_relaxed);
        // The hold is already up here, so the held form is called rather than PrepareBuses.
        PrepareBusesHeld();
    });
}

bool CVST3Loader::setupProcessing(bool offline)
{
    bool result = false;
    // Capturing the result by reference is sound because the work runs before WithBlocksHeld
    // returns.
    WithBlocksHeld([this, offline, &result] { result = SetUpProcessingHeld(offline); });
    return result;
}

void CVST3Loader::SetOfflineMode(bool offline)
{
    if (mProcessor == nullptr)
        return;
    // Stopping, setting up and starting share one hold, so no block can reach the plug-in between
    // two of the steps.
    WithBlocksHeld([this, offline] {
        mProcessor->setProcessing(false);
        SetUpProcessingHeld(offline);
        mProcessor->setProcessing(true);
    });
}

bool CVST3Loader::SetUpProcessingHeld(bool offline)
{
    // VST3 allows setupProcessing only while the component is inactive, so this has to come first.
    if (mComponent != nullptr)
        mComponent->setActive(false);
    if (mProcessor == nullptr)
        return false;
    const int32 mode = offline ? kOffline : kRealtime;
    // Stored before the plug-in is asked, so GetProcessMode gives the requested mode even after a
    // refusal.
    mProcessMode.store(mode, std::memory_order_relaxed);

    // Used when there is no owner or the owner has no AAX controller to ask.
    double sampleRate = 44100.0;
    AAX_IController* controller = mOwner != nullptr ? mOwner->GetController() : nullptr;
    if (controller == nullptr)
        CLOG_LOCATED("warning", CLog::kNotice, " Setup hard-coded to 44100");
    else
    {
        AAX_CSampleRate rate = 0.0f;
        if (controller->GetSampleRate(&rate) != AAX_SUCCESS)
            mOwner->ReportAssertion(__FILE__, __LINE__, "res == AAX_SUCCESS");
        sampleRate = rate;
    }

    ProcessSetup setup{mode, kSample32, kMaxBlockSize, sampleRate};
    // A refusal returns before the component is activated again, so it stays inactive until a
    // later set-up succeeds.
    if (mProcessor->setupProcessing(setup) != kResultOk)
    {
        CLOG(kFakeHost, CLog::kError, "The plug-in refused the processing set-up at ", sampleRate, " Hz");
        return false;
    }
    if (mComponent != nullptr)
        mComponent->setActive(true);
    return true;
}

bool CVST3Loader::AddInputChange(ParamID id, ParamValue value, int32 sampleOffset)
{
    // Feeds the same ring as performEdit. The ring allows one producer, so both must stay on the
    // GUI thread.
    return mInputTransfer.addChange(id, value, sampleOffset);
}

bool CVST3Loader::ReadParameterInfo(std::int32_t index, std::string& name, float& value, bool& automatable)
{
    if (mController == nullptr)
        return false;
    ParameterInfo info{};
    if (mController->getParameterInfo(index, info) != kResultOk)
        return false;
    // Value and name are filled in before the checks below, so they can be set even when the
    // result is false. The automatable flag is written only after the id check has passed.
    value = static_cast<float>(mController->getParamNormalized(info.id));
    // The size passed is the number of characters in the title array, not its bytes.
    name = Utf16ToUtf8(info.title, sizeof(info.title) / sizeof(info.title[0]));
    // AAX ids are made from the index, so a differing id would address the wrong parameter. Index
    // 5 with id 1000, for instance, is logged and rejected.
    if (index != static_cast<std::int32_t>(info.id))
    {
        CLog::GetInstance().AssertFailed("inParamIndex == (int)info.id", __FILE__, __LINE__, kFakeHost,
                                         "Bad access to parameters info", CLog::Var("inParamIndex", index),
                                         CLog::Var("info.id", info.id), CLog::Var("outName", name));
        return false;
    }
    const auto flags = static_cast<std::uint32_t>(info.flags);
    automatable = (flags & ParameterInfo::kCanAutomate) != 0;
    // Read-only parameters and those marked kNotPublished have been read successfully but still
    // give false.
    return (flags & ParameterInfo::kIsReadOnly) == 0 && (flags & kNotPublished) == 0;
}

CVST3Loader::~CVST3Loader()
{
    // The start-up is undone in reverse: processing stops before the component goes inactive, and
    // disconnecting and terminating follow before the references are given back.
    if (mProcessor != nullptr)
        mProcessor->setProcessing(false);
    if (mComponent != nullptr)
        mComponent->setActive(false);

    std::cout << "Delete" << std::endl;
    mProcessData.unprepare();

    // The connection points were released right after connecting, so they are queried again. The
    // flag is set only where component and controller both exist, which is why neither is tested
    // here.
    if (mConnected)
    {
        IConnectionPoint* componentPoint = nullptr;
        IConnectionPoint* controllerPoint = nullptr;
        mComponent->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&componentPoint));
        mController->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&controllerPoint));
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect(controllerPoint);
            controllerPoint->disconnect(componentPoint);
        }
        if (componentPoint != nullptr)
            componentPoint->release();
        if (controllerPoint != nullptr)
            controllerPoint->release();
    }
    if (mController != nullptr)
    {
        // The handler goes before terminate, so the controller cannot report into a harness that
        // is being taken down.
        DetachHandler();
        // A controller that is the same object as the component is terminated once, through the
        // component below.
        if (mControllerInitialisedApart)
            mController->terminate();
    }
    if (mComponentInitialised && mComponent != nullptr)
        mComponent->terminate();

    // Each pointer holds a reference of its own, even where several belong to one object, so each
    // needs its own release.
    if (mUnitInfo != nullptr)
        mUnitInfo->release();
    if (mMidiMapping != nullptr)
        mMidiMapping->release();
    if (mController != nullptr)
        mController->release();
    if (mComponent != nullptr)
        mComponent->release();
    if (mProcessor != nullptr)
        mProcessor->release();
    mInputEvents.reset();
    mOutputEvents.reset();
}

} // namespace Corvane::HostBridge
