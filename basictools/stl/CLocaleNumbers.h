#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/** The readers of numbers from files and users outside the GUI files (whose
    attributes the GUI library's XMLUtils evaluates): presets, MIDI
    configurations, imported playlists, content tables, typed values. The
    whole text must be the number, read as in the C locale whatever the
    process locale: no blank before or after it, at most one sign, finite,
    from minimum to maximum (both pass). Anything else ("abc", "12abc", "",
    "nan", "inf", "1e40" for a float, a number out of the range) gives an
    empty answer, which the caller turns into a refused file or a default
    with a warning. */
std::optional<double> ReadNumberText(std::string_view text, double minimum, double maximum);
std::optional<float> ReadFloatText(std::string_view text, float minimum, float maximum);
/** An integer in base 10 (or 8) with an optional sign, in base 16 with an
    optional "0x" and no sign (colours, keys), or with base 0 in C's
    automatic base: "0x" hexadecimal, a leading "0" octal, else decimal. */
std::optional<long long> ReadIntegerText(std::string_view text, long long minimum, long long maximum,
                                         int base = 10);

/** ReadIntegerText and ReadNumberText for readers that refuse their whole
    file, or a command, by throwing: the value, else a CException whose
    message is what + " is not a whole number from <minimum> to <maximum>: "
    + the text in double quotes (the second: " is not a number", followed by
    the range unless it is the whole double range). what names the attribute
    and, where the reader's other messages do, its element or file. */
long long RequireIntegerText(std::string_view text, std::string_view what, long long minimum, long long maximum,
                             int base = 10);
double RequireNumberText(std::string_view text, std::string_view what, double minimum, double maximum);

/** A number the user typed into a control: blanks around it are ignored and
    one of the units is accepted after it, with or without a blank, as the
    control writes its value ("12 ms", "-6 dB", "50%"; case ignored). The
    number itself is read as ReadNumberText reads it, over the whole double
    range. */
std::optional<double> ReadTypedNumber(std::string_view text, const std::vector<std::string>& units);
/** ReadTypedNumber for a value held as a float: a number a float cannot
    hold ("1e40") gives an empty answer too. */
std::optional<float> ReadTypedFloat(std::string_view text, const std::vector<std::string>& units);

/** std::snprintf as in the C locale. */
int SnprintfC(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
/** The printf text in the C locale, of any length. */
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Corvane
