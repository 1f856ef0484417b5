#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/dialogs/IEditableCombobox.h"

#include <boost/signals2/signal.hpp>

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
class ButtonBase;
class IPresetManager;
class PresetBrowserController;
class TextBox;

/** The "browsercombobox" element: a text box and a drop-down button, both
    declared in the GUI file, with which a bank or a subtype is picked. As a
    bank selector the button lists the savable banks and the text takes a
    typed new one; as a type selector the menu has one submenu per type with
    its subtypes and " + New", after which the user types a new subtype under
    that type. The combobox remembers the type of the subtype it shows.
    Menus run through the menu runner, never modally. Message thread only. */
class BrowserCombobox : public DeclarativeUI::SmartComponent,
                        public DeclarativeUI::ISmartComponentListener,
                        public IEditableCombobox
{
public:
    enum class ItemType : std::int32_t
    {
        kTypes = 0,
        kPacks = 1,
        kNone = 2
    };

    /** Throws std::runtime_error when the manager has no browser controller. */
    BrowserCombobox(const std::string& name, IPresetManager* manager, bool fixedButtonWidth);
    ~BrowserCombobox() override;

    /** Throws CException when "item-type" is absent. */
    static std::unique_ptr<BrowserCombobox> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void SetText(const std::string& text) override;
    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentTextValidated(DeclarativeUI::SmartComponent* component, bool validated) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up) override;

    std::string GetComboboxText() const override;
    TextBox* GetComboboxTextBox() override { return mTextBox; }

    /** Read-only first commits the text and leaves editing; editable in a
        type selector starts editing. */
    void SetTextEditable(bool editable);
    /** Loads the banks or the type names for the menu. */
    void FillItems();

    TextBox* GetTextBox() const { return mTextBox; }
    ButtonBase* GetButton() const { return mButton; }
    ItemType GetItemType() const { return mItemType; }
    void SetItemType(ItemType type) { mItemType = type; }
    const std::vector<std::string>& GetItems() const { return mItems; }
    const std::vector<std::string>& GetSubtypes() const { return mSubtypes; }
    std::int32_t GetSelectedIndex() const { return mSelectedIndex; }
    const std::string& GetCurrentTypeCategory() const { return mCurrentTypeCategory; }
    void SetCurrentTypeCategory(const std::string& type) { mCurrentTypeCategory = type; }
    const std::string& GetPreviousTypeCategory() const { return mPreviousTypeCategory; }
    void SetPreviousTypeCategory(const std::string& type) { mPreviousTypeCategory = type; }
    bool IsNewSubtypeMode() const { return mNewSubtypeMode; }
    void SetNewSubtypeMode(bool on) { mNewSubtypeMode = on; }
    bool IsNarrowed() const { return mNarrowed; }

private:
    void OpenMenu();
    void OpenBankMenu();
    void OpenTypeMenu();
    void OnBankChosen(int id);
    void OnTypeChosen(int id, const std::vector<std::size_t>& totals);
    /** Shows the chosen text and commits it as validated. */
    void ChooseText(const std::string& text);
    void PressButton();
    /** The ellipsis narrowing: the text box gives up (or takes back) the
        combobox's height for the button. */
    void Narrow(bool narrow);
    void PlaceButtonWidth();
    bool Ellipsizes() const;

    TextBox* mTextBox = nullptr;
    ButtonBase* mButton = nullptr;
    bool mNarrowed = false;
    std::int32_t mSelectedIndex = -1;
    bool mNewSubtypeMode = false;
    PresetBrowserController* mBrowser = nullptr;
    IPresetManager* mManager = nullptr;
    std::vector<std::string> mItems;
    std::vector<std::string> mSubtypes;
    ItemType mItemType = ItemType::kNone;
    std::string mCurrentTypeCategory;
    std::string mPreviousTypeCategory;
    bool mFixedButtonWidth = false;
    boost::signals2::signal<void(int)> mTextIsEditable;
};

} // namespace Corvane::JuceCorvaneLib
