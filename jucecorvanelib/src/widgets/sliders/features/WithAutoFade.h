#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"
#include "jucecorvanelib/src/widgets/sliders/features/FadeTimer.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The slider starts transparent, fades in when its painted value changes,
    stays while changes keep coming and fades out after an idle time,
    optionally hiding itself when transparent. Draws nothing. GUI thread
    only. */
class WithAutoFade : public SliderFeature
{
public:
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    void UpdateViewFromModel(int paramId) override;

    /** The nanosecond clock of the timers made from now on and of the
        current one. */
    void SetClock(FadeTimer::Clock clock);
    FadeTimer* GetFadeTimer() const { return mFadeTimer.get(); }
    std::uint32_t GetFadeInTimeMs() const { return mFadeInTimeMs; }
    std::uint32_t GetIdleTimeMs() const { return mIdleTimeMs; }
    std::uint32_t GetFadeOutTimeMs() const { return mFadeOutTimeMs; }

    static void Describe(AttributesDescription& description, std::size_t position);

private:
    void SetForceFadeIn(int n);

    std::uint32_t mFadeInTimeMs = 100;
    std::uint32_t mIdleTimeMs = 100;
    std::uint32_t mFadeOutTimeMs = 100;
    bool mHideWhenTransparent = false;
    std::int32_t mLastParamId = -1;
    float mLastValue = std::numeric_limits<float>::infinity();
    FadeTimer::Clock mClock{&FadeTimer::SteadyNanoseconds};
    std::unique_ptr<FadeTimer> mFadeTimer;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
