#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/ToggleAttributes.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

class MCBBrowserListContainer;

/** One row of a browser column: a button showing one node's text, with
    optional sub-menu and delete icons and a pre-selected look. Declared items
    are templates; columns clone them for every row they show. */
class IMCBBrowserItem : public Button, public DeclarativeUI::ISmartComponentListener
{
public:
    /** The row states SetState takes. */
    enum State : int
    {
        kNormal = 0,
        kPreSelected = 1,
        kSelected = 2,
        kSelectedAndPreSelected = 3
    };

    struct PreSelectedColours
    {
        bool anySet = false;
        juce::Colour text{0x00FFFFFFu};
        juce::Colour background{0x00FFFFFFu};
        juce::Colour border{0x00FFFFFFu};
    };

    IMCBBrowserItem(const std::string& name, DeclarativeUI::UIBuilder* builder, std::string text);
    ~IMCBBrowserItem() override;

    virtual void SetSelected(bool selected);
    virtual std::unique_ptr<IMCBBrowserItem> Clone(const std::string& text) const = 0;
    virtual void SetState(const IMCBBrowserItem& itemTemplate, int state);
    virtual void SetItemText(const std::string& text) = 0;
    virtual void InitFromTemplate(const IMCBBrowserItem& itemTemplate, bool isLeaf, bool isRemovable);
    virtual void OnPreSelected() {}
    /** Reads the button's and the item's attributes from the element. */
    virtual void SetItemAttributes(XmlNode& node);

    /** Bounds of row `rowIndex` from the template's, with the column's
        separator width and height. */
    void PlaceInList(const IMCBBrowserItem& itemTemplate, int separatorWidth, int separatorHeight);
    void SetupFromTemplate(const IMCBBrowserItem& itemTemplate, std::int64_t index, int separatorWidth,
                           int separatorHeight);
    void CopySettingsFrom(const IMCBBrowserItem& itemTemplate);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;

    const std::vector<std::string>& GetListNames() const { return listNames; }
    const std::string& GetItemText() const { return text; }
    bool IsSelected() const { return isSelected; }
    const ToggleAttributes& GetToggleSettings() const { return toggleSettings; }
    const PreSelectedColours& GetPreSelectedColours() const { return preSelectedColours; }
    DeclarativeUI::SmartComponent* GetSubMenuIcon() const { return subMenuIcon.get(); }
    DeclarativeUI::SmartComponent* GetDeleteIcon() const { return deleteIcon.get(); }
    /** The "on" background of this row (or template), applied at once when on. */
    void SetActiveBackgroundColour(juce::Colour colour);
    /** The icon texts the column gives leaf and folder rows. */
    void SetRowIconTexts(const std::string& normal, const std::string& active);

    std::int64_t rowIndex = -1;
    MCBBrowserListContainer* list = nullptr;
    bool isFactory = true;

protected:
    /** A hidden clone of a template child, named after this item plus the suffix. */
    std::unique_ptr<DeclarativeUI::SmartComponent> CloneTemplateChild(const DeclarativeUI::SmartComponent& child,
                                                                      const std::string& suffix);
    /** The removal look is offered: user content, or sound-design mode on. */
    bool MayShowDeleteIcon() const;
    void ApplyOnColours(juce::Colour textColour, juce::Colour background, juce::Colour border);

    std::string text;
    DeclarativeUI::UIBuilder* builder;
    bool isSelected = false;
    std::unique_ptr<DeclarativeUI::SmartComponent> deleteIcon;
    std::unique_ptr<DeclarativeUI::SmartComponent> subMenuIcon;
    DeclarativeUI::SmartComponent* subMenuIconTemplate = nullptr;
    DeclarativeUI::SmartComponent* deleteIconTemplate = nullptr;
    ToggleAttributes toggleSettings;
    PreSelectedColours preSelectedColours;
    std::vector<std::string> listNames;
    std::string normalIconText;
    bool soundDesignMode = false;
};

} // namespace Corvane::JuceCorvaneLib
