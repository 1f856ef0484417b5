/*
 * Ties a progress bar and a "Cancel" button to a popup that its caller drives. Init runs once the
 * children are loaded, since it searches them for the bar and fails without one. A click travels
 * through HandleClick to OnCancel, which records the cancellation, tells the caller and hides the
 * popup.
 */
#include "jucecorvanelib/src/dialogs/ProgressBarPopup.h"

#include "jucecorvanelib/src/widgets/meters/IStatusBar.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

ProgressBarPopup::ProgressBarPopup(const std::string& name) : ZTopLevelComponent(name, kDarkeningParent) {}

std::unique_ptr<ProgressBarPopup> ProgressBarPopup::Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder)
{
    auto popup = std::make_unique<ProgressBarPopup>(name);
    popup->SetPositionMode(kScaled);
    popup->SetTopLevelAttributes(node, name, builder);
    return popup;
}

void ProgressBarPopup::UpdateAfterChildrenLoading()
{
    ZTopLevelComponent::UpdateAfterChildrenLoading();
    Init();
}

void ProgressBarPopup::Init()
{
    IMessagePopup::Init();
    mProgressBar = dynamic_cast<IStatusBar*>(FindChildRecursive(getName().toStdString() + " ProgressBar", true));
    if (mProgressBar == nullptr)
        CORVANE_THROW("Missing mandatory ProgressBar in ProgressBarPopup");
    // The cancel handling hides the popup itself.
    SetButton(0, "Cancel", [this] { return OnCancel(); }, false);
}

bool ProgressBarPopup::OnCancel()
{
    // Set before the callback, so that the callback already reads IsCancelled as true. Nothing
    // here resets it on a new showing; the caller does that with SetCancelled(false).
    mCancelled = true;
    if (mCancelCallback)
        mCancelCallback();
    Hide();
    return true;
}

void ProgressBarPopup::UpdateChildrenBounds()
{
    if (IsSizingToMessage())
        return;
    ZTopLevelComponent::UpdateChildrenBounds();
    RecordExtraHeight();
}

void ProgressBarPopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    HandleClick(component);
}

} // namespace Corvane::JuceCorvaneLib
