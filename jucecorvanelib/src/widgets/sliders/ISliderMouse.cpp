// Press, drag, release and double-click: drags with a per-pixel sensitivity,
// fine drags, wrap-around, unbounded pointer movement and the reset.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Raw toolkit modifier bits, combined below into one mask so that either Ctrl or the right button
// asks for a fine drag.
constexpr int kCtrl = 2;
constexpr int kRightButton = 32;

// False for touch and pen input, for which the pointer is neither set free on press nor put back
// on release.
bool IsMouse(const juce::MouseEvent& e)
{
    return e.source.isMouse();
}
} // namespace

// Reduces a point to the one coordinate the slider moves along. Any mHorizontal other than 1
// counts as vertical, including the default 0.
float ISlider::AxisCoordinate(juce::Point<float> point) const
{
    return IsVertical() ? point.y : point.x;
}

// Returns the change of displayed value per pixel. An answer from the view or a feature is used as
// it is; a magnitude of exactly kNoOpinionSensitivity means none was given, and then only its sign
// counts. With the default settings, -1000 on a continuous parameter therefore gives -0.004, a
// drag in the opposite direction.
float ISlider::ComputeSliderSensitivity(const juce::MouseEvent& event, int paramId)
{
    const float s = ComposedGetDragSensitivity(event, paramId);
    if (std::fabs(s) != kNoOpinionSensitivity)
        return s;
    float f = 0.0f;
    const int n = GetNbDiscreteValues(paramId);
    const int m = n - 1;
    // m is the number of steps between n values. Requiring it to be positive keeps a parameter
    // with a single value from dividing by zero.
    const bool autoDiscrete = n > 0 && mDiscreteAutoSensitivity && m > 0;
    if (mFollowMouse)
    {
        // One full length of travel covers the whole range, so 200 pixels give 0.005 per pixel.
        // This branch comes first, so Ctrl and the right button do not slow a follow-mouse slider.
        // A slider without size falls back to the normal sensitivity.
        const int length = mHorizontal == 1 ? getWidth() : getHeight();
        f = length == 0 ? mSensitivity : 1.0f / static_cast<float>(length);
    }
    else if (mFineTune && (event.mods.getRawFlags() & (kCtrl | kRightButton)) != 0)
    {
        f = mFineSensitivity;
        if (autoDiscrete)
            f = std::max(0.005f / static_cast<float>(m), mFineSensitivity);
    }
    else
    {
        f = mSensitivity;
        // Above 25 steps a step takes 15 pixels, even where that is slower than mSensitivity: m =
        // 100 gives about 0.00067. With fewer steps it takes at most 50 pixels, and mSensitivity
        // is the floor: a two-value switch gets 0.02, while m = 10 stays at the default 0.004.
        if (autoDiscrete)
            f = m > 25 ? 0.06666667f / static_cast<float>(m) : std::max(0.02f / static_cast<float>(m), mSensitivity);
    }
    return s < 0.0f ? -f : f;
}

// Signed travel in pixels, positive to the right or upwards; y grows downwards, hence the swapped
// subtraction. An incremental drag measures from the screen anchor that MouseDrag keeps moving
// along, any other drag from the local anchor. Vertical, with the anchor at 80 and the pointer at
// 50, the result is 30.
float ISlider::GetMouseOffset(const juce::MouseEvent& event) const
{
    if (mIncrementalDrag)
    {
        const juce::Point<float> screen = event.eventComponent != nullptr
                                              ? event.eventComponent->localPointToGlobal(event.position)
                                              : event.position;
        return mHorizontal == 1 ? screen.x - mDragScreenAnchor : mDragScreenAnchor - screen.y;
    }
    return mHorizontal == 1 ? event.position.x - mDragLocalAnchor : mDragLocalAnchor - event.position.y;
}

void ISlider::mouseDown(const juce::MouseEvent& e)
{
    Guarded("mouseDown", [&] {
        if (IsDisabledForMouse())
            return;
        if (mUnboundedDrag && IsMouse(e))
        {
            // The copy refers to the same input source, so the mode applies to the real pointer.
            juce::MouseInputSource source = e.source;
            source.enableUnboundedMouseMovement(true);
        }
        // A view or feature that returns true has taken the press over, and StartDrag is skipped.
        // It may also redirect id to another parameter, which the default path then uses.
        int id = GetMainParamId();
        if (!ComposedHandleMouseEvent(kPress, e, id))
        {
            mLastMouseParamId = id;
            StartDrag(e, id, GetDisplayedValue(id));
        }
        SmartComponent::mouseDown(e);
    });
}

// Opens the edit that mouseUp closes, then records the start value and anchors from which
// MouseDrag computes.
void ISlider::StartDrag(const juce::MouseEvent& event, int paramId, float displayed)
{
    IParameterController& controller = GetParameterController(paramId);
    controller.BeginEdit();
    mFineResidual = RemainderOf(paramId, displayed);
    controller.SelectForMidiAssignment(event.mods.isRightButtonDown(), false);
    // Asked after SelectForMidiAssignment, so the answer reflects that call. While an assignment
    // is in progress, the drag state of the previous press stays untouched.
    if (IsBeingAssigned(paramId))
        return;
    mGuiOldValueNormalized = displayed;
    mDraggedParamId = paramId;
    mDragSensitivity = ComputeSliderSensitivity(event, paramId);
    mDragScreenAnchor = AxisCoordinate(localPointToGlobal(event.getEventRelativeTo(this).position));
    mDragLocalAnchor = AxisCoordinate(event.position);
    mIncrementalDrag = false;
}

void ISlider::mouseDrag(const juce::MouseEvent& e)
{
    Guarded("mouseDrag", [&] {
        if (IsDisabledForMouse())
            return;
        // Set even if the drag is then refused, because mouseUp needs to know that the pointer
        // moved.
        mMouseDragged = true;
        // Shift+drag on a slider the debug tool selected moves the widget.
        if (mDragLocked || mDragDisabled || IsBeingAssigned(GetMainParamId()) ||
            (IsDeveloperSelected() && e.mods.isShiftDown()))
        {
            SmartComponent::mouseDrag(e);
            return;
        }
        int id = GetMainParamId();
        if (!ComposedHandleMouseEvent(mDragEventKind, e, id))
        {
            mLastMouseParamId = id;
            // The sensitivity is computed anew for each event, which is how pressing or releasing
            // Ctrl in mid-drag reaches MouseDrag.
            MouseDrag(e, id, GetDisplayedValue(id), ComputeSliderSensitivity(e, id), true, false);
        }
        SmartComponent::mouseDrag(e);
    });
}

// Normally the value is the start value plus the total travel, so rounding does not add up: from
// 0.5, 30 pixels at 0.004 give 0.62. Once the sensitivity changes, the drag turns incremental and
// adds only the travel since the last screen anchor to the current value: 10 more pixels at
// 0.00025 give 0.6225. It stays incremental until StartDrag clears the flag.
float ISlider::MouseDrag(const juce::MouseEvent& event, int paramId, float displayed, float sensitivity, bool apply,
                         bool restart)
{
    const float screen = AxisCoordinate(localPointToGlobal(event.getEventRelativeTo(this).position));
    if (paramId == mDraggedParamId && !restart)
    {
        if (sensitivity != mDragSensitivity)
            mIncrementalDrag = true;
    }
    else
    {
        // Another parameter or a restart takes its anchors from this very event, so the offset is
        // zero and the value does not jump.
        mDraggedParamId = paramId;
        mGuiOldValueNormalized = displayed;
        mDragScreenAnchor = screen;
        mDragLocalAnchor = AxisCoordinate(event.position);
        mDragSensitivity = sensitivity;
    }
    const float offset = GetMouseOffset(event);
    const float base = mIncrementalDrag ? displayed : mGuiOldValueNormalized;
    const DraggedValue dragged = ComposedComputeDraggedValue(base, offset * sensitivity, paramId);
    float v = dragged.value;
    bool rebase = dragged.rebase;
    if (mValueWrap && paramId == GetPaintedParamId())
    {
        // The remainder of a negative number is negative, hence the correction: 1.1 becomes 0.1
        // and -0.1 becomes 0.9. This must come before the range test, which would otherwise report
        // and clamp a value that should wrap.
        v = std::fmod(v, 1.0f);
        if (v < 0.0f)
            v += 1.0f;
    }
    mOutOfRange = v > 1.0f || v < 0.0f;
    v = std::clamp(v, 0.0f, 1.0f);
    // Pushing past an end moves the start point along. From 0.9, 50 pixels up at 0.004 would reach
    // 1.1; the value stops at 1 and is anchored here, so 10 pixels back give 0.96 at once instead
    // of first undoing the excess.
    if (mUnboundedDrag && ((offset < 0.0f && v == 0.0f) || (offset > 0.0f && v == 1.0f)))
        rebase = true;
    // Without apply the result is only computed. After a write, w is the value actually stored,
    // which can differ from the one asked for.
    float w = v;
    if (apply && v != displayed)
        w = SetValueFor(v, paramId, mUseOwnMapping, sensitivity >= mFineSensitivity);
    // If the write fell back to the old value although v had moved, the anchor stays, so small
    // movements add up until they reach the next step. The second condition keeps the anchor
    // moving while the value rests at an end.
    if (rebase && (w != base || v == base))
    {
        mGuiOldValueNormalized = w;
        mDragLocalAnchor = AxisCoordinate(event.position);
    }
    if (CLog::GetInstance().IsEnabled("gui_event", CLog::kNotice))
    {
        std::ostringstream text;
        text << "ISlider::MouseDrag mGuiOldValueNormalized=" << mGuiOldValueNormalized
             << " - mParamFloatValue=" << w << "\n[LOG] ## inSensitivity = " << sensitivity
             << "\n[LOG] ## mouseDiff = " << offset * sensitivity << "\n[LOG] ## offset = " << offset;
        CLOG("gui_event", CLog::kNotice, text.str());
    }
    // Kept when nothing changed, for the same reason: an incremental drag must not lose pixels
    // that were too few to change the value.
    if (w != base || rebase)
        mDragScreenAnchor = screen;
    return w;
}

std::optional<juce::Point<int>> ISlider::GetReleaseScreenPosition(const juce::MouseEvent& event) const
{
    if (IsDisabledForMouse() || !mMouseDragged)
        return std::nullopt;
    const juce::MouseEvent local = event.getEventRelativeTo(const_cast<ISlider*>(this));
    const juce::Point<int> press = localPointToGlobal(local.mouseDownPosition).roundToInt();
    switch (static_cast<DragReleasePos>(mDragReleasePos))
    {
    case DragReleasePos::Click:
        return press;
    case DragReleasePos::Middle:
        return localPointToGlobal(juce::Point<int>(getWidth() / 2, getHeight() / 2));
    case DragReleasePos::Value:
    {
        // A movement that rounds to less than the tolerance counts as a click and returns to the
        // press point: 2 pixels on both axes are 2.8, rounded to 3, below the default 4.
        if (juce::roundToInt(local.mouseDownPosition.getDistanceFrom(local.position)) < mReleaseClickTolerance)
            return press;
        const juce::Rectangle<float> marker = GetValueMarkerBounds(GetDisplayedValue(GetPaintedParamId()),
                                                                   GetZoom() * 8.0f);
        return localPointToGlobal(juce::Point<int>(static_cast<int>(marker.getX() + marker.getWidth() * 0.5f),
                                                   static_cast<int>(marker.getY() + marker.getHeight() * 0.5f)));
    }
    default:
        return std::nullopt;
    }
}

void ISlider::mouseUp(const juce::MouseEvent& e)
{
    Guarded("mouseUp", [&] {
        // Must run before mMouseDragged is cleared, since GetReleaseScreenPosition gives no target
        // without a drag. Standing ahead of the disabled check, it also runs for a slider that was
        // disabled during the drag.
        if (mUnboundedDrag && IsMouse(e))
            RestoreMousePosition(e, GetReleaseScreenPosition(e));
        if (mHoverAnimation && !isMouseOver(false) && mMouseDragged)
            FadeHover(false);
        mMouseDragged = false;
        if (IsDisabledForMouse())
            return;
        int id = GetMainParamId();
        // A view or feature that claims the release also takes over ending the edit; neither
        // EndEdit nor the reset glide runs here then.
        if (!ComposedHandleMouseEvent(kRelease, e, id))
        {
            GetParameterController(id).EndEdit();
            StartResetGlide();
        }
        mWheelPosition = 0.0f;
        // Forgetting the parameter makes the next MouseDrag take fresh anchors, even for the same
        // parameter and without a StartDrag.
        if (mUseWheel)
            mDraggedParamId = -1;
        SmartComponent::mouseUp(e);
    });
}

void ISlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    Guarded("mouseDoubleClick", [&] {
        if (IsDisabledForMouse())
            return;
        const int mainId = GetMainParamId();
        if (IsBeingAssigned(mainId))
            return;
        int id = mainId;
        // The handlers may change id, but the reset below always applies to the main parameter.
        if (ComposedHandleMouseEvent(kDoubleClick, e, id) || !GetParameterController(mainId).IsResetable())
        {
            SmartComponent::mouseDoubleClick(e);
            return;
        }
        mFineResidual = 0.0f;
        // The target is a displayed value. Ctrl writes the current one again, and a custom reset
        // value is taken as it stands. Only the parameter's default has to be mirrored on a
        // reversed slider: 0.25 becomes 0.75.
        float target = 0.0f;
        if (e.mods.isCtrlDown())
            target = GetDisplayedValue(mainId);
        else if (mHasCustomResetValue)
            target = mCustomResetValue;
        else
        {
            const float def = GetParamDefaultValue(mainId);
            target = mReverse ? 1.0f - def : def;
        }
        mGuiOldValueNormalized = SetValueFor(target, mainId, true, false);
        SmartComponent::mouseDoubleClick(e);
    });
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
