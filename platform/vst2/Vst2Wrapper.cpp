/*
 * Presents a VST3 plug-in instance to a VST2 host as an AEffect. Create builds a wrapper whose
 * Init finds the class, obtains its interfaces and fills in the AEffect, whose static callbacks
 * lead back to the wrapper through the effect's object field. MIDI events and controller changes
 * are queued as they arrive, while host and editor parameter values wait separately.
 * ProcessReplacing gathers all of it into one ProcessData, runs the processor and empties the
 * queues. A count of restored chunks is stamped on each waiting value, so that one older than the
 * last restored state is not played over it. The host must switch the mains on before audio is
 * processed; until then the outputs are silent.
 */
#include "platform/vst2/Vst2Wrapper.h"

#include "platform/vst2/Vst2EditorFrame.h"

#include <base/source/fobject.h>
#include <pluginterfaces/base/ustring.h>
#include <public.sdk/source/common/memorystream.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

namespace Corvane::Vst2
{

// Defines the interface's iid, which Init passes to queryInterface. The definition belongs in one
// source file of the program only, or the linker finds it twice.
DEF_CLASS_IID(IVst2HostLink)

namespace
{
using namespace Steinberg;

/** The host context the instance is initialised with: the instance knows
    it runs in this wrapper by its name. */
class HostContext : public FObject, public Vst::IHostApplication
{
public:
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        UString128("VST2 Wrapper").copyTo(name, 128);
        return kResultOk;
    }

    // Offers no host objects. The out pointer is nulled first, so a caller that ignores the result
    // does not read an old pointer.
    tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        return kResultFalse;
    }

    // Reference counting comes from FObject, which starts at one reference. That first reference
    // belongs to whoever called new: here the wrapper, which releases it in its destructor.
    OBJ_METHODS(HostContext, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Vst::IHostApplication)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)
};

// Channel pressure and pitch bend have controller numbers above the 0 to 127 of MIDI control
// changes, so all three kinds can share AddControllerChange without clashing.
constexpr Vst::CtrlNumber kChannelPressure = Vst::kAfterTouch;
constexpr Vst::CtrlNumber kPitchBend = Vst::kPitchBend;
// Capacity of the transfer that carries host parameter values to the next processed block; it
// limits queued changes, not parameters.
constexpr std::int32_t kMaxHostChanges = 4096;
constexpr std::int32_t kMidiChannels = 16;

/** "3.1.4.2" → 3142 (each part one decimal place, from thousands down). */
std::int32_t VersionNumber(const char* text)
{
    // Parts that sscanf does not reach stay zero: "2.5" gives 2000 + 500 = 2500, and text without
    // a leading number gives 0.
    int parts[4] = {0, 0, 0, 0};
    std::sscanf(text, "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
    return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10 + parts[3];
}

/** Copies text into a host buffer of `size` bytes, cut and terminated. */
VstIntPtr CopyText(const std::string& text, void* ptr, std::size_t size)
{
    if (ptr == nullptr)
        return 0;
    auto* destination = static_cast<char*>(ptr);
    // One byte is kept for the terminator. With size 8 the nine characters of "Resonance" are cut
    // to min(9, 7) = 7, giving "Resonan" and a zero in the eighth byte. The size must be at least
    // 1, as size - 1 is unsigned.
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
    return 1;
}

// Sums the channels over the audio buses of one direction, since VST2 knows a flat list of
// channels and no buses. Two stereo outputs give 4. A bus whose info can't be read adds nothing.
std::int32_t ChannelCount(Vst::IComponent* component, Vst::BusDirection direction)
{
    std::int32_t channels = 0;
    const int32 buses = component->getBusCount(Vst::kAudio, direction);
    for (int32 i = 0; i < buses; ++i)
    {
        Vst::BusInfo info{};
        if (component->getBusInfo(Vst::kAudio, direction, i, info) == kResultOk)
            channels += info.channelCount;
    }
    return channels;
}

// The way back from the C callbacks to the instance. It relies on the constructor having stored
// exactly a Vst2Wrapper pointer in object, because the cast from void* is unchecked.
Vst2Wrapper* FromEffect(AEffect* effect)
{
    return effect != nullptr ? static_cast<Vst2Wrapper*>(effect->object) : nullptr;
}
} // namespace

// Returns the effect for the host to keep, or null on failure. On success the wrapper owns itself
// from here on and is deleted when the host sends effClose.
AEffect* Vst2Wrapper::Create(IPluginFactory* factory, const TUID classId, std::int32_t uniqueId,
                             audioMasterCallback audioMaster, ClosedHook closed, void* closedContext,
                             EditorHook editorShown)
{
    if (factory == nullptr || audioMaster == nullptr)
        return nullptr;
    auto* wrapper = new (std::nothrow) Vst2Wrapper(audioMaster, uniqueId);
    if (wrapper == nullptr)
        return nullptr;
    // Init may stop halfway and leaves its clean-up to the destructor, which releases whatever was
    // obtained by then.
    if (!wrapper->Init(factory, classId))
    {
        delete wrapper;
        return nullptr;
    }
    // The hooks are stored only after Init has succeeded, so a failed creation never reports a
    // close.
    wrapper->mClosed = closed;
    wrapper->mClosedContext = closedContext;
    wrapper->mEditorShown = editorShown;
    return wrapper->GetEffect();
}

/** The controller's edits, told to the VST2 host as automation. */
class Vst2Wrapper::ComponentHandler : public FObject, public Vst::IComponentHandler
{
public:
    explicit ComponentHandler(Vst2Wrapper& wrapper) : mWrapper(wrapper) {}

    tresult PLUGIN_API beginEdit(Vst::ParamID id) override { return Tell(audioMasterBeginEdit, id, 0.0f); }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        // The controller speaks in parameter ids, the VST2 host in positions. An unknown id is
        // refused before anything is stored or told to the host.
        const std::int32_t index = mWrapper.ParameterIndex(id);
        if (index < 0)
            return kInvalidArgument;
        // A VST2 host records the edit but does not set it back: the
        // processor takes it as it takes the host's values.
        mWrapper.mEditorEdits.Set(static_cast<std::size_t>(index), value,
                                  mWrapper.mChunksRestored.load(std::memory_order_acquire));
        mWrapper.mAudioMaster(&mWrapper.mEffect, audioMasterAutomate, index, 0, nullptr, static_cast<float>(value));
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override { return Tell(audioMasterEndEdit, id, 0.0f); }
    // VST2 has no counterpart for the restart flags, so they are ignored and the host is simply
    // asked to refresh its display.
    tresult PLUGIN_API restartComponent(int32) override
    {
        mWrapper.mAudioMaster(&mWrapper.mEffect, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
        return kResultOk;
    }

    OBJ_METHODS(ComponentHandler, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Vst::IComponentHandler)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    // Shared path for the begin and end of an edit, which differ only in opcode. The host gets the
    // parameter's position, or no call at all if the id is unknown.
    tresult Tell(std::int32_t opcode, Vst::ParamID id, float value)
    {
        const std::int32_t index = mWrapper.ParameterIndex(id);
        if (index < 0)
            return kInvalidArgument;
        mWrapper.mAudioMaster(&mWrapper.mEffect, opcode, index, 0, nullptr, value);
        return kResultOk;
    }

    // A plain reference that keeps nothing alive. The wrapper's destructor therefore takes the
    // handler away from the controller before the wrapper is gone.
    Vst2Wrapper& mWrapper;
};

// Fills only the parts of the effect that do not depend on the plug-in. The parameter and channel
// counts and the version follow at the end of Init, once the component can be asked.
Vst2Wrapper::Vst2Wrapper(audioMasterCallback audioMaster, std::int32_t uniqueId) : mAudioMaster(audioMaster)
{
    mEffect.magic = kEffectMagic;
    mEffect.dispatcher = &DispatcherCallback;
    mEffect.process = [](AEffect*, float**, float**, std::int32_t) {}; // the accumulating form is not offered
    mEffect.setParameter = &SetParameterCallback;
    mEffect.getParameter = &GetParameterCallback;
    mEffect.processReplacing = &ProcessReplacingCallback;
    mEffect.processDoubleReplacing = &ProcessDoubleReplacingCallback;
    // The chunk flag makes the host save and restore state through effGetChunk and effSetChunk
    // instead of parameter by parameter. Double precision is not announced.
    mEffect.flags = effFlagsHasEditor | effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks;
    mEffect.ioRatio = 1.0f;
    mEffect.object = this;
    mEffect.uniqueID = uniqueId;
}

Vst2Wrapper::~Vst2Wrapper()
{
    // A host may close the instance with its editor open.
    CloseEditor();
    if (mFrame != nullptr)
        mFrame->release();
    // Processing has to stop before terminate: a VST3 component is deactivated first.
    if (mActive.load())
        SetMains(false);
    // The handler and the host link both point into this wrapper. They are withdrawn while the
    // component still lives, so that it can't call back during terminate.
    if (mController != nullptr)
        mController->setComponentHandler(nullptr);
    if (mLink != nullptr)
        mLink->SetVst2Host(nullptr, nullptr);
    // terminate is the counterpart of initialize, so it is skipped if Init failed before or during
    // initialize.
    if (mInitialised && mComponent != nullptr)
        mComponent->terminate();
    // Every interface here was obtained with its own reference, so each is released once. The
    // handler and host context go last, after the objects that may have used them.
    if (mLink != nullptr)
        mLink->release();
    if (mMidiMapping != nullptr)
        mMidiMapping->release();
    if (mController != nullptr)
        mController->release();
    if (mProcessor != nullptr)
        mProcessor->release();
    if (mComponent != nullptr)
        mComponent->release();
    if (mComponentHandler != nullptr)
        mComponentHandler->release();
    if (mHostContext != nullptr)
        mHostContext->release();
}

// Order matters: find the class, create it, query its interfaces, initialise it, and only then ask
// for buses and parameters, which a VST3 component may set up during initialize. Returning false
// leaves partial work for the destructor.
bool Vst2Wrapper::Init(IPluginFactory* factory, const TUID classId)
{
    // The factory's vendor is only the default; a non-empty vendor in the class entry replaces it
    // further down.
    PFactoryInfo factoryInfo;
    if (factory->getFactoryInfo(&factoryInfo) == kResultOk)
        mVendor = factoryInfo.vendor;

    bool found = false;
    FUnknownPtr<IPluginFactory2> factory2(factory);
    for (int32 i = 0; i < factory->countClasses() && !found; ++i)
    {
        PClassInfo2 info2;
        PClassInfo info;
        // The extended class info is preferred because it holds vendor and version. Without it the
        // plain info still gives the name, and the version keeps its initial value.
        if (factory2 && factory2->getClassInfo2(i, &info2) == kResultOk)
        {
            if (!FUnknownPrivate::iidEqual(info2.cid, classId))
                continue;
            mName = info2.name;
            if (info2.vendor[0] != '\0')
                mVendor = info2.vendor;
            mVendorVersion = VersionNumber(info2.version);
            found = true;
        }
        else if (factory->getClassInfo(i, &info) == kResultOk && FUnknownPrivate::iidEqual(info.cid, classId))
        {
            mName = info.name;
            found = true;
        }
    }
    if (!found)
        return false;

    void* component = nullptr;
    if (factory->createInstance(classId, Vst::IComponent::iid, &component) != kResultOk || component == nullptr)
        return false;
    mComponent = static_cast<Vst::IComponent*>(component);
    // The audio processor is required. The controller, MIDI mapping and host link queried after it
    // are optional: their pointers stay null if the component does not offer them, and later code
    // tests for that.
    void* processor = nullptr;
    if (mComponent->queryInterface(Vst::IAudioProcessor::iid, &processor) != kResultOk)
        return false;
    mProcessor = static_cast<Vst::IAudioProcessor*>(processor);
    // The controller is queried from the component itself, so only a plug-in that combines both in
    // one object has parameters here.
    void* controller = nullptr;
    if (mComponent->queryInterface(Vst::IEditController::iid, &controller) == kResultOk)
        mController = static_cast<Vst::IEditController*>(controller);
    void* mapping = nullptr;
    if (mComponent->queryInterface(Vst::IMidiMapping::iid, &mapping) == kResultOk)
        mMidiMapping = static_cast<Vst::IMidiMapping*>(mapping);
    void* link = nullptr;
    if (mComponent->queryInterface(IVst2HostLink::iid, &link) == kResultOk)
        mLink = static_cast<IVst2HostLink*>(link);

    mHostContext = static_cast<Vst::IHostApplication*>(new HostContext());
    if (mComponent->initialize(mHostContext) != kResultOk)
        return false;
    // From here on the destructor must call terminate, even if a later step fails.
    mInitialised = true;
    // The link gets the effect's address, which stays valid because the effect is a member of this
    // heap object. The destructor clears it again.
    if (mLink != nullptr)
        mLink->SetVst2Host(&mEffect, mAudioMaster);

    // Every audio and event bus is switched on, as the channel counts given to the host below
    // cover all audio buses.
    for (const Vst::MediaType type : {Vst::kAudio, Vst::kEvent})
        for (const Vst::BusDirection direction : {Vst::kInput, Vst::kOutput})
            for (int32 bus = 0; bus < mComponent->getBusCount(type, direction); ++bus)
                mComponent->activateBus(type, direction, bus, true);

    if (mController != nullptr)
    {
        // Stopping at the first failure, instead of skipping it, keeps a position in mParameterIds
        // equal to the controller's own index. Other methods rely on this and pass the host's
        // index straight to getParameterInfo.
        const int32 count = mController->getParameterCount();
        for (int32 i = 0; i < count; ++i)
        {
            Vst::ParameterInfo info{};
            if (mController->getParameterInfo(i, info) != kResultOk)
                break;
            // emplace keeps the first entry, so if an id occurs twice, looking it up gives its
            // first position, while both positions still lead to the id.
            mParameterIndices.emplace(info.id, static_cast<std::int32_t>(mParameterIds.size()));
            mParameterIds.push_back(info.id);
        }
        mComponentHandler = new ComponentHandler(*this);
        mController->setComponentHandler(mComponentHandler);
    }
    mInputChanges.setMaxParameters(static_cast<int32>(std::max<std::size_t>(mParameterIds.size(), 1)));
    mHostChanges.setMaxParameters(kMaxHostChanges);
    mEditorEdits.Resize(mParameterIds.size());
    // Prepared for zero samples, so that no sample buffers are allocated: ProcessReplacing puts
    // the host's own channel pointers in for each block.
    mProcessData.prepare(*mComponent, 0, Vst::kSample32);
    mProcessData.inputEvents = &mEvents;
    mProcessData.inputParameterChanges = &mInputChanges;
    mProcessData.processContext = &mProcessContext;

    // Without a controller the id list is empty, so the host sees no parameters and ParameterId
    // refuses every index. That is why code after a successful ParameterId uses mController
    // without a null test.
    mEffect.numParams = static_cast<std::int32_t>(mParameterIds.size());
    mEffect.numInputs = ChannelCount(mComponent, Vst::kInput);
    mEffect.numOutputs = ChannelCount(mComponent, Vst::kOutput);
    mEffect.version = mVendorVersion;
    return true;
}

// Answers the host's opcodes; 0 stands for unknown or unsupported requests. Once effClose has run,
// neither the wrapper nor its effect may be used.
VstIntPtr Vst2Wrapper::Dispatch(std::int32_t opcode, std::int32_t index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
        case effOpen:
            return 0;
        case effClose:
        {
            // The hook and its context are copied to locals because the members are gone after
            // delete this. The hook runs last, when the instance has been fully released.
            const ClosedHook closed = mClosed;
            void* const context = mClosedContext;
            delete this;
            if (closed != nullptr)
                closed(context);
            return 1;
        }
        case effGetPlugCategory:
            return kPlugCategSynth;
        case effGetEffectName:
            return CopyText(mName, ptr, kVstMaxEffectNameLen);
        case effGetVendorString:
            return CopyText(mVendor, ptr, kVstMaxVendorStrLen);
        case effGetProductString:
            return CopyText(mName, ptr, kVstMaxProductStrLen);
        case effGetVendorVersion:
            return mVendorVersion;
        case effGetVstVersion:
            return kVstVersion;
        case effGetParamName:
        case effGetParamLabel:
        case effGetParamDisplay:
            return GetParameterText(opcode, index, ptr);
        case effGetParameterProperties:
            return GetParameterProperties(index, static_cast<VstParameterProperties*>(ptr));
        case effCanBeAutomated:
        {
            Vst::ParamID id = 0;
            Vst::ParameterInfo info{};
            if (!ParameterId(index, id) || mController->getParameterInfo(index, info) != kResultOk)
                return 0;
            // The link can declare a parameter automatable for VST2 even if its VST3 flags do not
            // say so.
            return (info.flags & Vst::ParameterInfo::kCanAutomate) != 0 ||
                           (mLink != nullptr && mLink->IsVst2Automatable(id))
                       ? 1
                       : 0;
        }
        // Sample rate and block size are only stored here; they reach the processor when the mains
        // are next switched on. Values that are not positive leave the previous setting in place.
        case effSetSampleRate:
            if (opt > 0.0f)
                mSampleRate = opt;
            return 0;
        case effSetBlockSize:
            if (value > 0)
                mBlockSize = static_cast<std::int32_t>(value);
            return 0;
        case effMainsChanged:
            SetMains(value != 0);
            return 0;
        case effProcessEvents:
            ProcessEvents(static_cast<const VstEvents*>(ptr));
            return 1;
        case effGetChunk:
            return GetChunk(static_cast<void**>(ptr));
        case effSetChunk:
            return SetChunk(ptr, value);
        case effCanDo:
        {
            if (ptr == nullptr)
                return 0;
            // string_view compares the characters; comparing the raw pointers would not.
            const std::string_view what(static_cast<const char*>(ptr));
            return what == "receiveVstEvents" || what == "receiveVstMidiEvent" ? kVstCanDoYes : 0;
        }
        case effEditGetRect:
            return GetEditorRect(static_cast<ERect**>(ptr));
        case effEditOpen:
            return OpenEditor(ptr);
        case effEditClose:
            CloseEditor();
            return 1;
        case effEditIdle:
            // The instance's own message thread runs the editor; the host's
            // thread makes the size requests.
            AskPendingEditorSize();
            return 0;
        case effVendorSpecific:
            return mLink != nullptr ? mLink->HandleVst2VendorRequest(index, value, ptr) : 0;
        default:
            return 0;
    }
}

// Guards every index that comes from the host. On false, id is left untouched.
bool Vst2Wrapper::ParameterId(std::int32_t index, Vst::ParamID& id) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mParameterIds.size())
        return false;
    id = mParameterIds[static_cast<std::size_t>(index)];
    return true;
}

std::int32_t Vst2Wrapper::ParameterIndex(Vst::ParamID id) const
{
    const auto found = mParameterIndices.find(id);
    return found != mParameterIndices.end() ? found->second : -1;
}

VstIntPtr Vst2Wrapper::GetParameterText(std::int32_t opcode, std::int32_t index, void* ptr)
{
    Vst::ParamID id = 0;
    if (ptr == nullptr || !ParameterId(index, id))
        return 0;
    std::string text;
    if (opcode == effGetParamDisplay)
    {
        // The controller formats its current value, so the text matches what GetParameter returns.
        // If formatting fails the host gets an empty string, and the call still reports success.
        Vst::String128 display{};
        if (mController->getParamStringByValue(id, mController->getParamNormalized(id), display) == kResultOk)
        {
            char narrow[128] = {};
            UString(display, 128).toAscii(narrow, 128);
            text = narrow;
        }
    }
    else
    {
        Vst::ParameterInfo info{};
        if (mController->getParameterInfo(index, info) != kResultOk)
            return 0;
        char narrow[128] = {};
        UString(opcode == effGetParamName ? info.title : info.units, 128).toAscii(narrow, 128);
        text = narrow;
        // NKS hosts show semitone units in their short form.
        if (opcode == effGetParamLabel && text.find("semitone") != std::string::npos && mLink != nullptr &&
            mLink->IsVst2NksHost())
            text = "semi";
    }
    return CopyText(text, ptr, kVstMaxParamStrLen);
}

VstIntPtr Vst2Wrapper::GetParameterProperties(std::int32_t index, VstParameterProperties* properties)
{
    Vst::ParamID id = 0;
    Vst::ParameterInfo info{};
    if (properties == nullptr || !ParameterId(index, id) || mController->getParameterInfo(index, info) != kResultOk)
        return 0;
    *properties = VstParameterProperties{};
    const auto narrow = [](Vst::String128& text) {
        char bytes[128] = {};
        UString(text, 128).toAscii(bytes, 128);
        return std::string(bytes);
    };
    CopyText(narrow(info.title), properties->label, kVstMaxLabelLen);
    CopyText(narrow(info.shortTitle), properties->shortLabel, kVstMaxShortLabelLen);
    properties->flags = kVstParameterSupportsDisplayIndex;
    // The field is 16 bits wide, so a larger index is held at 32767 instead of wrapping to a
    // negative number.
    properties->displayIndex = static_cast<std::int16_t>(std::min<std::int32_t>(index, std::numeric_limits<std::int16_t>::max()));
    // stepCount is the number of steps, one less than the number of values: 1 is a switch, 4 gives
    // the integers 0 to 4, and 0 means continuous, which the host may ramp.
    if (info.stepCount == 1)
        properties->flags |= kVstParameterIsSwitch;
    else if (info.stepCount > 1)
    {
        properties->flags |= kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
        properties->minInteger = 0;
        properties->maxInteger = info.stepCount;
        properties->stepInteger = 1;
        properties->largeStepInteger = 1;
    }
    else
        properties->flags |= kVstParameterCanRamp;
    return 1;
}

// The value goes two ways: to the controller at once, so that GetParameter and the display follow,
// and through mHostChanges to the processor at the next block.
void Vst2Wrapper::SetParameter(std::int32_t index, float value)
{
    Vst::ParamID id = 0;
    if (!ParameterId(index, id))
        return;
    // VST3 normalised values lie in 0 to 1, so 1.5 from the host becomes 1.0.
    const double normalized = std::clamp(static_cast<double>(value), 0.0, 1.0);
    mController->setParamNormalized(id, normalized);
    // Host changes play from a block's start: the ring's offset carries the
    // count of chunks restored when the value was set instead.
    mHostChanges.addChange(id, normalized, static_cast<int32>(mChunksRestored.load(std::memory_order_acquire)));
}

float Vst2Wrapper::GetParameter(std::int32_t index)
{
    Vst::ParamID id = 0;
    return ParameterId(index, id) ? static_cast<float>(mController->getParamNormalized(id)) : 0.0f;
}

// Does nothing if the state is already as asked, so repeated host calls do not set the processor
// up twice.
void Vst2Wrapper::SetMains(bool on)
{
    if (on == mActive.load())
        return;
    if (on)
    {
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, mBlockSize, mSampleRate};
        // VST3 wants the setup while the component is inactive, then setActive, then
        // setProcessing. The flag is raised last, so ProcessReplacing does not call the processor
        // before it is ready.
        mProcessor->setupProcessing(setup);
        mComponent->setActive(true);
        mProcessor->setProcessing(true);
        mActive.store(true);
    }
    else
    {
        // The reverse order: the flag falls first, so blocks that begin afterwards only get
        // silence.
        mActive.store(false);
        mProcessor->setProcessing(false);
        mComponent->setActive(false);
        // Notes and controller points still queued belong to blocks that will not come; left in
        // place they would sound when processing starts again.
        mEvents.clear();
        mInputChanges.clearQueue();
    }
}

// Queues the MIDI events the host sends ahead of a block. Nothing is played here: the events wait
// in mEvents and the controller points in mInputChanges until ProcessReplacing.
void Vst2Wrapper::ProcessEvents(const VstEvents* events)
{
    if (events == nullptr)
        return;
    for (std::int32_t i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* event = events->events[i];
        if (event == nullptr || event->type != kVstMidiType)
            continue;
        // VstMidiEvent starts with the same fields as VstEvent, so the cast holds once the type
        // has been checked.
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        const auto status = static_cast<std::uint8_t>(midi->midiData[0]);
        const auto data1 = static_cast<std::uint8_t>(midi->midiData[1] & 0x7F);
        const auto data2 = static_cast<std::uint8_t>(midi->midiData[2] & 0x7F);
        // The low four bits of the status are the channel, the high four the message: 0x93 is a
        // note-on (0x90) on channel index 3.
        const auto channel = static_cast<std::int16_t>(status & 0x0F);
        // A negative offset would lie before the block, so it is moved to the first sample.
        const std::int32_t offset = std::max(midi->deltaFrames, 0);
        Vst::Event out{};
        out.busIndex = 0;
        out.sampleOffset = offset;
        switch (status & 0xF0)
        {
            case 0x90:
                // By MIDI convention a note-on with velocity 0 is a note-off, so it falls through
                // to that case. Treated as a note-on it would leave the note hanging.
                if (data2 > 0)
                {
                    out.type = Vst::Event::kNoteOnEvent;
                    // The note id is -1, meaning none: VST2 notes are told apart by channel and
                    // pitch alone.
                    out.noteOn = {channel, static_cast<int16>(data1), 0.0f, data2 / 127.0f, 0, -1};
                    mEvents.addEvent(out);
                    break;
                }
                [[fallthrough]];
            case 0x80:
                out.type = Vst::Event::kNoteOffEvent;
                out.noteOff = {channel, static_cast<int16>(data1), data2 / 127.0f, -1, 0.0f};
                mEvents.addEvent(out);
                break;
            case 0xA0:
                out.type = Vst::Event::kPolyPressureEvent;
                out.polyPressure = {channel, static_cast<int16>(data1), data2 / 127.0f, -1};
                mEvents.addEvent(out);
                break;
            case 0xB0:
                AddControllerChange(channel, data1, data2 / 127.0, offset);
                break;
            case 0xD0:
                AddControllerChange(channel, kChannelPressure, data1 / 127.0, offset);
                break;
            case 0xE0:
                // The two 7-bit halves make a 14-bit value, high half second. The centre, 0 and
                // 64, gives 64 * 128 = 8192, and 8192 / 16383 is about 0.5; 127 and 127 give
                // exactly 1.
                AddControllerChange(channel, kPitchBend, ((data2 << 7) | data1) / 16383.0, offset);
                break;
            default:
                break;
        }
    }
}

// VST3 has no controller events on input, so the plug-in's mapping turns the controller into a
// parameter, whose value is queued at the event's sample. Controllers without an assigned
// parameter are dropped.
void Vst2Wrapper::AddControllerChange(std::int32_t channel, Vst::CtrlNumber controller, double value,
                                      std::int32_t sampleOffset)
{
    if (mMidiMapping == nullptr || channel < 0 || channel >= kMidiChannels)
        return;
    Vst::ParamID id = 0;
    if (mMidiMapping->getMidiControllerAssignment(0, static_cast<int16>(channel), controller, id) != kResultTrue)
        return;
    int32 queueIndex = 0;
    if (Vst::IParamValueQueue* queue = mInputChanges.addParameterData(id, queueIndex))
        queue->addPoint(sampleOffset, value, queueIndex);
}

// Rebuilds the process context for each block from the host's answer. It starts empty, so a field
// the host no longer marks as valid can't linger from the block before.
void Vst2Wrapper::ReadHostTime()
{
    mProcessContext = {};
    mProcessContext.sampleRate = mSampleRate;
    const VstIntPtr answer = mAudioMaster(&mEffect, audioMasterGetTime, 0,
                                          kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid, nullptr, 0.0f);
    const auto* time = reinterpret_cast<const VstTimeInfo*>(answer);
    // A host may give no time info. The context then holds just the stored sample rate, with no
    // transport or tempo flags set.
    if (time == nullptr)
        return;
    mProcessContext.projectTimeSamples = static_cast<Vst::TSamples>(time->samplePos);
    // The rate in the host's answer takes precedence over the one stored by effSetSampleRate, if
    // it is positive.
    if (time->sampleRate > 0.0)
        mProcessContext.sampleRate = time->sampleRate;
    if ((time->flags & kVstTransportPlaying) != 0)
        mProcessContext.state |= Vst::ProcessContext::kPlaying;
    if ((time->flags & kVstPpqPosValid) != 0)
    {
        mProcessContext.projectTimeMusic = time->ppqPos;
        mProcessContext.barPositionMusic = time->barStartPos;
        mProcessContext.state |= Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid;
    }
    if ((time->flags & kVstTempoValid) != 0)
    {
        mProcessContext.tempo = time->tempo;
        mProcessContext.state |= Vst::ProcessContext::kTempoValid;
    }
    if ((time->flags & kVstTimeSigValid) != 0)
    {
        mProcessContext.timeSigNumerator = time->timeSigNumerator;
        mProcessContext.timeSigDenominator = time->timeSigDenominator;
        mProcessContext.state |= Vst::ProcessContext::kTimeSigValid;
    }
}

// Runs one block: channel pointers, then parameter changes, then host time, then the processor.
// The queues are emptied after process, even if it failed, so that nothing plays twice.
void Vst2Wrapper::ProcessReplacing(float** inputs, float** outputs, std::int32_t sampleFrames)
{
    if (!mActive.load() || outputs == nullptr || sampleFrames <= 0)
    {
        ClearOutputs(outputs, sampleFrames);
        return;
    }
    // Spreads the host's flat channel list over the buses. With two stereo outputs, bus 0 gets
    // outputs[0] and [1], and bus 1 gets [2] and [3]. ChannelCount walks the buses in the same
    // order, which keeps this in step with numOutputs.
    std::int32_t next = 0;
    for (int32 bus = 0; bus < mProcessData.numOutputs; ++bus)
        for (int32 c = 0; c < mProcessData.outputs[bus].numChannels; ++c, ++next)
            mProcessData.setChannelBuffer(Vst::kOutput, bus, c, outputs[next]);
    next = 0;
    for (int32 bus = 0; bus < mProcessData.numInputs; ++bus)
        for (int32 c = 0; c < mProcessData.inputs[bus].numChannels; ++c, ++next)
            mProcessData.setChannelBuffer(Vst::kInput, bus, c, inputs != nullptr ? inputs[next] : nullptr);

    TakeHostChanges();
    ReadHostTime();
    mProcessData.numSamples = sampleFrames;
    // A failed process may leave anything in the buffers, so they are silenced.
    if (mProcessor->process(mProcessData) != kResultOk)
        ClearOutputs(outputs, sampleFrames);
    mEvents.clear();
    mInputChanges.clearQueue();
}

// Moves waiting host values and editor edits into the block's parameter changes, all at sample 0.
void Vst2Wrapper::TakeHostChanges()
{
    // A value set before a chunk restored since is dropped: the chunk holds
    // the value in force, which the controller shows and saves.
    const std::uint32_t restored = mChunksRestored.load(std::memory_order_acquire);
    const auto take = [&](Vst::ParamID id, Vst::ParamValue value, std::uint32_t stamp) {
        // The difference is read as signed, so the test survives the counter wrapping round.
        // Restored 4 and stamp 3 give 1, and the value is dropped; stamp 4 gives 0, and it is
        // kept. A stamp ahead of restored, from a chunk restored just after the load, gives -1 and
        // is kept too.
        if (static_cast<std::int32_t>(restored - stamp) > 0)
            return;
        int32 index = 0;
        if (Vst::IParamValueQueue* queue = mInputChanges.addParameterData(id, index))
            queue->addPoint(0, value, index);
    };
    Vst::ParamID id = 0;
    Vst::ParamValue value = 0.0;
    // The stamp comes back in the place of the sample offset, where SetParameter put it. It must
    // not be used as a position in the block.
    int32 stamp = 0;
    while (mHostChanges.getNextChange(id, value, stamp))
        take(id, value, static_cast<std::uint32_t>(stamp));
    mEditorEdits.TakeEach([&](std::size_t index, double edited, std::uint32_t editStamp) {
        take(mParameterIds[index], edited, editStamp);
    });
}

VstIntPtr Vst2Wrapper::GetChunk(void** data)
{
    if (data == nullptr)
        return 0;
    *data = nullptr;
    auto* stream = new MemoryStream();
    VstIntPtr size = 0;
    if (mComponent->getState(stream) == kResultOk)
    {
        const auto bytes = static_cast<std::size_t>(stream->getSize());
        // The host gets a pointer into mChunk, not a copy to free. It stays valid until the next
        // GetChunk or the end of the wrapper, which is why the bytes are moved out of the
        // temporary stream.
        mChunk.assign(stream->getData(), stream->getData() + bytes);
        *data = mChunk.data();
        size = static_cast<VstIntPtr>(bytes);
    }
    stream->release();
    return size;
}

// Restores the component's state from the host's bytes; 1 means accepted, 0 refused.
VstIntPtr Vst2Wrapper::SetChunk(const void* data, VstIntPtr size)
{
    if (data == nullptr || size <= 0)
        return 0;
    auto* stream = new MemoryStream();
    int32 written = 0;
    stream->write(const_cast<void*>(data), static_cast<int32>(size), &written);
    // Writing leaves the position at the end, so without this setState would find nothing to read.
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    // written is compared with the full size, so a chunk too large for the 32-bit length is
    // refused and not restored in part.
    const bool read = written == size && mComponent->setState(stream) == kResultOk;
    stream->release();
    // Counted only after a successful restore. This makes values stamped earlier stale for
    // TakeHostChanges; a refused chunk leaves them in force.
    if (read)
        mChunksRestored.fetch_add(1, std::memory_order_acq_rel);
    return read ? 1 : 0;
}

// Accepts null arrays, null channels and empty blocks, since ProcessReplacing also calls it with
// arguments it has just rejected.
void Vst2Wrapper::ClearOutputs(float** outputs, std::int32_t sampleFrames) const
{
    if (outputs == nullptr || sampleFrames <= 0)
        return;
    for (std::int32_t channel = 0; channel < mEffect.numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            std::fill_n(outputs[channel], sampleFrames, 0.0f);
}

VstIntPtr Vst2Wrapper::DispatcherCallback(AEffect* effect, std::int32_t opcode, std::int32_t index, VstIntPtr value,
                                          void* ptr, float opt)
{
    Vst2Wrapper* wrapper = FromEffect(effect);
    return wrapper != nullptr ? wrapper->Dispatch(opcode, index, value, ptr, opt) : 0;
}

void Vst2Wrapper::ProcessReplacingCallback(AEffect* effect, float** inputs, float** outputs, std::int32_t sampleFrames)
{
    if (Vst2Wrapper* wrapper = FromEffect(effect))
        wrapper->ProcessReplacing(inputs, outputs, sampleFrames);
}

// Double precision is not processed: a host that calls this anyway gets silence instead of
// whatever its buffers held.
void Vst2Wrapper::ProcessDoubleReplacingCallback(AEffect* effect, double**, double** outputs,
                                                 std::int32_t sampleFrames)
{
    const Vst2Wrapper* wrapper = FromEffect(effect);
    if (wrapper == nullptr || outputs == nullptr || sampleFrames <= 0)
        return;
    for (std::int32_t channel = 0; channel < wrapper->mEffect.numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            std::fill_n(outputs[channel], sampleFrames, 0.0);
}

void Vst2Wrapper::SetParameterCallback(AEffect* effect, std::int32_t index, float value)
{
    if (Vst2Wrapper* wrapper = FromEffect(effect))
        wrapper->SetParameter(index, value);
}

// Reports the controller's value, or 0 if the effect carries no wrapper.
float Vst2Wrapper::GetParameterCallback(AEffect* effect, std::int32_t index)
{
    Vst2Wrapper* wrapper = FromEffect(effect);
    return wrapper != nullptr ? wrapper->GetParameter(index) : 0.0f;
}

} // namespace Corvane::Vst2
