/*
 * Ties a button's on/off state to a parameter in both directions. A parameter change arrives in
 * UpdateViewFromModel, which shows the new state without writing it back, or starts the reset
 * fade. A user's press passes InterceptPress and then PressFromUser, its release ReleaseFromUser,
 * and a resulting change reaches the parameter through WriteStateToParameter. mPressConsumed
 * carries an intercepted press over to its release. Create keeps a fixed order: read the parameter
 * attributes, construct, configure, then bind.
 */
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonLearnOverlay.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace ButtonControlledNames = WidgetNames::ButtonControlled;

// Cuts 0 to 1 into n equal parts and returns the part the value falls in. With n = 4, 0.5 gives 2,
// and 1.0 gives 4, which is clamped to 3. The early return keeps the clamp's upper bound from
// falling below 0.
int IndexOf(float value, int n)
{
    if (n < 1)
        return 0;
    return std::clamp(static_cast<int>(static_cast<float>(n) * value), 0, n - 1);
}

// Spreads the indices so that the last one is exactly 1.0: index 2 of 4 gives 2/3. IndexOf turns
// that back into 2. One item or none gives 0 and avoids a division by zero.
float ValueOfIndex(int index, int n)
{
    return n <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n - 1);
}
} // namespace

// -- Reset fade -------------------------------------------------------------------------------

void ButtonTimerReset::Start()
{
    // A fade that is already running is dropped, and the new one counts from the full number of
    // steps.
    stopTimer();
    mStepsLeft = StepCount();
    // A button that is already off starts from level 0, so its first tick ends the fade.
    mStartLevel = mOwner.GetToggleState() ? 1.0f : 0.0f;
    mOwner.setAlpha(1.0f);
    startTimer(std::min(mDurationMs, 10));
}

// Handles one tick: sets the opacity for the steps left, then ends the fade or plans the next
// tick. With 100 ms and a start level of 1 there are 10 steps; the levels run 0.9, 0.8 and so on,
// 0.5 still counts as on, and the sixth tick, at 0.4, switches the button off.
void ButtonTimerReset::timerCallback()
{
    stopTimer();
    const int a = mStepsLeft;
    const int n = StepCount();
    const float level = n > 0 ? static_cast<float>(a - 1) * mStartLevel / static_cast<float>(n) : 0.0f;
    mOwner.setAlpha(static_cast<float>(std::clamp(static_cast<int>(std::lround(level * 255.0f)), 0, 255)) / 255.0f);
    if (level < 0.5f)
    {
        // Switched off: the remaining ticks would change nothing visible.
        mStepsLeft = 0;
        // ShowState changes the look without writing the parameter, which has already left its on
        // value. The opacity returns to full so that the off state isn't drawn faded.
        mOwner.ShowState(false);
        mOwner.setAlpha(1.0f);
        return;
    }
    if (a > 1)
    {
        mStepsLeft = a - 1;
        const int tick = n - a + 1;
        // With 15 ms the first tick comes after 10 ms and the second after the remaining 5. The
        // lower limit keeps the interval at 1 ms or more.
        startTimer(std::max(1, std::min(mDurationMs - 10 * tick, 10)));
    }
}

// -- Construction -----------------------------------------------------------------------------

ButtonControlled::ButtonControlled(const std::string& name, bool latching,
                                   DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : Button(name, latching), IViewControlled(generator, paramId, this)
{
}

ButtonControlled::ButtonControlled(const std::string& name, bool latching,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& paramIds)
    : Button(name, latching), IViewControlled(generator, paramIds, this)
{
}

// A tick calls back into the button through mOwner, so the fade is stopped while the button is
// still whole.
ButtonControlled::~ButtonControlled() { mResetTimer.stopTimer(); }

// The parameter attributes are read first because the constructor needs the parameter index. The
// same object is handed on to BindToBuilder, so the node's parameter attributes are not parsed
// again.
std::unique_ptr<ButtonControlled> ButtonControlled::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    const DeclarativeUI::ParametersAttributes params(node, name, builder.GetContext(), "param");
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    auto button = std::make_unique<ButtonControlled>(name, toggle.toggleable, &builder, params.paramIndex);
    button->ConfigureFromNode(node, builder);
    BindToBuilder(*button, node, name, builder, params);
    return button;
}

void ButtonControlled::ConfigureFromNode(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    SetToggleAttributes(Button::GetToggleAttribute(node, builder));
    const NodeReader r = NodeReader::For(node, builder.GetContext());
    if (r.Element() == "icon-buttoncontrolled" || r.Bool("is-icon", false))
        SetIconAttributes(Button::GetIconAttribute(node, builder));
    if (r.Bool("switch", false))
    {
        SwitchAttributes attributes;
        Button::GetSwitchAttribute(node, builder, attributes);
        SetSwitchAttributes(attributes);
    }
    // Comes last because it ends by showing the parameter's state, which should already use the
    // toggle, icon and switch settings.
    SetButtonControlledAttributes(node, builder);
}

void ButtonControlled::BindToBuilder(ButtonControlled& button, XmlNode& node, const std::string& name,
                                     DeclarativeUI::UIBuilder& builder,
                                     const DeclarativeUI::ParametersAttributes& params)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, button, false);
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(&button, button, context.paramTooltipManager, params);
    button.InitMidiAssignables(builder.GetMidiConfigManager(), &button);
}

void ButtonControlled::SetButtonControlledAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const NodeReader r = NodeReader::For(node, context);
    const std::string name = getName().toStdString();
    const std::string prefix = "buttoncontrolled " + name + ": ";
    invert = r.Bool(ButtonControlledNames::kInvert, false);
    if (r.Has(ButtonControlledNames::kAutomaticResetMs))
    {
        mResetTimer.SetDurationMs(XMLUtils::ReadTextInRange<int>(r.Text(ButtonControlledNames::kAutomaticResetMs),
                                                                 ButtonControlledNames::kAutomaticResetMs, context.GetDoubleConstants(),
                                                                 INT_MIN, INT_MAX));
        if (context.dumpUsedNames)
            context.usedNames.insert(r.Element() + "_" + std::string(ButtonControlledNames::kAutomaticResetMs));
    }
    const IParameterController& controller = GetParameterControllerAt(0);
    // Reads one of the two state values, given either directly or as the index of a discrete item.
    // With neither attribute the target keeps its value. Giving both, or an index for a parameter
    // that isn't discrete, throws.
    const auto read = [&](std::string_view valueName, std::string_view discreteName, float& target,
                          const char* notDiscreteSeparator) {
        const bool hasValue = r.Has(valueName);
        const bool hasDiscrete = r.Has(discreteName);
        if (hasValue && hasDiscrete)
            CORVANE_THROW(prefix + std::string(valueName) + " and " + std::string(discreteName) + " are exclusive.");
        if (hasValue)
            target = static_cast<float>(XMLUtils::GetComputedAttributeOr(valueName, &node, r.style, target,
                                                                         context.GetDoubleConstants(),
                                                                         std::numeric_limits<double>::max()));
        if (!hasDiscrete)
            return;
        if (!controller.IsDiscrete())
            CORVANE_THROW(prefix + "can't use " + std::string(discreteName) + " with non-discrete parameter" +
                          notDiscreteSeparator + controller.GetName());
        const int n = controller.GetNbItems();
        const int index = r.Expression(discreteName, 0);
        if (index >= n)
            CORVANE_THROW(prefix + "using " + std::string(discreteName) + "=\"" + std::to_string(index) +
                          "\" but param has " + std::to_string(n) + " discrete values.");
        // Index 2 of a parameter with 5 items is stored as 2/4 = 0.5, so later code deals with
        // plain values only.
        target = ValueOfIndex(index, n);
    };
    read(ButtonControlledNames::kStateOnValue, ButtonControlledNames::kStateOnDiscreteValue, onValue, ".");
    read(ButtonControlledNames::kStateOffValue, ButtonControlledNames::kStateOffDiscreteValue, offValue, " ");
    midiOnly = r.Bool(ButtonControlledNames::kMidiOnly, false);
    UpdateViewFromModel(-1);
}

const AttributesDescription& ButtonControlled::GetAttributesDescription() const
{
    // Built on the first call and then shared by all buttons of this class: the general button's
    // description under another name.
    static const AttributesDescription description = [] {
        AttributesDescription d = ButtonDescription();
        d.name = "buttoncontrolled";
        return d;
    }();
    return description;
}

// -- Parameter road ---------------------------------------------------------------------------

float ButtonControlled::ClampedValue() const
{
    return std::clamp(GetParameterControllerAt(0).GetValue(), 0.0f, 1.0f);
}

void ButtonControlled::SetToggleState(bool on)
{
    // The base call sets mState, which WriteStateToParameter reads, so it has to come first.
    Button::SetToggleState(on);
    WriteStateToParameter();
}

void ButtonControlled::WriteStateToParameter()
{
    if (GetParamCount() == 0 || !HasController())
        return;
    float v = mState ? onValue : offValue;
    if (invert)
        v = mState ? offValue : onValue;
    IParameterController& controller = GetParameterControllerAt(0);
    // The comparison is exact and uses the clamped value. When they are equal, both the edit
    // gesture and the announcement are skipped.
    if (ClampedValue() == v)
        return;
    // A midiOnly button leaves the parameter alone but still announces the value below.
    if (!midiOnly)
    {
        controller.BeginEdit();
        controller.OnGuiValueChanged(v, true);
        controller.EndEdit();
    }
    EmitValueChangedWithParamId(controller.mParamId, mState ? onValue : offValue);
}

// A discrete parameter reads as on when its value falls in the same item as onValue: with 3 items
// and onValue 1, the value 0.5 is item 1, not 2, and reads as off. For other parameters, anything
// above 0 is on. Invert then flips the shown state. The argument is ignored, which is why callers
// can pass -1.
void ButtonControlled::UpdateViewFromModel(int)
{
    if (GetParamCount() == 0 || !HasController())
        return;
    const IParameterController& controller = GetParameterControllerAt(0);
    const float v = ClampedValue();
    const int n = controller.GetNbItems();
    const bool reading = controller.IsDiscrete() ? IndexOf(onValue, n) == IndexOf(v, n) : v > 0.0f;
    if (reading != mState)
        EmitValueChanged(v);
    const bool on = reading != invert;
    if (on)
    {
        // Without this stop, a fade begun earlier would switch the button off again although the
        // parameter is back on.
        mResetTimer.stopTimer();
        ShowState(true);
    }
    else if (mResetTimer.GetDurationMs() < 1)
        ShowState(false);
    else
        mResetTimer.Start();
}

void ButtonControlled::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    UpdateViewFromModel(-1);
}

// -- Mouse ------------------------------------------------------------------------------------

bool ButtonControlled::InterceptPress(const juce::MouseEvent& e)
{
    mPressConsumed = false;
    if (GetParamCount() == 0 || !HasController())
        return false;
    IParameterController& controller = GetParameterControllerAt(0);
    // The controller is offered the press first, and its exclusivity is asked only if it took it.
    // A press that was taken but isn't exclusive still works the button.
    mPressConsumed = controller.SelectForMidiAssignment(e.mods.isRightButtonDown(), false) &&
                     controller.IsPressExclusive();
    return mPressConsumed;
}

void ButtonControlled::PressFromUser(const juce::MouseEvent& e)
{
    mMouseHeld = true;
    const bool onPress = SwitchesOnPress();
    // Calls the base version on purpose: it changes the state without writing, so the parameter is
    // written only after the base mouseDown below has run.
    if (onPress && ClickFilterPasses(e))
        Button::SetToggleState(!mState);
    // Handlers run by mouseDown may delete the button. The pointer then becomes null and no member
    // is touched afterwards.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(e);
    if (self != nullptr && onPress)
        WriteStateToParameter();
}

void ButtonControlled::ReleaseFromUser(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    const bool before = mState;
    Button::mouseUp(e);
    if (self == nullptr)
        return;
    // A state change of the release went through SetToggleState, which wrote
    // already: a second write would announce the value twice.
    const bool written = mState != before;
    // A latching button that switches on press was already written in PressFromUser, so its
    // release must not write again.
    const bool latchingOnPress = mToggleable && SwitchesOnPress();
    const bool inspectedAltRelease = e.mods.isAltDown() && GetGlobalListenerFlag();
    if (!written && !latchingOnPress && !inspectedAltRelease)
        WriteStateToParameter();
}

void ButtonControlled::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed() || InterceptPress(e))
        return;
    PressFromUser(e);
}

void ButtonControlled::mouseUp(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    // The release of an intercepted press only clears the flags. The button never handled that
    // press, so it must not act on the release either.
    if (mPressConsumed)
    {
        mPressConsumed = false;
        mMouseHeld = false;
        return;
    }
    ReleaseFromUser(e);
}

// -- Drawing ----------------------------------------------------------------------------------

void ButtonControlled::DrawLearnOverlay(juce::Graphics& g, const juce::Image& image)
{
    if (!IsAllowed())
        return;
    // The last argument is the fallback shape, here the button's whole area.
    PaintButtonLearnOverlay(g, *this, image, mOverlayAlpha, getLocalBounds(),
                            [&] { g.fillRect(getLocalBounds()); });
}

void ButtonControlled::Draw(juce::Graphics& g)
{
    // The same image is drawn and then handed to the overlay, so the overlay takes the shape of
    // the picture it lies on.
    const juce::Image image = GetStateImage(mState);
    DrawStateImage(g, image);
    DrawLearnOverlay(g, image);
}

} // namespace Corvane::JuceCorvaneLib
