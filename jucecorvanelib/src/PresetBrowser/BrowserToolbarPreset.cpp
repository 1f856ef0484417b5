// The toolbar's construction and binding, its signals and slots, the
// delayed loading of the previous and next presets and the background
// pictures per preset type.

#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetSavePopup.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "preset";

/** The maker's shared folder without trailing "/"; "" when there is none. */
std::string SharedFolder()
{
    // The image manager's folder wins when the manager exists and its value isn't empty. Otherwise
    // Resources is asked, and its runtime_error turns into "", which callers read as "no
    // pictures".
    std::string folder;
    if (CorvaneImageManager::IsCreated())
        folder = CorvaneImageManager::GetInstance().GetSharedValue();
    if (folder.empty())
    {
        try
        {
            folder = Resources::GetInstance().GetSharedFolder();
        }
        catch (const std::runtime_error&)
        {
            return {};
        }
    }
    // The size test keeps a bare root: "/data//" becomes "/data", while "/" stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string SizeValue()
{
    // An empty size adds no path level, so the scan then looks for "preset_bg" directly below the
    // image folder.
    return CorvaneImageManager::IsCreated() ? CorvaneImageManager::GetInstance().GetSizeValue() : std::string();
}
} // namespace

BrowserToolbarPreset::BrowserToolbarPreset(const std::string& name, IPresetManager* presetManager,
                                           bool isStandalone, std::int32_t hostType, std::int32_t partIndex)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(presetManager),
      mPartIndex(partIndex),
      mLastImportFolder(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)),
      mIsStandalone(isStandalone), mPresetMenu(presetManager, 2, 1), mHostType(hostType),
      mClock([] {
          // Seconds since 1970-01-01 UTC, as the preset files store them.
          const std::time_t now = std::time(nullptr);
          // std::time reports failure as -1, which the cast alone would turn into an enormous
          // stamp; a failed clock therefore gives 0.
          return now < 0 ? std::uint64_t{0} : static_cast<std::uint64_t>(now);
      }),
      mExportClock([] { return std::time(nullptr); })
{
    // The manager is held as a plain pointer and called again in the destructor, so it must
    // outlive the toolbar.
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(this);
    mVersionMismatchMessage = std::string("This preset can't be opened in this version of ") + "Trellion 3" +
                              ".\nPlease update to the latest version.";
    RegisterSignals();
    RegisterSlots();
}

BrowserToolbarPreset::~BrowserToolbarPreset()
{
    // Teardown undoes the registrations of the constructor and of UpdateAfterChildrenLoading. The
    // button pointers are still null on a part view's toolbar or when loading stopped early, hence
    // the null checks below.
    stopTimer(kLoadTimer);
    for (Button* button : {mPresetButton, mSettingsButton, mNextButton, mPreviousButton, mLikeButton})
        if (button != nullptr)
            button->RemoveListener(this);
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
    // Another toolbar may have registered with the controller in the meantime; comparing with this
    // keeps the destructor from removing that one.
    if (PresetBrowserController* browser = FindBrowser(); browser != nullptr && browser->GetToolbar() == this)
        browser->ClearToolbar();
    // mSavePopup is a SafePointer, so it reads as null here if the popup was deleted before the
    // toolbar.
    if (mSavePopup != nullptr)
        mSavePopup->ForgetListener(this);
}

std::unique_ptr<DeclarativeUI::SmartComponent> BrowserToolbarPreset::Create(XmlNode& node, const std::string& name,
                                                                            DeclarativeUI::UIBuilder& builder)
{
    if (builder.GetPresetManager() == nullptr)
        return std::make_unique<DeclarativeUI::SmartComponent>(name);
    const DeclarativeUI::SShared& context = builder.GetContext();
    // The context's slot index becomes the part index, which decides between the main toolbar (0)
    // and a part view's toolbar.
    auto toolbar = std::make_unique<BrowserToolbarPreset>(name, builder.GetPresetManager(), context.standalone,
                                                          context.hostType, context.slotIndex);
    toolbar->ReadAttributes(node, builder);
    return toolbar;
}

void BrowserToolbarPreset::ReadAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    mUIBuilder = &builder;
    mUsesPlaylists = context.IsUsingPlaylists();

    const std::string extension = XMLUtils::GetAttributeOr("extension", &node, style, "");
    const std::string backupExtension = XMLUtils::GetAttributeOr("backup-extension", &node, style, "");
    // The import extensions live in the shared controller, so a part view's toolbar must not
    // overwrite them. GetBrowser throws when there is no controller, so the main toolbar can't
    // read its attributes without one.
    if (mPartIndex == 0)
    {
        PresetBrowserController& browser = GetBrowser();
        browser.importExtension = extension;
        browser.importBackupExtension = backupExtension;
        browser.UpdateImportFilePattern();
    }
    mInlineDelete = XMLUtils::GetBoolAttributeOr("inline-delete", &node, style, false, constants);
    // The setter runs only when the attribute is present. It does nothing in this class and is a
    // hook for a derived toolbar.
    if (const XmlAttribute* path = XMLUtils::FindAttribute("instruments-img-path", &node, style))
        SetInstrumentsImagePath(std::string(XMLUtils::ValueOf(*path)));
    mEnableSave = XMLUtils::GetBoolAttributeOr("enable-save", &node, style, true, constants);
    mUpdateFiltersAfterImport =
        XMLUtils::GetBoolAttributeOr("update-filters-after-import", &node, style, true, constants);
    mPresetMenu.SetShowSubtype(XMLUtils::GetBoolAttributeOr("popup-show-subtype", &node, style, false, constants));
    mPresetMenu.SetPreserveTypeOrder(
        XMLUtils::GetBoolAttributeOr("popup-preserve-type-order", &node, style, true, constants));
    mPresetMenu.SetShownCharacteristics(XMLUtils::GetAttributeOr("popup-shown-characs", &node, style, ""));
    mPresetMenu.SetSubtypeTypes(context.GetListAttribute("popup-show-subtype-for-types", &node, style, ","));
    // Milliseconds between the last step and the load, as startTimer takes them; 10 applies when
    // the attribute is missing.
    mPresetLoadDelay = XMLUtils::GetAttribute<int>("preset-load-delay", &node, style, 10, constants,
                                                   std::numeric_limits<int>::max());
}

//--- Signals and slots -----------------------------------------------------------------

void BrowserToolbarPreset::RegisterSignals()
{
    // Signals are registered by address, which holds because they are members of a class that
    // can't be copied. The strings are the names others connect by, so changing one breaks its
    // connections even though the code still compiles.
    RegisterSignal("CustomItemClicked", &mCustomItemClicked);
    RegisterSignal("LoadAnyPreset", &mLoadAnyPreset);
    RegisterSignal("LoadPreset", &mLoadPreset);
    RegisterSignal("LoadPresetMulti", &mLoadPresetMulti);
    RegisterSignal("IsPlaylistPreset", &mIsPlaylistPreset);
    RegisterSignal("ChangeCurrentPresetName", &mChangeCurrentPresetName);
    RegisterSignal("ChangeCurrentPresetMultiName", &mChangeCurrentPresetMultiName);
    RegisterSignal("StartLoadPresetMulti", &mStartLoadPresetMulti);
    RegisterSignal("StopLoadPresetMulti", &mStopLoadPresetMulti);
    RegisterSignal("StartLoadPreset", &mStartLoadPreset);
    RegisterSignal("StopLoadPreset", &mStopLoadPreset);
    RegisterSignal("OpenAudioSettings", &mOpenAudioSettings);
    RegisterSignal("OpenAbout", &mOpenAbout);
    RegisterSignal("ImportSuccessful", &mImportSuccessful);
    RegisterSignal("Save", &mSave);
    RegisterSignal("SaveDone", &mSaveDone);
    RegisterSignal("TutoClicked", &mTutoClicked);
    RegisterSignal("ZoomIn", &mZoomIn);
    RegisterSignal("ZoomOut", &mZoomOut);
    RegisterSignal("PresetLoadedAllDone", &mPresetLoadedAllDone);
    RegisterSignal("DeletePreset", &mDeletePreset);
    RegisterSignal("DeletePlaylistPreset", &mDeletePlaylistPreset);
    // The signal member carries a suffix because mIsStandalone is the flag itself;
    // InitAfterAllGUILoaded sends that flag through it.
    RegisterSignal("IsStandalone", &mIsStandaloneSignal);
    RegisterSignal("CreateNewPlaylist", &mCreateNewPlaylist);
    RegisterSignal("PresetSelectedInToolbar", &mPresetSelectedInToolbar);
    RegisterSignal("DiscoverSimilarPresets", &mDiscoverSimilarPresets);
}

void BrowserToolbarPreset::RegisterSlots()
{
    RegisterSlot<void(int)>("SetAudioSettingsEnabled", [this](int value) { mAudioSettingsEnabled = value > 0; });
    // The empty slot keeps the name registered, so a connection to it finds a target although the
    // toolbar has nothing to do.
    RegisterSlot<void()>("ResultListChanged", [] {});
    RegisterSlot<void(const std::string&, int)>(
        "NewPresetToLoad", [this](const std::string& name, int part) { OnNewPresetToLoad(name, part); });
    // SavePreset takes its request by non-const reference, so each call gets a fresh local one and
    // no change carries over to the next save. The first field is what separates "Save" from
    // "SaveAs".
    RegisterSlot<void()>("Save", [this] {
        SaveRequest request{false, 0};
        SavePreset(request);
    });
    RegisterSlot<void()>("SaveAs", [this] {
        SaveRequest request{true, 0};
        SavePreset(request);
    });
    RegisterSlot<void()>("OpenSettingsMenu", [this] { ShowSettingsMenu(); });
    RegisterSlot<void()>("ConvertSingleToMulti", [this] {
        if (mPresetManager != nullptr)
            mPresetManager->ConvertCurrentEditedPresetFromSingleToMulti(true);
    });
    RegisterSlot<void()>("ConvertSingleToMultiWithoutDuplicatingChild", [this] {
        if (mPresetManager != nullptr)
            mPresetManager->ConvertCurrentEditedPresetFromSingleToMulti(false);
    });
    RegisterSlot<void()>("ConvertMultiToSingle", [this] {
        if (mPresetManager != nullptr)
            mPresetManager->ConvertCurrentEditedPresetFromMultiToSingle();
    });
    RegisterSlot<void()>("PresetInfoMenuClicked", [this] { ShowPresetInfoMenu(); });
    // The argument is a direction flag and not an offset: 1 and -1 both step forward, and 0 steps
    // back.
    RegisterSlot<void(int)>("LoadPreviousOrNextPreset", [this](int next) {
        if (next != 0)
            LoadNextPreset();
        else
            LoadPreviousPreset();
    });
    RegisterSlot<void()>("FocusToolbar", [this] { GrabFocus(); });
}

//--- Building ------------------------------------------------------------------------

PresetBrowserController* BrowserToolbarPreset::FindBrowser() const
{
    // The result is null without a manager, without a controller, or when the controller is of
    // another type. Code that can go on without a browser uses this method; code that can't uses
    // GetBrowser.
    return mPresetManager == nullptr
               ? nullptr
               : dynamic_cast<PresetBrowserController*>(mPresetManager->FindPresetBrowserController());
}

PresetBrowser* BrowserToolbarPreset::FindPageBrowser() const
{
    // The flag stays false until InitAfterAllGUILoaded, so earlier calls and part views get null.
    // The view is looked up on each call and must not be cached.
    PresetBrowserController* browser = mFollowsPageBrowser ? FindBrowser() : nullptr;
    return browser != nullptr ? dynamic_cast<PresetBrowser*>(browser->GetBrowserView()) : nullptr;
}

PresetBrowserController& BrowserToolbarPreset::GetBrowser() const
{
    PresetBrowserController* browser = FindBrowser();
    if (browser == nullptr)
        throw std::runtime_error(kMissingController);
    return *browser;
}

void BrowserToolbarPreset::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const std::string shared = SharedFolder();
    // The slash at the end is needed because later paths are made by plain concatenation. Without
    // a shared folder the string stays empty, which skips the scan below.
    mImageFolder = shared.empty() ? std::string() : shared + "/images/sb8_images/bmp/";
    // This path keeps the size placeholder, whereas the scan walks real directories and is
    // therefore given the current size value.
    mBackgroundFolder = mImageFolder + CorvaneImageManager::kSizePlaceholder + "/preset_bg/";
    // The scan adds with emplace, which never replaces an entry, so counts from an earlier run
    // would survive without this clear.
    mBackgroundImageCounts.clear();
    if (!mImageFolder.empty())
        ScanBackgroundFolders(mImageFolder, SizeValue(), mBackgroundImageCounts);
    // A part view's toolbar stops here: it doesn't register with the controller and its button
    // pointers stay null, which is why ShowName and the destructor test them.
    if (mPartIndex != 0)
        return;

    PresetBrowserController& browser = GetBrowser();
    browser.SetToolbar(this);
    // The pattern made from the attributes reaches the toolbar now it is registered.
    browser.UpdateImportFilePattern();
    // A child that exists under the name but isn't a Button also comes back as null and counts as
    // missing.
    const auto button = [this](const char* name) { return dynamic_cast<Button*>(FindChildRecursive(name, true)); };
    mPresetButton = button("Toolbar_Preset_Preset");
    mSettingsButton = button("Toolbar_Settings_Button");
    mBanner = FindChildRecursive("Toolbar_banner", true);
    mPreviousButton = button("Toolbar_Preset_Previous");
    mNextButton = button("Toolbar_Preset_Next");
    mLikeButton = button("Toolbar_Preset_Favorite");
    mLibraryButton = button("Toolbar_Preset_Lib");
    // The banner and the library button are optional and not tested. This check must precede the
    // loop below, which dereferences the five buttons unchecked.
    if (!IsMandatoryButtonsDefined())
        CORVANE_THROW("Missing at least one mandatory button");
    // Keep this list the same as the one in the destructor, so that each button that gets the
    // listener also loses it.
    for (Button* child : {mPresetButton, mSettingsButton, mNextButton, mPreviousButton, mLikeButton})
        child->AddListener(this);

    // The name is cut with an ellipsis where the widget is too narrow.
    TextDrawable& text = mPresetButton->GetCurrentDrawable().GetTextDrawable();
    if (!text.GetInheritedEllipsize())
    {
        text.SetEllipsize(true);
        mPresetButton->Repaint();
    }
}

bool BrowserToolbarPreset::IsMandatoryButtonsDefined() const
{
    if (mPresetButton != nullptr && mSettingsButton != nullptr && mNextButton != nullptr &&
        mPreviousButton != nullptr && mLikeButton != nullptr)
        return true;
    CLOG_LOCATED("internal", CLog::kError, "Missing mandatory button in toolbar. ");
    return false;
}

void BrowserToolbarPreset::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // A layout without this component is allowed: the pointer is then null and
    // UpdateBackgroundImage does nothing.
    mInfoBackground = mUIBuilder != nullptr ? mUIBuilder->FindComponent("preset info viewer image background")
                                            : nullptr;
    if (mPartIndex == 0)
    {
        if (mUIBuilder != nullptr)
            PopupsHelper::Init(*mUIBuilder);
        GetBrowser(); // throws without a browser controller
        // Set after GetBrowser has had its chance to throw; from here on FindPageBrowser can
        // return the page's browser.
        mFollowsPageBrowser = true;
        if (mUIBuilder != nullptr)
            mSavePopup = mUIBuilder->GetContext().GetRequiredComponentAs<PresetSavePopup>(
                "PresetSavePopup", "", "(in BrowserToolbarPreset)");
    }
    // The first display comes after the background component and the save popup are bound, so
    // reactions to the current preset find them in place.
    OnCurrentPresetChanged();
    UpdateLikedState();
    // The order of the tests matters: GetBrowser can throw, so it is asked last, once the toolbar
    // is known to be visible and a popup exists to show the message.
    if (IsShownInEditor() && mMessagePopup != nullptr && !GetBrowser().contentFilesIntact)
    {
        mMessagePopup->SetKind(IMessagePopup::kError);
        // The qualified name calls IMessagePopup's own version, even if the popup's class
        // overrides or hides ShowMessage.
        mMessagePopup->IMessagePopup::ShowMessage("Some critical files are corrupted. Please reinstall your plugin.");
        mMessagePopup->SetButton(0, "Ok", [] { return true; });
        mMessagePopup->Show();
    }
    // Sent once the GUI is loaded, so that components which connected during loading receive the
    // value.
    mIsStandaloneSignal(mIsStandalone ? 1 : 0);
    mPopupContainer = mUIBuilder != nullptr
                          ? dynamic_cast<ZTopLevelComponent*>(mUIBuilder->FindComponent("PresetToolbarPopup Container"))
                          : nullptr;
}

// Each component that has a parent is tested; the topmost isn't. For a toolbar in a panel in the
// editor, the toolbar and the panel must be visible. A toolbar without a parent counts as shown.
bool BrowserToolbarPreset::IsShownInEditor() const
{
    // The editor's own top component counts as shown: its window decides.
    for (const juce::Component* component = this; component != nullptr && component->getParentComponent() != nullptr;
         component = component->getParentComponent())
        if (!component->isVisible())
            return false;
    return true;
}

//--- Stepping ------------------------------------------------------------------------

void BrowserToolbarPreset::LoadNextPreset()
{
    if (IsPopupShowing())
        return;
    CLOG(kCategory, CLog::kNotice, "Load Next Preset - val:", 1);
    if (IsLoadNextBlocked())
        return;
    // The selection in the model moves here, before any load. A negative result ends the step
    // without touching a load that an earlier step has scheduled.
    if (GetBrowser().SelectNextPreset(true) < 0)
        return;
    SelectAndScheduleLoad();
}

void BrowserToolbarPreset::LoadPreviousPreset()
{
    if (IsPopupShowing())
        return;
    CLOG(kCategory, CLog::kNotice, "Load Previous Preset - val:", 1);
    if (IsLoadPreviousBlocked())
        return;
    if (GetBrowser().SelectPreviousPreset(true) < 0)
        return;
    SelectAndScheduleLoad();
}

void BrowserToolbarPreset::ShowName(const std::string& text, bool announce)
{
    if (mPresetButton == nullptr)
        return;
    mPresetButton->SetText(text);
    // A disabled widget is skipped by screen readers: the toolbar speaks for it.
    if (mPresetButton->IsDisabled())
        SetAccessibilityTexts(text, "", "", false);
    else
        mPresetButton->SetAccessibilityTexts(text, "", "", false);
    if (juce::AccessibilityHandler* handler = mPresetButton->getAccessibilityHandler())
    {
        // With the focus on the button itself, a title change makes the screen reader read the new
        // name, whatever announce says. Otherwise the name is spoken only on request, so that it
        // isn't heard twice.
        if (handler->hasFocus(false))
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
        else if (announce)
            juce::AccessibilityHandler::postAnnouncement(juce::String::fromUTF8(text.c_str()),
                                                         juce::AccessibilityHandler::AnnouncementPriority::medium);
    }
    mPresetButton->Repaint();
}

void BrowserToolbarPreset::SelectAndScheduleLoad()
{
    PresetBrowserModel& model = GetBrowser().Model();
    // The path is copied, so the load goes to the preset chosen by this step even if the model's
    // selection moves before the timer fires.
    mPendingPresetPath = model.currentPresetPath;
    CLOG(kCategory, CLog::kNotice, "PreviousNextReloadTimer Selected : ", model.currentPreset.pack, ",",
         model.currentPreset.name);
    if (mPresetButton != nullptr)
    {
        ShowName(model.currentPreset.name, true);
        // The change message that follows the load must not speak the name twice.
        if (mPresetButton->getAccessibilityHandler() != nullptr)
            mSuppressNextAnnouncement = true;
    }
    // The place is taken at the time of the step, because DropStepOvertakenByRestore later
    // compares it with restores asked for since.
    mPendingPlace = mPresetManager != nullptr ? mPresetManager->AskStatePlace() : 0;
    // Restarting the timer merges quick steps into one load. With a delay of 10, steps at 0, 6 and
    // 12 ms load just the third preset, at about 22 ms.
    stopTimer(kLoadTimer);
    startTimer(kLoadTimer, mPresetLoadDelay);
}

bool BrowserToolbarPreset::DropStepOvertakenByRestore()
{
    // mPendingPlace means something only while the load timer runs, so that is tested first; after
    // a finished load it still holds the old step's place.
    if (!isTimerRunning(kLoadTimer) || mPresetManager == nullptr ||
        !mPresetManager->IsOvertakenByRestore(mPendingPlace))
        return false;
    stopTimer(kLoadTimer);
    CLOG(kCategory, CLog::kNotice, "A restore came after the step to ", mPendingPresetPath, ": it loads nothing");
    return true;
}

void BrowserToolbarPreset::ShowBrowserChoice(const std::string& path)
{
    PresetBrowserController* browser = FindBrowser();
    if (browser == nullptr)
        return;
    // As after a previous/next step: the name shows at once and the load
    // follows the delay.
    const std::string pending = path.empty() ? browser->Model().currentPresetPath : path;
    // With neither a given path nor a current one there is nothing to load, so the name is shown
    // without an announcement and no timer starts.
    if (pending.empty())
    {
        ShowName(browser->Model().currentPreset.name, false);
        return;
    }
    SelectAndScheduleLoad();
    // This must follow SelectAndScheduleLoad, which sets the pending path from the model and would
    // overwrite the given one. The timer can't fire in between, since both run on the message
    // thread.
    mPendingPresetPath = pending;
}

void BrowserToolbarPreset::timerCallback(int timerId)
{
    if (timerId != kLoadTimer)
        return;
    // Exceptions are caught here because the caller is JUCE's timer dispatch, which has no use for
    // them. The handler stops the timer as well, or a failing load would be tried again after each
    // delay.
    try
    {
        // The host restored a state after the step: the step went with the
        // session the restore replaced.
        if (DropStepOvertakenByRestore())
        {
            // The step had already put its preset's name on the button, so the display has to be
            // brought back to the current preset.
            OnCurrentPresetChanged();
            return;
        }
        PresetBrowserController& browser = GetBrowser();
        UpdateBackgroundImage(browser.GetPresetInfoByPath(mPendingPresetPath));
        // JUCE timers repeat until stopped. The stop comes after the restore check, which needs
        // the timer running, and before the load, so that a load lasting longer than the delay
        // isn't started again.
        stopTimer(kLoadTimer);
        browser.LoadPresetFromPath(true, 0, mPendingPresetPath, 3, false);
    }
    catch (const std::exception& e)
    {
        stopTimer(kLoadTimer);
        CLOG(kCategory, CLog::kError, "the delayed preset load failed: ", e.what());
    }
}

void BrowserToolbarPreset::OnNewPresetToLoad(const std::string& nameOrPath, std::int32_t part)
{
    // On a part view's toolbar, part 0 stands for its own part. With mPartIndex 2, a request for
    // part 0 loads into part 2 and one for part 1 stays at 1. An empty name is dropped only in the
    // redirected case.
    if (part == 0 && mPartIndex != 0)
    {
        if (nameOrPath.empty())
            return;
        CLOG(kCategory, CLog::kNotice, "a preset load on the toolbar of part ", mPartIndex,
             " is handed to the main browser");
        part = mPartIndex;
    }
    GetBrowser().LoadPresetFromPath(true, part, nameOrPath, 3, false);
}

void BrowserToolbarPreset::SelectPackInBrowser(const std::string& pack, bool fromSlot)
{
    PresetBrowser* page = FindPageBrowser();
    // A non-null page proves that the controller exists, so GetBrowser can't throw here. With no
    // packs listed there is nothing to select.
    if (page != nullptr && !GetBrowser().GetPacksController().GetItems().empty())
        page->SelectPackInBrowser(pack, fromSlot);
}

//--- Background pictures -------------------------------------------------------------

std::uint64_t BrowserToolbarPreset::HashName(const std::string& text)
{
    // The hash is written out because std::hash may differ between library implementations, and
    // the result picks a preset's picture: changing it would reshuffle the pictures.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text)
    {
        // Where char is signed, a byte such as 0xE9 would be sign-extended and flip the upper bits
        // too; the cast gives the same hash on each platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string BrowserToolbarPreset::GetBackgroundImageName(const PresetDataId& identity) const
{
    const std::string type = identity.GetType();
    const auto found = mBackgroundImageCounts.find(type);
    // Rejecting a count of 0 also protects the modulo below from dividing by zero.
    if (found == mBackgroundImageCounts.end() || found->second <= 0)
        return {};
    // The folders are numbered from 1, hence the + 1. With 5 folders and a hash of 12, 12 % 5 is
    // 2, so the preset gets folder 3 each time it is shown.
    const std::uint64_t number = HashName(identity.name) % static_cast<std::uint64_t>(found->second) + 1;
    return type + "/" + std::to_string(number) + "/";
}

void BrowserToolbarPreset::UpdateBackgroundImage(const PresetDataId& identity)
{
    if (mInfoBackground == nullptr)
        return;
    std::string name = GetBackgroundImageName(identity);
    // Types without numbered folders share this picture; its trailing slash matches the form
    // GetBackgroundImageName returns.
    if (name.empty())
        name = "Default/";
    mInfoBackground->SetImage("bg-image", mBackgroundFolder + name + "PRESET-INFO.png", false);
    mInfoBackground->Repaint();
}

void BrowserToolbarPreset::ScanBackgroundFolders(const std::string& imageFolder, const std::string& sizeValue,
                                                 std::unordered_map<std::string, std::int32_t>& counts)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // u8path reads the strings as UTF-8, which keeps folders with non-ASCII names reachable on
    // Windows.
    const fs::path folder = fs::u8path(imageFolder) / fs::u8path(sizeValue) / "preset_bg";
    // The error_code forms don't throw: a missing folder sets the error and the loop body never
    // runs.
    for (fs::directory_iterator type(folder, error), end; !error && type != end; type.increment(error))
    {
        if (!type->is_directory(error))
            continue;
        // Each subfolder counts, whatever its name, so a type's folders must run from 1 without
        // gaps. Folders 1, 2 and 4 give a count of 3, and folder 3 would then be asked for.
        std::int32_t numbered = 0;
        // A separate code keeps a failure inside one type folder from ending the outer loop; the
        // type is stored with what was counted so far.
        std::error_code inner;
        for (fs::directory_iterator entry(type->path(), inner); !inner && entry != end; entry.increment(inner))
            if (entry->is_directory(inner))
                ++numbered;
        // The folder name is the key and must equal PresetDataId::GetType exactly, including case.
        // A type with no subfolders is stored as 0 and ends up with the default picture.
        counts.emplace(type->path().filename().u8string(), numbered);
    }
}

} // namespace Corvane::JuceCorvaneLib
