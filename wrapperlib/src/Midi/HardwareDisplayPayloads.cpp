/*
 * Builds display payloads as plain byte strings, with no state kept between calls. The two map
 * encoders share one helper and differ only in line cutting, while the button and header encoders
 * write fixed field numbers. The centring and arrow helpers add no closing 0, so their result can
 * serve as a field's text.
 */
#include "wrapperlib/src/Midi/HardwareDisplayPayloads.h"

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::size_t kLineWidth = 16;

std::string Encode(const std::map<std::uint8_t, std::string>& fields, bool cutLines)
{
    std::string out;
    for (const auto& [index, text] : fields)
    {
        out.push_back(static_cast<char>(index));
        // The cut counts bytes, and a shorter text passes whole.
        out += cutLines && (index == 1 || index == 2) ? text.substr(0, kLineWidth) : text;
        out.push_back('\0');
    }
    return out;
}
} // namespace

std::string EncodeIndexedTexts(const std::map<std::uint8_t, std::string>& fields)
{
    return Encode(fields, true);
}

std::string EncodeFields(const std::map<std::uint8_t, std::string>& fields)
{
    return Encode(fields, false);
}

std::string EncodeButtonLabels(const std::array<ScreenButtonRecord, 4>& buttons)
{
    std::string out(1, '\x03');
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        // Button 0 gets 10h, 11h and 12h, button 3 gets 40h to 42h; mLed is not sent.
        const auto base = static_cast<char>(0x10 * (i + 1));
        out.push_back(base);
        out.push_back(static_cast<char>(buttons[i].mSecond));
        out.push_back('\0');
        out.push_back(static_cast<char>(base + 1));
        out += buttons[i].mLabel;
        out.push_back('\0');
        out.push_back(static_cast<char>(base + 2));
        out.push_back(static_cast<char>(buttons[i].mFirst));
        out.push_back('\0');
    }
    return out;
}

std::string EncodeHeaderText(std::uint8_t icon, const std::string& text)
{
    // A character list keeps the embedded 0, where a plain literal would end.
    std::string out = {'\x01', '\x01', static_cast<char>(icon), '\0', '\x02'};
    out += text;
    out.push_back('\0');
    return out;
}

std::string CenterText(const std::string& text, std::size_t width)
{
    const std::string cut = text.substr(0, width);
    const std::size_t spare = width - cut.size();
    // "Piano" in 14 leaves 9 spare: 4 blanks before, 5 behind.
    return std::string(spare / 2, ' ') + cut + std::string(spare / 2 + spare % 2, ' ');
}

std::string ArrowedLine(const std::string& text)
{
    // 14 plus both arrows fills the 16-byte line.
    return "<" + CenterText(text, 14) + ">";
}

} // namespace Corvane::WrapperLib
