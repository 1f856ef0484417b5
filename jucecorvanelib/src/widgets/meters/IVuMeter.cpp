/*
 * Follows a parameter with a level and an optional peak that rise at once and fall in timed steps.
 * UpdateViewFromModel stores the mapped value in mTarget; at each tick Update moves mLevel and
 * mPeak towards it, tells the view through OnLevelChanged and OnPeakChanged, and asks NeedsRepaint
 * whether to redraw. Without ballistics there are no ticks and Update runs directly on a new
 * value. SetVuMeterAttributes has to run before UpdateAfterChildrenLoading, which uses the tick
 * counts and the cursor size.
 */
#include "jucecorvanelib/src/widgets/meters/IVuMeter.h"

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/meters/Showing.h"
#include "jucecorvanelib/src/widgets/meters/VuScale.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/ParamValueMapping.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace MeterBaseNames = WidgetNames::IVuMeter;

namespace
{
constexpr double kMaxNumber = std::numeric_limits<double>::max();

int Ticks(double milliseconds)
{
    // Converts milliseconds to 40 ms ticks, dropping the remainder: 400 gives 10, while 39 gives
    // 0, which means no timed fall or hold.
    return XMLUtils::TruncateToInt(milliseconds * 0.025);
}
} // namespace

IVuMeter::IVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
}

IVuMeter::~IVuMeter()
{
    stopTimer();
}

void IVuMeter::SetVuMeterAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    auto number = [&](std::string_view name, double fallback) {
        return XMLUtils::GetComputedAttributeOr(name, &node, style, fallback, constants, kMaxNumber);
    };
    mVertical = !XMLUtils::GetBoolAttributeOr(MeterBaseNames::kHorizontal, &node, style, false, constants);
    mReleaseTicks = Ticks(number(MeterBaseNames::kReleaseTime, 400.0));
    // Falls back to the release time already cut to whole ticks, so mReleaseTicks must be set
    // first: 410 ms becomes 10 ticks and a default of 400 ms.
    mPeakReleaseTicks = Ticks(number(MeterBaseNames::kPeakReleaseTime, mReleaseTicks * kTickMs));
    mPeakHoldTicks = Ticks(number(MeterBaseNames::kPeakHoldTime, 400.0));
    mPeakCursorSize = XMLUtils::TruncateToInt(number(MeterBaseNames::kPeakCursorSize, 0.0));
    mInfinitePeak = XMLUtils::GetBoolAttributeOr(MeterBaseNames::kInfinitePeak, &node, style, false, constants);
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("peak-color", &node, style))
    {
        mPeakColour = ZColour::GetColourFromAttribute(colour, context);
        mPeakColourSet = true;
    }
    mInvert = XMLUtils::GetBoolAttributeOr(MeterBaseNames::kInvert, &node, style, false, constants);
    const std::string mapping = context.ExpandConstants(
        XMLUtils::GetAttributeOr(MeterBaseNames::kVuMapping, &node, style, MeterBaseNames::kMappingPpm));
    if (mapping == MeterBaseNames::kMappingPpm)
        mMapping = kPpm;
    else if (mapping == MeterBaseNames::kMappingParam)
        mMapping = kParam;
    else
        CORVANE_THROW(std::string(MeterBaseNames::kVuMapping) + "argument for component " + getName().toStdString() +
                      "is not a valid vu-meter mapping.");
    // A peak needs both a hold time and a cursor size here; a derived view may change the rule
    // with SetShowPeak afterwards.
    mShowPeak = mPeakHoldTicks > 0 && mPeakCursorSize > 0;
}

float IVuMeter::NormalisedOfPlain(float plain) const
{
    return GetParameterControllerAt(0).GetMapping().PlainToNormalized(plain);
}

void IVuMeter::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const int length = mVertical ? getHeight() : getWidth();
    // A 5 pixel cursor on a 100 pixel bar gives 0.05; a bar without length keeps the previous
    // fraction instead of dividing by zero.
    if (length > 0)
        mCursorFraction = static_cast<float>(mPeakCursorSize) / static_cast<float>(length);
    if (HasBallistics())
        startTimer(kTickMs);
}

bool IVuMeter::HasBallistics() const
{
    return mReleaseTicks > 0 || mShowPeak;
}

bool IVuMeter::IsAtRest() const
{
    // Exact float comparison works because Update ends a fall by assigning mTarget itself. An
    // infinite peak may stay above the target for good, so it must not keep the timer alive.
    return mLevel == mTarget && (!mShowPeak || mInfinitePeak || mPeak == mTarget);
}

void IVuMeter::UpdateViewFromModel(int)
{
    const float v = GetParameterControllerAt(0).GetValue();
    mTarget = mMapping == kPpm ? VuScale(v) : v;
    if (isTimerRunning())
        return;
    // A meter at rest takes the value at its next tick, as a meter that
    // never stopped does.
    if (HasBallistics())
        startTimer(kTickMs);
    else
        Update();
}

void IVuMeter::timerCallback()
{
    Update();
    // A meter at rest wakes nobody; its next value starts the ticks again.
    if (IsAtRest())
        stopTimer();
}

void IVuMeter::Update()
{
    const float oldLevel = mLevel;
    float level = mTarget;
    if (mTarget < mLevel && mReleaseTicks > 0)
    {
        // With 10 release ticks a step is 0.1: from 0.55 towards 0.2 the level goes to 0.45, but
        // towards 0.5 it lands on the target, since a whole step would pass it.
        const float fall = 1.0f / static_cast<float>(mReleaseTicks);
        if (mTarget <= mLevel - fall)
            level = std::min(mLevel - fall, 1.0f);
    }
    mLevel = level;
    // Called even while hidden, so the view's state is current when it is shown again.
    OnLevelChanged();
    if (HasValueChangedSignal())
        EmitValueChanged(mLevel);
    const bool shown = IsShownWithAncestors(*this);
    if (shown && NeedsRepaint(oldLevel, mLevel, false))
        DeclarativeUI::FrameClock::Redraw(*this);
    if (!mShowPeak)
        return;
    const float oldPeak = mPeak;
    // Reaching the peak again reloads the hold. With 10 hold ticks the peak stays for ten ticks
    // after the target drops, and the eleventh makes it fall.
    if (mPeak <= mTarget)
    {
        mPeak = mTarget;
        mPeakHoldCounter = mPeakHoldTicks;
    }
    else if (!mInfinitePeak)
    {
        if (mPeakHoldCounter > 0)
            --mPeakHoldCounter;
        else if (mPeakReleaseTicks > 0)
        {
            const float fall = 1.0f / static_cast<float>(mPeakReleaseTicks);
            mPeak = mTarget <= mPeak - fall ? std::min(mPeak - fall, 1.0f) : mTarget;
        }
        else
            mPeak = mTarget;
    }
    OnPeakChanged();
    if (shown && NeedsRepaint(oldPeak, mPeak, true))
        DeclarativeUI::FrameClock::Redraw(*this);
}

} // namespace Corvane::JuceCorvaneLib
