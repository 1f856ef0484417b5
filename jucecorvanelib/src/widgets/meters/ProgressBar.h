#pragma once

#include "jucecorvanelib/src/widgets/meters/IPollingStatusBar.h"

#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

/** A flat bar filled to the progress in the foreground colour; unknown
    progress sweeps a segment of up to 40 % of the width from left to right
    every 2 s. With full-hide nothing is drawn while inactive. */
class ProgressBar : public IPollingStatusBar
{
public:
    /** Milliseconds of a steady clock; the sweep's phase. */
    using Clock = std::function<std::int64_t()>;

    explicit ProgressBar(const std::string& name);

    void Draw(juce::Graphics& g) override;

    void SetFullHide(bool on) { mFullHide = on; }
    bool IsFullHide() const { return mFullHide; }
    void SetClock(Clock clock) { mClock = std::move(clock); }

    /** The filled span [start, end) of a bar of width w at progress p and
        clock time t in ms. */
    static std::pair<float, float> FilledSpan(double p, float w, std::int64_t t);

private:
    bool mFullHide = false;
    Clock mClock;
};

} // namespace Corvane::JuceCorvaneLib
