/*
 * Paints a progress bar, or a moving segment while the progress is unknown. The drawing code polls
 * the value and reads the clock on each paint, and a pure function turns both into the filled
 * span.
 */
#include "jucecorvanelib/src/widgets/meters/ProgressBar.h"

#include "basictools/timing/CTiming.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::int64_t kSweepPeriodMs = 2000;
// Width fractions per millisecond: 2000 * 0.0007 = 1.4, the full width plus the segment's length,
// so the tail leaves on the right just as the period restarts.
constexpr double kSweepSpeed = 0.0007;
constexpr double kSweepLength = 0.4;
} // namespace

ProgressBar::ProgressBar(const std::string& name)
    : IPollingStatusBar(name), mClock([] { return CTiming::SteadyNowNs() / 1000000; })
{
}

std::pair<float, float> ProgressBar::FilledSpan(double p, float w, std::int64_t t)
{
    if (p >= 0.0 && p <= 1.0)
        return {0.0f, std::min(w * static_cast<float>(p), w)};
    // The second modulo keeps a negative time in range: -1 gives 1999. NaN progress fails the test
    // above and sweeps too.
    const std::int64_t phase = ((t % kSweepPeriodMs) + kSweepPeriodMs) % kSweepPeriodMs;
    const double a = static_cast<double>(phase) * kSweepSpeed;
    const float start = std::max(static_cast<float>((a - kSweepLength) * w), 0.0f);
    const float end = std::min(static_cast<float>(w * a), w);
    return {start, end};
}

void ProgressBar::Draw(juce::Graphics& g)
{
    if (mFullHide && !IsStatusActive())
        return;
    ZDrawable& drawable = GetCurrentDrawable();
    drawable.DrawBackground(g);
    double p = 0.0;
    if (!IsStatusActive() || !GetPolledValue(p))
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const auto [start, end] = FilledSpan(p, w, mClock());
    {
        // Restores the unclipped state before the text is drawn.
        const juce::Graphics::ScopedSaveState state(g);
        if (drawable.GetInheritedRoundedCorners() != 0 && drawable.GetInheritedRoundedCornersSize() > 0.0f)
            g.reduceClipRegion(drawable.GetShape(juce::Rectangle<float>(0.0f, 0.0f, w, h)).ToPath());
        g.setColour(GetForeground().GetInheritedColour());
        g.fillRect(juce::Rectangle<float>(start, 0.0f, std::max(end - start, 0.0f), h));
    }
    drawable.DrawText(g);
}

} // namespace Corvane::JuceCorvaneLib
