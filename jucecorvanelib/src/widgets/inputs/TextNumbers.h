#pragma once

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib::TextNumbers
{

enum class Reading
{
    kOk,
    kNoDigit,
    kTooBig
};

/** Reads an unsigned 32-bit number in base 10, or 16 with an optional
    "0x" prefix; reading stops at the first character outside the number.
    A number that does not fit gives 4294967295 and kTooBig. */
Reading ReadUnsigned32(const std::string& text, bool hex, std::uint32_t& value);

/** Whether the whole text is one number ReadUnsigned32 reads: digits of
    the base only, after "0x" for hex; no blank, sign or other character.
    Its size does not matter (a number too big is read as the largest). */
bool IsWholeNumber(const std::string& text, bool hex);

/** The value in decimal, or "0x" and lower-case hexadecimal digits. */
std::string Write(std::uint32_t value, bool hex);

/** Reads a text box's number and logs what cannot be read (category
    "gui"); empty when no digit can be read. */
bool ReadLogged(const std::string& text, bool hex, std::uint32_t& value);

} // namespace Corvane::JuceCorvaneLib::TextNumbers
