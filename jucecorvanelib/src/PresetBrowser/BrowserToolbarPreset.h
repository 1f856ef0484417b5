#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/SavePopupListener.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetPopupMenu.h"
#include "jucecorvanelib/src/PresetBrowser/SaveRequest.h"
#include "jucecorvanelib/src/debug/ToolWindow.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

class Button;
class PresetBrowser;
class PresetBrowserController;
class PresetSavePopup;
class ZTopLevelComponent;
namespace DeclarativeUI
{
class UIBuilder;
}

/** The "browser_toolbar_preset" element: the strip showing the current
    preset's name with its modified mark, its like state and a background
    picture per type, stepping to the previous and next preset (the name
    follows each step at once, the preset loads once the steps pause),
    saving in place or through the save popup, and the preset menu on the
    name. The main editor's toolbar (part 0) binds its buttons and is the
    browser controller's toolbar; a part view's toolbar only loads into its
    part.

    Files: BrowserToolbarPreset.cpp (construction, binding, signals and
    slots, stepping, background pictures), BrowserToolbarPresetReactions.cpp
    (clicks, keys, the preset manager's messages, the shown name, the preset
    menu, tool windows), BrowserToolbarPresetSaving.cpp (saving and the
    opening preset). Message thread only. */
class BrowserToolbarPreset : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public IPresetManager::IListener,
                             public SavePopupListener,
                             public PopupsHelper,
                             public IBrowserToolbarView,
                             public juce::MultiTimer
{
public:
    static constexpr const char* kMissingController = "The preset Browser Controller hasn't been created yet";
    static constexpr int kLoadTimer = 0;
    /** The host family code of the host that takes no opening preset. */
    static constexpr std::int32_t kHostWithoutOpeningPreset = 7;

    /** Makes a tool window of the given size for the preset manager; null
        when none can be made. */
    using ToolWindowFactory = std::function<std::unique_ptr<ToolWindow>(IPresetManager*, int width, int height)>;

    BrowserToolbarPreset(const std::string& name, IPresetManager* presetManager, bool isStandalone,
                         std::int32_t hostType, std::int32_t partIndex);
    ~BrowserToolbarPreset() override;

    BrowserToolbarPreset(const BrowserToolbarPreset&) = delete;
    BrowserToolbarPreset& operator=(const BrowserToolbarPreset&) = delete;

    /** The creator behind "browser_toolbar_preset": a plain component for a
        builder without a preset manager. */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);
    /** Reads the attributes both toolbars share and, outside a part view,
        hands the import extensions to the browser controller. */
    void ReadAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder);

    //--- Building (BrowserToolbarPreset.cpp)
    /** Throws CException "Missing at least one mandatory button" when the
        main toolbar lacks one of its five buttons. */
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    bool IsMandatoryButtonsDefined() const;

    //--- Stepping and loading (BrowserToolbarPreset.cpp)
    void LoadNextPreset();
    void LoadPreviousPreset();
    void SelectAndScheduleLoad();
    /** Stops the load timer when a host's restore was asked after its step;
        true when it did. */
    bool DropStepOvertakenByRestore();
    void timerCallback(int timerId) override;
    void OnNewPresetToLoad(const std::string& nameOrPath, std::int32_t part);
    virtual bool IsLoadNextBlocked() const { return false; }
    virtual bool IsLoadPreviousBlocked() const { return false; }
    void SelectPackInBrowser(const std::string& pack, bool fromSlot);

    //--- Background pictures (BrowserToolbarPreset.cpp)
    void UpdateBackgroundImage(const PresetDataId& identity);
    /** "<type>/<n>/" with n from the name's hash, or "" when the type has
        no numbered folders. */
    std::string GetBackgroundImageName(const PresetDataId& identity) const;
    /** Counts the numbered folders of every type folder below the image
        folder's current size folder; a missing folder leaves the map empty. */
    static void ScanBackgroundFolders(const std::string& imageFolder, const std::string& sizeValue,
                                      std::unordered_map<std::string, std::int32_t>& counts);
    /** 64-bit FNV-1a of the bytes. */
    static std::uint64_t HashName(const std::string& text);

    //--- Reactions (BrowserToolbarPresetReactions.cpp)
    virtual void ShowPresetMenu();
    virtual void HidePresetMenu();
    /** 0 loaded, 1 missing file, 2 refused. */
    virtual void ShowLoadResult(std::int32_t result);
    virtual void EmitPresetName();
    virtual void AfterPresetChanged() {}
    virtual bool IsShownPresetPlaylistPreset() const;
    virtual void SetInstrumentsImagePath(const std::string&) {}
    virtual void GrabFocus();
    PresetDataId GetShownPresetIdentity() const;
    /** The name fitted to the widget's width by its font, with the modified
        suffix; cut between code points. */
    std::string FitPresetName(DeclarativeUI::SmartComponent& widget, const PresetDataId& identity) const;
    void ShowLikedState(bool liked);
    void UpdateLikedState();
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void OnCurrentPresetChanged() override;
    bool BelongsToGui() const override { return true; }
    void OnPresetLoadEnded() override;
    void OnCurrentPresetEdited(const PresetDataId& identity, std::int32_t part, std::int32_t subIndex) override;
    void OnPresetLoadResult(std::int32_t result) override { ShowLoadResult(result); }

    //--- Tool windows (BrowserToolbarPresetReactions.cpp)
    /** Set by the subsystem that owns the window; unset, nothing opens. */
    static void SetSoundDesignerWindowFactory(ToolWindowFactory factory);
    virtual std::unique_ptr<ToolWindow> CreateSoundDesignerWindow(float width, float height);
    void OpenSoundDesignerWindow();
    /** Opens the tutorial editor on the builder's GUI; the editor's own
        opener owns the window. Nothing without a builder holding tutorials. */
    void OpenTutorialEditor();
    /** Copies the developer's queued GUI files, tells the root view and
        rebuilds the editor after 200 ms; nothing without a base view. */
    void ReloadGuiAfterModeChange();
    ToolWindow* GetSoundDesignerWindow() const { return mSoundDesignerWindow.get(); }

    //--- Saving (BrowserToolbarPresetSaving.cpp)
    virtual void SavePreset(SaveRequest& request);
    virtual void EmitSave() { mSave(1); }
    /** A save in place (flag false) that fails shows its reason in the
        message popup; a save that wrote its file but that the library could
        not list says so there whoever asked. */
    bool PopupSaveOk(const PresetDataId& identity, bool flag) override;
    void PopupClosed() override;
    virtual void AddSaveItems(juce::PopupMenu& menu);
    virtual void AddOpeningPresetItem(juce::PopupMenu& menu);
    void ConfirmOpeningPreset();
    bool SaveAsOpeningPreset();
    /** Seconds since 1970 for the save stamp (tests fix it). */
    void SetClock(std::function<std::uint64_t()> clock) { mClock = std::move(clock); }

    //--- Menus (BrowserToolbarPresetMenus.cpp)
    /** Both menus return once shown; the chosen entry runs in the menu's callback. */
    virtual void ShowSettingsMenu();
    virtual void ShowPresetInfoMenu();
    /** Whether it added "New Preset". */
    virtual bool AddNewPresetItem(juce::PopupMenu& menu);
    virtual void BeforeNewPreset() {}
    virtual void AddDeleteItem(juce::PopupMenu& menu, const PresetDataId& identity);
    virtual void AddImportExportItems(juce::PopupMenu& menu);
    virtual void AddResizeItems(juce::PopupMenu& menu);
    virtual void AddThemeItems(juce::PopupMenu& menu);
    virtual void AddAudioSettingsItem(juce::PopupMenu& menu);
    virtual void AddTutorialsItem(juce::PopupMenu& menu);
    virtual void AddHelpItems(juce::PopupMenu& menu);
    virtual void AddAboutItem(juce::PopupMenu& menu);
    virtual void AddDeveloperItems(juce::PopupMenu& menu);
    virtual void AddCustomItems(juce::PopupMenu&) {}
    virtual void AddDiscoverSimilarItem(juce::PopupMenu& menu);
    virtual void AddTagItems(juce::PopupMenu& menu, const PresetDataId& identity);
    virtual void AddPlaylistItems(juce::PopupMenu& menu, const PresetDataId& identity);
    /** The identity's file, or the selected rows' files when several are selected. */
    std::vector<std::string> GetPresetPathsForMenu(const PresetDataId& identity);
    /** Stores the skin for this builder's part and rebuilds; an unknown or
        current skin changes nothing. */
    void SwitchSkin(const std::string& id);
    /** The address of a help constant: a value with a scheme as it stands,
        else a file:// address of that file in the resources folder; "" when
        the constant is missing or empty. */
    std::string GetHelpUrl(const std::string& constant) const;

    //--- Export (BrowserToolbarPresetExport.cpp)
    virtual void ExportPreset();
    void ExportBank(const std::string& bank) override;
    /** "%Y%m%d_%Hh%M" of the local time; every field 0 when the conversion fails. */
    static std::string MakeExportTimestamp(std::time_t now);
    /** The export time stamp's clock (tests fix it). */
    void SetExportClock(std::function<std::time_t()> clock) { mExportClock = std::move(clock); }
    const juce::File& GetLastImportFolder() const { return mLastImportFolder; }

    //--- Import (BrowserToolbarPresetImport.cpp)
    /** Asks for files and imports each; the success popup when all went in. */
    void ImportFromFileChooser(const std::string& patterns);
    /** Imports one file; true when it went in. */
    bool Import(const std::string& path);
    void ShowErrorPopup(const std::string& title, const std::string& message);
    virtual void ImportBackupFile(const std::string&) {}

    //--- IBrowserToolbarView
    bool IsPopupShowing() const override;
    void SetLiked(bool liked) override { ShowLikedState(liked); }
    void HidePopup() override { HidePresetMenu(); }
    void Save(const SaveRequest& request) override
    {
        SaveRequest copy = request;
        SavePreset(copy);
    }
    void SetImportFilePattern(const std::string& pattern) override { mImportFilePattern = pattern; }
    void ShowBrowserChoice(const std::string& path) override;

    //--- State read by the tests and the derived toolbar
    Button* GetPresetButton() const { return mPresetButton; }
    Button* GetNextButton() const { return mNextButton; }
    Button* GetPreviousButton() const { return mPreviousButton; }
    Button* GetLikeButton() const { return mLikeButton; }
    Button* GetSettingsButton() const { return mSettingsButton; }
    DeclarativeUI::SmartComponent* GetInfoBackground() const { return mInfoBackground; }
    PresetPopupMenu& GetPresetMenu() { return mPresetMenu; }
    const std::string& GetPendingPresetPath() const { return mPendingPresetPath; }
    std::int32_t GetPartIndex() const { return mPartIndex; }
    std::int32_t GetPresetLoadDelay() const { return mPresetLoadDelay; }
    bool IsAudioSettingsEnabled() const { return mAudioSettingsEnabled; }
    bool IsInlineDelete() const { return mInlineDelete; }
    const std::string& GetImportFilePattern() const { return mImportFilePattern; }
    const std::string& GetBackgroundFolder() const { return mBackgroundFolder; }
    const std::unordered_map<std::string, std::int32_t>& GetBackgroundImageCounts() const
    {
        return mBackgroundImageCounts;
    }
    const std::string& GetVersionMismatchMessage() const { return mVersionMismatchMessage; }

protected:
    /** Throws std::runtime_error without a browser controller. */
    PresetBrowserController& GetBrowser() const;
    PresetBrowserController* FindBrowser() const;
    /** The page's browser as the controller knows it now, for the main
        toolbar once the GUI is loaded: a kept pointer would outlive the page
        when the GUI is built again. */
    PresetBrowser* FindPageBrowser() const;
    /** The toolbar and every component above it are visible (the editor
        may be off the desktop). */
    bool IsShownInEditor() const;
    /** Shows the text on the name widget for the screen reader too. */
    void ShowName(const std::string& text, bool announce);

    IPresetManager* mPresetManager;
    /** Set once the GUI is loaded, for part 0 only. */
    bool mFollowsPageBrowser = false;
    Button* mPresetButton = nullptr;
    Button* mSettingsButton = nullptr;
    Button* mNextButton = nullptr;
    Button* mPreviousButton = nullptr;
    Button* mLikeButton = nullptr;
    Button* mLibraryButton = nullptr;
    DeclarativeUI::SmartComponent* mBanner = nullptr;
    DeclarativeUI::SmartComponent* mInfoBackground = nullptr;
    ZTopLevelComponent* mPopupContainer = nullptr;
    std::string mVersionMismatchMessage;
    std::string mPendingPresetPath;
    /** The place in the plug-in state's order of the step the load timer keeps. */
    std::uint64_t mPendingPlace = 0;
    std::int32_t mPendingSavePart = 0;
    std::int32_t mPartIndex = 0;
    bool mInlineDelete = false;
    bool mUsesPlaylists = true;
    juce::File mLastImportFolder;
    bool mIsStandalone = false;
    std::unique_ptr<ToolWindow> mSoundDesignerWindow;
    std::string mDebugModeName = "debug";
    bool mAudioSettingsEnabled = false;
    juce::Component::SafePointer<PresetSavePopup> mSavePopup;
    bool mEnableSave = true;
    bool mUpdateFiltersAfterImport = true;
    bool mSuppressNextAnnouncement = false;
    std::unordered_map<std::string, std::int32_t> mBackgroundImageCounts;
    std::string mImageFolder;
    std::string mBackgroundFolder;
    PresetPopupMenu mPresetMenu;
    DeclarativeUI::UIBuilder* mUIBuilder = nullptr;
    std::int32_t mPresetLoadDelay = 10;
    std::int32_t mHostType = 0;
    std::string mImportFilePattern;
    std::function<std::uint64_t()> mClock;
    std::function<std::time_t()> mExportClock;

    boost::signals2::signal<void(int)> mCustomItemClicked;
    boost::signals2::signal<void()> mLoadAnyPreset;
    boost::signals2::signal<void()> mLoadPreset;
    boost::signals2::signal<void()> mLoadPresetMulti;
    boost::signals2::signal<void(int)> mIsPlaylistPreset;
    boost::signals2::signal<void(const std::string&)> mChangeCurrentPresetName;
    boost::signals2::signal<void(const std::string&)> mChangeCurrentPresetMultiName;
    boost::signals2::signal<void()> mStartLoadPresetMulti;
    boost::signals2::signal<void()> mStopLoadPresetMulti;
    boost::signals2::signal<void()> mStartLoadPreset;
    boost::signals2::signal<void()> mStopLoadPreset;
    boost::signals2::signal<void()> mOpenAudioSettings;
    boost::signals2::signal<void()> mOpenAbout;
    boost::signals2::signal<void()> mImportSuccessful;
    boost::signals2::signal<void(int)> mSave;
    boost::signals2::signal<void()> mSaveDone;
    boost::signals2::signal<void()> mTutoClicked;
    boost::signals2::signal<void()> mZoomIn;
    boost::signals2::signal<void()> mZoomOut;
    boost::signals2::signal<void()> mPresetLoadedAllDone;
    boost::signals2::signal<void()> mDeletePreset;
    boost::signals2::signal<void()> mDeletePlaylistPreset;
    boost::signals2::signal<void(int)> mIsStandaloneSignal;
    boost::signals2::signal<void()> mCreateNewPlaylist;
    boost::signals2::signal<void()> mPresetSelectedInToolbar;
    boost::signals2::signal<void()> mDiscoverSimilarPresets;

private:
    void RegisterSignals();
    void RegisterSlots();
    /** The preset menu's choice (steps 5 to 9). */
    void ApplyPresetMenuChoice(int item);
    static ToolWindowFactory& SoundDesignerFactory();
    /** Numbers the entries, shows the menu and runs the chosen entry's
        action after `closed`, only while the toolbar lives. */
    void RunMenu(juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void()> closed);
    /** Shows the wait popup: no button while the work runs. */
    void ShowWaitPopup(int kind, const std::string& title, const std::string& message);
    void HideMessagePopup();
    void ShowExportError(const std::string& error, const std::string& fallback);
    /** Asks where to export (the save dialog), then writes there while the
        toolbar still exists; a cancel takes the wait popup down. */
    void ChooseExportFile(const std::string& title, const std::string& fileName,
                          std::function<void(const juce::File&)> write);
};

} // namespace Corvane::JuceCorvaneLib
