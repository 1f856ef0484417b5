// Creating, duplicating, renaming, deleting and reordering playlists, songs
// and entries: their refusals with the exact texts, the files and rows they
// leave, and a synchronisation that fails.
#include "PlaylistControllerFixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{
namespace fs = std::filesystem;

// Adds helpers that look at the same playlists from two sides: the JSON file on disk and the list
// the controller holds. The tests compare both, and often the database rows too, because an edit
// has to leave them in agreement.
class PlaylistEditingTest : public Test::PlaylistControllerFixture
{
protected:
    // The playlist name appears twice in the path, as the folder and as the file: "Tour" is
    // Tour/Tour.json. A rename therefore has to change both parts.
    std::string JsonPath(const std::string& name) const { return PlaylistFolder(name) + "/" + name + ".json"; }
    nlohmann::json ReadJson(const std::string& name) const
    {
        // The file is read and parsed again on each call, so the result is a snapshot of what is
        // on disk now. Text that is not JSON makes parse throw, which fails the test.
        return nlohmann::json::parse(Corvane::Test::TempFolder::ReadFile(JsonPath(name)));
    }
    std::vector<std::string> PlaylistNames()
    {
        // Reloading first makes the comparison see the stored list and not one left over from an
        // earlier step. The controller's playlists member is replaced as a side effect.
        mController->ReadPlaylists();
        std::vector<std::string> names;
        for (const PlaylistSummary& p : mController->playlists)
            names.push_back(p.name + ":" + std::to_string(p.idx));
        return names;
    }
    // Pairs a default PresetData with a source path. The preset names expected in the rows later,
    // such as Pad, therefore do not come from the data half.
    IPlaylistController::BrowserPresetList BrowserPresets(const std::vector<std::string>& names)
    {
        IPlaylistController::BrowserPresetList presets;
        for (const std::string& name : names)
            presets.emplace_back(PresetData(), SourcePreset(name));
        return presets;
    }
};

} // namespace

// Runs a table of refused calls against one unchanged setup, then checks that none of them left a
// trace in the list, the folders or the file.
TEST_F(PlaylistEditingTest, RefusalsGiveTheirExactTexts)
{
    MakePlaylist("Live", {{"Intro", {"Pad"}}, {"Verse", {}}});
    MakePlaylist("Gig", {});
    mController->ReadPlaylists();
    // An entry is renamed by its name together with its uuid, so the real uuid is read from the
    // file. With it, the bad new name is the only ground for refusal in the "entry outside its
    // folder" case.
    const std::string padUuid = ReadJson("Live")["songs"][0]["presets"][0]["uuid"];
    using Call = std::function<bool(PlaylistController&, std::string&)>;
    // CreatePlaylist takes its name by reference and may write to it, hence the local string in
    // those lambdas. Its third argument decides about a taken name: false refuses it, true numbers
    // it. The texts also pin the order of the checks: "Nope" onto "Nope" reports the equal names
    // before the missing playlist, and "../up" reports the leading dot before the separator.
    struct Case
    {
        const char* what;
        Call call;
        const char* error;
    } cases[] = {
        {"create existing", [](auto& c, auto& e) { std::string n = "Live"; return c.CreatePlaylist(n, e, false, {}); },
         "Playlist already exists."},
        {"create blank", [](auto& c, auto& e) { std::string n = " x"; return c.CreatePlaylist(n, e, true, {}); },
         "Playlist name cannot start or end with a space."},
        {"create reserved", [](auto& c, auto& e) { std::string n = "con"; return c.CreatePlaylist(n, e, true, {}); },
         "Playlist name cannot be used because it's reserved by the system."},
        {"create separator", [](auto& c, auto& e) { std::string n = "a/b"; return c.CreatePlaylist(n, e, true, {}); },
         "This Playlist name is not allowed."},
        {"duplicate onto itself", [](auto& c, auto& e) { return c.DuplicatePlaylist("Nope", "Nope", e); },
         "You must select a different name"},
        {"duplicate missing", [](auto& c, auto& e) { return c.DuplicatePlaylist("Nope", "New", e); },
         "This playlist you try to duplicate does not exist"},
        {"duplicate onto existing", [](auto& c, auto& e) { return c.DuplicatePlaylist("Live", "Gig", e); },
         "This playlist already exists"},
        {"duplicate to a bad name", [](auto& c, auto& e) { return c.DuplicatePlaylist("Live", "../up", e); },
         "Playlist name cannot start or end with a dot."},
        {"rename missing", [](auto& c, auto& e) { return c.RenamePlaylist("Nope", "New", e); },
         "This playlist does not exist"},
        {"rename onto existing", [](auto& c, auto& e) { return c.RenamePlaylist("Live", "Gig", e); },
         "This playlist already exists"},
        {"song missing", [](auto& c, auto& e) { return c.RenameSong("Live", "Chorus", "Bridge", e); },
         "This song does not exist"},
        {"song taken", [](auto& c, auto& e) { return c.RenameSong("Live", "Intro", "Verse", e); },
         "This song already exists"},
        {"song separator", [](auto& c, auto& e) { return c.RenameSong("Live", "Intro", "a\\b", e); },
         "This Song name is not allowed."},
        {"add taken song", [](auto& c, auto& e) { return c.AddSong("Live", "Intro", e, false); },
         "Song already exists."},
        {"entry outside its folder",
         [&](auto& c, auto& e) { return c.RenamePresetEntry("Live", "Pad", padUuid, "../x", e); },
         "Preset name cannot start or end with a dot."},
        {"entry unknown",
         [](auto& c, auto& e) { return c.RenamePresetEntry("Live", "Pad", "0000-0000-0000-0000", "New", e); },
         "This preset does not exist."},
    };
    for (const Case& c : cases)
    {
        // A fresh string for each case, so a text left by the previous call cannot satisfy the
        // next comparison.
        std::string error;
        EXPECT_FALSE(c.call(*mController, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"Live:0", "Gig:1"}));
    // Used as a path, "a/b" would have made a folder "a" below Playlists, and "../up" would have
    // landed one level above it.
    EXPECT_FALSE(fs::exists(Root() + "/Trellion 3/Playlists/a"));
    EXPECT_FALSE(fs::exists(Root() + "/Trellion 3/up"));
    EXPECT_EQ(ReadJson("Live")["songs"][0]["presets"][0]["name"], "Pad");

    // Equal names succeed without touching anything: no row appears for an unknown playlist.
    std::string error;
    // The playlist does not exist, yet the call succeeds: equal names are accepted before the
    // playlist is looked up.
    EXPECT_TRUE(mController->RenameSong("Unknown", "A", "A", error));
    EXPECT_TRUE(mController->RenamePresetEntry("Unknown", "Pad", padUuid, "Pad", error));
    EXPECT_FALSE(mController->PlaylistExists("Unknown"));
    EXPECT_EQ(error, "");
}

// Covers the numbering of a taken name and where browser presets go when the new playlist has been
// given no song.
TEST_F(PlaylistEditingTest, CreatingNumbersATakenNameAndFillsTheLastSong)
{
    MakePlaylist("Live", {});
    std::string name = "Live";
    std::string error;
    // The name goes in as "Live" and comes back as "Live (1)", so a caller must read it again
    // after the call to know which playlist was made.
    ASSERT_TRUE(mController->CreatePlaylist(name, error, true, BrowserPresets({"Pad", "Bass"})));
    EXPECT_EQ(name, "Live (1)");
    // Reset because the previous call overwrote it. "Live" and "Live (1)" are both taken now, so
    // the next free number is 2.
    name = "Live";
    ASSERT_TRUE(mController->CreatePlaylist(name, error, true, {}));
    EXPECT_EQ(name, "Live (2)");
    EXPECT_EQ(error, "");
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"Live:0", "Live (1):1", "Live (2):2"}));
    // Creating does not open the new playlist, unlike duplicating, which makes the copy current.
    EXPECT_EQ(mController->currentPlaylist, "");
    // The exact list shows one event per created playlist and none for the "Live" made by the
    // setup.
    EXPECT_EQ(mManager.events, (std::vector<std::string>{"Playlist|Add|Live (1)|1", "Playlist|Add|Live (2)|1"}));

    const nlohmann::json live1 = ReadJson("Live (1)");
    // No song was passed in, so a "Song 1" was made to hold both presets.
    ASSERT_EQ(live1["songs"].size(), 1u);
    EXPECT_EQ(live1["songs"][0]["name"], "Song 1");
    EXPECT_EQ(live1["songs"][0]["presets"].size(), 2u);
    const std::string key = mModel.GetPlaylistKey("Live (1)", "2");
    // Rows read as song, preset and position within the song, so Pad and Bass count from 0 in the
    // order they were given.
    EXPECT_EQ(EntryRows(key), (std::vector<std::string>{"Song 1:Pad:0", "Song 1:Bass:1"}));
}

TEST_F(PlaylistEditingTest, DuplicatingAndRenamingKeepTheRowsAndTheCurrentPlaylist)
{
    MakePlaylist("Live", {{"Intro", {"Pad", "Bass"}}});
    mController->ReadPlaylists();
    std::string error;
    ASSERT_TRUE(mController->DuplicatePlaylist("Live", "Tour", error)) << error;
    EXPECT_EQ(mController->currentPlaylist, "Tour");
    // The entries are a flat list in which a song takes a row of its own: 0 is Intro, 1 is Pad, 2
    // is Bass.
    ASSERT_EQ(mController->entries.size(), 3u);
    const std::string copy = mController->entries[1].preset.filePath;
    // The duplicate refers to its own preset files below its own folder and not to those of
    // "Live", so editing one leaves the other's files alone.
    EXPECT_NE(copy.find("/Playlists/Tour/Intro/"), std::string::npos);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(JsonPath("Tour")));

    // Makes row 2 current, so the rename below has a position other than the start to preserve.
    ASSERT_TRUE(mController->LoadEntry(2, true));
    ASSERT_TRUE(mController->RenamePlaylist("Tour", "Tour 2024", error)) << error;
    EXPECT_EQ(mController->currentPlaylist, "Tour 2024");
    ASSERT_EQ(mController->entries.size(), 3u);
    EXPECT_EQ(mController->currentIndex, 2);
    EXPECT_FALSE(fs::exists(PlaylistFolder("Tour")));
    EXPECT_TRUE(fs::exists(JsonPath("Tour 2024")));
    EXPECT_FALSE(mController->PlaylistExists("Tour"));
}

// The middle one of three is deleted, so both sides show: A in front keeps 0, while C behind moves
// from 2 to 1.
TEST_F(PlaylistEditingTest, DeletingRenumbersTheFollowingPlaylists)
{
    MakePlaylist("A", {{"S", {"Pad"}}});
    MakePlaylist("B", {{"S", {"Bass"}}});
    MakePlaylist("C", {});
    mController->ReadPlaylists();
    OpenCurrent("B");
    // The path must be taken now, since the deletion removes the entry it is read from.
    const std::string copy = mController->entries[1].preset.filePath;

    EXPECT_TRUE(mController->DeletePlaylist("B"));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A:0", "C:1"}));
    // The position is stored in the playlist's own file as well as in the list, so renumbering has
    // to rewrite C's file too.
    EXPECT_EQ(ReadJson("C")["idx"], 1);
    EXPECT_EQ(ReadJson("A")["idx"], 0);
    EXPECT_FALSE(fs::exists(PlaylistFolder("B")));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {copy}), 0);
    // The deleted playlist was the open one, so no playlist is current afterwards.
    EXPECT_EQ(mController->currentPlaylist, "");

    // A name that differs only in case is unknown: both messages, nothing touched.
    mSink.Clear();
    EXPECT_FALSE(mController->DeletePlaylist("a"));
    EXPECT_EQ(Logged("[PlaylistController] Error : GetPlaylist() called with argument a which does not exist."), 1);
    EXPECT_EQ(Logged("Error: The playlist a does not exist"), 1);
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A:0", "C:1"}));
}

TEST_F(PlaylistEditingTest, MovingPlaylistsSavesEveryPosition)
{
    for (const char* name : {"A", "B", "C"})
        MakePlaylist(name, {});
    mController->ReadPlaylists();
    // The second argument is the index after which the playlist goes, and -1 means the front.
    // Moving index 2 there turns A, B, C into C, A, B.
    mController->MovePlaylist(2, -1);
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"C:0", "A:1", "B:2"}));
    EXPECT_EQ(ReadJson("C")["idx"], 0);
    EXPECT_EQ(ReadJson("A")["idx"], 1);
    EXPECT_EQ(ReadJson("B")["idx"], 2);

    mController->MovePlaylist(0, 1); // C after A
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A:0", "C:1", "B:2"}));
    // The last index is 2, so 3 is refused with a log line and the order stays.
    mController->MovePlaylist(0, 3);
    EXPECT_EQ(Logged("Trying to move playlist to invalid index 3"), 1);
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A:0", "C:1", "B:2"}));
}

TEST_F(PlaylistEditingTest, SongsAreAddedRenamedMovedAndRemoved)
{
    MakePlaylist("Live", {{"Intro", {"Pad"}}, {"Verse", {"Bass"}}});
    OpenCurrent("Live");
    std::string error;
    // With true as the last argument the taken name is numbered, as for playlists. The new song
    // "Intro (1)" goes to the end, after Intro and Verse.
    ASSERT_TRUE(mController->AddSong("Live", "Intro", error, true));
    ASSERT_TRUE(mController->RenameSong("Live", "Verse", "Chorus", error));
    std::vector<PlaylistSongInfo> songList = mController->songs;
    ASSERT_EQ(songList.size(), 3u);
    // songList[2] is "Intro (1)", and -1 puts it in front, giving Intro (1), Intro, Chorus.
    mController->MoveSongs("Live", songList, {songList[2]}, -1);
    mController->MoveSongs("Live", songList, {songList[0]}, 3);
    EXPECT_EQ(Logged("Trying to move songs to invalid index 3"), 1);
    mController->RebuildEntries();
    std::vector<std::string> names;
    for (const PlaylistSongInfo& song : mController->songs)
        names.push_back(song.name + ":" + std::to_string(song.idx) + ":" + std::to_string(song.presets.size()));
    EXPECT_EQ(names, (std::vector<std::string>{"Intro (1):0:0", "Intro:1:1", "Chorus:2:1"}));
    EXPECT_EQ(ReadJson("Live")["songs"][0]["name"], "Intro (1)");

    // Three song rows and two preset rows: Intro (1), Intro, Pad, Chorus, Bass. Index 4 is
    // therefore the Bass file that must go with its song.
    ASSERT_EQ(mController->entries.size(), 5u);
    const std::string bass = mController->entries[4].preset.filePath;
    mController->RemoveSongs("Live", {"Chorus"});
    EXPECT_EQ(mController->songs.size(), 2u);
    EXPECT_FALSE(fs::exists(bass));
}

// One long sequence in which each step starts from the rows the previous one left, so inserting or
// moving a step shifts the indices used after it.
TEST_F(PlaylistEditingTest, EntriesAreMovedRemovedAndAdded)
{
    MakePlaylist("Live", {{"A", {"a1", "a2"}}, {"B", {"b1"}}});
    OpenCurrent("Live");
    const std::string key = mModel.GetPlaylistKey("Live", "2");

    // Rows: 0 A, 1 a1, 2 a2, 3 B, 4 b1.
    mController->MovePresets("Live", mController->entries, {mController->entries[1].preset}, 5);
    EXPECT_EQ(Logged("Trying to move presets to invalid index 5"), 1);
    EXPECT_EQ(EntryRows(key), (std::vector<std::string>{"A:a1:0", "A:a2:1", "B:b1:0"}));
    // Row 4 is b1 in song B, so a1 goes behind it and changes song. Rows are then 0 A, 1 a2, 2 B,
    // 3 b1, 4 a1, and positions in both songs are counted again from 0.
    mController->MovePresets("Live", mController->entries, {mController->entries[1].preset}, 4);
    EXPECT_EQ(EntryRows(key), (std::vector<std::string>{"A:a2:0", "B:b1:0", "B:a1:1"}));

    mController->RebuildEntries();
    // Taken by value, because RemoveEntries changes the list it comes from. After the rebuild row
    // 1 is a2 and row 4 is a1.
    PlaylistEntry copied = mController->entries[1];
    mController->copiedEntries = {copied, mController->entries[4]};
    const std::string a2 = copied.preset.filePath;
    mController->RemoveEntries({1});
    // Removing a2 also drops it from the copied entries, so a later paste cannot refer to a file
    // that is gone. The copied a1 stays.
    ASSERT_EQ(mController->copiedEntries.size(), 1u);
    EXPECT_EQ(mController->copiedEntries[0].preset.presetName, "a1");
    EXPECT_FALSE(fs::exists(fs::path(a2).parent_path()));
    EXPECT_EQ(EntryRows(key), (std::vector<std::string>{"B:b1:0", "B:a1:1"}));

    // Browser presets dropped at a row: appended, then the last ones moved there.
    mController->InsertBrowserPresets(BrowserPresets({"Pad"}), "Live", -1);
    // Moves the last 1 entry behind row 0, the row of song A. That song had lost its presets but
    // kept its row, so Pad becomes its first.
    mController->MoveLastEntries("Live", 1, 0);
    EXPECT_EQ(EntryRows(key), (std::vector<std::string>{"A:Pad:0", "B:b1:0", "B:a1:1"}));
    EXPECT_EQ(mController->entries[1].preset.presetName, "Pad");

    // Three ways to choose the song: without one, Keys goes to the last song B; position 0 in A
    // puts Lead before Pad; and the unknown song "Nope" falls back to the last song, so Bell
    // follows Keys.
    mController->AddPresetFilesToPlaylist({SourcePreset("Keys")}, "Live");
    mController->AddPresetFilesAtPositions({{SourcePreset("Lead"), 0}}, "Live", "A");
    mController->AddPresetFileToSong(SourcePreset("Bell"), "Live", "Nope");
    EXPECT_EQ(EntryRows(key), (std::vector<std::string>{"A:Lead:0", "A:Pad:1", "B:b1:0", "B:a1:1", "B:Keys:2",
                                                        "B:Bell:3"}));
    // Row 1 is now Lead. Once it is removed, Pad moves up to position 0.
    mController->RemovePresetEntries("Live", {mController->entries[1].preset});
    EXPECT_EQ(EntryRows(key).front(), "A:Pad:0");

    mController->RebuildEntries();
    std::string error;
    const std::string uuid = mController->entries[1].preset.uuid;
    ASSERT_TRUE(mController->RenamePresetEntry("Live", "Pad", uuid, "Soft Pad", error)) << error;
    EXPECT_EQ(mController->entries[1].preset.presetName, "Soft Pad");
}

TEST_F(PlaylistEditingTest, AFailedSynchronisationIsReportedAndLeavesNoPlaylist)
{
    // The SQLite trigger aborts each insert into this table, so the database step fails while the
    // file system still works.
    ASSERT_EQ(mModel.GetDatabase().execute("CREATE TRIGGER refuse BEFORE INSERT ON Playlist_Presets BEGIN "
                                           "SELECT RAISE(ABORT, 'refused'); END"),
              0);
    std::string name = "Live";
    std::string error;
    // A preset is passed along so that there is a row to insert and the trigger is reached.
    EXPECT_FALSE(mController->CreatePlaylist(name, error, false, BrowserPresets({"Pad"})));
    EXPECT_EQ(error, "The playlist could not be saved.");
    EXPECT_FALSE(fs::exists(JsonPath("Live")));
    EXPECT_FALSE(mController->PlaylistExists("Live"));
    EXPECT_EQ(Logged("[PlaylistController] Playlist Live not saved: its database rows could not be written"), 1);

    // An operation without a result logs it; the playlist keeps its file as it was.
    ASSERT_EQ(mModel.GetDatabase().execute("DROP TRIGGER refuse"), 0);
    MakePlaylist("Gig", {{"S", {}}});
    // Kept as raw text, so even a rewrite with the same content in another layout would show up.
    const std::string before = Corvane::Test::TempFolder::ReadFile(JsonPath("Gig"));
    ASSERT_EQ(mModel.GetDatabase().execute("CREATE TRIGGER refuse BEFORE INSERT ON Playlist_Presets BEGIN "
                                           "SELECT RAISE(ABORT, 'refused'); END"),
              0);
    mController->AddPresetFilesToPlaylist({SourcePreset("Bass")}, "Gig");
    EXPECT_EQ(Logged("[PlaylistController] Playlist Gig not saved: its database rows could not be written"), 1);
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(JsonPath("Gig")), before);
}
