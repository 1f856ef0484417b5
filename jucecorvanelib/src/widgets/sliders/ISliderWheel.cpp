// The mouse wheel, hover and pointer tracking, the hover fade and the
// automatic glide back to the default value.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Turns wheel, hover and timer events into value changes and repaints. A wheel event is dropped,
// passed to the parent, taken by a feature, or applied to the main parameter, either as a discrete
// step or as a simulated mouse drag. Enter, exit and move keep mLastMouseParamId up to date, which
// the tooltip records rely on. The two timers work on the slider's state: one fades mHoverAmount,
// the other moves the main value to its default through SetMainValue.
void ISlider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    Guarded("mouseWheelMove", [&] {
        if (IsDisabledForMouse() || wheel.isInertial)
            return;
        const std::int64_t time = e.eventTime.toMilliseconds();
        // An event with the same millisecond stamp as the last one counts as a repeat. The test
        // comes before the forwarding below, so the parent doesn't get it twice either.
        if (time == mLastWheelEventTime)
            return;
        mLastWheelEventTime = time;
        // The flags are compared for equality, so on a vertical slider only shift alone passes the
        // event on; shift with ctrl is still handled here.
        if (!mUseWheel || (IsVertical() && e.mods.getRawFlags() == juce::ModifierKeys::shiftModifier))
        {
            if (juce::Component* parent = getParentComponent())
                parent->mouseWheelMove(e.getEventRelativeTo(parent), wheel);
            return;
        }
        const float delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
        // Sent before the accumulator and the features have their say, so listeners also hear of
        // movements that change no value.
        mMouseWheelMove(delta > 0.0f ? 1 : 0);
        if (mDiscreteWheel && wheel.isSmooth)
        {
            // Smooth devices send many small deltas, which are summed until they reach 0.1. Three
            // of 0.04 give 0.04, 0.08 and 0.12: the third makes one step, and the surplus is
            // dropped.
            mWheelAccumulator += delta;
            if (std::fabs(mWheelAccumulator) < 0.1f)
                return;
            mWheelAccumulator = 0.0f;
        }
        int id = GetMainParamId();
        if (ComposedHandleMouseWheel(e, wheel, id))
            return;
        const int mainId = GetMainParamId();
        if (mDiscreteWheel)
        {
            float d = GetDisplayedValue(mainId);
            const bool down = std::signbit(delta);
            const int n = GetNbDiscreteValues(mainId);
            if (n > 0)
            {
                // A single value has no step to take.
                if (n == 1)
                    return;
                // The n values span 0 to 1 with n - 1 gaps: 5 values and an offset of 1 give a
                // step of 0.25.
                const float step = static_cast<float>(mWheelNbItemsOffset) / static_cast<float>(n - 1);
                d = down ? d - step : d + step;
            }
            else
            {
                // Without discrete values the step is in plain units, so it goes through the
                // mapping and back; on a curved mapping its normalized size varies with the
                // position.
                const WrapperLib::ParamValueMapping& mapping = GetParameterController(mainId).GetMapping();
                const float plain = mapping.NormalizedToPlain(d);
                d = mapping.PlainToNormalized(down ? plain - mDiscreteWheelStepMapped : plain + mDiscreteWheelStepMapped);
            }
            SetMainValue(d);
            return;
        }
        const float pixels = delta * 20.0f;
        mIncrementalDrag = true;
        // A delta of 0.5 is 10 pixels and moves the position from 0 to -10. That becomes y = -10,
        // upwards, on a vertical slider and x = 10, to the right, on a horizontal one.
        const float position = mWheelPosition - pixels;
        MouseState state;
        state.component = this;
        if (IsVertical())
            state.y = static_cast<float>(juce::roundToInt(position));
        else
            state.x = static_cast<float>(juce::roundToInt(-position));
        state.downX = state.x;
        state.downY = state.y;
        state.mods = e.mods.getRawFlags();
        const juce::MouseEvent simulated = MakeMouseEvent(state);
        mDragLocalAnchor = 0.0f;
        // Marks the simulated event as a wheel drag for the length of the mouseDrag call; real
        // drags need kDrag back afterwards.
        mDragEventKind = kWheelDrag;
        mouseDrag(simulated);
        mDragEventKind = kDrag;
        // Out of range the position stays put, so turning the wheel back acts at once instead of
        // first undoing the surplus.
        if (!mOutOfRange)
            mWheelPosition = position;
    });
}

void ISlider::mouseEnter(const juce::MouseEvent& e)
{
    if (IsDisabledForMouse())
        return;
    mWheelPosition = 0.0f;
    mWheelAccumulator = 0.0f;
    if (mUseWheel)
        mDraggedParamId = -1;
    if (mHoverAnimation)
        FadeHover(true);
    SmartComponent::mouseEnter(e);
    int id = mLastMouseParamId;
    ComposedHandleMouseEvent(kEnterExit, e, id);
    mLastMouseParamId = id;
}

void ISlider::mouseExit(const juce::MouseEvent& e)
{
    if (IsDisabledForMouse())
        return;
    // Leaving during a drag keeps the highlight. The flag is cleared just below, so a later exit
    // fades normally.
    if (mHoverAnimation && !mMouseDragged)
        FadeHover(false);
    mMouseDragged = false;
    SmartComponent::mouseExit(e);
    int id = mLastMouseParamId;
    ComposedHandleMouseEvent(kEnterExit, e, id);
    mLastMouseParamId = id;
}

void ISlider::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    int id = mLastMouseParamId;
    ComposedHandleMouseEvent(kMove, e, id);
    mLastMouseParamId = id;
    // With no parameter under the pointer the main one stands in, so its tooltip record gets
    // marked.
    if (mLastMouseParamId == -1)
        mLastMouseParamId = GetMainParamId();
}

// -- Hover fade -------------------------------------------------------------------

void ISliderTimerHover::Fade(bool entering)
{
    if (isTimerRunning())
        stopTimer();
    mEntering = entering;
    startTimer(20);
}

void ISliderTimerHover::timerCallback()
{
    // Starts from the present amount, so a reversal half way doesn't jump. From 0, six ticks give
    // 0.96; the seventh would give 1.12, which stops the timer and is clamped to 1.
    const float amount = mSlider.mHoverAmount + (mEntering ? 0.16f : -0.16f);
    if (amount < 0.0f || amount > 1.0f)
        stopTimer();
    mSlider.mHoverAmount = std::clamp(amount, 0.0f, 1.0f);
    mSlider.Repaint();
}

// -- Reset glide -------------------------------------------------------------------

void ISliderTimerReset::Start()
{
    if (mDuration <= 0)
        return;
    if (isTimerRunning())
        stopTimer();
    mStepsLeft = TotalSteps();
    mReleaseValue = mSlider.GetDisplayedValue(mSlider.GetMainParamId());
    // A duration of 25 gives 3 steps, after 10, 10 and 5 ms. One below 10 gives a single step
    // after the whole duration.
    startTimer(std::min(mDuration, 10));
}

void ISliderTimerReset::timerCallback()
{
    mSlider.Guarded("reset glide", [&] {
        // A juce::Timer repeats by itself; stopping it first makes each step a single shot,
        // restarted below with its own interval.
        stopTimer();
        const int total = TotalSteps();
        if (total <= 0 || mStepsLeft <= 0)
            return;
        const float def = mSlider.GetParamDefaultValue(mSlider.GetMainParamId());
        // The glide works on displayed values, so a reversed slider needs the mirrored default:
        // 0.25 becomes 0.75.
        const float target = mSlider.mReverse ? 1.0f - def : def;
        // Computed from the release value each time, so rounding doesn't build up. From 1 to 0 in
        // 3 steps it gives 2/3, 1/3 and then exactly the target.
        const float d = target + (mReleaseValue - target) * static_cast<float>(mStepsLeft - 1) / static_cast<float>(total);
        mSlider.SetMainValue(d);
        if (mStepsLeft > 1)
        {
            --mStepsLeft;
            // Even 10 ms steps; the last one takes what remains of the duration.
            startTimer(mStepsLeft == 1 ? mDuration - 10 * (total - 1) : 10);
        }
    });
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
