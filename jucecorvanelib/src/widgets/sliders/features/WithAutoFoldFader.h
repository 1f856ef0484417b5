#pragma once

#include "jucecorvanelib/src/widgets/sliders/features/MouseListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Timer.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"

#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A fader whose padding unfolds while the pointer is over the slider and
    folds back when it leaves, eased over "fold-animation-duration-ms".
    GUI thread only. */
class WithAutoFoldFader : public WithFader
{
public:
    /** Nanoseconds of a steady clock. */
    using Clock = std::function<std::int64_t()>;

    WithAutoFoldFader();
    ~WithAutoFoldFader() override;

    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    static void Describe(AttributesDescription& description, std::size_t position);

    void SetClock(Clock clock) { mClock = std::move(clock); }
    void OnMouseEnter();
    void OnMouseExit();
    void OnTimer();
    Timer& GetFoldTimer() { return mFoldTimer; }

    MouseListener mMouseListener;
    Timer mFoldTimer;
    std::int64_t mAnimationStart = 0;
    float mPaddingFoldHeight = 0.0f;
    float mPaddingFoldWidth = 0.0f;
    std::int32_t mUnfoldedPaddingHeight = 0;
    std::int32_t mUnfoldedPaddingWidth = 0;
    float mTargetPaddingHeight = 0.0f;
    float mTargetPaddingWidth = 0.0f;
    float mStartPaddingHeight = 0.0f;
    float mStartPaddingWidth = 0.0f;
    std::uint64_t mFoldAnimationDurationMs = 500;

private:
    void StartAnimation(float targetHeight, float targetWidth);

    Clock mClock;
    bool mListening = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
