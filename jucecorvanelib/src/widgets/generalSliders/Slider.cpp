// The general slider's construction, its value model and writes, its texts,
// signals and slots, and the reset glide.
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/generalSliders/SliderReading.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/mapping/ValueFormatting.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
float Quantised(float plain, int precision)
{
    // Rounds by way of the formatted text, so the number written is the one that text shows.
    return SliderReading::ReadDecimal(WrapperLib::FormatFloatWithPrecision(plain, precision));
}

int ClampIndex(int index, int count)
{
    // An index equal to count, which a value of 1.0 produces, becomes the last one. The inner max
    // keeps the clamp's bounds in order when count is 0, and the result is then 0.
    return std::clamp(index, 0, std::max(count - 1, 0));
}
} // namespace

// An inner width outside 0 to 1 falls back to 1; NaN needs its own test because it fails both
// comparisons.
Slider::Slider(const std::string& name, const SSliderAttribute& settings,
               DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name),
      IViewControlled(generator, paramId, this),
      mStyle(settings.style),
      mReverse(settings.reverse),
      mCircular(settings.circular),
      mCursorSize(settings.faderCursorSize),
      mFrameCount(settings.frameCount),
      mFineTune(settings.fineTune),
      mFollowMouse(settings.followMouse),
      mUnboundedDrag(settings.unboundedDrag),
      mDiscreteValueOffset(settings.discreteValueOffset),
      mOrigin(settings.origin),
      mShowGhost(settings.showGhost),
      mInnerWidth(settings.innerWidth > 1.0f || settings.innerWidth < 0.0f || std::isnan(settings.innerWidth)
                      ? 1.0f
                      : settings.innerWidth),
      mShift(settings.shift),
      mCroppingMin(settings.croppingMin),
      mCroppingMax(settings.croppingMax),
      mTimerReset(*this)
{
    SetClickOnMouseDown(true);
    if (mStyle == kDraggableText)
    {
        setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        mTextEditor = std::make_unique<juce::TextEditor>(name + " editor");
        mTextEditor->setInputRestrictions(6, "-0.123456789");
        mTextEditor->setColour(juce::TextEditor::textColourId, juce::Colour(0xFFFF0000u));
        mTextEditor->setColour(juce::TextEditor::highlightColourId, juce::Colour(0x66FF9900u));
        mTextEditor->setColour(juce::TextEditor::outlineColourId, juce::Colour(0u));
        // Added without being made visible; the editor stays hidden until it is asked for.
        addChildComponent(*mTextEditor);
    }
    // Must come before the first GetDisplayValue below, which relies on the discrete count.
    ReadDiscreteCount();

    // These slots only change state that later reads pick up; none of them writes the parameter or
    // repaints.
    RegisterSlot<void(int)>("Reverse", [this](int v) { mReverse = v > 0; });
    RegisterSlot<void(int)>("SetNbDiscretizationSteps", [this](int steps) { mDiscretizationSteps = steps; });
    RegisterSlot<void(const std::string&)>("SetImage", [this](const std::string& file) { LoadStrip("image", file); });

    // The drag base, remainder and first view use the parameter's own mapping; a mapping from the
    // element replaces it only afterwards.
    mMapping = GetParameterController(-1).GetMapping();
    mDragBase = GetDisplayValue();
    mFineRemainder = RemainderOf(mDragBase);
    UpdateViewFromModel(-1);

    if (settings.hasMapping)
        mMapping = settings.mapping;
    // -1 means not given. A missing fine precision takes the display one, and a fine precision
    // without a display one has no effect.
    if (settings.displayPrecision != -1)
        mMapping.SetPrecisions(settings.displayPrecision,
                               settings.finePrecision != -1 ? settings.finePrecision : settings.displayPrecision);
    if (settings.automaticResetMs != -1)
        mTimerReset.mTime = settings.automaticResetMs;
}

Slider::~Slider()
{
    // Detached first, so that tearing the editor down cannot call back into a slider being
    // destroyed.
    if (mTextEditor != nullptr)
        mTextEditor->removeListener(this);
    mTextEditor.reset();
    mTimerReset.stopTimer();
}

void Slider::ReadDiscreteCount()
{
    const IParameterController& controller = GetParameterController(-1);
    // -1 marks a continuous parameter. The offset only shifts the index shown as text, so it has
    // no meaning there and is refused.
    mDiscreteCount = controller.IsDiscrete() ? controller.GetNbItems() : -1;
    if (mDiscreteCount == -1 && mDiscreteValueOffset != 0)
        CORVANE_THROW("The slider attribute discrete-value-offset can be used only for discrete parameters.");
}

bool Slider::IsVerticalStyle() const
{
    // The draggable icon counts as vertical; the rotary knob and draggable text are neither
    // vertical nor horizontal.
    return mStyle == kVerticalFader || mStyle == kVerticalBar || mStyle == kVerticalFaderAndBar ||
           mStyle == kDraggableIcon;
}

bool Slider::IsHorizontalStyle() const
{
    return mStyle == kHorizontalFader || mStyle == kHorizontalBar || mStyle == kHorizontalFaderAndBar;
}

bool Slider::IsAssigning()
{
    return GetParamCount() != 0 && GetMidiAssignable(GetParameterController(-1).mParamId).IsBeingAssigned();
}

// -- Values ----------------------------------------------------------------------------------

float Slider::GetDisplayValue(float x) const
{
    // Snaps to the item's place on an even grid: with 5 items, 0.3 gives int(1.5) = 1 and so 1/4 =
    // 0.25, while 1.0 gives 5, clamped to 4, and so 1. A single item yields 0 instead of dividing
    // by zero. Reversal comes last, turning 0.25 into 0.75.
    if (mDiscreteCount > 0)
    {
        const int m = GetParameterController(-1).GetNbItems();
        const int index = m <= 0 ? 0 : ClampIndex(static_cast<int>(static_cast<float>(m) * x), m);
        x = mDiscreteCount - 1 == 0 ? 0.0f : static_cast<float>(index) / static_cast<float>(mDiscreteCount - 1);
    }
    return mReverse ? 1.0f - x : x;
}

float Slider::GetDisplayValue() const
{
    return GetDisplayValue(GetParameterController(-1).GetValue());
}

float Slider::RemainderOf(float display) const
{
    // The mapping works on parameter values, so the reversal is undone first. A plain value that
    // is not finite has no remainder.
    const float plain = mMapping.NormalizedToPlain(mReverse ? 1.0f - display : display);
    return std::isfinite(plain) ? mMapping.GetFineRemainder(plain) : 0.0f;
}

// Turns a display value back into a parameter value, snaps or rounds it, writes it and then tells
// the listeners. Drags, the reset glide and subclasses share this path.
void Slider::SetValue(float x)
{
    if (mReverse)
        x = 1.0f - x;
    if (mDiscreteCount > 0)
    {
        // The inverse of GetDisplayValue's grid. A value already on it keeps its item: 3 of 5 is
        // 0.75, and int(3.75) is 3 again.
        const int index = ClampIndex(static_cast<int>(static_cast<float>(mDiscreteCount) * x), mDiscreteCount);
        x = mDiscreteCount == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(mDiscreteCount - 1);
        // Sent before the write below, so a slot that reads the parameter may still find the
        // previous value; the index it receives is the new one.
        EmitDiscreteValueChanged(index);
    }
    else if (mMapping.GetDisplayPrecision() != -1)
    {
        const float v = mMapping.NormalizedToPlain(x);
        float r = 0.0f;
        // Fine mode rounds to the finer precision. Otherwise the coarse rounding gets the stored
        // remainder back, so a coarse drag keeps an earlier fine adjustment: 1.3 with a remainder
        // of 0.03 is written as 1.33.
        if (mFineMode)
            r = Quantised(v, mMapping.GetFineTunePrecision());
        else
        {
            r = Quantised(v, mMapping.GetDisplayPrecision());
            if (mFineRemainder != 0.0f)
                r += mFineRemainder;
        }
        x = mMapping.PlainToNormalized(r);
    }
    // From here on x is the rounded parameter value, no longer reversed, and the signals below
    // carry that one.
    SetValueOnActive(x, true);
    const int paramId = GetParameterController(-1).mParamId;
    if (mValueScaledChanged != nullptr)
        (*mValueScaledChanged)(static_cast<double>(paramId), static_cast<double>(mMapping.NormalizedToPlain(x)));
    EmitValueChanged(x);
    EmitValueChangedWithParamId(paramId, x);
}

void Slider::SetGhostValue(float g)
{
    if (!mShowGhost)
        return;
    // Kept even when nothing is drawn for it; a negative value means no ghost.
    mGhostValue = g;
    if (g < 0.0f || mStyle == kDraggableText)
        return;
    if (mFrameCount == 0)
    {
        mGhostFrame = 1;
        Repaint();
        return;
    }
    // Same 1-based frame choice as in UpdateViewFromModel.
    const int frame = ClampIndex(static_cast<int>(static_cast<float>(mFrameCount) * g), mFrameCount) + 1;
    if (std::exchange(mGhostFrame, frame) != frame)
        Repaint();
}

void Slider::UpdateViewFromModel(int)
{
    const float v = GetDisplayValue();
    if (mStyle != kDraggableText)
    {
        if (mFrameCount == 0)
        {
            mCurrentFrame = 1;
            Repaint();
            return;
        }
        // Frames count from 1: with 101 frames, 0.5 gives int(50.5) + 1 = 51, and 1.0 is clamped
        // to 100 and gives 101. Only a changed frame repaints.
        const int frame = ClampIndex(static_cast<int>(static_cast<float>(mFrameCount) * v), mFrameCount) + 1;
        if (std::exchange(mCurrentFrame, frame) != frame)
            Repaint();
        return;
    }
    if (mDiscreteCount != -1)
    {
        const IParameterController& controller = GetParameterController(-1);
        const int m = controller.GetNbItems();
        const std::vector<std::string>& names = controller.GetItems();
        const auto index = static_cast<std::size_t>(ClampIndex(static_cast<int>(static_cast<float>(m) * v), m));
        // The item count and the name list are separate, so the index is checked against the list;
        // without a name the text stays as it was.
        if (index < names.size() && GetText() != names[index])
            SetText(names[index]);
    }
    Repaint();
}

std::string Slider::GetParamValueText(int) const
{
    const IParameterController& controller = GetParameterController(-1);
    // Also takes a discrete parameter without items. A value with a fine remainder is shown at the
    // fine precision, so its extra digits are not hidden.
    if (mDiscreteCount < 1)
    {
        const float v = mMapping.NormalizedToPlain(controller.GetValue());
        const bool fine = std::isfinite(v) && mMapping.GetFineRemainder(v) != 0.0f;
        return WrapperLib::FormatFloatWithPrecision(
            v, fine ? mMapping.GetFineTunePrecision() : mMapping.GetDisplayPrecision());
    }
    const int m = controller.GetNbItems();
    // With 5 items, a display value of 0.5 and an offset of 1, int(2.5) = 2 gives "3".
    const int index = ClampIndex(static_cast<int>(static_cast<float>(m) * GetDisplayValue()), m);
    return std::to_string(index + mDiscreteValueOffset);
}

bool Slider::TryRegisterSignal(const std::string& name)
{
    if (name == "ValueScaledChanged")
    {
        // Created at the first request and kept, so asking again finds the same signal; until then
        // SetValue skips it.
        if (mValueScaledChanged == nullptr)
        {
            mValueScaledChanged = std::make_unique<boost::signals2::signal<void(double, double)>>();
            RegisterSignal(name, mValueScaledChanged.get());
        }
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

// -- Reset glide --------------------------------------------------------------------------------

void SliderTimerReset::Start(float target)
{
    stopTimer();
    mRemaining = Steps();
    mTarget = target;
    if (mTime > 0)
        startTimer(std::min(mTime, 10));
}

void SliderTimerReset::timerCallback()
{
    // Each tick is a single shot that sets the next interval itself, so every early return ends
    // the glide.
    stopTimer();
    const int total = Steps();
    if (total <= 0 || mRemaining <= 0)
        return;
    try
    {
        // The distance left shrinks evenly and is 0 on the last step: from 1.0 to a default of 0.5
        // in 4 steps it writes 0.875, 0.75, 0.625 and exactly 0.5.
        const float d = mSlider.GetDisplayValue(mSlider.GetParamDefaultValue(-1));
        mSlider.SetValue(d + (mTarget - d) * static_cast<float>(mRemaining - 1) / static_cast<float>(total));
    }
    catch (const std::exception& e)
    {
        // Caught here because nothing above a timer callback could handle it; the glide stops
        // where it is.
        CLOG("gui", CLog::kError, "[Slider] reset glide of ", mSlider.getName().toStdString(), ": ", e.what());
        return;
    }
    if (mRemaining > 1)
    {
        // With a time of 45 and 5 steps, four waits of 10 leave 45 - 40 = 5 for the last; the max
        // keeps that wait at 1 or more.
        --mRemaining;
        // Even 10 ms steps; the last one takes what remains of the time.
        startTimer(mRemaining == 1 ? std::max(mTime - 10 * (total - 1), 1) : 10);
    }
}

} // namespace Corvane::JuceCorvaneLib
