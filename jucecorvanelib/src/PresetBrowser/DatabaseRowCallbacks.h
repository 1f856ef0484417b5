#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The standard row callbacks of Database::execute. A NULL value leaves the
    target unchanged. */

/** data: std::string. A row of exactly one column copies it (the last row
    wins); rows of another width are ignored. */
int ReadSingleStringCallback(void* data, int columnCount, char** columnTexts, char** columnNames);

/** The target of ReadStringListCallback. A negative column count is set by
    the first row that has columns; every row then adds its non-NULL texts
    below that count, in column order. */
struct StringListTarget
{
    std::vector<std::string> texts;
    int columnCount = -1;
};
/** data: StringListTarget. */
int ReadStringListCallback(void* data, int columnCount, char** columnTexts, char** columnNames);

/** data: std::uint64_t. A row of exactly one column read as a 32-bit
    unsigned decimal number (a minus sign negates modulo 2^32). Throws
    std::invalid_argument for a text without digits and std::out_of_range
    above 4294967295, which stops the statement. */
int ReadSingleUIntCallback(void* data, int columnCount, char** columnTexts, char** columnNames);

/** data: std::vector<std::pair<std::string, std::int32_t>>. Every row of at
    least two columns adds (first column, second column); the second must be
    wholly a decimal 32-bit integer, otherwise std::invalid_argument naming
    the row's first column and the text stops the statement. */
int ReadNameIntRowCallback(void* data, int columnCount, char** columnTexts, char** columnNames);

/** The decimal integer at the start of the text: leading blanks and one sign
    allowed, reading stops at the first non-digit; 0 for nullptr or a text
    without digits; clamped to the 64-bit range. */
std::int64_t ParseLeadingInteger(const char* text);

} // namespace Corvane::JuceCorvaneLib
