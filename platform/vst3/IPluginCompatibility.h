#pragma once

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>

namespace Steinberg
{

/** Tells a VST3 host which plug-ins of other formats the plug-in's classes
    replace, as a JSON text (SDK 3.7.5; absent from the SDK subset here).

    Its id is declared as the SDK declares every interface id: four 32-bit
    words laid out by INLINE_UID, so it has the bytes 6A 4B FD 4A D7 35 40 C2
    A5 C3 14 14 FB 7D 15 E6 in a COM-compatible build (Windows) and
    4A FD 4B 6A 35 D7 C2 40 A5 C3 14 14 FB 7D 15 E6 elsewhere, the bytes a
    host built on the SDK asks for on each platform. */
class IPluginCompatibility : public FUnknown
{
public:
    /** Writes the JSON text into the stream. */
    virtual tresult PLUGIN_API getCompatibilityJSON(IBStream* stream) = 0;

    static const FUID iid;
};

DECLARE_CLASS_IID(IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)

/** The class category of a compatibility object in a factory. */
inline constexpr const char* kPluginCompatibilityClass = "Plugin Compatibility Class";

} // namespace Steinberg
