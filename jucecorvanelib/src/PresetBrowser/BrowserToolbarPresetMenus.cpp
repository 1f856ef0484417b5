// The toolbar's settings menu and preset-info menu: one builder per group of
// entries, so a derived toolbar can change a group, and the asynchronous
// showing that runs the chosen entry once the menu has closed.

#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/MakeTagColourIcon.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/TagsController.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Self = juce::Component::SafePointer<BrowserToolbarPreset>;

/** A separator only after an entry that is not one. */
void AddSeparator(juce::PopupMenu& menu)
{
    // Starting from true means an empty menu gets no separator. The loop leaves the state of the
    // last top-level entry, so builders can call this after optional groups without producing two
    // separators in a row.
    bool lastIsSeparator = true;
    for (juce::PopupMenu::MenuItemIterator it(menu, false); it.next();)
        lastIsSeparator = it.getItem().isSeparator;
    if (!lastIsSeparator)
        menu.addSeparator();
}

/** The host family whose hosts take the zoom shortcuts. */
constexpr std::int32_t kHostWithZoomKeys = 1;
/** This instrument's playlists are stored under its type number. */
constexpr const char* kPlaylistInstrumentKey = "2";
} // namespace

//--- Showing ------------------------------------------------------------------------

void BrowserToolbarPreset::RunMenu(juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                   std::function<void()> closed)
{
    // The actions move into a table keyed by fresh ids: the menu answers
    // with an id whether the toolkit or a test runs it, and the action runs
    // after `closed` once, on this side.
    auto actions = std::make_shared<std::map<int, std::function<void()>>>();
    // Counting starts at 1 because the toolkit answers 0 when a menu is dismissed without a
    // choice.
    int next = 1;
    // The iterator also walks into submenus, so nested entries such as the banks under Export get
    // ids from the same sequence and need no handling of their own.
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        juce::PopupMenu::Item& item = it.getItem();
        // Separators, submenu headings and entries without an action keep their ids; there is
        // nothing to run for them.
        if (item.isSeparator || item.subMenu != nullptr || item.action == nullptr)
            continue;
        item.itemID = next;
        (*actions)[next++] = std::move(item.action);
        // The action is cleared explicitly, since a moved-from function may still hold something.
        // If it stayed set, the toolkit would run it as well as the table.
        item.action = nullptr;
    }
    Self self(this);
    // In its own window the menu takes the X input focus at a click; the
    // editor's window then gets it back late and the toolkit hands the
    // keyboard focus to what had it before the menu, away from the field of
    // a popup the entry opened. Inside the editor the focus never leaves.
    juce::PopupMenu::Options shown = options;
    // A parent set by the caller is respected. The toolbar is not made the parent when it is
    // itself the top-level component.
    if (shown.getParentComponent() == nullptr)
        if (juce::Component* editor = getTopLevelComponent(); editor != nullptr && editor != this)
            shown = shown.withParentComponent(editor);
    MenuRunner::Show(menu, shown, [self, actions, closed = std::move(closed)](int chosen) {
        if (self == nullptr)
            return;
        // Runs for a dismissed menu too, and before the chosen action, so ShowSettingsMenu can
        // release its button whatever the user did.
        if (closed)
            closed();
        // A dismissed menu answers 0, which is never in the table, so nothing runs.
        const auto found = actions->find(chosen);
        if (found == actions->end() || !found->second)
            return;
        // Entries call GetBrowser, which throws without a browser controller. Catching here logs
        // the failure instead of letting it escape into the toolkit's callback.
        try
        {
            found->second();
        }
        catch (const std::exception& e)
        {
            CLOG("preset", CLog::kError, "a toolbar menu entry failed: ", e.what());
        }
    });
}

// Collects the groups in display order and hands the menu to RunMenu. Because AddSeparator ignores
// repeated calls, a group that adds nothing, such as audio settings or help, leaves no double line
// behind.
void BrowserToolbarPreset::ShowSettingsMenu()
{
    juce::PopupMenu menu;
    if (AddNewPresetItem(menu))
        AddSeparator(menu);
    // Without saving enabled, the import and export entries disappear along with the save entries.
    if (mEnableSave)
    {
        AddSaveItems(menu);
        AddOpeningPresetItem(menu);
        AddImportExportItems(menu);
        AddSeparator(menu);
    }
    AddResizeItems(menu);
    AddThemeItems(menu);
    AddAudioSettingsItem(menu);
    AddSeparator(menu);
    AddTutorialsItem(menu);
    AddHelpItems(menu);
    AddAboutItem(menu);
    AddSeparator(menu);
    AddDeveloperItems(menu);
    AddCustomItems(menu);

    juce::PopupMenu::Options options;
    if (mSettingsButton != nullptr)
    {
        // The button looks pressed while the menu is open; the closing callback below releases it.
        mSettingsButton->SetToggleState(true);
        options = options.withTargetComponent(mSettingsButton).withMinimumWidth(mSettingsButton->getWidth());
    }
    Self self(this);
    RunMenu(menu, options, [self] {
        if (self != nullptr && self->mSettingsButton != nullptr)
            self->mSettingsButton->SetToggleState(false);
    });
}

void BrowserToolbarPreset::ShowPresetInfoMenu()
{
    // The identity is read once and copied into the tag and playlist entries, so with at most one
    // preset selected they act on the preset that was current when the menu opened. Without a
    // manager a default identity is used.
    const PresetDataId identity = mPresetManager != nullptr ? mPresetManager->GetCurrentPresetId() : PresetDataId();
    juce::PopupMenu menu;
    AddSaveItems(menu);
    AddDeleteItem(menu, identity);
    if (mPresetManager != nullptr && mPresetManager->AreRecommendationsAvailable())
        AddDiscoverSimilarItem(menu);
    AddTagItems(menu, identity);
    AddPlaylistItems(menu, identity);
    // The empty function is allowed: RunMenu tests it before calling.
    RunMenu(menu, juce::PopupMenu::Options().withMousePosition(), {});
}

//--- Settings entries ---------------------------------------------------------------

bool BrowserToolbarPreset::AddNewPresetItem(juce::PopupMenu& menu)
{
    const std::string path = GetBrowser().GetDefaultPresetPath();
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(std::filesystem::u8path(path), error))
        return false;
    Self self(this);
    menu.addItem("New Preset", [self, path] {
        if (self == nullptr)
            return;
        // Must run before the load starts, while the current preset is still the old one.
        self->BeforeNewPreset();
        // The new preset is not liked, once it is the one loaded; the editor
        // may have closed by then, the manager that loads it has not.
        IPresetManager* manager = self->mPresetManager;
        self->GetBrowser().LoadPresetFromPathThen(false, 0, path, 3, false, [manager](PresetLoadOutcome outcome) {
            // A load that was not applied must not clear the favourite mark, since the mark would
            // then belong to the preset that is still current.
            if (outcome != PresetLoadOutcome::kApplied || manager == nullptr)
                return;
            if (IPresetBrowserController* browser = manager->FindPresetBrowserController())
                browser->SetCurrentPresetFavorite(false);
        });
    });
    return true;
}

// The entry is absent when the browser refuses deletion or the preset was converted to a multi.
void BrowserToolbarPreset::AddDeleteItem(juce::PopupMenu& menu, const PresetDataId& identity)
{
    if (!GetBrowser().CanDeleteCurrentPreset() || identity.convertedToMulti)
        return;
    // Decided when the menu is built: a non-zero playlist preset number sends the click to the
    // playlist callback instead of the ordinary deletion.
    const bool playlist = identity.GetPlaylistPreset() != 0;
    Self self(this);
    menu.addItem("Delete Preset", [self, playlist] {
        if (self == nullptr)
            return;
        if (playlist)
            self->mDeletePlaylistPreset();
        else
            self->mDeletePreset();
    });
}

// The bank entries each copy their bank name, because the loop variable is gone by the time one is
// chosen.
void BrowserToolbarPreset::AddImportExportItems(juce::PopupMenu& menu)
{
    PresetBrowserController& browser = GetBrowser();
    Self self(this);
    menu.addItem("Import...", [self] {
        if (self == nullptr)
            return;
        self->ImportFromFileChooser(self->mImportFilePattern);
        self->GetBrowser().RebuildActiveFilters();
    });
    juce::PopupMenu exports;
    exports.addItem("Export Preset...", [self] {
        if (self != nullptr)
            self->ExportPreset();
    });
    const bool soundDesign = mPresetManager != nullptr && mPresetManager->IsSoundDesignMode();
    juce::PopupMenu banks;
    // Kind 2 in sound design mode and 1 otherwise, the same choice ExportBank makes when it
    // gathers the presets.
    for (const std::string& bank : browser.GetBankNames(soundDesign ? 2 : 1))
        banks.addItem(juce::String::fromUTF8(bank.c_str()), [self, bank] {
            if (self != nullptr)
                self->ExportBank(bank);
        });
    exports.addSubMenu("Export Bank", banks);
    menu.addSubMenu("Export", exports);
}

void BrowserToolbarPreset::AddResizeItems(juce::PopupMenu& menu)
{
    // Affects the labels only. The zoom entries work in every host, but the key combination is
    // mentioned just for the standalone program and the host type that takes it.
    const bool shortcuts = mIsStandalone || mHostType == kHostWithZoomKeys;
    Self self(this);
    juce::PopupMenu sizes;
    sizes.addItem(shortcuts ? "Zoom Out (Ctrl -)" : "Zoom Out", [self] {
        if (self != nullptr)
            self->mZoomOut();
    });
    sizes.addItem(shortcuts ? "Zoom In (Ctrl +)" : "Zoom In", [self] {
        if (self != nullptr)
            self->mZoomIn();
    });
    if (mUIBuilder != nullptr)
    {
        const DeclarativeUI::SShared& context = mUIBuilder->GetContext();
        for (const DeclarativeUI::SShared::Resolution& resolution : context.resolutions)
        {
            // Copied, because the action runs after this loop and must not refer into the
            // builder's context. The current resolution is ticked by comparing names.
            const std::string name = resolution.name;
            sizes.addItem(juce::String::fromUTF8(name.c_str()), true, name == context.currentResolution, [self, name] {
                if (self != nullptr && self->mUIBuilder != nullptr)
                    self->mUIBuilder->SetResolution(name);
            });
        }
    }
    menu.addSubMenu("Resize Window", sizes);
}

void BrowserToolbarPreset::AddThemeItems(juce::PopupMenu& menu)
{
    // With fewer than two skins there is nothing to choose, so the submenu is left out.
    if (mUIBuilder == nullptr || mUIBuilder->GetContext().skins.size() < 2)
        return;
    const DeclarativeUI::SShared& context = mUIBuilder->GetContext();
    Self self(this);
    juce::PopupMenu themes;
    for (const DeclarativeUI::SShared::Skin& skin : context.skins)
    {
        // The id identifies the skin for the tick and for SwitchSkin, while the display name is
        // only the label.
        const std::string id = skin.id;
        themes.addItem(juce::String::fromUTF8(skin.displayName.c_str()), true, id == context.currentSkin, [self, id] {
            if (self != nullptr)
                self->SwitchSkin(id);
        });
    }
    menu.addSubMenu("Theme", themes);
}

// Stores the chosen skin and rebuilds the GUI. Nothing happens if the skin is already in use or
// its id is not in the context's list, so an unknown id never reaches the stored values.
void BrowserToolbarPreset::SwitchSkin(const std::string& id)
{
    if (mUIBuilder == nullptr || mPresetManager == nullptr)
        return;
    const DeclarativeUI::SShared& context = mUIBuilder->GetContext();
    if (id == context.currentSkin)
        return;
    const bool known = std::any_of(context.skins.begin(), context.skins.end(),
                                   [&id](const DeclarativeUI::SShared::Skin& skin) { return skin.id == id; });
    if (!known)
        return;
    // The next build reads the skin back from the stored GUI values.
    mPresetManager->SetGuiValue("__SKIN__", id, false, static_cast<std::uint32_t>(std::max(context.slotIndex, 0)));
    ReloadGuiAfterModeChange();
}

// The entry exists only where audio settings are enabled.
void BrowserToolbarPreset::AddAudioSettingsItem(juce::PopupMenu& menu)
{
    if (!mAudioSettingsEnabled)
        return;
    Self self(this);
    menu.addItem("Audio Midi Settings", [self] {
        if (self != nullptr)
            self->mOpenAudioSettings();
    });
}

void BrowserToolbarPreset::AddTutorialsItem(juce::PopupMenu& menu)
{
    Self self(this);
    menu.addItem("Tutorials", [self] {
        if (self != nullptr)
            self->mTutoClicked();
    });
}

// Turns a string constant of the GUI into an address to open. A value containing "://" is returned
// unchanged; anything else is taken as a path below the resources folder, so "docs/manual.pdf"
// becomes a file URL there. An empty result means no builder, no such constant, an empty value or
// no resources folder.
std::string BrowserToolbarPreset::GetHelpUrl(const std::string& constant) const
{
    if (mUIBuilder == nullptr)
        return {};
    const auto& constants = mUIBuilder->GetContext().GetStringConstants();
    const auto found = constants.find(constant);
    if (found == constants.end() || found->second.empty())
        return {};
    const std::string& value = found->second;
    if (value.find("://") != std::string::npos)
        return value;
    std::string folder = Resources::GetInstance().GetResourcesFolder();
    if (folder.empty())
        return {};
    const juce::File file = juce::File(juce::String::fromUTF8(folder.c_str()))
                                .getChildFile(juce::String::fromUTF8(value.c_str()));
    return juce::URL(file).toString(false).toStdString();
}

void BrowserToolbarPreset::AddHelpItems(juce::PopupMenu& menu)
{
    juce::PopupMenu help;
    for (const auto& [text, constant] : {std::pair<const char*, const char*>{"User Manual", "USER_MANUAL_URL"},
                                         std::pair<const char*, const char*>{"FAQ", "FAQ_URL"}})
    {
        // Resolved while the menu is built, so an entry whose address is empty can be left out.
        // The action then needs only its copied string, not the toolbar.
        const std::string url = GetHelpUrl(constant);
        if (url.empty())
            continue;
        help.addItem(text, [url] { OpenUrl(url); });
    }
    // If neither address is available, the Help submenu is left out as well.
    if (help.getNumItems() > 0)
        menu.addSubMenu("Help", help);
}

void BrowserToolbarPreset::AddAboutItem(juce::PopupMenu& menu)
{
    Self self(this);
    menu.addItem("About", [self] {
        if (self != nullptr)
            self->mOpenAbout();
    });
}

// Each entry has its own condition, so the group can range from empty to all five. Without a
// preset manager none is added, not even those that need only the GUI builder.
void BrowserToolbarPreset::AddDeveloperItems(juce::PopupMenu& menu)
{
    if (mPresetManager == nullptr)
        return;
    Self self(this);
    const bool soundDesign = mPresetManager->IsSoundDesignMode();
    if (mPresetManager->IsSoundDesignerMenuOffered())
    {
        AddSeparator(menu);
        // The tick and the new value both come from the mode read when the menu was built: a
        // ticked entry switches the mode off, an unticked one switches it on.
        menu.addItem("Sound Designer Mode ", true, soundDesign, [self, soundDesign] {
            if (self == nullptr || self->mPresetManager == nullptr)
                return;
            // The mode must change before the GUI is reloaded, so that the reload happens under
            // the new mode.
            self->mPresetManager->SetSoundDesignMode(!soundDesign);
            self->ReloadGuiAfterModeChange();
        });
    }
    // In sound design mode the window is offered even if the manager does not offer it otherwise.
    if (soundDesign || mPresetManager->IsSoundDesignWindowOffered())
        menu.addItem("Open Sound Design Window ", [self] {
            if (self != nullptr)
                self->OpenSoundDesignerWindow();
        });
    // The remaining entries are skipped without a GUI builder.
    if (mUIBuilder == nullptr)
        return;
    // The editor edits the GUI's tutorials: a GUI without them offers none.
    if (DeclarativeUI::UIBuilder::IsModeFilePresent("tutoeditor") && mUIBuilder->tutorialAction != nullptr)
        menu.addItem("Open Tuto Editor Window ", [self] {
            if (self != nullptr)
                self->OpenTutorialEditor();
        });
    if (DeclarativeUI::UIBuilder::IsModeFilePresent("nks2"))
        menu.addItem("NKS2 Viewer ", [self] {
            if (self != nullptr && self->mPresetManager != nullptr)
                self->mPresetManager->OpenNks2Viewer();
        });
    // The mode file to look for is named by a member, unlike the fixed names above. The builder is
    // tested again at the click because the menu may outlast it.
    if (DeclarativeUI::UIBuilder::IsModeFilePresent(mDebugModeName))
        menu.addItem("Open Debug Window ", [self] {
            if (self != nullptr && self->mUIBuilder != nullptr)
                self->mUIBuilder->OpenDebugWindow(false);
        });
}

//--- Preset-info entries ------------------------------------------------------------

void BrowserToolbarPreset::AddDiscoverSimilarItem(juce::PopupMenu& menu)
{
    Self self(this);
    menu.addItem("Discover Similar Presets", [self] {
        if (self != nullptr)
            self->mDiscoverSimilarPresets();
    });
}

// Decides what the tag and playlist entries work on. With no or one selected row the result is the
// single path of the given identity; with three selected rows it is the paths of those three and
// the identity is not used.
std::vector<std::string> BrowserToolbarPreset::GetPresetPathsForMenu(const PresetDataId& identity)
{
    PresetBrowserModel& model = GetBrowser().Model();
    if (model.selectedIndexes.size() <= 1)
        return {model.GetPresetFilePath(identity, identity.factory)};
    return model.GetPresetPaths(model.selectedIndexes);
}

// Presets that belong to a playlist get no tag entries.
void BrowserToolbarPreset::AddTagItems(juce::PopupMenu& menu, const PresetDataId& identity)
{
    if (identity.GetPlaylistPreset() != 0)
        return;
    PresetBrowserModel& model = GetBrowser().Model();
    AddSeparator(menu);
    const std::vector<TagRow> tags = model.GetTags(false);
    // Queried once for the whole menu; a tag is ticked below when its name is in this set.
    const std::set<std::string> carried = model.GetTagsOfPresets(GetPresetPathsForMenu(identity));
    Self self(this);
    for (const TagRow& tag : tags)
    {
        // Fixed at this moment and copied into the action, so a click does the opposite of the
        // tick the user saw.
        const bool ticked = carried.count(tag.name) != 0;
        juce::PopupMenu::Item item(juce::String::fromUTF8(tag.displayName.c_str()));
        item.setTicked(ticked);
        item.setImage(std::make_unique<juce::DrawableImage>(MakeTagColourIcon(tag.colour, ticked)));
        // The internal name finds the tag, while the display name copied next to it is used in the
        // failure message.
        const std::string name = tag.name;
        const std::string shown = tag.displayName;
        item.setAction([self, identity, name, shown, ticked] {
            if (self == nullptr)
                return;
            TagsController tagsController(&self->GetBrowser());
            // Asked again at the click, so with several rows selected the change applies to the
            // selection as it is then.
            const std::vector<std::string> paths = self->GetPresetPathsForMenu(identity);
            const bool changed = ticked ? tagsController.RemovePresetsFromTag(paths, name)
                                        : tagsController.AddPresetsToTag(paths, name);
            // With no paths there was nothing to change, so that case shows no failure. The
            // toolbar is tested once more because changing tags may have ended it. Negating the
            // tick tells DescribeFailure whether adding was attempted.
            if (!changed && !paths.empty() && self != nullptr)
                self->ShowInfoPopup(TagsController::kFailureTitle, TagsController::DescribeFailure(shown, !ticked));
        });
        menu.addItem(std::move(item));
    }
}

// Left out where playlists are not used and for presets that already come from a playlist.
void BrowserToolbarPreset::AddPlaylistItems(juce::PopupMenu& menu, const PresetDataId& identity)
{
    if (!mUsesPlaylists || identity.GetPlaylistPreset() != 0)
        return;
    PresetBrowserController& browser = GetBrowser();
    const std::vector<std::string> names = browser.Model().GetPlaylistNames(kPlaylistInstrumentKey);
    AddSeparator(menu);
    Self self(this);
    juce::PopupMenu playlists;
    for (const std::string& playlist : names)
        playlists.addItem(juce::String::fromUTF8(playlist.c_str()), [self, identity, playlist] {
            if (self == nullptr)
                return;
            // Fetched at the click rather than captured, so the entry uses the controller that
            // exists then; if there is none, the request is logged and dropped.
            IBrowserPlaylistController* controller = self->GetBrowser().GetPlaylistController();
            if (controller == nullptr)
            {
                CLOG("playlist", CLog::kError, "no playlist controller to add presets to ", playlist);
                return;
            }
            controller->AddPresetFilesToPlaylist(self->GetPresetPathsForMenu(identity), playlist);
        });
    // The line divides existing playlists from the entry that creates one, so it is needed only
    // when there are names above it.
    if (!names.empty())
        playlists.addSeparator();
    // Added even when no playlist exists yet, so the submenu is never empty.
    playlists.addItem("+ New Playlist", [self] {
        if (self != nullptr)
            self->mCreateNewPlaylist();
    });
    menu.addSubMenu("Add To Playlist", playlists);
}

} // namespace Corvane::JuceCorvaneLib
