#pragma once

#include "platform/vst2/Vst2Types.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstdint>
#include <string>

namespace Corvane::Vst2
{

/** Presents one VST3 class of the module's factory to a VST2 host.

    Creation makes an instance of the class through the factory, asks it for
    its component, processor and (single-object) controller interfaces and
    initialises it with a host context that speaks for the VST2 host. The
    host then talks to the returned AEffect: open, close and the identity
    opcodes (name, vendor, product, versions, category) are answered here;
    close terminates and releases the instance and deletes the wrapper.
    Output buffers are cleared while no audio path is bound. */
class Vst2Wrapper
{
public:
    /** The wrapper's effect record, or null when the class cannot be made. */
    static AEffect* Create(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId, std::int32_t uniqueId,
                           audioMasterCallback audioMaster);

    Vst2Wrapper(const Vst2Wrapper&) = delete;
    Vst2Wrapper& operator=(const Vst2Wrapper&) = delete;

    AEffect* GetEffect() { return &mEffect; }
    /** The instance behind the effect (tests, the bridge). */
    Steinberg::Vst::IComponent* GetComponent() const { return mComponent; }

private:
    Vst2Wrapper(audioMasterCallback audioMaster, std::int32_t uniqueId);
    ~Vst2Wrapper();

    bool Init(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId);
    VstIntPtr Dispatch(std::int32_t opcode, std::int32_t index, VstIntPtr value, void* ptr, float opt);
    void ClearOutputs(float** outputs, std::int32_t sampleFrames) const;

    static VstIntPtr DispatcherCallback(AEffect* effect, std::int32_t opcode, std::int32_t index, VstIntPtr value,
                                        void* ptr, float opt);
    static void ProcessReplacingCallback(AEffect* effect, float** inputs, float** outputs,
                                         std::int32_t sampleFrames);
    static void ProcessDoubleReplacingCallback(AEffect* effect, double** inputs, double** outputs,
                                               std::int32_t sampleFrames);
    static void SetParameterCallback(AEffect* effect, std::int32_t index, float value);
    static float GetParameterCallback(AEffect* effect, std::int32_t index);

    AEffect mEffect{};
    audioMasterCallback mAudioMaster;
    Steinberg::FUnknown* mHostContext = nullptr;
    Steinberg::Vst::IComponent* mComponent = nullptr;
    Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
    Steinberg::Vst::IEditController* mController = nullptr;
    bool mInitialised = false;
    std::string mName;
    std::string mVendor;
    std::int32_t mVendorVersion = 0;
};

} // namespace Corvane::Vst2
