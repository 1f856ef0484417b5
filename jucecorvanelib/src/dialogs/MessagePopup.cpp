#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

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
    mDetails = dynamic_cast<TextBox*>(FindChildRecursive(getName().toStdString() + "_Message_Details", true));
    IMessagePopup::Init();
}

void MessagePopup::SetKind(int kind)
{
    IMessagePopup::SetKind(kind);
    if (mDetails != nullptr)
    {
        mDetails->setVisible(false);
        mDetails->SetTextBoxText({});
    }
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
