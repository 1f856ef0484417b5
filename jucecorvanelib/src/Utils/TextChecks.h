#pragma once

#include "basictools/stl/CLocaleNumbers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/** Checks of texts that users type or GUI files hold. */
namespace Corvane::JuceCorvaneLib
{

/** The characters a tutorial or step name may hold (bytes of the UTF-8
    text, so any non-ASCII letter is refused). */
inline constexpr std::string_view AllowedNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

/** Whether every byte of the text is one of AllowedNameCharacters; an
    empty text passes. */
bool HasOnlyAllowedNameCharacters(std::string_view text);

/** Whether a configuration name may be used: at most maximumLength bytes,
    not empty, and only letters, digits and " _-.&(){}[]'" (bytes, so an
    accented letter fails). Checked in that order; on failure the reason goes
    into message, which is left alone on success. "." and ".." pass: this is
    a text check, not a file-name check. */
bool ValidateConfigName(std::string_view text, std::int32_t maximumLength, std::string& message);

/** Whether the whole text is a decimal integer with an optional sign
    ("12", "-3", "+7"; not "+", "1.5", " 12", "12 " or "0x1F"); a value
    beyond the integer range still counts. */
bool IsIntegerText(const std::string& text);

/** The value of an integer text (IsIntegerText) that an int holds; empty
    for any other text. */
std::optional<int> ReadIntegerText(const std::string& text);

/** The readers of outside numbers (presets, MIDI configurations, imported
    playlists, typed values) live with the C-locale conversions. */
using Corvane::ReadFloatText;
using Corvane::ReadIntegerText;
using Corvane::ReadNumberText;
using Corvane::ReadTypedFloat;
using Corvane::ReadTypedNumber;

} // namespace Corvane::JuceCorvaneLib
