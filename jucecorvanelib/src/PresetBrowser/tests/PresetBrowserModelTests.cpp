/*
 * Runs PresetBrowserModel against a real SQLite file in a temporary folder and checks its status
 * flag, instrument keys, current preset, labels, row cleanup and featured list. Tests make their
 * own model on the fixture's path; where it matters what was stored or who holds the lock, a
 * second connection or a second model looks at the same file. The captured log serves as evidence
 * for refusals and missing items. The featured tests build on the same fixture, adding an
 * instrument's presets and an XML file that is rewritten between loads.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include "PresetDatabaseTestSupport.h"
#include "PresetFixture.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::AddFixtureInstruments;
using Corvane::Test::AddFixturePreset;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ColumnOf;
using Corvane::Test::DatabaseLogScope;
using Corvane::Test::FixturePreset;
using Corvane::Test::MessageOf;
using Corvane::Test::RawConnection;
using Corvane::Test::TempFolder;

namespace
{
class PresetBrowserModelTest : public ::testing::Test
{
protected:
    // The file lies directly in the temporary folder, which makes that folder the model's data
    // root; files written below it are found by relative path.
    std::string Path() const { return mFolder / "db.db3"; }

    // The instrument matters: SetCurrentPreset ignores an entry whose instrument is 0, so the
    // default has to be another value.
    static PresetListEntry Entry(const std::string& name, std::uint32_t instrument = 2)
    {
        PresetListEntry entry;
        entry.id.name = name;
        entry.id.instrumentType = instrument;
        entry.filePath = "/presets/" + name;
        return entry;
    }

    // Replaces the list, so that index i always holds "Pi" with the path /presets/Pi.
    static void FillResults(PresetBrowserModel& model, int count)
    {
        model.ClearResults();
        for (int i = 0; i < count; ++i)
            model.results.push_back(Entry("P" + std::to_string(i)));
    }

    DatabaseLogScope mLogScope;
    CapturingLogSink mSink;
    // Tests declare their model locally or in a derived fixture, so it is destroyed, and its
    // database closed, before this folder goes.
    TempFolder mFolder;
};
} // namespace

TEST_F(PresetBrowserModelTest, WithoutADatabaseTheModelLogsNothingAndAnswersNotLoaded)
{
    // An empty path means no database. The model can still be used: calls report kNotLoaded
    // instead of failing loudly.
    PresetBrowserModel model("", {});
    EXPECT_FALSE(model.GetDatabase().IsLoaded());
    EXPECT_TRUE(model.GetDataRoot().empty());
    EXPECT_EQ(model.GetDatabase().execute("SELECT 1"), Database::kNotLoaded);
    std::string value = "1";
    std::uint64_t timestamp = 0;
    EXPECT_EQ(model.ExchangeStatus(value, timestamp), Database::kNotLoaded);
    // The value is both input and output. On failure it keeps what the caller put in, so the
    // returned code has to be checked before the value is read as the old status.
    EXPECT_EQ(value, "1");
    EXPECT_EQ(mSink.Count(), 0);
    EXPECT_GE(model.results.capacity(), PresetBrowserModel::kReservedResults);
}

TEST_F(PresetBrowserModelTest, KnownInstrumentsAreEnteredAndUnknownOnesLogged)
{
    PresetBrowserModel model(Path(), {"Trellion 3", "Nope"});
    // The unknown name is logged and skipped; it does not stop the known one from being entered.
    EXPECT_EQ(model.selectedInstrumentKeys, std::vector<std::string>{"2"});
    EXPECT_TRUE(mSink.Contains("Adding Instruments : "));
    EXPECT_TRUE(mSink.Contains("No valid instrument id found for instrument: Nope"));
    RawConnection check(Path());
    // Joins the columns into one text, so a single comparison checks the whole row and that it is
    // the only one.
    EXPECT_EQ(check.Column("SELECT key_id || '|' || name || '|' || display_name || '|' || version || '|' || "
                           "category_id FROM Instruments"),
              std::vector<std::string>{"2|Trellion 3|Trellion|3|1"});
    // The temporary folder may be reached through a symbolic link, so the expected path is
    // resolved before the comparison.
    EXPECT_EQ(model.GetDataRoot(), std::filesystem::canonical(mFolder.Path()));

    // Indexing a preset of the instrument keeps its row.
    model.AddInstrument(2);
    EXPECT_EQ(check.Column("SELECT name FROM Instruments WHERE key_id = 2"), std::vector<std::string>{"Trellion 3"});
    // Shows the other half of AddInstrument: a row that is there keeps its name, and one that is
    // gone is written again in full.
    model.GetDatabase().execute("DELETE FROM Instruments");
    model.AddInstrument(2);
    EXPECT_EQ(check.Column("SELECT name FROM Instruments WHERE key_id = 2"), std::vector<std::string>{"Trellion 3"});

    // A base name is found too; an empty list clears the keys.
    model.AddInstruments({"Trellion"});
    EXPECT_EQ(model.selectedInstrumentKeys, std::vector<std::string>{"2"});
    // The constructor and the calls above logged this text already; without clearing, the last
    // check would fail.
    mSink.Clear();
    model.AddInstruments({});
    EXPECT_TRUE(model.selectedInstrumentKeys.empty());
    EXPECT_FALSE(mSink.Contains("Adding Instruments"));
}

TEST_F(PresetBrowserModelTest, UnderAnotherWritersLockWritesFailAtOnceAndLeaveTheRows)
{
    PresetBrowserModel model(Path(), {});
    Database& database = model.GetDatabase();
    int pauses = 0;
    // Counts the pauses instead of sleeping, which makes any retry visible as a number.
    database.SetRetrySleep([&](std::chrono::milliseconds) { ++pauses; });
    // Written before the lock is taken, to give the failed exchange below a stored value that it
    // must leave alone.
    model.SetStatus(PresetBrowserModel::kUpdateStatusName, "0");

    RawConnection other(Path());
    other.Exec("BEGIN EXCLUSIVE; INSERT INTO Status (name, value, timestamp) VALUES ('other', 'x', '0')");
    // Only the difference counts, as earlier calls may have met a busy database too.
    const std::uint64_t busy = database.GetMainBusyResults();
    EXPECT_EQ(database.execute("INSERT INTO Packs (name) VALUES ('A')"), SQLITE_BUSY);
    EXPECT_EQ(pauses, 0) << "the model's own connection is the host's: it never waits";
    EXPECT_EQ(database.GetMainLockWaits(), 0u);
    EXPECT_EQ(database.GetMainBusyResults(), busy + 1);

    model.AddInstruments({"Trellion 3"});
    // The keys are set in memory even though the row could not be written, so the selection and
    // the table can disagree until a later call succeeds.
    EXPECT_EQ(model.selectedInstrumentKeys, std::vector<std::string>{"2"});
    // Read through the connection that holds the lock, which its own lock does not keep out.
    EXPECT_EQ(other.Int("SELECT COUNT(*) FROM Instruments"), 0);

    std::string value = "1";
    std::uint64_t timestamp = 0;
    EXPECT_EQ(model.ExchangeStatus(value, timestamp), SQLITE_BUSY);
    EXPECT_EQ(value, "1");
    // Frees the database and also takes back the row "other".
    other.Exec("ROLLBACK");
    std::string stored;
    EXPECT_EQ(model.GetStatus(PresetBrowserModel::kUpdateStatusName, stored, timestamp), 0);
    EXPECT_EQ(stored, "0");

    // The failed call left nothing that blocks a second try: the same call now writes the row.
    model.AddInstruments({"Trellion 3"});
    EXPECT_EQ(other.Int("SELECT COUNT(*) FROM Instruments"), 1);
}

// The exchange writes the new value and gives back the old one in one step. That is how instances
// sharing a file agree on who runs the update: reading "0" back means the caller got it, reading
// "1" means another has it.
TEST_F(PresetBrowserModelTest, ExchangeStatusIsATestAndSetOtherInstancesSeeAtOnce)
{
    PresetBrowserModel first(Path(), {});
    PresetBrowserModel second(Path(), {});
    std::string value;
    // Starts at 99 to prove that a status without a row sets the time to 0. Such a read still
    // returns success, with an empty value.
    std::uint64_t timestamp = 99;
    EXPECT_EQ(first.GetStatus(PresetBrowserModel::kUpdateStatusName, value, timestamp), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(timestamp, 0u);

    ASSERT_EQ(first.SetStatus(PresetBrowserModel::kUpdateStatusName, "0"), 0);
    value = "1";
    EXPECT_EQ(first.ExchangeStatus(value, timestamp), 0);
    EXPECT_EQ(value, "0");
    EXPECT_GT(timestamp, 0u);

    std::string seen;
    EXPECT_EQ(second.GetStatus(PresetBrowserModel::kUpdateStatusName, seen, timestamp), 0);
    EXPECT_EQ(seen, "1");
    value = "1";
    // The second instance offers "1" as well, and gets back the "1" the first one stored.
    EXPECT_EQ(second.ExchangeStatus(value, timestamp), 0);
    EXPECT_EQ(value, "1"); // already running elsewhere
}

// Committing uses up the selection: selectedIndex is -1 afterwards whatever it was. Valid indexes
// here are 0 to 2.
TEST_F(PresetBrowserModelTest, CommittingTheSelectionMovesTheCurrentEntry)
{
    PresetBrowserModel model(Path(), {});
    FillResults(model, 3);
    struct Case
    {
        std::int32_t selected;
        std::int32_t expected;
        std::string currentPath;
    };
    // The cases share one model and depend on their order. The third has no selection and returns
    // index 1, which the second made current. An index outside the list returns -1 but keeps the
    // current preset, as the checks after the loop confirm.
    const std::vector<Case> cases = {
        {-1, -1, ""},         // nothing selected, nothing current
        {1, 1, "/presets/P1"}, // a valid index becomes current
        {-1, 1, "/presets/P1"},
        {3, -1, "/presets/P1"}, // beyond the list
        {-4, -1, "/presets/P1"},
    };
    for (const Case& c : cases)
    {
        model.selectedIndex = c.selected;
        EXPECT_EQ(model.CommitSelectedIndex(), c.expected) << c.selected;
        EXPECT_EQ(model.selectedIndex, -1);
        EXPECT_EQ(model.currentPresetPath, c.currentPath) << c.selected;
    }
    EXPECT_EQ(model.currentPreset.name, "P1");
    EXPECT_EQ(model.currentIndex, 1);
}

TEST_F(PresetBrowserModelTest, SetCurrentPresetIgnoresEntriesWithoutInstrumentAndClearsOnAnEmptyPath)
{
    PresetBrowserModel model(Path(), {});
    // An index of 4 with an empty result list is accepted: the index is stored as given, not
    // checked against the list.
    model.SetCurrentPreset(Entry("A"), "/a", 4);
    model.selectedIndex = 2;
    // Instrument 0 makes the whole call do nothing, so name and index stay those of A.
    model.SetCurrentPreset(Entry("B", 0), "/b", 5);
    EXPECT_EQ(model.currentPreset.name, "A");
    EXPECT_EQ(model.currentIndex, 4);
    EXPECT_EQ(model.selectedIndex, 2);

    // An empty path clears the current preset although the entry itself is valid. The pending
    // selection is not part of that and survives.
    model.SetCurrentPreset(Entry("C"), "", 6);
    EXPECT_EQ(model.currentPreset.name, "");
    EXPECT_EQ(model.currentPresetPath, "");
    EXPECT_EQ(model.currentIndex, -1);
    EXPECT_EQ(model.selectedIndex, 2);
}

TEST_F(PresetBrowserModelTest, PresetPathsSkipIndexesOutsideTheList)
{
    PresetBrowserModel model(Path(), {});
    FillResults(model, 5);
    // Indexes -1 and 99 are dropped without leaving a gap, so the result can be shorter than the
    // list of indexes and positions need not match.
    EXPECT_EQ(model.GetPresetPaths({3, -1, 99}), std::vector<std::string>{"/presets/P3"});

    // A long result list grows past the room reserved at construction.
    model.ClearResults();
    std::vector<std::string> row(26, "1");
    // These pointers lead into the strings of row, which must neither change nor go away while the
    // callback uses them.
    std::vector<char*> columns;
    for (std::string& text : row)
        columns.push_back(text.data());
    // Calls the row callback directly, in the form SQLite uses: context, column count, values and
    // column names. It gets no column names here, so it has to read by position.
    for (int i = 0; i < 20000; ++i)
        PresetListRowCallback(&model, 26, columns.data(), nullptr);
    EXPECT_EQ(model.results.size(), 20000u);
}

TEST_F(PresetBrowserModelTest, TypeLabelsFollowTheSubtypeAndTheTypeSort)
{
    PresetBrowserModel model(Path(), {});
    struct Case
    {
        std::string subtype;
        std::int32_t primarySort;
        std::string expected;
    };
    // Sorting by type (2) always shows "type > subtype", even with nothing after the arrow.
    // Otherwise the subtype stands alone, except that "Other" says too little and gets the type
    // added, and an empty one is replaced by the type.
    const std::vector<Case> cases = {
        {"Other", 1, "Other Pad"}, {"Other", 2, "Pad > Other"}, {"", 1, "Pad"},
        {"", 2, "Pad > "},         {"Warm", 1, "Warm"},         {"Warm", 2, "Pad > Warm"},
    };
    for (const Case& c : cases)
    {
        PresetListEntry entry = Entry("A");
        entry.id.SetType("Pad");
        entry.id.SetSubtype(c.subtype);
        model.primarySort = c.primarySort;
        EXPECT_EQ(model.GetTypeLabel(entry), c.expected) << c.subtype << " " << c.primarySort;
    }
    EXPECT_EQ(GetTypeOfSubtype(2, "No such subtype"), std::nullopt);
}

TEST_F(PresetBrowserModelTest, UnreferencedRowsGoOnlyForNamesOfTheSchema)
{
    PresetBrowserModel model(Path(), {});
    Database& database = model.GetDatabase();
    AddFixtureInstruments(database);
    FixturePreset withArtist{"A"};
    withArtist.artist = "Used";
    AddFixturePreset(database, withArtist);
    // The NULL matters: in SQL, NOT IN over a list that holds a NULL is never true, so a cleanup
    // written that way would delete nothing. "Unused" must still go below.
    AddFixturePreset(database, FixturePreset{"B"}); // artist NULL
    database.execute("INSERT INTO Artists (name) VALUES ('Unused')");
    database.execute("INSERT INTO Packs (name, factory) VALUES ('Empty user', 0), ('Empty factory', 1)");

    const auto names = [&](const std::string& table) {
        return ColumnOf(database, "SELECT name FROM " + table + " ORDER BY name");
    };
    struct Refused
    {
        std::string table, referencingColumn, referencingTable, extraCondition, keyColumn;
    };
    // Each case spoils one argument and keeps the others valid, so each refusal can be traced to
    // its own check. sqlite_master does exist, but is not a table the model accepts.
    for (const Refused& r : {Refused{"Packs; DROP", "pack", "Preset_Id", "", ""},
                             Refused{"Packs", "pack", "Preset_Id", "", "12 OR 1=1"},
                             Refused{"Packs", "pack", "Preset_Id", "factory = 12 OR 1=1", ""},
                             Refused{"Packs", "pack) OR (1=1", "Preset_Id", "", ""},
                             Refused{"Packs", "pack", "sqlite_master", "", ""}})
    {
        mSink.Clear();
        model.DeleteUnreferencedRows(r.table, r.referencingColumn, r.referencingTable, r.extraCondition,
                                     r.keyColumn);
        EXPECT_TRUE(mSink.Contains("DeleteUnreferencedRows refused")) << r.table << r.keyColumn;
    }
    // "Empty user" is unreferenced and would have gone if one of the refused calls had run.
    EXPECT_EQ(names("Packs"), (std::vector<std::string>{"Bank", "Empty factory", "Empty user"}));

    model.DeleteUnreferencedRows("Artists", "artist", "Preset_Id");
    EXPECT_EQ(names("Artists"), std::vector<std::string>{"Used"});
    // The extra condition narrows the deletion: both empty packs are unreferenced, but only the
    // one with factory = 0 goes.
    model.DeleteUnreferencedRows("Packs", "pack", "Preset_Id", "factory = 0");
    EXPECT_EQ(names("Packs"), (std::vector<std::string>{"Bank", "Empty factory"}));
    // The table name is accepted in another case than the one used for reading it back. Its one
    // row is in use and stays.
    model.DeleteUnreferencedRows("Sound_designers", "sound_designer", "Preset_Id");
    EXPECT_EQ(names("Sound_Designers"), std::vector<std::string>{"Designer"});
}

namespace
{
// Sets up three presets whose stored paths are the data root plus the path an item in the XML file
// gives, which is how a featured item finds its preset.
class FeaturedPresetsTest : public PresetBrowserModelTest
{
protected:
    void SetUp() override
    {
        mModel = std::make_unique<PresetBrowserModel>(Path(), std::vector<std::string>{"Trellion 3"});
        AddFixtureInstruments(Db());
        for (const char* name : {"A", "B", "C"})
            mKeys[name] = AddFixturePreset(Db(), FixturePreset{name, Root() + PresetPath(name)});
        // Drops what construction and setup logged, so tests only see lines from loading.
        mSink.Clear();
    }

    Database& Db() { return mModel->GetDatabase(); }
    std::string Root() const { return mModel->GetDataRoot().generic_string(); }
    static std::string PresetPath(const std::string& name) { return "/Trellion 3/Factory/Bank/" + name; }

    void WriteFeatured(const std::string& items)
    {
        // Overwrites the file from the call before; nothing reaches the database until
        // LoadFeaturedPresets is called.
        mFolder.WriteFile("Trellion 3/presets.featured.xml", "<rootnode>" + items + "</rootnode>");
    }

    /** "<preset name>=<index>" of the instrument's featured rows, by index. */
    std::vector<std::string> Featured()
    {
        // Sorted with the highest index first, so the result reads in the order of the file.
        return ColumnOf(Db(), "SELECT p.name || '=' || f.featured_idx FROM Featured f JOIN Preset_Id p ON p.key_id = "
                              "f.preset_key WHERE f.instrument_key = 2 ORDER BY f.featured_idx DESC");
    }

    std::unique_ptr<PresetBrowserModel> mModel;
    std::map<std::string, std::int64_t> mKeys;
};
} // namespace

// Indexes count down from the number of items: three items give 3, 2 and 1, so a descending sort
// shows the file's order.
TEST_F(FeaturedPresetsTest, TheFirstItemOfTheFileGetsTheHighestIndex)
{
    WriteFeatured("<item path=\"" + PresetPath("A") + "\"/><item path=\"" + PresetPath("B") + "\"/><item path=\"" +
                  PresetPath("C") + "\"/>");
    EXPECT_TRUE(mModel->LoadFeaturedPresets(2));
    EXPECT_EQ(Featured(), (std::vector<std::string>{"A=3", "B=2", "C=1"}));
}

// A missing preset still uses up its index, so the others do not move up: without D, A keeps 3 and
// C keeps 1. The load succeeds either way.
TEST_F(FeaturedPresetsTest, AMissingPresetIsCountedAndLoggedUnlessIgnored)
{
    WriteFeatured("<item path=\"" + PresetPath("A") + "\"/><item path=\"" + PresetPath("D") +
                  "\" ignore-not-existing=\"1\"/><item path=\"" + PresetPath("C") + "\"/>");
    EXPECT_TRUE(mModel->LoadFeaturedPresets(2));
    EXPECT_EQ(Featured(), (std::vector<std::string>{"A=3", "C=1"}));
    EXPECT_FALSE(mSink.Contains("not found in db."));

    WriteFeatured("<item path=\"" + PresetPath("D") + "\" ignore-not-existing=\"false\"/><item path=\"" +
                  PresetPath("B") + "\"/>");
    EXPECT_TRUE(mModel->LoadFeaturedPresets(2));
    // Only B is left, so a second load replaces the instrument's rows and does not add to them.
    // With two items in the file, B as the last gets 1.
    EXPECT_EQ(Featured(), std::vector<std::string>{"B=1"});
    EXPECT_TRUE(mSink.Contains("Preset " + Root() + PresetPath("D") + " from presets.featured.xml not found in db."));
}

TEST_F(FeaturedPresetsTest, ABadItemThrowsAfterTheOldRowsWent)
{
    struct Case
    {
        std::string item;
        std::string message;
    };
    for (const Case& c : {Case{"<item path=\"" + PresetPath("B") + "\" ignore-not-existing=\"maybe\"/>",
                               "Invalid argument for attribute "},
                          Case{"<item/>", "Attribute (path) required not defined"}})
    {
        // Loaded anew for each case, because the case before left the table empty.
        WriteFeatured("<item path=\"" + PresetPath("A") + "\"/>");
        ASSERT_TRUE(mModel->LoadFeaturedPresets(2));
        ASSERT_EQ(Featured(), std::vector<std::string>{"A=1"});

        // The valid item comes before the bad one, so the empty table at the end also shows that C
        // was not kept. After an exception the caller has neither the old list nor part of the new
        // one.
        WriteFeatured("<item path=\"" + PresetPath("C") + "\"/>" + c.item);
        EXPECT_EQ(MessageOf([&] { mModel->LoadFeaturedPresets(2); }).rfind(c.message, 0), 0u) << c.item;
        EXPECT_TRUE(Featured().empty());
    }
}

// A missing file is told apart from a bad one: the load returns false and the earlier rows stay.
TEST_F(FeaturedPresetsTest, WithoutAFileNothingChanges)
{
    WriteFeatured("<item path=\"" + PresetPath("A") + "\"/>");
    ASSERT_TRUE(mModel->LoadFeaturedPresets(2));
    std::filesystem::remove(mFolder / "Trellion 3/presets.featured.xml");
    EXPECT_FALSE(mModel->LoadFeaturedPresets(2));
    EXPECT_EQ(Featured(), std::vector<std::string>{"A=1"});
}
