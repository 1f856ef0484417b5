#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"
#include "jucecorvanelib/src/widgets/inputs/ComboboxIconItem.h"
#include "jucecorvanelib/src/widgets/inputs/ComboboxView.h"
#include "jucecorvanelib/src/widgets/IExcludedItemFlags.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class ParametersAttributes;
class UIBuilder;
} // namespace DeclarativeUI

/** The drop-down box ("combobox") bound to one discrete parameter: the
    closed box shows the current value's name, a press opens a popup menu of
    the values in a display order (with disabled, renamed and icon items and
    sub-menus), and the chosen item is written to the parameter. A second,
    two-valued parameter may add a check item at the end of the menu.

    The menu is asynchronous (the host's run loop drives the message
    thread): OpenDropDown shows it and returns; the choice is applied in the
    menu's callback, and nothing happens when the box is gone by then.

    Sources: Combobox.cpp (binding, values, texts, mouse, signals and
    slots), ComboboxOrder.cpp (display order, exclusions, renames,
    sub-menus, attributes), ComboboxMenu.cpp (the popup). GUI thread only. */
class Combobox : public ComboboxView, public DeclarativeUI::IViewControlled, public IExcludedItemFlags
{
public:
    /** Announces the box as a combo box; press clicks it. */
    class ComboboxAH : public DeclarativeUI::SmartComponentAH
    {
    public:
        explicit ComboboxAH(Combobox& combobox);
        Combobox& GetCombobox() const { return *mCombobox; }

    private:
        Combobox* mCombobox;
    };

    struct SubMenu
    {
        std::string title;
        std::vector<std::int32_t> positions;
        bool enabled = true;
    };

    /** Throws CException when the first parameter is not discrete. */
    Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<int>& paramIds);
    ~Combobox() override;

    /** The creator behind "combobox". Throws CException. */
    static std::unique_ptr<Combobox> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    void SetComboboxAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder,
                               const DeclarativeUI::ParametersAttributes& params, bool singleParam);

    // -- Display order (ComboboxOrder.cpp) ------------------------------------------
    void ResetDisplayOrder();
    /** "0_3_5-8": value indexes and ranges. Throws CException. */
    void SetDisplayOrder(const std::string& text);
    void SetDisplayOrder(const std::vector<int>& order);
    void SetExcludeElements(const std::vector<std::string>& texts);
    void SetDisabledElements(const std::vector<std::string>& texts);
    void AddMainViewReplacementText(const std::vector<std::pair<std::string, std::string>>& replacements);
    void AddSubMenu(const std::string& title, const std::string& orderText);

    // -- Values --------------------------------------------------------------------------
    void UpdateViewFromModel(int paramId) override;
    virtual void UpdateTextValue();
    virtual void ApplyDisplayedValue();
    /** The value index at the current position; −1 when it has none. */
    int GetParamIdxDisplayed() const;
    void SwitchToIdx(int index);
    /** Shows the popup; the choice arrives later (see the class comment).
        Returns 0. */
    int OpenDropDown();

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;
    const AttributesDescription& GetAttributesDescription() const override;
    static const AttributesDescription& ComboboxDescription();

    // -- State read by other widgets and tests -------------------------------------------
    int GetDisplayValue() const { return mDisplayValue; }
    const std::vector<std::int32_t>& GetDisplayToParam() const { return mDisplayToParam; }
    const std::vector<std::int32_t>& GetParamToDisplay() const { return mParamToDisplay; }
    std::int32_t GetNbPositions() const { return mNbPositions; }
    std::uint64_t GetNbDisplayed() const { return mNbDisplayed; }
    const std::vector<SubMenu>& GetSubMenus() const { return mSubMenus; }
    bool IsItemDisabled(int value) const;
    /** The excluded flags, by value: what other objects exclude, on top of
        the items the file or a slot disabled. */
    std::vector<bool>& GetExcludedItemFlags() override { return mExcludedItems; }
    void SetShowPopup(bool show) { mShowPopup = show; }
    bool HasAdditionalParam() const { return mHasAdditionalParam; }

protected:
    enum SignalId : int
    {
        kSwitchIdx,
        kClickOnItem,
        kClickOnItemString,
        kSignalCount
    };

    void PaintOverlay(juce::Graphics& g) override;
    void Emit(SignalId id, int value);
    void Emit(SignalId id, const std::string& value);

private:
    class IconItemHolder;

    void InitFromParameter();
    std::string Name() const { return getName().toStdString(); }
    int ValueCount() const;
    float ValueOfIndex(int index) const;
    const std::vector<std::string>& ValueTexts() const;
    std::string ItemText(int value) const;
    /** Splits "a,b;c,d"; a malformed entry is handed to onBad (which may
        throw) and skipped. */
    std::vector<std::pair<std::string, std::string>> ParseReplacements(
        const std::string& text, const std::function<void(const std::string&)>& onBad) const;
    std::vector<std::string> ExpandOrderTokens(const std::string& text, const char* location) const;
    void ApplyMenuResult(int result, int checkItemId);
    void AddIconItem(juce::PopupMenu& menu, int id, const std::string& text, bool selected);
    void SetNextItem();
    void SetPreviousItem();

    std::int32_t mDisplayValue = 0;
    bool mShowHeader = true;
    bool mUsesIcon = false;
    juce::Colour mActiveItemColour{kUnsetColourArgb};
    std::int32_t mItemHeight = -1;
    bool mUpdateSelectedText = true;
    bool mForceNotifyParam = false;
    bool mAlignPopupRight = false;
    std::vector<std::int32_t> mParamToDisplay;
    std::vector<std::int32_t> mDisplayToParam;
    std::int32_t mNbPositions = 0;
    std::uint64_t mNbDisplayed = 0;
    bool mHasAdditionalParam = false;
    std::vector<bool> mDisabledItems;
    std::vector<bool> mExcludedItems;
    std::unordered_map<std::int32_t, std::string> mItemTexts;
    std::unordered_map<std::string, std::string> mMainViewReplacementTexts;
    std::string mHeaderName;
    bool mShowPopup = true;
    float mItemHeightRatio = 1.0f;
    std::vector<SubMenu> mSubMenus;
    std::unique_ptr<boost::signals2::signal<void(int)>> mIntSignals[kSignalCount];
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mTextSignal;
    /** The icon items of the open menu; dropped after its answer. */
    std::vector<std::unique_ptr<ComboboxIconItem>> mIconItems;
};

} // namespace Corvane::JuceCorvaneLib
