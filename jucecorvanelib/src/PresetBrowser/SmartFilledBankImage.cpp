/*
 * Builds the bank tile view from its element and keeps it current: item updates refresh the spoken
 * hint, and a changed bank image is preloaded before the views are refreshed.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartFilledBankImage.h"

namespace Corvane::JuceCorvaneLib
{

// The view is held by a unique_ptr from the start, so it is freed if reading the image attributes
// throws.
std::unique_ptr<SmartFilledBankImage> SmartFilledBankImage::Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder)
{
    auto view = std::make_unique<SmartFilledBankImage>(name, ReadSmartFilledAttributes(node, builder));
    view->GetImageAttributes(node, builder);
    view->ApplyTileSettings();
    view->SetPopupsBuilder(&builder);
    return view;
}

std::unique_ptr<juce::AccessibilityHandler> SmartFilledBankImage::createAccessibilityHandler()
{
    return std::make_unique<SmartFilledBankImageAH>(*this);
}

void SmartFilledBankImage::OnItemUpdated(EditableButton& item, const std::string& name, bool selected, bool matching)
{
    // The base runs first, so the suffix set below is the one that stands. It belongs to the view,
    // not to the item.
    ISmartFilledBank::OnItemUpdated(item, name, selected, matching);
    mAccessibilityTitleSuffix =
        ": preset bank. Navigate through banks with Tab, Press Enter to select one or Escape to stop browsing.";
}

void SmartFilledBankImage::OnBankImageChanged(const std::string& path)
{
    CorvaneImageManager::GetInstance().PreloadImage(path);
    // Without a controller only this view is repainted.
    if (mController != nullptr)
        mController->RefreshViews();
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
