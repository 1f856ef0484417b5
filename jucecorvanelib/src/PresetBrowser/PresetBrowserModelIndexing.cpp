// PresetBrowserModel: the Preset_Id row of one preset file (insert,
// update, the single-preset path that chooses between them), the rows that
// hang on its key (metadata, characteristic links) and its removal.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Keeps the Preset_Id row of a preset file, and the rows that refer to its key, in step with the
// preset's identity data. AddOrUpdatePreset is the single-preset path: it opens a transaction if
// none is running, lets IndexPreset create the rows the preset refers to and then update or insert
// the preset itself, and finally links the characteristics. Both write paths end in
// SetPresetMetadata, which replaces the metadata rows. Keys travel as text between these methods
// and are parsed before they are bound, and a returned key of 0 means failure. DeletePreset
// removes the dependent rows before the preset row.
struct StoredRow
{
    // Stays empty when the path has no row; IndexPreset chooses between update and insert by this.
    std::string key;
    std::string hidden;
};

/** Rows (key_id, hide_in_browser); the last row wins. */
int ReadStoredRow(void* data, int columnCount, char** columnTexts, char**)
{
    // Returning 0 lets the query go on, so a result of another shape is skipped and the row stays
    // as it was.
    if (columnCount != 2)
        return 0;
    auto& row = *static_cast<StoredRow*>(data);
    // A NULL column arrives as a null pointer, which must not be assigned to a std::string; it is
    // stored as empty text.
    row.key = columnTexts[0] != nullptr ? columnTexts[0] : "";
    row.hidden = columnTexts[1] != nullptr ? columnTexts[1] : "";
    return 0;
}

// A stored path keeps its row, so the key and everything hanging on it
// (links, tags, playlist places, featured entries) survive re-indexing.
const std::string kUpsertPresetRow =
    "INSERT INTO Preset_Id (name, type, type_v2, subtype_v2, instrument_key, sound_designer, artist, pack, "
    "instrument_variation_key_id, file_path, time_last_save, comment, mode, instrument_key_part1, "
    "instrument_key_part2, instrument_variation_part1_key_id, instrument_variation_part2_key_id, "
    "instrument_version, instrument_version_part1, instrument_version_part2, favorite, hide_in_browser) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
    "ON CONFLICT(file_path) DO UPDATE SET name = excluded.name, type = excluded.type, type_v2 = excluded.type_v2, "
    "subtype_v2 = excluded.subtype_v2, instrument_key = excluded.instrument_key, "
    "sound_designer = excluded.sound_designer, artist = excluded.artist, pack = excluded.pack, "
    "instrument_variation_key_id = excluded.instrument_variation_key_id, time_last_save = excluded.time_last_save, "
    "comment = excluded.comment, mode = excluded.mode, instrument_key_part1 = excluded.instrument_key_part1, "
    "instrument_key_part2 = excluded.instrument_key_part2, "
    "instrument_variation_part1_key_id = excluded.instrument_variation_part1_key_id, "
    "instrument_variation_part2_key_id = excluded.instrument_variation_part2_key_id, "
    "instrument_version = excluded.instrument_version, "
    "instrument_version_part1 = excluded.instrument_version_part1, "
    "instrument_version_part2 = excluded.instrument_version_part2, favorite = excluded.favorite, "
    "hide_in_browser = excluded.hide_in_browser "
    "RETURNING key_id";
} // namespace

// Fills an update that overwrites nearly the whole row. Name and file path are left unset, and
// UpdatePreset skips them while they are empty, so a caller that wants them written sets them
// afterwards, as IndexPreset does.
PresetRowUpdate PresetRowUpdate::FromIdentity(const PresetDataId& identity, const PresetRowKeys& keys,
                                              std::uint64_t lastSave, bool hidden)
{
    PresetRowUpdate update;
    update.lastSave = lastSave;
    update.soundDesigner = keys.soundDesigner;
    update.artist = keys.artist;
    update.favourite = identity.liked;
    update.comment = identity.comment;
    update.type = keys.type;
    update.subtype = keys.subtype;
    update.pack = keys.pack;
    update.variation = keys.variation;
    update.mode = identity.mode;
    update.instrumentType = identity.instrumentType;
    update.part1Type = identity.GetPartInstrument(1);
    update.part2Type = identity.GetPartInstrument(2);
    update.part1Variation = keys.part1Variation;
    update.part2Variation = keys.part2Variation;
    update.hidden = hidden;
    update.version = identity.instrumentVersion;
    update.part1Version = identity.GetPartVersion(1);
    update.part2Version = identity.GetPartVersion(2);
    // Only the address is kept: the identity must outlive the update, or UpdatePreset would read a
    // dangling pointer.
    update.metadata = &identity.metadata;
    return update;
}

// Returns the modification time in seconds since the epoch, or nothing when the path is empty or
// stat fails, so that the caller picks the fallback.
std::optional<std::uint64_t> GetFileModificationSeconds(const std::string& path)
{
    struct stat status{};
    // A time before 1970 is refused because the unsigned cast would turn -1 into
    // 18446744073709551615, a date far in the future.
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || status.st_mtime < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_mtime);
}

// Creates the rows the preset refers to, then writes the preset row with their keys. It opens no
// transaction and does not link the characteristics; AddOrUpdatePreset does both around this call.
std::int64_t PresetBrowserModel::IndexPreset(const PresetDataId& identity, const std::string& path,
                                             std::uint64_t lastSave)
{
    // One key per file however it is named ("dir/./p", a link): the lookup,
    // the insert and the update all use the same key.
    const std::string pathKey = GetPathKey(path, true);
    // Checked before the first write, so a path without a key leaves no instrument, pack or artist
    // rows behind.
    if (pathKey.empty())
        return 0;
    const std::uint32_t part1Type = identity.GetPartInstrument(1);
    const std::uint32_t part2Type = identity.GetPartInstrument(2);
    AddInstrument(identity.instrumentType);
    AddInstrument(part1Type);
    AddInstrument(part2Type);

    // These calls come before the preset row is written because their results are the keys stored
    // in it. legacyType is not set here and keeps its default.
    PresetRowKeys keys;
    keys.pack = AddPack(identity.pack, identity.factory);
    keys.soundDesigner = AddSoundDesigner(identity.soundDesigner);
    keys.artist = AddArtist(identity.artist);
    keys.type = AddTypeV2(identity.GetType());
    keys.subtype = AddSubtype(identity.GetSubtype(), identity.GetType());
    keys.variation = UpdateVariation(identity.variationIndex, identity.instrumentType, false);
    // Both parts ask for kUnsetPartVariation; the identity's variationIndex is used for the main
    // instrument alone.
    keys.part1Variation = UpdateVariation(kUnsetPartVariation, part1Type, false);
    keys.part2Variation = UpdateVariation(kUnsetPartVariation, part2Type, false);

    StoredRow stored;
    // A failed query must not pass for "no row": the insert path would then meet the existing path
    // and overwrite its hidden flag through the conflict clause.
    if (database.execute("SELECT key_id, hide_in_browser FROM Preset_Id WHERE file_path = ?", {pathKey},
                         ReadStoredRow, &stored) != SQLITE_OK)
        return 0;
    std::int64_t key = 0;
    if (!stored.key.empty())
    {
        // An existing row keeps its stored visibility: "0" stays visible, and other text,
        // including the empty text of a NULL, counts as hidden. For a new row the flag comes from
        // GetPlaylistPreset() instead, so re-indexing does not reset a flag changed since the
        // insert.
        PresetRowUpdate update = PresetRowUpdate::FromIdentity(identity, keys, lastSave, stored.hidden != "0");
        update.name = identity.name;
        update.filePath = pathKey;
        // If the update fails, key stays 0 and the caller sees the failure.
        if (UpdatePreset(stored.key, update))
            key = ParseLeadingInteger(stored.key.c_str());
    }
    else
        key = WritePresetRow(identity, keys, pathKey, lastSave, identity.GetPlaylistPreset() != 0);
    // Adds the characteristics themselves, not the links to this preset; the link step needs their
    // keys to exist.
    AddCharacteristics(identity.characteristics);
    return key;
}

// Returns the preset's key, or 0 when the database is not loaded or a step checked here fails. An
// early return leaves an own transaction uncommitted, and its destructor then rolls it back.
std::int64_t PresetBrowserModel::AddOrUpdatePreset(const PresetDataId& identity, const std::string& path,
                                                   std::uint64_t lastSave)
{
    if (!database.IsLoaded())
        return 0;
    // A lastSave of 0 stands for unknown: the file's modification time is used, or the current
    // time if that cannot be read.
    if (lastSave == 0)
        lastSave = GetFileModificationSeconds(path).value_or(static_cast<std::uint64_t>(Now()));
    // Inside the population's transaction the rows join it; otherwise the
    // preset's rows commit together or not at all.
    std::optional<ScopedTransaction> transaction;
    if (!database.InTransaction())
    {
        transaction.emplace(database);
        if (transaction->Failed())
        {
            CLOG(kDatabaseLog, CLog::kError, "Preset not indexed, the database is not writable: ", path);
            return 0;
        }
    }
    const std::int64_t key = IndexPreset(identity, path, lastSave);
    if (key <= 0)
        return 0;
    // The key cache is loaded after IndexPreset because that call may just have added
    // characteristics; an older cache would lack them and the link would be refused.
    LinkPresetToCharacteristics(std::to_string(key), identity.characteristics, LoadCharacteristicKeys());
    // The optional is empty when the caller already had a transaction, and the commit is then the
    // caller's.
    if (transaction && !transaction->Commit())
        return 0;
    return key;
}

// Turns the path into its key and leaves the rest to WritePresetRow, which expects a path already
// in that form. A file that already has a row is updated under its old key rather than refused.
std::int64_t PresetBrowserModel::InsertPreset(const PresetDataId& identity, const PresetRowKeys& keys,
                                              const std::string& path, std::uint64_t lastSave, bool hidden)
{
    const std::string pathKey = GetPathKey(path, true);
    return pathKey.empty() ? 0 : WritePresetRow(identity, keys, pathKey, lastSave, hidden);
}

// The value list must follow the column order of kUpsertPresetRow, 22 of each: a swapped pair
// would still bind and would store values in the wrong columns.
std::int64_t PresetBrowserModel::WritePresetRow(const PresetDataId& identity, const PresetRowKeys& keys,
                                                const std::string& pathKey, std::uint64_t lastSave, bool hidden)
{
    // Filled by the RETURNING clause, which yields the key both for a new row and for one updated
    // on conflict.
    std::string key;
    const int result = database.execute(
        kUpsertPresetRow,
        {identity.name, keys.legacyType, keys.type, keys.subtype, identity.instrumentType, keys.soundDesigner,
         keys.artist, keys.pack, keys.variation, pathKey, std::to_string(lastSave), identity.comment, identity.mode,
         identity.GetPartInstrument(1), identity.GetPartInstrument(2), keys.part1Variation, keys.part2Variation,
         identity.instrumentVersion, identity.GetPartVersion(1), identity.GetPartVersion(2), identity.liked, hidden},
        ReadSingleStringCallback, &key);
    if (result != SQLITE_OK || key.empty())
        return 0;
    // The row is already written at this point; returning 0 tells a caller that holds a
    // transaction not to commit it.
    if (!SetPresetMetadata(key, identity.metadata))
        return 0;
    return ParseLeadingInteger(key.c_str());
}

// Builds an UPDATE from the fields that are set. Optionals without a value and empty names, paths
// and versions leave their columns alone, but the instrument keys, part variations and hidden flag
// are written on each call, so a caller must fill them even for a small change. The legacy column
// "type" is not touched.
bool PresetBrowserModel::UpdatePreset(const std::string& key, const PresetRowUpdate& update)
{
    const std::optional<std::int64_t> keyValue = ParseKeyTextOrLog(key);
    if (!keyValue)
        return false;
    // The save time is written unconditionally, so the SET list has a first entry and each later
    // one can start with a comma.
    std::string sql = "UPDATE Preset_Id SET time_last_save = ?";
    std::vector<SqlValue> values{std::to_string(update.lastSave)};
    // Adds the column text and its value together, which keeps the placeholders and the bound
    // values in the same order. Column names go into the SQL as they are, so pass literals; values
    // are bound.
    const auto set = [&](const char* column, SqlValue value) {
        sql += ", ";
        sql += column;
        sql += " = ?";
        values.push_back(std::move(value));
    };
    if (update.soundDesigner)
        set("sound_designer", *update.soundDesigner);
    if (update.artist)
        set("artist", *update.artist);
    if (update.favourite)
        set("favorite", *update.favourite);
    // An optional holding an empty text does clear the comment, unlike the name below, where empty
    // means "leave as it is".
    if (update.comment)
        set("comment", *update.comment);
    if (update.type)
        set("type_v2", *update.type);
    if (update.subtype)
        set("subtype_v2", *update.subtype);
    if (update.pack)
        set("pack", *update.pack);
    if (update.variation)
        set("instrument_variation_key_id", *update.variation);
    if (!update.name.empty())
        set("name", update.name);
    if (!update.filePath.empty())
        set("file_path", update.filePath);
    if (update.mode)
        set("mode", *update.mode);
    set("instrument_key", update.instrumentType);
    set("instrument_key_part1", update.part1Type);
    set("instrument_key_part2", update.part2Type);
    set("instrument_variation_part1_key_id", update.part1Variation);
    set("instrument_variation_part2_key_id", update.part2Variation);
    set("hide_in_browser", update.hidden);
    if (!update.version.empty())
        set("instrument_version", update.version);
    if (!update.part1Version.empty())
        set("instrument_version_part1", update.part1Version);
    if (!update.part2Version.empty())
        set("instrument_version_part2", update.part2Version);
    sql += " WHERE key_id = ?";
    // Appended last because the placeholder of the WHERE clause is the last one in the statement.
    values.emplace_back(*keyValue);
    if (database.execute(sql, values) != SQLITE_OK)
        return false;
    // A null pointer leaves the metadata rows alone, while an empty map deletes them.
    return update.metadata == nullptr || SetPresetMetadata(key, *update.metadata);
}

// Replaces the preset's whole metadata set: names absent from the map are gone afterwards. The
// delete and the insert are separate statements, so they are atomic only inside a caller's
// transaction.
bool PresetBrowserModel::SetPresetMetadata(const std::string& key, const std::map<std::string, std::string>& metadata)
{
    const std::optional<std::int64_t> keyValue = ParseKeyTextOrLog(key);
    if (!keyValue)
        return false;
    if (database.execute("DELETE FROM Preset_Metadata WHERE preset_key = ?", {*keyValue}) != SQLITE_OK)
        return false;
    // With nothing to insert, the delete alone is the complete result; the INSERT text would have
    // no rows to follow VALUES.
    if (metadata.empty())
        return true;
    std::vector<SqlValue> values;
    values.reserve(metadata.size() * 3);
    // Flattens the map into one list, three values per row: two entries give six values. The 3
    // passed to InsertRows must match this grouping.
    for (const auto& [name, value] : metadata)
        values.insert(values.end(), {*keyValue, name, value});
    return database.InsertRows("INSERT OR REPLACE INTO Preset_Metadata (preset_key, name, value) VALUES ", 3,
                               values) == SQLITE_OK;
}

// Replaces the preset's characteristic links with those in the map, which goes from a type to its
// names. The cache must already hold a key for each pair, or the call returns false and the old
// links stay.
bool PresetBrowserModel::LinkPresetToCharacteristics(
    const std::string& key, const std::map<std::string, std::vector<std::string>>& characteristics,
    const CharacteristicKeyCache& cache)
{
    const std::optional<std::int64_t> keyValue = ParseKeyTextOrLog(key);
    if (!keyValue)
        return false;
    // Every pair is looked up before anything changes: a preset never ends
    // up with part of its characteristics.
    std::vector<SqlValue> values;
    for (const auto& [type, names] : characteristics)
    {
        for (const std::string& name : names)
        {
            // The cache is keyed by name first and type second, the reverse of the nesting in the
            // map.
            const auto found = cache.find({name, type});
            // A stored key of 0 counts as missing, like a pair that is not in the cache.
            if (found == cache.end() || found->second == 0)
            {
                CLog::GetInstance().ConditionFailed(
                    kDatabaseLog, "characteristic in cache", __FILE__, __LINE__,
                    "[Corvane::JuceCorvaneLib::PresetBrowserModel::LinkPresetToCharacteristics] Some "
                    "characteristics are missing in the database: ",
                    name, " (", type, ")");
                return false;
            }
            values.insert(values.end(), {*keyValue, found->second});
        }
    }
    if (database.execute("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {*keyValue}) != SQLITE_OK)
        return false;
    // An empty list means the preset has no characteristics, and the delete has already done the
    // work. OR IGNORE skips a row that would break a uniqueness constraint instead of failing the
    // whole insert.
    return values.empty() ||
           database.InsertRows("INSERT OR IGNORE INTO Preset_Characteristics (preset_key, characteristic_key) VALUES ",
                               2, values) == SQLITE_OK;
}

// Pass false for ownTransaction when the caller handles the transaction; the deletes then run
// directly, and after a false return it is up to the caller to undo those that succeeded.
bool PresetBrowserModel::DeletePreset(const std::string& key, bool ownTransaction)
{
    const std::optional<std::int64_t> keyValue = ParseKeyText(key);
    if (!keyValue)
    {
        CLOG(kDatabaseLog, CLog::kError, "DeletePreset refused, not a preset key: '", key, "'");
        return false;
    }
    std::optional<ScopedTransaction> transaction;
    if (ownTransaction)
    {
        transaction.emplace(database); // joins (and logs) a transaction the thread already holds
        if (transaction->Failed())
            return false;
    }
    // SQLite hands the highest freed key to the next row: whatever still
    // names this key would attach itself to the next preset inserted.
    static const char* const kStatements[] = {
        "DELETE FROM Preset_Characteristics WHERE preset_key = ?",
        "DELETE FROM Preset_Metadata WHERE preset_key = ?",
        "DELETE FROM Preset_Tags_V2 WHERE preset_key = ?",
        "DELETE FROM Playlist_Presets WHERE preset_key = ?",
        "DELETE FROM Featured WHERE preset_key = ?",
        "DELETE FROM Preset_Id WHERE key_id = ?",
    };
    // The preset row goes last, after the rows that refer to it, and each statement takes the same
    // key as its single parameter.
    for (const char* statement : kStatements)
    {
        if (database.execute(statement, {*keyValue}) != SQLITE_OK)
            return false; // an own transaction rolls back
    }
    // Commits only a transaction begun here. Without an own one, or after joining an outer one,
    // the deletes become final with the surrounding transaction, if there is one.
    return !transaction || !transaction->Begun() || transaction->Commit();
}

} // namespace Corvane::JuceCorvaneLib
