// The general slider's mouse: press with the fader jump, drags with their
// sensitivity, steps, wrap and unbounded movement, the release with the
// pointer put back on the handle and the reset glide, the double click,
// and the typed value of the text style.
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Toolkit callbacks end here: a failure is logged, never thrown on. */
template <typename Body>
void Guarded(const Slider& slider, const char* handler, Body&& body)
{
    try
    {
        body();
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "[Slider] ", handler, " of ", slider.getName().toStdString(), ": ", e.what());
    }
}

bool IsMouse(const juce::MouseEvent& e)
{
    // Touch and pen answer false, which keeps unbounded movement and the pointer's return to a
    // real mouse.
    return e.source.isMouse();
}
} // namespace

juce::Point<float> Slider::ScreenPosition(const juce::MouseEvent& e) const
{
    // Drags are measured on the screen, so the distance holds even if the slider itself moves or
    // the event was made for another component. The cast is needed only because JUCE takes a
    // non-const component here.
    return localPointToGlobal(e.getEventRelativeTo(const_cast<Slider*>(this)).position);
}

// Returns the pointer travel in pixels that covers the whole range, so a larger number means a
// slower drag. It also sets mFineMode anew on each call.
float Slider::GetSensitivity(const juce::MouseEvent& e)
{
    mFineMode = false;
    // Tested before fine tuning, so a slider that follows the mouse has no fine mode: dragging
    // over its full length covers the full range.
    if (mFollowMouse && mStyle != kDraggableText && mStyle != kDraggableIcon)
        return static_cast<float>(IsHorizontalStyle() ? getWidth() : getHeight());
    // Fine mode is sixteen times slower than the usual 250: a drag of 100 pixels changes the value
    // by 0.025 and not by 0.4.
    if (mFineTune && (e.mods.isCtrlDown() || e.mods.isRightButtonDown()))
    {
        mFineMode = true;
        return 4000.0f;
    }
    if (mDiscreteCount > 0 && mStyle == kVerticalFader)
        return 2.0f * static_cast<float>(getHeight());
    return 250.0f;
}

void Slider::mouseDown(const juce::MouseEvent& e)
{
    Guarded(*this, "mouseDown", [&] {
        if (IsIgnoringMouse())
            return;
        IParameterController& controller = GetParameterController(-1);
        // The edit is opened before the jump below can set a value. The flag keeps it from being
        // opened twice when a container has already begun the gesture.
        if (!mEditBegun)
        {
            controller.BeginEdit();
            mEditBegun = true;
        }
        mFineRemainder = RemainderOf(GetDisplayValue());
        controller.SelectForMidiAssignment(e.mods.isRightButtonDown(), false);
        // Asked after the selection above, so a press made while assigning does not move the
        // value. The edit is already open by then and mouseUp closes it.
        if (IsAssigning())
            return;

        mLastPointer = ScreenPosition(e);
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        // The cursor size is given at the reference height: 40 at a reference of 200 becomes 20 in
        // a slider 100 high.
        const float zone =
            mReferenceHeight > 0 ? h / static_cast<float>(mReferenceHeight) * static_cast<float>(mCursorSize)
                                 : static_cast<float>(mCursorSize);
        const juce::Point<float> local = e.getEventRelativeTo(this).position;
        if (IsVerticalStyle() && h > 0.0f)
        {
            const float target = std::clamp(1.0f - local.y / h, 0.0f, 1.0f);
            // The value jumps only if the press lies more than half a zone from the handle. At
            // height 100, zone 20 and value 0.5, a press at y 30 gives 0.7 and jumps, while y 45
            // gives 0.55 and merely grabs the handle. A zone of 0 turns the jump off.
            if (zone > 0.0f && std::fabs(target - GetDisplayValue()) > 0.5f * zone / h)
                SetValue(target);
        }
        else if (IsHorizontalStyle() && w > 0.0f)
        {
            const float target = std::clamp(local.x / w, 0.0f, 1.0f);
            if (zone > 0.0f && std::fabs(target - GetDisplayValue()) > 0.5f * zone / w)
                SetValue(target);
        }
        // Read after the jump, so the drag continues from the new value.
        mDragBase = GetDisplayValue();
        if (mUnboundedDrag && IsMouse(e))
        {
            // The event is const; the copy is a light handle to the same mouse source.
            juce::MouseInputSource source = e.source;
            source.enableUnboundedMouseMovement(true);
        }
        SmartComponent::mouseDown(e);
    });
}

void Slider::mouseDrag(const juce::MouseEvent& e)
{
    Guarded(*this, "mouseDrag", [&] {
        if (IsIgnoringMouse())
            return;
        if (mDragDisabled || IsAssigning() || (IsDeveloperSelected() && e.mods.isShiftDown()))
        {
            SmartComponent::mouseDrag(e);
            return;
        }
        const float s = GetSensitivity(e);
        const juce::Point<float> pointer = ScreenPosition(e);
        // Up and right count as positive. Each style that is not horizontal, the knob included, is
        // dragged vertically.
        const float offset = IsHorizontalStyle() ? pointer.x - mLastPointer.x : mLastPointer.y - pointer.y;
        if (offset != 0.0f)
            mMoved = true;
        // A slider without length that follows the mouse has a sensitivity of 0; the test avoids
        // dividing by it.
        const float d = s != 0.0f ? offset / s : 0.0f;
        float h = mDragBase + d;
        if (mDiscretizationSteps != -1)
        {
            // Leaves without touching mLastPointer, so small movements add up until they reach a
            // tenth of the range, 25 pixels at a sensitivity of 250. Then the value moves by one
            // step.
            if (std::fabs(d) < 0.1f)
            {
                SmartComponent::mouseDrag(e);
                return;
            }
            const int k = mDiscretizationSteps;
            // With five steps and a base of 0.5, i is 2; dragging up gives 3 / 4 = 0.75, dragging
            // down 1 / 4 = 0.25. The clamp keeps a base of 1 on the last step, and a single step
            // gives 0 without dividing by k - 1.
            const int i = std::clamp(static_cast<int>(static_cast<float>(k) * mDragBase), 0, std::max(k - 1, 0));
            h = k == 1 ? 0.0f
                       : std::clamp(static_cast<float>(d > 0.0f ? i + 1 : i - 1) / static_cast<float>(k - 1), 0.0f,
                                    1.0f);
        }
        // Wraps round the ends: 1.2 becomes 0.2 and -0.2 becomes 0.8.
        if (mCircular)
        {
            if (h > 1.0f)
                h = std::fmod(h, 1.0f);
            else if (h < 0.0f)
                h = 1.0f - std::fmod(-h, 1.0f);
        }
        // An unbounded pointer has no fixed place, so overshoot is dropped and turning back acts
        // at once. Otherwise the base keeps the overshoot, and the pointer has to return to the
        // end of the range before the value moves again.
        if (mUnboundedDrag)
            h = std::clamp(h, 0.0f, 1.0f);
        mDragBase = h;
        mLastPointer = pointer;
        SetValue(std::clamp(h, 0.0f, 1.0f));
        // Tested first, so the text is not built on each drag event when nobody logs it.
        if (CLog::GetInstance().IsEnabled("gui_event", CLog::kNotice))
        {
            std::ostringstream text;
            text << "Slider::MouseDrag mGuiOldValueNormalized=" << mDragBase
                 << " - mParamFloatValue=" << GetDisplayValue() << "\n[LOG] ## sensitivity = " << s
                 << "\n[LOG] ## mouseDiff = " << d << "\n[LOG] ## offset = " << offset;
            CLOG("gui_event", CLog::kNotice, text.str());
        }
        SmartComponent::mouseDrag(e);
    });
}

juce::Point<int> Slider::GetHandlePosition() const
{
    const int w = getWidth();
    const int h = getHeight();
    const float v = GetDisplayValue();
    // Both helpers keep a margin g at each end. At height 200, g = 10 and value 0.25, the travel
    // is 180, the handle sits 45 + 10 above the bottom, and y is 145.
    const auto alongHeight = [&](int g) { return h - (static_cast<int>(static_cast<float>(h - 2 * g) * v) + g); };
    const auto alongWidth = [&](int g) { return g + static_cast<int>(static_cast<float>(w - 2 * g) * v); };
    // The same condition as in DrawCursor: only with a frame count of 0 is the image a moving
    // cursor.
    const juce::Image cursor = mFrameCount == 0 ? GetImage("image") : juce::Image();
    switch (mStyle)
    {
    case kVerticalFader:
    case kVerticalFaderAndBar:
        if (cursor.isValid())
            return GetCursorBounds(cursor, v).getCentre();
        // Without a cursor image the margin is half the cursor size, but at least a twentieth of
        // the height.
        return {w / 2, alongHeight(static_cast<int>(std::max(0.5f * static_cast<float>(mCursorSize), 0.05f * h)))};
    case kVerticalBar:
    case kDraggableIcon:
        return {w / 2, alongHeight(static_cast<int>(0.05f * static_cast<float>(h)))};
    case kHorizontalFader:
    case kHorizontalFaderAndBar:
        if (cursor.isValid())
            return GetCursorBounds(cursor, v).getCentre();
        return {alongWidth(static_cast<int>(std::max(0.5f * static_cast<float>(mCursorSize), 0.05f * w))), h / 2};
    case kHorizontalBar:
        return {alongWidth(static_cast<int>(0.05f * static_cast<float>(w))), h / 2};
    default:
        return {w / 2, h / 2};
    }
}

void Slider::WritePointerBack(const juce::MouseEvent& e)
{
    const juce::Point<int> screen = localPointToGlobal(GetHandlePosition());
    // A restorer that has been set replaces the default way of moving the pointer; both get screen
    // coordinates.
    if (mPointerRestorer)
        mPointerRestorer(e, screen);
    else
        RestoreMousePosition(e, screen);
}

void Slider::BeginGestureFromContainer()
{
    // Shares mEditBegun with the mouse handlers, so a press during a container's gesture opens no
    // second edit. Whoever ends it first clears the flag, and a later end does nothing.
    if (mEditBegun)
        return;
    GetParameterController(-1).BeginEdit();
    mEditBegun = true;
}

void Slider::EndGestureFromContainer()
{
    if (!mEditBegun)
        return;
    GetParameterController(-1).EndEdit();
    mEditBegun = false;
}

void Slider::mouseUp(const juce::MouseEvent& e)
{
    Guarded(*this, "mouseUp", [&] {
        if (IsIgnoringMouse())
            return;
        if (mEditBegun)
        {
            GetParameterController(-1).EndEdit();
            mEditBegun = false;
        }
        // With two steps a click without movement acts as a switch: a value above 0 goes to 0, and
        // 0 goes to 1.
        if (mDiscretizationSteps == 2 && !mMoved)
            SetValue(GetDisplayValue() > 0.0f ? 0.0f : 1.0f);
        if (mUnboundedDrag && IsMouse(e) && mMoved)
            WritePointerBack(e);
        // Cleared only after both tests above have read it, ready for the next press.
        mMoved = false;
        SmartComponent::mouseUp(e);
        mTimerReset.Start(GetDisplayValue());
    });
}

void Slider::mouseDoubleClick(const juce::MouseEvent& e)
{
    Guarded(*this, "mouseDoubleClick", [&] {
        if (IsAssigning())
            return;
        const IParameterController& controller = GetParameterController(-1);
        // The text style opens the editor if typing is enabled, or if there is no default to
        // return to. Otherwise the double click resets the value.
        if (mStyle == kDraggableText && (mTypeValue || !controller.IsResetable()))
        {
            if (IsIgnoringMouse())
                return;
            ShowTextEditor();
            SmartComponent::mouseDoubleClick(e);
            return;
        }
        if (controller.IsResetable())
        {
            // With Ctrl only the fine part is dropped and the displayed value set again; without
            // it the controller's default is used.
            if (e.mods.isCtrlDown())
            {
                mFineMode = false;
                mFineRemainder = 0.0f;
                SetValue(GetDisplayValue());
            }
            else
                SetValue(GetDisplayValue(controller.GetDefaultValue()));
        }
        SmartComponent::mouseDoubleClick(e);
    });
}

// -- Typed values ---------------------------------------------------------------------------

void Slider::ShowTextEditor()
{
    if (mTextEditor == nullptr)
        return;
    if (mFocusedBackground != juce::Colour(kNoColour))
        mTextEditor->setColour(juce::TextEditor::backgroundColourId, mFocusedBackground);
    mTextEditor->setText(GetValueText(), true);
    mTextEditor->setVisible(true);
    mTextEditor->addListener(this);
    // While the slider is modal, a click elsewhere arrives in inputAttemptWhenModal, which closes
    // the editor.
    if (juce::Component::getCurrentlyModalComponent() != this)
        enterModalState(false, nullptr, false);
    mTextEditor->grabKeyboardFocus();
    mTextEditor->setCaretVisible(true);
}

void Slider::HideTextEditor()
{
    if (mTextEditor == nullptr)
        return;
    if (mFocusedBackground != juce::Colour(kNoColour))
        mTextEditor->setColour(juce::TextEditor::backgroundColourId, GetBackground().GetInheritedColour());
    exitModalState(0);
    // Removed before hiding, because an editor that loses the focus as it disappears would lead
    // back here through textEditorFocusLost.
    mTextEditor->removeListener(this);
    mTextEditor->setVisible(false);
    mTextEditor->setCaretVisible(false);
}

void Slider::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    Guarded(*this, "textEditorReturnKeyPressed", [&] {
        // Only a text that is wholly a number is taken ("12abc" is none); blanks around it may stay.
        const std::string text = editor.getText().toStdString();
        const std::optional<float> typed = ReadTypedFloat(text, {});
        const std::optional<long long> whole = ReadIntegerText(stlutils::Trim(text), INT_MIN, INT_MAX);
        const bool continuous = mDiscreteCount == -1;
        if (continuous ? !typed : !whole)
        {
            // The value stays; the plug-in writes nothing to the host's output.
            CLOG("gui", CLog::kWarning, getName().toStdString(), ": typed text \"", text, "\" is not ",
                 continuous ? "a number" : "a whole number", ", the value stays");
        }
        else
        {
            float normalised = 0.0f;
            if (continuous)
                normalised = mMapping.PlainToNormalized(*typed);
            else
            {
                const int t = static_cast<int>(*whole);
                // With a count of 5 and an offset of 1, a typed 3 gives (3 - 1) / 4 = 0.5. Numbers
                // below the offset become 0, and a count of 1 avoids dividing by zero.
                normalised = mDiscreteCount == 1 ? 0.0f
                                                 : static_cast<float>(std::max(t - mDiscreteValueOffset, 0)) /
                                                       static_cast<float>(mDiscreteCount - 1);
            }
            SetValue(GetDisplayValue(normalised));
        }
        // The editor closes whether the text was taken or not.
        HideTextEditor();
    });
}

void Slider::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    HideTextEditor();
}

void Slider::textEditorFocusLost(juce::TextEditor&)
{
    HideTextEditor();
}

void Slider::inputAttemptWhenModal()
{
    if (mTextEditor != nullptr && mTextEditor->isVisible())
        HideTextEditor();
}

} // namespace Corvane::JuceCorvaneLib
