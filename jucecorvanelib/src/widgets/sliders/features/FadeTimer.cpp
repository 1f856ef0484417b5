#include "jucecorvanelib/src/widgets/sliders/features/FadeTimer.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <algorithm>
#include <chrono>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr std::int64_t kNanosecondsPerMs = 1000000;

std::int64_t ElapsedMs(std::int64_t now, std::int64_t start)
{
    return (now - start) / kNanosecondsPerMs;
}
} // namespace

FadeTimer::FadeTimer(SmartComponent& component, std::uint64_t fadeInTimeMs, std::uint64_t idleTimeMs,
                     std::uint64_t fadeOutTimeMs, bool hideWhenTransparent, Clock clock)
    : mFadeInTimeMs(fadeInTimeMs),
      mIdleTimeMs(idleTimeMs),
      mFadeOutTimeMs(fadeOutTimeMs),
      mHideWhenTransparent(hideWhenTransparent),
      mComponent(component),
      mClock(std::move(clock))
{
}

FadeTimer::~FadeTimer()
{
    stopTimer();
}

std::int64_t FadeTimer::SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FadeTimer::ApplyOpacity(float opacity)
{
    // The toolkit draws the children inside the component's opacity: giving
    // them the opacity too would fade them twice.
    mComponent.SetAlpha(opacity, false);
}

void FadeTimer::StartFadeIn()
{
    mFadeInStart = mClock();
    mFadingIn = true;
    startTimer(kFadeIntervalMs);
    if (mHideWhenTransparent)
        mComponent.setVisible(true);
}

void FadeTimer::RestartFadeIn()
{
    if (!isTimerRunning())
    {
        StartFadeIn();
        return;
    }
    if (!mFadingOut)
        return;
    mFadingIn = true;
    mFadingOut = false;
    const std::int64_t now = mClock();
    // Continue from the opacity the fade-out reached; an instant fade-out
    // has left nothing to continue from.
    double opacity = 1.0;
    if (mFadeOutTimeMs != 0)
        opacity = 1.0 - 1e-6 * static_cast<double>(now - mFadeOutStart) / static_cast<double>(mFadeOutTimeMs);
    opacity = std::clamp(opacity, 0.0, 1.0);
    mFadeInStart = now - static_cast<std::int64_t>(opacity * static_cast<double>(mFadeInTimeMs) *
                                                   static_cast<double>(kNanosecondsPerMs));
}

void FadeTimer::timerCallback()
{
    const std::int64_t now = mClock();
    if (mFadingIn)
    {
        const auto e = static_cast<std::uint64_t>(std::max<std::int64_t>(ElapsedMs(now, mFadeInStart), 0));
        // A fade time of 0 ends at the first tick.
        if (mFadeInTimeMs != 0 && mFadeInTimeMs >= e)
            ApplyOpacity(static_cast<float>(e) / static_cast<float>(mFadeInTimeMs));
        else
        {
            mFadingIn = false;
            ApplyOpacity(1.0f);
            startTimer(static_cast<int>(std::min<std::uint64_t>(mIdleTimeMs, INT32_MAX)));
        }
        return;
    }
    if (mFadingOut)
    {
        const auto e = static_cast<std::uint64_t>(std::max<std::int64_t>(ElapsedMs(now, mFadeOutStart), 0));
        if (mFadeOutTimeMs != 0 && mFadeOutTimeMs >= e)
            ApplyOpacity(1.0f - static_cast<float>(e) / static_cast<float>(mFadeOutTimeMs));
        else
        {
            mFadingOut = false;
            ApplyOpacity(0.0f);
            if (mHideWhenTransparent)
                mComponent.setVisible(false);
            stopTimer();
        }
        return;
    }
    const auto idle = static_cast<std::int64_t>(std::min<std::uint64_t>(mIdleTimeMs, INT64_MAX / kNanosecondsPerMs));
    if (idle * kNanosecondsPerMs >= now - mLastActivity || mForceFadeIn)
        return;
    mFadingOut = true;
    mFadeOutStart = now;
    startTimer(kFadeIntervalMs);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
