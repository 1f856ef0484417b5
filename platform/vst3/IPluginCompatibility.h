#pragma once

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>

namespace Steinberg
{

/** Tells a VST3 host which plug-ins of other formats the plug-in's classes
    replace, as a JSON text (SDK 3.7.5; absent from the SDK subset here).

    Its interface id must have the bytes 6A 4B FD 4A D7 35 40 C2 A5 C3 14 14
    FB 7D 15 E6 in memory on every platform; the four words below give that
    layout with either byte order the SDK uses. */
class IPluginCompatibility : public FUnknown
{
public:
    /** Writes the JSON text into the stream. */
    virtual tresult PLUGIN_API getCompatibilityJSON(IBStream* stream) = 0;

    static const FUID iid;
};

#if COM_COMPATIBLE
DECLARE_CLASS_IID(IPluginCompatibility, 0x4AFD4B6A, 0x35D740C2, 0xA5C31414, 0xFB7D15E6)
#else
DECLARE_CLASS_IID(IPluginCompatibility, 0x6A4BFD4A, 0xD73540C2, 0xA5C31414, 0xFB7D15E6)
#endif

/** The class category of a compatibility object in a factory. */
inline constexpr const char* kPluginCompatibilityClass = "Plugin Compatibility Class";

} // namespace Steinberg
