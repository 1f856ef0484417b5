/*
 * Joins a text box and a button from the GUI file into a picker for a bank or a subtype. Opening
 * fills mItems, shows a menu and returns; the choice comes back later as an id, decoded against
 * mItems, mSubtypes and the running totals. A choice is then put into the text box and committed
 * like typed text, so listeners hear of both in the same way. The children are found in
 * UpdateAfterChildrenLoading, and the methods that use them check for null. Listeners may destroy
 * the component, so several methods test a safe pointer after calling out.
 */
#include "jucecorvanelib/src/PresetBrowser/BrowserCombobox.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetEntryCharacters.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/exception/CException.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::int32_t kAllBanks = 2;
constexpr std::int32_t kUserBanks = 1;
constexpr std::int32_t kBothModes = 2;
constexpr std::uint32_t kProductInstrument = 2;
constexpr int kEffectProductKind = 9;
} // namespace

BrowserCombobox::BrowserCombobox(const std::string& name, IPresetManager* manager, bool fixedButtonWidth)
    : SmartComponent(name),
      ISmartComponentListener(name + "_Listener"),
      mManager(manager),
      mFixedButtonWidth(fixedButtonWidth)
{
    // A null manager and a controller of another class both lead to the exception below, so the
    // other methods can use mBrowser without a null check.
    mBrowser = manager == nullptr ? nullptr
                                  : dynamic_cast<PresetBrowserController*>(manager->FindPresetBrowserController());
    if (mBrowser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    RegisterSlot<void()>("SetEllipsis", [this] { Narrow(true); });
    RegisterSlot<void()>("SetNoEllipsis", [this] { Narrow(false); });
    RegisterSignal("TextIsEditable", &mTextIsEditable);
}

BrowserCombobox::~BrowserCombobox()
{
    if (mTextBox != nullptr)
        mTextBox->RemoveListener(this);
    if (mButton != nullptr)
        mButton->RemoveListener(this);
}

std::unique_ptr<BrowserCombobox> BrowserCombobox::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const bool fixed =
        XMLUtils::GetBoolAttributeOr("fixed-button-w", &node, style, false, context.GetDoubleConstants());
    auto combobox = std::make_unique<BrowserCombobox>(name, builder.GetPresetManager(), fixed);
    // Any other value leaves the type at kNone, for which FillItems does not touch mItems.
    const std::string type = XMLUtils::GetRequiredAttribute("item-type", &node, style, "");
    if (type == "Types")
        combobox->mItemType = ItemType::kTypes;
    else if (type == "Packs")
        combobox->mItemType = ItemType::kPacks;
    return combobox;
}

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    for (const NamedChild& child : GetNamedChildren())
    {
        // The role comes from a part of the child's name, and "text" is tested first: a child
        // named "button_text" is taken for the text box and has to be a TextBox.
        if (child.name.find("text") != std::string::npos)
        {
            auto* box = dynamic_cast<TextBox*>(child.component.get());
            if (box == nullptr)
                CORVANE_THROW("[BrowserCombobox] Missing mandatory component <textbox> in BrowserCombobox");
            mTextBox = box;
            mTextBox->SetInputRestrictions(0, kPresetNameCharacters);
            mTextBox->SetEditOnFocusGained(false);
            mTextBox->setEnabled(true);
            mTextBox->AddListener(this);
        }
        else if (child.name.find("button") != std::string::npos)
        {
            auto* button = dynamic_cast<ButtonBase*>(child.component.get());
            if (button == nullptr)
                CORVANE_THROW("[BrowserCombobox] Missing mandatory component <button> or <ibutton> in BrowserCombobox");
            mButton = button;
            mButton->AddListener(this);
        }
    }
    // Return reaches the listeners (the save popup saves on it) instead of clicking.
    SetReturnKeyClicks(false);
    if (mTextBox != nullptr)
        mTextBox->SetReturnKeyClicks(false);
}

void BrowserCombobox::SetText(const std::string& text)
{
    if (mTextBox == nullptr)
        return;
    mTextBox->SetTextBoxText(text);
    mTextBox->repaint();
}

std::string BrowserCombobox::GetComboboxText() const
{
    return mTextBox != nullptr ? mTextBox->GetText() : std::string();
}

void BrowserCombobox::SetTextEditable(bool editable)
{
    if (mTextBox == nullptr)
        return;
    // Changing the text box and raising the signal both call out to other code, which may delete
    // this component; members are read again only after each check.
    juce::Component::SafePointer<juce::Component> self(this);
    mTextBox->SetEditable(editable);
    if (self == nullptr)
        return;
    mTextIsEditable(editable ? 1 : 0);
    if (self == nullptr)
        return;
    if (mItemType == ItemType::kTypes && editable)
    {
        mTextBox->SetCurrentlyEditing(true);
        mTextBox->StartEditing();
    }
}

void BrowserCombobox::FillItems()
{
    switch (mItemType)
    {
    case ItemType::kPacks:
        mItems = mManager != nullptr && mManager->IsSoundDesignModeOn()
                     ? mBrowser->GetBankNamesForInstrument(kAllBanks, kBothModes, kProductInstrument)
                     : mBrowser->GetBankNames(kUserBanks);
        break;
    case ItemType::kTypes:
    {
        // The model's copy of the built-in type table, in key order.
        const PresetReferenceTables& tables = mBrowser->Model().GetReferenceTables();
        mItems.clear();
        // Only the keys, the type names, go into the menu; the product kind decides between the
        // effect and the instrument table.
        for (const auto& type :
             GetProductKind() == kEffectProductKind ? tables.effectSubtypes : tables.instrumentSubtypes)
            mItems.push_back(type.first);
        break;
    }
    case ItemType::kNone: break;
    }
}

// -- Menus -------------------------------------------------------------------------------

void BrowserCombobox::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    // Listeners hear of the click before any menu opens, and with this combobox as the sender,
    // whichever child was hit.
    juce::Component::SafePointer<juce::Component> self(this);
    NotifyListeners([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentClicked(this, e); });
    if (self == nullptr)
        return;
    // Read after the listeners ran, so a mode they changed already counts for this click.
    const bool typing = mItemType == ItemType::kTypes && mNewSubtypeMode;
    // The button opens the menu for every item type. The text opens it only in a type selector
    // outside new-subtype mode; in a bank selector a click on the text opens nothing, since names
    // are typed there. The null tests keep a null sender from matching a missing child.
    const bool opens = (component == mButton && mButton != nullptr) ||
                       (component == mTextBox && mTextBox != nullptr && mItemType == ItemType::kTypes && !typing);
    if (opens)
        OpenMenu();
    // A click into the text while typing a new subtype keeps it editable.
    else if (component == mTextBox && typing)
        SetTextEditable(true);
}

void BrowserCombobox::OpenMenu()
{
    // Refilled at each opening, so the menu follows the current banks and sound design mode.
    FillItems();
    if (mItemType == ItemType::kTypes)
        OpenTypeMenu();
    else
        OpenBankMenu();
}

void BrowserCombobox::OpenBankMenu()
{
    juce::PopupMenu menu;
    const std::string current = GetComboboxText();
    // Ids start at 1 because JUCE reports 0 for a menu closed without a choice: the third bank has
    // index 2 and id 3.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        menu.addItem(static_cast<int>(i) + 1, juce::String::fromUTF8(mItems[i].c_str()), true, mItems[i] == current);
    juce::Component::SafePointer<BrowserCombobox> self(this);
    MenuRunner::Show(menu,
                     juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth()).withMaximumNumColumns(1),
                     [self](int id) {
                         if (self != nullptr)
                             self->OnBankChosen(id);
                     });
}

void BrowserCombobox::OnBankChosen(int id)
{
    // Drops the 0 of a dismissed menu and any id past the list, which may have been refilled while
    // the menu was open.
    if (id < 1 || static_cast<std::size_t>(id) > mItems.size())
        return;
    mSelectedIndex = id - 1;
    ChooseText(mItems[static_cast<std::size_t>(mSelectedIndex)]);
}

void BrowserCombobox::OpenTypeMenu()
{
    // One id range covers all submenus. Subtypes are numbered from 1 across the types, and
    // totals[t] is the count reached at the end of type t. With two subtypes under the first type
    // and three under the second, totals is {2, 5}, ids 1 to 5 are subtypes, and 6 and 7 are the
    // two " + New" items.
    mSubtypes.clear();
    std::vector<juce::PopupMenu> submenus(mItems.size());
    std::vector<std::size_t> totals;
    for (std::size_t t = 0; t < mItems.size(); ++t)
    {
        for (const std::string& subtype : mBrowser->Model().GetSubtypesOfType(mItems[t], kProductInstrument))
        {
            mSubtypes.push_back(subtype);
            submenus[t].addItem(static_cast<int>(mSubtypes.size()), juce::String::fromUTF8(subtype.c_str()));
        }
        totals.push_back(mSubtypes.size());
    }
    const int n = static_cast<int>(mSubtypes.size());
    juce::PopupMenu menu;
    // A second pass is needed because the " + New" ids start after the last subtype, and n is
    // known only when every type has been counted.
    for (std::size_t t = 0; t < mItems.size(); ++t)
    {
        submenus[t].addItem(n + 1 + static_cast<int>(t), " + New");
        menu.addSubMenu(juce::String::fromUTF8(mItems[t].c_str()), submenus[t]);
    }
    // The menu answers after this method has returned, so the callback holds a safe pointer and
    // its own copy of totals.
    juce::Component::SafePointer<BrowserCombobox> self(this);
    // The runner lends the menu the nearest look and feel up the parents.
    MenuRunner::Show(menu,
                     juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth()).withMaximumNumColumns(1),
                     [self, totals](int id) {
                         if (self != nullptr)
                             self->OnTypeChosen(id, totals);
                     });
}

void BrowserCombobox::OnTypeChosen(int id, const std::vector<std::size_t>& totals)
{
    if (id <= 0)
        return;
    const auto chosen = static_cast<std::size_t>(id);
    const std::size_t n = mSubtypes.size();
    if (chosen <= n)
    {
        // Finds the first type whose running total reaches the id. With totals {2, 5}, id 4 passes
        // 2 and stops at 5, so it belongs to the second type. A type without subtypes repeats the
        // total before it and is stepped over.
        std::size_t type = 0;
        while (type < totals.size() && totals[type] < chosen)
            ++type;
        if (type >= mItems.size())
            return;
        mNewSubtypeMode = false;
        mCurrentTypeCategory = mItems[type];
        ChooseText(mSubtypes[chosen - 1]);
        return;
    }
    // Reverses the numbering of the " + New" items: with n = 5, id 7 gives 7 - 5 - 1 = 1, the
    // second type.
    const std::size_t type = chosen - n - 1;
    if (type >= mItems.size())
        return;
    // Kept so that onSmartComponentTextValidated can restore it when the user leaves the text
    // empty.
    mPreviousTypeCategory = mCurrentTypeCategory;
    mCurrentTypeCategory = mItems[type];
    if (mTextBox != nullptr)
        mTextBox->SetTextBoxText("");
    SetTextEditable(true);
    mNewSubtypeMode = true;
}

void BrowserCombobox::ChooseText(const std::string& text)
{
    if (mTextBox == nullptr)
        return;
    mTextBox->SetTextBoxText(text);
    // Without this the new text would be shown but not reported as a finished edit.
    mTextBox->NotifyEditingEnded(true);
}

// -- Listeners ---------------------------------------------------------------------------

void BrowserCombobox::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent& e)
{
    // The child is replaced by this combobox as sender, so listeners deal with one control.
    NotifyListeners([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentDoubleClicked(this, e); });
}

void BrowserCombobox::onSmartComponentTextValidated(DeclarativeUI::SmartComponent* component, bool validated)
{
    if (component != mTextBox || mTextBox == nullptr)
        return;
    // An abandoned " + New" puts back the former type.
    if (mItemType == ItemType::kTypes && mTextBox->GetText().empty() && !mPreviousTypeCategory.empty())
        mCurrentTypeCategory = mPreviousTypeCategory;
    juce::Component::SafePointer<juce::Component> self(this);
    NotifyListeners(
        [&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentTextValidated(this, validated); });
    if (self == nullptr)
        return;
    // A type selector becomes read-only again after each edit. Typing returns through " + New" or,
    // in new-subtype mode, through a click into the text.
    if (mItemType == ItemType::kTypes)
        SetTextEditable(false);
}

void BrowserCombobox::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    // The text box's Return is the combobox's for its listeners.
    if (component == mTextBox && mTextBox != nullptr)
        NotifyListeners([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentReturnKey(this); });
}

bool BrowserCombobox::onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up)
{
    // Only the down arrow on the button is consumed; false leaves the key to the caller.
    if (component != mButton || mButton == nullptr || up)
        return false;
    PressButton();
    return true;
}

// -- Keys and focus ----------------------------------------------------------------------

bool BrowserCombobox::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    // Down together with Shift, Ctrl or Alt goes to the base class instead.
    if (key.getKeyCode() == juce::KeyPress::downKey && !mods.isShiftDown() && !mods.isCtrlDown() &&
        !mods.isAltDown() && mButton != nullptr)
    {
        PressButton();
        return true;
    }
    return SmartComponent::keyPressed(key);
}

void BrowserCombobox::PressButton()
{
    // Imitates a click at the button's centre, so the keyboard takes the same path as the mouse.
    // The down and current positions are equal, which makes it a click without a drag; a 24 x 20
    // button gets (12, 10).
    DeclarativeUI::MouseState state;
    state.component = mButton;
    state.x = state.downX = static_cast<float>(mButton->getWidth()) / 2.0f;
    state.y = state.downY = static_cast<float>(mButton->getHeight()) / 2.0f;
    const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(state);
    // The press may delete the button, so the release and the hover reset go through the safe
    // pointer.
    juce::Component::SafePointer<ButtonBase> button(mButton);
    // A key press has no pointer over the button: it counts as hovered.
    mButton->SetSimulatedHover(true);
    mButton->mouseDown(event);
    if (button != nullptr)
        button->mouseUp(event);
    if (button != nullptr)
        button->SetSimulatedHover(false);
}

void BrowserCombobox::focusGained(FocusChangeType cause)
{
    // Focus on the combobox means editing its text; focusLost ends that edit.
    if (mTextBox != nullptr)
        mTextBox->StartEditing();
    SmartComponent::focusGained(cause);
}

void BrowserCombobox::focusLost(FocusChangeType cause)
{
    if (mTextBox != nullptr)
        mTextBox->EndEditing();
    SmartComponent::focusLost(cause);
}

// -- Ellipsis and enablement -------------------------------------------------------------

bool BrowserCombobox::Ellipsizes() const
{
    return mTextBox != nullptr && mTextBox->GetTextDrawable().GetInheritedEllipsize();
}

void BrowserCombobox::PlaceButtonWidth()
{
    // The button becomes as wide as the combobox is high, unless the GUI file fixed its width.
    if (!mFixedButtonWidth && mButton != nullptr)
        mButton->setSize(getHeight(), mButton->getHeight());
}

void BrowserCombobox::Narrow(bool narrow)
{
    // A repeated request must not shift the width twice. With height 24 and a text width of 200,
    // narrowing gives 176 and widening gives 200 again. Ellipsizes also covers a missing text box,
    // which is used unchecked below.
    if (narrow == mNarrowed || !Ellipsizes())
        return;
    mNarrowed = narrow;
    mTextBox->setSize(mTextBox->getWidth() + (narrow ? -getHeight() : getHeight()), mTextBox->getHeight());
    PlaceButtonWidth();
}

void BrowserCombobox::enablementChanged()
{
    const bool disabled = !IsAllowed();
    if (mTextBox != nullptr && mButton != nullptr)
    {
        if (disabled)
        {
            mTextBox->setEnabled(false);
            mTextBox->SetCurrentlyEditing(false);
            mButton->setEnabled(false);
            mButton->setVisible(false);
        }
        else
        {
            // When enabled, a bank selector takes typed text at once, while a type selector starts
            // read-only and is changed through its menu.
            SetTextEditable(mItemType != ItemType::kTypes);
            mTextBox->setEnabled(true);
            mButton->setEnabled(true);
            mButton->setVisible(true);
        }
        if (Ellipsizes())
        {
            // Without the button the text takes its room.
            mTextBox->setSize(mTextBox->getWidth() + (disabled ? getHeight() : -getHeight()), mTextBox->getHeight());
            PlaceButtonWidth();
            // Taken from the text as it fits after the resize. This decides which later request
            // Narrow acts on: if the text is cut, only SetNoEllipsis changes the width.
            mNarrowed = mTextBox->IsTruncated();
        }
    }
    SmartComponent::enablementChanged();
}

} // namespace Corvane::JuceCorvaneLib
