// Edits of existing presets: likes, the information panel's changes (name,
// bank, designer, artist, type, comment, characteristics) and deletes. The
// file changes first, then the row, then the views.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetDataFactoryModified.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfo.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
/** A whole decimal number; std::invalid_argument or std::out_of_range otherwise. */
std::int64_t ParseWholeKey(const std::string& text)
{
    // The limits are those of long long. Text that yields no value becomes an exception, which
    // MovePresetFilesNow catches and logs.
    const std::optional<long long> value = ReadIntegerText(std::string_view(text), LLONG_MIN, LLONG_MAX);
    if (!value)
        throw std::invalid_argument("not a whole decimal number");
    return *value;
}

bool IsUsableFileName(const std::string& name)
{
    // The explicit length 3 keeps the NUL character in the set; built from the literal alone, the
    // string would end before it. "Lead/Bass" is refused because it would name a subfolder, ".."
    // because it would lead out of the folder.
    return ValidateItemName(name) == 0 && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name != "." && name != "..";
}

bool IsInsideFolder(const fs::path& folder, const fs::path& path)
{
    // Works on the text alone and resolves no links, so a target named through a linked folder
    // still counts as inside. With the folder /p, the path /p/A/../../q becomes /q, its relative
    // form starts with ".." and it is refused.
    const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}
} // namespace

// An empty string covers both a key that isn't a number and a key without a row.
std::string PresetBrowserController::GetPresetFilePathByKey(const std::string& key)
{
    const auto parsed = ParseKeyTextOrLog(key);
    if (!parsed)
        return {};
    std::string path;
    model.GetDatabase().execute("SELECT file_path FROM Preset_Id WHERE key_id = ?", {*parsed},
                                ReadSingleStringCallback, &path);
    return path;
}

// The file is written first; a false result means the row, the list and the loaded preset were not
// changed. A hint of zero or more is the position in the results, -1 has the entry searched by
// key. With updateDatabase false the row and the order of the list are left alone.
bool PresetBrowserController::SetFavorite(const std::string& key, bool liked, bool isCurrent, std::int32_t hint,
                                          bool updateDatabase)
{
    const CTiming timing("SetFavorite", "timing", CLog::kInfo);
    if (key.empty())
        return false;
    std::string path = GetPresetFilePathByKey(key);
    // In the rollback journal another program's lock keeps the row from
    // being read; the listed entry knows its file.
    if (const auto listed = ParseKeyText(key); path.empty() && listed)
    {
        // The results are held in memory, so this search needs no database access. The path found
        // is passed through KeepInsidePresetsFolder before it is used.
        const auto found = std::find_if(model.results.begin(), model.results.end(),
                                        [&](const PresetListEntry& e) { return e.keyId == *listed; });
        if (found != model.results.end())
            path = model.KeepInsidePresetsFolder(found->filePath);
    }
    PresetData record;
    if (path.empty() ||
        !PresetData::ReadPresetFile(path, record, PresetData::kReadCheckFileSystem | PresetData::kReadApplyUpdates))
    {
        CLOG("preset", CLog::kError, "[PresetBrowserController::SetFavorite] Cannot read preset ", path);
        return false;
    }
    // Set before the event is recorded, so that the event's JSON carries the new state.
    record.id.liked = liked;
    if (presetManager != nullptr)
        presetManager->RecordEvent("Preset", liked ? "Liked" : "Unliked", record.id.ToJson(), 1);
    // For a factory preset only the path and identity go to WriteFactoryEditFile; a user preset's
    // file is written again as a whole.
    const bool written =
        record.id.factory ? WriteFactoryEditFile(path, record.id) : PresetData::WritePresetFile(path, record);
    if (!written)
    {
        CLOG("preset", CLog::kError, "[PresetBrowserController::SetFavorite] Cannot write preset ", path);
        return false;
    }
    const auto keyValue = ParseKeyText(key);
    // Under another program's lock the row follows the file once it lets go.
    if (updateDatabase && keyValue)
        RunLibraryEdit(record.id.name, [this, key, liked] { model.SetPresetFavorite(key, liked); });
    PresetListEntry* entry = nullptr;
    // A hint in range is used without comparing keys, so the caller must pass the position of this
    // very preset. One out of range changes no entry, and no search by key follows.
    if (hint >= 0 && static_cast<std::size_t>(hint) < model.results.size())
        entry = &model.results[static_cast<std::size_t>(hint)];
    else if (keyValue)
    {
        const auto found = std::find_if(model.results.begin(), model.results.end(),
                                        [&](const PresetListEntry& e) { return e.keyId == *keyValue; });
        if (found != model.results.end())
            entry = &*found;
    }
    // The entry in memory changes at once, so the list can show the new state even while the row
    // waits for a lock.
    if (entry != nullptr)
        entry->id.liked = liked;
    if (browserComponent != nullptr)
        browserComponent->ShowResults();
    if (isCurrent && presetManager != nullptr)
    {
        presetManager->SetCurrentPresetLiked(liked);
        if (toolbar != nullptr)
            toolbar->SetLiked(liked);
        RefreshHardwarePreset(false);
    }
    Announce(record.id.name + " : " + (liked ? "Liked" : "Unliked"));
    // With favourites first, a changed like moves the preset in the list, so the list has to be
    // read again.
    if (updateDatabase && (model.favouritesFirst))
        RefreshPresetList(true, true);
    return true;
}

void PresetBrowserController::SetCurrentPresetFavorite(bool liked)
{
    if (presetManager == nullptr)
        return;
    PresetDataId identity = presetManager->GetCurrentPresetId();
    // For these instrument types in single mode the like goes to the preset of the first part, not
    // to the one around it. Without parts the outer identity is kept.
    if ((identity.instrumentType == 1 || identity.instrumentType == 50 || identity.instrumentType == 60) &&
        identity.mode == PresetDataId::kModeSingle)
    {
        const std::vector<PresetDataId> parts = presetManager->GetCurrentPartIdentities();
        if (!parts.empty())
            identity = parts.front();
    }
    const std::string path = GetPresetPathFromId(identity, true);
    if (path.empty())
        return;
    // The loaded preset has no known position in the results, hence -1 and the search by key.
    SetFavorite(model.GetPresetKeyFromPath(path), liked, true, -1, true);
}

bool PresetBrowserController::ToggleSelectedPresetFavorite()
{
    // The pending selection is settled first, because the path, index and identity of the current
    // preset are read right after it.
    model.CommitSelectedIndex();
    const std::string path = model.currentPresetPath;
    if (path.empty())
        return false;
    const PresetDataId identity = GetPresetInfoByPath(path);
    const std::string key = model.GetPresetKeyFromPath(path);
    bool isCurrent = false;
    if (presetManager != nullptr)
    {
        const PresetDataId loaded = presetManager->GetCurrentPresetId();
        // Compared by the file paths derived from the two identities, so the loaded preset's state
        // is only touched when it is the selected one.
        isCurrent = loaded.GetPresetFilePath("", loaded.factory) ==
                    model.currentPreset.GetPresetFilePath("", model.currentPreset.factory);
    }
    SetFavorite(key, !identity.liked, isCurrent, model.currentIndex, true);
    // The identity is a copy read before the change, so its negation is the state just asked for.
    // False is also the answer when nothing is selected.
    return !identity.liked;
}

bool PresetBrowserController::ToggleLiked()
{
    if (presetManager == nullptr || presetManager->GetCurrentPresetId().name.empty())
        return false;
    // Read before the change: true means the preset is now to be liked. False stands for unliked
    // as well as for no named preset being loaded.
    const bool liked = !presetManager->GetCurrentPresetId().liked;
    SetCurrentPresetFavorite(liked);
    return liked;
}

bool PresetBrowserController::MovePresetFiles(const PresetInfo& edit, const std::string& key,
                                              bool characteristicsChanged)
{
    // Shared with the edit, which may run after this call has returned; the edit data and key are
    // copied for the same reason.
    auto moved = std::make_shared<bool>(false);
    const std::string what = edit.name.empty() ? std::string("the preset's changes") : edit.name;
    if (RunLibraryEdit(what, [this, edit, key, characteristicsChanged, moved] {
            *moved = MovePresetFilesNow(edit, key, characteristicsChanged);
        }))
        return *moved;
    return true; // applied once the other program lets go
}

// All refusals, from a bad key to an occupied target, come before the preset's file is written.
// After that the order is file, loaded preset, row, tag files.
bool PresetBrowserController::MovePresetFilesNow(const PresetInfo& edit, const std::string& key,
                                                 bool characteristicsChanged)
{
    std::int64_t keyValue = 0;
    try
    {
        keyValue = ParseWholeKey(key);
    }
    catch (const std::exception& e)
    {
        CLOG("Preset", CLog::kError, "Failed to convert '", key, "' to an int. ", e.what());
        return false;
    }
    // The state before the edit, read from the database. It supplies the old path and the values
    // used where the edit leaves the designer or artist empty.
    const PresetInfo old(std::to_string(keyValue), model);
    // A key the database does not list names no file to move.
    if (old.filePath.empty())
    {
        CLOG("Preset", CLog::kError, "Error Can't read preset File of key ", keyValue);
        return false;
    }
    // Absolute and with forward slashes, so it can be compared as text with the target further
    // down.
    const std::string oldPath = fs::absolute(fs::u8path(old.filePath)).generic_u8string();
    // An empty designer in the edit means unchanged, so the old name supplies the key.
    const std::int64_t designerKey =
        model.AddSoundDesigner(edit.soundDesigner.empty() ? old.soundDesigner : edit.soundDesigner);

    // Groups the rows by their second column: ("Warm", "Timbre") and ("Dark", "Timbre") become
    // "Timbre" with the list Warm, Dark.
    std::map<std::string, std::vector<std::string>> linked;
    model.GetDatabase().execute(
        PresetCharacteristicsOfPreset + "?", {keyValue},
        [](void* data, int columnCount, char** texts, char**) {
            // Rows with a NULL in either column are passed over. Returning 0 below lets the query
            // go on to the next row.
            if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr)
                (*static_cast<std::map<std::string, std::vector<std::string>>*>(data))[texts[1]].push_back(texts[0]);
            return 0;
        },
        &linked);

    PresetData record;
    if (!PresetData::ReadPresetFile(oldPath, record, PresetData::kReadCheckFileSystem))
    {
        CLOG("Preset", CLog::kError, "Error Can't read preset File ", oldPath);
        return false;
    }
    // Set before the target folder is chosen, so a change of bank in this mode leads to the
    // Factory folder.
    if (presetManager != nullptr && presetManager->IsSoundDesignModeOn())
        record.id.factory = true;

    bool isCurrent = false;
    std::error_code error;
    // A hidden preset is matched through the playlist's current entry, any other through the
    // browser's current path.
    if (record.id.hidden)
        isCurrent = presetManager != nullptr && presetManager->GetCurrentPresetId().hidden &&
                    playlistController != nullptr &&
                    playlistController->GetEntryPath(playlistController->GetCurrentEntryIndex()) == old.filePath;
    else
        // Both spellings resolved: the current path may come through a link or "." segments.
        isCurrent = !model.currentPresetPath.empty() && fs::exists(fs::u8path(model.currentPresetPath), error) &&
                    GetCanonicalPathKey(model.currentPresetPath, true) == GetCanonicalPathKey(oldPath, true);

    // With two or more keys, an empty field generally means "leave as it is"; with one preset it
    // can mean "cleared".
    const bool multiple = edit.keys.size() >= 2;
    const std::string newName = edit.name.empty() ? record.id.name : edit.name;
    const bool bankChanged = !edit.packName.empty() && edit.packName != record.id.pack;
    // Names become file and folder names: refused before anything changes.
    if (!IsUsableFileName(newName) || (bankChanged && !IsUsableFileName(edit.packName)))
    {
        CLOG("Preset", CLog::kError, "Refused preset move, the name cannot be a file name: ", newName, " / ",
             edit.packName);
        return false;
    }

    record.id.name = newName;
    if (!edit.soundDesigner.empty())
        record.id.soundDesigner = edit.soundDesigner;
    std::int64_t artistKey = 0;
    // Take a preset with the artist "Ann" and an edit whose artist is empty. In a selection of
    // several, Ann stays and her key is looked up. For a single preset the last branch runs: the
    // artist becomes empty and the key 0. The explicit clear does the same for any number of
    // presets.
    if (edit.artistCleared)
        record.id.artist.clear();
    else if (edit.artist.empty() && (multiple || old.artist.empty()))
        artistKey = old.artist.empty() ? 0 : model.AddArtist(old.artist);
    else
    {
        record.id.artist = edit.artist;
        artistKey = edit.artist.empty() ? 0 : model.AddArtist(edit.artist);
    }
    if (!edit.typeName.empty())
        record.id.SetType(edit.typeName);
    // A type chosen bare drops the subtype; an empty subtype the selection
    // showed mixed is one left alone.
    const bool subtypeCleared = !edit.typeName.empty() && edit.subtypeName.empty() &&
                                !edit.IsMixed(PresetInfo::kSubtypeName) && !edit.IsMixed(PresetInfo::kSubtypeKey);
    if (!edit.subtypeName.empty() || subtypeCleared)
        record.id.SetSubtype(edit.subtypeName);
    // The values come from the database and not from the edit, so changed characteristics must be
    // linked there before this runs.
    if (characteristicsChanged)
        record.id.characteristics = linked;
    record.id.timestamp = static_cast<std::uint64_t>(model.Now());
    // Decided once for both places, so the file and the row get the comment together or not at
    // all. An empty comment clears it for a single preset and is ignored for several.
    const bool commentApplied = !multiple || !edit.comment.empty();
    if (commentApplied)
        record.id.comment = edit.comment;
    // Three states: empty leaves the like alone, "1" sets it, other text removes it.
    if (!multiple && !edit.favourite.empty())
        record.id.liked = edit.favourite == "1";
    if (bankChanged)
        record.id.pack = edit.packName;

    const fs::path dataRoot = model.GetDataRoot();
    const fs::path instrumentFolder = dataRoot / GetInstrumentFullName(record.id.instrumentType, true);
    // Without a change of bank the file stays in its folder and at most gets a new name. A user
    // preset moved to "Pads" goes to <instrument>/User/Pads; a hidden one keeps its folder even
    // then.
    fs::path folder = fs::u8path(oldPath).parent_path();
    if (bankChanged && !record.id.hidden)
        folder = instrumentFolder / (record.id.factory ? "Factory" : "User") / fs::u8path(record.id.pack);
    // Named as the library stores it: through the link of a folder kept behind one.
    const std::string targetKey = model.GetPathKey((folder / fs::u8path(record.id.name)).generic_u8string(), false);
    const fs::path target = fs::u8path(targetKey).lexically_normal();
    // Checked on the final, normalized target, since the bank and preset names have become part of
    // the path by now.
    if (!IsInsideFolder(dataRoot, target))
    {
        CLOG("Preset", CLog::kError, "Refused preset move outside the presets folder: ", target.generic_u8string());
        return false;
    }
    const bool moves = target.generic_u8string() != oldPath;
    if (moves && fs::exists(target, error) && !fs::equivalent(target, fs::u8path(oldPath), error))
    {
        CLOG("Preset", CLog::kError, "Refused preset move, another preset file is in the way: ",
             target.generic_u8string());
        return false;
    }
    // A failed write returns before the old file is removed and before the row is changed.
    if (!PresetData::WritePresetFile(target.generic_u8string(), record))
    {
        CLOG("Preset", CLog::kError, "Error Can't write preset File ", target.generic_u8string());
        return false;
    }
    if (moves)
    {
        fs::remove(fs::u8path(oldPath), error);
        if (error)
            CLOG("preset", CLog::kError, "Failed to remove ", oldPath, ": ", error.message());
    }
    const std::string targetText = target.generic_u8string();
    if (isCurrent)
    {
        // The loaded preset has to take the new identity and path, otherwise the browser would
        // keep pointing at the old name.
        PresetListEntry current;
        current.id = record.id;
        model.SetCurrentPreset(current, targetText, -1);
        if (presetManager != nullptr)
            presetManager->SetCurrentPresetDataWithType(record.id, record.id.instrumentType);
    }
    // The row gets the file's own modification time, so the two agree; the edit's timestamp stands
    // in when that time can't be read.
    const std::uint64_t time =
        GetFileModificationSeconds(targetText).value_or(static_cast<std::uint64_t>(record.id.timestamp));
    const std::uint32_t part1Type = record.id.GetPartInstrument(1);
    const std::uint32_t part2Type = record.id.GetPartInstrument(2);

    // Filled from the record as written where possible, and under the same conditions as the file
    // for the like and comment, so that row and file tell the same.
    PresetRowUpdate update;
    update.lastSave = time;
    update.soundDesigner = designerKey;
    update.artist = artistKey;
    if (!multiple && !edit.favourite.empty())
        update.favourite = edit.favourite == "1";
    if (commentApplied)
        update.comment = edit.comment;
    update.type = ParseKeyText(edit.typeKey);
    // A cleared subtype still needs a key: that of the empty subtype under the chosen type.
    // Otherwise the edit's key is used, if it holds one.
    update.subtype = subtypeCleared ? std::optional<std::int64_t>(model.AddSubtype(std::string(), edit.typeName))
                                    : ParseKeyText(edit.subtypeKey);
    // A bank given by name without a key gets its key from AddPack. In the other cases the edit's
    // key is parsed, and an absent one yields 0.
    update.pack = bankChanged && edit.packKey.empty() ? model.AddPack(edit.packName, record.id.factory)
                                                      : ParseKeyText(edit.packKey).value_or(0);
    // 0 only marks "no bank given" here, so it is taken out again before the update and can't
    // reach the row as a key.
    if (update.pack == 0)
        update.pack.reset();
    update.variation = ParseKeyText(edit.variationKey);
    update.name = record.id.name;
    update.filePath = targetText;
    update.mode = record.id.mode;
    update.instrumentType = record.id.instrumentType;
    update.part1Type = part1Type;
    update.part2Type = part2Type;
    // Type 0 gives the variation 0 without a lookup; another type has its unset variation resolved
    // to a key by the model.
    update.part1Variation = part1Type != 0 ? model.UpdateVariation(PresetBrowserModel::kUnsetPartVariation, part1Type, true) : 0;
    update.part2Variation = part2Type != 0 ? model.UpdateVariation(PresetBrowserModel::kUnsetPartVariation, part2Type, true) : 0;
    update.hidden = record.id.hidden;
    update.version = record.id.instrumentVersion;
    update.part1Version = record.id.GetPartVersion(1);
    update.part2Version = record.id.GetPartVersion(2);
    model.UpdatePreset(std::to_string(keyValue), update);

    // The tags are asked for by the new path, which works only after the row has been updated
    // above. The tag files still hold the old path and get it replaced.
    if (moves)
        for (const std::string& tag : model.GetPresetTags(targetText))
            tagList->ReplacePresetPath(tag, oldPath, targetText);
    MarkPresetsChangedHere();
    return true;
}

void PresetBrowserController::DeleteSelectedPresets()
{
    // The selected positions are turned into paths before the first delete, because positions
    // shift as the list shrinks while paths stay valid.
    const std::vector<std::string> paths = model.GetPresetPaths(model.selectedIndexes);
    if (paths.empty())
        return;
    std::int32_t current = model.currentIndex;
    for (const std::string& path : paths)
        DeletePreset(model.GetPresetKeyFromPath(path), path);
    RefreshPresetList(true, true);
    const auto count = static_cast<std::int32_t>(model.results.size());
    // The position is kept, which selects the preset that moved up into the gap. If the last of
    // five was deleted, 4 equals the new count and becomes 3. If the list is now empty, 0 becomes
    // -1 and nothing is loaded.
    if (current == count)
        --current;
    if (current >= 0 && current < count)
    {
        if (browserComponent != nullptr)
            browserComponent->SelectResult(current, ScrollOnResultSelection());
        LoadResultAtIndex(current);
    }
}

} // namespace Corvane::JuceCorvaneLib
