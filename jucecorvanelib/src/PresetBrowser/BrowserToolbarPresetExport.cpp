// Exporting the current preset, or every preset of one bank, into a pack
// file the user places with a save dialog; the wait popup stays up until
// the pack is written.

#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetPackExport.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFileChooser.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "basictools/log/CLog.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Instrument number whose full name opens the file name proposed for a bank export; a single
// preset uses its own main instrument instead.
constexpr std::uint32_t kExportProductInstrument = 2;
constexpr std::int32_t kAllInstruments = 105;
constexpr std::int32_t kBothModes = 2;

// Also true for an empty string, because find_first_not_of then finds nothing. ChooseExportFile
// uses it to replace a blank import pattern with "*".
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}
} // namespace

// Gives fourteen characters: eight date digits, an underscore, then hours and minutes around an h,
// so five past nine in the morning ends in "09h05". No colon is used, which some file systems
// refuse in names. The 32-byte buffer leaves room to spare, and the string is cut to the length
// strftime returns.
std::string BrowserToolbarPreset::MakeExportTimestamp(std::time_t now)
{
    std::tm local{};
    // If the time cannot be converted, zeroed fields are formatted instead, so the caller still
    // gets a string of the same shape.
    if (localtime_r(&now, &local) == nullptr)
        local = std::tm{};
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d_%Hh%M", &local);
    return std::string(text.data(), length);
}

//--- Popups ---------------------------------------------------------------------------

void BrowserToolbarPreset::ShowWaitPopup(int kind, const std::string& title, const std::string& message)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(kind);
    mMessagePopup->SetTitleText(title);
    mMessagePopup->IMessagePopup::ShowMessage(message);
    mMessagePopup->SetButton(0, "Please wait", [] { return true; });
    // With the button hidden the user cannot dismiss the wait message by it. The popup stays until
    // HideMessagePopup runs or a result message takes it over.
    if (ButtonBase* button = mMessagePopup->GetButtonSlot(0).button)
        button->setVisible(false);
    mMessagePopup->Show();
}

// Ends the wait after a successful export and after a cancelled import or export dialog.
void BrowserToolbarPreset::HideMessagePopup()
{
    if (mMessagePopup != nullptr)
        mMessagePopup->Hide();
}

// Shows the specific error and falls back to the general text only when that error is empty. The
// log line comes before the null test, so a failure is recorded even without a popup. No title is
// set here, so the one given by ShowWaitPopup stays.
void BrowserToolbarPreset::ShowExportError(const std::string& error, const std::string& fallback)
{
    CLOG("preset", CLog::kError, "export failed: ", error.empty() ? fallback : error);
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kError);
    mMessagePopup->IMessagePopup::ShowMessage(error.empty() ? fallback : error);
    mMessagePopup->Show();
}

//--- Exports ---------------------------------------------------------------------------

void BrowserToolbarPreset::ExportPreset()
{
    GetBrowser(); // throws without a browser controller, as every toolbar operation does
    if (mPresetManager == nullptr)
        return;
    // The record is read now and copied into the callback, so the pack holds the preset that was
    // current at the click, even if another one is loaded while the dialog is open.
    PresetData record;
    mPresetManager->GetCurrentPresetData(record);
    const std::string fileName = GetInstrumentTypeName(record.GetMainInstrument().first) + "_Preset_" +
                                 record.id.name + "_" + MakeExportTimestamp(mExportClock());
    const std::string titlePath =
        std::string(record.id.factory ? "Factory" : "User") + "/" + record.id.pack + "/" + record.id.name;

    ShowWaitPopup(IMessagePopup::kInfo, "Export Preset", "Exporting , please wait . . .");
    // The callback can hold a bare this because ChooseExportFile calls it only after checking that
    // the toolbar still exists.
    ChooseExportFile("Export Preset " + titlePath, fileName, [this, record](const juce::File& file) {
        mPresetManager->RecordUsageEvent("Preset", "Export", record.id.ToJson(), 1);
        const ExportResult result = mPresetManager->ExportPresets(file.getFullPathName().toStdString(), {record});
        if (result.ok)
            HideMessagePopup();
        else
            ShowExportError(result.error, "An error occured while exporting the preset(s).");
    });
}

// Only the names are prepared up front. The bank's presets are looked up and read once the user
// has chosen a destination, so a cancelled dialog costs no reading.
void BrowserToolbarPreset::ExportBank(const std::string& bank)
{
    GetBrowser();
    if (mPresetManager == nullptr)
        return;
    const std::string fileName = GetInstrumentFullName(kExportProductInstrument, true) + "_Bank_" + bank + "_" +
                                 MakeExportTimestamp(mExportClock());
    // This flag only labels the dialog title; the presets are selected by bank name and bank kind.
    const bool factory = mPresetManager->GetCurrentPresetId().factory;

    ShowWaitPopup(IMessagePopup::kInfo, "Export Bank", "Exporting, please wait . . .");
    ChooseExportFile(std::string("Export Bank ") + (factory ? "Factory" : "User") + "/" + bank, fileName,
                     [this, bank](const juce::File& file) {
        IPresetManager& manager = *mPresetManager;
        std::vector<PresetData> records;
        // A throw while collecting ends the export here, before the usage event is recorded and
        // before ExportPresets is called.
        try
        {
            // Must match the kind AddImportExportItems passes to GetBankNames, otherwise a bank
            // offered in the menu could be looked up among the wrong kind.
            const std::int32_t bankKind = manager.IsSoundDesignMode() ? 2 : 1;
            for (const PresetDataId& identity :
                 GetBrowser().GetFilteredPresets(kBothModes, bank, bankKind, "", kAllInstruments, "", {}, false))
            {
                PresetData record;
                // One unreadable preset is logged and left out; the rest of the bank is still
                // exported.
                if (manager.ReadSelectedPreset(identity, record))
                    records.push_back(std::move(record));
                else
                    CLOG("preset", CLog::kWarning, "bank export skips a preset it cannot read: ", identity.ToString());
            }
        }
        catch (const std::exception& e)
        {
            ShowExportError(e.what(), "An error occured while exporting the bank.");
            return;
        }
        manager.RecordUsageEvent("Preset", "Export Bank", nlohmann::json(bank), 1);
        const ExportResult result = manager.ExportPresets(file.getFullPathName().toStdString(), records);
        if (result.ok)
            HideMessagePopup();
        else
            ShowExportError(result.error, "An error occured while exporting the bank.");
    });
}

void BrowserToolbarPreset::ChooseExportFile(const std::string& title, const std::string& fileName,
                                            std::function<void(const juce::File&)> write)
{
    // Packs carry the pack extension, so the import dialog lists them.
    const juce::String extension = juce::String::fromUTF8(GetBrowser().importExtension.c_str()).trim();
    // Both "abc" and ".abc" give ".abc". An empty extension stays empty, which also switches off
    // the suffix step after the dialog.
    const juce::String suffix = extension.isEmpty() || extension.startsWithChar('.') ? extension : "." + extension;
    PresetFileChooser::Request request;
    request.title = title;
    request.initial = mLastImportFolder.getChildFile(juce::String::fromUTF8(fileName.c_str()) + suffix);
    request.patterns = IsBlank(mImportFilePattern) ? "*" : mImportFilePattern;
    request.save = true;
    // The dialog may answer after the toolbar is gone.
    juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    // The toolbar test must stay ahead of the call to write, since the callbacks passed in use the
    // toolbar without a check of their own.
    PresetFileChooser::Show(request, [self, suffix, write = std::move(write)](const juce::Array<juce::File>& chosen) {
        if (self == nullptr)
            return;
        if (chosen.isEmpty())
        {
            self->HideMessagePopup();
            return;
        }
        // Import and export share this folder, so either dialog opens where the last one ended.
        self->mLastImportFolder = chosen[0].getParentDirectory();
        // A typed name without the extension gets it, unless that would
        // replace a file the dialog did not ask about.
        juce::File destination = chosen[0];
        // The suffix is appended to the whole name rather than replacing what follows the last
        // dot: with ".abc", "Lead v1.2" becomes "Lead v1.2.abc". If that file already exists, the
        // name is kept exactly as typed.
        if (suffix.isNotEmpty() && !destination.hasFileExtension(suffix))
        {
            const juce::File withSuffix = destination.getSiblingFile(destination.getFileName() + suffix);
            if (!withSuffix.exists())
                destination = withSuffix;
        }
        write(destination);
    });
}

} // namespace Corvane::JuceCorvaneLib
