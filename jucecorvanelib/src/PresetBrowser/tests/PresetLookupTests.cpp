// The model's favourites, lookups, renames, relative path keys, subtype
// lists and result-list steps, and the tag, playlist and song rows.
#include "PresetModelFixture.h"

#include "jucecorvanelib/src/PresetBrowser/DefaultColourTags.h"

#include <sqlite3.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::PresetModelFixture;
using Corvane::Test::RawConnection;

namespace
{
// Index stores rows in the database through the model, while Entry only fills a list entry in
// memory for the tests of the result-list steps.
class PresetLookupTest : public PresetModelFixture
{
protected:
    // Returns the key_id of the stored row, which tests use in their own SQL or pass to the model
    // as text.
    long long Index(const PresetDataId& id, const std::string& relative)
    {
        return mModel.AddOrUpdatePreset(id, PresetFile(relative), 1);
    }

    // Passing 0 as the instrument makes an entry that has a path but counts as having no
    // instrument.
    static PresetListEntry Entry(const std::string& pack, const std::string& name, const std::string& path,
                                 std::uint32_t instrument = 2)
    {
        PresetListEntry entry;
        entry.id.pack = pack;
        entry.id.name = name;
        entry.id.instrumentType = instrument;
        entry.filePath = path;
        return entry;
    }
};
} // namespace

TEST_F(PresetLookupTest, LookupsByNameSeeOnlyVisiblePresetsInsideThePresetsFolder)
{
    Index(Identity("Visible"), "Trellion 3/User/Bank/Visible");
    PresetDataId copy = Identity("Copy");
    copy.SetPlaylistPreset(1);
    Index(copy, "Trellion 3/Playlists/L/S/u/Copy");
    PresetDataId moved = Identity("Moved");
    Index(moved, "Trellion 3/User/Bank/Moved");
    // The path is changed directly in the row, so the name still matches and only the stored path
    // lies outside the presets folder.
    mModel.GetDatabase().execute("UPDATE Preset_Id SET file_path = '/elsewhere/Moved' WHERE name = 'Moved'");

    // The same name and pack with the factory flag turned round: the lookup finds the user preset
    // when the second argument is false and misses it when true, so that argument decides whether
    // the flag must match.
    PresetDataId factoryVisible = Identity("Visible");
    factoryVisible.factory = true;
    EXPECT_TRUE(mModel.PresetExists(Identity("Visible"), true));
    EXPECT_TRUE(mModel.PresetExists(factoryVisible, false));
    EXPECT_FALSE(mModel.PresetExists(factoryVisible, true));
    EXPECT_FALSE(mModel.PresetExists(Identity("Copy"), false)); // only a hidden playlist copy
    EXPECT_FALSE(mModel.PresetExists(Identity("Visible", "Other"), false));

    EXPECT_EQ(mModel.GetPresetFilePath(Identity("Visible"), true),
              mModel.GetDataRoot().generic_string() + "/Trellion 3/User/Bank/Visible");
    // Statements() counts what has reached the sink since it was last cleared. An identity marked
    // as a playlist preset is answered with an empty path before any SQL runs, whereas the moved
    // preset's path is refused with a message.
    mSink.Clear();
    EXPECT_EQ(mModel.GetPresetFilePath(copy, false), "");
    EXPECT_EQ(Statements(), 0);
    EXPECT_EQ(mModel.GetPresetFilePath(moved, false), "");
    EXPECT_TRUE(mSink.Contains("Stored preset path outside the preset folder, ignored: /elsewhere/Moved"));

    // Path lookups and moves compare the stored text exactly.
    const std::string stored = mModel.GetPresetFilePath(Identity("Visible"), false);
    const std::string key = mModel.GetPresetKeyFromPath(stored);
    EXPECT_FALSE(key.empty());
    // One trailing slash is enough to miss the row, because paths are not normalised for this
    // lookup.
    EXPECT_EQ(mModel.GetPresetKeyFromPath(stored + "/"), "");
    // The row is found by its old path and keeps its key through the rename and the move back, so
    // references to the preset by key stay valid.
    mModel.RenamePreset(stored, "Renamed", stored + ".2");
    EXPECT_EQ(mModel.GetPresetKeyFromPath(stored + ".2"), key);
    EXPECT_EQ(Text("SELECT name FROM Preset_Id WHERE key_id = ?", {std::stoll(key)}), "Renamed");
    mModel.UpdatePresetFilePath(stored + ".2", stored);
    EXPECT_EQ(mModel.GetPresetKeyFromPath(stored), key);
}

TEST_F(PresetLookupTest, FavouritesAndPackRenames)
{
    mModel.AddPack("Bank", true);
    mModel.AddPack("Bank", false);
    // The rename goes by name alone and changes the factory and the user pack together. The query
    // appends the factory flag, giving Vault0 for the user row and Vault1 for the factory row.
    mModel.RenamePack("Bank", "Vault");
    EXPECT_EQ(Column("SELECT name || factory FROM Packs ORDER BY factory"), (std::vector<std::string>{"Vault0", "Vault1"}));

    const long long key = Index(Identity("P"), "p");
    mModel.SetPresetFavorite(std::to_string(key), true);
    EXPECT_EQ(Text("SELECT favorite FROM Preset_Id"), "1");
    mSink.Clear();
    // An empty key and an empty list both return without a statement.
    mModel.SetPresetFavorite("", false);
    mModel.SetPresetsFavorite({}, false);
    EXPECT_EQ(Statements(), 0);
    // Keys arrive as text and end up inside the SQL itself, so an entry that is not a plain number
    // must be dropped. Here 12 and 40 remain and the third entry disappears.
    mModel.SetPresetsFavorite({"12", "40", "1 OR 1=1"}, false);
    EXPECT_EQ(Statements(), 1);
    EXPECT_TRUE(mSink.Contains("WHERE key_id IN ( 12,40 )"));

    RawConnection raw(DatabasePath());
    // The recursive query counts from 1 to 25000 and inserts one row per number. With the preset P
    // indexed above, that makes 25001 keys.
    raw.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25000) "
             "INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save) "
             "SELECT 'P' || i, 2, 1, 1, '/many/' || i, '1' FROM n");
    const std::vector<std::string> keys = Column("SELECT key_id FROM Preset_Id");
    ASSERT_EQ(keys.size(), 25001u);
    mSink.Clear();
    mModel.SetPresetsFavorite(keys, true);
    // Even a list this long must go through as one statement, so the change is not split into
    // batches; the count below shows that no key was lost.
    EXPECT_EQ(Statements(), 1);
    EXPECT_EQ(mModel.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id WHERE favorite = 1"), 25001);
}

TEST_F(PresetLookupTest, RelativePathKeysExistOnlyInsideThePresetsFolder)
{
    const std::string root = mModel.GetDataRoot().generic_string();
    struct Case
    {
        std::string path;
        std::string key;
    };
    // Paths are resolved before they are compared: User/../User collapses to User and keeps its
    // key, while root/../p.pref leaves the folder and gets none. The root followed by x shares the
    // root's leading text but is a sibling folder, so a plain prefix test would wrongly accept it.
    // The root itself has no key either.
    const std::vector<Case> cases = {
        {root + "/Trellion 3/User/B/p.pref", "/Trellion 3/User/B/p.pref"},
        {root + "/Trellion 3/User/../User/B/p.pref", "/Trellion 3/User/B/p.pref"},
        {root + "/p.pref", "/p.pref"},
        {"/elsewhere/p.pref", ""},
        {root + "x/p.pref", ""},
        {root + "/../p.pref", ""},
        {root, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        mSink.Clear();
        EXPECT_EQ(mModel.GetRelativePathKey(c.path), c.key);
        // The message appears exactly when the key is empty, and it quotes the path as passed in,
        // not the resolved one.
        EXPECT_EQ(mSink.Contains("Path outside the preset folder: " + c.path), c.key.empty());
    }
}

TEST_F(PresetLookupTest, SubtypesOfATypeAreTheUsedOnesAndTheVocabularysSortedWithoutCase)
{
    PresetReferenceTables tables;
    tables.instrumentSubtypes = {{"Lead", {"Lead", "Acid"}}, {"Pad", {"Warm"}}};
    mModel.SetReferenceTables(tables);
    PresetDataId lead = Identity("L");
    lead.SetType("Lead");
    lead.SetSubtype("lead");
    Index(lead, "l");
    lead.SetSubtype("");
    Index(lead, "l2");
    mModel.AddSubtype("Unused", "Lead"); // a row without presets

    // The preset supplies "lead", the vocabulary "Lead" and "Acid". Case is ignored for sorting
    // but not for telling names apart, so both spellings stay. The empty subtype of the second
    // preset and the unused row are left out.
    EXPECT_EQ(mModel.GetSubtypesOfType("Lead", 2), (std::vector<std::string>{"Acid", "lead", "Lead"}));
    EXPECT_EQ(mModel.GetSubtypesOfType("Pad", 2), (std::vector<std::string>{"Warm"}));
    EXPECT_TRUE(mModel.GetSubtypesOfType("Nope", 2).empty());
}

TEST_F(PresetLookupTest, ResultListStepsSkipEntriesWithoutAPath)
{
    // Entries 1 and 4 share an identity and can both be selected. Entries 0 and 2 have no path,
    // and entry 3 has a path but no instrument.
    mModel.results = {Entry("A", "One", ""), Entry("A", "Two", "/p/two"), Entry("B", "Two", ""),
                      Entry("B", "Two", "/p/none", 0), Entry("A", "Two", "/p/again")};
    // The second argument is the index tried first; only when the entry there does not match is
    // the list scanned from its start.
    EXPECT_EQ(mModel.FindPresetIndex(mModel.results[1].id, 1), 1);
    EXPECT_EQ(mModel.FindPresetIndex(mModel.results[4].id, 99), 1); // scanned: the first of the two
    EXPECT_EQ(mModel.FindPresetIndex(mModel.results[2].id, 0), 2);
    EXPECT_EQ(mModel.FindPresetIndex(Entry("C", "Two", "").id, 0), -1);

    struct Step
    {
        bool forward;
        std::int32_t index;
        std::int32_t current;
    };
    // The steps build on each other: a step that finds nothing must leave the current index of the
    // step before it. The first one has to succeed, since the next four expect its result, 1, to
    // stay.
    const std::vector<Step> steps = {
        {true, 0, 1},   // skips the entry without a path
        {true, 2, 1},   // the next entry with a path has no instrument: nothing changes
        {true, -1, 1},  {false, 5, 1}, {false, 0, 1}, // nothing before, outside the list
        {false, 4, 4},  {false, 3, 4}, // the entry without an instrument stops the search
        {false, 2, 1},
    };
    // Set once before the loop: the first step must reset it to -1, and the later ones must leave
    // it there.
    mModel.selectedIndex = 3;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::to_string(step.forward) + " " + std::to_string(step.index));
        if (step.forward)
            mModel.SelectPresetAtOrAfter(step.index);
        else
            mModel.SelectPresetAtOrBefore(step.index);
        EXPECT_EQ(mModel.currentIndex, step.current);
        EXPECT_EQ(mModel.currentPresetPath, mModel.results[static_cast<std::size_t>(step.current)].filePath);
        EXPECT_EQ(mModel.selectedIndex, -1);
    }
}

TEST_F(PresetLookupTest, TagRowsKeepTheDefaultsAndTheirUniqueNames)
{
    for (const DefaultColourTag& tag : DefaultColourTags())
        mModel.InsertTag(tag.name, tag.displayName, tag.idx, tag.showInMenu, tag.colour);
    std::vector<std::string> menu;
    for (const TagRow& row : mModel.GetTags(true))
        menu.push_back(row.name + "/" + row.displayName + "/" + row.colour);
    EXPECT_EQ(menu, (std::vector<std::string>{"Red/Red/E41D1D", "Orange/Orange/CE6300", "Yellow/Yellow/FFB628"}));
    EXPECT_EQ(mModel.GetTags(false).size(), 7u);

    mModel.InsertTag("Mine", "Mine", 7, true, "123456");
    // The name is new, but the display name belongs to the default Red tag, so no row is added and
    // the key lookup below returns nothing.
    mModel.InsertTag("Theirs", "Red", 8, true, "654321"); // the display name is taken
    EXPECT_EQ(mModel.GetTagKey("Theirs"), "");
    const std::string mine = mModel.GetTagKey("Mine");
    // The name stays "Mine" while the display name changes, and the apostrophe must survive both
    // the update and the lookup. The tag also leaves the menu here, so the four menu tags counted
    // below need the SetTagShownInMenu call: three defaults and this one.
    mModel.UpdateTag(mine, "Mine", "Bob's", 7, false, "123456");
    EXPECT_EQ(mModel.GetTagNameFromDisplayName("Bob's"), "Mine");
    mModel.SetTagShownInMenu(mine, true);
    EXPECT_EQ(mModel.GetTags(true).size(), 4u);
    mModel.InsertTag("Other", "Other", 9, false, "000000");

    // Removes "Mine" and "Other", whether shown in the menu or not, and leaves the seven defaults.
    mModel.DeleteNonDefaultTags();
    std::vector<std::string> names;
    for (const TagRow& row : mModel.GetTags(false))
        names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    mSink.Clear();
    EXPECT_EQ(mModel.GetTagKey(""), "");
    EXPECT_EQ(mModel.GetTagNameFromDisplayName(""), "");
    EXPECT_EQ(Statements(), 0);
}

TEST_F(PresetLookupTest, TagsOfPresetsAreReadThroughTheirPaths)
{
    mModel.InsertTag("Red", "Red", 0, true, "E41D1D");
    mModel.InsertTag("Orange", "Orange", 1, true, "CE6300");
    const long long a = Index(Identity("A"), "a");
    const long long b = Index(Identity("B"), "b");
    RawConnection raw(DatabasePath());
    // The tag keys 1 and 2 are written out, which relies on Red being inserted before Orange into
    // an empty table. Preset A gets Red, preset B gets both.
    raw.Exec("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (" + std::to_string(a) +
             ", 1, '1'), (" + std::to_string(b) + ", 1, '1'), (" + std::to_string(b) + ", 2, '1')");
    const std::string pathA = Text("SELECT file_path FROM Preset_Id WHERE key_id = ?", {a});
    const std::string pathB = Text("SELECT file_path FROM Preset_Id WHERE key_id = ?", {b});

    EXPECT_EQ(mModel.GetPresetTags(pathA), std::vector<std::string>{"Red"});
    EXPECT_EQ(mModel.GetTagsOfPresets({pathA, pathB}), (std::set<std::string>{"Orange", "Red"}));
    EXPECT_TRUE(mModel.GetTagsOfPresets({}).empty());
    EXPECT_TRUE(mModel.GetTagsOfPresets({"it's not there"}).empty());
    // Only B carries Orange and its path comes last, after 1200 repeats of A's, so two tags in the
    // result show that a long list is read to its end.
    std::vector<std::string> many(1200, pathA);
    many.push_back(pathB);
    EXPECT_EQ(mModel.GetTagsOfPresets(many).size(), 2u);
}

TEST_F(PresetLookupTest, PlaylistAndSongRows)
{
    std::int64_t now = 100;
    // The clock reads the local variable by reference, so assigning to it sets the time stamped on
    // the rows changed next.
    mModel.SetClock([&] { return now; });
    mModel.InsertPlaylist("Bob's Live", "2", 0);
    now = 200;
    // A name can exist once per instrument: this repeat leaves the first row with index 0 and time
    // 100, while the same name under instrument 3 is a row of its own.
    mModel.InsertPlaylist("Bob's Live", "2", 5);
    mModel.InsertPlaylist("Bob's Live", "3", 0);
    mModel.InsertPlaylist("Rehearsal", "2", 1);
    EXPECT_EQ(Column("SELECT idx || '@' || last_change FROM Playlists_V2 WHERE instrument_key = 2 ORDER BY idx"),
              (std::vector<std::string>{"0@100", "1@200"}));
    EXPECT_EQ(mModel.GetPlaylistNames("2"), (std::vector<std::string>{"Bob's Live", "Rehearsal"}));

    now = 300;
    // Touching goes by name only, so the rows of instruments 2 and 3 both move to 300.
    mModel.TouchPlaylist("Bob's Live");
    EXPECT_EQ(Column("SELECT last_change FROM Playlists_V2 WHERE name = 'Bob''s Live'"),
              (std::vector<std::string>{"300", "300"}));

    const std::string playlist = mModel.GetPlaylistKey("Bob's Live", "2");
    ASSERT_FALSE(playlist.empty());
    mModel.InsertSong(playlist, "Don't Stop", 0);
    // The repeated song is not added again; otherwise the final query would list three songs
    // instead of two.
    mModel.InsertSong(playlist, "Don't Stop", 4);
    mModel.InsertSong(playlist, "Outro", 1);
    EXPECT_TRUE(mModel.HasPlaylistSong("Bob's Live", "2", "Don't Stop"));
    EXPECT_FALSE(mModel.HasPlaylistSong("Bob's Live", "3", "Don't Stop"));
    mModel.RenameSong(playlist, "Outro", "Finale");
    mModel.SetSongIndex(playlist, "Don't Stop", 2);
    // Finale keeps the index 1 that Outro had, and Don't Stop has moved from 0 to 2.
    EXPECT_EQ(Column("SELECT name || '@' || idx FROM Playlist_Songs ORDER BY idx"),
              (std::vector<std::string>{"Finale@1", "Don't Stop@2"}));
    EXPECT_FALSE(mModel.GetPlaylistSongKey(playlist, "Finale").empty());
    mSink.Clear();
    EXPECT_EQ(mModel.GetPlaylistSongKey(playlist, ""), "");
    // An instrument key that is not a plain number gives an empty result without reaching the
    // database, as does the empty song name above.
    EXPECT_EQ(mModel.GetPlaylistKey("Bob's Live", "2 OR 1=1"), "");
    EXPECT_EQ(Statements(), 0);
}

TEST_F(PresetLookupTest, DeletingAPlaylistIsAllOrNothing)
{
    mModel.InsertPlaylist("Live", "2", 0);
    const std::string playlist = mModel.GetPlaylistKey("Live", "2");
    mModel.InsertSong(playlist, "Intro", 0);
    RawConnection raw(DatabasePath());
    // The trigger aborts any delete of playlist entries, which makes one part of DeletePlaylist
    // fail on purpose.
    raw.Exec("INSERT INTO Playlist_Presets (preset_key, playlist_key, song_key, idx, uuid) VALUES (1, " + playlist +
             ", 1, 0, 'u');"
             "CREATE TRIGGER keep_entries BEFORE DELETE ON Playlist_Presets BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const auto rows = [&] { return Count("Playlists_V2") + Count("Playlist_Songs") + Count("Playlist_Presets"); };

    EXPECT_FALSE(mModel.DeletePlaylist(playlist));
    // One playlist, one song and one entry are all still there, so whatever was deleted before the
    // failure has been rolled back.
    EXPECT_EQ(rows(), 3);

    raw.Exec("DROP TRIGGER keep_entries");
    EXPECT_TRUE(mModel.DeletePlaylist(playlist));
    EXPECT_EQ(rows(), 0);
}
