#pragma once

#include "platform/vst2/Vst2Types.h"

#include <pluginterfaces/base/funknown.h>

#include <cstdint>

namespace Corvane::Vst2
{

/** What a wrapped instance offers the VST2 wrapper beyond VST3: it learns
    its VST2 effect and host callback, answers the host's vendor requests,
    tells whether the host follows the NKS vendor callbacks and which of its
    parameters a VST2 host may automate beyond those VST3 marks so. The id
    is the project's own. */
class IVst2HostLink : public Steinberg::FUnknown
{
public:
    /** The wrapper starts wrapping the instance (both stay valid while it lives). */
    virtual void SetVst2Host(AEffect* effect, audioMasterCallback audioMaster) = 0;
    /** An effVendorSpecific call the wrapper does not handle itself. */
    virtual VstIntPtr HandleVst2VendorRequest(std::int32_t index, VstIntPtr value, void* ptr) = 0;
    /** Whether the host answered the NKS vendor callbacks. */
    virtual bool IsVst2NksHost() = 0;
    /** Whether a VST2 host may automate the parameter though its VST3 flags
        leave it out (a control the host's automation presses like a
        hardware button). */
    virtual bool IsVst2Automatable(std::uint32_t paramId) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(IVst2HostLink, 0x7B1E4C90, 0x2D5A4E3F, 0xB6C81A27, 0x94F0D365)

} // namespace Corvane::Vst2
