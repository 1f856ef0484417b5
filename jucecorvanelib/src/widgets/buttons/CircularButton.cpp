/*
 * Turns a press and its release into one step of a discrete parameter. Create reads the node and
 * builds the button, and Advance does the step, called from mouseDown or mouseUp depending on
 * mClickOnMouseDown. The toggle state goes up on press and down on release, independent of the
 * parameter. mPressConsumed links the two handlers, so a press taken for MIDI assignment also
 * silences its release. The skipped set can change after construction through a slot, so Advance
 * has its own guard against a full set.
 */
#include "jucecorvanelib/src/widgets/buttons/CircularButton.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonLearnOverlay.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace CircularNames = WidgetNames::CircularButton;
}

CircularButton::CircularButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               int paramId, int step, bool wrap, std::unordered_set<int> skipped)
    : Button(name, false), IViewControlled(generator, paramId, this), mStep(step), mWrap(wrap),
      mSkipped(std::move(skipped))
{
    const int n = GetParameterControllerAt(0).GetNbItems();
    // At least one value must stay free: with 4 values, 3 skipped pass and 4 throw. The cast keeps
    // the comparison signed, so a count of 0 compares against -1 and throws even with an empty
    // set.
    if (static_cast<int>(mSkipped.size()) > n - 1)
        CORVANE_THROW("[CircularButton] You should not skip as many values as the number of discrete values of the "
                      "parameter controlled");
}

std::unique_ptr<CircularButton> CircularButton::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    const NodeReader r = NodeReader::For(node, context);
    std::unordered_set<int> skipped;
    // Duplicates collapse in the set, so "2,2,3" skips two values. The range is the whole of int,
    // so an index is not checked against the parameter's count.
    for (const std::string& entry : stlutils::Split(r.Text(CircularNames::kValuesSkipped), ","))
        skipped.insert(XMLUtils::ReadTextInRange<int>(entry, CircularNames::kValuesSkipped,
                                                      context.GetDoubleConstants(), INT_MIN, INT_MAX));
    auto button = std::make_unique<CircularButton>(name, &builder, params.paramIndex, r.Int(CircularNames::kStep, 1),
                                                   r.Int(CircularNames::kWrap, 1) != 0, std::move(skipped));
    button->SetToggleAttributes(toggle);
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *button, false);
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(button.get(), *button, context.paramTooltipManager,
                                                              params);
    button->InitMidiAssignables(builder.GetMidiConfigManager(), button.get());
    return button;
}

int CircularButton::Limit(int index, int n) const
{
    // The remainder keeps the sign of the index in C++, so n is added before the second one: index
    // -1 with n 5 gives -1, then 4, then 4. Without wrap the same index stops at 0. n must be
    // positive, which Advance checks first.
    return mWrap ? ((index % n) + n) % n : std::clamp(index, 0, n - 1);
}

void CircularButton::Advance()
{
    IParameterController& controller = GetParameterControllerAt(0);
    const int n = controller.GetNbItems();
    if (n <= 0)
    {
        CLOG("param", CLog::kError, "Parameter is not discrete for circular button");
        return;
    }
    const float v = std::clamp(controller.GetValue(), 0.0f, 1.0f);
    // Splits 0..1 into n equal bins: with n 5, 0.5 gives 2.5 and so index 2. A value of 1.0 gives
    // 5 and needs the clamp to 4.
    const int current = std::clamp(static_cast<int>(static_cast<float>(n) * v), 0, n - 1);
    int t = Limit(current + mStep, n);
    // Every value may be skipped (the slot can add them all): n candidates at most.
    for (int visited = 1; mSkipped.count(t) != 0; ++visited)
    {
        if (visited >= n)
            return;
        // Past a skipped value the search moves one index at a time, not by mStep, and keeps the
        // direction of the step. With step 2, landing on a skipped 4 tries 5 next.
        const int next = Limit(mStep < 1 ? t - 1 : t + 1, n);
        if (next == t)
            break;
        t = next;
    }
    // A single value would divide by zero. Otherwise index 3 of 5 is written as 0.75, which the
    // bins above read back as 3.75 and so index 3.
    const float value = n == 1 ? 0.0f : static_cast<float>(t) / static_cast<float>(n - 1);
    controller.BeginEdit();
    controller.OnGuiValueChanged(value, true);
    controller.EndEdit();
    EmitValueChangedWithParamId(controller.mParamId, value);
}

void CircularButton::SetValueSkipped(int index, bool skipped)
{
    if (skipped)
        mSkipped.insert(index);
    else
        mSkipped.erase(index);
}

bool CircularButton::TryRegisterSlot(const std::string& name)
{
    if (name == CircularNames::kSetValueSkipped)
    {
        // Only 1 skips the value; any other number makes it reachable again.
        RegisterSlot<void(int, int)>(name, [this](int index, int skipped) { SetValueSkipped(index, skipped == 1); });
        return true;
    }
    return Button::TryRegisterSlot(name);
}

void CircularButton::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed())
        return;
    IParameterController& controller = GetParameterControllerAt(0);
    // Assigned on every allowed press, so an earlier consumed press cannot block a later release.
    mPressConsumed =
        controller.SelectForMidiAssignment(e.mods.isRightButtonDown(), false) && controller.IsPressExclusive();
    if (mPressConsumed)
        return;
    mMouseHeld = true;
    Button::SetToggleState(true);
    if (mClickOnMouseDown)
        Advance();
    SmartComponent::mouseDown(e);
}

void CircularButton::mouseUp(const juce::MouseEvent& e)
{
    if (!IsAllowed() || mPressConsumed)
        return;
    mMouseHeld = false;
    // Changing the toggle state or the parameter can reach code that deletes this button, so the
    // pointer is tested before members are used again.
    juce::Component::SafePointer<juce::Component> self(this);
    Button::SetToggleState(false);
    if (self == nullptr)
        return;
    // Steps only if the press did not. An Alt release while the global listener flag is set does
    // not step either.
    if (!mClickOnMouseDown && !(e.mods.isAltDown() && GetGlobalListenerFlag()))
        Advance();
    if (self != nullptr)
        SmartComponent::mouseUp(e);
}

void CircularButton::Draw(juce::Graphics& g)
{
    const juce::Image image = GetStateImage(mState);
    DrawStateImage(g, image);
    // Painted after the state image, so the overlay lies on top of it.
    PaintButtonLearnOverlay(g, *this, image, mOverlayAlpha, getLocalBounds(), [&] { g.fillRect(getLocalBounds()); });
}

} // namespace Corvane::JuceCorvaneLib
