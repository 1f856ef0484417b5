// The model's indexing: reference rows, preset rows and their links,
// re-indexing a known file, characteristic links, deletes and a locked
// database.
#include "PresetModelFixture.h"

#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::PresetModelFixture;
using Corvane::Test::RawConnection;
using Corvane::Test::TempFolder;

namespace
{
// Runs the model against a database of its own with a small set of reference names. Instrument 7
// has three variations and instrument 3 has no list, and the variation tests depend on that
// difference.
class PresetIndexingTest : public PresetModelFixture
{
protected:
    PresetIndexingTest()
    {
        PresetReferenceTables tables;
        tables.variationNames[7] = {"Solo", "Duo", "Trio"};
        mModel.SetReferenceTables(tables);
    }

    /** A preset with two characteristic types, metadata and versions. */
    static PresetDataId RichIdentity(const std::string& name)
    {
        // Yields two characteristic links and three metadata rows, since the type and subtype are
        // stored as metadata beside Custom. The row counts in the re-index and delete tests rest
        // on these numbers.
        PresetDataId id = Identity(name);
        id.comment = "first";
        id.characteristics = {{"Mood", {"Dark"}}, {"Genre", {"Ambient"}}};
        id.SetMetadata("Custom", "value");
        return id;
    }
};
} // namespace

TEST_F(PresetIndexingTest, VariationRowsFollowTheInstrumentsVariationList)
{
    // Clearing the sink makes the statement count start here, so the zero below covers just the
    // two calls with an index out of range.
    mSink.Clear();
    // The valid indices are 0 to 2. Outside them the answer is the fixed key 1, given without
    // touching the database.
    EXPECT_EQ(mModel.UpdateVariation(3, 7, true), 1); // outside the three names
    EXPECT_EQ(mModel.UpdateVariation(-1, 7, true), 1);
    EXPECT_EQ(Statements(), 0);

    // A result of 0 here means that the row was written, not that the call failed. A caller that
    // needs the key has to ask again, as the next call does.
    EXPECT_EQ(mModel.UpdateVariation(1, 7, true), 0); // inserted, key not read back
    EXPECT_EQ(Text("SELECT name || '|' || display_name FROM Variations WHERE instrument_id = 7"), "Duo|Duo");
    const long long key = mModel.UpdateVariation(1, 7, true);
    EXPECT_GT(key, 0);
    EXPECT_EQ(mModel.UpdateVariation(1, 7, false), key);

    // Without a list every index means variation 0, named after the instrument.
    EXPECT_EQ(mModel.UpdateVariation(5, 3, true), 0);
    EXPECT_EQ(Text("SELECT variation_idx || '|' || name FROM Variations WHERE instrument_id = 3"), "0|Instrument 3");
    EXPECT_EQ(mModel.UpdateVariation(5, 3, false), mModel.UpdateVariation(0, 3, false));

    // A stored row of another name is renamed in place.
    mModel.GetDatabase().execute("UPDATE Variations SET name = 'Old' WHERE key_id = ?", {key});
    EXPECT_EQ(mModel.UpdateVariation(1, 7, true), key);
    EXPECT_EQ(Text("SELECT name FROM Variations WHERE key_id = ?", {key}), "Duo");
}

TEST_F(PresetIndexingTest, ReferenceRowsAreWrittenOnlyWhenThereIsSomethingToWrite)
{
    // One row of the table: the call, its result, whether it may send any statement, and a query
    // whose rows show what was stored. Methods without a result are wrapped in a comma expression
    // that yields 0.
    struct Case
    {
        const char* what;
        std::function<long long(PresetBrowserModel&)> act;
        long long result;
        bool statements;
        const char* query;
        std::vector<std::string> rows;
    };
    // The empty name is treated differently by table: as a pack or artist it is ignored without a
    // statement, as a sound designer it gets a row. The brackets in that query make the empty name
    // visible. A subtype needs its type's key, so an unknown type costs a statement but writes
    // nothing.
    const std::vector<Case> cases = {
        {"an empty pack name", [](auto& m) { return m.AddPack("", false); }, 0, false,
         "SELECT COUNT(*) FROM Packs", {"0"}},
        {"the empty artist alone", [](auto& m) { return (m.AddArtists({""}), 0LL); }, 0, false,
         "SELECT COUNT(*) FROM Artists", {"0"}},
        {"an empty set of instruments", [](auto& m) { return (m.AddInstrumentsWithVariations({}), 0LL); }, 0, false,
         "SELECT COUNT(*) FROM Variations", {"0"}},
        {"a characteristic type without names",
         [](auto& m) { return (m.AddCharacteristics({{"Mood", {}}}), 0LL); }, 0, false,
         "SELECT COUNT(*) FROM Characteristics_Types", {"0"}},
        {"the empty sound designer", [](auto& m) { return (m.AddSoundDesigners({""}), 0LL); }, 0, true,
         "SELECT '[' || name || ']' FROM Sound_Designers", {"[]"}},
        {"a subtype of a type without a row", [](auto& m) { return m.AddSubtype("Lead", "Nope"); }, 0, true,
         "SELECT COUNT(*) FROM Subtypes_V2", {"0"}},
        {"a name with a quote, stored and found again",
         [](auto& m) {
             // The second call has to find the row by its quoted name and return key 1, the first
             // in a fresh table; a second row would show up in the names read back.
             m.AddSoundDesigner("O'Brien");
             return m.AddSoundDesigner("O'Brien");
         },
         1, true, "SELECT name FROM Sound_Designers", {"O'Brien"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder and database, so keys and counts start afresh. The folder
        // is declared before the model and so outlives it, and the database is closed before its
        // file is removed.
        TempFolder folder;
        PresetBrowserModel model(folder / "db.db3", {});
        // Statements sent while the model opened its database must not count towards the case.
        mSink.Clear();
        EXPECT_EQ(c.act(model), c.result);
        EXPECT_EQ(Statements() > 0, c.statements);
        EXPECT_EQ(Corvane::Test::ColumnOf(model.GetDatabase(), c.query), c.rows);
    }
}

TEST_F(PresetIndexingTest, BatchFormsWriteWholeSetsAndKeysComeBackThroughTheCaches)
{
    std::set<std::pair<std::string, bool>> packs;
    // Two values for each of 20000 packs make 40000, more than SQLite by default lets one
    // statement bind, so the batch cannot simply bind everything at once. Even numbers are factory
    // packs.
    for (int i = 0; i < 20000; ++i)
        packs.emplace("Pack " + std::to_string(i), i % 2 == 0);
    mModel.AddPacks(packs);
    EXPECT_EQ(Count("Packs"), 20000);

    // The types go first because a subtype is stored with its type's key. Orphan names a type that
    // was never added and is left out, while the other two subtypes are kept.
    mModel.AddTypesV2({"Pad", "Lead"});
    mModel.AddTypes({"Old Pad"});
    mModel.AddSubtypes({{"Warm", "Pad"}, {"", "Lead"}, {"Orphan", "Nope"}});
    mModel.AddSoundDesigners({"Ann", ""});
    mModel.AddArtists({"", "Band"});
    // Instrument 2 has no variation list and gets one row named after itself; instrument 7 gets
    // one row for each of its three names.
    mModel.AddInstrumentsWithVariations({2, 7});
    EXPECT_EQ(Column("SELECT instrument_id || ':' || name FROM Variations ORDER BY instrument_id, variation_idx"),
              (std::vector<std::string>{"2:Trellion", "7:Solo", "7:Duo", "7:Trio"}));

    const PresetKeyCaches caches = mModel.LoadKeyCaches();
    EXPECT_EQ(caches.packs.size(), 20000u);
    // A pack is identified by its name together with the factory flag. Pack 2 was stored as a
    // factory pack, so asking for a user pack of that name gives 0, the answer for not found.
    EXPECT_EQ(caches.Pack("Pack 2", true), mModel.AddPack("Pack 2", true));
    EXPECT_EQ(caches.Pack("Pack 2", false), 0);
    const std::int32_t pad = PresetKeyCaches::Find(caches.typesV2, "Pad");
    EXPECT_EQ(std::to_string(pad), mModel.GetTypeKey("Pad"));
    EXPECT_EQ(std::to_string(caches.Subtype("Warm", pad)), mModel.GetSubtypeKey("Warm", "Pad"));
    EXPECT_EQ(caches.subtypes.size(), 2u); // the subtype of an unknown type was left out
    EXPECT_EQ(caches.soundDesigners.size(), 2u);
    EXPECT_EQ(caches.artists.size(), 1u);
    EXPECT_EQ(caches.types.size(), 1u);

    // Variations of instruments without a row go with the next batch.
    mModel.GetDatabase().execute("DELETE FROM Instruments WHERE key_id = 7");
    mModel.AddInstrumentsWithVariations({2});
    // Four rows stood here before: the three of instrument 7 are gone, and adding instrument 2
    // again did not duplicate its row.
    EXPECT_EQ(Count("Variations"), 1);
}

TEST_F(PresetIndexingTest, AKeyColumnOutsideTheSignedRangeEndsTheCacheReadKeepingWhatWasRead)
{
    // The values cover text that is no number, a number with trailing letters, and 2147483648, one
    // more than a signed 32-bit key can hold. A lenient conversion would turn some of them into a
    // plausible but wrong key.
    for (const char* bad : {"'x'", "'12a'", "2147483648", "''"})
    {
        SCOPED_TRACE(bad);
        NameKeyCache cache;
        // The bad key sits in the third of four rows. The callback stops the read there, so A and
        // B stay in the cache and D, though valid, never arrives. The error result tells the
        // caller that the cache is incomplete.
        const int result = mModel.GetDatabase().execute(
            std::string("SELECT 'A', 1 UNION ALL SELECT 'B', -2147483648 UNION ALL SELECT 'C', ") + bad +
                " UNION ALL SELECT 'D', 4",
            ReadNameKeyRow, &cache);
        EXPECT_NE(result, SQLITE_OK);
        // The lowest key, -2147483648, is still in range. It is written as a subtraction because
        // 2147483648 does not fit an int before the minus sign is applied.
        EXPECT_EQ(cache, (NameKeyCache{{"A", 1}, {"B", -2147483647 - 1}}));
    }
}

TEST_F(PresetIndexingTest, ReindexingAFileKeepsItsKeyLinksAndHiddenFlag)
{
    const std::string path = PresetFile("Trellion 3/User/Bank/p.pref");
    // A second name for the same file; the path stored must be the resolved one for both names to
    // lead to one row.
    const std::string link = mFolder / "link.pref";
    std::filesystem::create_symlink(path, link);

    const long long key = mModel.AddOrUpdatePreset(RichIdentity("Old name"), path, 100);
    ASSERT_GT(key, 0);
    RawConnection raw(DatabasePath());
    const std::string k = std::to_string(key);
    // Attaches a tag, a playlist place and a featured entry directly, and hides the preset. These
    // belong to the user or the library, not to the file, so indexing the file again must leave
    // them alone.
    raw.Exec("INSERT INTO Tags_V2 (name, display_name) VALUES ('Red', 'Red');"
             "INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (" + k + ", 1, '1');"
             "INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) VALUES (" + k + ", 1, 1, 0, 'u');"
             "INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (2, " + k + ", 1);"
             "UPDATE Preset_Id SET hide_in_browser = 1 WHERE key_id = " + k);

    PresetDataId changed = RichIdentity("New name");
    changed.comment = "second";
    changed.liked = true;
    changed.instrumentVersion = "3.1";
    changed.mode = 1;
    changed.SetMetadata("Custom", "other");
    // One name has a "." segment, the other goes through the link. Compared as plain text, either
    // would look like a new file and get a second row, and the links would stay with the old key.
    for (const std::string& name : {mFolder / "Trellion 3/User/./Bank/p.pref", link})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(mModel.AddOrUpdatePreset(changed, name, 200), key);
    }

    EXPECT_EQ(Count("Preset_Id"), 1);
    // Everything read from the file has its new value, while hide_in_browser is still the 1 set by
    // hand.
    EXPECT_EQ(Text("SELECT name || '|' || comment || '|' || favorite || '|' || instrument_version || '|' || mode || "
                   "'|' || hide_in_browser || '|' || time_last_save || '|' || file_path FROM Preset_Id"),
              "New name|second|1|3.1|1|1|200|" + std::filesystem::canonical(path).generic_string());
    // Custom has its new value once, so the old metadata was replaced and not added to.
    EXPECT_EQ(Column("SELECT name || '=' || value FROM Preset_Metadata WHERE preset_key = ? ORDER BY name", {key}),
              (std::vector<std::string>{"Custom=other", "Subtype=Warm", "Type=Pad"}));
    for (const char* table : {"Preset_Characteristics", "Preset_Tags_V2", "Playlist_Presets", "Featured"})
    {
        SCOPED_TRACE(table);
        EXPECT_EQ(mModel.GetDatabase().QueryInt(std::string("SELECT COUNT(*) FROM ") + table + " WHERE preset_key = ?",
                                                {key}),
                  std::string(table) == "Preset_Characteristics" ? 2 : 1);
    }

    // The batch insert of a stored path updates that row too.
    EXPECT_EQ(mModel.InsertPreset(changed, PresetRowKeys{}, link, 300, false), key);
    EXPECT_EQ(Count("Preset_Id"), 1);
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id"), "300");
}

TEST_F(PresetIndexingTest, ANewPlaylistPresetIsHiddenAndAFileTimeIsReadWhenNoneIsGiven)
{
    const std::string path = PresetFile("Trellion 3/Playlists/L/S/u/p.pref");
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path)); // a stamp of its own
    PresetDataId id = Identity("Copy");
    id.SetPlaylistPreset(1);
    // A time of 0 means that none was given, and the model then reads the file's own. The expected
    // text is computed from the same file below.
    const long long key = mModel.AddOrUpdatePreset(id, path, 0);
    ASSERT_GT(key, 0);
    EXPECT_EQ(Text("SELECT hide_in_browser FROM Preset_Id WHERE key_id = ?", {key}), "1");
    EXPECT_EQ(Text("SELECT time_last_save FROM Preset_Id WHERE key_id = ?", {key}),
              std::to_string(*GetFileModificationSeconds(path)));
}

TEST_F(PresetIndexingTest, CharacteristicLinksChangeAllOrNothing)
{
    // One name under two types is two characteristics, each linked.
    PresetDataId identity = RichIdentity("P");
    identity.characteristics["Tone"] = {"Dark"};
    const long long key = mModel.AddOrUpdatePreset(identity, PresetFile("p.pref"), 1);
    const std::string k = std::to_string(key);
    // Lists the links as name and type in a fixed order, since the name alone could not tell the
    // two Dark entries apart.
    const auto links = [&] {
        return Column("SELECT c.name || ' (' || ct.name || ')' FROM Preset_Characteristics pc "
                      "INNER JOIN Characteristics c ON c.key_id = pc.characteristic_key "
                      "INNER JOIN Characteristics_Types ct ON ct.key_id = c.type_key "
                      "WHERE pc.preset_key = ? ORDER BY c.name, ct.name",
                      {key});
    };
    const std::vector<std::string> linked = {"Ambient (Genre)", "Dark (Mood)", "Dark (Tone)"};
    ASSERT_EQ(links(), linked);

    // A pair the database does not hold changes nothing.
    const std::map<std::string, std::vector<std::string>> partlyMissing = {{"Genre", {"Ambient"}},
                                                                           {"Tone", {"Bright"}}};
    mSink.Clear();
    EXPECT_FALSE(mModel.LinkPresetToCharacteristics(k, partlyMissing, mModel.LoadCharacteristicKeys()));
    EXPECT_TRUE(mSink.Contains("Some characteristics are missing in the database: Bright (Tone)"));
    EXPECT_EQ(links(), linked);

    // An empty set is a valid request, not a failure: it removes the links and reports success.
    EXPECT_TRUE(mModel.LinkPresetToCharacteristics(k, {}, {}));
    EXPECT_TRUE(links().empty());
}

TEST_F(PresetIndexingTest, DeletingAPresetLeavesNothingForTheNextPresetUnderItsKey)
{
    mModel.AddOrUpdatePreset(RichIdentity("Keep"), PresetFile("keep.pref"), 1);
    // Added last, this preset has the highest key. That matters below: SQLite normally gives a new
    // row the highest key present plus one, so deleting this row frees its key for the next
    // insert.
    const long long key = mModel.AddOrUpdatePreset(RichIdentity("Gone"), PresetFile("gone.pref"), 1);
    const std::string k = std::to_string(key);
    RawConnection raw(DatabasePath());
    raw.Exec("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (" + k + ", 1, '1');"
             "INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) VALUES (" + k + ", 1, 1, 0, 'u');"
             "INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (2, " + k + ", 1)");

    // Counts what still refers to a key over the five link tables plus the preset row itself, so a
    // single number shows whether a delete was complete.
    const auto rowsOf = [&](long long presetKey) {
        long long rows = 0;
        for (const char* table :
             {"Preset_Characteristics", "Preset_Metadata", "Preset_Tags_V2", "Playlist_Presets", "Featured"})
            rows += mModel.GetDatabase().QueryInt(std::string("SELECT COUNT(*) FROM ") + table +
                                                  " WHERE preset_key = ?", {presetKey});
        return rows + mModel.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id WHERE key_id = ?", {presetKey});
    };
    ASSERT_EQ(rowsOf(key), 9); // 2 links, 3 metadata, a tag, a playlist place, a featured entry, the row

    // The key arrives as text and must be a plain number. Put into a statement unchecked, the
    // second text would match every preset; the third differs from a valid key by one trailing
    // space. Each is turned down before a statement is sent.
    for (const std::string& refused : {std::string(), std::string("12 OR 1=1"), k + " "})
    {
        SCOPED_TRACE(refused);
        mSink.Clear();
        EXPECT_FALSE(mModel.DeletePreset(refused, true));
        EXPECT_EQ(Statements(), 0);
    }
    EXPECT_EQ(rowsOf(key), 9);

    EXPECT_TRUE(mModel.DeletePreset(k, true));
    EXPECT_EQ(rowsOf(key), 0);
    EXPECT_EQ(Count("Preset_Id"), 1);

    // SQLite hands the freed key to the next row.
    const long long next = mModel.AddOrUpdatePreset(Identity("New"), PresetFile("new.pref"), 1);
    // This is the premise of the next check: with a different key, leftovers of the deleted preset
    // would go unnoticed.
    EXPECT_EQ(next, key);
    EXPECT_EQ(rowsOf(next), 1 + 2); // its row and its type and subtype metadata only
}

TEST_F(PresetIndexingTest, DeleteInsideAnOpenTransactionJoinsIt)
{
    const long long key = mModel.AddOrUpdatePreset(Identity("P"), PresetFile("p.pref"), 1);
    {
        // SQLite does not nest BEGIN, so the delete cannot start a transaction of its own. It logs
        // that, carries on inside the open one and still returns true, which leaves the commit to
        // the outer owner.
        ScopedTransaction population(mModel.GetDatabase());
        mSink.Clear();
        EXPECT_TRUE(mModel.DeletePreset(std::to_string(key), true));
        EXPECT_TRUE(mSink.Contains("ScopedTransaction: could not begin a transaction on this connection."));
        // The open transaction sees its own delete at once, although nothing is committed yet.
        EXPECT_EQ(Count("Preset_Id"), 0);
    } // not committed: the population's rollback takes the delete along
    EXPECT_EQ(Count("Preset_Id"), 1);
}

TEST_F(PresetIndexingTest, ALockedDatabaseGetsNoHalfPresetAndTheSameCallSucceedsLater)
{
    Database& database = mModel.GetDatabase();
    // A short timeout and a sleep that does nothing let the retries run out quickly, so the locked
    // call fails without slowing the test.
    database.SetBusyTimeout(10);
    database.SetRetrySleep([](std::chrono::milliseconds) {});
    const std::string path = PresetFile("p.pref");

    RawConnection other(DatabasePath());
    // Takes the write lock straight away and holds it, so the model can still read but cannot
    // write.
    other.Exec("BEGIN IMMEDIATE");
    EXPECT_EQ(mModel.AddOrUpdatePreset(RichIdentity("P"), path, 1), 0);
    other.Exec("ROLLBACK");
    // The reference tables are checked too: a pack or characteristic written ahead of the failed
    // preset would also be a half-done result.
    for (const char* table : {"Preset_Id", "Preset_Metadata", "Preset_Characteristics", "Packs", "Characteristics"})
    {
        SCOPED_TRACE(table);
        EXPECT_EQ(Count(table), 0);
    }

    // Repeating the call unchanged shows that the failure left nothing in the model that stands in
    // the way, and that the two links are written along with the row.
    const long long key = mModel.AddOrUpdatePreset(RichIdentity("P"), path, 1);
    EXPECT_GT(key, 0);
    EXPECT_EQ(mModel.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Characteristics WHERE preset_key = ?", {key}),
              2);
}
