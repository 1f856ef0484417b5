// User banks: creating, filling, renaming and deleting them with their
// folders, images and side files; the "Copy To Bank" menu with its new-bank
// dialog; the import file pattern. Every change ends with the filter lists,
// the active filters and the preset list refreshed, in that order.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
// DeleteBankNow and RenameBankNow refuse this name by exact, case-sensitive comparison.
constexpr const char* kFactoryBank = "Factory";
// Neither slash nor backslash is in the set, so a name typed in the dialog stays a single path
// component when the bank folder is built from it.
constexpr const char* kNewBankCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

/** Whether the path, with links and dot segments resolved, lies below the root. */
bool ResolvesUnder(const fs::path& root, const fs::path& path)
{
    // weakly_canonical resolves the part of a path that exists and only normalizes the rest, so a
    // file or folder not created yet can be tested too. A failure here or on the next path counts
    // as outside, which makes the callers leave the path alone.
    std::error_code error;
    const fs::path resolvedRoot = fs::weakly_canonical(root, error);
    if (error)
        return false;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (error)
        return false;
    // With the root /data, the path /data/Synth/User/Pads gives Synth/User/Pads and passes. The
    // root itself gives "." and /other gives "../other"; both are refused, so the root can't be
    // removed as if it were one of its own entries. An empty result means no relative path exists.
    const fs::path relative = resolved.lexically_relative(resolvedRoot);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

// Removal is best effort: a failure goes to the log and the caller gets no result, so one stuck
// file doesn't stop the rest of a bank's deletion.
void RemoveLogged(const fs::path& path, bool withContent, bool onlyWhenEmpty = false)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present.
    if (!fs::exists(fs::symlink_status(path, error)))
        return;
    // is_empty returns false on an error as well, so a folder that can't be read is kept.
    if (onlyWhenEmpty && !fs::is_empty(path, error))
        return;
    // Without withContent, fs::remove takes a file or an empty folder and reports an error for a
    // folder that still holds something.
    if (withContent)
        fs::remove_all(path, error);
    else
        fs::remove(path, error);
    if (error)
        CLOG("preset", CLog::kError, "Failed to remove:`\"", path.generic_u8string(), "\"` with error:`",
             error.message(), "`");
}
} // namespace

std::string PresetBrowserController::GetBankImagePath(const std::string& bank) const
{
    // Only the text of the path is built; whether the image exists is left to the callers. The
    // bank "Pads" gives <shared folder>/images/sb8_images/packs/Pads.png.
    return Resources::GetInstance().GetSharedFolder() + "/images/sb8_images/packs/" + bank + ".png";
}

void PresetBrowserController::RefreshAfterBankChange()
{
    UpdateSmartFilledControllers(true);
    RebuildActiveFilters();
    RefreshPresetList(true, true);
}

// Returns true only when the folder was created by this call. The folder argument is set before
// any check, so it holds the path on every outcome, the exceptions included.
bool PresetBrowserController::CreatePack(const std::string& name, fs::path& folder)
{
    folder = model.GetDataRoot() / GetInstrumentFullName(2, true) / "User" / fs::u8path(name);
    std::error_code error;
    // fs::status follows links, so a link that leads to a folder is accepted as the bank's folder.
    const auto status = fs::status(folder, error);
    if (fs::exists(status) && !fs::is_directory(status))
        throw std::runtime_error("Cannot create pack: Path already exists and is not a directory");
    // An existing folder ends the call before AddPack and the refresh; ConfirmNewBank ignores this
    // result and goes on to copy into the bank.
    if (fs::exists(status))
        return false;
    // This overload throws on failure, so no row is added for a folder that could not be made.
    // ConfirmNewBank turns the exception into its message.
    fs::create_directories(folder);
    // The folder first: under another program's lock its row follows once
    // it lets go.
    RunLibraryEdit("the bank " + name, [this, name] {
        model.AddPack(name, false);
        RefreshAfterBankChange();
    });
    return true;
}

// The preset is taken by value since its bank and factory flag are rewritten for the copy. False
// means the target already exists, lies outside the instrument's folder or could not be written;
// in the first two cases nothing is written.
bool PresetBrowserController::CopyPresetToBank(PresetData preset, const std::string& bank, bool factory)
{
    preset.id.pack = bank;
    preset.id.factory = factory;
    // Tested with the new bank already in the identity, so it is the copy that is looked up and
    // not the source.
    if (model.PresetExists(preset.id, true))
        return false;
    // relative_path() drops a leading root: appending an absolute path with "/" would replace the
    // instrument folder instead of extending it. "/User/Pads/Soft" is thus appended as
    // "User/Pads/Soft".
    const fs::path instrumentFolder = model.GetDataRoot() / GetInstrumentFullName(preset.id.instrumentType, true);
    const std::string relative = preset.id.GetPresetFilePath("", preset.id.factory);
    std::error_code error;
    const fs::path path = fs::weakly_canonical(instrumentFolder / fs::u8path(relative).relative_path(), error);
    if (error || !ResolvesUnder(instrumentFolder, path))
    {
        CLOG("preset", CLog::kError, "Refused preset copy outside the presets folder: ", relative);
        return false;
    }
    if (!PresetData::WritePresetFile(path.generic_u8string(), preset))
        return false;
    // Under another program's lock the copy is listed once it lets go.
    RunLibraryEdit(preset.id.name, [this, id = preset.id, target = path.generic_u8string(),
                                    time = static_cast<std::uint64_t>(model.Now())] {
        AddOrUpdatePreset(id, target, time, true);
    });
    // True tells that the file is written; its row may still be waiting.
    return true;
}

void PresetBrowserController::CopyPresetsToBank(const std::string& bank, const std::vector<std::string>& paths,
                                                bool newUserBank)
{
    // A new bank's row may still wait for another program's lock.
    const bool factory = !newUserBank && !Contains(GetBankNames(1), bank);
    for (const std::string& path : paths)
    {
        // A file that can't be read is skipped, and the result of the copy is not looked at, so a
        // preset already in the bank doesn't hold up those after it.
        PresetData preset;
        if (PresetData::ReadPresetFile(path, preset,
                                       PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates))
            CopyPresetToBank(std::move(preset), bank, factory);
    }
    RefreshAfterBankChange();
}

BankMenu PresetBrowserController::GetBankMenu(const std::vector<std::string>& paths, IBrowserMessagePopup* messagePopup,
                                              ITextInputPopup* textPopup)
{
    // Only user banks are offered as targets, read straight from the Packs table.
    StringListTarget names;
    model.GetDatabase().execute("SELECT name FROM Packs WHERE factory = 0", ReadStringListCallback, &names);
    std::vector<BankMenuItem> items;
    // Each action keeps its own copy of the name and paths, because it runs when the item is
    // chosen, after this method has returned.
    for (const std::string& name : names.texts)
        items.push_back({name, true, false, [this, name, paths] { CopyPresetsToBank(name, paths); }});
    // Appended after the loop, so the submenu has this entry even when there is no user bank yet.
    // Both popups are kept as plain pointers and must outlive the menu's actions.
    items.push_back({"+ New Bank", true, false,
                     [this, paths, messagePopup, textPopup] { OpenNewBankDialog(paths, messagePopup, textPopup); }});
    BankMenu menu;
    menu.submenus["Copy To Bank"] = std::move(items);
    return menu;
}

void PresetBrowserController::OpenNewBankDialog(const std::vector<std::string>& paths, IBrowserMessagePopup* messagePopup,
                                                ITextInputPopup* textPopup)
{
    if (textPopup == nullptr)
        return;
    textPopup->SetTitle("New bank");
    textPopup->SetIconText("\xEE\xA8\x92"); // U+EA12
    textPopup->SetText("New bank");
    textPopup->SetInputRestrictions(256, kNewBankCharacters);
    // The handler owns a copy of the paths and hands ConfirmNewBank's result back to the popup:
    // false after a reported error, true once the bank has been handled. It is set before Show()
    // so that it is in place when the dialog appears.
    textPopup->SetConfirmHandler(
        [this, paths, messagePopup](const std::string& name) { return ConfirmNewBank(name, paths, messagePopup); });
    // Nothing has been created at this point, so cancelling has nothing to undo.
    textPopup->SetCancelHandler([] {});
    textPopup->Show();
}

// Runs in the order validate, create the folder, copy the presets. False means the bank itself was
// refused; presets skipped during the copy don't change the result.
bool PresetBrowserController::ConfirmNewBank(const std::string& name, const std::vector<std::string>& paths,
                                             IBrowserMessagePopup* messagePopup)
{
    // Without a message popup the text is dropped and the return value alone tells of the failure.
    const auto report = [messagePopup](const std::string& message) {
        if (messagePopup == nullptr)
            return;
        messagePopup->SetKind(IBrowserMessagePopup::kErrorKind);
        messagePopup->SetTitle("Cannot create bank");
        messagePopup->ShowMessage(message);
        messagePopup->Show();
    };
    // 0 stands for an accepted name; another code selects the message text.
    const int code = ValidateItemName(name);
    if (code != 0)
    {
        report(GetItemNameErrorMessage("bank", code));
        return false;
    }
    try
    {
        fs::path folder;
        CreatePack(name, folder); // an existing bank folder is reused
    }
    catch (const std::exception& e)
    {
        report(e.what());
        return false;
    }
    // The last argument makes the copies user presets without asking the bank list, where the new
    // name may not appear yet.
    CopyPresetsToBank(name, paths, true);
    return true;
}

bool PresetBrowserController::DeleteBank(const std::string& name)
{
    // The flag is shared with the edit because a delayed edit outlives this call; a reference to a
    // local variable would dangle by then.
    auto deleted = std::make_shared<bool>(false);
    if (RunLibraryEdit("the deletion of the bank " + name, [this, name, deleted] { *deleted = DeleteBankNow(name); }))
        return *deleted;
    return true; // deleted once the other program lets go
}

bool PresetBrowserController::DeleteBankNow(const std::string& name)
{
    // The factory bank and a name missing from the list are turned down before anything is
    // touched.
    if (name == kFactoryBank || !Contains(GetBankNames(2), name))
        return false;
    try
    {
        // The preset player type serves as "no filter" in DeleteBankContents, so the bank's
        // presets of every instrument go.
        DeleteBankContents(name, static_cast<std::int32_t>(kPresetPlayerInstrumentType));
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "Failed to delete pack:`", name, "` with error:`", e.what(), "`");
    }
    // Runs after a logged failure as well, so the lists show what is really left. The unused
    // entries go before the refresh reads the filter lists again.
    RemoveUnusedDatabaseEntries(true);
    RefreshAfterBankChange();
    return true;
}

void PresetBrowserController::DeleteBankContents(const std::string& name, std::int32_t typeFilter)
{
    const fs::path dataRoot = model.GetDataRoot();
    const std::vector<PresetDataId> presets = GetFilteredPresets(2, name, 2, "", 105, "", {}, false);
    // A set, so that an instrument with many presets in the bank has its folders looked at once,
    // after the last of its presets is deleted.
    std::set<std::string> instrumentFolders;
    for (const PresetDataId& preset : presets)
    {
        if (typeFilter != static_cast<std::int32_t>(kPresetPlayerInstrumentType) && preset.instrumentType != static_cast<std::uint32_t>(typeFilter))
            continue;
        instrumentFolders.insert(GetInstrumentFullName(preset.instrumentType, true));
        // The path serves twice: to find the database key and as the file that DeletePreset is
        // given.
        const std::string path = GetPresetPathFromId(preset, true);
        DeletePreset(model.GetPresetKeyFromPath(path), path);
    }
    for (const std::string& instrument : instrumentFolders)
    {
        // The bank may hold factory and user presets, so both groups are tried. Only an empty
        // folder is removed; files the library doesn't list keep theirs.
        for (const char* group : {"Factory", "User"})
        {
            const fs::path folder = dataRoot / instrument / group / fs::u8path(name);
            if (ResolvesUnder(dataRoot, folder))
                RemoveLogged(folder, false, true);
        }
    }
    // The row and what belongs to the bank as a whole go only with its last preset.
    const long long removed = model.GetDatabase().QueryInt(
        "SELECT COUNT(*) FROM Packs WHERE name = ? AND key_id NOT IN (SELECT pack FROM Preset_Id WHERE pack IS NOT "
        "NULL)",
        {name});
    // Zero means that presets still refer to the bank, for instance those of other instruments
    // after a filtered delete. Its side file, image and shared folder then stay.
    if (removed == 0)
        return;
    // The NULL test in the subquery is needed: with one NULL in the list, NOT IN is not true for
    // any unlisted key and no row would be deleted.
    model.GetDatabase().execute(
        "DELETE FROM Packs WHERE name = ? AND key_id NOT IN (SELECT pack FROM Preset_Id WHERE pack IS NOT NULL)",
        {name});
    // A factory row and a user row can share a name. If only one of them was unused, the count is
    // still 1 here and the files common to that name are kept.
    if (model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Packs WHERE name = ?", {name}) > 0)
        return;
    const fs::path sideFile = dataRoot / fs::u8path(name + ".json");
    if (ResolvesUnder(dataRoot, sideFile))
        RemoveLogged(sideFile, false);
    try
    {
        const fs::path sharedRoot = fs::u8path(Resources::GetInstance().GetSharedFolder());
        const fs::path image = fs::u8path(GetBankImagePath(name));
        if (ResolvesUnder(sharedRoot, image))
        {
            // The callback is optional; when set, it drops the cached image before the file is
            // removed.
            if (dropCachedImages)
                dropCachedImages(image.generic_u8string());
            RemoveLogged(image, false);
        }
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kDebug, "No image found for this preset bank. error : ", e.what());
    }
    // This folder lies beside the data root, not in it: for /lib/Presets and the bank "Pads" it is
    // /lib/Shared/Pads. It is therefore checked against its own root, and it goes with its
    // content.
    const fs::path sharedBanks = dataRoot.parent_path() / "Shared";
    const fs::path sharedBank = sharedBanks / fs::u8path(name);
    if (ResolvesUnder(sharedBanks, sharedBank))
        RemoveLogged(sharedBank, true);
}

bool PresetBrowserController::RenameBank(const std::string& oldName, const std::string& newName)
{
    // Shared for the same reason as in DeleteBank: the edit may run after the return.
    auto renamed = std::make_shared<bool>(false);
    if (RunLibraryEdit("the bank " + newName,
                       [this, oldName, newName, renamed] { *renamed = RenameBankNow(oldName, newName); }))
        return *renamed;
    return true; // renamed once the other program lets go
}

bool PresetBrowserController::RenameBankNow(const std::string& oldName, const std::string& newName)
{
    if (oldName == kFactoryBank || oldName == GetInstrumentTypeName(static_cast<std::int32_t>(kPresetPlayerInstrumentType)) + " Factory")
        return false;
    const std::vector<std::string> userBanks = GetBankNames(1);
    // A bank can't be renamed to its own name either, since that name is already in the list.
    if (!Contains(userBanks, oldName) || Contains(userBanks, newName) || ValidateItemName(newName) != 0)
        return false;
    // A folder of the new name the library does not list (files put there
    // by hand) would have to be merged with the old one: refused, nothing moved.
    const fs::path dataRoot = model.GetDataRoot();
    std::error_code error;
    // symlink_status makes a dangling link of the new name count as taken too.
    if (!dataRoot.empty() && fs::is_directory(dataRoot, error))
        for (const fs::directory_entry& instrument : fs::directory_iterator(dataRoot, error))
            if (fs::exists(fs::symlink_status(instrument.path() / "User" / fs::u8path(newName), error)))
            {
                CLOG("preset", CLog::kWarning, "Bank rename refused: a folder named ", newName, " is in ",
                     instrument.path().generic_u8string(), "/User");
                return false;
            }
    RenameBankFiles(oldName, newName);
    RefreshAfterBankChange();
    return true;
}

void PresetBrowserController::RenameBankFiles(const std::string& oldName, const std::string& newName)
{
    const fs::path dataRoot = model.GetDataRoot();
    // The list is read before the first move, while the rows still carry the old bank name.
    const std::vector<PresetDataId> presets = GetFilteredPresets(2, oldName, 1, "", 105, "", {}, false);
    if (dataRoot.empty())
        return;
    // The tag files name the presets by path: a start rebuilds the tags'
    // rows from them, so they follow the moved files, each tag written once.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> tagMoves;
    // The loop runs per preset but moves per folder. With three presets of one instrument, the
    // first renames the folder; the other two find the old one gone and only have their tags and
    // rows brought along. The image likewise moves on the first pass.
    for (const PresetDataId& preset : presets)
    {
        const fs::path instrument = dataRoot / GetInstrumentFullName(preset.instrumentType, true) / "User";
        const fs::path oldFolder = instrument / fs::u8path(oldName);
        const fs::path newFolder = instrument / fs::u8path(newName);
        try
        {
            const fs::path oldImage = fs::u8path(GetBankImagePath(oldName));
            if (fs::exists(oldImage))
                fs::rename(oldImage, fs::u8path(GetBankImagePath(newName)));
        }
        catch (const std::exception& e)
        {
            CLOG("preset", CLog::kDebug, "No image found for this preset bank. error : ", e.what());
        }
        // Keyed as stored, through the old name, while that name still leads there.
        const std::string oldPath = model.GetPathKey((oldFolder / fs::u8path(preset.name)).generic_u8string(), false);
        // The folder moves whole, with whatever the library does not list. A
        // bank kept behind a link: the link takes the new name and its
        // target stays as it is, where it is.
        std::error_code error;
        if (fs::exists(fs::symlink_status(oldFolder, error)))
        {
            fs::rename(oldFolder, newFolder, error);
            if (error)
                CLOG("preset", CLog::kError, "Bank folder ", oldFolder.generic_u8string(), " not renamed: ",
                     error.message());
            else
                model.FindLinkedFolders();
        }
        if (fs::exists(oldFolder / fs::u8path(preset.name), error))
            continue; // still where its row says
        // Keyed after the move and after the links were looked up again, as the new name has to
        // lead to the folder by now.
        const std::string newPath = model.GetPathKey((newFolder / fs::u8path(preset.name)).generic_u8string(), false);
        // The tags are found through the old path, so they must be read before the row gets the
        // new one.
        for (const std::string& tag : model.GetPresetTags(oldPath))
            tagMoves[tag].emplace_back(oldPath, newPath);
        model.UpdatePresetFilePath(oldPath, newPath);
    }
    for (const auto& [tag, moves] : tagMoves)
        tagList->ReplacePresetPaths(tag, moves);
    model.RenamePack(oldName, newName);
    // The main instrument's folder of the bank when none of its presets is
    // listed (only files the library does not know): it moves whole too.
    std::error_code error;
    // This is the folder CreatePack makes, so a bank without presets is covered here. If the loop
    // has already moved it, the test below finds nothing left to do.
    const fs::path leftOver = dataRoot / GetInstrumentFullName(2, true) / "User" / fs::u8path(oldName);
    const fs::path leftOverTarget = leftOver.parent_path() / fs::u8path(newName);
    if (fs::exists(fs::symlink_status(leftOver, error)) && !fs::exists(fs::symlink_status(leftOverTarget, error)))
    {
        fs::rename(leftOver, leftOverTarget, error);
        if (error)
            CLOG("preset", CLog::kError, "Bank folder ", leftOver.generic_u8string(), " kept: ", error.message());
        else
            model.FindLinkedFolders();
    }
}

void PresetBrowserController::UpdateImportFilePattern()
{
    std::string pattern;
    // The extensions "abc" and "bak" give "*.abc;*.bak". With one of them empty there is no
    // separator, and with both empty the pattern is an empty string.
    if (!importExtension.empty())
        pattern = "*." + importExtension;
    if (!importBackupExtension.empty())
        pattern += (pattern.empty() ? "" : ";") + std::string("*.") + importBackupExtension;
    if (toolbar != nullptr)
        toolbar->SetImportFilePattern(pattern);
}

} // namespace Corvane::JuceCorvaneLib
