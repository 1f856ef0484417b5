// Playlist files: opening and registering, songs, renaming and deleting,
// saving with the database mirror.
#include "PlaylistFixture.h"

#include "PresetDatabaseTestSupport.h"

#include "basictools/path/FileTools.h"

#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TempFolder;

namespace
{
namespace fs = std::filesystem;
using PlaylistFileTest = Test::PlaylistFixture;
} // namespace

TEST_F(PlaylistFileTest, OpeningRegistersThePlaylistLastAndWritesNothing)
{
    // Two playlists of the same instrument hold positions 0 and 1. The third belongs to another
    // instrument and must not count, so Live gets 2 and not 3.
    mModel.InsertPlaylist("A", "2", 0);
    mModel.InsertPlaylist("B", "2", 1);
    mModel.InsertPlaylist("Elsewhere", "3", 0);

    auto live = Open("Live");
    EXPECT_EQ(live->data.idx, 2);
    EXPECT_EQ(live->path, PlaylistFolder("Live") + "/Live.json");
    EXPECT_EQ(Text("SELECT idx FROM Playlists_V2 WHERE name = 'Live' AND instrument_key = 2"), "2");
    EXPECT_EQ(live->key, Text("SELECT key_id FROM Playlists_V2 WHERE name = 'Live'"));
    // Not even the instrument's folder exists after opening: the playlist has its row, but nothing
    // on disk.
    EXPECT_EQ(GetPathStatus(Root() + "/Trellion 3"), PathStatus::kMissing);

    // A second opening finds the row by name and instrument and takes over its key, so the table
    // stays at three rows plus Live.
    auto again = Open("Live");
    EXPECT_EQ(again->key, live->key);
    EXPECT_EQ(Count("SELECT count(*) FROM Playlists_V2"), 4);

    // An old file: no position of its own, another name and instrument.
    WritePlaylistFile("Old", R"({"instrument":"Other","name":"Renamed","songs":[{"idx":0,"name":"S","presets":[]}],)"
                             R"("version":1})");
    auto old = Open("Old");
    // Live holds 2, so the old file without an idx gets 3.
    EXPECT_EQ(old->data.idx, 3);
    // The song read from the file has its row right after opening, without a Save.
    EXPECT_EQ(Count("SELECT count(*) FROM Playlist_Songs WHERE playlist_key = ?", {std::stoll(old->key)}), 1);
    ASSERT_TRUE(old->Save(false));
    // Name and instrument follow the place of the file, not its content: "Renamed" and "Other" are
    // replaced, and the version rises from 1 to 2.
    EXPECT_EQ(TempFolder::ReadFile(old->path),
              R"({"idx":3,"instrument":"Trellion 3","name":"Old","songs":[{"idx":0,"name":"S","presets":[]}],)"
              R"("version":2})");
}

TEST_F(PlaylistFileTest, SongsGetFoldersRowsAndDistinctNames)
{
    auto live = Open("Live");
    ASSERT_NE(live->AddSong("Intro", -1), nullptr);
    ASSERT_NE(live->AddSong("Verse", 5), nullptr);
    JsonData::Song* outro = live->AddSong("Outro", -1);
    ASSERT_NE(outro, nullptr);
    // With -1 the number of songs already there is used, 2 here, and not the highest idx plus one,
    // which would be 6 after Verse.
    EXPECT_EQ(outro->idx, 2);
    EXPECT_EQ(live->data.songs[1].idx, 5);
    EXPECT_EQ(GetPathStatus(PlaylistFolder("Live") + "/Verse"), PathStatus::kFolder);
    // The rows are written by AddSong itself; no Save has run.
    EXPECT_EQ(Column("SELECT name || ':' || idx FROM Playlist_Songs ORDER BY key_id"),
              (std::vector<std::string>{"Intro:0", "Verse:5", "Outro:2"}));

    EXPECT_EQ(live->AddSong("Intro", -1), nullptr);
    EXPECT_EQ(live->AddSong("../s", -1), nullptr);
    EXPECT_EQ(live->AddSong("", -1), nullptr);
    EXPECT_EQ(live->data.songs.size(), 3u);
    EXPECT_EQ(Logged("[PlaylistFile::AddSong] A song of this name already exists: Intro"), 1);
    EXPECT_EQ(Logged("[PlaylistFile::AddSong] Song name refused: ../s"), 1);
    // Suggests the first free number and adds nothing: once a song is called "Song 1", the next
    // suggestion is "Song 2".
    EXPECT_EQ(live->NewSongName(), "Song 1");

    EXPECT_FALSE(live->RenameSong("Intro", "Verse"));
    EXPECT_TRUE(live->RenameSong("Intro", "Song 1"));
    EXPECT_EQ(GetPathStatus(PlaylistFolder("Live") + "/Song 1"), PathStatus::kFolder);
    EXPECT_EQ(live->NewSongName(), "Song 2");
}

TEST_F(PlaylistFileTest, DeletingASongTakesItsCopiesAndFolderAndClosesTheGap)
{
    const std::string source = IndexedPreset("Trellion 3/User/Bank/Pad");
    auto live = Open("Live");
    live->AddSong("A", -1);
    live->AddSong("B", -1);
    live->AddSong("C", -1);
    ASSERT_TRUE(live->AddPresetToSong(source, live->data.songs[1], -1));
    // Kept now, as the entry is gone after DeleteSong and its path with it.
    const std::string copy = CopyOf(live->data.songs[1].presets[0]);
    ASSERT_EQ(GetPathStatus(copy), PathStatus::kFile);
    ASSERT_TRUE(live->Save(true));

    live->DeleteSong("B");
    // An unknown name changes nothing; two songs are left after both calls.
    live->DeleteSong("Missing");
    ASSERT_EQ(live->data.songs.size(), 2u);
    EXPECT_EQ(live->data.songs[1].name, "C");
    // C moves from 2 to 1, in the record and in its row.
    EXPECT_EQ(live->data.songs[1].idx, 1);
    EXPECT_EQ(GetPathStatus(PlaylistFolder("Live") + "/B"), PathStatus::kMissing);
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {copy}), 0);
    EXPECT_EQ(Column("SELECT name || ':' || idx FROM Playlist_Songs ORDER BY idx"),
              (std::vector<std::string>{"A:0", "C:1"}))
        << "the rows follow the records";
    EXPECT_EQ(GetPathStatus(source), PathStatus::kFile);
}

TEST_F(PlaylistFileTest, RenamingMovesFolderRowsAndFileButNeverOntoAnotherPlaylist)
{
    const std::string source = IndexedPreset("Trellion 3/User/Bank/Pad");
    auto other = Open("Other");
    other->AddSong("S", -1);
    // Saved, so that the name is taken on disk and in the database before Live tries to get it.
    ASSERT_TRUE(other->Save(true));
    auto live = Open("Live");
    live->AddSong("S", -1);
    ASSERT_TRUE(live->AddPresetToSong(source, live->data.songs[0], -1));
    ASSERT_TRUE(live->Save(true));
    const std::string liveFile = TempFolder::ReadFile(live->path);

    // Moving onto Other would mix two playlists or overwrite one, so the call fails and both files
    // keep their content.
    EXPECT_FALSE(live->Rename("Other"));
    EXPECT_EQ(TempFolder::ReadFile(live->path), liveFile);
    EXPECT_NE(TempFolder::ReadFile(other->path).find("\"name\":\"Other\""), std::string::npos);

    // The uuid stays the same through a renaming; just the playlist's part of the paths changes.
    const std::string uuid = live->data.songs[0].presets[0].uuid;
    ASSERT_TRUE(live->Rename("Gig"));
    EXPECT_EQ(GetPathStatus(PlaylistFolder("Live")), PathStatus::kMissing);
    EXPECT_EQ(live->path, PlaylistFolder("Gig") + "/Gig.json");
    EXPECT_EQ(GetPathStatus(PlaylistFolder("Gig") + "/Live.json"), PathStatus::kMissing);
    const std::string copy = PlaylistFolder("Gig") + "/S/" + uuid + "/Pad";
    EXPECT_EQ(GetPathStatus(copy), PathStatus::kFile);
    EXPECT_EQ(live->data.songs[0].presets[0].path, "/Trellion 3/Playlists/Gig/S/" + uuid + "/Pad");
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {copy}), 1);
    // The row is renamed in place and keeps its key, so rows that refer to the key stay valid.
    EXPECT_EQ(Text("SELECT name FROM Playlists_V2 WHERE key_id = ?", {std::stoll(live->key)}), "Gig");

    auto reopened = Open("Gig");
    EXPECT_EQ(reopened->key, live->key);
    // The reopened data come from the file, so this equality shows that Rename has written it
    // without a separate Save.
    EXPECT_EQ(reopened->data, live->data);
    EXPECT_FALSE(live->Rename("../Gig"));
}

TEST_F(PlaylistFileTest, SavingWritesRowsAndFileTogetherOrNeither)
{
    const std::string pad = IndexedPreset("Trellion 3/User/Bank/Pad");
    const std::string lead = IndexedPreset("Trellion 3/User/Bank/Lead");
    auto live = Open("Live");
    live->AddSong("S", -1);
    live->AddPresetToSong(pad, live->data.songs[0], -1);
    ASSERT_TRUE(live->Save(true));
    const std::string saved = TempFolder::ReadFile(live->path);
    ASSERT_EQ(EntryRows(live->key), (std::vector<std::string>{"S:Pad:0"}));

    // The file cannot be replaced (a folder stands in its place).
    live->AddPresetToSong(lead, live->data.songs[0], -1);
    fs::rename(live->path, live->path + ".aside");
    // The folder is not empty, so neither a replacing rename nor a plain remove can clear it out
    // of the way.
    fs::create_directories(live->path + "/blocker");
    EXPECT_FALSE(live->Save(true));
    // The row for Lead must not stay behind when the file cannot be written, or the database would
    // list an entry the file lacks.
    EXPECT_EQ(EntryRows(live->key), (std::vector<std::string>{"S:Pad:0"}));
    fs::remove_all(live->path);
    fs::rename(live->path + ".aside", live->path);

    // Another plug-in instance holds the write lock.
    mModel.GetDatabase().SetBusyTimeout(0);
    mModel.GetDatabase().SetRetrySleep([](std::chrono::milliseconds) {});
    Corvane::Test::RawConnection other(mModel.GetDatabasePath());
    // BEGIN IMMEDIATE takes SQLite's write lock right away, without waiting for a first write.
    other.Exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(live->Save(true));
    other.Exec("ROLLBACK");
    EXPECT_EQ(TempFolder::ReadFile(live->path), saved);
    EXPECT_EQ(EntryRows(live->key), (std::vector<std::string>{"S:Pad:0"}));

    // The same object is saved again: the failed attempts left its data alone, so Lead is still
    // there to be written.
    ASSERT_TRUE(live->Save(true));
    EXPECT_EQ(EntryRows(live->key), (std::vector<std::string>{"S:Pad:0", "S:Lead:1"}));

    // Without entries the rows go.
    live->data.songs[0].presets.clear();
    EXPECT_TRUE(live->UpdateDatabase());
    EXPECT_TRUE(EntryRows(live->key).empty());
}

TEST_F(PlaylistFileTest, DeletingAPlaylistRemovesCopiesRowsAndFolder)
{
    const std::string pad = IndexedPreset("Trellion 3/User/Bank/Pad");
    auto live = Open("Live");
    live->AddSong("S", -1);
    live->AddPresetToSong(pad, live->data.songs[0], -1);
    ASSERT_TRUE(live->Save(true));
    // Counts the source and its copy. Deleting the playlist takes the copy's row only, hence one
    // less below.
    const long long presets = Count("SELECT count(*) FROM Preset_Id");

    live->DeleteAll();
    EXPECT_EQ(GetPathStatus(PlaylistFolder("Live")), PathStatus::kMissing);
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id"), presets - 1);
    EXPECT_EQ(Count("SELECT count(*) FROM Playlists_V2"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM Playlist_Songs"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM Playlist_Presets"), 0);
    EXPECT_EQ(GetPathStatus(pad), PathStatus::kFile);
}
