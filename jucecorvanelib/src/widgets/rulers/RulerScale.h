#pragma once

// The numbers the rulers paint with, apart from fonts and components: label
// texts, the choice of tick spacings for a label width, the span of ticks a
// clip rectangle needs, and the zoom-level lists of the GUI files.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::RulerScale
{

/** The spacings tried in order when no list is given. */
const std::vector<float>& DefaultTickIntervals();

/** "%.f" for whole values, "%.2f" for multiples of 0.25, "%.3f" otherwise;
    at most 15 characters. */
std::string FormatLabel(double value);

/** The text whose width bounds every label: max + 0.25 written with "%f". */
std::string WidestLabelText(float maxValue);

struct TickIntervals
{
    float minor = 1.0f;
    float major = 1.0f;
    /** Labels at every minor tick would overlap: only majors are labelled. */
    bool sparse = false;
};

/** The first spacing v with labelWidth < 2 v p is the minor one, the next
    (or the last) the major; 1 and 1 when none fits. */
TickIntervals ChooseIntervals(const std::vector<float>& intervals, float labelWidth, float pixelsPerUnit);

struct TickSpan
{
    float first = 0.0f;
    float last = 0.0f;
    bool empty = true;
};

/** The values whose ticks or labels can touch the clip [clipX, clipX + clipW)
    of a ruler of p pixels per unit: the clip widened by one label width on
    each side, rounded out to major multiples and kept inside 0..maxTime. */
TickSpan ClipSpan(int clipX, int clipW, int labelWidth, float pixelsPerUnit, float major, float maxTime);

/** The whole text as a number in the C locale: std::out_of_range for one
    beyond a float, std::invalid_argument for any other text (" 2.5s"). Both
    messages quote the text. */
float ParseFloat(const std::string& text);

/** Comma-separated decimal numbers, blanks allowed after the commas; empty
    when the text is empty or not such a list. */
std::optional<std::vector<float>> ParseZoomLevels(const std::string& text);

/** A tick's x: the value times p truncated. */
inline int TickX(double value, double pixelsPerUnit)
{
    return static_cast<int>(value * pixelsPerUnit);
}

/** One tick of the walk: where, how long it hangs, and whether it is labelled. */
struct Tick
{
    int x = 0;
    int length = 0;
    float value = 0.0f;
    bool labelled = false;
};

/** Calls onTick for every minor step of span: major (or every, when not
    sparse) steps are labelled and hang a quarter of the band, the others
    60 % of that. */
template <typename OnTick>
void ForEachTick(const TickSpan& span, const TickIntervals& intervals, float pixelsPerUnit, int quarter,
                 OnTick&& onTick)
{
    if (span.empty || !(intervals.minor > 0.0f))
        return;
    const int minorLength = static_cast<int>(static_cast<double>(quarter) * 0.6);
    for (float v = span.first; v <= span.last; v += intervals.minor)
    {
        Tick tick;
        tick.x = TickX(v, pixelsPerUnit);
        tick.value = v;
        tick.labelled = !(intervals.sparse && std::fmod(v, intervals.major) != 0.0f);
        tick.length = tick.labelled ? quarter : minorLength;
        onTick(tick);
        if (v + intervals.minor == v)
            break;
    }
}

} // namespace Corvane::JuceCorvaneLib::RulerScale
