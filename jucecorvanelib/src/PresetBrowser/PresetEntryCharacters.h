#pragma once

namespace Corvane::JuceCorvaneLib
{

/** What a preset's name, author, artist and bank may hold: they become file
    and folder names. */
inline constexpr const char* kPresetNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

/** What a subtype and a comment may hold: the name set and punctuation. */
inline constexpr const char* kPresetTextCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'+,;:!?=<>#/\\\"";

/** The blanks trimmed off a typed entry: the C locale's white space. */
inline constexpr const char* kEntryBlanks = " \t\n\v\f\r";

} // namespace Corvane::JuceCorvaneLib
