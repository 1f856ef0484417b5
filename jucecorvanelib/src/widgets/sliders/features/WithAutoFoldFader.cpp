#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFoldFader.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"

#include <chrono>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

WithAutoFoldFader::WithAutoFoldFader()
    : mClock([] {
          return static_cast<std::int64_t>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count());
      })
{
}

WithAutoFoldFader::~WithAutoFoldFader()
{
    mFoldTimer.onTimer = nullptr;
    mFoldTimer.stopTimer();
    if (mListening)
        GetSlider().removeMouseListener(&mMouseListener);
}

void WithAutoFoldFader::SetAttributes(XmlNode& node, const std::string& name, SShared& context)
{
    WithFader::SetAttributes(node, name, context);
    mUnfoldedPaddingHeight = mPaddingHeight;
    mUnfoldedPaddingWidth = mPaddingWidth;
    const FeatureAttributeReader r(node, context);
    mPaddingFoldHeight = r.Float("fader-padding-fold-height", mPaddingFoldHeight);
    mPaddingFoldWidth = r.Float("fader-padding-fold-width", mPaddingFoldWidth);
    const float duration = r.Float("fold-animation-duration-ms", static_cast<float>(mFoldAnimationDurationMs));
    mFoldAnimationDurationMs = duration > 0.0f ? static_cast<std::uint64_t>(duration) : 0;
    mPaddingHeight = static_cast<std::int32_t>(mPaddingFoldHeight);
    mPaddingWidth = static_cast<std::int32_t>(mPaddingFoldWidth);
    mFoldTimer.onTimer = [this] { OnTimer(); };
    mMouseListener.onMouseEnter = [this](const juce::MouseEvent&) { OnMouseEnter(); };
    mMouseListener.onMouseExit = [this](const juce::MouseEvent&) { OnMouseExit(); };
    if (!mListening)
    {
        GetSlider().addMouseListener(&mMouseListener, true);
        mListening = true;
    }
}

void WithAutoFoldFader::StartAnimation(float targetHeight, float targetWidth)
{
    mStartPaddingHeight = static_cast<float>(mPaddingHeight);
    mStartPaddingWidth = static_cast<float>(mPaddingWidth);
    mTargetPaddingHeight = targetHeight;
    mTargetPaddingWidth = targetWidth;
    mAnimationStart = mClock();
    mFoldTimer.startTimer(10);
}

void WithAutoFoldFader::OnMouseEnter()
{
    StartAnimation(static_cast<float>(mUnfoldedPaddingHeight), static_cast<float>(mUnfoldedPaddingWidth));
}

void WithAutoFoldFader::OnMouseExit()
{
    StartAnimation(mPaddingFoldHeight, mPaddingFoldWidth);
}

void WithAutoFoldFader::OnTimer()
{
    const std::int64_t now = mClock();
    const auto durationNs = static_cast<std::int64_t>(mFoldAnimationDurationMs) * 1000000;
    // A duration of 0 ends the animation at its first tick.
    if (now > mAnimationStart + durationNs || mFoldAnimationDurationMs == 0)
    {
        mPaddingHeight = static_cast<std::int32_t>(mTargetPaddingHeight);
        mPaddingWidth = static_cast<std::int32_t>(mTargetPaddingWidth);
        mFoldTimer.stopTimer();
    }
    else
    {
        const float t = static_cast<float>(static_cast<double>(now - mAnimationStart) * 0.000001
                                           / static_cast<double>(mFoldAnimationDurationMs));
        const float e = t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
        mPaddingHeight = static_cast<std::int32_t>((mTargetPaddingHeight - mStartPaddingHeight) * e
                                                   + mStartPaddingHeight);
        mPaddingWidth = static_cast<std::int32_t>((mTargetPaddingWidth - mStartPaddingWidth) * e + mStartPaddingWidth);
    }
    GetSlider().Repaint();
}

void WithAutoFoldFader::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    WithFader::Describe(d, at);
    AddMember(d, at, "fader-padding-fold-height", AttributeType::kDouble, &WithAutoFoldFader::mPaddingFoldHeight, 0.0);
    AddMember(d, at, "fader-padding-fold-width", AttributeType::kDouble, &WithAutoFoldFader::mPaddingFoldWidth, 0.0);
    AddMember(d, at, "fold-animation-duration-ms", AttributeType::kUnsigned, &WithAutoFoldFader::mFoldAnimationDurationMs,
              500u);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
