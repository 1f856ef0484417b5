#pragma once

#include <cstddef>
#include <string>

namespace Corvane
{

/** Number conversions in the C locale whatever the process locale: a host
    may run with a comma decimal separator, while every file, state and text
    the plug-in reads or writes uses the point. Any thread; no allocation
    except where a std::string is returned. */

/** std::strtod and std::strtof as in the C locale. */
double StrtodC(const char* text, char** end);
float StrtofC(const char* text, char** end);
/** std::atof as in the C locale: 0 when nothing reads. */
double AtofC(const char* text);
/** std::stof as in the C locale: leading blanks skipped, what follows the
    number ignored; std::invalid_argument when nothing reads. */
float StofC(const std::string& text);

/** std::snprintf as in the C locale. */
int SnprintfC(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
/** The printf text in the C locale, of any length. */
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Corvane
