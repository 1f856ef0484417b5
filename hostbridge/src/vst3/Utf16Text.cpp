/*
 * Converts text between the plug-in interface's UTF-16 units and UTF-8 strings, turning malformed
 * input into replacement characters one way and into an empty text the other, so no conversion
 * error for bad text reaches the caller.
 */
#include "hostbridge/src/vst3/Utf16Text.h"

#include <utf8.h>

#include <iterator>

namespace Corvane::HostBridge
{

std::string Utf16ToUtf8(const Steinberg::Vst::TChar* text, std::size_t capacity)
{
    if (text == nullptr)
        return {};
    std::u16string units;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i)
        units.push_back(static_cast<char16_t>(text[i]));
    try
    {
        return utf8::utf16to8(units);
    }
    catch (const utf8::exception&)
    {
        // Lone surrogates: replace them and convert the rest.
        std::u16string clean;
        for (std::size_t i = 0; i < units.size(); ++i)
        {
            const char16_t unit = units[i];
            const bool lead = unit >= 0xD800 && unit <= 0xDBFF;
            const bool trail = unit >= 0xDC00 && unit <= 0xDFFF;
            // A complete pair is copied whole and ++i steps over its second half: D83D DE00 stays,
            // while D83D 0041 becomes FFFD 0041.
            if (lead && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            {
                clean.push_back(unit);
                clean.push_back(units[++i]);
            }
            else
                clean.push_back(lead || trail ? u'\uFFFD' : unit);
        }
        return utf8::utf16to8(clean);
    }
}

void Utf8ToUtf16(const std::string& text, Steinberg::Vst::TChar* buffer, std::size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return;
    std::u16string units;
    try
    {
        units = utf8::utf8to16(text);
    }
    catch (const utf8::exception&)
    {
        units.clear();
    }
    // One unit is kept for the terminator. With capacity 4 and the units a, b, D83D, DE00, count
    // starts at 3, falls to 2 and the buffer holds "ab".
    std::size_t count = std::min(units.size(), capacity - 1);
    // Never cut a surrogate pair in half.
    if (count > 0 && count < units.size() && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF)
        --count;
    for (std::size_t i = 0; i < count; ++i)
        buffer[i] = static_cast<Steinberg::Vst::TChar>(units[i]);
    buffer[count] = 0;
}

} // namespace Corvane::HostBridge
