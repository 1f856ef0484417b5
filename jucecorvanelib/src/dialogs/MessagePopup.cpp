/*
 * Fits a message popup around an optional details box. Loading the children leads to Init, which
 * measures the box and stores its height and gap free of the view scale; both are multiplied by
 * the current scale each time they are needed. BelowMessageHeight reports the space to reserve and
 * PlaceBelowMessage puts the box there, and both go by the box's visibility, so hiding the box
 * also gives up its space. ShowDetails therefore changes the visibility before it has the popup
 * fitted again.
 */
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
        // from the message as placed there; the popup places it. Both are
        // kept free of the view scale, which the resolution sets later.
        mDetails->setVisible(false);
        // A scale of zero or less counts as 1, so the divisions below stay defined. A box 120
        // pixels high at scale 1.5 is stored as 80 and becomes 160 at scale 2.
        const float scale = GetScale() > 0.0f ? GetScale() : 1.0f;
        mDetailsHeight = static_cast<float>(mDetails->getHeight()) / scale;
        // A box that overlaps the message gets no gap: a message bottom of 90 and a box top of 80
        // give max(0, -10) = 0.
        if (const DeclarativeUI::SmartComponent* message = FindChildRecursive(name + " Message", true))
            mDetailsGap = static_cast<float>(std::max(0, mDetails->getY() - message->getBottom())) / scale;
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
    // Setting the message to its own text repeats the fitting, now with the box's new visibility.
    if (const DeclarativeUI::SmartComponent* message = GetMessageComponent())
        SetMessage(message->GetText());
}

int MessagePopup::DetailsGap() const
{
    return juce::roundToInt(mDetailsGap * GetScale());
}

int MessagePopup::DetailsHeight() const
{
    return juce::roundToInt(mDetailsHeight * GetScale());
}

int MessagePopup::BelowMessageHeight() const
{
    // Gap and height are rounded separately, as in PlaceBelowMessage, so the space reserved equals
    // the space used: 10 and 80 at scale 1.5 give 15 + 120 = 135.
    return mDetails != nullptr && mDetails->isVisible() ? DetailsGap() + DetailsHeight() : 0;
}

void MessagePopup::PlaceBelowMessage(int messageBottom)
{
    if (mDetails == nullptr || !mDetails->isVisible())
        return;
    const juce::Rectangle<int> place(mDetails->getX(), messageBottom + DetailsGap(), mDetails->getWidth(),
                                     DetailsHeight());
    mDetails->setBounds(place);
    UpdateChildRelativeBounds(mDetails, place.getX(), place.getY(), place.getWidth(), place.getHeight());
}

void MessagePopup::UpdateChildrenBounds()
{
    // Keeps the base layout and the recording of the extra height out of a fitting that is still
    // under way.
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

void MessagePopup::ShowError(const std::string& title, const std::string& text)
{
    // Comes first because it empties and hides the details box, which may still hold the text of
    // an earlier message.
    SetKind(kError);
    SetTitle(title);
    ShowMessage(text);
    SetButton(0, "Ok", [] { return true; });
    Show();
}

} // namespace Corvane::JuceCorvaneLib
