#pragma once

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>

namespace nks
{

/** Parameter pages and drawing hints for NKS hosts, as MessagePack. The id
    is the project's own, declared as the VST3 SDK declares ids. */
class INKSMetadataPlugin : public Steinberg::FUnknown
{
public:
    /** Writes the metadata into the stream: 0 when written, 1 otherwise. */
    virtual Steinberg::int32 PLUGIN_API getMetadata(Steinberg::IBStream* stream) = 0;

    static const Steinberg::FUID iid;
};

DECLARE_CLASS_IID(INKSMetadataPlugin, 0x3F6A9D28, 0xB1C74E05, 0x8D2E6F93, 0x47A01C5B)

} // namespace nks
