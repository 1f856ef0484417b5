#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFade.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
/** An expression without constants, truncated to 64 bits and kept as its
    low 32 bits: "-1" is 4294967295. */
std::uint32_t ReadDuration(std::string_view name, const XmlNode& node, const XmlNode* style, std::uint32_t fallback)
{
    const std::optional<double> value = XMLUtils::EvaluateAttribute(name, &node, style);
    return value ? XMLUtils::detail::Convert<unsigned>(*value) : fallback;
}
} // namespace

void WithAutoFade::SetAttributes(XmlNode& node, const std::string& /*name*/, SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    mFadeInTimeMs = ReadDuration("fade-in-time-ms", node, style, mFadeInTimeMs);
    mIdleTimeMs = ReadDuration("idle-time-ms", node, style, mFadeInTimeMs);
    mFadeOutTimeMs = ReadDuration("fade-out-time-ms", node, style, mFadeOutTimeMs);
    mHideWhenTransparent = ReadDuration("hide-when-transparent", node, style, mHideWhenTransparent ? 1 : 0) != 0;

    ISlider& slider = GetSlider();
    mFadeTimer = std::make_unique<FadeTimer>(slider, mFadeInTimeMs, mIdleTimeMs, mFadeOutTimeMs,
                                             mHideWhenTransparent, mClock);
    slider.RegisterSlot<void(int)>("SetForceFadeIn", [this](int n) { SetForceFadeIn(n); });
    // The children are drawn inside the slider's opacity (their own stays).
    slider.SetAlpha(0.0f, false);
}

void WithAutoFade::SetClock(FadeTimer::Clock clock)
{
    mClock = std::move(clock);
    if (mFadeTimer != nullptr)
        mFadeTimer->SetClock(mClock);
}

void WithAutoFade::SetForceFadeIn(int n)
{
    if (mFadeTimer == nullptr)
        return;
    if (n == 0)
    {
        mFadeTimer->SetForceFadeIn(false);
        return;
    }
    mFadeTimer->NoteActivity();
    mFadeTimer->SetForceFadeIn(true);
    if (mFadeTimer->isTimerRunning())
        mFadeTimer->RestartFadeIn();
    else
        mFadeTimer->StartFadeIn();
}

void WithAutoFade::UpdateViewFromModel(int paramId)
{
    const ISlider& slider = GetSlider();
    const int painted = slider.GetPaintedParamId();
    const float v = slider.GetDisplayedValue(painted);
    const bool same = painted == mLastParamId;
    mLastParamId = paramId;
    if (v != mLastValue && same && mFadeTimer != nullptr)
    {
        if (!mFadeTimer->isTimerRunning())
            mFadeTimer->StartFadeIn();
        else
        {
            mFadeTimer->NoteActivity();
            if (mFadeTimer->IsFadingOut())
                mFadeTimer->RestartFadeIn();
        }
    }
    mLastValue = v;
}

void WithAutoFade::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    AddMember(d, at, "fade-in-time-ms", AttributeType::kUnsigned, &WithAutoFade::mFadeInTimeMs, 100u);
    AddMember(d, at, "idle-time-ms", AttributeType::kUnsigned, &WithAutoFade::mIdleTimeMs, 100u);
    AddMember(d, at, "fade-out-time-ms", AttributeType::kUnsigned, &WithAutoFade::mFadeOutTimeMs, 100u);
    AddMember(d, at, "hide-when-transparent", AttributeType::kBool, &WithAutoFade::mHideWhenTransparent, false);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
