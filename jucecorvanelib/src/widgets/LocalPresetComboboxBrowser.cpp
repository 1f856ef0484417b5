// The local preset drop-down: its attributes and slots, the menu over the
// manager's lists and what each answer does.
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Registers the slots that other widgets trigger by name. They capture this, and each tests the
// manager or popup it needs, so one triggered before linking does nothing harmful.
LocalPresetComboboxBrowser::LocalPresetComboboxBrowser(const std::string& name, DeclarativeUI::SShared& shared)
    : ComboboxView(name), mShared(&shared)
{
    RegisterSlot<void()>("UnselectPreset", [this] {
        // The index is cleared before Refresh, which would otherwise look the old name up again
        // through it.
        mSelectedIndex = -1;
        if (manager != nullptr)
            manager->SetPresetName(static_cast<std::uint64_t>(mTargetId), {});
        Refresh();
    });
    RegisterSlot<void()>("CloseSavePopup", [this] {
        // The cast also yields null for a null popup, so this does nothing until
        // InitAfterAllGUILoaded has found one.
        if (auto* popup = dynamic_cast<DeclarativeUI::SmartComponent*>(mSavePopup))
            popup->Hide();
    });
    // Loads through the manager directly: the selection and the shown text stay as they are, and a
    // failure opens no popup.
    RegisterSlot<void()>("ReloadCurrentPreset", [this] {
        if (mSelectedIndex >= 0 && manager != nullptr)
            manager->LoadPreset(static_cast<std::uint64_t>(mSelectedIndex), static_cast<std::uint64_t>(mTargetId));
    });
    RegisterSlot<void()>("SaveGlobal", [this] {
        if (mUseGlobal)
            Save(kGlobalName, false);
    });
    RegisterSlot<void()>("LoadGlobal", [this] {
        if (!mUseGlobal)
            return;
        const int index = UserIndexOf(kGlobalName);
        if (index >= 0)
            LoadPreset(index);
    });
    // Shared by the next and previous slots, which each keep a copy. It walks factory and user
    // presets as one ring.
    const auto step = [this](int direction) {
        if (manager == nullptr)
            return;
        const int total = static_cast<int>(manager->GetTotalCount());
        if (total <= 0)
            return;
        // Adding total before the second modulo keeps the result from going negative: with 10
        // presets, stepping back from 0 gives 9. Stepping forward from 9, or from no selection
        // (-1), gives 0.
        mSelectedIndex = ((mSelectedIndex + direction) % total + total) % total;
        // A failed step keeps the index it moved to, as the menu would not.
        manager->LoadPreset(static_cast<std::uint64_t>(mSelectedIndex), static_cast<std::uint64_t>(mTargetId));
        Refresh();
    };
    RegisterSlot<void()>("SetNextItem", [step] { step(1); });
    RegisterSlot<void()>("SetPreviousItem", [step] { step(-1); });
}

LocalPresetComboboxBrowser::~LocalPresetComboboxBrowser() = default;

void LocalPresetComboboxBrowser::ReadAttributes(const XmlNode& node, DeclarativeUI::SShared& context)
{
    const NodeReader reader = NodeReader::For(node, context);
    // A colour is stored only when the attribute is there; an unset one makes MenuLook fall back
    // to the look and feel.
    if (const auto colour = reader.Colour("browser-text-color"))
        mTextColour = *colour;
    if (const auto colour = reader.Colour("browser-hover-color"))
        mHoverColour = *colour;
    mHeader = reader.Text("browser-header");
    mNoneText = reader.Text("none-text", "None");
    mShowPresetName = reader.Bool("show-preset-name", false);
    mShowSave = reader.Bool("show-save", false);
    mCustomItem = reader.Text("custom-item");
    mTargetId = reader.Expression("target-id", 0);
    mUseGlobal = reader.Bool("use-global", mUseGlobal);
}

// Reads the attributes common to all combobox views first, then the browser's own. The caller owns
// the result.
std::unique_ptr<LocalPresetComboboxBrowser> LocalPresetComboboxBrowser::Create(XmlNode& node, const std::string& name,
                                                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    auto browser = std::make_unique<LocalPresetComboboxBrowser>(name, context);
    browser->SetComboboxViewAttributes(node, context);
    browser->ReadAttributes(node, context);
    return browser;
}

// Creates a signal only when something asks for it by name, and keeps it on later requests so
// earlier connections survive. Until then the pointer is null, which HandleMenuResult has to test
// before firing. Other names go to the base class.
bool LocalPresetComboboxBrowser::TryRegisterSignal(const std::string& name)
{
    if (name == "CustomItemClicked")
    {
        if (mCustomItemClicked == nullptr)
        {
            mCustomItemClicked = std::make_unique<boost::signals2::signal<void()>>();
            RegisterSignal(name, mCustomItemClicked.get());
        }
        return true;
    }
    if (name == "GlobalPresetClicked")
    {
        if (mGlobalPresetClicked == nullptr)
        {
            mGlobalPresetClicked = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(name, mGlobalPresetClicked.get());
        }
        return true;
    }
    return ComboboxView::TryRegisterSignal(name);
}

void LocalPresetComboboxBrowser::UpdateAfterChildrenLoading()
{
    mCurrentPresetName.clear();
    mSelectedIndex = -1;
    ComboboxView::UpdateAfterChildrenLoading();
}

// Runs once the whole interface exists, because the popups are looked up by name in the shared
// context. A missing manager throws here, so a wrong setup shows at load time and not at the first
// click.
void LocalPresetComboboxBrowser::InitAfterAllGUILoaded()
{
    ComboboxView::InitAfterAllGUILoaded();
    if (manager == nullptr)
        CORVANE_THROW("Local Preset Combo Browser : no manager linked.");
    mSavePopup = mShared->GetRequiredComponentAs<ITextInputPopup>("TextInputPopup", {}, {});
    mMessagePopup = mShared->GetRequiredComponentAs<IMessagePopup>("MessagePopup", {}, {});
    Refresh();
}

// -- Names and selection ----------------------------------------------------------------

std::uint64_t LocalPresetComboboxBrowser::FactoryCount() const
{
    return manager != nullptr ? manager->GetFactoryList().size() : 0;
}

// Turns a user preset's name into the combined index used throughout: factory presets come first,
// user presets after them. With 12 factory presets, the fourth user preset is 12 + 3 = 15. An
// unknown name gives -1.
int LocalPresetComboboxBrowser::UserIndexOf(const std::string& name) const
{
    if (manager == nullptr)
        return -1;
    const std::vector<std::string>& users = manager->GetUserList();
    const auto found = std::find(users.begin(), users.end(), name);
    return found == users.end() ? -1 : static_cast<int>(FactoryCount()) + static_cast<int>(found - users.begin());
}

// Takes the name the manager holds for this target. If that is empty, it falls back to the name at
// the selected index, unless keepName is set. The index itself is never changed here.
void LocalPresetComboboxBrowser::Refresh(bool keepName)
{
    std::string name;
    // The sign test comes before the cast, which would turn a negative target into a huge index.
    if (manager != nullptr && mTargetId >= 0 &&
        static_cast<std::size_t>(mTargetId) < manager->GetCurrentNames().size())
        name = manager->GetCurrentNames()[static_cast<std::size_t>(mTargetId)];
    if (!keepName && name.empty() && mSelectedIndex >= 0 && manager != nullptr)
        name = manager->GetPresetNameFromIdx(static_cast<std::uint64_t>(mSelectedIndex));
    mCurrentPresetName = name;
    if (mShowPresetName)
        SetDisplayedText(name.empty() ? mNoneText : name);
}

// Searches the factory list first, so a name in both lists selects the factory preset. An unknown
// name leaves no selection.
void LocalPresetComboboxBrowser::SetSelectedFromName(const std::string& name)
{
    mSelectedIndex = -1;
    if (manager == nullptr)
        return;
    const std::vector<std::string>& factory = manager->GetFactoryList();
    const auto found = std::find(factory.begin(), factory.end(), name);
    if (found != factory.end())
        mSelectedIndex = static_cast<int>(found - factory.begin());
    else
        mSelectedIndex = UserIndexOf(name);
}

// The manager serves several targets; a change for another one is ignored. Here the index follows
// the name, the reverse of Refresh's fallback.
void LocalPresetComboboxBrowser::OnPresetNameChanged(std::uint64_t target, const std::string& name)
{
    if (target != static_cast<std::uint64_t>(mTargetId))
        return;
    mCurrentPresetName = name;
    SetSelectedFromName(name);
    if (mShowPresetName)
        SetDisplayedText(name.empty() ? mNoneText : name);
}

// -- Menu -------------------------------------------------------------------------------

LocalPresetPopupItem::Look LocalPresetComboboxBrowser::MenuLook()
{
    // The row height is 1.4 times the font's height in points, rounded: 10 points give 14.
    juce::LookAndFeel& lookAndFeel = getLookAndFeel();
    LocalPresetPopupItem::Look look;
    look.font = lookAndFeel.getPopupMenuFont();
    look.itemHeight = static_cast<int>(std::lround(1.4 * look.font.getHeightInPoints()));
    look.textColour = lookAndFeel.findColour(juce::PopupMenu::textColourId);
    look.highlightTextColour = mTextColour.getARGB() != kUnsetColourArgb
                                   ? mTextColour
                                   : lookAndFeel.findColour(juce::PopupMenu::highlightedTextColourId);
    look.hoverBackground = mHoverColour.getARGB() != kUnsetColourArgb
                               ? mHoverColour
                               : lookAndFeel.findColour(juce::PopupMenu::highlightedBackgroundColourId);
    // The menu font stands in for the icon font first, so if loading the brand font throws, the
    // menu still opens and only a warning is logged.
    look.iconFont = look.font;
    if (auto* base = dynamic_cast<BaseLookAndFeel*>(&lookAndFeel))
    {
        try
        {
            look.iconFont = base->GetBrandFont();
        }
        catch (const std::exception& error)
        {
            CLOG("gui", CLog::kWarning, getName().toStdString(), ": no icon font: ", error.what());
        }
    }
    return look;
}

// Builds the rows in the same order as the combined index, with id = index + 1. HandleMenuResult
// relies on this numbering, so a new kind of row must not take an id between them.
juce::PopupMenu LocalPresetComboboxBrowser::BuildMenu(const LocalPresetPopupItem::Look& look,
                                                     const std::shared_ptr<LocalPresetPopupItem::MenuRecord>& record)
{
    juce::PopupMenu menu;
    if (manager == nullptr)
        return menu;
    if (!mHeader.empty())
        menu.addSectionHeader(juce::String::fromUTF8(mHeader.c_str()));
    // The list may have changed since the last choice. If the name at the index no longer matches,
    // the selection is dropped so that no wrong row is marked and Save isn't offered for it.
    if (mSelectedIndex >= 0 &&
        manager->GetPresetNameFromIdx(static_cast<std::uint64_t>(mSelectedIndex)) != mCurrentPresetName)
        mSelectedIndex = -1;

    // Ids start at 1 because JUCE reports 0 when a menu is dismissed. The lambda below captures id
    // by reference, so user rows continue where the factory rows stop.
    int id = 1;
    const auto addList = [&](const std::vector<std::string>& names, bool user) {
        std::string previousFolder;
        for (const std::string& full : names)
        {
            std::string shown = full;
            // Only the first slash splits: "Bass/Deep/One" goes under the header "Bass" as
            // "Deep/One".
            const auto slash = full.find('/');
            if (slash != std::string::npos)
            {
                const std::string folder = full.substr(0, slash);
                // A header is added only when the folder differs from the previous row's, so a
                // folder whose presets aren't adjacent gets its header again.
                if (folder != previousFolder)
                    menu.addSectionHeader(juce::String::fromUTF8(folder.c_str()));
                previousFolder = folder;
                shown = full.substr(slash + 1);
            }
            else
                previousFolder.clear();
            // Factory presets can't be deleted, nor can the global preset while it is in use.
            const bool deletable = user && !(mUseGlobal && full == kGlobalName);
            // With no selection the comparison is with 0, which no row has. The shared record is
            // how a row reports that deletion was asked for instead of loading.
            auto item = std::make_unique<LocalPresetPopupItem>(shown, deletable, id == mSelectedIndex + 1, look, record);
            menu.addCustomItem(id, std::make_unique<LocalPresetPopupItem::Holder>(std::move(item)), nullptr,
                               juce::String::fromUTF8(shown.c_str()));
            ++id;
        }
    };
    addList(manager->GetFactoryList(), false);
    if (!manager->GetUserList().empty())
        menu.addSeparator();
    addList(manager->GetUserList(), true);

    const int total = static_cast<int>(manager->GetTotalCount());
    if (mShowSave)
    {
        menu.addSeparator();
        // Save is enabled only for a selected user preset, whose index is at or past the factory
        // count; a factory preset can only be saved under another name.
        menu.addItem(total + 1, "Save", mSelectedIndex >= static_cast<int>(FactoryCount()));
        menu.addItem(total + 2, "Save As");
    }
    if (!mCustomItem.empty())
    {
        menu.addSeparator();
        menu.addItem(total + 3, juce::String::fromUTF8(mCustomItem.c_str()));
    }
    return menu;
}

// Refreshes the list before building the menu, so rows, ids and total describe the same presets.
void LocalPresetComboboxBrowser::mouseDown(const juce::MouseEvent& e)
{
    if (manager == nullptr)
        return;
    const LocalPresetPopupItem::Look look = MenuLook();
    manager->RefreshPresetList();
    auto record = std::make_shared<LocalPresetPopupItem::MenuRecord>();
    juce::PopupMenu menu = BuildMenu(look, record);
    // Kept with the callback, so the answer is decoded with the count the menu was built from,
    // even if the list has changed meanwhile.
    const int total = static_cast<int>(manager->GetTotalCount());
    // The menu answers later, and the browser may be gone by then; the safe pointer turns null in
    // that case.
    juce::Component::SafePointer<LocalPresetComboboxBrowser> self(this);
    MenuRunner::Show(menu,
                     juce::PopupMenu::Options().withTargetComponent(this).withStandardItemHeight(look.itemHeight),
                     [self, record, total](int result) {
                         const bool deleteRequested = record->deleteRequested;
                         record->deleteRequested = false;
                         if (self != nullptr)
                             self->HandleMenuResult(result, deleteRequested, total);
                     });
    // The menu does not hold the mouse: the hover state clears now.
    mouseExit(e);
}

// Decodes the chosen id. With 20 presets, 1 to 20 are presets, 21 is Save, 22 Save As and 23 the
// custom item; 0 means the menu was dismissed.
void LocalPresetComboboxBrowser::HandleMenuResult(int result, bool deleteRequested, int total)
{
    if (result <= 0 || manager == nullptr)
        return;
    if (result == total + 1)
    {
        Save(mCurrentPresetName, false);
        return;
    }
    if (result == total + 2)
    {
        AskSaveAs();
        return;
    }
    if (result == total + 3)
    {
        if (mCustomItemClicked != nullptr)
            (*mCustomItemClicked)();
        return;
    }
    if (result > total)
        return;
    // Choosing a row's delete control returns the same id as choosing the row, so the flag must be
    // tested before loading.
    if (deleteRequested)
    {
        AskDelete(result - 1);
        return;
    }
    // The signal fires only after a successful load, when Refresh has already updated the name
    // compared here. Listeners get 1 for the global preset and 0 for others.
    if (LoadPreset(result - 1) && mGlobalPresetClicked != nullptr)
        (*mGlobalPresetClicked)(mCurrentPresetName == kGlobalName ? 1 : 0);
}

// -- Commands ---------------------------------------------------------------------------

bool LocalPresetComboboxBrowser::LoadPreset(int index)
{
    if (manager == nullptr || index < 0)
        return false;
    if (!manager->LoadPreset(static_cast<std::uint64_t>(index), static_cast<std::uint64_t>(mTargetId)))
    {
        ShowError();
        return false;
    }
    // Set only after the manager accepted the load, so a failure keeps the old selection, and
    // before Refresh, which may need it.
    mSelectedIndex = index;
    Refresh();
    return true;
}

// With refuseExisting the manager is asked to reject a name already taken: Save As passes true,
// while Save and SaveGlobal overwrite.
bool LocalPresetComboboxBrowser::Save(const std::string& name, bool refuseExisting)
{
    if (manager == nullptr)
        return false;
    if (!manager->SavePreset(name, static_cast<std::uint64_t>(mTargetId), refuseExisting))
    {
        ShowError();
        return false;
    }
    // A save can change the user list, so the index is looked up by name. This must precede
    // Refresh: name may refer to mCurrentPresetName, which Refresh overwrites.
    mSelectedIndex = UserIndexOf(name);
    Refresh();
    return true;
}

void LocalPresetComboboxBrowser::AskSaveAs()
{
    if (mSavePopup == nullptr)
        return;
    mSavePopup->SetTitle("Save As");
    mSavePopup->SetIconText(juce::String::charToString(kSaveAsGlyph).toStdString());
    mSavePopup->SetText(mCurrentPresetName);
    mSavePopup->SetInputRestrictions(kMaxNameLength, kNameCharacters);
    juce::Component::SafePointer<LocalPresetComboboxBrowser> self(this);
    // The popup outlives this call and may outlive the browser, so the handler goes through the
    // safe pointer.
    mSavePopup->SetConfirmHandler([self](const std::string& name) {
        if (self != nullptr)
            self->Save(name, true);
        // A refused name was told in the error popup: this one closes.
        return true;
    });
    // Clears a handler left by an earlier use of the shared popup.
    mSavePopup->SetCancelHandler({});
    mSavePopup->Show();
}

void LocalPresetComboboxBrowser::AskDelete(int index)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kDelete);
    mMessagePopup->ShowMessage("Are you sure you want to remove this preset ?");
    // The index waits in a member until Ok is pressed, and the handler reads it from there.
    mPendingDeleteIndex = index;
    juce::Component::SafePointer<LocalPresetComboboxBrowser> self(this);
    mMessagePopup->SetButton(0, "Ok", [self] {
        // The manager and index are tested again because the answer comes later. The error popup
        // follows only if DeletePreset returns false.
        if (self != nullptr && self->manager != nullptr && self->mPendingDeleteIndex >= 0 &&
            !self->manager->DeletePreset(static_cast<std::uint64_t>(self->mPendingDeleteIndex)))
            self->ShowError();
        return true;
    });
    mMessagePopup->SetButton(1, "Cancel", [] { return true; });
    mMessagePopup->GetComponent().Show();
}

// Shows the manager's own error text, so it has to be called right after the failed call, before
// another one can replace that text.
void LocalPresetComboboxBrowser::ShowError()
{
    if (mMessagePopup == nullptr || manager == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kError);
    mMessagePopup->ShowMessage(manager->GetErrorText());
    mMessagePopup->SetButton(0, "Ok", [] { return true; });
    mMessagePopup->GetComponent().Show();
}

} // namespace Corvane::JuceCorvaneLib
