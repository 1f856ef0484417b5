// A VST3 module for the in-process host's tests: an instrument whose
// parameters, buses, units, MIDI mapping, state and editor show what the
// product cannot (bypass, program list, meter, mapping, odd factories). It
// records every call the host makes in one record the test reads.

#include "wrapperlib/src/GUI/AAXHostNotifier.h"
#include "hostbridge/src/vst3/tests/TestModule/TestModuleRecord.h"
#include "platform/vst3/PluginFactory.h"
#include "platform/vst3/SingleComponentEffect.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/vstspeaker.h>
#include <public.sdk/source/common/pluginview.h>
#include <public.sdk/source/vst/vstcomponent.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Corvane::HostBridge::Test;

namespace
{
// One record for the whole module: the test writes its config part, and all instances, views and
// the factory read that and write their counts here. Counts therefore add up over instances. It
// has no lock, so reading it while another thread processes blocks gives no reliable picture.
TestModuleRecord gRecord;
/** The controller of the instance initialised last, for TestModule_Edit. */
EditController* gController = nullptr;

const FUID kInstrumentId(0x7E1A0001, 0x11112222, 0x33334444, 0x55556666);
const FUID kProcessorId(0x7E1A0002, 0x11112222, 0x33334444, 0x55556666);
const FUID kControllerId(0x7E1A0003, 0x11112222, 0x33334444, 0x55556666);
const FUID kHelperId(0x7E1A0004, 0x11112222, 0x33334444, 0x55556666);
constexpr ProgramListID kProgramListId = 1;
constexpr UnitID kProgramUnitId = 1;

//--- Controller side, shared by the single object and the separate controller

void AddParameters(ParameterContainer& parameters)
{
    struct Entry
    {
        const TChar* title;
        int32 steps;
        ParamValue value;
        int32 flags;
        UnitID unit;
    };
    // The position of a row is the parameter's id, so the rows must follow the order of the
    // parameter enum. "Program" has 4 steps and thus five values, one for each of the programs A
    // to E in AddUnits; "Bypass" has one step and is a switch.
    const Entry entries[eParameterCount] = {
        {STR16("Gain"), 0, 0.5, ParameterInfo::kCanAutomate, kRootUnitId},
        {STR16("Read Only"), 0, 0.1, ParameterInfo::kIsReadOnly, kRootUnitId},
        {STR16("Private"), 0, 0.2, ParameterInfo::kCanAutomate | 0x400, kRootUnitId},
        {STR16("Program"), 4, 0.0, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList, kProgramUnitId},
        {STR16("Meter"), 0, 0.0, 0x800, kRootUnitId},
        {STR16("Cutoff"), 0, 0.3, ParameterInfo::kCanAutomate, kRootUnitId},
        {STR16("Pressure"), 0, 0.0, ParameterInfo::kCanAutomate, kRootUnitId},
        {STR16("Bend"), 0, 0.5, ParameterInfo::kCanAutomate, kRootUnitId},
        {STR16("W\u00efde \u2713"), 0, 0.4, ParameterInfo::kCanAutomate, kRootUnitId},
        {STR16("Output"), 0, 0.0, ParameterInfo::kIsReadOnly, kRootUnitId},
        {STR16("Spare 10"), 0, 0.0, 0, kRootUnitId},
        {STR16("Spare 11"), 0, 0.0, ParameterInfo::kCanAutomate, kRootUnitId},
        {STR16("Bypass"), 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kRootUnitId},
    };
    for (int32 i = 0; i < eParameterCount; ++i)
    {
        const Entry& e = entries[i];
        // The loop index is passed as the id, which ties the table to the enum.
        parameters.addParameter(e.title, nullptr, e.steps, e.value, e.flags, i, e.unit);
    }
}

// Adds the unit and the list behind the "Program" parameter. With programList off neither exists,
// yet the parameter itself stays and still names the unit.
void AddUnits(EditControllerEx1& controller)
{
    if (!gRecord.config.programList)
        return;
    // The controller takes over the new unit, and the list below likewise, so neither is released
    // here.
    controller.addUnit(new Unit(STR16("Programs"), kProgramUnitId, kRootUnitId, kProgramListId));
    auto* list = new ProgramList(STR16("Presets"), kProgramListId, kProgramUnitId);
    // The order gives the program index: "C" is index 2 and corresponds to the normalised value 2
    // / 4 = 0.5.
    for (const TChar* name : {STR16("A"), STR16("B"), STR16("C"), STR16("D"), STR16("E")})
        list->addProgram(name);
    controller.addProgramList(list);
}

// Asks the context for IHostApplication and keeps its name as ASCII. When the interface or the
// name is not to be had, hostName stays as it was.
void RecordHostName(FUnknown* context)
{
    FUnknownPtr<IHostApplication> host(context);
    String128 name{};
    if (host && host->getName(name) == kResultOk)
        UString(name, 128).toAscii(gRecord.hostName, sizeof(gRecord.hostName));
}

void RecordSetParam(ParamID id, ParamValue value)
{
    // Only the first 64 values are stored, while the count goes on. After 100 calls the count is
    // 100 and the entries are the oldest 64, so a reader has to limit its loop to 64.
    if (gRecord.setParamCount < 64)
        gRecord.setParams[gRecord.setParamCount] = RecordedPoint{id, 0, value};
    ++gRecord.setParamCount;
}

// The mapping shared by both controller classes: bus 0 and channel 0 only, with the cutoff
// controller chosen by the config. On a refusal id is left untouched.
tresult MidiAssignment(int32 busIndex, int16 channel, CtrlNumber controller, ParamID& id)
{
    if (busIndex != 0 || channel != 0)
        return kResultFalse;
    switch (controller)
    {
    case 74:
    case 75:
        // Of 74 and 75 just the configured one is mapped. With cutoffController at 75, controller
        // 74 is refused; changing the config while the host runs makes the next reading of the map
        // differ from the last.
        if (controller != gRecord.config.cutoffController)
            return kResultFalse;
        id = eCutoff;
        return kResultTrue;
    case kAfterTouch:
        id = ePressure;
        return kResultTrue;
    case kPitchBend:
        id = eBend;
        return kResultTrue;
    // Other controllers, such as 7, exist for the host but have no parameter.
    default:
        return kResultFalse;
    }
}

tresult WriteState(IBStream* stream)
{
    if (stream == nullptr)
        return kInvalidArgument;
    // Writes the bare bytes; the length in front of them in the chunk is the host's work. An empty
    // state writes nothing and still succeeds.
    if (gRecord.config.stateLength > 0)
        stream->write(gRecord.config.state, gRecord.config.stateLength, nullptr);
    return kResultOk;
}

tresult ReadState(IBStream* stream)
{
    if (stream == nullptr)
        return kInvalidArgument;
    int32 read = 0;
    // Cleared first, so a short state leaves no tail of a longer one, and the text ends in a zero
    // as long as the state is shorter than the buffer.
    std::memset(gRecord.lastState, 0, sizeof(gRecord.lastState));
    // Takes at most the size of lastState; the recorded length is what was read, not what the
    // stream holds.
    stream->read(gRecord.lastState, sizeof(gRecord.lastState), &read);
    gRecord.lastStateLength = read;
    // Counted only once a stream was given, so a refused null stream does not look like a restore.
    ++gRecord.stateSetCount;
    return kResultOk;
}

//--- Processor side

void AddBuses(BusList& audioInputs, BusList& audioOutputs, BusList& eventInputs)
{
    // The order of these calls gives the bus indexes: the stereo input is 0, the sidechain 1. The
    // sidechain has no default-active flag, so it stays off until the host activates it, and as a
    // mono bus it shows how a host deals with unequal channel counts. owned() takes over the first
    // reference of the new object.
    audioInputs.emplace_back(owned(new AudioBus(STR16("Stereo In"), kMain, BusInfo::kDefaultActive, SpeakerArr::kStereo)));
    audioInputs.emplace_back(owned(new AudioBus(STR16("Sidechain"), kAux, 0, SpeakerArr::kMono)));
    audioOutputs.emplace_back(owned(new AudioBus(STR16("Out"), kMain, BusInfo::kDefaultActive, SpeakerArr::kStereo)));
    audioOutputs.emplace_back(owned(new AudioBus(STR16("Aux Out"), kAux, BusInfo::kDefaultActive, SpeakerArr::kStereo)));
    eventInputs.emplace_back(owned(new EventBus(STR16("Events"), kMain, BusInfo::kDefaultActive, 16)));
}

void RecordBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs, int32 numOuts)
{
    // Only the first bus of each direction is kept, and 0 stands for a call without buses.
    gRecord.inputArrangement = numIns > 0 && inputs != nullptr ? inputs[0] : 0;
    gRecord.outputArrangement = numOuts > 0 && outputs != nullptr ? outputs[0] : 0;
}

void RecordSetup(const ProcessSetup& setup)
{
    gRecord.processMode = setup.processMode;
    gRecord.sampleRate = setup.sampleRate;
    gRecord.maxSamplesPerBlock = setup.maxSamplesPerBlock;
}

void RecordProcessing(TBool state)
{
    gRecord.processing = state != 0;
    // The conditional picks the counter itself, so exactly one of the two goes up per call.
    ++(state != 0 ? gRecord.setProcessingTrue : gRecord.setProcessingFalse);
}

/** Records the block, writes 0.25 into the main outputs and reports a value of "Output". */
void Process(ProcessData& data)
{
    TestModuleRecord& r = gRecord;
    ++r.processCalls;
    r.blockProcessMode = data.processMode;
    r.numSamples = data.numSamples;
    // Copied, since the host's data belongs to this call alone. A block without a context records
    // an empty one, so nothing is left over from the block before.
    r.context = data.processContext != nullptr ? *data.processContext : ProcessContext{};

    // The count is the true number of events, but only the first 16 are stored, so indexes of 16
    // and above must not be read.
    r.eventCount = data.inputEvents != nullptr ? data.inputEvents->getEventCount() : 0;
    for (int32 i = 0; i < r.eventCount && i < 16; ++i)
        data.inputEvents->getEvent(i, r.events[i]);

    // Starts again with each block, unlike setParamCount, which keeps adding up until the test
    // clears it.
    r.pointCount = 0;
    if (IParameterChanges* changes = data.inputParameterChanges)
        for (int32 q = 0; q < changes->getParameterCount(); ++q)
        {
            IParamValueQueue* queue = changes->getParameterData(q);
            for (int32 p = 0; queue != nullptr && p < queue->getPointCount(); ++p)
            {
                // The queues are flattened into one list, queue after queue. The id is taken from
                // the queue, and offset and value are filled in by getPoint. Two queues with one
                // point each give entries 0 and 1.
                RecordedPoint point{queue->getParameterId(), 0, 0.0};
                queue->getPoint(p, point.offset, point.value);
                // Points past the 32nd are counted without being stored.
                if (r.pointCount < 32)
                    r.points[r.pointCount] = point;
                ++r.pointCount;
            }
        }

    r.numInputs = data.numInputs;
    r.numOutputs = data.numOutputs;
    // Runs over all four slots and not just the buses of this block, so that slots without a bus
    // are reset to zero and null. Buses beyond the fourth are not recorded.
    for (int32 b = 0; b < 4; ++b)
    {
        const bool input = b < data.numInputs;
        r.inputChannels[b] = input ? data.inputs[b].numChannels : 0;
        r.inputSilence[b] = input ? data.inputs[b].silenceFlags : 0;
        const bool output = b < data.numOutputs;
        r.outputChannels[b] = output ? data.outputs[b].numChannels : 0;
        for (int32 c = 0; c < 2; ++c)
        {
            // A channel is looked up only if the bus has it; otherwise the slot is null. With the
            // mono sidechain as bus 1, inputBuffers[1][1] is null.
            r.inputBuffers[b][c] = input && c < data.inputs[b].numChannels ? data.inputs[b].channelBuffers32[c] : nullptr;
            r.outputBuffers[b][c] =
                output && c < data.outputs[b].numChannels ? data.outputs[b].channelBuffers32[c] : nullptr;
        }
    }
    // Only bus 0 is filled. "Aux Out" is left as the host handed it over, so a test can tell the
    // two apart; a null channel pointer is skipped.
    if (data.numOutputs > 0)
        for (int32 c = 0; c < data.outputs[0].numChannels; ++c)
            if (float* out = data.outputs[0].channelBuffers32[c])
                std::fill(out, out + data.numSamples, 0.25f);
    if (data.outputParameterChanges != nullptr)
    {
        int32 index = 0;
        // The value changes with every block, so a host that misses or repeats one can be noticed:
        // the first call gives 0.125, the seventh 0.875 and the eighth 0. index is reused, first
        // for the queue and then for the point.
        if (IParamValueQueue* queue = data.outputParameterChanges->addParameterData(eOutput, index))
            queue->addPoint(0, 0.125 * static_cast<double>(r.processCalls % 8), index);
    }
    // A negative meterOutput means that this block reports no meter value; 0 is a value like
    // others and is sent.
    if (data.outputParameterChanges != nullptr && r.config.meterOutput >= 0.0)
    {
        int32 index = 0;
        if (IParamValueQueue* queue = data.outputParameterChanges->addParameterData(eMeter, index))
            queue->addPoint(0, r.config.meterOutput, index);
    }
}

//--- The editor

/** Watches the view's pipe and ticks through the host's run loop. */
class RunLoopClient : public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor fd) override
    {
        char byte = 0;
        // Takes one byte out of the pipe for each call. Left there, it would keep the descriptor
        // readable and the handler would be called without end. The read blocks on an empty pipe,
        // so the call has to come when data is waiting.
        if (::read(fd, &byte, 1) == 1)
            ++gRecord.fdCalls;
    }
    void PLUGIN_API onTimer() override { ++gRecord.timerCalls; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // The client is a member of TestView and lives exactly as long. Counting references here could
    // not extend that, so both methods return a fixed 1 and release frees nothing.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// The editor as the host sees it. It leaves its address in the record for the test, and connects
// to the host's run loop while it has a frame that offers one.
class TestView : public CPluginView, public Corvane::AAXHostNotifier
{
public:
    TestView() : CPluginView(&Size())
    {
        ++gRecord.viewsMade;
        // The latest view wins; an earlier one is still counted in viewsMade but can no longer be
        // reached through the record.
        gRecord.view = this;
        gRecord.notifier = this;
    }
    ~TestView() override
    {
        ++gRecord.viewsFreed;
        // Only the recorded view clears the pointers. If the host made a second view before
        // freeing the first, the record goes on pointing at the second.
        if (gRecord.view == this)
        {
            gRecord.view = nullptr;
            gRecord.notifier = nullptr;
        }
    }

    tresult PLUGIN_API attached(void* parent, FIDString type) override
    {
        // A null type is recorded as an empty text, and the last byte of the buffer is never
        // overwritten, which leaves room for the terminator.
        std::strncpy(gRecord.attachedType, type != nullptr ? type : "", sizeof(gRecord.attachedType) - 1);
        // Takes a reference that nothing here gives back. The view then outlives the host's own
        // releases, and viewsFreed stays behind viewsMade.
        if (gRecord.config.viewLeaksReference)
            addRef();
        return CPluginView::attached(parent, type);
    }
    tresult PLUGIN_API removed() override
    {
        ++gRecord.removedCount;
        return CPluginView::removed();
    }
    tresult PLUGIN_API setFrame(IPlugFrame* frame) override
    {
        // The old run loop is left before the new frame is looked at. The handlers must be taken
        // out while the reference is still held, since release may end the loop's life. Passing a
        // null frame therefore serves to disconnect the view.
        if (mRunLoop != nullptr)
        {
            mRunLoop->unregisterEventHandler(&mClient);
            mRunLoop->unregisterTimer(&mClient);
            mRunLoop->release();
            mRunLoop = nullptr;
        }
        gRecord.frame = frame;
        gRecord.frameIsRunLoop = false;
        // queryInterface returns the loop with a reference, which mRunLoop keeps until the next
        // setFrame. A frame without a run loop is accepted too, and then frameIsRunLoop stays
        // false.
        if (frame != nullptr &&
            frame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&mRunLoop)) == kResultOk &&
            mRunLoop != nullptr)
        {
            gRecord.frameIsRunLoop = true;
            // The pipe is made for the first view that needs it and used by later ones. Both ends
            // are in the record, so a test can write a byte and wait for fdCalls to go up.
            if (gRecord.pipe[0] < 0)
                (void)::pipe(gRecord.pipe);
            mRunLoop->registerEventHandler(&mClient, gRecord.pipe[0]);
            // The interval is in milliseconds.
            mRunLoop->registerTimer(&mClient, 10);
        }
        return CPluginView::setFrame(frame);
    }

private:
    // A static function, because the base class constructor needs the size before the members of
    // TestView exist.
    static const ViewRect& Size()
    {
        static const ViewRect size(0, 0, 640, 480);
        return size;
    }

    RunLoopClient mClient;
    Linux::IRunLoop* mRunLoop = nullptr;
};

IPlugView* MakeView(FIDString name)
{
    // Null for a missing editor or another view name, which the host has to cope with.
    if (!gRecord.config.hasView || name == nullptr || std::strcmp(name, ViewType::kEditor) != 0)
        return nullptr;
    return new TestView;
}

//--- The three classes

/** Processor and controller in one object. */
class TestInstrument : public SingleComponentEffect, public IMidiMapping
{
public:
    TestInstrument() { ++gRecord.processorsMade; }

    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        // Counted before the base class can fail, so the count gives the attempts and not the
        // successes.
        ++gRecord.componentInitialised;
        RecordHostName(context);
        const tresult result = SingleComponentEffect::initialize(context);
        if (result != kResultOk)
            return result;
        // Buses, parameters and units come after the base class has succeeded; on failure the
        // object has none of them and gController keeps its earlier value.
        AddBuses(audioInputs, audioOutputs, eventInputs);
        AddParameters(parameters);
        AddUnits(*this);
        gController = this;
        return kResultOk;
    }
    tresult PLUGIN_API terminate() override
    {
        ++gRecord.componentTerminated;
        // When a newer instance has taken the place, ending this one must not cut TestModule_Edit
        // off from it.
        if (gController == this)
            gController = nullptr;
        return SingleComponentEffect::terminate();
    }
    ParamValue PLUGIN_API getParamNormalized(ParamID id) override
    {
        // Lets a test see how often the host reads values, whatever is returned.
        ++gRecord.getParamCount;
        // For the chosen parameter the answer is -1.0, outside the normalised range of 0 to 1.
        const ParamValue value = static_cast<int32>(id) == gRecord.config.unsetParameter
                                     ? -1.0
                                     : SingleComponentEffect::getParamNormalized(id);
        // Plays a value that arrives just after the host has read the old one. With Gain at 0.5
        // and landingValue 0.8, this call still returns 0.5 and the next one 0.8.
        if (static_cast<int32>(id) == gRecord.config.landingParameter)
        {
            // Cleared first, so the value lands once and later reads behave normally.
            gRecord.config.landingParameter = -1;
            // Calls the base class directly, so the change is not recorded as a value set by the
            // host.
            SingleComponentEffect::setParamNormalized(id, gRecord.config.landingValue);
        }
        return value;
    }
    tresult PLUGIN_API connect(IConnectionPoint* other) override
    {
        ++gRecord.connections;
        return SingleComponentEffect::connect(other);
    }

    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                          int32 numOuts) override
    {
        // Every arrangement is recorded and accepted, while the module's own buses stay as
        // AddBuses made them.
        RecordBusArrangements(inputs, numIns, outputs, numOuts);
        return kResultTrue;
    }
    // Read from the config on each call, so a test can change the latency of a running instance.
    uint32 PLUGIN_API getLatencySamples() override { return static_cast<uint32>(gRecord.config.latency); }
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override
    {
        RecordSetup(setup);
        return SingleComponentEffect::setupProcessing(setup);
    }
    tresult PLUGIN_API setProcessing(TBool state) override
    {
        RecordProcessing(state);
        return kResultOk;
    }
    tresult PLUGIN_API setActive(TBool state) override
    {
        // Only activations are counted; a deactivation just goes on to the base class.
        if (state != 0)
            ++gRecord.setActiveTrue;
        return SingleComponentEffect::setActive(state);
    }
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override
    {
        ++gRecord.busActivations;
        return SingleComponentEffect::activateBus(type, dir, index, state);
    }
    tresult PLUGIN_API process(ProcessData& data) override
    {
        Process(data);
        return kResultOk;
    }

    tresult PLUGIN_API getState(IBStream* state) override { return WriteState(state); }
    tresult PLUGIN_API setState(IBStream* state) override { return ReadState(state); }
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override
    {
        // Recorded before the base class sees it, so values for unknown ids are counted as well.
        RecordSetParam(id, value);
        return SingleComponentEffect::setParamNormalized(id, value);
    }
    IPlugView* PLUGIN_API createView(FIDString name) override { return MakeView(name); }

    tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                    UnitID& unitId) override
    {
        // Only channel 0 of the event input leads to the unit with the program list. A program
        // change on another channel therefore finds no parameter.
        if (!gRecord.config.programList || type != kEvent || dir != kInput || busIndex != 0 || channel != 0)
            return kResultFalse;
        unitId = kProgramUnitId;
        return kResultTrue;
    }
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber controller,
                                                   ParamID& id) override
    {
        return MidiAssignment(busIndex, channel, controller, id);
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        // Answered before the base class is asked, so the config can hide the mapping although the
        // class implements it.
        if (FUnknownPrivate::iidEqual(iid, IMidiMapping::iid))
        {
            if (!gRecord.config.midiMapping)
            {
                *obj = nullptr;
                return kNoInterface;
            }
            // The caller gets a reference of its own and will release it. The cast below matters
            // too: the interface has its own place in the object, and the plain this pointer would
            // have the wrong address.
            addRef();
            *obj = static_cast<IMidiMapping*>(this);
            return kResultOk;
        }
        return SingleComponentEffect::queryInterface(iid, obj);
    }
    // Both base classes declare the counting methods. Forwarding them keeps a single count,
    // whichever interface the host holds.
    uint32 PLUGIN_API addRef() override { return SingleComponentEffect::addRef(); }
    uint32 PLUGIN_API release() override { return SingleComponentEffect::release(); }

    // FUnknown is reachable through several bases, so the conversion has to go by way of one
    // interface to be unambiguous.
    static FUnknown* Create(void*) { return static_cast<IAudioProcessor*>(new TestInstrument); }
};

/** The processor of the separate layout; its controller is another class. */
class TestProcessor : public Component, public IAudioProcessor
{
public:
    TestProcessor()
    {
        ++gRecord.processorsMade;
        // Gives the host the id under which it can create the controller from the same factory.
        setControllerClass(kControllerId);
    }

    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        ++gRecord.componentInitialised;
        RecordHostName(context);
        const tresult result = Component::initialize(context);
        if (result == kResultOk)
            AddBuses(audioInputs, audioOutputs, eventInputs);
        return result;
    }
    tresult PLUGIN_API terminate() override
    {
        ++gRecord.componentTerminated;
        return Component::terminate();
    }
    tresult PLUGIN_API connect(IConnectionPoint* other) override
    {
        ++gRecord.connections;
        return Component::connect(other);
    }
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override
    {
        ++gRecord.busActivations;
        return Component::activateBus(type, dir, index, state);
    }

    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                          int32 numOuts) override
    {
        // Accepted unconditionally, as in TestInstrument, so a test sees what was asked for.
        RecordBusArrangements(inputs, numIns, outputs, numOuts);
        return kResultTrue;
    }
    tresult PLUGIN_API getBusArrangement(BusDirection, int32, SpeakerArrangement& arrangement) override
    {
        // Direction and index are not looked at: each query gets stereo.
        arrangement = SpeakerArr::kStereo;
        return kResultTrue;
    }
    tresult PLUGIN_API canProcessSampleSize(int32 size) override
    {
        return size == kSample32 ? kResultTrue : kResultFalse;
    }
    uint32 PLUGIN_API getLatencySamples() override { return static_cast<uint32>(gRecord.config.latency); }
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override
    {
        RecordSetup(setup);
        return kResultOk;
    }
    tresult PLUGIN_API setProcessing(TBool state) override
    {
        RecordProcessing(state);
        return kResultOk;
    }
    tresult PLUGIN_API process(ProcessData& data) override
    {
        Process(data);
        return kResultOk;
    }
    uint32 PLUGIN_API getTailSamples() override { return 0; }
    tresult PLUGIN_API getState(IBStream* state) override { return WriteState(state); }
    // Accepted without reading or counting. In the separate layout stateSetCount thus covers
    // restores of the controller only.
    tresult PLUGIN_API setState(IBStream*) override { return kResultOk; }

    // These macros add IAudioProcessor to the interfaces of Component and settle the reference
    // counting for both bases.
    OBJ_METHODS(TestProcessor, Component)
    DEFINE_INTERFACES
        DEF_INTERFACE(IAudioProcessor)
    END_DEFINE_INTERFACES(Component)
    REFCOUNT_METHODS(Component)

    static FUnknown* Create(void*) { return static_cast<IAudioProcessor*>(new TestProcessor); }
};

/** The controller of the separate layout. */
class TestController : public EditControllerEx1, public IMidiMapping
{
public:
    TestController() { ++gRecord.controllersMade; }

    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        ++gRecord.controllerInitialised;
        const tresult result = EditControllerEx1::initialize(context);
        if (result != kResultOk)
            return result;
        AddParameters(parameters);
        AddUnits(*this);
        gController = this;
        return kResultOk;
    }
    tresult PLUGIN_API terminate() override
    {
        ++gRecord.controllerTerminated;
        if (gController == this)
            gController = nullptr;
        return EditControllerEx1::terminate();
    }
    ParamValue PLUGIN_API getParamNormalized(ParamID id) override
    {
        ++gRecord.getParamCount;
        // The same config switches as in TestInstrument, so a test of unset or late values works
        // with either layout.
        const ParamValue value = static_cast<int32>(id) == gRecord.config.unsetParameter
                                     ? -1.0
                                     : EditControllerEx1::getParamNormalized(id);
        if (static_cast<int32>(id) == gRecord.config.landingParameter)
        {
            gRecord.config.landingParameter = -1;
            EditControllerEx1::setParamNormalized(id, gRecord.config.landingValue);
        }
        return value;
    }
    tresult PLUGIN_API connect(IConnectionPoint* other) override
    {
        ++gRecord.connections;
        return EditControllerEx1::connect(other);
    }
    // The processor's state is accepted unread, so only setState leaves a trace in the record.
    tresult PLUGIN_API setComponentState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getState(IBStream* state) override { return WriteState(state); }
    tresult PLUGIN_API setState(IBStream* state) override { return ReadState(state); }
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override
    {
        RecordSetParam(id, value);
        return EditControllerEx1::setParamNormalized(id, value);
    }
    IPlugView* PLUGIN_API createView(FIDString name) override { return MakeView(name); }
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber controller,
                                                   ParamID& id) override
    {
        return MidiAssignment(busIndex, channel, controller, id);
    }

    OBJ_METHODS(TestController, EditControllerEx1)
    DEFINE_INTERFACES
        DEF_INTERFACE(IMidiMapping)
    END_DEFINE_INTERFACES(EditControllerEx1)
    REFCOUNT_METHODS(EditControllerEx1)

    static FUnknown* Create(void*) { return static_cast<IEditController*>(new TestController); }
};

// Builds the factory for the configured layout. The layout is read here and nowhere else, so it
// has to be set before the host first asks for the factory.
IPluginFactory* MakeFactory()
{
    static const PFactoryInfo info("Corvane", "https://corvane.example", "mailto:test@corvane.example",
                                   PFactoryInfo::kUnicode);
    auto* factory = new CPluginFactory(info);
    const PClassInfo2 instrument(kInstrumentId, PClassInfo::kManyInstances, kVstAudioEffectClass, "Test Instrument",
                                 0, "Instrument", "Corvane", "1.2.3.4", kVstVersionString);
    const PClassInfo2 processor(kProcessorId, PClassInfo::kManyInstances, kVstAudioEffectClass, "Test Processor", 0,
                                "Instrument", "Corvane", "1.2.3.4", kVstVersionString);
    const PClassInfo2 controller(kControllerId, PClassInfo::kManyInstances, kVstComponentControllerClass,
                                 "Test Controller", 0, "", "Corvane", "1.2.3.4", kVstVersionString);
    // The version differs from that of the other classes, so a test can tell whether the host took
    // its information from this class.
    const PClassInfo2 helper(kHelperId, PClassInfo::kManyInstances, kVstComponentControllerClass, "Test Helper", 0, "",
                             "Corvane", "9.9.9.9", kVstVersionString);
    PClassInfo2 otherInstrument = instrument;
    // Same id and name but another category. strncpy fills the rest of the field with zeros, so
    // nothing of the longer old text remains.
    std::strncpy(otherInstrument.category, "Other Class", sizeof(otherInstrument.category));
    switch (gRecord.config.layout)
    {
    case FactoryLayout::eSingleObject:
        factory->registerClass(&instrument, &TestInstrument::Create);
        // A second class beside the instrument, so a host has to pick by category and not by the
        // mere number of classes.
        factory->registerClass(&helper, &TestController::Create);
        break;
    case FactoryLayout::eSeparateController:
        factory->registerClass(&processor, &TestProcessor::Create);
        factory->registerClass(&controller, &TestController::Create);
        break;
    case FactoryLayout::eNoAudioModuleClass:
        // Neither of these two has the audio effect category, and the instrument's id is present
        // all the same.
        factory->registerClass(&helper, &TestController::Create);
        factory->registerClass(&otherInstrument, &TestInstrument::Create);
        break;
    }
    return factory;
}
} // namespace

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

TEST_MODULE_EXPORT bool ModuleEntry(void*)
{
    // Counted even when the entry is made to fail, so a test can see that the host did call it.
    ++gRecord.moduleEntries;
    return !gRecord.config.moduleEntryFails;
}

TEST_MODULE_EXPORT bool ModuleExit()
{
    ++gRecord.moduleExits;
    return true;
}

TEST_MODULE_EXPORT IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // Later callers share the first factory and get a reference each; the first caller receives
    // the one the factory was created with.
    if (gPluginFactory != nullptr)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    gPluginFactory = MakeFactory();
    return gPluginFactory;
}

TEST_MODULE_EXPORT TestModuleRecord* TestModule_Record()
{
    // The address of the module's own data, valid only while the module is loaded.
    return &gRecord;
}

TEST_MODULE_EXPORT tresult TestModule_Edit(EditKind kind, ParamID id, double value)
{
    // Without an initialised controller, or before the host has set its component handler, no edit
    // can be passed on.
    if (gController == nullptr || gController->getComponentHandler() == nullptr)
        return kResultFalse;
    switch (kind)
    {
    case EditKind::eBegin:
        return gController->beginEdit(id);
    case EditKind::ePerform:
        // The controller takes the value before the host hears of it, so a host that reads the
        // parameter back gets the new value. The call is recorded, so each ePerform raises
        // setParamCount by one.
        gController->setParamNormalized(id, value);
        return gController->performEdit(id, value);
    case EditKind::eEnd:
        return gController->endEdit(id);
    case EditKind::eRestart:
        // For a restart the id argument carries the restart flags and value is not used.
        return gController->getComponentHandler()->restartComponent(static_cast<int32>(id));
    }
    return kResultFalse;
}
