#pragma once

#include "jucecorvanelib/src/PresetBrowser/SqlValue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Corvane::JuceCorvaneLib
{

/** The road from the plug-in to its preset database (an SQLite file in
    write-ahead journal mode).

    Statements are texts run with values bound to their "?" parameters and an
    optional row callback; failures come back as SQLite result codes and are
    logged (category "database"), never thrown. Only opening the file throws
    (DatabaseError).

    Connections: the main connection belongs to the thread that created the
    object (the message thread). Any other thread that runs statements opens
    its own connection first (ScopedThreadConnection), so its transactions
    never mix with the message thread's. A thread without one falls back on
    the main connection; connections are opened in SQLite's serialized mode.

    An empty path gives the unloaded database: every statement returns
    kNotLoaded without logging, EmptyDatabase is false and transactions do
    nothing.

    A library that can be read but not written (a write-protected file, a
    folder that cannot be written, a full disk) is opened read-only, or as
    immutable when SQLite cannot even read it otherwise (a write-ahead file
    without a writable shared-memory index), so its rows still show;
    GetWriteBlock says why. Statements that meet damage (SQLITE_CORRUPT,
    SQLITE_NOTADB) or a full disk are noted for the owner to act on. */
class Database
{
public:
    /** The callback gets one row: its data pointer, the column count, the
        column texts (nullptr for SQL NULL) and the column names; it returns 0
        to go on. It may throw: the statement stops and execute reports it. */
    using RowCallback = int (*)(void* data, int columnCount, char** columnTexts, char** columnNames);
    /** The typed form: the statement stands on the row and its columns are
        read with sqlite3_column_*, so numbers need not pass through text.
        Same return and throw rules. It runs with the connection's mutex
        held, so a column's value may also be read through
        sqlite3_column_value and the sqlite3_value_* calls. */
    using StatementRowCallback = int (*)(void* data, sqlite3_stmt* row);
    using SleepFunction = std::function<void(std::chrono::milliseconds)>;

    static constexpr int kNotLoaded = 57005;
    static constexpr int kDefaultBusyTimeoutMs = 1000;
    static constexpr int kBusyRetries = 3;
    static constexpr std::chrono::milliseconds kBusyRetryPause{50};

    /** Whether a result code says another connection held the database
        (SQLITE_BUSY and its extended codes). */
    static bool IsBusy(int result);

    /** Why the file cannot be written; kNone when it can. */
    enum class WriteBlock
    {
        kNone,
        kReadOnlyFile,   // the database file is write-protected
        kReadOnlyFolder, // its folder cannot be written
        kDiskFull,
        kDiskError, // the disk refused to write (an I/O error)
    };

    /** Opens or creates the file (write-ahead journal, a page cache of about
        20000 KiB on the main connection). Throws DatabaseError when the file
        cannot be opened or created. */
    /** When the file is switched to the write-ahead journal: at the open, or
        when the owner calls UseWriteAheadLog (once it knows the file is its
        own: switching writes into the file). */
    enum class JournalSwitch
    {
        kAtOpen,
        kByOwner,
    };

    /** Whether statements on the main connection wait for a lock another
        connection holds (the busy timeout and the retries) or give up at
        once with SQLITE_BUSY. */
    enum class LockWait
    {
        kWait,
        kDontWait,
    };

    explicit Database(const std::string& path, JournalSwitch journalSwitch = JournalSwitch::kAtOpen,
                      LockWait lockWait = LockWait::kWait);
    /** Closes every connection still open. */
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /** Whether a database file is open (also spelled IsAvailable). */
    bool IsLoaded() const { return mLoaded; }
    bool IsAvailable() const { return mLoaded; }
    const std::string& GetPath() const { return mPath; }
    /** Opened read-only: every write is refused. */
    bool IsReadOnly() const { return mWriteBlock != WriteBlock::kNone; }
    /** Why the open was read-only. */
    WriteBlock GetWriteBlock() const { return mWriteBlock; }
    /** A few words for the user ("its folder cannot be written"); "" for kNone. */
    static const char* DescribeWriteBlock(WriteBlock block);
    /** The file was opened as immutable: SQLite reads it without locks and
        without its write-ahead log. */
    bool IsImmutable() const { return mImmutable; }

    /** Whether a statement met a damaged file since the last call (any
        thread); clears the mark. */
    bool TakeDamageSeen() { return mDamageSeen.exchange(false); }
    /** Whether a write was refused for a full disk since the last take. */
    bool DiskFullSeen() const { return mDiskFullSeen.load(); }
    /** Whether a write was refused for a full disk since the last call. */
    bool TakeDiskFullSeen() { return mDiskFullSeen.exchange(false); }

    /** Runs the SQL text (it may hold several statements) on the calling
        thread's connection. A statement that meets a busy database is tried
        again up to three times, 50 ms apart. Returns the SQLite result code,
        kNotLoaded when unloaded. */
    int execute(const std::string& sql, RowCallback callback = nullptr, void* data = nullptr);
    /** The same with values bound to the "?" parameters in order; the text
        then holds exactly one statement, with exactly that many parameters
        (otherwise nothing runs and SQLITE_MISUSE or SQLITE_RANGE is
        returned). */
    int execute(const std::string& sql, const std::vector<SqlValue>& values, RowCallback callback = nullptr,
                void* data = nullptr);
    /** execute with values, each row handed over as the statement itself. */
    int ExecuteTyped(const std::string& sql, const std::vector<SqlValue>& values, StatementRowCallback callback,
                     void* data);

    /** Inserts rows of columnsPerRow values: head, then "(?, …), (?, …)" for
        the rows, then tail. Split into several statements so that none binds
        more values than SQLite allows. Returns the first failing code. */
    int InsertRows(const std::string& head, std::size_t columnsPerRow, const std::vector<SqlValue>& values,
                   const std::string& tail = "");

    /** The single value of the query read as a decimal integer; 0 when no row
        or no digits came back. */
    long long QueryInt(const std::string& sql, const std::vector<SqlValue>& values = {});

    /** Where the calling thread's connection stands: its own changes and
        what other connections (threads or processes) committed. A list read
        from the database is still its content while the stamp is equal. */
    struct ChangeStamp
    {
        const sqlite3* connection = nullptr;
        long long ownChanges = 0;
        long long othersVersion = 0;

        bool operator==(const ChangeStamp& other) const
        {
            return connection == other.connection && ownChanges == other.ownChanges &&
                   othersVersion == other.othersVersion;
        }
        bool operator!=(const ChangeStamp& other) const { return !(*this == other); }
    };
    /** The stamp of the calling thread's connection; the empty stamp when
        unloaded. */
    ChangeStamp GetChangeStamp();

    /** The text with every single quote doubled, for an SQL string literal. */
    static std::string EscapeQuotes(const std::string& text);

    /** Drops every index and table in one transaction, then vacuums the
        file. False when unloaded or when the transaction did not commit. */
    bool EmptyDatabase();

    /** Gives the calling thread a connection of its own; true when it opened
        one (false when the thread has one or the database is unloaded).
        Throws DatabaseError. */
    bool OpenThreadConnection();
    /** Closes and forgets the calling thread's own connection. */
    void CloseThreadConnection();
    /** The calling thread's own connection when it opened one, else the main
        connection; nullptr when unloaded. */
    sqlite3* GetConnection();
    std::size_t GetThreadConnectionCount();
    /** Whether the calling thread's statements run on the main connection. */
    bool OnMainConnection() { return GetConnection() == mMainConnection; }
    /** Whether a ScopedTransaction holds a transaction open on the calling
        thread's connection (a new guard would join it). */
    bool InTransaction();

    /** A full checkpoint of the write-ahead log on the calling thread's
        connection, so that other processes see committed rows at once. */
    void WalCheckpoint();
    /** As much of the log as can be copied without waiting for anyone. */
    void PassiveCheckpoint();

    /** Moves a damaged database file (and its "-wal" and "-shm" files) aside
        as "<file>.damaged-<YYYYmmdd-HHMMSS>" and creates a new one. Only for
        the owner, while no other thread uses the database. Returns the new
        name of the damaged file; "" when another process set the file
        aside meanwhile: the file now at the path is opened instead, and
        nothing is moved. Throws DatabaseError when the new file cannot be
        created. */
    std::string ReplaceDamagedFile() { return ReplaceFile("damaged"); }
    /** The same for a file that is not the instrument's database:
        "<file>.foreign-<YYYYmmdd-HHMMSS>". */
    std::string ReplaceForeignFile() { return ReplaceFile("foreign"); }

    /** Switches a writable file to the write-ahead journal when it is not in it. */
    void UseWriteAheadLog();

    /** Whether the file at the path is no longer the one opened (another
        instance set it aside and made a new one). */
    bool FileReplacedMeanwhile() const;
    /** Closes every connection and opens the file at the path again. Only
        for the owner, while no other thread uses the database. Throws
        DatabaseError. */
    void Reopen();

    /** Drops every index and table without a transaction of its own (the
        caller holds one); false when a statement failed. */
    bool DropEverything();

    /** The busy timeout of the main connection and of the thread connections. */
    void SetBusyTimeout(int milliseconds);
    int GetBusyTimeout() const { return mBusyTimeoutMs; }
    /** kDontWait: the main connection's statements meet another
        connection's lock with SQLITE_BUSY at once, so the thread that owns
        it (the host's) never waits for another program. Thread connections
        keep waiting. */
    void SetLockWait(LockWait lockWait);
    bool WaitsForLocks() const { return mWaitForLocks.load(); }
    /** Times a statement on the main connection waited for another
        connection's lock (the busy handler slept, or a retry paused). */
    std::uint64_t GetMainLockWaits() const { return mMainLockWaits.load(); }
    /** Statements on the main connection that ended SQLITE_BUSY: compared
        before and after a write, it tells a write another connection's lock
        refused. */
    std::uint64_t GetMainBusyResults() const { return mMainBusyResults.load(); }

    /** Replaces the pause between busy retries (tests count the retries). */
    void SetRetrySleep(SleepFunction sleep);

    /** Once *stop is set (from any thread), statements on the thread
        connections give up another connection's lock at once, a wait under
        way included: a population that stops leaves its rows for the next
        start rather than hold up its owner. nullptr: they wait. */
    void SetThreadLockWaitStop(const std::atomic<bool>* stop);
    /** Waits for another connection's lock in every database of the
        process, also of those gone: each statement attempt on a thread
        connection that waited, each statement on a main connection counted
        by GetMainLockWaits. */
    static std::uint64_t CountLockWaits();

private:
    friend class ScopedTransaction;

    // Transaction registry: one guarded transaction per connection.
    bool ReserveTransaction(sqlite3* connection);
    void ReleaseTransaction(sqlite3* connection);
    bool HoldsTransaction(sqlite3* connection);
    /** The connection's open transaction is a whole edit: guards begun in it
        are its parts. Cleared when the transaction is released. */
    void MarkWholeEdit(sqlite3* connection);
    bool HoldsWholeEdit(sqlite3* connection);
    /** Runs a statement on that connection (a guard's BEGIN, COMMIT and
        ROLLBACK stay on the connection the guard began on). */
    int ExecuteOn(sqlite3* connection, const std::string& sql);

    /** Opens the file as the main connection was opened (read-write, read-only
        or immutable). */
    void OpenConnection(const std::string& path, sqlite3*& handle, int timeoutMs);
    void openDatabase(const std::string& path);
    /** The main connection again, read-only (immutable when a read-only
        connection cannot read either); false when neither can read. */
    bool ReopenReadOnly(const std::string& path);
    std::string ReplaceFile(const char* kind);
    /** The file at the path is the one opened (same device and inode). */
    bool IsOpenedFile(const std::string& path) const;
    /** Opens the file now at the path after the connections were closed. */
    void ReopenReplaced();
    /** Notes damage and full disks met by a statement. */
    void NoteResult(int result);
    /** values: nullptr when the text binds nothing; rowCallback, when set,
        takes the rows instead of callback. */
    int RunOnce(sqlite3* connection, const std::string& sql, const SqlValue* values, std::size_t valueCount,
                RowCallback callback, StatementRowCallback rowCallback, void* data, std::string& message);
    /** connection: nullptr for the calling thread's. */
    int Run(sqlite3* connection, const std::string& sql, const SqlValue* values, std::size_t valueCount,
            RowCallback callback, void* data, StatementRowCallback rowCallback = nullptr);
    void CloseAll();
    /** The thread connections' busy handler: the busy timeout in short
        slices, so that a stop ends a wait under way. */
    static int WaitOutLock(void* database, int count);
    /** The main connection's busy handler: waits only while waiting is on,
        and counts each wait. */
    static int WaitOutMainLock(void* database, int count);
    void OpenMainConnection(const std::string& path);
    bool ThreadLockWaitsStopped() const;
    static void NoteLockWait();

    sqlite3* mMainConnection = nullptr;
    std::mutex mConnectionMutex; // guards mThreadConnections
    std::unordered_map<std::thread::id, sqlite3*> mThreadConnections;
    std::string mPath;
    JournalSwitch mJournalSwitch = JournalSwitch::kAtOpen;
    std::atomic<int> mBusyTimeoutMs{kDefaultBusyTimeoutMs};
    std::atomic<bool> mWaitForLocks{true};
    std::atomic<std::uint64_t> mMainLockWaits{0};
    std::atomic<std::uint64_t> mMainBusyResults{0};
    std::atomic<const std::atomic<bool>*> mThreadLockWaitStop{nullptr};
    bool mLoaded = false;
    WriteBlock mWriteBlock = WriteBlock::kNone;
    bool mImmutable = false;
    // The file opened (device and inode), to tell a replaced one.
    unsigned long long mFileDevice = 0;
    unsigned long long mFileInode = 0;
    std::atomic<bool> mDamageSeen{false};
    std::atomic<bool> mDiskFullSeen{false};
    SleepFunction mSleep;

    std::mutex mTransactionMutex; // guards mOpenTransactions
    std::unordered_set<sqlite3*> mOpenTransactions;
    std::unordered_set<sqlite3*> mWholeEdits; // guarded by mTransactionMutex
};

} // namespace Corvane::JuceCorvaneLib
