#pragma once

#include <pluginterfaces/base/funknown.h>

namespace nks
{

/** The vendor extension an NKS host's context offers to VST3 plug-ins: the
    channel for the plug-in's messages to the host. Declared from the
    host's four words the way the VST3 SDK declares ids, so it has the
    layout a host built on the SDK answers on this platform. */
class INKSHostExtension : public Steinberg::FUnknown
{
public:
    /** One message: index (0x4B490000 | code), value (the data's size), data. */
    virtual Steinberg::TPtrInt PLUGIN_API vendorSpecific(Steinberg::int32 index, Steinberg::TPtrInt value, void* data,
                                                         float option) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(INKSHostExtension, 0x66CE0222, 0xEF124867, 0xA29B88E1, 0xF6565E61)

} // namespace nks
