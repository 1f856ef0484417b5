/*
 * Tests the SQLite wrapper on real files in a temporary folder, from opening and binding through
 * row callbacks to locks and transactions. Results are judged by the returned SQLite code, by the
 * rows read back and by the log lines a sink captures, so the wording of those lines is part of
 * what is tested. A raw second connection holds locks against the wrapper or reads the file
 * without it. Lock tests replace the retry sleep with a recorder, so retries are counted without
 * pausing.
 */
#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseError.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "PresetDatabaseTestSupport.h"

#include "FullDiskVfs.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ColumnOf;
using Corvane::Test::DatabaseLogScope;
using Corvane::Test::RawConnection;
using Corvane::Test::TempFolder;

namespace
{
// Gives a test its own folder and log sink. A Database local to a test body closes before these
// members are destroyed, so the folder is removed with no connection left on it.
class DatabaseTest : public ::testing::Test
{
protected:
    std::string Path() const { return mFolder / "db.db3"; }

    // The table name is joined into the text because SQL cannot bind an identifier; pass fixed
    // names only.
    long long Count(Database& database, const std::string& table)
    {
        return database.QueryInt("SELECT COUNT(*) FROM " + table);
    }

    DatabaseLogScope mLogScope;
    CapturingLogSink mSink;
    TempFolder mFolder;
};

bool AnyLineContains(const CapturingLogSink& sink, const std::string& text)
{
    return sink.Contains(text);
}
} // namespace

TEST_F(DatabaseTest, WithoutAPathEveryStatementAnswersNotLoadedAndLogsNothing)
{
    Database database("");
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_EQ(database.execute("SELECT 1"), Database::kNotLoaded);
    EXPECT_EQ(database.execute("SELECT ?", {1}), Database::kNotLoaded);
    EXPECT_FALSE(database.EmptyDatabase());
    {
        // A guard over an unloaded database counts as failed, so a caller that checks Failed stops
        // before writing.
        ScopedTransaction transaction(database);
        EXPECT_TRUE(transaction.Failed());
        EXPECT_FALSE(transaction.Commit());
    }
    database.WalCheckpoint();
    EXPECT_EQ(database.GetConnection(), nullptr);
    EXPECT_EQ(mSink.Count(), 0);
}

TEST_F(DatabaseTest, AFolderThatCannotHoldTheFileThrowsDatabaseError)
{
    // SQLite creates a missing file but not a missing folder, so the open fails inside the
    // constructor.
    const std::string path = mFolder / "missing/db.db3";
    try
    {
        Database database(path);
        FAIL() << "no exception";
    }
    catch (const DatabaseError& error)
    {
        EXPECT_EQ(error.Code(), SQLITE_CANTOPEN);
        // A find from position 0 that yields 0 is a prefix test; the rest of the message, after
        // the path, is left open.
        EXPECT_EQ(std::string(error.what()).rfind("Failed to open/create database : " + path + " : ", 0), 0u)
            << error.what();
    }
}

TEST_F(DatabaseTest, ANewFileIsSwitchedToTheWriteAheadLogOnce)
{
    {
        Database database(Path());
        EXPECT_TRUE(AnyLineContains(mSink, "[execute] PRAGMA journal_mode=WAL"));
        EXPECT_TRUE(AnyLineContains(mSink, "[execute] PRAGMA cache_size=-20000"));
    }
    // The journal mode is stored in the file itself, so a second open finds "wal" there and has no
    // need to set it.
    EXPECT_EQ(RawConnection(Path()).Text("PRAGMA journal_mode"), "wal");
    mSink.Clear();
    Database again(Path());
    // The line break ends the match, so this finds the plain question about the mode and not the
    // statement that sets it.
    EXPECT_TRUE(AnyLineContains(mSink, "[execute] PRAGMA journal_mode\n"));
    EXPECT_FALSE(AnyLineContains(mSink, "PRAGMA journal_mode=WAL"));
}

TEST_F(DatabaseTest, AFileThatCanBeReadButNotWrittenOpensReadOnlyAndShowsItsRows)
{
    struct Case
    {
        const char* label;
        mode_t folderMode;
        mode_t fileMode;
        Database::WriteBlock block;
        bool immutable; // the write-ahead file has no shared-memory index it can make
    };
    // In the second case the folder stays writable, so SQLite can still make its index beside the
    // file. In the third the file itself is writable, but the write-ahead log and its index cannot
    // be created in the folder, so the file has to be opened as immutable.
    const std::vector<Case> cases = {
        {"a writable file", 0777, 0666, Database::WriteBlock::kNone, false},
        {"a write-protected file", 0777, 0444, Database::WriteBlock::kReadOnlyFile, false},
        {"a folder that cannot be written", 0555, 0666, Database::WriteBlock::kReadOnlyFolder, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const TempFolder home;
        const std::string folder = home / "presets";
        const std::string path = folder + "/db.db3";
        std::filesystem::create_directories(folder);
        {
            Database database(path);
            ASSERT_EQ(database.execute("CREATE TABLE Kept (name TEXT); INSERT INTO Kept VALUES ('mine')"), 0);
        }
        // A leftover index would let the read-only folder case open without the immutable mode,
        // and the case would then test nothing.
        ASSERT_FALSE(std::filesystem::exists(path + "-shm")) << "the last close removed the index";
        ::chmod(home.Path().c_str(), 0755);
        ::chmod(folder.c_str(), c.folderMode);
        ::chmod(path.c_str(), c.fileMode);
        mSink.Clear();
        {
            // Root ignores permission bits, so the open has to run without those rights. The home
            // folder was given 0755 above so that the path can still be reached.
            const Corvane::Test::UnprivilegedScope unprivileged;
            Database database(path);
            EXPECT_EQ(database.GetWriteBlock(), c.block);
            EXPECT_EQ(database.IsReadOnly(), c.block != Database::WriteBlock::kNone);
            EXPECT_EQ(database.IsImmutable(), c.immutable);
            EXPECT_EQ(ColumnOf(database, "SELECT name FROM Kept"), std::vector<std::string>{"mine"});
            if (database.IsReadOnly())
            {
                EXPECT_NE(database.execute("INSERT INTO Kept VALUES ('new')"), 0);
                EXPECT_TRUE(mSink.Contains("The preset database is opened read-only (" +
                                           std::string(Database::DescribeWriteBlock(c.block))));
                // Switching the journal mode is itself a write, so a read-only open must not try
                // it.
                EXPECT_FALSE(mSink.Contains("PRAGMA journal_mode=WAL"));
            }
        }
        ::chmod(folder.c_str(), 0777);
        ::chmod(path.c_str(), 0666);
        // The modes are restored first, because the raw connection and the removal of the folder
        // both need write access.
        EXPECT_EQ(RawConnection(path).Column("SELECT name FROM Kept"), std::vector<std::string>{"mine"});
    }
}

TEST_F(DatabaseTest, DamageAndAFullDiskMetByAStatementAreNotedOnce)
{
    Database database(Path());
    ASSERT_EQ(database.execute("CREATE TABLE Kept (name TEXT)"), 0);
    EXPECT_FALSE(database.TakeDamageSeen());
    {
        // The connection named filling is opened after the full disk is set up and, being declared
        // later, is closed before it goes.
        Corvane::Test::FullDiskVfs disk(0);
        Database filling(Path());
        EXPECT_NE(filling.execute("INSERT INTO Kept VALUES ('x')"), 0);
        EXPECT_TRUE(filling.TakeDiskFullSeen());
        // Taking the note also clears it, so a caller acts on one event once. A full disk is not
        // noted as damage.
        EXPECT_FALSE(filling.TakeDiskFullSeen());
        EXPECT_FALSE(filling.TakeDamageSeen());
    }
    // 4096 letters x carry no SQLite header. The constructor does not throw on such a file; the
    // statement below reports it.
    mFolder.WriteFile("other.db3", std::string(4096, 'x'));
    Database noDatabase(mFolder / "other.db3");
    EXPECT_EQ(noDatabase.execute("SELECT * FROM sqlite_master"), SQLITE_NOTADB);
    EXPECT_TRUE(noDatabase.TakeDamageSeen());
    EXPECT_FALSE(noDatabase.TakeDamageSeen());
}

TEST_F(DatabaseTest, BoundTextsAreStoredAndFoundExactly)
{
    Database database(Path());
    ASSERT_EQ(database.execute("CREATE TABLE Texts (key_id INTEGER PRIMARY KEY, value TEXT)"), 0);
    // The texts cover a quote, a text that would drop the table if joined into the SQL, LIKE
    // wildcards, non-ASCII letters and 1,048,576 characters in one value.
    const std::vector<std::string> texts = {"it's", "'); DROP TABLE Texts; --", "100%_x", "Ünïcødé",
                                            std::string(1 << 20, 'q')};
    for (const std::string& text : texts)
        ASSERT_EQ(database.execute("INSERT INTO Texts (value) VALUES (?)", {text}), 0) << text.substr(0, 20);
    for (const std::string& text : texts)
    {
        const auto found = ColumnOf(database, "SELECT value FROM Texts WHERE value = ?", {text});
        ASSERT_EQ(found.size(), 1u) << text.substr(0, 20);
        EXPECT_EQ(found.front(), text);
    }
    // Five rows also prove that the table outlived the second text.
    EXPECT_EQ(Count(database, "Texts"), 5);
    // A null and a floating-point value can be bound as well as texts and whole numbers.
    EXPECT_EQ(database.execute("SELECT ?, ?", {nullptr, 2.5}), 0);

    // Escaping is kept for literals, never used by statements.
    EXPECT_EQ(Database::EscapeQuotes("it's"), "it''s");
    EXPECT_EQ(Database::EscapeQuotes("plain"), "plain");
}

TEST_F(DatabaseTest, ValuesAreRefusedUnlessTheyFitOneStatement)
{
    Database database(Path());
    database.execute("CREATE TABLE t (x)");
    struct Case
    {
        std::string sql;
        std::vector<SqlValue> values;
        int expected;
    };
    // Without values, execute runs several statements in one text, as the setups here do. With
    // values it must be one statement with as many parameters as values: two statements or a blank
    // text give MISUSE, one value too many or too few gives RANGE.
    const std::vector<Case> cases = {
        {"INSERT INTO t VALUES (?); DELETE FROM t", {1}, SQLITE_MISUSE},
        {"INSERT INTO t VALUES (?)", {1, 2}, SQLITE_RANGE},
        {"INSERT INTO t VALUES (?)", {}, SQLITE_RANGE}, // a parameter left unbound
        {"  ", {1}, SQLITE_MISUSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(database.execute(c.sql, c.values), c.expected) << c.sql;
    EXPECT_EQ(Count(database, "t"), 0);
    // Code 21 is SQLITE_MISUSE.
    EXPECT_TRUE(AnyLineContains(mSink, "[execute] query failed with error code 21 (a text with bound values"));
}

TEST_F(DatabaseTest, MultiRowInsertsStayBelowTheParameterLimit)
{
    Database database(Path());
    database.execute("CREATE TABLE Pairs (a INTEGER, b TEXT)");
    // A connection that binds at most 1000 values per statement.
    sqlite3_limit(database.GetConnection(), SQLITE_LIMIT_VARIABLE_NUMBER, 1000);
    std::vector<SqlValue> values;
    // 2001 rows of two columns make 4002 values. At 1000 values a statement holds 500 rows, so
    // four full statements leave one row for a short fifth.
    constexpr int kRows = 2001;
    for (int row = 0; row < kRows; ++row)
    {
        values.emplace_back(row);
        values.emplace_back("name " + std::to_string(row));
    }
    mSink.Clear();
    EXPECT_EQ(database.InsertRows("INSERT INTO Pairs (a, b) VALUES ", 2, values), 0);
    EXPECT_EQ(Count(database, "Pairs"), kRows);
    // Row 2000 is the one in the short last statement, so finding it shows the remainder is not
    // dropped.
    EXPECT_EQ(ColumnOf(database, "SELECT b FROM Pairs WHERE a = ?", {kRows - 1}),
              std::vector<std::string>{"name 2000"});
    const auto messages = mSink.Messages();
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.rfind("[execute] INSERT INTO Pairs", 0) == 0; }),
              5); // 500 + 500 + 500 + 500 + 1 rows
    // Three values do not divide into rows of two columns, so the call is refused.
    EXPECT_EQ(database.InsertRows("INSERT INTO Pairs (a, b) VALUES ", 2, {1, "x", 2}), SQLITE_MISUSE);
}

TEST_F(DatabaseTest, RowCallbacksReadRowsAsTheQueriesNeed)
{
    Database database(Path());

    std::string single = "before";
    EXPECT_EQ(database.execute("SELECT 'a' UNION ALL SELECT 'b' UNION ALL SELECT 'c'", ReadSingleStringCallback,
                               &single),
              0);
    // The callback runs once per row and overwrites its target, so the last of the three rows
    // stays.
    EXPECT_EQ(single, "c");
    // A row of two columns is not an error, but it leaves the target untouched.
    EXPECT_EQ(database.execute("SELECT 'x', 'y'", ReadSingleStringCallback, &single), 0);
    EXPECT_EQ(single, "c");

    // Cells are appended row by row and the NULL is skipped, so four cells give three texts. With
    // NULLs in the result, the list can no longer be cut into rows by columnCount.
    StringListTarget list;
    EXPECT_EQ(database.execute("SELECT 'a', 'b' UNION ALL SELECT 'c', NULL", ReadStringListCallback, &list), 0);
    EXPECT_EQ(list.texts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.columnCount, 2);

    struct UIntCase
    {
        std::string text;
        std::uint64_t expected;
    };
    // Numbers are read as 32-bit unsigned although the target has 64 bits, so " -1" wraps to
    // 4294967295.
    for (const UIntCase& c : {UIntCase{"42", 42}, UIntCase{" -1", 4294967295u}, UIntCase{"4294967295", 4294967295u}})
    {
        std::uint64_t value = 0;
        EXPECT_EQ(database.execute("SELECT ?", {c.text}, ReadSingleUIntCallback, &value), 0);
        EXPECT_EQ(value, c.expected) << c.text;
    }

    // A failing callback stops the statement; what it read before stays.
    for (const std::string bad : {"abc", "4294967296"})
    {
        // The first row stores 7 and the second fails: "abc" is no number and 4294967296 is one
        // above the 32-bit maximum. The statement then answers 1 and the 7 remains.
        mSink.Clear();
        std::uint64_t value = 0;
        EXPECT_EQ(database.execute("SELECT '7' UNION ALL SELECT ?", {bad}, ReadSingleUIntCallback, &value), 1);
        EXPECT_EQ(value, 7u);
        EXPECT_TRUE(AnyLineContains(mSink, "[execute] PREVIOUS CMD THROW"));
        EXPECT_TRUE(AnyLineContains(mSink, "[execute] query failed with error code 1 ("));
    }

    EXPECT_EQ(database.QueryInt("SELECT 1 WHERE 0"), 0);
    // QueryInt is lenient: it skips the leading space, reads -12 and ignores the letters. With no
    // row it gives 0, so a caller cannot tell that from a stored 0.
    EXPECT_EQ(database.QueryInt("SELECT ' -12abc'"), -12);

    // A name and a whole number per row, or the row named in the failure.
    std::vector<std::pair<std::string, std::int32_t>> rows;
    // Columns reach the callback as text, so the number 2 and the text '-3' are read the same way.
    EXPECT_EQ(database.execute("SELECT 'Pad', 2 UNION ALL SELECT 'Lead', '-3'", ReadNameIntRowCallback, &rows), 0);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::int32_t>>{{"Pad", 2}, {"Lead", -3}}));
    std::string name = "Pad";
    // This callback is strict where QueryInt is not: trailing letters, NULL, an empty text, one
    // above the 32-bit maximum and a leading space are all refused.
    const std::vector<std::optional<std::string>> bad{"12abc", std::nullopt, "", "2147483648", " 2"};
    for (const std::optional<std::string>& column : bad)
    {
        rows.clear();
        std::string text = column.value_or("");
        // Mimics the column array SQLite hands to a callback, where a null pointer means NULL.
        // Calling the callback directly lets the exception reach the test, where execute would
        // turn it into an error code.
        std::vector<char*> texts{name.data(), column ? text.data() : nullptr};
        const std::string label = column ? text : "NULL";
        std::string failure;
        try
        {
            ReadNameIntRowCallback(&rows, 2, texts.data(), nullptr);
        }
        catch (const std::invalid_argument& e)
        {
            failure = e.what();
        }
        EXPECT_NE(failure.find("as the number of Pad, not a whole number"), std::string::npos) << label << failure;
        // A refused row must not leave a half-read pair behind.
        EXPECT_TRUE(rows.empty()) << label;
    }
}

TEST_F(DatabaseTest, ABusyWriteIsRetriedThreeTimesThenReported)
{
    Database database(Path());
    database.execute("CREATE TABLE t (x)");
    // A short busy timeout keeps SQLite's own waiting brief, and the recorder below replaces the
    // pause between retries.
    database.SetBusyTimeout(10);
    std::vector<std::chrono::milliseconds> pauses;
    database.SetRetrySleep([&](std::chrono::milliseconds pause) { pauses.push_back(pause); });

    RawConnection other(Path());
    // In write-ahead mode this lock keeps other writers out until the COMMIT further down.
    other.Exec("BEGIN EXCLUSIVE; INSERT INTO t VALUES (1)");
    EXPECT_EQ(database.execute("INSERT INTO t VALUES (2)"), SQLITE_BUSY);
    // One first try and three retries make four attempts with three pauses between them.
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(3, Database::kBusyRetryPause));
    EXPECT_TRUE(AnyLineContains(mSink, "[execute] query failed with error code 5 ("));
    EXPECT_GE(database.GetMainLockWaits(), 3u) << "each pause is a wait, as is each busy-handler wait";
    // The count goes up once for the statement that gave up, not once per attempt.
    EXPECT_EQ(database.GetMainBusyResults(), 1u);

    // Told not to wait, the main connection meets the lock once and counts no wait.
    database.SetLockWait(Database::LockWait::kDontWait);
    // The count so far includes busy-handler waits, whose number varies, so the check compares
    // against this reading and not a fixed number.
    const std::uint64_t waits = database.GetMainLockWaits();
    pauses.clear();
    EXPECT_EQ(database.execute("INSERT INTO t VALUES (2)"), SQLITE_BUSY);
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(database.GetMainLockWaits(), waits);
    EXPECT_EQ(database.GetMainBusyResults(), 2u);
    database.SetLockWait(Database::LockWait::kWait);

    // A guard that cannot take the write lock stops before writing.
    {
        // The guard begins with BEGIN IMMEDIATE, which asks for the write lock at once, so a lock
        // shows here and not at the first insert.
        ScopedTransaction transaction(database);
        EXPECT_TRUE(transaction.Failed());
        EXPECT_EQ(transaction.BeginResult(), SQLITE_BUSY);
        EXPECT_FALSE(transaction.Commit());
    }

    other.Exec("COMMIT");
    EXPECT_EQ(database.execute("INSERT INTO t VALUES (2)"), 0);
    // One row comes from the other connection and one from the last insert; the refused inserts
    // left nothing.
    EXPECT_EQ(Count(database, "t"), 2);
}

TEST_F(DatabaseTest, ALockMetWithoutWaitingIsToldAsInformationAndOneWaitedOutAsAnError)
{
    // A connection that does not wait leaves the lock to its caller, who
    // tries again once it goes (a second instance's start): no failure.
    struct Case
    {
        // The level must be present and otherLevel absent, so a lock logged at both levels fails
        // the test.
        Database::LockWait wait;
        std::size_t pauses;
        const char* level;
        const char* otherLevel;
    };
    for (const Case& c : {Case{Database::LockWait::kWait, Database::kBusyRetries, " | error | ", " | info | "},
                          Case{Database::LockWait::kDontWait, 0, " | info | ", " | error | "}})
    {
        SCOPED_TRACE(c.level);
        const TempFolder folder;
        const std::string path = folder / "db.db3";
        Database database(path);
        database.execute("CREATE TABLE t (x)");
        database.SetBusyTimeout(10);
        std::size_t pauses = 0;
        database.SetRetrySleep([&](std::chrono::milliseconds) { ++pauses; });
        database.SetLockWait(c.wait);
        RawConnection other(path);
        other.Exec("BEGIN EXCLUSIVE");
        // Drops the lines of the open and the CREATE TABLE, leaving those of the guard.
        mSink.Clear();
        {
            ScopedTransaction transaction(database);
            EXPECT_EQ(transaction.BeginResult(), SQLITE_BUSY);
        }
        EXPECT_EQ(pauses, c.pauses);
        // The level and the message must stand in the same line; finding them in separate lines
        // would prove nothing.
        const auto told = [&](const char* level) {
            for (const std::string& line : mSink.Lines())
                if (line.find(level) != std::string::npos &&
                    line.find("(database is locked): BEGIN IMMEDIATE") != std::string::npos)
                    return true;
            return false;
        };
        EXPECT_TRUE(told(c.level));
        EXPECT_FALSE(told(c.otherLevel));
    }
}

TEST_F(DatabaseTest, ANestedGuardIsRefusedAndItsRowsCommitWithTheOuterOne)
{
    Database database(Path());
    database.execute("CREATE TABLE t (x)");
    {
        ScopedTransaction outer(database);
        ASSERT_TRUE(outer.Begun());
        database.execute("INSERT INTO t VALUES (1)");
        {
            ScopedTransaction inner(database);
            // SQLite has no nested BEGIN. The inner guard has not begun, but it has not failed
            // either, so code under it may go on writing into the outer transaction.
            EXPECT_FALSE(inner.Begun());
            EXPECT_FALSE(inner.Failed());
            EXPECT_TRUE(AnyLineContains(mSink, "ScopedTransaction: could not begin a transaction on this connection."));
            database.execute("INSERT INTO t VALUES (2)");
            // The inner guard cannot commit, which leaves the decision about both rows to the
            // outer one.
            EXPECT_FALSE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(Count(database, "t"), 2);

    // Without a commit everything goes.
    {
        // The guard's destructor rolls back what was not committed, so row 3 goes and the count
        // stays 2.
        ScopedTransaction transaction(database);
        database.execute("INSERT INTO t VALUES (3)");
    }
    EXPECT_EQ(Count(database, "t"), 2);
}

TEST_F(DatabaseTest, ARefusedCommitRollsBackAndFreesTheConnection)
{
    Database database(Path());
    // SQLite enforces foreign keys per connection and only when told to. The deferred reference
    // below is checked at COMMIT, so the insert of 99 succeeds and the commit is what fails.
    database.execute("PRAGMA foreign_keys=ON");
    database.execute("CREATE TABLE parent (id INTEGER PRIMARY KEY); CREATE TABLE child (pid INTEGER REFERENCES "
                     "parent(id) DEFERRABLE INITIALLY DEFERRED)");
    {
        ScopedTransaction transaction(database);
        EXPECT_EQ(database.execute("INSERT INTO child VALUES (99)"), 0);
        // After such a refusal SQLite keeps the transaction open. The guard has to roll it back,
        // or the next BEGIN on this connection would be refused.
        EXPECT_FALSE(transaction.Commit());
    }
    EXPECT_EQ(Count(database, "child"), 0);
    // Code 19 is SQLITE_CONSTRAINT.
    EXPECT_TRUE(AnyLineContains(mSink, "[execute] query failed with error code 19 ("));

    ScopedTransaction next(database);
    EXPECT_TRUE(next.Begun());
    // With the parent row present the same child row commits, which shows the connection is usable
    // again.
    database.execute("INSERT INTO parent VALUES (99); INSERT INTO child VALUES (99)");
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(Count(database, "child"), 1);
}

TEST_F(DatabaseTest, CommitAndBeginMakesEachSliceDurable)
{
    Database database(Path());
    database.execute("CREATE TABLE t (x)");
    {
        ScopedTransaction transaction(database);
        database.execute("INSERT INTO t VALUES (1)");
        // Commits row 1 and opens a new transaction under the same guard. Row 2 belongs to that
        // second one and is rolled back at the end of the block, so only "1" is left.
        EXPECT_TRUE(transaction.CommitAndBegin());
        EXPECT_TRUE(transaction.Begun());
        database.execute("INSERT INTO t VALUES (2)");
    }
    EXPECT_EQ(ColumnOf(database, "SELECT x FROM t"), std::vector<std::string>{"1"});
}

TEST_F(DatabaseTest, EmptyDatabaseDropsEveryTableAndIndex)
{
    Database database(Path());
    // The first table's name contains a double quote, so dropping it works only if the name is
    // quoted with that quote doubled.
    database.execute("CREATE TABLE \"odd\"\"name\" (x); CREATE TABLE t (y); CREATE INDEX t_y ON t(y)");
    EXPECT_TRUE(database.EmptyDatabase());
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM sqlite_master"), 0);
    EXPECT_TRUE(AnyLineContains(mSink, "DROP INDEX t_y"));
    // VACUUM gives the freed pages back to the file system; SQLite refuses it inside an open
    // transaction.
    EXPECT_TRUE(AnyLineContains(mSink, "[execute] VACUUM"));
}
