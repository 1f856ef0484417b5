// The fader's hit test, mouse handling, drag sensitivity and popup position.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Uses the resting size plus the expansion, so the target does not grow on hover: size 20,
// expansion 4 and zoom 1.5 ask for a length of 36.
juce::Rectangle<float> WithFader::HitRectangle(float value) const
{
    const ISlider& slider = GetSlider();
    return slider.GetValueMarkerBounds(value, slider.GetZoom() * (mHitBoxExpand + mFaderSize));
}

// With the option off, every point is accepted.
bool WithFader::HitTest(int x, int y)
{
    if (!mEnableHitTest)
        return true;
    const ISlider& slider = GetSlider();
    // A fader with neither image nor colour draws nothing, so it takes no hits.
    if (!slider.HasImage(kImageKey) && mFaderColor == juce::Colour(0x00000000u))
        return false;
    const juce::Rectangle<float> r = HitRectangle(PaintedValue());
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    // Right and bottom edges are excluded: for a span from 10 to 30, 10 hits and 30 does not.
    return r.getX() <= fx && fx < r.getRight() && r.getY() <= fy && fy < r.getBottom();
}

// Returns true only after a jump; in all other cases it returns false, even where it has changed
// the release mode or asked for a repaint.
bool WithFader::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    if (mForceDragReleasePos && !slider.IsFeatureHovered())
    {
        if (kind == ISlider::kPress)
        {
            // The slider's own mode is kept for the matching release to restore. A press does not
            // return here, so it can still jump.
            mSavedDragReleasePos = slider.mDragReleasePos;
            slider.mDragReleasePos = static_cast<std::int32_t>(
                slider.mAutomaticResetMs == -1 ? DragReleasePos::Value : DragReleasePos::Middle);
        }
        else if (kind == ISlider::kRelease)
        {
            slider.mDragReleasePos = mSavedDragReleasePos;
            return false;
        }
    }
    if (kind == ISlider::kEnterExit)
    {
        // Entering or leaving needs a repaint only if a hover colour differs from its normal one.
        if (mFaderColor != mFaderHoverColor || mBorderColor != mHoverBorderColor)
            slider.Repaint();
        return false;
    }
    if (kind != ISlider::kPress || !mJumpToMouse || slider.IsBeingAssigned(paramId)
        || paramId != slider.GetPaintedParamId())
        return false;
    const juce::Point<int> at = event.getPosition();
    const juce::Rectangle<float> r = HitRectangle(slider.GetDisplayedValue(slider.GetMainParamId()));
    const auto x = static_cast<float>(at.x);
    const auto y = static_cast<float>(at.y);
    // A press on the fader itself starts an ordinary drag without moving the value first.
    if (r.getX() <= x && x < r.getRight() && r.getY() <= y && y < r.getBottom())
        return false;
    // The edit is opened before the value changes, and nothing in this method closes it.
    slider.GetParameterController(paramId).BeginEdit();
    // Vertical positions are flipped because y grows downwards: y 30 in a height of 200 gives
    // 0.85. A press at y -5 would give 1.025 and is clamped to 1.
    const float target = slider.mHorizontal == 1
                             ? x / static_cast<float>(slider.getWidth())
                             : 1.0f - y / static_cast<float>(slider.getHeight());
    slider.SetValueByDelta(std::clamp(target, 0.0f, 1.0f), paramId);
    // The drag that follows anchors at its own first event, not at an earlier drag's.
    slider.mDraggedParamId = -1;
    return true;
}

float WithFader::GetDragSensitivity(const juce::MouseEvent& event, int paramId)
{
    const ISlider& slider = GetSlider();
    // 0x22 combines JUCE's ctrl and right-button flags. The height test also guards the division
    // below.
    if ((event.mods.getRawFlags() & 0x22) != 0 || slider.GetNbDiscreteValues(paramId) < 1
        || slider.mHorizontal != 0 || slider.mFollowMouse || slider.getHeight() == 0)
        return ISlider::kNoOpinionSensitivity;
    // At a height of 200 this gives 0.0025.
    return 0.5f / static_cast<float>(slider.getHeight());
}

juce::Point<int> WithFader::GetPopupPosition() const
{
    if (!mTooltipTracking)
        return {kNoPosition, kNoPosition};
    const ISlider& slider = GetSlider();
    // The length is rounded to whole pixels before the bounds are computed, and hover or drag
    // enlargement is included. The result is the right edge less the padding, at mid-height: a
    // right edge of 130 with a scaled padding of 4 gives x 126.
    const juce::Rectangle<float> r =
        slider.GetValueMarkerBounds(PaintedValue(), static_cast<float>(std::round(slider.GetZoom() * EffectiveSize())));
    return {static_cast<int>(std::round(r.getRight() - slider.GetScale() * static_cast<float>(mPaddingWidth))),
            static_cast<int>(std::round(r.getHeight() / 2.0f + r.getY()))};
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
