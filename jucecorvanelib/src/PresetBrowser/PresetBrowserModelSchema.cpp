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

#include <algorithm>
#include <exception>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Tries of the schema check's transaction while another connection writes. */
constexpr int kSchemaBeginAttempts = 10;

bool IsBusyCode(int code)
{
    return (code & 0xFF) == SQLITE_BUSY;
}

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

PresetBrowserModel::FileVerdict PresetBrowserModel::InspectFile()
{
    // The database only caches the preset, tag and playlist files: a file
    // that is damaged, or is not the instrument's, is set aside and a new
    // one is filled from them. Never emptied in place: it may be the only
    // copy of something.
    std::string versionText;
    int result = database.execute("PRAGMA user_version", ReadSingleStringCallback, &versionText);
    if (IsDamagedFileCode(result))
        return FileVerdict::kDamaged;
    if (IsBusyCode(result))
        return FileVerdict::kLocked;
    if (result != SQLITE_OK)
        return FileVerdict::kUnreadable;
    const long long version = ParseLeadingInteger(versionText.c_str());

    StringListTarget tables;
    result = database.execute("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                              ReadStringListCallback, &tables);
    if (IsDamagedFileCode(result))
        return FileVerdict::kDamaged;
    if (IsBusyCode(result))
        return FileVerdict::kLocked;
    if (result != SQLITE_OK)
        return FileVerdict::kUnreadable;
    if (tables.texts.empty())
        return FileVerdict::kUsable;

    // Every page the tables use, read once: what fits the start-up budget
    // (no index-to-table cross check).
    std::string check;
    result = database.execute("PRAGMA quick_check(1)", ReadSingleStringCallback, &check);
    if (IsBusyCode(result))
        return FileVerdict::kLocked;
    if (IsDamagedFileCode(result) || (result == SQLITE_OK && check != "ok"))
    {
        CLOG(kDatabaseLog, CLog::kError, "The preset database failed its check: ",
             check.empty() ? std::string(sqlite3_errstr(result)) : check);
        return FileVerdict::kDamaged;
    }

    bool unknown = false;
    for (const std::string& name : tables.texts)
        unknown = unknown || PresetDatabaseSchema::FindTable(name) == nullptr;
    const bool complete = HasEveryTable(tables.texts);
    if (unknown && (version < PresetDatabaseSchema::kVersion || !complete))
        return FileVerdict::kForeign;
    // A later version keeps its rows, but without the tables this version
    // reads it lists nothing and refuses every save.
    if (version >= PresetDatabaseSchema::kVersion && !complete)
    {
        CLOG(kDatabaseLog, CLog::kError, "The preset database of version ", version, " lacks tables of the schema");
        return FileVerdict::kDamaged;
    }
    return FileVerdict::kUsable;
}

bool PresetBrowserModel::CurrentSchemaInPlace()
{
    // Read without a lock: a file at the current version is never rebuilt,
    // so the common start needs no write lock (another instance may hold it
    // while it fills the database).
    std::string versionText;
    std::uint64_t tables = 0;
    return database.execute("PRAGMA user_version", ReadSingleStringCallback, &versionText) == SQLITE_OK &&
           ParseLeadingInteger(versionText.c_str()) >= PresetDatabaseSchema::kVersion &&
           database.execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", ReadSingleUIntCallback,
                            &tables) == SQLITE_OK &&
           tables > 0;
}

bool PresetBrowserModel::SetFileAside(FileVerdict verdict)
{
    if (beforeSetAside)
        beforeSetAside();
    const bool damaged = verdict == FileVerdict::kDamaged;
    const std::string keptAs = damaged ? database.ReplaceDamagedFile() : database.ReplaceForeignFile();
    if (keptAs.empty())
        return false; // another instance set it aside: its new file is open now
    LibraryNotice notice;
    notice.kind = damaged ? LibraryNotice::Kind::kDamagedSetAside : LibraryNotice::Kind::kForeignSetAside;
    notice.file = databasePath;
    notice.keptAs = keptAs;
    unrecordedNotices.push_back(notice);
    AddNotice(std::move(notice));
    return true;
}

namespace
{
constexpr const char* kNoticeRowPrefix = "Notice ";

const char* NoticeRowValue(LibraryNotice::Kind kind)
{
    return kind == LibraryNotice::Kind::kDamagedSetAside ? "damaged" : "foreign";
}

bool IsSetAsideKind(LibraryNotice::Kind kind)
{
    return kind == LibraryNotice::Kind::kDamagedSetAside || kind == LibraryNotice::Kind::kForeignSetAside;
}
} // namespace

void PresetBrowserModel::SyncRecordedNotices()
{
    if (!database.IsLoaded() || database.IsReadOnly())
        return;
    for (auto it = unrecordedNotices.begin(); it != unrecordedNotices.end();)
    {
        if (SetStatus(kNoticeRowPrefix + it->keptAs, NoticeRowValue(it->kind)) == SQLITE_OK)
            it = unrecordedNotices.erase(it);
        else
            ++it; // tried again at the next sync
    }
    StringListTarget rows;
    rows.columnCount = 2;
    if (database.execute("SELECT substr(name, ?), value FROM Status WHERE substr(name, 1, ?) = ?",
                         {static_cast<std::int64_t>(std::string(kNoticeRowPrefix).size() + 1),
                          static_cast<std::int64_t>(std::string(kNoticeRowPrefix).size()), kNoticeRowPrefix},
                         ReadStringListCallback, &rows) != SQLITE_OK)
        return;
    for (std::size_t i = 0; i + 1 < rows.texts.size(); i += 2)
    {
        LibraryNotice notice;
        notice.kind = rows.texts[i + 1] == "damaged" ? LibraryNotice::Kind::kDamagedSetAside
                                                     : LibraryNotice::Kind::kForeignSetAside;
        notice.file = databasePath;
        notice.keptAs = rows.texts[i];
        AddNotice(std::move(notice));
    }
}

void PresetBrowserModel::ForgetRecordedNotice(const LibraryNotice& notice)
{
    if (!IsSetAsideKind(notice.kind))
        return;
    unrecordedNotices.erase(std::remove(unrecordedNotices.begin(), unrecordedNotices.end(), notice),
                            unrecordedNotices.end());
    database.execute("DELETE FROM Status WHERE name = ?", {kNoticeRowPrefix + notice.keptAs});
}

void PresetBrowserModel::ReplaceDamagedDatabase()
{
    SetFileAside(FileVerdict::kDamaged);
    CreateTables();
    SyncRecordedNotices();
}

void PresetBrowserModel::NoteHeldElsewhere()
{
    if (heldNoticeGiven)
        return;
    heldNoticeGiven = true;
    LibraryNotice notice;
    notice.kind = LibraryNotice::Kind::kHeldElsewhere;
    notice.file = databasePath;
    AddNotice(std::move(notice));
}

void PresetBrowserModel::WithdrawHeldNotice()
{
    heldNoticeGiven = false;
    const std::lock_guard<std::mutex> lock(noticeMutex);
    notices.erase(std::remove_if(notices.begin(), notices.end(),
                                 [](const LibraryNotice& notice) {
                                     return notice.kind == LibraryNotice::Kind::kHeldElsewhere;
                                 }),
                  notices.end());
    noticesPending = !notices.empty();
}

void PresetBrowserModel::AddNotice(LibraryNotice notice)
{
    const std::lock_guard<std::mutex> lock(noticeMutex);
    if (std::find(notices.begin(), notices.end(), notice) == notices.end())
        notices.push_back(std::move(notice));
    noticesPending = !notices.empty();
}

std::vector<LibraryNotice> PresetBrowserModel::TakeNotices()
{
    const std::lock_guard<std::mutex> lock(noticeMutex);
    std::vector<LibraryNotice> taken;
    taken.swap(notices);
    noticesPending = false;
    return taken;
}

void PresetBrowserModel::CheckSchemaVersion()
{
    if (!database.IsLoaded())
        return;
    const FileVerdict verdict = InspectFile();
    if (database.IsReadOnly())
    {
        // Nothing can be repaired or created: what can be read is shown.
        LibraryNotice notice;
        notice.kind = LibraryNotice::Kind::kReadOnly;
        notice.file = databasePath;
        notice.reason = Database::DescribeWriteBlock(database.GetWriteBlock());
        AddNotice(std::move(notice));
        return;
    }
    if (verdict == FileVerdict::kLocked)
    {
        // Nothing is judged on a file another program holds: tried again.
        schemaPending = true;
        return;
    }
    if ((verdict == FileVerdict::kDamaged || verdict == FileVerdict::kForeign) && !SetFileAside(verdict))
    {
        // The file another instance made in its place is judged afresh.
        CheckSchemaVersion();
        return;
    }
    // Only a file known to be ours is switched to the write-ahead journal.
    database.UseWriteAheadLog();
    if (CurrentSchemaInPlace())
    {
        CreateMissingIndexes(database);
        return;
    }

    // The version is read under the write lock that creates the tables: a
    // second instance starting at the same time waits, then finds them.
    bool emptied = false;
    {
        ScopedTransaction transaction(database);
        // Another instance may hold the lock for a while (filling the
        // database on a loaded disk): waited for, not given up on.
        for (int attempt = 1; attempt < kSchemaBeginAttempts && transaction.Failed() &&
                              IsBusyCode(transaction.BeginResult()) && database.WaitsForLocks();
             ++attempt)
            transaction.BeginAgain();
        if (transaction.Failed() && IsBusyCode(transaction.BeginResult()) && !database.WaitsForLocks())
        {
            schemaPending = true;
            return;
        }
        if (transaction.Failed())
        {
            CLOG(kDatabaseLog, CLog::kError, "Tables not created correctly :(");
            return;
        }
        std::string versionText;
        if (database.execute("PRAGMA user_version", ReadSingleStringCallback, &versionText) != SQLITE_OK)
            return; // -1: nothing is rebuilt on a guess
        const long long version = ParseLeadingInteger(versionText.c_str());
        std::uint64_t tables = 0;
        if (database.execute("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", ReadSingleUIntCallback,
                             &tables) != SQLITE_OK)
            return;
        bool create = version == 0 || tables == 0;
        if (!create && version > 0 && version < PresetDatabaseSchema::kVersion)
        {
            CLOG(kDatabaseLog, CLog::kNotice, "EmptyDatabase");
            emptied = database.DropEverything();
            create = emptied;
        }
        if (create && CreateTablesInTransaction() && !transaction.Commit())
            CLOG(kDatabaseLog, CLog::kError, "Tables not created correctly :(");
    }
    if (emptied)
        database.execute("VACUUM");
    CreateMissingIndexes(database);
}

void PresetBrowserModel::CreateTables()
{
    ScopedTransaction transaction(database);
    if (transaction.Failed())
    {
        CLOG(kDatabaseLog, CLog::kError, "Tables not created correctly :(");
        return;
    }
    if (CreateTablesInTransaction() && !transaction.Commit())
        CLOG(kDatabaseLog, CLog::kError, "Tables not created correctly :(");
}

bool PresetBrowserModel::CreateTablesInTransaction()
{
    try
    {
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
            return false;
        }
        database.execute("PRAGMA user_version = " + std::to_string(PresetDatabaseSchema::kVersion));
        return true;
    }
    catch (const std::exception&)
    {
        CLOG(kDatabaseLog, CLog::kNotice, "-> fail");
        throw;
    }
}

} // namespace Corvane::JuceCorvaneLib
