#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** Fades a component (with its children) in, holds it opaque while changes
    keep coming, and fades it out after an idle time. Three phases: fading
    in (17 ms ticks), waiting (ticks every idle time), fading out (17 ms
    ticks); stopped when transparent. Times come from a steady nanosecond
    clock. Message thread only. */
class FadeTimer : public juce::Timer
{
public:
    using Clock = std::function<std::int64_t()>;
    static constexpr int kFadeIntervalMs = 17;

    FadeTimer(SmartComponent& component, std::uint64_t fadeInTimeMs, std::uint64_t idleTimeMs,
              std::uint64_t fadeOutTimeMs, bool hideWhenTransparent, Clock clock);
    ~FadeTimer() override;

    void StartFadeIn();
    /** Turns a running fade-out into a fade-in from the current opacity. */
    void RestartFadeIn();
    void timerCallback() override;

    /** A change seen while the timer runs: the idle time starts again. */
    void NoteActivity() { mLastActivity = mClock(); }
    void SetForceFadeIn(bool on) { mForceFadeIn = on; }
    bool IsFadingIn() const { return mFadingIn; }
    bool IsFadingOut() const { return mFadingOut; }
    std::int64_t Now() const { return mClock(); }
    void SetClock(Clock clock) { mClock = std::move(clock); }

    /** The system's steady clock in nanoseconds. */
    static std::int64_t SteadyNanoseconds();

private:
    void ApplyOpacity(float opacity);

    std::int64_t mFadeOutStart = 0;
    std::int64_t mLastActivity = 0;
    std::int64_t mFadeInStart = 0;
    std::uint64_t mFadeInTimeMs;
    std::uint64_t mIdleTimeMs;
    std::uint64_t mFadeOutTimeMs;
    bool mFadingIn = false;
    bool mFadingOut = false;
    bool mForceFadeIn = false;
    bool mHideWhenTransparent;
    SmartComponent& mComponent;
    Clock mClock;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
