#include "platform/vst2/Vst2Wrapper.h"

#include <base/source/fobject.h>
#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace Corvane::Vst2
{

namespace
{
using namespace Steinberg;

/** The host context the instance is initialised with: it answers with the
    VST2 host's product name. */
class HostContext : public FObject, public Vst::IHostApplication
{
public:
    explicit HostContext(audioMasterCallback audioMaster) : mAudioMaster(audioMaster) {}

    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        char product[kVstMaxProductStrLen + 1] = {};
        if (mAudioMaster != nullptr)
            mAudioMaster(nullptr, audioMasterGetProductString, 0, 0, product, 0.0f);
        product[kVstMaxProductStrLen] = '\0';
        UString128(product).copyTo(name, 128);
        return kResultOk;
    }

    tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        return kResultFalse;
    }

    OBJ_METHODS(HostContext, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Vst::IHostApplication)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    audioMasterCallback mAudioMaster;
};

/** "3.1.4.2" → 3142 (each part one decimal place, from thousands down). */
std::int32_t VersionNumber(const char* text)
{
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
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
    return 1;
}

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

Vst2Wrapper* FromEffect(AEffect* effect)
{
    return effect != nullptr ? static_cast<Vst2Wrapper*>(effect->object) : nullptr;
}
} // namespace

AEffect* Vst2Wrapper::Create(IPluginFactory* factory, const TUID classId, std::int32_t uniqueId,
                             audioMasterCallback audioMaster)
{
    if (factory == nullptr || audioMaster == nullptr)
        return nullptr;
    auto* wrapper = new (std::nothrow) Vst2Wrapper(audioMaster, uniqueId);
    if (wrapper == nullptr)
        return nullptr;
    if (!wrapper->Init(factory, classId))
    {
        delete wrapper;
        return nullptr;
    }
    return wrapper->GetEffect();
}

Vst2Wrapper::Vst2Wrapper(audioMasterCallback audioMaster, std::int32_t uniqueId) : mAudioMaster(audioMaster)
{
    mEffect.magic = kEffectMagic;
    mEffect.dispatcher = &DispatcherCallback;
    mEffect.process = [](AEffect*, float**, float**, std::int32_t) {}; // adds nothing while no audio path is bound
    mEffect.setParameter = &SetParameterCallback;
    mEffect.getParameter = &GetParameterCallback;
    mEffect.processReplacing = &ProcessReplacingCallback;
    mEffect.processDoubleReplacing = &ProcessDoubleReplacingCallback;
    mEffect.flags = effFlagsIsSynth | effFlagsCanReplacing;
    mEffect.ioRatio = 1.0f;
    mEffect.object = this;
    mEffect.uniqueID = uniqueId;
}

Vst2Wrapper::~Vst2Wrapper()
{
    if (mInitialised && mComponent != nullptr)
        mComponent->terminate();
    if (mController != nullptr)
        mController->release();
    if (mProcessor != nullptr)
        mProcessor->release();
    if (mComponent != nullptr)
        mComponent->release();
    if (mHostContext != nullptr)
        mHostContext->release();
}

bool Vst2Wrapper::Init(IPluginFactory* factory, const TUID classId)
{
    PFactoryInfo factoryInfo;
    if (factory->getFactoryInfo(&factoryInfo) == kResultOk)
        mVendor = factoryInfo.vendor;

    bool found = false;
    FUnknownPtr<IPluginFactory2> factory2(factory);
    for (int32 i = 0; i < factory->countClasses() && !found; ++i)
    {
        PClassInfo2 info2;
        PClassInfo info;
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
    void* processor = nullptr;
    if (mComponent->queryInterface(Vst::IAudioProcessor::iid, &processor) != kResultOk)
        return false;
    mProcessor = static_cast<Vst::IAudioProcessor*>(processor);
    void* controller = nullptr;
    if (mComponent->queryInterface(Vst::IEditController::iid, &controller) == kResultOk)
        mController = static_cast<Vst::IEditController*>(controller);

    mHostContext = static_cast<Vst::IHostApplication*>(new HostContext(mAudioMaster));
    if (mComponent->initialize(mHostContext) != kResultOk)
        return false;
    mInitialised = true;

    mEffect.numInputs = ChannelCount(mComponent, Vst::kInput);
    mEffect.numOutputs = ChannelCount(mComponent, Vst::kOutput);
    mEffect.version = mVendorVersion;
    return true;
}

VstIntPtr Vst2Wrapper::Dispatch(std::int32_t opcode, std::int32_t, VstIntPtr, void* ptr, float)
{
    switch (opcode)
    {
        case effOpen:
            return 0;
        case effClose:
            delete this;
            return 1;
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
        default:
            return 0;
    }
}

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

void Vst2Wrapper::ProcessReplacingCallback(AEffect* effect, float**, float** outputs, std::int32_t sampleFrames)
{
    if (const Vst2Wrapper* wrapper = FromEffect(effect))
        wrapper->ClearOutputs(outputs, sampleFrames);
}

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

void Vst2Wrapper::SetParameterCallback(AEffect*, std::int32_t, float) {}

float Vst2Wrapper::GetParameterCallback(AEffect*, std::int32_t)
{
    return 0.0f;
}

} // namespace Corvane::Vst2
