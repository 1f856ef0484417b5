#include "wrapperlib/src/VST3/PluginCompatibility.h"

#include "basictools/log/CLog.h"
#include "platform/vst2/Vst2Types.h"
#include "wrapperlib/src/VST3/PluginIdentity.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

constexpr const char* kCategory = "parameters";
/** "VST": the prefix of the class id a VST3 host gives a VST2 plug-in. */
constexpr std::uint32_t kVst2ClassIdPrefix = 0x565354;

/** A class id as the SDK prints it: the four words of its declaration in
    hexadecimal, which is the Windows order of the bytes in a COM-compatible
    build and their memory order elsewhere. */
std::string ClassIdText(const Steinberg::FUID& id)
{
    char text[33] = {};
    id.toString(text);
    return text;
}

/** The id a VST3 host knows the VST2 form by: "VST", the unique id and the
    first nine characters of the lower-cased product name. */
std::string Vst2ClassIdText()
{
    char digits[33];
    std::snprintf(digits, sizeof(digits), "%06X%08X", static_cast<unsigned>(kVst2ClassIdPrefix),
                  static_cast<unsigned>(kVst2UniqueId));
    const std::string name = kProductName;
    for (std::size_t i = 0; i < 9; ++i)
    {
        const unsigned char c =
            i < name.size() ? static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name[i]))) : 0;
        std::snprintf(digits + 14 + 2 * i, 3, "%02X", c);
    }
    Steinberg::FUID id;
    id.fromString(digits);
    return ClassIdText(id);
}
} // namespace

Steinberg::FUnknown* PluginCompatibility::createInstance(void*)
{
    return static_cast<Steinberg::IPluginCompatibility*>(new PluginCompatibility());
}

std::string PluginCompatibility::GetCompatibilityText()
{
    return "[{\"New\": \"" + ClassIdText(Steinberg::FUID::fromTUID(kAudioModuleClassId)) + "\",\"Old\": [\"" +
           Vst2ClassIdText() + "\"],},]";
}

Steinberg::tresult PLUGIN_API PluginCompatibility::getCompatibilityJSON(Steinberg::IBStream* stream)
{
    if (stream == nullptr)
    {
        CLOG(kCategory, CLog::kError, "[VST2 -> VST3] Failed to open the stream");
        return kResultFalse;
    }
    std::string text = GetCompatibilityText();
    const Steinberg::tresult result = stream->write(text.data(), static_cast<Steinberg::int32>(text.size()));
    if (result != kResultOk)
        CLOG(kCategory, CLog::kError, "[VST2 -> VST3] Failed to write into the stream");
    return result;
}

Steinberg::tresult PLUGIN_API PluginCompatibility::queryInterface(const Steinberg::TUID iid, void** obj)
{
    if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::IPluginCompatibility::iid))
    {
        addRef();
        *obj = static_cast<Steinberg::IPluginCompatibility*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
}

Steinberg::uint32 PLUGIN_API PluginCompatibility::addRef()
{
    return static_cast<Steinberg::uint32>(++mRefCount);
}

Steinberg::uint32 PLUGIN_API PluginCompatibility::release()
{
    const Steinberg::int32 count = --mRefCount;
    if (count == 0)
    {
        delete this;
        return 0;
    }
    return static_cast<Steinberg::uint32>(count);
}

} // namespace Corvane::WrapperLib
