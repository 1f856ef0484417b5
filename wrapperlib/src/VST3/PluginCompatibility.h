#pragma once

#include "platform/vst3/IPluginCompatibility.h"

#include <base/source/fobject.h>

#include <atomic>
#include <string>

namespace Corvane::WrapperLib
{

/** Tells VST3 hosts that "Audio Module Class" replaces the VST2 form of the
    instrument ('TRL3'), so that projects saved with the VST2 plug-in open
    with the VST3 one. Its interface calls use their own atomic reference
    count. */
class PluginCompatibility : public Steinberg::FObject, public Steinberg::IPluginCompatibility
{
public:
    /** The new object's IPluginCompatibility, with a count of 1. */
    static Steinberg::FUnknown* createInstance(void* context);

    /** The JSON text naming the VST3 class id and the VST2 class id it
        replaces: both as 32 upper-case hexadecimal digits in the form the
        SDK prints class ids on this platform (the Windows class-id order in
        a COM-compatible build, the bytes in memory order elsewhere), with
        the text's two trailing commas. */
    static std::string GetCompatibilityText();

    /** Writes the text with one write call and returns its result; without
        a stream, kResultFalse. Failures are logged under "parameters". */
    Steinberg::tresult PLUGIN_API getCompatibilityJSON(Steinberg::IBStream* stream) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    PluginCompatibility() = default;
    ~PluginCompatibility() override = default;

    std::atomic<Steinberg::int32> mRefCount{1};
};

} // namespace Corvane::WrapperLib
