#pragma once

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/vst/vsttypes.h>

namespace Corvane::WrapperLib
{

/** What the instance's engine plays for one host parameter, as the project's
    own hosts (its bundle benchmarks and tests) read it, asked through the
    controller's queryInterface: a value the controller holds may not have
    reached the engine yet. Message thread. The id is the project's own. */
class IEngineValueProbe : public Steinberg::FUnknown
{
public:
    /** From now on the audio thread reads the parameter's value in the main
        slot's engine at the end of each block that engine renders; one
        parameter at a time, a later call replaces it. kResultFalse when the
        parameter has no value in that engine. */
    virtual Steinberg::tresult PLUGIN_API WatchEngineValue(Steinberg::Vst::ParamID id) = 0;
    /** The watched parameter's value as of the engine's latest block read
        since the watch began, normalised as the host parameter is;
        kResultFalse before such a block, or for a parameter not watched. */
    virtual Steinberg::tresult PLUGIN_API GetEngineValue(Steinberg::Vst::ParamID id,
                                                         Steinberg::Vst::ParamValue* value) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IEngineValueProbe, 0x4D4DC0EF, 0x1C474EC9, 0x80D9A006, 0xC4103D30)

} // namespace Corvane::WrapperLib
