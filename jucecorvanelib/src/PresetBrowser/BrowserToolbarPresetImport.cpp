// Importing files into the preset library from the toolbar: preset packs
// (one preset of this instrument is loaded at once), SysEx files, playlist
// archives and backup files, each failure with its own popup.

#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFileChooser.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/log/CLog.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kDefaultArchiveExtension = ".zplst";
/** The title of the import popups that only inform. */
constexpr int kImportInfoKind = 3;
// When the current preset has this instrument type, Import loads a single imported preset whatever
// its own instrument is.
constexpr std::uint32_t kPresetPlayerType = 60;

// Returns the extension with its dot in lower case, or an empty string. Only the file name is
// searched, so a dot in a folder does not count: "/a.b/Lead" gives "" and "/a/Lead.v2.SYX" gives
// ".syx".
std::string LowerExtension(const std::string& path)
{
    const std::string name = std::filesystem::u8path(path).filename().u8string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : juce::String::fromUTF8(name.substr(dot).c_str()).toLowerCase().toStdString();
}
} // namespace

// Logs before the null test, so the error is recorded even when there is no popup to show it.
void BrowserToolbarPreset::ShowErrorPopup(const std::string& title, const std::string& message)
{
    CLOG("preset", CLog::kError, title, ": ", message);
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kInfo);
    mMessagePopup->SetTitleText(title);
    mMessagePopup->IMessagePopup::ShowMessage(message);
    mMessagePopup->Show();
}

// Opens the import dialog and passes each chosen file to Import. The success message and the list
// refresh at the end run only if every file returned true.
void BrowserToolbarPreset::ImportFromFileChooser(const std::string& patterns)
{
    PresetBrowserController& browser = GetBrowser();
    const IBrowserPlaylistController* playlists = browser.GetPlaylistController();
    // The archive extension carries its own dot, here and in Import. With no playlist controller
    // and patterns of "*.abc", the list starts as "*.zplst;*.abc;".
    std::string list = "*" + (playlists != nullptr ? playlists->GetArchiveExtension() : kDefaultArchiveExtension) +
                       ";" + patterns + ";";
    if (mPresetManager != nullptr && mPresetManager->SupportsSysexImport())
        list += ";*.syx";

    ShowWaitPopup(kImportInfoKind, "Info", "Importing, please wait . . .");
    PresetFileChooser::Request request;
    request.title = "Import";
    request.initial = mLastImportFolder;
    request.patterns = list;
    // Several files can be chosen at once only in sound design mode.
    request.multiple = mPresetManager != nullptr && mPresetManager->IsSoundDesignMode();
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    PresetFileChooser::Show(request, [self](const juce::Array<juce::File>& chosen) {
        if (self == nullptr)
            return;
        // A cancelled dialog must take down the wait popup opened above, whose only button is
        // hidden.
        if (chosen.isEmpty())
        {
            self->HideMessagePopup();
            return;
        }
        bool all = true;
        for (const juce::File& file : chosen)
        {
            // Stored before the import, so the next dialog opens in this folder even if the file
            // fails.
            self->mLastImportFolder = file.getParentDirectory();
            // Every file is tried; each failure has shown its own popup.
            if (!self->Import(file.getFullPathName().toStdString()))
                all = false;
            // The toolbar may be gone after an import, so the pointer is tested again before the
            // next file or the popup uses it.
            if (self == nullptr)
                return;
        }
        // Stopping here leaves the failure popup on screen instead of covering it with the success
        // message.
        if (!all)
            return;
        if (MessagePopup* popup = self->mMessagePopup)
        {
            popup->SetKind(kImportInfoKind);
            popup->IMessagePopup::ShowMessage("Presets imported successfully.");
            juce::Component::SafePointer<BrowserToolbarPreset> owner = self;
            // The button is pressed long after this callback has returned, so it carries its own
            // guarded pointer to the toolbar.
            popup->SetButton(0, "Ok", [owner] {
                if (owner != nullptr)
                    owner->mImportSuccessful();
                return true;
            });
            popup->Show();
        }
        self->GetBrowser().RefreshPresetList(true, true);
    });
}

// Picks the importer by extension, in the order SysEx, playlist archive, backup, and treats
// whatever is left as a preset pack. True means the caller may report success; false makes
// ImportFromFileChooser skip its success popup and its refresh.
bool BrowserToolbarPreset::Import(const std::string& path)
{
    PresetBrowserController& browser = GetBrowser();
    if (mPresetManager == nullptr)
        return false;
    IPresetManager& manager = *mPresetManager;
    const std::string extension = LowerExtension(path);
    const std::filesystem::path file = std::filesystem::u8path(path);
    const std::string failure = "An error occured while importing " + path;

    if (extension == ".syx")
    {
        std::vector<PresetData> records;
        std::error_code error;
        // The overload with an error code reports a missing or unreadable path as false instead of
        // throwing.
        if (std::filesystem::is_regular_file(file, error))
        {
            manager.RecordUsageEvent("Preset", "Import Sysex", std::nullopt, 1);
            try
            {
                // The last argument is the name of the folder holding the file:
                // "/music/Lead/one.syx" passes "Lead".
                manager.ConvertSysexFile(path, records, file.parent_path().filename().u8string());
            }
            catch (const std::exception& e)
            {
                CLOG("preset", CLog::kError, failure, " : ", e.what());
                // Drops what was converted before the throw; a partly filled list would otherwise
                // count as success below.
                records.clear();
            }
        }
        // An empty list covers every failure: the path is not a regular file, the conversion
        // threw, or it produced no preset.
        if (records.empty())
        {
            ShowErrorPopup("Error", "The Sysex file could not be converted.");
            return false;
        }
        return true;
    }

    IBrowserPlaylistController* playlists = browser.GetPlaylistController();
    // Lowered like the file's own extension, so the comparison ignores case.
    const std::string archiveExtension =
        juce::String(playlists != nullptr ? playlists->GetArchiveExtension() : kDefaultArchiveExtension)
            .toLowerCase()
            .toStdString();
    if (extension == archiveExtension)
    {
        bool imported = false;
        try
        {
            // Without a playlist controller the archive counts as failed and ends in the same
            // error popup as a refused one.
            imported = playlists != nullptr && playlists->Import(file);
        }
        catch (const std::exception& e)
        {
            CLOG("playlist", CLog::kError, failure, " : ", e.what());
        }
        if (imported)
            return true;
        if (mMessagePopup != nullptr)
        {
            mMessagePopup->SetKind(IMessagePopup::kError);
            mMessagePopup->IMessagePopup::ShowMessage(failure);
            mMessagePopup->Show();
        }
        CLOG("playlist", CLog::kError, failure);
        return false;
    }

    // This extension is stored without a dot, unlike the archive extension, so one is added before
    // comparing. An empty setting must be ruled out first, or a file name ending in a bare dot
    // would match.
    if (!browser.importBackupExtension.empty() &&
        extension == "." + juce::String(browser.importBackupExtension).toLowerCase().toStdString())
    {
        // False here keeps the caller from announcing imported presets.
        ImportBackupFile(path);
        return false;
    }

    // Any other file is a preset pack.
    manager.RecordUsageEvent("Preset", "Import Files", std::nullopt, 1);
    std::vector<PresetData> records;
    std::vector<std::string> failedNames;
    bool imported = false;
    try
    {
        imported = JuceCorvaneLib::Import(path, records, failedNames, {});
        // The database is touched only after the pack has been read successfully, and a refusal
        // there fails the whole import.
        if (imported)
            imported = manager.AddPresetsToDataBase(records, true);
        if (imported && !records.empty())
        {
            if (mUpdateFiltersAfterImport)
            {
                // One entry per preset, so two presets of pack "Lead" give "Lead" twice. The list
                // cannot be empty here, which the calls to front() below rely on.
                std::vector<std::string> banks;
                for (const PresetData& record : records)
                    banks.push_back(record.id.pack);
                browser.GetPacksController().SetSelectedItems(banks, true);
                if (IPresetBrowserView* view = browser.GetBrowserView())
                {
                    view->EmitSignal("SetBankName", banks.front());
                    view->EmitSignal("SetBankImage", browser.GetBankImagePath(banks.front()));
                }
            }
            if (records.size() == 1)
            {
                const PresetDataId& identity = records.front().id;
                const std::uint32_t current = manager.GetCurrentPresetId().instrumentType;
                // Where the import placed it; without a presets folder it placed nothing.
                const std::string placedRoot = GetPresetsFolder();
                // With current type 60, a preset of type 2 is loaded; with current type 2, only
                // another type 2 is. In the remaining cases a lone preset ends as a failed import.
                if (!placedRoot.empty() && (current == kPresetPlayerType || current == identity.instrumentType))
                {
                    std::string presets = placedRoot;
                    // "/presets//" becomes "/presets", so joining the instrument name adds exactly
                    // one slash. The size test keeps a lone "/" from being emptied.
                    while (presets.size() > 1 && presets.back() == '/')
                        presets.pop_back();
                    const std::string root = presets + "/" + GetInstrumentFullName(identity.instrumentType, true);
                    PresetLoadRequest request;
                    request.path = identity.GetPresetFilePath(root, manager.IsSoundDesignMode());
                    request.slot = 0;
                    // The request names the current instrument, not the preset's own, so a type 60
                    // player loading a type 2 preset passes 60.
                    request.instrumentType = current;
                    request.readFlags = 1;
                    request.markModified = false;
                    request.async = 0;
                    manager.LoadPresetRequest(request);
                }
                else
                    imported = false;
            }
        }
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, failure, " : ", e.what());
        imported = false;
    }
    if (!imported)
        ShowErrorPopup("Error", failure);
    // A pack can import and still name presets that failed. This message comes after the general
    // one and reuses the same popup, so the list of names is what stays on screen.
    if (!failedNames.empty())
    {
        if (mMessagePopup != nullptr)
        {
            std::string names;
            for (const std::string& name : failedNames)
                names += name + "\n";
            mMessagePopup->SetKind(IMessagePopup::kError);
            mMessagePopup->IMessagePopup::ShowMessage(failure + ". List of preset in error :");
            mMessagePopup->ShowDetails(names);
            juce::Component::SafePointer<BrowserToolbarPreset> self(this);
            // Ok runs the same callback as after a full success.
            mMessagePopup->SetButton(0, "Ok", [self] {
                if (self != nullptr)
                    self->mImportSuccessful();
                return true;
            });
            mMessagePopup->Show();
        }
        // The caller skips its refresh when it gets false, so the presets that did arrive are
        // brought into the list here.
        browser.RefreshPresetList(true, true);
        return false;
    }
    return imported;
}

} // namespace Corvane::JuceCorvaneLib
