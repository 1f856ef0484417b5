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

using ClassId = std::array<std::uint8_t, 16>;

/** The class id in the Windows order: bytes 0-3 and then 4-5 and 6-7 as
    little-endian numbers, then bytes 8-15 one by one. */
std::string WindowsClassIdText(const ClassId& id)
{
    char text[33];
    const unsigned long first = static_cast<unsigned long>(id[0] | (id[1] << 8) | (id[2] << 16)) |
                                (static_cast<unsigned long>(id[3]) << 24);
    std::snprintf(text, sizeof(text), "%08lX%04X%04X", first, id[4] | (id[5] << 8), id[6] | (id[7] << 8));
    for (std::size_t i = 8; i < 16; ++i)
        std::snprintf(text + 16 + (i - 8) * 2, 3, "%02X", id[i]);
    return text;
}

/** The inverse of WindowsClassIdText for 32 hexadecimal digits. */
ClassId ClassIdFromWindowsText(const std::string& digits)
{
    const auto number = [&digits](std::size_t first, std::size_t count) {
        return static_cast<std::uint32_t>(std::stoul(digits.substr(first, count), nullptr, 16));
    };
    ClassId id{};
    const std::uint32_t first = number(0, 8);
    const std::uint32_t second = number(8, 4);
    const std::uint32_t third = number(12, 4);
    for (std::size_t i = 0; i < 4; ++i)
        id[i] = static_cast<std::uint8_t>(first >> (8 * i));
    id[4] = static_cast<std::uint8_t>(second);
    id[5] = static_cast<std::uint8_t>(second >> 8);
    id[6] = static_cast<std::uint8_t>(third);
    id[7] = static_cast<std::uint8_t>(third >> 8);
    for (std::size_t i = 0; i < 8; ++i)
        id[8 + i] = static_cast<std::uint8_t>(number(16 + 2 * i, 2));
    return id;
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
    return WindowsClassIdText(ClassIdFromWindowsText(digits));
}
} // namespace

Steinberg::FUnknown* PluginCompatibility::createInstance(void*)
{
    return static_cast<Steinberg::IPluginCompatibility*>(new PluginCompatibility());
}

std::string PluginCompatibility::GetCompatibilityText()
{
    ClassId audioModule{};
    std::memcpy(audioModule.data(), kAudioModuleClassId, audioModule.size());
    return "[{\"New\": \"" + WindowsClassIdText(audioModule) + "\",\"Old\": [\"" + Vst2ClassIdText() + "\"],},]";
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
