#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Corvane::WrapperLib::TS3Format
{

namespace
{

constexpr std::uint32_t kMaxByte = 0x7F;
constexpr std::uint32_t kMaxNumber = 0x3FFF;
constexpr std::size_t kButtonTextBytes = 10;

std::string_view FirstLine(std::string_view text)
{
    const auto end = text.find('\n');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

void EncodeText(std::string_view text, Bytes& output)
{
    for (const char c : text)
    {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == 0)
            continue;
        if (byte < 0x80)
            output.push_back(byte);
        else if ((byte & 0xC0) != 0x80) // a lead byte stands for its whole character
            output.push_back('?');
    }
}

} // namespace

TS3Message& TS3Message::AddField(std::uint8_t number, TS3Field value)
{
    mFields[number] = std::move(value);
    return *this;
}

TS3Message& TS3Message::AddTextWithColour(std::uint8_t number, const TS3Text& text)
{
    AddField(number, text.mText);
    AddField(static_cast<std::uint8_t>(number + 1), TS3Byte{text.mColour ? 1u : 0u});
    if (text.mColour)
        AddField(static_cast<std::uint8_t>(number + 2), TS3Colour{*text.mColour});
    return *this;
}

std::uint8_t ScaleColourChannel(std::uint32_t channel)
{
    return static_cast<std::uint8_t>(1 + (std::min<std::uint32_t>(channel, 255) * 126) / 255);
}

void TS3FieldEncode(std::uint8_t number, const TS3Field& field, Bytes& output)
{
    output.push_back(static_cast<std::uint8_t>(number & 0x7F));
    std::visit(
        [&output](const auto& value) {
            using Kind = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Kind, TS3Byte>)
                output.push_back(static_cast<std::uint8_t>(std::min(value.mValue, kMaxByte)));
            else if constexpr (std::is_same_v<Kind, TS3Number>)
            {
                const auto number = std::min(value.mValue, kMaxNumber);
                output.push_back(static_cast<std::uint8_t>((number >> 7) & 0x7F));
                output.push_back(static_cast<std::uint8_t>(number & 0x7F));
            }
            else if constexpr (std::is_same_v<Kind, TS3Colour>)
            {
                output.push_back(ScaleColourChannel((value.mArgb >> 16) & 0xFF));
                output.push_back(ScaleColourChannel((value.mArgb >> 8) & 0xFF));
                output.push_back(ScaleColourChannel(value.mArgb & 0xFF));
            }
            else
                EncodeText(value, output);
        },
        field);
    output.push_back(0);
}

Bytes TS3MessageSerialize(const TS3Message& message)
{
    return TS3MessageLayout(message).mBytes;
}

DisplayMessage TS3MessageLayout(const TS3Message& message)
{
    DisplayMessage layout;
    Bytes& output = layout.mBytes;
    output.reserve(1 + message.GetFields().size() * 4);
    output.push_back(message.GetId());
    layout.mFields.reserve(message.GetFields().size());
    for (const auto& [number, field] : message.GetFields())
    {
        TS3FieldEncode(number, field, output);
        layout.mFields.push_back({output.size(), std::holds_alternative<std::string_view>(field)});
    }
    return layout;
}

DisplayMessage TwoLineMsg(const TS3Text& first, const TS3Text& second)
{
    TS3Message message(24);
    message.AddTextWithColour(0, first).AddTextWithColour(3, second);
    return TS3MessageLayout(message);
}

DisplayMessage CodedPopupMsg(std::uint8_t id, std::string_view textA, std::string_view textB, std::uint8_t code,
                             std::optional<std::uint32_t> colour)
{
    TS3Message message(id);
    message.AddField(0, FirstLine(textA)).AddField(1, FirstLine(textB)).AddField(2, TS3Byte{code});
    message.AddField(3, TS3Byte{colour ? 1u : 0u});
    if (colour)
        message.AddField(4, TS3Colour{*colour});
    return TS3MessageLayout(message);
}

DisplayMessage ButtonMsg(std::uint8_t index, std::uint8_t style, std::string_view first, std::string_view second,
                         std::optional<std::uint8_t> icon, std::optional<std::uint32_t> colour)
{
    TS3Message message(static_cast<std::uint8_t>(index + 1));
    const std::uint32_t texts = (first.empty() ? 0u : 1u) + (second.empty() ? 0u : 1u);
    message.AddField(0, TS3Byte{style}).AddField(1, TS3Byte{texts}).AddField(2, TS3Byte{colour ? 1u : 0u});
    if (icon)
        message.AddField(3, TS3Byte{*icon});
    if (colour)
        message.AddField(4, TS3Colour{*colour});
    message.AddField(5, first.substr(0, kButtonTextBytes)).AddField(6, second.substr(0, kButtonTextBytes));
    return TS3MessageLayout(message);
}

std::optional<std::uint8_t> ButtonIconFromName(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, std::uint8_t>, 8> kIcons{{{"arrow-top", 1},
                                                                                      {"arrow-bottom", 2},
                                                                                      {"validate", 15},
                                                                                      {"delete", 16},
                                                                                      {"favorite-empty", 17},
                                                                                      {"favorite-filled", 18},
                                                                                      {"search", 22},
                                                                                      {"edit", 24}}};
    for (const auto& [iconName, icon] : kIcons)
        if (iconName == name)
            return icon;
    return std::nullopt;
}

std::uint8_t TypeIconFromName(std::string_view typeName)
{
    static constexpr std::array<std::string_view, 14> kTypes{
        "Bass",  "Brass & Winds", "Drums",    "Electric Zerod", "Keys",    "Lead",     "Organ",
        "Pad",   "Zerod",         "Sequence", "Sound Effects",  "Strings", "Template", "Vocal"};
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (kTypes[i] == typeName)
            return static_cast<std::uint8_t>(i + 1);
    return 15;
}

std::optional<std::uint8_t> TypeIconFromCode(std::uint32_t typeIndex)
{
    static constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 52> kIcons{{
        {1, 18},  {2, 42},  {3, 39},  {4, 28},  {5, 16},  {6, 48},  {7, 35},  {8, 49},  {9, 58},  {11, 56},
        {12, 52}, {13, 37}, {14, 33}, {15, 54}, {16, 44}, {17, 53}, {18, 24}, {22, 45}, {23, 30}, {25, 31},
        {26, 26}, {27, 25}, {28, 44}, {35, 38}, {36, 55}, {37, 29}, {38, 24}, {51, 43}, {52, 57}, {53, 32},
        {57, 34}, {58, 35}, {59, 53}, {60, 18}, {65, 51}, {66, 40}, {68, 46}, {69, 50}, {70, 36}, {72, 28},
        {73, 44}, {75, 47}, {77, 21}, {78, 22}, {82, 20}, {84, 19}, {86, 23}, {87, 17}, {88, 58}, {91, 41},
        {92, 27}, {94, 39},
    }};
    if (typeIndex == 0)
        return std::nullopt;
    if (typeIndex == 96)
        return 87;
    if (typeIndex == 97)
        return 88;
    for (const auto& [index, icon] : kIcons)
        if (index == typeIndex)
            return icon;
    return 59;
}

} // namespace Corvane::WrapperLib::TS3Format
