/*
 * Opens preset databases in various starting states and checks what building a PresetBrowserModel
 * makes of them. A raw second connection prepares files or reads the outcome independently of the
 * model, while a log sink shows which path the start took. The states cover missing, older,
 * current, newer and half-built schemas, a write lock held by another start, and files that are no
 * database at all. Further tests compare the declared tables and indexes with what SQLite really
 * stores.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetDatabaseSchema.h"

#include "PresetDatabaseTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <memory>
#include <thread>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::DatabaseLogScope;
using Corvane::Test::RawConnection;
using Corvane::Test::TempFolder;

namespace
{
constexpr const char* kCountTables = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'";
// SQLite creates indexes of its own for unique and primary keys, with names starting "sqlite_".
// They are left out, so the count covers the explicitly created ones.
constexpr const char* kCountIndexes =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'";

/** A complete schema holding one pack row, at the given version. */
void CompleteSchemaAtVersion(const std::string& path, int version)
{
    {
        // Building the model creates the schema. The block ends its life before the raw connection
        // changes the version behind its back.
        PresetBrowserModel model(path, {});
    }
    RawConnection connection(path);
    connection.Exec("INSERT INTO Packs (name, factory) VALUES ('Kept', 0); PRAGMA user_version = " +
                    std::to_string(version));
}
} // namespace

TEST(PresetDatabaseSchema, TheVersionDecidesWhetherTheSchemaIsCreatedRebuiltOrKept)
{
    // The prepare step sets up the file, and the numbers are what must be found after the start. A
    // packRows of -1 means that there is no Packs table to ask.
    struct Case
    {
        std::string name;
        std::function<void(const std::string& path)> prepare;
        int version;
        int tables;
        int indexes;
        int packRows;
        std::vector<std::string> logged;
    };
    // Versions 49 to 51 are emptied and rebuilt at 52, losing the marker row. Version 52 keeps it,
    // and 53, being newer, is left at 53. Version 0 with complete tables keeps its row and is
    // raised to 52.
    const std::vector<Case> cases = {
        {"new file", [](const std::string&) {}, 52, 27, 8, 0, {"Creating table Songs : "}},
        {"version 49", [](const std::string& path) { CompleteSchemaAtVersion(path, 49); }, 52, 27, 8, 0,
         {"EmptyDatabase", "DROP TABLE Packs"}},
        {"version 50, characteristic names unique across types",
         [](const std::string& path) { CompleteSchemaAtVersion(path, 50); }, 52, 27, 8, 0,
         {"EmptyDatabase", "DROP TABLE Characteristics"}},
        {"version 51, without the counting index",
         [](const std::string& path) {
             // The older version alone forces the rebuild, which also brings back the dropped
             // index, so eight are counted again.
             CompleteSchemaAtVersion(path, 51);
             RawConnection(path).Exec("DROP INDEX pid_visible_instkey");
         },
         52, 27, 8, 0,
         {"EmptyDatabase", "DROP TABLE Preset_Id"}},
        {"version 52", [](const std::string& path) { CompleteSchemaAtVersion(path, 52); }, 52, 27, 8, 1, {}},
        {"version 52 without the name index: built, rows kept",
         [](const std::string& path) {
             // At the current version a missing index is added in place: the count returns to
             // eight and the marker row stays.
             CompleteSchemaAtVersion(path, 52);
             RawConnection(path).Exec("DROP INDEX pid_name");
         },
         52, 27, 8, 1, {}},
        {"version 53", [](const std::string& path) { CompleteSchemaAtVersion(path, 53); }, 53, 27, 8, 1, {}},
        {"version 0 with every table",
         [](const std::string& path) { CompleteSchemaAtVersion(path, 0); },
         52,
         27,
         8,
         1,
         {"(table `Preset_Tags` already exists)", "(index pid_instkey already exists)",
          "(index charac_type_name already exists)"}},
        {"version 0 with a Preset_Id lacking instrument_key",
         [](const std::string& path) {
             // CREATE TABLE IF NOT EXISTS passes over this table, and an index on its absent
             // column then fails. The creation must be undone as a whole: one table, no index and
             // version 0 are left, not a partial schema.
             RawConnection(path).Exec("CREATE TABLE Preset_Id (key_id INTEGER PRIMARY KEY, name TEXT)");
         },
         0,
         1,
         0,
         -1,
         {"(no such column: instrument_key)", "Tables not created correctly :("}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "db.db3";
        c.prepare(path);

        // Logging is captured only after the preparation, so messages from building the starting
        // state cannot satisfy the expected texts.
        DatabaseLogScope logScope;
        CapturingLogSink sink;
        PresetBrowserModel model(path, {});
        RawConnection check(path);
        EXPECT_EQ(check.Int("PRAGMA user_version"), c.version);
        EXPECT_EQ(check.Int(kCountTables), c.tables);
        EXPECT_EQ(check.Int(kCountIndexes), c.indexes);
        // This holds for the failed case too: WAL mode is stored in the file and is not part of
        // the schema's transaction.
        EXPECT_EQ(check.Text("PRAGMA journal_mode"), "wal");
        if (c.packRows >= 0)
        {
            EXPECT_EQ(check.Int("SELECT COUNT(*) FROM Packs"), c.packRows);
        }
        for (const std::string& text : c.logged)
            EXPECT_TRUE(sink.Contains(text)) << text;
        // This includes version 0 with every table, where "already exists" messages are logged but
        // must not count as a failed creation.
        if (c.version == 52 && c.packRows == 1)
        {
            EXPECT_FALSE(sink.Contains("Tables not created correctly"));
        }
    }
}

TEST(PresetDatabaseSchema, TwoFirstStartsAtOnceCreateTheSchemaOnce)
{
    TempFolder folder;
    const std::string path = folder / "db.db3";
    DatabaseLogScope logScope;
    CapturingLogSink sink;
    // The first start holds the write lock while it creates the schema.
    RawConnection first(path);
    // SQLite cannot switch to WAL inside a transaction, so the mode is set first. BEGIN IMMEDIATE
    // takes the write lock at once rather than at the first write; in WAL mode others can still
    // read, and they see the empty state.
    first.Exec("PRAGMA journal_mode=WAL; BEGIN IMMEDIATE");
    for (const PresetDatabaseSchema::Table& table : PresetDatabaseSchema::Tables())
        first.Exec(PresetDatabaseSchema::CreateStatement(table));
    for (const PresetDatabaseSchema::Index& index : PresetDatabaseSchema::Indexes())
        first.Exec(index.statement);
    // The version is written in the same transaction, so other connections see the tables and
    // their version appear together at COMMIT.
    first.Exec("PRAGMA user_version = " + std::to_string(PresetDatabaseSchema::kVersion));

    // The second finds no tables yet and, without waiting for the lock,
    // leaves their creation until the first lets go.
    PresetBrowserModel second(path, {"Trellion 3"});
    EXPECT_TRUE(second.IsStartPending());
    // A count of zero shows that the constructor came back without once waiting for the lock.
    EXPECT_EQ(second.GetDatabase().GetMainLockWaits(), 0u);
    // A failed attempt changes nothing for the caller: the start stays pending and the same call
    // succeeds after the commit.
    EXPECT_FALSE(second.FinishDeferredStart()) << "still held";
    first.Exec("COMMIT");
    EXPECT_TRUE(second.FinishDeferredStart());
    EXPECT_FALSE(second.IsStartPending());

    // The second start must recognise the finished schema and not run the creation again, which
    // would leave one of these messages.
    EXPECT_FALSE(sink.Contains("already exists"));
    EXPECT_FALSE(sink.Contains("Tables not created correctly"));
    EXPECT_FALSE(sink.Contains("Creating table"));
    RawConnection check(path);
    EXPECT_EQ(check.Int("PRAGMA user_version"), PresetDatabaseSchema::kVersion);
    EXPECT_EQ(check.Int(kCountTables), 27);
    // The first connection wrote only the schema, so this row comes from the second's instrument
    // list, filled in once its start was completed.
    EXPECT_EQ(check.Int("SELECT COUNT(*) FROM Instruments"), 1);
}

TEST(PresetDatabaseSchema, TheTablesCarryTheirDefaultsAndConstraints)
{
    TempFolder folder;
    PresetBrowserModel model(folder / "db.db3", {});
    Database& database = model.GetDatabase();

    // A bank is unique by name and factory mark together: "A" may exist once as user and once as
    // factory bank. Repeating the pair ("A", 1) below is refused.
    EXPECT_EQ(database.execute("INSERT INTO Packs (name, factory) VALUES ('A', 0), ('A', 1)"), 0);
    {
        CapturingLogSink sink;
        EXPECT_EQ(database.execute("INSERT INTO Packs (name, factory) VALUES ('A', 1)"), SQLITE_CONSTRAINT);
    }
    // The four columns read back next are not given here, so the values 10000, 1, 1 and 1 come
    // from the table's defaults.
    database.execute("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save) "
                     "VALUES ('P', 2, 1, 1, '/p', '0')");
    EXPECT_EQ(Corvane::Test::ColumnOf(database,
                                      "SELECT featured_idx || ',' || instrument_variation_key_id || ',' || "
                                      "instrument_variation_part1_key_id || ',' || instrument_variation_part2_key_id "
                                      "FROM Preset_Id"),
              std::vector<std::string>{"10000,1,1,1"});
    database.execute("INSERT INTO Tags_V2 (name, display_name) VALUES ('Red', 'Red')");
    EXPECT_EQ(Corvane::Test::ColumnOf(database, "SELECT color || ',' || show_in_menu FROM Tags_V2"),
              std::vector<std::string>{"FFFFFF,1"});
    // key_id is the rowid: assigned on insert.
    EXPECT_EQ(database.QueryInt("SELECT key_id FROM Tags_V2 WHERE name = 'Red'"), 1);
}

TEST(PresetDatabaseSchema, ADamagedFileIsSetAsideAndANewOneCreated)
{
    TempFolder folder;
    const std::string path = folder / "db.db3";
    std::string noise(4096, '\0');
    // The fixed seed makes the same bytes on every run. Random content lacks the SQLite file
    // header, so the file cannot be opened as a database.
    std::mt19937 random(53);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    folder.WriteFile("db.db3", noise);
    folder.WriteFile("db.db3-wal", "wal bytes");
    // This file lies beside the database and must come through the replacement unchanged.
    const std::string tagFile = folder.WriteFile("Shared/Tags/Red.json", "{\"tag\": 1}");

    DatabaseLogScope logScope;
    CapturingLogSink sink;
    PresetBrowserModel model(path, {"Trellion 3"});

    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("db.db3.damaged-", 0) == 0)
            aside.push_back(name);
    }
    // Directory order is unspecified. After sorting, the bare name comes first because it is a
    // prefix of the others, followed by "-shm" and then "-wal"; the checks by index rely on this.
    std::sort(aside.begin(), aside.end());
    // The file and its log as they were found (the library's shared-memory
    // index goes along).
    ASSERT_EQ(aside.size(), 3u);
    // The time in the name varies from run to run, so only its length is compared with the
    // pattern.
    EXPECT_EQ(aside[0].size(), std::string("db.db3.damaged-YYYYmmdd-HHMMSS").size());
    EXPECT_EQ(aside[1], aside[0] + "-shm");
    EXPECT_EQ(aside[2], aside[0] + "-wal");
    EXPECT_EQ(TempFolder::ReadFile(folder / aside[0]), noise);
    EXPECT_EQ(TempFolder::ReadFile(folder / aside[2]), "wal bytes");
    EXPECT_TRUE(sink.Contains("Preset database damaged, moved to " + (folder / aside[0]) +
                              "; it is rebuilt from the preset files"));

    RawConnection check(path);
    EXPECT_EQ(check.Int("PRAGMA user_version"), 52);
    EXPECT_EQ(check.Int(kCountTables), 27);
    // The new database is ready for use at once: it already holds the one instrument passed to the
    // constructor.
    EXPECT_EQ(check.Int("SELECT COUNT(*) FROM Instruments"), 1);
    EXPECT_EQ(TempFolder::ReadFile(tagFile), "{\"tag\": 1}");
}

TEST(PresetDatabaseSchema, TwoStartsOnOneDamagedFileSetItAsideOnceAndShareTheNewOne)
{
    TempFolder folder;
    const std::string path = folder / "db.db3";
    std::string noise(4096, '\0');
    std::mt19937 random(71);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    folder.WriteFile("db.db3", noise);

    // The second start meets the same file between the first's look at it
    // and its move.
    std::unique_ptr<PresetBrowserModel> second;
    bool entered = false;
    // The hook runs the second start in full inside the first one's constructor. By the time the
    // first goes on, the damaged file has been moved and a new one stands at the path, which the
    // first must adopt and not set aside as well.
    PresetBrowserModel::beforeSetAside = [&] {
        // The second model's constructor meets the same damaged file and reaches this hook itself.
        // Without the flag it would build models without end.
        if (entered)
            return;
        entered = true;
        second = std::make_unique<PresetBrowserModel>(path, std::vector<std::string>{"Trellion 3"});
    };
    std::unique_ptr<PresetBrowserModel> first;
    {
        DatabaseLogScope logScope;
        CapturingLogSink sink;
        first = std::make_unique<PresetBrowserModel>(path, std::vector<std::string>{"Trellion 3"});
    }
    // The hook is static and its lambda refers to local variables of this test, so it must be
    // cleared before they go out of scope.
    PresetBrowserModel::beforeSetAside = nullptr;
    ASSERT_NE(second, nullptr);

    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    {
        const std::string name = entry.path().filename().string();
        // The dot after "db3" leaves out the live database and its "-wal" and "-shm" files; the
        // other two conditions leave out the companions of a file set aside. What remains is one
        // name per move.
        if (name.rfind("db.db3.", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            aside.push_back(name);
    }
    ASSERT_EQ(aside.size(), 1u) << "one file aside";
    EXPECT_EQ(TempFolder::ReadFile(folder / aside[0]), noise);

    for (PresetBrowserModel* model : {first.get(), second.get()})
    {
        EXPECT_FALSE(model->GetDatabase().FileReplacedMeanwhile()) << "both on the file at the path";
        // Either may be the one an editor shows it from: both know the one file aside.
        const std::vector<LibraryNotice> notices = model->TakeNotices();
        // Each model reports the move once, including the one that did not carry it out, and both
        // name the same kept file.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, LibraryNotice::Kind::kDamagedSetAside);
        EXPECT_EQ(notices[0].keptAs, folder / aside[0]);
    }
    // A row written through one model and read through the other proves that both have the same
    // file open, not two files that have had the same path.
    EXPECT_EQ(second->GetDatabase().execute("INSERT INTO Status (name, value, timestamp) VALUES ('Probe', '1', '0')"),
              0);
    EXPECT_EQ(first->GetDatabase().QueryInt("SELECT value FROM Status WHERE name = 'Probe'"), 1);
    RawConnection check(path);
    EXPECT_EQ(check.Int(kCountTables), 27);
}

TEST(PresetDatabaseSchema, TheSchemaListsTwentySevenTablesAndEightIndexes)
{
    EXPECT_EQ(PresetDatabaseSchema::Tables().size(), 27u);
    EXPECT_EQ(PresetDatabaseSchema::Indexes().size(), 8u);
    // The lookups ignore case: "preset_id" finds Preset_Id, and "Hide_In_Browser" finds
    // hide_in_browser.
    const PresetDatabaseSchema::Table* presets = PresetDatabaseSchema::FindTable("preset_id");
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->columns.size(), 29u);
    EXPECT_TRUE(PresetDatabaseSchema::HasColumn(*presets, "Hide_In_Browser"));
    // The full text is compared for the first listed table, which fixes the quoting, the column
    // order and the place of the primary key in the generated statement.
    EXPECT_EQ(PresetDatabaseSchema::CreateStatement(PresetDatabaseSchema::Tables().front()),
              "CREATE TABLE IF NOT EXISTS `Status` (`name` TEXT NOT NULL, `value` TEXT NOT NULL, `timestamp` TEXT "
              "NOT NULL, PRIMARY KEY(`name`))");
}
