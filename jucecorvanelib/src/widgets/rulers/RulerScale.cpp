// GCC 12 with the sanitizers reports the regular-expression library's
// states as "may be used uninitialized"; they are initialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/rulers/RulerScale.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <regex>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::RulerScale
{

const std::vector<float>& DefaultTickIntervals()
{
    // Ascending order matters: ChooseIntervals stops at the first spacing that fits and takes its
    // neighbour as the major one.
    static const std::vector<float> intervals{0.125f, 0.25f, 0.5f, 1.0f, 5.0f, 10.0f, 20.0f, 100.0f, 500.0f, 1000.0f};
    return intervals;
}

std::string FormatLabel(double value)
{
    char text[16];
    // Both tests are exact remainders: 3 gives "3", 2.5 gives "2.50" and 0.125 gives "0.125".
    if (std::fmod(value, 1.0) == 0.0)
        SnprintfC(text, sizeof(text), "%.f", value);
    else if (std::fmod(value, 0.25) == 0.0)
        SnprintfC(text, sizeof(text), "%.2f", value);
    else
        SnprintfC(text, sizeof(text), "%.3f", value);
    return text;
}

std::string WidestLabelText(float maxValue)
{
    return FormatC("%f", static_cast<double>(maxValue + 0.25f));
}

TickIntervals ChooseIntervals(const std::vector<float>& intervals, float labelWidth, float pixelsPerUnit)
{
    TickIntervals chosen;
    for (std::size_t i = 0; i < intervals.size(); ++i)
    {
        // With a label of 30 px at 20 px per unit, 0.5 fails (30 < 20) and 1 passes (30 < 40), so
        // minor is 1 and major 5; sparse is then set because 30 > 20.
        if (labelWidth < 2.0f * intervals[i] * pixelsPerUnit)
        {
            chosen.minor = intervals[i];
            chosen.major = i + 1 < intervals.size() ? intervals[i + 1] : intervals[i];
            break;
        }
    }
    chosen.sparse = labelWidth > chosen.minor * pixelsPerUnit;
    return chosen;
}

TickSpan ClipSpan(int clipX, int clipW, int labelWidth, float pixelsPerUnit, float major, float maxTime)
{
    TickSpan span;
    // The negated comparisons turn away NaN as well as zero and negative values, before the
    // division and fmod below.
    if (!(pixelsPerUnit > 0.0f) || !(major > 0.0f))
        return span;
    const double p = pixelsPerUnit;
    const double t0 = (clipX - labelWidth) / p;
    // For clipX 100, clipW 200, a label of 40 px, 10 px per unit and major 5, t0 is 6 and rounds
    // down to 5, while t1 is 34 and rounds up to 35.
    double first = t0 - std::fmod(t0, major);
    if (!(first > 0.0))
        first = 0.0;
    const double t1 = (clipX - labelWidth + std::max(0, clipW + 2 * labelWidth)) / p;
    double last = t1 + major - std::fmod(t1, major);
    if (last >= maxTime)
        last = maxTime;
    span.first = static_cast<float>(first);
    span.last = static_cast<float>(last);
    // A clip wholly to the right of maxTime leaves first above the clamped last.
    span.empty = span.first > span.last;
    return span;
}

float ParseFloat(const std::string& text)
{
    // Two reads tell the failures apart: text that only the wider double range accepts is a
    // number, but too large for a float.
    if (const std::optional<float> value = ReadFloatText(text, -FLT_MAX, FLT_MAX))
        return *value;
    if (ReadNumberText(text, -DBL_MAX, DBL_MAX))
        throw std::out_of_range("beyond a float: \"" + text + "\"");
    throw std::invalid_argument("not a number: \"" + text + "\"");
}

std::optional<std::vector<float>> ParseZoomLevels(const std::string& text)
{
    // Each entry needs a digit, so "1, 2.5" matches while "1," and "1,,2" do not, and the loop
    // below meets no empty piece.
    static const std::regex list(R"(([0-9]+(\.[0-9]+)?,\s*)*([0-9]+(\.[0-9]+)?))");
    if (text.empty() || !std::regex_match(text, list))
        return std::nullopt;
    std::vector<float> levels;
    std::size_t begin = 0;
    while (begin <= text.size())
    {
        const std::size_t comma = text.find(',', begin);
        const std::string piece = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        // Digits after the blanks the list allows, but perhaps more than a float holds.
        const std::optional<float> level = ReadFloatText(stlutils::Trim(piece), 0.0f, FLT_MAX);
        if (!level)
            return std::nullopt;
        levels.push_back(*level);
        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }
    return levels;
}

} // namespace Corvane::JuceCorvaneLib::RulerScale
