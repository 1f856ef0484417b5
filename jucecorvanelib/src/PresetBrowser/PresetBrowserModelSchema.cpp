// PresetBrowserModel: the schema version check run at construction and the
// creation of the tables and indexes.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetDatabaseSchema.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <sqlite3.h>

#include <strings.h>

#include <exception>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{

bool IsDamagedFileCode(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool ContainsNoCase(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& candidate : names)
    {
        if (strcasecmp(candidate.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

/** The names of the file's tables and indexes; false when unreadable. */
bool ReadSchemaNames(Database& database, std::vector<std::string>& names)
{
    StringListTarget target;
    if (database.execute("SELECT name FROM sqlite_master WHERE type IN ('table', 'index')", ReadStringListCallback,
                         &target) != SQLITE_OK)
        return false;
    names = std::move(target.texts);
    return true;
}

bool HasEveryTable(const std::vector<std::string>& names)
{
    for (const PresetDatabaseSchema::Table& table : PresetDatabaseSchema::Tables())
    {
        if (!ContainsNoCase(names, table.name))
            return false;
    }
    return true;
}

/** Whether every table and index of the schema exists. */
bool SchemaComplete(Database& database)
{
    std::vector<std::string> names;
    if (!ReadSchemaNames(database, names) || !HasEveryTable(names))
        return false;
    for (const PresetDatabaseSchema::Index& index : PresetDatabaseSchema::Indexes())
    {
        if (!ContainsNoCase(names, index.name))
            return false;
    }
    return true;
}

/** Indexes added to the schema after a file was made are built there, so
    its lookups do not read every row; a file missing tables is left to the
    version check. */
void CreateMissingIndexes(Database& database)
{
    std::vector<std::string> names;
    if (!ReadSchemaNames(database, names) || !HasEveryTable(names))
        return;
    for (const PresetDatabaseSchema::Index& index : PresetDatabaseSchema::Indexes())
    {
        if (!ContainsNoCase(names, index.name))
            database.execute(index.statement);
    }
}
} // namespace

int PresetBrowserModel::ReadSchemaVersion()
{
    std::string text;
    int result = database.execute("PRAGMA user_version", ReadSingleStringCallback, &text);
    if (IsDamagedFileCode(result))
    {
        // The database only caches the preset, tag and playlist files: a
        // damaged file is set aside and a new one is filled from them.
        database.ReplaceDamagedFile();
        text.clear();
        result = database.execute("PRAGMA user_version", ReadSingleStringCallback, &text);
    }
    return result == SQLITE_OK ? static_cast<int>(ParseLeadingInteger(text.c_str())) : -1;
}

void PresetBrowserModel::CheckSchemaVersion()
{
    if (!database.IsLoaded())
        return;
    // -1: the version could not be read; nothing is rebuilt on a guess.
    const int version = ReadSchemaVersion();
    if (version == 0)
        CreateTables();
    else if (version > 0 && version < PresetDatabaseSchema::kVersion && database.EmptyDatabase())
        CreateTables();

    std::uint64_t tables = 0;
    if (database.execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", ReadSingleUIntCallback,
                         &tables) == SQLITE_OK &&
        tables == 0)
        CreateTables();
    CreateMissingIndexes(database);
}

void PresetBrowserModel::CreateTables()
{
    try
    {
        ScopedTransaction transaction(database);
        if (transaction.Failed())
        {
            CLOG(kDatabaseLog, CLog::kError, "Tables not created correctly :(");
            return;
        }
        for (const PresetDatabaseSchema::Table& table : PresetDatabaseSchema::Tables())
        {
            CLOG(kDatabaseLog, CLog::kNotice, "Creating table ", table.label, " : ");
            database.execute(PresetDatabaseSchema::CreateStatement(table));
            CLOG(kDatabaseLog, CLog::kNotice, "-> success");
        }
        for (const PresetDatabaseSchema::Index& index : PresetDatabaseSchema::Indexes())
            database.execute(index.statement);

        // A failed statement must not leave a version stamp on a partial
        // schema: no later start would repair it.
        if (!SchemaComplete(database))
        {
            CLOG(kDatabaseLog, CLog::kError, "Tables not created correctly :(");
            return;
        }
        database.execute("PRAGMA user_version = " + std::to_string(PresetDatabaseSchema::kVersion));
        if (!transaction.Commit())
            CLOG(kDatabaseLog, CLog::kError, "Tables not created correctly :(");
    }
    catch (const std::exception&)
    {
        CLOG(kDatabaseLog, CLog::kNotice, "-> fail");
        throw;
    }
}

} // namespace Corvane::JuceCorvaneLib
