// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3SysexButtonControlled.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"

namespace Corvane::WrapperLib
{

TS3SysexButtonControlled::TS3SysexButtonControlled(std::string title, IOutputHWOwner& owner,
                                                   const std::string& paramName)
    : TS3SysexButton(std::move(title)), mOwner(owner)
{
    const auto id = mOwner.ResolveParamName(paramName);
    // Also thrown when the owner refuses the listener. The destructor does not run after a throw
    // here, and neither failing case leaves a listener to remove.
    if (!id || !mOwner.AddParamListener(*id, this))
        CORVANE_THROW("TS3SysexButtonControlled - Unknown parameter for comp " + mTitle);
    mParamId = *id;
    RegisterSignal("SendParamValueAndIndex", &mSendParamValueAndIndex);
    RegisterSignal("ResetControl", &mResetControl);
    // A button that is already on when it appears gets no new toggle, so its value is announced
    // here instead.
    mShown.connect([this] {
        if (mOn && !mStateControl)
            AnnounceValue();
    });
}

TS3SysexButtonControlled::~TS3SysexButtonControlled()
{
    // Uses the owner, which must therefore outlive the button.
    mOwner.RemoveParamListener(mParamId, this);
}

void TS3SysexButtonControlled::SetAttributes(const XmlNode& element, SysexShared& context)
{
    using namespace JuceCorvaneLib::XMLUtils;
    TS3SysexButton::SetAttributes(element, context);
    const auto& numbers = context.GetDoubleConstants();
    mShowUnit = GetBoolAttributeOr("unit", &element, nullptr, false, numbers);
    mStateControl = GetBoolAttributeOr("param-control-state", &element, nullptr, false, numbers);
}

std::string TS3SysexButtonControlled::ComputeValueText(float value) const
{
    return mOwner.GetParamValueText(mParamId, value, mShowUnit);
}

// Stays silent until OnUIBuilt has filled mValueText, and for a button without an index, since the
// signal carries both.
void TS3SysexButtonControlled::AnnounceValue()
{
    if (mButtonIndex && !mValueText.empty())
        mSendParamValueAndIndex(mValueText, *mButtonIndex);
}

void TS3SysexButtonControlled::OnUIBuilt(SysexShared& context)
{
    TS3SysexButton::OnUIBuilt(context);
    const float value = mOwner.GetNormalizedValue(mParamId);
    mValueText = ComputeValueText(value);
    // The state comes from the parameter, so the comparison in SetToggled finds both equal and
    // writes nothing back.
    if (mStateControl)
        SetToggled(value > 0.5f, false);
}

void TS3SysexButtonControlled::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t /*mode*/)
{
    if (id != mParamId || !value.IsFloat())
        return;
    const float x = value.GetFloat();
    if (mStateControl)
    {
        SetToggled(x > 0.5f, true);
        return;
    }
    // Changes too small to alter the formatted text cause neither a signal nor a redraw.
    std::string text = ComputeValueText(x);
    if (text == mValueText)
        return;
    mValueText = std::move(text);
    if (mButtonIndex)
        mSendParamValueAndIndex(mValueText, *mButtonIndex);
    Display(true);
}

// With state control the button and the parameter follow each other. The parameter is written only
// when its side of 0.5 differs: turning on at 0.8 leaves 0.8, turning off at 0.8 writes 0. This
// also ends the loop through OnParamChanged, whose call finds the states equal.
void TS3SysexButtonControlled::SetToggled(bool on, bool notify)
{
    TS3SysexButton::SetToggled(on, notify);
    if (mStateControl)
    {
        const bool paramOn = mOwner.GetNormalizedValue(mParamId) > 0.5f;
        if (paramOn != on)
            mOwner.WriteFloatParam(mParamId, on ? 1.0f : 0.0f);
    }
    else if (on)
        AnnounceValue();
}

// Resets the parameter to its default in both modes. mValueText is not touched here;
// OnParamChanged is what renews it.
void TS3SysexButtonControlled::MarkLongPressed()
{
    TS3SysexButton::MarkLongPressed();
    mOwner.WriteFloatParam(mParamId, mOwner.GetParamDefault(mParamId));
}

bool TS3SysexButtonControlled::HandleEvent(const ControllerEvent& event)
{
    // The encoder belongs to this button only while it is visible, on and not state-controlled; in
    // other cases the base class decides.
    if (IsShowing() && mOn && !mStateControl)
    {
        if (const auto* turn = std::get_if<EncoderTurnEvent>(&event))
        {
            mOwner.StepParam(mParamId, turn->mSteps);
            return true;
        }
        if (std::holds_alternative<EncoderClickEvent>(event))
        {
            mResetControl();
            return true;
        }
    }
    return TS3SysexButton::HandleEvent(event);
}

// The first line stays the button's own label. The second is the cached value text, so drawing
// does not ask the owner; with state control it is empty because the on/off look already shows the
// value.
std::string TS3SysexButtonControlled::GetButtonText(bool active) const
{
    if (active)
        return TS3SysexButton::GetButtonText(true);
    return mStateControl ? std::string() : mValueText;
}

} // namespace Corvane::WrapperLib
