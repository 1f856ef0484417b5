#pragma once

#include "wrapperlib/src/Midi/Controllers/DisplayMessage.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace Corvane::WrapperLib::TS3Format
{

/** The display messages of the third-generation keyboard: a message id and
    numbered fields, each sent as its number, its 7-bit data and a 00 byte.
    Values too large for their kind saturate (byte 127, number 16383) so that
    a receiver never reads a wrapped count. */

using Bytes = std::vector<std::uint8_t>;

struct TS3Byte
{
    std::uint32_t mValue = 0;
};
struct TS3Number
{
    std::uint32_t mValue = 0;
};
/** ARGB; alpha is not sent. */
struct TS3Colour
{
    std::uint32_t mArgb = 0;
};

/** A text field views bytes the caller keeps alive until serialisation. */
using TS3Field = std::variant<TS3Byte, TS3Number, TS3Colour, std::string_view>;

/** A text with the colour it is drawn in, when it has one. */
struct TS3Text
{
    std::string_view mText;
    std::optional<std::uint32_t> mColour;
};

class TS3Message
{
public:
    explicit TS3Message(std::uint8_t id) : mId(id) {}

    /** Inserts or replaces the field; returns the message for chaining. */
    TS3Message& AddField(std::uint8_t number, TS3Field value);
    /** Field n the text, n+1 its colour flag, n+2 the colour when present. */
    TS3Message& AddTextWithColour(std::uint8_t number, const TS3Text& text);

    std::uint8_t GetId() const { return mId; }
    const std::map<std::uint8_t, TS3Field>& GetFields() const { return mFields; }

private:
    std::uint8_t mId;
    std::map<std::uint8_t, TS3Field> mFields;
};

/** 1 + floor(c × 126 / 255): never 00 inside a colour. */
std::uint8_t ScaleColourChannel(std::uint32_t channel);

/** Appends one field. Texts are sent 7-bit clean: 00 bytes are dropped and
    each non-ASCII UTF-8 character becomes one "?". */
void TS3FieldEncode(std::uint8_t number, const TS3Field& field, Bytes& output);
Bytes TS3MessageSerialize(const TS3Message& message);
/** The serialised message with where each field ends. */
DisplayMessage TS3MessageLayout(const TS3Message& message);

// The builders keep their field layout, so a message longer than the display
// parameter is cut between fields (its first text cut short) rather than lost.

/** Two-line popup (id 24). */
DisplayMessage TwoLineMsg(const TS3Text& first, const TS3Text& second);
/** Popup with a code: the first line of each text (ids 28 and 29). */
DisplayMessage CodedPopupMsg(std::uint8_t id, std::string_view textA, std::string_view textB, std::uint8_t code = 0,
                             std::optional<std::uint32_t> colour = std::nullopt);
/** Screen button index (0-7) in its text form; texts cut to 10 bytes. */
DisplayMessage ButtonMsg(std::uint8_t index, std::uint8_t style, std::string_view first, std::string_view second,
                         std::optional<std::uint8_t> icon = std::nullopt,
                         std::optional<std::uint32_t> colour = std::nullopt);

std::optional<std::uint8_t> ButtonIconFromName(std::string_view name);
std::uint8_t TypeIconFromName(std::string_view typeName);
/** The icon of an instrument type index (0-104); 0 has none. */
std::optional<std::uint8_t> TypeIconFromCode(std::uint32_t typeIndex);

} // namespace Corvane::WrapperLib::TS3Format
