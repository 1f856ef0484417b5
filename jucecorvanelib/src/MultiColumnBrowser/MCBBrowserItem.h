/*
 * Declares a browser row that shows its text with per-state images and two optional icons. The
 * list container uses one instance as a template: for each row it calls Clone, then SetItemText
 * and InitFromTemplate, and later SetState and SetSelected as the selection moves.
 */
#pragma once

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowserItem.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

/** The browser's text row ("MCBBrowsertextitem"): state images from an image
    folder, an entry icon and a selected icon, and a conversion file that maps
    item texts to image and icon names. */
class MCBBrowserItem : public IMCBBrowserItem
{
public:
    MCBBrowserItem(const std::string& name, DeclarativeUI::UIBuilder* builder, std::string text);
    ~MCBBrowserItem() override;

    static std::unique_ptr<MCBBrowserItem> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void SetSelected(bool selected) override;
    std::unique_ptr<IMCBBrowserItem> Clone(const std::string& text) const override;
    void SetState(const IMCBBrowserItem& itemTemplate, int state) override;
    void SetItemText(const std::string& text) override;
    void InitFromTemplate(const IMCBBrowserItem& itemTemplate, bool isLeaf, bool isRemovable) override;
    void SetItemAttributes(XmlNode& node) override;
    void UpdateAfterChildrenLoading() override;
    juce::Image GetStateImage(bool on) const override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    // Both icon getters lend a pointer that the row keeps owning; it is null while the row has no
    // such icon.
    DeclarativeUI::SmartComponent* GetItemIcon() const { return itemIcon.get(); }
    DeclarativeUI::SmartComponent* GetSelectedIcon() const { return selectedIcon.get(); }
    // The maps are returned by reference, so the result must not be used after the row is
    // destroyed.
    const std::unordered_map<std::string, std::string>& GetImageNames() const { return imageNames; }
    const std::unordered_map<std::string, std::string>& GetIconNames() const { return iconNames; }

private:
    void ReadConversionFile();

    std::string imageFolder;
    std::string imageExtension;
    bool imageIsBackground = false;
    // The row owns its own icon component, while the matching template pointer below is only
    // borrowed and is never deleted through this class.
    std::unique_ptr<DeclarativeUI::SmartComponent> selectedIcon;
    DeclarativeUI::SmartComponent* selectedIconTemplate = nullptr;
    std::string iconFolder;
    std::unique_ptr<DeclarativeUI::SmartComponent> itemIcon;
    // Borrowed in the same way as selectedIconTemplate: the component it points to must outlive
    // its use here.
    DeclarativeUI::SmartComponent* itemIconTemplate = nullptr;
    std::string itemConversionFile;
    std::unordered_map<std::string, std::string> imageNames;
    std::unordered_map<std::string, std::string> iconNames;
    bool useDefaultFactoryIcon = true;
};

} // namespace Corvane::JuceCorvaneLib
