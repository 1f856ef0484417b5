// Database: opening and closing, per-thread connections, checkpoints,
// emptying and replacing a damaged file.
#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include "jucecorvanelib/src/PresetBrowser/DatabaseError.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseLog.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{

/** An identifier read from the database, quoted for a statement. */
std::string QuoteIdentifier(const std::string& name)
{
    // Doubles each quote inside the name, as SQL requires: a"b becomes "a""b". Without this, such
    // a name would end the identifier early and break the DROP statement built from it.
    std::string quoted = "\"";
    for (const char c : name)
    {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

/** "file:" URI of an absolute or relative path for SQLite's immutable open. */
std::string ImmutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (const char c : path)
    {
        // In a URI these three begin an escape, the query and the fragment, so they are written as
        // hex: a#1.db becomes file:a%231.db?immutable=1. Left as they are, they would cut the path
        // short.
        if (c == '%' || c == '?' || c == '#')
        {
            static const char* const kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        }
        else
            uri += c;
    }
    return uri + "?immutable=1";
}

/** A statement that reads the schema page; 0 when the file can be read. */
int ProbeRead(sqlite3* connection)
{
    // Opening a database does not yet read its content, so damage or a lock shows only at the
    // first real read, which this forces.
    return sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

std::string FolderOf(const std::string& path)
{
    // A bare file name has no parent path; "." then stands for the working directory, as the
    // checks need a folder to ask about.
    const std::filesystem::path parent = std::filesystem::u8path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.u8string();
}

/** The effective user (not the real one) may write there. */
bool MayWrite(const std::string& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool DiskFull(const std::string& folder)
{
    struct statvfs stats{};
    // A failed query counts as not full, so callers fall back to their other reason.
    return ::statvfs(folder.c_str(), &stats) == 0 && stats.f_bavail == 0;
}

/** Why the probe's failure means the file cannot be written; kNone when it
    is no such failure (damage, a busy file: the caller's business). */
Database::WriteBlock RefusalOf(int result, const std::string& path)
{
    // Keeps the primary code in the low byte, so extended codes land in the same cases:
    // SQLITE_IOERR_READ is 266 and becomes 10, SQLITE_IOERR.
    switch (result & 0xFF)
    {
    case SQLITE_READONLY:
        // If the folder can be written, the refusal must come from the file itself.
        return MayWrite(FolderOf(path)) ? Database::WriteBlock::kReadOnlyFile : Database::WriteBlock::kReadOnlyFolder;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return Database::WriteBlock::kReadOnlyFolder;
    case SQLITE_FULL:
        return Database::WriteBlock::kDiskFull;
    case SQLITE_IOERR:
        return DiskFull(FolderOf(path)) ? Database::WriteBlock::kDiskFull : Database::WriteBlock::kDiskError;
    default:
        return Database::WriteBlock::kNone;
    }
}

std::string LocalTimeStamp()
{
    // Precise to the second only, so two calls can give the same text; ReplaceFile adds a counter
    // for that case.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}
} // namespace

const char* Database::DescribeWriteBlock(WriteBlock block)
{
    switch (block)
    {
    case Database::WriteBlock::kReadOnlyFile:
        return "the database file is write-protected";
    case Database::WriteBlock::kReadOnlyFolder:
        return "its folder cannot be written";
    case Database::WriteBlock::kDiskFull:
        return "the disk is full";
    case Database::WriteBlock::kDiskError:
        return "the disk refused to write";
    case Database::WriteBlock::kNone:
        break;
    }
    return "";
}

Database::Database(const std::string& path, JournalSwitch journalSwitch, LockWait lockWait)
    : mPath(path), mJournalSwitch(journalSwitch), mWaitForLocks(lockWait == LockWait::kWait)
{
    // An object without a path stays unloaded: GetConnection gives null and the methods that test
    // mLoaded return early.
    if (mPath.empty())
        return;
    // Set before opening, because the steps inside openDatabase, such as UseWriteAheadLog, do
    // nothing while it is false. A failure takes it back.
    mLoaded = true;
    try
    {
        openDatabase(mPath);
    }
    catch (...)
    {
        mLoaded = false;
        throw;
    }
}

Database::~Database()
{
    CloseAll();
}

void Database::CloseAll()
{
    std::unordered_map<std::thread::id, sqlite3*> threadConnections;
    {
        // The map is emptied under the lock but the handles are closed outside it, since closing
        // can take time and other threads need the mutex for GetConnection.
        const std::lock_guard<std::mutex> lock(mConnectionMutex);
        threadConnections.swap(mThreadConnections);
    }
    sqlite3_close_v2(mMainConnection);
    mMainConnection = nullptr;
    for (const auto& [thread, handle] : threadConnections)
        sqlite3_close_v2(handle);
    // These records use connection addresses as keys. A later connection may get the same address
    // and would seem to hold a transaction already if they stayed.
    const std::lock_guard<std::mutex> lock(mTransactionMutex);
    mOpenTransactions.clear();
    mWholeEdits.clear();
}

void Database::OpenConnection(const std::string& path, sqlite3*& handle, int timeoutMs)
{
    sqlite3* opened = nullptr;
    // Full mutex mode lets several threads use one connection, which happens with the main one:
    // each thread without its own falls back to it.
    int flags = SQLITE_OPEN_FULLMUTEX;
    // The flags follow mWriteBlock and mImmutable, so both must be set before the call. With a
    // write block the file is neither written nor created.
    flags |= mWriteBlock == WriteBlock::kNone ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (mImmutable)
        flags |= SQLITE_OPEN_URI;
    const std::string target = mImmutable ? ImmutableUri(path) : path;
    const int result = sqlite3_open_v2(target.c_str(), &opened, flags, nullptr);
    if (result != SQLITE_OK)
    {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed. The text is copied first because closing frees it; the handle is null only when
        // memory ran out.
        const std::string reason = opened != nullptr ? sqlite3_errmsg(opened) : sqlite3_errstr(result);
        sqlite3_close_v2(opened);
        throw DatabaseError(result, "Failed to open/create database : " + path + " : " + reason);
    }
    sqlite3_busy_timeout(opened, timeoutMs);
    handle = opened;
}

void Database::OpenMainConnection(const std::string& path)
{
    OpenConnection(path, mMainConnection, 0);
    // A connection has one busy handler, and setting a timeout installs one too. This call must
    // therefore come after OpenConnection, or the timeout of 0 would replace it.
    sqlite3_busy_handler(mMainConnection, &Database::WaitOutMainLock, this);
}

void Database::openDatabase(const std::string& path)
{
    CLOG(kDatabaseLog, CLog::kNotice, "openDatabase");
    // Cleared first because OpenConnection reads them: a reopen after a read-only phase tries for
    // write access again.
    mWriteBlock = WriteBlock::kNone;
    mImmutable = false;
    OpenMainConnection(path);
    struct stat file{};
    if (::stat(path.c_str(), &file) == 0)
    {
        // Device and inode identify the file whatever its name, so a later check can tell whether
        // the path still leads to the file opened here.
        mFileDevice = static_cast<unsigned long long>(file.st_dev);
        mFileInode = static_cast<unsigned long long>(file.st_ino);
    }

    // A library that can be read but not written still shows its presets.
    const int probe = ProbeRead(mMainConnection);
    WriteBlock block = RefusalOf(probe, path);
    if (probe == SQLITE_OK)
    {
        // SQLite quietly opens a write-protected file read-only even when asked for write access,
        // so a successful probe is not enough. The folder counts as well, because the journal
        // files are created beside the database.
        if (sqlite3_db_readonly(mMainConnection, "main") == 1)
            block = WriteBlock::kReadOnlyFile;
        else if (!MayWrite(FolderOf(path)))
            block = WriteBlock::kReadOnlyFolder;
    }
    if (block != WriteBlock::kNone)
    {
        // Must be set before ReopenReadOnly, whose connections take their read-only flag from it.
        mWriteBlock = block;
        if (!ReopenReadOnly(path))
            CLOG(kDatabaseLog, CLog::kError, "The preset database cannot be read: ", path);
        else
            CLOG(kDatabaseLog, CLog::kWarning, "The preset database is opened read-only (", DescribeWriteBlock(block),
                 mImmutable ? ", without its log" : "", "): ", path);
        return;
    }

    if (mJournalSwitch == JournalSwitch::kAtOpen)
        UseWriteAheadLog();
    // A negative size is in KiB, so this allows about 20 MB of pages. It applies to the main
    // connection only.
    execute("PRAGMA cache_size=-20000");
}

void Database::UseWriteAheadLog()
{
    if (!mLoaded || IsReadOnly())
        return;
    // The mode is stored in the file, so it is read first and switched only if needed; the switch
    // itself needs a lock that another connection may hold.
    std::string mode;
    if (execute("PRAGMA journal_mode", ReadSingleStringCallback, &mode) == SQLITE_OK && mode != "wal" &&
        mode != "WAL")
        execute("PRAGMA journal_mode=WAL");
}

bool Database::ReopenReadOnly(const std::string& path)
{
    // Tries a plain read-only open first. The immutable one comes second because it ignores locks
    // and the write-ahead log, so recent changes may be missing, yet it can read a log-mode file
    // whose helper files cannot be created.
    for (const bool immutable : {false, true})
    {
        sqlite3_close_v2(mMainConnection);
        mMainConnection = nullptr;
        mImmutable = immutable;
        try
        {
            OpenMainConnection(path);
        }
        catch (const DatabaseError&)
        {
            continue;
        }
        if (ProbeRead(mMainConnection) == SQLITE_OK)
            return true;
    }
    // Left open: every statement reports its own failure.
    return false;
}

bool Database::OpenThreadConnection()
{
    if (!mLoaded)
        return false;
    const std::lock_guard<std::mutex> lock(mConnectionMutex);
    const std::thread::id thread = std::this_thread::get_id();
    // Creates a null entry for a thread seen for the first time. An existing connection gives
    // false, so the caller can tell whether this call opened one.
    sqlite3*& handle = mThreadConnections[thread];
    if (handle != nullptr)
        return false;
    try
    {
        OpenConnection(mPath, handle, mBusyTimeoutMs);
    }
    catch (...)
    {
        // The null entry must go, or GetConnection would find it and return null instead of the
        // main connection.
        mThreadConnections.erase(thread);
        throw;
    }
    sqlite3_busy_handler(handle, &Database::WaitOutLock, this);
    return true;
}

int Database::WaitOutLock(void* database, int count)
{
    // SQLite passes the number of earlier calls for the same lock and retries while the answer is
    // not 0. With a timeout of 100 ms, counts 0 to 19 sleep 5 ms each and count 20 gives up. Short
    // slices also let the stop flag end a wait soon.
    constexpr std::chrono::milliseconds kSlice{5};
    Database& self = *static_cast<Database*>(database);
    if (self.ThreadLockWaitsStopped() || count * kSlice.count() >= self.mBusyTimeoutMs.load())
        return 0;
    if (count == 0)
        NoteLockWait();
    std::this_thread::sleep_for(kSlice);
    return 1;
}

int Database::WaitOutMainLock(void* database, int count)
{
    constexpr std::chrono::milliseconds kSlice{5};
    Database& self = *static_cast<Database*>(database);
    // The main connection obeys the wait switch and not the threads' stop flag. With waiting off,
    // the first lock fails at once; the switch is read on each call, so it also ends a wait in
    // progress.
    if (!self.mWaitForLocks.load() || count * kSlice.count() >= self.mBusyTimeoutMs.load())
        return 0;
    if (count == 0)
    {
        ++self.mMainLockWaits;
        NoteLockWait();
    }
    std::this_thread::sleep_for(kSlice);
    return 1;
}

bool Database::ThreadLockWaitsStopped() const
{
    // Only the pointer is kept, so the flag must outlive its use here or be replaced by null
    // first. Null means that waits are not stopped early.
    const std::atomic<bool>* stop = mThreadLockWaitStop.load();
    return stop != nullptr && stop->load();
}

namespace
{
// Shared by all Database objects in the process. It counts waits and not sleeps, as both handlers
// add to it only at count 0.
std::atomic<std::uint64_t> gLockWaits{0};
} // namespace

void Database::NoteLockWait()
{
    ++gLockWaits;
}

std::uint64_t Database::CountLockWaits()
{
    return gLockWaits.load();
}

void Database::SetThreadLockWaitStop(const std::atomic<bool>* stop)
{
    mThreadLockWaitStop = stop;
}

void Database::CloseThreadConnection()
{
    sqlite3* handle = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mConnectionMutex);
        const auto it = mThreadConnections.find(std::this_thread::get_id());
        if (it == mThreadConnections.end())
            return;
        handle = it->second;
        mThreadConnections.erase(it);
    }
    // The transaction record is removed before the handle is closed, since another thread could
    // open a connection at the same address right afterwards.
    ReleaseTransaction(handle);
    sqlite3_close_v2(handle);
}

sqlite3* Database::GetConnection()
{
    if (!mLoaded)
        return nullptr;
    const std::lock_guard<std::mutex> lock(mConnectionMutex);
    const auto it = mThreadConnections.find(std::this_thread::get_id());
    return it != mThreadConnections.end() ? it->second : mMainConnection;
}

std::size_t Database::GetThreadConnectionCount()
{
    const std::lock_guard<std::mutex> lock(mConnectionMutex);
    return mThreadConnections.size();
}

void Database::WalCheckpoint()
{
    if (!mLoaded)
        return;
    // A full checkpoint goes through the busy handler, so it may wait for writers and readers. Its
    // result is ignored.
    sqlite3_wal_checkpoint_v2(GetConnection(), nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
}

Database::ChangeStamp Database::GetChangeStamp()
{
    ChangeStamp stamp;
    sqlite3* connection = GetConnection();
    if (connection == nullptr)
        return stamp;
    // The counters mean something only for one connection, so the connection belongs to the stamp:
    // stamps taken on different ones must not compare equal.
    stamp.connection = connection;
    // Counts every row this connection inserted, updated or deleted; the
    // pragma moves when any other connection commits.
    stamp.ownChanges = static_cast<long long>(sqlite3_total_changes64(connection));
    stamp.othersVersion = QueryInt("PRAGMA data_version");
    return stamp;
}

void Database::PassiveCheckpoint()
{
    if (!mLoaded)
        return;
    // Copies what it can without waiting for others and leaves the rest in the log.
    sqlite3_wal_checkpoint_v2(GetConnection(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Database::SetBusyTimeout(int milliseconds)
{
    // The busy handlers read this on each call, so a new value also reaches connections that are
    // already open.
    mBusyTimeoutMs = milliseconds;
}

void Database::SetLockWait(LockWait lockWait)
{
    mWaitForLocks = lockWait == LockWait::kWait;
}

void Database::SetRetrySleep(SleepFunction sleep)
{
    mSleep = std::move(sleep);
}

bool Database::ReserveTransaction(sqlite3* connection)
{
    const std::lock_guard<std::mutex> lock(mTransactionMutex);
    // False means this connection already holds a transaction, which is how a nested one is
    // recognised.
    return mOpenTransactions.insert(connection).second;
}

void Database::ReleaseTransaction(sqlite3* connection)
{
    const std::lock_guard<std::mutex> lock(mTransactionMutex);
    mOpenTransactions.erase(connection);
    mWholeEdits.erase(connection);
}

void Database::MarkWholeEdit(sqlite3* connection)
{
    const std::lock_guard<std::mutex> lock(mTransactionMutex);
    // The mark is accepted only for an open transaction and goes away with it in
    // ReleaseTransaction, so it cannot carry over to the next one.
    if (mOpenTransactions.count(connection) != 0)
        mWholeEdits.insert(connection);
}

bool Database::HoldsWholeEdit(sqlite3* connection)
{
    const std::lock_guard<std::mutex> lock(mTransactionMutex);
    return mWholeEdits.count(connection) != 0;
}

bool Database::InTransaction()
{
    // Threads without their own connection share the main one, so each of them sees a transaction
    // that another of them opened.
    return mLoaded && HoldsTransaction(GetConnection());
}

bool Database::HoldsTransaction(sqlite3* connection)
{
    const std::lock_guard<std::mutex> lock(mTransactionMutex);
    return mOpenTransactions.count(connection) != 0;
}

bool Database::FileReplacedMeanwhile() const
{
    struct stat file{};
    // A missing file does not count as replaced. IsOpenedFile is also false then, so the two are
    // not opposites.
    return mLoaded && ::stat(mPath.c_str(), &file) == 0 &&
           (static_cast<unsigned long long>(file.st_dev) != mFileDevice ||
            static_cast<unsigned long long>(file.st_ino) != mFileInode);
}

bool Database::IsOpenedFile(const std::string& path) const
{
    struct stat file{};
    return ::stat(path.c_str(), &file) == 0 && static_cast<unsigned long long>(file.st_dev) == mFileDevice &&
           static_cast<unsigned long long>(file.st_ino) == mFileInode;
}

void Database::ReopenReplaced()
{
    // Expects the old connections to be closed already, as openDatabase overwrites the main handle
    // without closing it.
    try
    {
        openDatabase(mPath);
    }
    catch (...)
    {
        mLoaded = false;
        throw;
    }
    mDamageSeen = false; // the file that met it is someone else's business now
}

void Database::Reopen()
{
    // Closes the connections of other threads too; they use the main one until they open their own
    // again.
    CloseAll();
    try
    {
        openDatabase(mPath);
    }
    catch (...)
    {
        mLoaded = false;
        throw;
    }
    mDamageSeen = false;
}

bool Database::DropEverything()
{
    bool dropped = true;
    for (const char* kind : {"index", "table"})
    {
        // The names are collected before the first drop, because a table cannot be dropped while a
        // query on the same connection is still reading. Indexes go first, as dropping a table
        // would take its own along and their drops would then fail.
        StringListTarget names;
        if (execute(std::string("SELECT name FROM sqlite_master WHERE type = '") + kind +
                        "' AND name NOT LIKE 'sqlite_%' ORDER BY rootpage DESC",
                    ReadStringListCallback, &names) != SQLITE_OK)
            dropped = false;
        const std::string drop = kind == std::string("index") ? "DROP INDEX " : "DROP TABLE ";
        for (const std::string& name : names.texts)
        {
            CLOG(kDatabaseLog, CLog::kDebug, drop, name);
            if (execute(drop + QuoteIdentifier(name)) != SQLITE_OK)
                dropped = false;
        }
    }
    return dropped;
}

bool Database::EmptyDatabase()
{
    if (!mLoaded)
        return false;
    CLOG(kDatabaseLog, CLog::kNotice, "EmptyDatabase");
    bool committed = false;
    {
        ScopedTransaction transaction(*this);
        if (!transaction.Failed())
            DropEverything();
        committed = transaction.Commit();
        if (!committed)
            CLOG(kDatabaseLog, CLog::kWarning, "Database was not cleaned correctly.");
    }
    // Stands after the block on purpose: VACUUM fails inside a transaction, and the scope above
    // has ended it. Its result does not affect the return value.
    execute("VACUUM");
    return committed;
}

std::string Database::ReplaceFile(const char* kind)
{
    // Closing must not checkpoint: that would write into the damaged file
    // and delete its log before they are set aside.
    sqlite3_db_config(mMainConnection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    {
        const std::lock_guard<std::mutex> lock(mConnectionMutex);
        for (const auto& [thread, handle] : mThreadConnections)
            sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    CloseAll();
    namespace fs = std::filesystem;
    std::error_code error;
    // Another instance that met the same file may have set it aside and
    // made a new one since this one was opened: that one is not ours to move.
    if (FileReplacedMeanwhile())
    {
        CLOG(kDatabaseLog, CLog::kNotice, "The ", kind, " preset database was set aside meanwhile: ", mPath,
             " is opened again");
        // The empty return value says that nothing was set aside by this call, though the database
        // is open again.
        ReopenReplaced();
        return {};
    }
    const std::string stem = mPath + "." + kind + "-" + LocalTimeStamp();
    // The name gets a counter only if it is taken: presets.db.damaged-<stamp> is followed by the
    // same name with -2, then -3.
    std::string target = stem;
    for (int attempt = 2; fs::exists(target, error); ++attempt)
        target = stem + "-" + std::to_string(attempt);
    fs::rename(mPath, target, error);
    if (error)
    {
        mLoaded = false;
        throw DatabaseError(SQLITE_CANTOPEN,
                            std::string("Failed to move the ") + kind + " database aside : " + mPath + " : " +
                                error.message());
    }
    // A rename keeps the inode, so this shows whether the file just moved is really the one opened
    // here.
    if (!IsOpenedFile(target))
    {
        // Another instance's new file came between the check and the move:
        // it goes back, unless yet another file took its place.
        if (::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, mPath.c_str(), RENAME_NOREPLACE) != 0)
            CLOG(kDatabaseLog, CLog::kError, "Another instance's preset database could not be put back: ", target);
        ReopenReplaced();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"})
    {
        // The log files must follow under the new name: SQLite finds them by the database's name,
        // and a log left behind would sit beside the new database.
        if (fs::exists(mPath + suffix, error))
            fs::rename(mPath + suffix, target + suffix, error);
    }
    CLOG(kDatabaseLog, CLog::kError,
         kind == std::string("damaged") ? "Preset database damaged, moved to "
                                        : "Not the preset database, moved to ",
         target, "; it is rebuilt from the preset files");
    try
    {
        // With the old file moved away, this creates an empty one at the usual path. The returned
        // name tells the caller that the content has to be rebuilt.
        openDatabase(mPath);
    }
    catch (...)
    {
        mLoaded = false;
        throw;
    }
    mDamageSeen = false; // the file that met it is gone
    return target;
}

} // namespace Corvane::JuceCorvaneLib
