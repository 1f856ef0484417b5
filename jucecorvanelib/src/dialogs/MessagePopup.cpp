#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

MessagePopup::MessagePopup(const std::string& name) : ZTopLevelComponent(name, kDarkeningParent | kCenterOnOpening) {}

std::unique_ptr<MessagePopup> MessagePopup::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    auto popup = std::make_unique<MessagePopup>(name);
    popup->SetPositionMode(kScaled);
    popup->SetTopLevelAttributes(node, name, builder);
    return popup;
}

void MessagePopup::UpdateAfterChildrenLoading()
{
    ZTopLevelComponent::UpdateAfterChildrenLoading();
    Init();
}

void MessagePopup::Init()
{
    const std::string name = getName().toStdString();
    mDetails = dynamic_cast<TextBox*>(FindChildRecursive(name + "_Message_Details", true));
    if (mDetails != nullptr)
    {
        // The box's place in the file gives its height and its distance
        // from the message as placed there; the popup places it.
        mDetails->setVisible(false);
        mDetailsHeight = mDetails->getHeight();
        if (const DeclarativeUI::SmartComponent* message = FindChildRecursive(name + " Message", true))
            mDetailsGap = std::max(0, mDetails->getY() - message->getBottom());
    }
    IMessagePopup::Init();
}

void MessagePopup::SetKind(int kind)
{
    // Hidden first, so the reset fits the popup without it.
    if (mDetails != nullptr)
    {
        mDetails->setVisible(false);
        mDetails->SetTextBoxText({});
    }
    IMessagePopup::SetKind(kind);
}

void MessagePopup::ShowDetails(const std::string& text)
{
    if (mDetails == nullptr)
        return;
    mDetails->SetTextBoxText(text);
    mDetails->setVisible(!text.empty());
    if (const DeclarativeUI::SmartComponent* message = GetMessageComponent())
        SetMessage(message->GetText());
}

int MessagePopup::BelowMessageHeight() const
{
    return mDetails != nullptr && mDetails->isVisible() ? mDetailsGap + mDetailsHeight : 0;
}

void MessagePopup::PlaceBelowMessage(int messageBottom)
{
    if (mDetails == nullptr || !mDetails->isVisible())
        return;
    const juce::Rectangle<int> place(mDetails->getX(), messageBottom + mDetailsGap, mDetails->getWidth(), mDetailsHeight);
    mDetails->setBounds(place);
    UpdateChildRelativeBounds(mDetails, place.getX(), place.getY(), place.getWidth(), place.getHeight());
}

void MessagePopup::UpdateChildrenBounds()
{
    if (IsSizingToMessage())
        return;
    ZTopLevelComponent::UpdateChildrenBounds();
    RecordExtraHeight();
}

void MessagePopup::SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context)
{
    ZTopLevelComponent::SetAttributes(node, styleNode, context);
    if (node != nullptr && context != nullptr)
        SetAutoResize(
            XMLUtils::GetBoolAttributeOr("auto-resize", node, styleNode, GetAutoResize(), context->GetDoubleConstants()));
}

void MessagePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    HandleClick(component);
}

} // namespace Corvane::JuceCorvaneLib
