/*
 * Runs the drop-down menu of the compact preset toolbar. ShowPresetMenu numbers the bank and type
 * names as menu items and hands copies of both lists to a callback, where ApplyChoice turns the
 * chosen number back into a name. A filter choice leaves one bank, one type or neither selected,
 * records which in mMenuFilterMode for the next menu's ticks and refreshes the list. Deletion
 * takes another path: AskDelete asks first, and its confirmation passes the identity it captured
 * to DeleteShownPreset.
 */
#include "jucecorvanelib/src/PresetBrowser/SimpleBrowserToolbarPreset.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::int32_t kAll = 2;

juce::String ToolbarText(const std::string& text)
{
    // Decodes explicitly because juce::String's plain char constructor expects ASCII, and names
    // may hold other characters.
    return juce::String::fromUTF8(text.c_str());
}

std::string FirstSelected(const SmartFilledController& filter)
{
    const std::vector<std::string> selected = filter.GetSelectedList();
    // An empty text stands for no selection. With several names selected only the first is used,
    // as the menu ticks at most one.
    return selected.empty() ? std::string() : selected.front();
}
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> SimpleBrowserToolbarPreset::Create(XmlNode& node,
                                                                                  const std::string& name,
                                                                                  DeclarativeUI::UIBuilder& builder)
{
    // Without a preset manager a plain component of the same name takes the toolbar's place, so
    // the layout still gets an element.
    if (builder.GetPresetManager() == nullptr)
        return std::make_unique<DeclarativeUI::SmartComponent>(name);
    const DeclarativeUI::SShared& context = builder.GetContext();
    auto toolbar = std::make_unique<SimpleBrowserToolbarPreset>(name, builder.GetPresetManager(), context.standalone,
                                                                context.hostType, context.slotIndex);
    toolbar->ReadAttributes(node, builder);
    return toolbar;
}

void SimpleBrowserToolbarPreset::ShowPresetMenu()
{
    PresetBrowserController& browser = GetBrowser();
    if (mPresetButton == nullptr)
        return;
    const std::vector<std::string> banks = browser.GetBankNamesForInstrument(kAll, kAll, kAll);
    const std::vector<std::string> types = browser.GetAvailableTypes(kAll, "", kAll, kAll);
    const std::string bank = FirstSelected(browser.GetPacksController());
    const std::string type = FirstSelected(browser.GetTypesController());

    juce::PopupMenu menu;
    menu.addItem(1, "ALL", true, mMenuFilterMode == kAllPresets || (banks.empty() && types.empty()));
    menu.addSeparator();
    juce::PopupMenu bankMenu;
    // Numbers run on from the banks into the types, since one result must identify an entry of
    // either submenu. With 3 banks and 2 types, banks are 2 to 4 and types 5 to 6; 1 is "ALL", and
    // JUCE keeps 0 for a dismissed menu.
    int item = 2;
    for (const std::string& name : banks)
        bankMenu.addItem(item++, ToolbarText(name), true, mMenuFilterMode == kOneBank && name == bank);
    menu.addSubMenu("Banks", bankMenu);
    juce::PopupMenu typeMenu;
    for (const std::string& name : types)
        typeMenu.addItem(item++, ToolbarText(name), true, mMenuFilterMode == kOneType && name == type);
    menu.addSubMenu("Types", typeMenu);
    if (mInlineDelete)
    {
        menu.addItem(kDeleteItem, "Delete current");
        menu.addSeparator();
    }

    mPresetButton->SetToggleState(true);
    juce::Component::SafePointer<SimpleBrowserToolbarPreset> self(this);
    const auto options =
        juce::PopupMenu::Options().withTargetComponent(mPresetButton).withMinimumWidth(mPresetButton->getWidth());
    // The lists are captured by value because the item numbers are positions in exactly these
    // lists; reading them again later could pair a number with another name. The safe pointer
    // covers a toolbar deleted while the menu is open.
    MenuRunner::Show(menu, options, [self, banks, types](int chosen) {
        if (self == nullptr)
            return;
        // Released on dismissal too, which is why it comes before ApplyChoice and its early
        // return.
        if (self->mPresetButton != nullptr)
            self->mPresetButton->SetToggleState(false);
        self->ApplyChoice(chosen, banks, types);
    });
}

void SimpleBrowserToolbarPreset::ApplyChoice(int item, const std::vector<std::string>& banks,
                                             const std::vector<std::string>& types)
{
    if (item == 0)
        return;
    // Must be handled before the range tests: -1 is below any bank count and would otherwise be
    // taken for a bank.
    if (item == kDeleteItem)
    {
        AskDelete();
        return;
    }
    PresetBrowserController& browser = GetBrowser();
    SmartFilledController& bankFilter = browser.GetPacksController();
    SmartFilledController& typeFilter = browser.GetTypesController();
    const auto bankCount = static_cast<int>(banks.size());
    // With 3 banks, item 5 gives 5 - 2 = 3, which is no bank, then 3 - 3 = 0, the first type. Both
    // filters are set before the single refresh at the end, so the list is rebuilt once for the
    // finished combination.
    if (item == 1)
    {
        bankFilter.SetSelectedItems({}, false);
        typeFilter.SetSelectedItems({}, false);
        mMenuFilterMode = kAllPresets;
    }
    else if (item - 2 < bankCount)
    {
        bankFilter.SetSelectedItems({banks[static_cast<std::size_t>(item - 2)]}, false);
        typeFilter.SetSelectedItems({}, false);
        mMenuFilterMode = kOneBank;
    }
    else if (item - 2 - bankCount < static_cast<int>(types.size()))
    {
        bankFilter.SetSelectedItems({}, false);
        typeFilter.SetSelectedItems({types[static_cast<std::size_t>(item - 2 - bankCount)]}, false);
        mMenuFilterMode = kOneType;
    }
    else
        return;
    browser.RefreshPresetList(true, true);
}

void SimpleBrowserToolbarPreset::AskDelete()
{
    if (mMessagePopup == nullptr)
        return;
    const PresetDataId identity = GetShownPresetIdentity();
    mMessagePopup->SetKind(IMessagePopup::kDelete);
    // Factory presets can be deleted only in sound design mode; a missing preset manager counts as
    // not being in it.
    if (identity.factory && (mPresetManager == nullptr || !mPresetManager->IsSoundDesignMode()))
    {
        mMessagePopup->IMessagePopup::ShowMessage("You are not allowed to delete the selected preset");
        mMessagePopup->SetButton(0, "Ok", [] { return true; });
        mMessagePopup->Show();
        return;
    }
    mMessagePopup->IMessagePopup::ShowMessage("Are you sure you want to delete preset " + identity.name + "?");
    juce::Component::SafePointer<SimpleBrowserToolbarPreset> self(this);
    // The identity is copied into the handler, so confirming deletes the preset named in the
    // question even if another one is shown by then.
    mMessagePopup->SetButton(0, "Ok", [self, identity] {
        if (self != nullptr)
            self->DeleteShownPreset(identity);
        return true;
    });
    mMessagePopup->SetButton(1, "Cancel", [] { return true; });
    mMessagePopup->Show();
}

void SimpleBrowserToolbarPreset::DeleteShownPreset(const PresetDataId& identity)
{
    PresetBrowserController& browser = GetBrowser();
    PresetBrowserModel& model = browser.Model();
    const std::string path = model.GetPresetFilePath(identity, true);
    // The key is derived from the path, so it is looked up only when there is one.
    const std::string key = path.empty() ? std::string() : model.GetPresetKeyFromPath(path);
    // A playlist entry or a hidden preset has no row of its own: deleting
    // with an empty key or path would name no file, or the wrong one.
    if (path.empty() || key.empty())
    {
        CLOG("preset", CLog::kWarning, "the shown preset has no file in the browser, nothing deleted: ",
             identity.ToString());
        return;
    }
    browser.DeletePreset(key, path);
    // Runs after the deletion so that the rebuilt list no longer counts on the deleted file.
    browser.RefreshPresetList(true, true);
}

} // namespace Corvane::JuceCorvaneLib
