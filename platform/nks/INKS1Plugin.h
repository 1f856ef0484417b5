#pragma once

#include <pluginterfaces/base/funknown.h>

namespace nks
{

/** The plug-in side of an NKS host's vendor requests: the host asks for,
    describes or sets a property of the plug-in. The id is the project's own
    (no NKS SDK exists here), declared as the VST3 SDK declares ids. */
class INKS1Plugin : public Steinberg::FUnknown
{
public:
    /** A vendor request (opcode, argument, data); 1 when handled, else 0. */
    virtual Steinberg::int32 PLUGIN_API vendorSpecific(Steinberg::int32 opcode, Steinberg::int64 argument,
                                                       void* data) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(INKS1Plugin, 0x5C0B3A71, 0x8E2D4F16, 0x9A47C3D2, 0x61E85B04)

} // namespace nks
