/*
 * Holds back a button press until the user accepts it in a message popup. mouseDown only stores
 * the event and shows the popup; accepting runs Confirm, which replays the press and then the
 * release through the inherited button logic. The popup is looked up in InitAfterAllGUILoaded, and
 * a press without one does nothing.
 */
#include "jucecorvanelib/src/widgets/buttons/ConfirmationButton.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

namespace Corvane::JuceCorvaneLib
{

ConfirmationButton::ConfirmationButton(const std::string& name, bool latching,
                                       DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : ButtonControlled(name, latching, generator, paramId)
{
}

ConfirmationButton::~ConfirmationButton() = default;

std::unique_ptr<ConfirmationButton> ConfirmationButton::Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    auto button = std::make_unique<ConfirmationButton>(name, toggle.toggleable, &builder, params.paramIndex);
    button->ConfigureFromNode(node, builder);
    BindToBuilder(*button, node, name, builder, params);
    // Set after ConfigureFromNode so that this choice overrides one made there.
    button->SetClickOnMouseDown(true);
    // Looks at the node and its style. If neither has the attribute the text stays empty, and
    // mouseDown hides the message.
    if (const XmlAttribute* info = XMLUtils::FindAttribute("info-text", &node, context.GetStyledNode(&node)))
        button->mInfoText = std::string(XMLUtils::ValueOf(*info));
    // Kept as a plain pointer for the later popup lookup, so the context must still exist at that
    // point.
    button->mContext = &context;
    return button;
}

void ConfirmationButton::InitAfterAllGUILoaded()
{
    if (mContext != nullptr)
        mPopup = mContext->GetRequiredComponentAs<IMessagePopup>("MessagePopup", {}, {});
}

void ConfirmationButton::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed() || mPopup == nullptr)
        return;
    mPendingEvent.reset();
    // juce::MouseEvent has const members and cannot be assigned, so the new event is constructed
    // in place. A second press replaces the first.
    mPendingEvent.emplace(e);
    mPopup->SetKind(IMessagePopup::kWarning);
    if (DeclarativeUI::SmartComponent* message = mPopup->GetMessageComponent())
    {
        message->setVisible(!mInfoText.empty());
        message->SetText(mInfoText);
        mPopup->SetMessage(mInfoText);
    }
    // The popup may outlive the button (a rebuild deletes it): the answer
    // then only closes the popup.
    juce::Component::SafePointer<ConfirmationButton> self(this);
    mPopup->SetButton(0, "Ok", [self] {
        if (self != nullptr)
            self->Confirm();
        return true;
    });
    mPopup->SetButton(1, "Cancel", [] { return true; });
    mPopup->GetComponent().Show();
}

void ConfirmationButton::Confirm()
{
    if (!mPendingEvent)
        return;
    // A local copy, because the calls below may delete the button and its stored event with it.
    const juce::MouseEvent e = *mPendingEvent;
    juce::Component::SafePointer<ConfirmationButton> self(this);
    if (IsAllowed() && !InterceptPress(e))
    {
        PressFromUser(e);
        if (self == nullptr)
            return;
    }
    // Permission is asked again because replaying the press may have changed it.
    if (IsAllowed() && !mPressConsumed)
    {
        Button::mouseUp(e);
        if (self == nullptr)
            return;
        const bool inspectedAltRelease = e.mods.isAltDown() && GetGlobalListenerFlag();
        // A button that does not toggle writes its state here, after the release; a toggling one
        // is left out, as is an Alt release under the global listener flag.
        if (!mToggleable && !inspectedAltRelease)
            WriteStateToParameter();
    }
    if (self == nullptr)
        return;
    SmartComponent::mouseUp(e);
    // The base handler may delete the button too, so the stored event is cleared only if it
    // survived.
    if (self != nullptr)
        mPendingEvent.reset();
}

} // namespace Corvane::JuceCorvaneLib
