// Filling the database from the preset folders: what the walk reads, what
// a stamp decides, the update counter, the repairs and the descriptions;
// then the rows of vanished files and unreferenced rows.
#include "BrowserControllerFixture.h"

#include <filesystem>
#include <fstream>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace fs = std::filesystem;

namespace
{
// Adds shorthands for reading single rows, the preset names, the counter and the logged
// statements, so that each test can compare database contents with plain strings.
class PopulationTest : public BrowserControllerTest
{
protected:
    /** Moves the file's modification time by seconds. */
    static void Touch(const std::string& path, int seconds)
    {
        // The shift starts from the file's present stamp, so a rewritten file surely differs by
        // whole seconds even if both writes fall within one second.
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(seconds));
    }
    std::string Row(const std::string& name, const std::string& columns)
    {
        // The columns are pasted into the statement and may therefore be an expression, such as
        // two columns joined by ||. The name is bound as a value.
        return Text("SELECT " + columns + " FROM Preset_Id WHERE name = ?", {name});
    }
    std::vector<std::string> Names() { return Column("SELECT name FROM Preset_Id ORDER BY name"); }
    std::string Counter() { return Text("SELECT value FROM Status WHERE name = 'UpdateCounter'"); }
    // Counts the captured messages that begin with the executed statement's head; rfind at
    // position 0 is a prefix test. Messages add up until the sink is cleared, so a test clears it
    // just before the call it measures.
    int Statements(const std::string& head) const
    {
        int count = 0;
        for (const std::string& message : mSink.Messages())
            count += message.rfind("[execute] " + head, 0) == 0 ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(PopulationTest, TheWalkReadsPresetFilesOfBankFoldersOnly)
{
    // Three of these ten files count: a factory bank's, a user bank's one-letter "x" and the other
    // product's. Left out are files outside a bank folder, one nested a level too deep, the dot
    // file, and everything under FactoryEdit, tmp and Shared.
    for (const char* relative : {"Trellion 3/Factory/Bank A/Kept", "Trellion 3/Loose", "Trellion 3/User/Loose",
                                 "Trellion 3/User/Bank/Deeper/Nested", "Trellion 3/User/Bank/.x",
                                 "Trellion 3/User/Bank/x", "FactoryEdit/User/Bank/Edit", "tmp/User/Bank/Temp",
                                 "Shared/User/Bank/Tagged", "Other 1/User/Bank/Other"})
        WritePreset(PresetSpec(relative));
    PresetBrowserController& browser = Make();
    browser.Init(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kept", "Other", "x"}));
    EXPECT_EQ(Row("Kept", "file_path"), Root() + "/Trellion 3/Factory/Bank A/Kept");
    // The factory mark belongs to the bank's row, not the preset's, hence the join through pack.
    EXPECT_EQ(Text("SELECT p.factory FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE pi.name = 'Kept'"),
              "1");
}

TEST_F(PopulationTest, PresetsOfLegacyPlaylistsAreHiddenAndTheProductFolderComesFirst)
{
    // The path reads product, Playlists, playlist, song, entry folder, file. Here that gives the
    // playlist "Trellion 3/Live" and, in its "Song 1", the entry "u1", as the hooks report below.
    const std::string listed = WritePreset(PresetSpec("Trellion 3/Playlists/Live/Song 1/u1/Listed"));
    WritePreset(PresetSpec("Other 1/Playlists/Old/Song/u2/Elsewhere"));
    WritePreset(PresetSpec("Trellion 3/User/Bank/Visible"));
    PresetBrowserController& browser = Make();
    // Known before as a visible preset, with another stamp.
    PresetDataId id;
    id.name = "Listed";
    id.pack = "u1";
    id.instrumentType = 2;
    // Stamp 5 cannot match the freshly written file, so the population handles the file again and
    // has to turn the row's hide flag from 0 to 1.
    ASSERT_GT(browser.Model().AddOrUpdatePreset(id, listed, 5), 0);
    ASSERT_EQ(Row("Listed", "hide_in_browser"), "0");

    browser.Init(false);
    EXPECT_EQ(Row("Listed", "hide_in_browser"), "1");
    EXPECT_EQ(Row("Elsewhere", "hide_in_browser"), "1");
    EXPECT_EQ(Row("Visible", "hide_in_browser"), "0");
    // Order matters in this comparison: by name "Other 1" would come before "Trellion 3", yet the
    // product's own folder is walked first.
    EXPECT_EQ(mHooks->openedPlaylists, (std::vector<std::string>{"Trellion 3/Live", "Other 1/Old"}));
    EXPECT_EQ(mHooks->playlistEntries,
              (std::vector<std::string>{"Trellion 3/Live/Song 1: u1", "Other 1/Old/Song: u2"}));
    // Each playlist that was opened is also saved, in the same order.
    EXPECT_EQ(mHooks->savedPlaylists, mHooks->openedPlaylists);
}

// A first population sets the baseline, then the files change in four ways before the second: new
// content with a new stamp, unreadable content with a new stamp, new content with the old stamp,
// and a file not known before.
TEST_F(PopulationTest, TheStampDecidesWhetherAFileIsReadAgain)
{
    PresetSpec changed("Trellion 3/User/Bank/Changed");
    const std::string changedPath = WritePreset(changed);
    const std::string garbagePath = WritePreset(PresetSpec("Trellion 3/User/Bank/Garbage"));
    PresetSpec same("Trellion 3/User/Bank/Same");
    const std::string samePath = WritePreset(same);
    PresetBrowserController& browser = Make();
    browser.Init(false);
    // An update keeps this key, while deleting and inserting again could hand out another.
    const std::string changedKey = Row("Changed", "key_id");
    // Joining both columns into one string lets a single comparison show that neither has changed.
    const std::string garbageRow = Row("Garbage", "time_last_save || sound_designer");

    changed.designer = "New Designer";
    WritePreset(changed);
    Touch(changedPath, 10);
    // The stamp moves but the content cannot be read as a preset. The row must keep its old stamp
    // too: were the new one stored, the file would look up to date and not be tried again.
    std::ofstream(garbagePath, std::ios::trunc) << "not a preset";
    Touch(garbagePath, 10);
    // The stamp is saved before the rewrite and put back after it, so the designer "Unseen" is in
    // the file but nothing tells the population to look.
    const auto sameTime = fs::last_write_time(samePath);
    same.designer = "Unseen";
    WritePreset(same);
    fs::last_write_time(samePath, sameTime);
    PresetSpec designerless("Trellion 3/User/Bank/Pad.pref");
    // Without a designer the preset's own name stands in, extension included, so "Pad.pref" is
    // expected below.
    designerless.designer = "";
    WritePreset(designerless);
    browser.populateDatabase();

    EXPECT_EQ(Row("Changed", "key_id"), changedKey) << "updated in place";
    EXPECT_EQ(Row("Changed", "time_last_save"), std::to_string(*GetFileModificationSeconds(changedPath)));
    const auto designer = [&](const std::string& name) {
        return Text("SELECT sd.name FROM Preset_Id pi JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
                    "WHERE pi.name = ?",
                    {name});
    };
    EXPECT_EQ(designer("Changed"), "New Designer");
    EXPECT_EQ(Row("Garbage", "time_last_save || sound_designer"), garbageRow) << "kept, read again next time";
    EXPECT_EQ(designer("Same"), "Designer");
    EXPECT_EQ(designer("Pad.pref"), "Pad.pref");
}

TEST_F(PopulationTest, TheUpdateCounterOnlyGrows)
{
    PresetBrowserController& browser = Make();
    // Pairs of stored value and value after one increment. A missing row starts at 0. Leading
    // digits count, so "12x" is read as 12 and gives 13. 4294967295 is the largest 32-bit unsigned
    // number and wraps to 0. Text without a number, or a number beyond that range, starts again at
    // 0.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"}, {"0", "1"}, {"41", "42"}, {"12x", "13"}, {"4294967295", "0"}, {"abc", "0"}, {"99999999999", "0"}};
    for (const auto& [before, after] : cases)
    {
        // An empty first value stands for a missing row, not for a row holding empty text.
        if (*before != '\0')
            SeedStatus("UpdateCounter", before, kStart);
        else
            Db().execute("DELETE FROM Status WHERE name = 'UpdateCounter'");
        browser.IncrementUpdateCounter();
        EXPECT_EQ(Counter(), after) << before;
    }

    // With the row gone, Init has to bring the counter into being itself. The later population
    // must then go on from that value.
    Db().execute("DELETE FROM Status WHERE name = 'UpdateCounter'");
    browser.Init(false);
    const int first = std::stoi(Counter());
    WritePreset(PresetSpec("Trellion 3/User/Bank/New"));
    browser.populateDatabase();
    EXPECT_GT(std::stoi(Counter()), first) << "a population never resets it";
}

// The stop is requested before populateDatabase is called and must still be in force when it
// starts. Neither the walk nor the import may run, which the empty name list and the import count
// of 0 show.
TEST_F(PopulationTest, AStopAskedBeforeTheStartRunsOnlyTheFinalStepsAndLeavesTheUpdateAbandoned)
{
    WritePreset(PresetSpec("Trellion 3/User/Bank/P"));
    PresetBrowserController& browser = Make();
    SeedStatus("DBUpdate", "0", kStart);
    browser.Init(true); // another instance has just populated
    ASSERT_TRUE(browser.IsAwaitingDatabaseUpdate());
    // The status changes from finished to running, as if an update were under way when the stop
    // takes effect.
    SeedStatus("DBUpdate", "1", kStart);
    browser.AbortPopulation();
    browser.populateDatabase();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(mHooks->imports, 0);
    // Dated as old as can be: whoever starts or waits next takes it over.
    EXPECT_EQ(Status("DBUpdate"), "1@0");
    EXPECT_FALSE(browser.IsAwaitingDatabaseUpdate());
}

TEST_F(PopulationTest, DescriptionsAreImportedInOneTransaction)
{
    struct Case
    {
        const char* name;
        std::string items;
        std::vector<std::string> expected; // table|name|description
        bool laterStepsRun;
    };
    // In the first case "Pad" changes from "old" to "soft", and of the two "Bass" items the first
    // wins, so "low" stays. In the second the nameless item undoes the whole import: "Pad" keeps
    // "old" although its own item was valid and came earlier.
    const Case cases[] = {
        {"an update, a new pair, a repeated new pair",
         "<item table_display_name=\"Types\" name=\"Pad\" description=\"soft\"/>"
         "<item table_display_name=\"Types\" name=\"Bass\" description=\"low\"/>"
         "<item table_display_name=\"Types\" name=\"Bass\" description=\"lower\"/>",
         {"Types|Bass|low", "Types|Pad|soft"},
         true},
        {"an item without name",
         "<item table_display_name=\"Types\" name=\"Pad\" description=\"soft\"/>"
         "<item table_display_name=\"Types\" description=\"nameless\"/>",
         {"Types|Pad|old"},
         false},
    };
    PresetSpec lead("Trellion 3/User/Bank/Lead");
    lead.type = "Synth Lead"; // renamed by the last step
    WritePreset(lead);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mResources.WriteFile("descriptions.xml", "<rootnode>" + c.items + "</rootnode>");
        // The write-ahead log and shared-memory files go with the database, so that each case
        // starts from nothing and no leftover log meets a new file.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(DatabasePath() + suffix);
        PresetBrowserController& browser = Make();
        // The row is planted between Make and Init, because Init runs the import that is to find
        // it.
        Db().execute("INSERT INTO Descriptions (table_display_name, name, description) VALUES ('Types', 'Pad', 'old')");
        browser.Init(false);
        EXPECT_EQ(Column("SELECT table_display_name || '|' || name || '|' || description FROM Descriptions ORDER BY "
                         "name"),
                  c.expected);
        EXPECT_EQ(mHooks->tagInits, c.laterStepsRun ? 1 : 0);
        // The final rename shows whether the later steps ran: "Lead" if they did, "Synth Lead" if
        // the failed import kept them from running.
        EXPECT_EQ(Text("SELECT name FROM Types_V2"), c.laterStepsRun ? "Lead" : "Synth Lead");
        // The controller is released before the next round deletes the database files it works on.
        mBrowser.reset();
    }
}

TEST_F(PopulationTest, TheFormerNameRepairTakesBankNamesAsText)
{
    PresetBrowserController& browser = Make();
    // Pasted between double quotes in a statement, this name would end the string and add a
    // condition that matches every row. Taken as a value it equals only itself.
    const std::string hostile = "a\" OR name LIKE \"%";
    PresetReferenceTables tables = browser.Model().GetReferenceTables();
    tables.formerInstrumentNames = {{"Old Synth", "Trellion 3"}};
    tables.factoryBanks = {{2u, {hostile}}};
    browser.Model().SetReferenceTables(tables);
    AddFixtureInstruments(Db());
    const auto add = [&](const char* name, const std::string& pack, const std::string& path) {
        FixturePreset preset(name, path);
        preset.pack = pack;
        AddFixturePreset(Db(), preset);
    };
    // Just the first preset meets both conditions, a listed factory bank and a path through the
    // former folder name. The second fails on the bank and the third on the path; if the bank name
    // acted as SQL, the second would be marked as well.
    add("Renamed", hostile, "/home/u/preset/Old Synth/Factory/B/Renamed");
    add("OtherBank", "Other", "/home/u/preset/Old Synth/Factory/B/OtherBank");
    add("OtherPath", hostile, "/home/u/preset/Trellion 3/Factory/B/OtherPath");
    browser.FixUpPresetRows();
    EXPECT_EQ(Column("SELECT name FROM Preset_Id WHERE instrument_renamed = 1"), std::vector<std::string>{"Renamed"});
}

//--- Stale rows -------------------------------------------------------------------------

TEST_F(PopulationTest, VanishedFilesGoInOneDeleteAndTheCounterRisesAnyway)
{
    const std::string a = WritePreset(PresetSpec("Trellion 3/User/Bank/A"));
    const std::string b = WritePreset(PresetSpec("Trellion 3/User/Bank/B"));
    WritePreset(PresetSpec("Trellion 3/User/Bank/C"));
    PresetBrowserController& browser = Make();
    browser.Init(false);
    const std::string counter = Counter();

    // Clearing here leaves out the deletes and messages of Init, so the count below covers this
    // one call.
    mSink.Clear();
    browser.RemoveMissingPresetFiles();
    EXPECT_EQ(Statements("DELETE FROM `Preset_Id`"), 0);
    // Nothing had vanished and no delete ran, yet the counter still goes up by one.
    EXPECT_EQ(Counter(), std::to_string(std::stoi(counter) + 1));

    fs::remove(a);
    fs::remove(b);
    mSink.Clear();
    browser.RemoveMissingPresetFiles();
    // Two files are gone but one statement is logged: the rows are removed together, not one by
    // one.
    EXPECT_EQ(Statements("DELETE FROM `Preset_Id`"), 1);
    EXPECT_EQ(Names(), std::vector<std::string>{"C"});
}

TEST_F(PopulationTest, AnUnreachableInstrumentFolderKeepsItsRows)
{
    WritePreset(PresetSpec("Trellion 3/User/Bank/A"));
    WritePreset(PresetSpec("Trellion 3/User/Bank/B"));
    PresetBrowserController& browser = Make();
    browser.Init(false);
    // The whole product folder goes, not just its files. A folder that cannot be listed says
    // nothing about its presets, so their rows must stay, unlike in the test above where the
    // folder remained.
    fs::remove_all(Root() + "/Trellion 3");
    mSink.Clear();
    browser.RemoveMissingPresetFiles();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    int warnings = 0;
    for (const std::string& message : mSink.Messages())
        warnings += message == "Preset folder not reachable, its rows are kept: " + Root() + "/Trellion 3" ? 1 : 0;
    // Two presets share the missing folder, but the warning comes once per folder.
    EXPECT_EQ(warnings, 1);
}

TEST_F(PopulationTest, UnreferencedRowsGo)
{
    PresetBrowserController& browser = Make();
    fs::create_directories(Root() + "/Trellion 3/User/Bank"); // listed: its missing files are gone
    AddFixtureInstruments(Db());
    FixturePreset orphan("Orphan", Root() + "/gone");
    AddFixturePreset(Db(), orphan);
    // No Packs row has key 999, so this preset points to a bank that does not exist.
    Db().execute("UPDATE Preset_Id SET pack = 999 WHERE name = 'Orphan'"); // its bank row is gone
    FixturePreset tagged("Tagged", Root() + "/Trellion 3/User/Bank/Tagged");
    tagged.factory = false;
    // The key is kept to show later that SQLite hands it out again.
    const std::int64_t key = AddFixturePreset(Db(), tagged); // no artist: NULL
    // The two empty banks differ only in their factory mark: the user bank is to go for want of
    // presets, the factory bank is to stay.
    Db().execute("INSERT INTO Packs (name, factory) VALUES ('Empty User', 0), ('Empty Factory', 1)");
    Db().execute("INSERT INTO Artists (name) VALUES ('Unused')");
    Db().execute("INSERT INTO Tags_V2 (name, display_name, idx, show_in_menu, color) VALUES ('Red', 'Red', 0, 1, "
                 "'E41D1D')");
    Db().execute("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (?, (SELECT key_id FROM "
                 "Tags_V2), 1)",
                 {key});

    browser.RemoveMissingPresetFiles(); // Tagged's file is missing; Orphan is never checked
    EXPECT_EQ(Names(), std::vector<std::string>{"Orphan"});
    EXPECT_EQ(Column("SELECT name FROM Packs ORDER BY name"), (std::vector<std::string>{"Bank", "Empty Factory"}));
    // In SQL, NOT IN over a list containing NULL is never true, so a plain comparison with the
    // presets' artists would delete nothing here, as the remaining preset has no artist.
    EXPECT_TRUE(Column("SELECT name FROM Artists").empty()) << "a NULL artist does not keep unused ones";
    EXPECT_TRUE(Column("SELECT tag_key FROM Preset_Tags_V2").empty());

    // A new preset may get the deleted one's key: it must not inherit its tag.
    FixturePreset next("Next", Root() + "/Trellion 3/User/Bank/Next");
    // SQLite gives a new row the highest existing rowid plus one. Tagged was added last, so once
    // it is deleted its key is the next to be used, and a tag link left behind would attach itself
    // to this preset.
    EXPECT_EQ(AddFixturePreset(Db(), next), key);
    EXPECT_TRUE(browser.Model().GetPresetTags(next.filePath).empty());
}
