// PresetBrowserController: removing the rows of preset files that vanished
// and the rows nothing refers to any more.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/PresetBrowser/PresetKeyText.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <filesystem>
#include <map>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{

using KeyAndPath = std::pair<std::string, std::string>;

/** Rows of exactly (key_id, file_path). */
int ReadKeyAndPathRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount == 2)
        static_cast<std::vector<KeyAndPath>*>(data)->emplace_back(columnTexts[0] != nullptr ? columnTexts[0] : "",
                                                                  columnTexts[1] != nullptr ? columnTexts[1] : "");
    return 0;
}

bool IsMissing(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
        return true;
    if (error)
        throw fs::filesystem_error("Cannot read the status of a preset file", path, error);
    return false;
}

/** The path lies below the folder (both in their stored "/" form). */
bool IsBelow(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

/** The folder whose listing tells that a missing file is really gone: its
    instrument folder below the data root, else the folder that held it. */
fs::path InstrumentFolderOf(const fs::path& file, const fs::path& root)
{
    const fs::path relative = file.lexically_relative(root);
    if (!root.empty() && !relative.empty() && *relative.begin() != ".." && relative.begin() != relative.end())
        return root / *relative.begin();
    return file.parent_path();
}
} // namespace

void PresetBrowserController::RemoveMissingPresetFiles()
{
    Database& database = model.GetDatabase();
    const InstrumentFilter filter = BuildInstrumentCondition(model.selectedInstrumentKeys, true);
    const long long count = database.QueryInt(
        filter.withClause + "SELECT COUNT(*) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE " +
        filter.condition);
    std::vector<KeyAndPath> rows;
    rows.reserve(static_cast<std::size_t>(std::max(0LL, count)));
    database.execute(filter.withClause +
                         "SELECT pi.key_id, pi.file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack "
                         "WHERE " +
                         filter.condition + " ORDER BY pi.file_path",
                     ReadKeyAndPathRow, &rows);

    // A file counts as gone only when its instrument folder can be listed:
    // an unreachable folder (unmounted, unreadable) must not empty the library.
    std::map<fs::path, bool> listable;
    std::string missing;
    const std::string root = model.GetDataRoot().generic_u8string();
    for (const auto& [key, path] : rows)
    {
        // An instance going away must not wait for every file's status.
        if (abortPopulation)
            return;
        // A row of another folder came with a database copied from a home
        // that moved (its old folder may still exist): not this library's,
        // and listing it would show every preset twice.
        const bool foreign = !root.empty() && !IsBelow(path, root) && !model.IsInLibrary(path);
        const fs::path file = fs::u8path(path);
        if (foreign)
        {
            if (const std::optional<std::int64_t> value = ParseKeyText(key))
                missing += (missing.empty() ? "" : ", ") + std::to_string(*value);
            continue;
        }
        if (!IsMissing(file))
            continue;
        const fs::path folder = InstrumentFolderOf(file, model.GetDataRoot());
        auto known = listable.find(folder);
        if (known == listable.end())
        {
            std::error_code error;
            const fs::directory_iterator listing(folder, error);
            known = listable.emplace(folder, !error).first;
            if (error)
                CLOG(kDatabaseLog, CLog::kWarning, "Preset folder not reachable, its rows are kept: ",
                     folder.generic_u8string());
        }
        if (!known->second)
            continue;
        if (const std::optional<std::int64_t> value = ParseKeyText(key))
            missing += (missing.empty() ? "" : ", ") + std::to_string(*value);
    }
    if (!missing.empty())
    {
        std::optional<ScopedTransaction> transaction;
        if (!populating)
            transaction.emplace(database);
        database.execute("DELETE FROM `Preset_Id` WHERE key_id IN (" + missing + ")");
        if (transaction)
            transaction->Commit();
    }
    RemoveUnusedDatabaseEntries(true);
    IncrementUpdateCounter();
}

void PresetBrowserController::RemoveUnusedDatabaseEntries(bool ownTransaction)
{
    std::optional<ScopedTransaction> transaction;
    if (ownTransaction && !populating)
        transaction.emplace(model.GetDatabase());
    struct Unreferenced
    {
        const char* table;
        const char* keyColumn;
        const char* referencingColumn;
        const char* referencingTable;
        const char* extraCondition;
    };
    static const Unreferenced kRows[] = {
        {"Packs", "key_id", "pack", "Preset_Id", "factory = 0"},
        {"Types", "key_id", "type", "Preset_Id", ""},
        {"Types_V2", "key_id", "type_v2", "Preset_Id", ""},
        {"Subtypes_V2", "key_id", "subtype_v2", "Preset_Id", ""},
        {"Sound_designers", "key_id", "sound_designer", "Preset_Id", ""},
        {"Artists", "key_id", "artist", "Preset_Id", ""},
        {"Characteristics", "key_id", "characteristic_key", "Preset_Characteristics", ""},
        {"Characteristics_Types", "key_id", "type_key", "Characteristics", ""},
        {"Preset_Tags_V2", "tag_key", "key_id", "Tags_V2", ""},
        // A deleted preset's tags go too: a new preset given its key must not inherit them.
        {"Preset_Tags_V2", "preset_key", "key_id", "Preset_Id", ""},
        {"Preset_Metadata", "preset_key", "key_id", "Preset_Id", ""},
        {"Preset_Characteristics", "preset_key", "key_id", "Preset_Id", ""},
        {"Variations", "instrument_id", "key_id", "Instruments", ""},
    };
    for (const Unreferenced& row : kRows)
        model.DeleteUnreferencedRows(row.table, row.referencingColumn, row.referencingTable, row.extraCondition,
                                     row.keyColumn);
    if (transaction)
        transaction->Commit();
}

} // namespace Corvane::JuceCorvaneLib
