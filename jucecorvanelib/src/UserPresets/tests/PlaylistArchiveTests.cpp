// Playlist archives (export, import and its refusals) and copy and paste of
// entries, over real databases, playlist folders and zip files.
#include "PlaylistControllerFixture.h"

#include "RawZipWriter.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "ziptool/src/ZipTool.h"

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{
namespace fs = std::filesystem;

// Runs playlist export, import, paste and orphan removal through a real controller and checks the
// outcome on disk, in the database and in the log. The archive tests export a small playlist or
// build a zip by hand, import it, and then look at the playlist folder and at what is left under
// "tmp". The paste tests address rows by their index in the controller's entries, so the playlist
// must be opened first and refreshed after a paste before those rows are read again. Refusals are
// checked twice over: by the logged message, and by the absence of new files, folders or rows.
class PlaylistArchiveTest : public Test::PlaylistControllerFixture
{
protected:
    // The JSON file carries the same name as its folder, as in "Live Set/Live Set.json", so a
    // renamed playlist needs both renamed.
    std::string JsonPath(const std::string& name) const { return PlaylistFolder(name) + "/" + name + ".json"; }

    /** "Live Set" with one song of one preset, exported to "<temp>/<file>". */
    std::string ExportedLiveSet(const std::string& file = "Live Set.zplst")
    {
        // The controller read its list at construction, before this playlist existed, hence the
        // second ReadPlaylists.
        mUuids = MakePlaylist("Live Set", {{"Song 1", {"Warm Pad"}}});
        mController->ReadPlaylists();
        // Kept now because the round trip test deletes the playlist before it compares the
        // imported JSON with this text.
        mJsonText = Corvane::Test::TempFolder::ReadFile(JsonPath("Live Set"));
        const std::string archive = mFolder / file;
        // EXPECT rather than ASSERT, since the fatal macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(mController->Export("Live Set", archive, "Live Set"));
        return archive;
    }

    /** Files and folders below the data root's "tmp" folder. */
    std::size_t TemporaryLeftovers() const
    {
        // With the error code, a failing lookup doesn't throw, and a missing "tmp" folder counts
        // as nothing left over.
        std::error_code error;
        const fs::path tmp = fs::path(Root()) / "tmp";
        if (!fs::exists(tmp, error))
            return 0;
        // The iterator isn't recursive: a leftover folder counts as one however much it holds.
        // That is enough for the tests, which only compare with zero.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()));
    }

    // Names go to the writer just as given, so a case can carry "../evil" or a backslash path that
    // a normal export wouldn't produce.
    std::string Archive(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        Corvane::Test::RawZipWriter writer;
        for (const auto& [name, data] : entries)
            writer.Add(name, data);
        const std::string path = mFolder / file;
        writer.WriteTo(path);
        return path;
    }

    // Both members are set by ExportedLiveSet and stay empty in tests that don't call it. The
    // uuids are in row order, so index 0 is "Warm Pad".
    std::vector<std::string> mUuids;
    std::string mJsonText;
};

TEST_F(PlaylistArchiveTest, ExportHoldsThePlaylistFolderUnderTheChosenName)
{
    // The file is named "out" while the folder name passed to Export is "Live Set", so the entry
    // names show which of the two is used.
    const std::string archive = ExportedLiveSet("out.zplst");
    const std::vector<std::string> names = zip::ListEntries(archive);
    const std::string uuid = mUuids.at(0);
    // Folders are entries of their own and end in a slash; the preset file sits three levels down,
    // below song and uuid.
    for (const std::string& expected :
         {std::string("Live Set/Live Set.json"), std::string("Live Set/Song 1/"), "Live Set/Song 1/" + uuid + "/",
          "Live Set/Song 1/" + uuid + "/Warm Pad"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    for (const std::string& name : names)
        EXPECT_EQ(name.rfind("Live Set/", 0), 0u) << name;
}

TEST_F(PlaylistArchiveTest, ExportFailuresLeaveNoArchive)
{
    MakePlaylist("Live", {{"Song 1", {"A"}}});
    struct Case
    {
        const char* playlist;
        std::string archive;
        const char* folderName;
    };
    // One cause per case: an unknown playlist, a target folder that doesn't exist, and a folder
    // name that would climb out of the archive's root.
    const Case cases[] = {
        {"Missing", mFolder / "a.zplst", "Missing"},
        {"Live", mFolder / "no/such/folder/b.zplst", "Live"},
        {"Live", mFolder / "c.zplst", "../x"},
    };
    for (const Case& c : cases)
    {
        // Without clearing, messages of earlier cases would stay in the sink and could blur the
        // count of one.
        mSink.Clear();
        EXPECT_FALSE(mController->Export(c.playlist, c.archive, c.folderName)) << c.archive;
        EXPECT_FALSE(fs::exists(c.archive)) << c.archive;
        EXPECT_EQ(Logged("[PlaylistFile::Export] Couldn't zip : " + c.archive + " : "), 1) << c.archive;
    }
}

TEST_F(PlaylistArchiveTest, ImportRoundTripKeepsOrRenewsTheUuids)
{
    const std::string archive = ExportedLiveSet();
    // The name must be free for the first import to keep name and uuids; with the playlist still
    // there it would be numbered, as the second import below is.
    ASSERT_TRUE(mController->DeletePlaylist("Live Set"));
    ASSERT_FALSE(fs::exists(PlaylistFolder("Live Set")));

    // First import: the same playlist, listed and indexed at once.
    ASSERT_TRUE(mController->Import(archive));
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(JsonPath("Live Set")), mJsonText);
    const std::string copy = PlaylistFolder("Live Set") + "/Song 1/" + mUuids[0] + "/Warm Pad";
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {copy}), 1);
    EXPECT_TRUE(mController->PlaylistExists("Live Set"));
    EXPECT_EQ(TemporaryLeftovers(), 0u);

    // Again: a numbered playlist whose entries have fresh uuids.
    ASSERT_TRUE(mController->Import(archive));
    const std::string renamed = "Live Set (1)";
    ASSERT_TRUE(fs::exists(JsonPath(renamed)));
    // A folder renamed without its JSON file would leave the old file name here.
    EXPECT_FALSE(fs::exists(PlaylistFolder(renamed) + "/Live Set.json"));
    const nlohmann::json json = nlohmann::json::parse(Corvane::Test::TempFolder::ReadFile(JsonPath(renamed)));
    const nlohmann::json& entry = json["songs"][0]["presets"][0];
    const std::string uuid = entry["uuid"];
    EXPECT_NE(uuid, mUuids[0]);
    // The stored path contains both the playlist name and the uuid, so an import that renews them
    // has to rewrite it too, in step with the folders on disk.
    EXPECT_EQ(entry["path"], "/Trellion 3/Playlists/" + renamed + "/Song 1/" + uuid + "/Warm Pad");
    EXPECT_TRUE(fs::exists(PlaylistFolder(renamed) + "/Song 1/" + uuid + "/Warm Pad"));
    EXPECT_FALSE(fs::exists(PlaylistFolder(renamed) + "/Song 1/" + mUuids[0]));
    EXPECT_TRUE(mController->PlaylistExists(renamed));
    EXPECT_EQ(TemporaryLeftovers(), 0u);
}

TEST_F(PlaylistArchiveTest, ARenamedArchiveImportsUnderItsFolderName)
{
    const std::string exported = ExportedLiveSet();
    ASSERT_TRUE(mController->DeletePlaylist("Live Set"));
    // Only the file name changes; the folder inside the archive is still "Live Set". That folder
    // names the playlist, and the differing file name merely causes a log message.
    const std::string archive = mFolder / "Copy.zplst";
    fs::rename(exported, archive);

    ASSERT_TRUE(mController->Import(archive));
    EXPECT_TRUE(fs::exists(JsonPath("Live Set")));
    EXPECT_FALSE(fs::exists(PlaylistFolder("Copy")));
    EXPECT_EQ(Logged("[PlaylistController::Import] Playlist filename has been changed from Live Set to Copy"), 1);
}

TEST_F(PlaylistArchiveTest, RefusedArchivesLeaveNothingBehind)
{
    const std::string json = R"({"instrument":"Trellion 3","name":"P","idx":0,"songs":[],"version":2})";
    // The layout "P/P.json" is valid, so in these cases only the text can cause the refusal.
    const auto playlistWith = [](const std::string& text) {
        return std::vector<std::pair<std::string, std::string>>{{"P/P.json", text}};
    };
    // A real preset file, so that the "user preset path" case points at something that exists
    // outside the playlist; it must survive the refusal.
    const std::string userPreset = SourcePreset("Mine");
    // The lambda is called on the spot, so withPath is the finished JSON text and not a function.
    const std::string withPath = [&](const std::string& path) {
        return R"({"instrument":"Trellion 3","name":"P","idx":0,"version":2,"songs":[{"name":"S","idx":0,)"
               R"("presets":[{"name":"x","uuid":"0000-1111-2222-3333","idx":0,"path":")" +
               path + R"("}]}]})";
    }("/Trellion 3/User/Bank/Mine");
    // The same playlist as withPath except for the preset's path, which here climbs upwards.
    const std::string withEscape = R"({"instrument":"Trellion 3","name":"P","idx":0,"version":2,"songs":[)"
                                   R"({"name":"S","idx":0,"presets":[{"name":"x","uuid":"0000-1111-2222-3333",)"
                                   R"("idx":0,"path":"/../../x"}]}]})";
    struct Case
    {
        const char* label;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string message;
    };
    // Text that can't be parsed ends in "Failed to load", while JSON that parses but has the wrong
    // shape or a forbidden path ends in "Invalid Json file". An instrument that isn't a string is
    // logged as JSON text, such as 42. Bad entry names are paired with a good "P/P.json", so the
    // name alone decides. In the "CON" case the JSON says "P", yet the message names the folder.
    const std::vector<Case> cases = {
        {"no JSON", {{"P/Song/readme.txt", "x"}}, "[PlaylistController::Import] The playlist doesn't contain any JSON file : \""},
        {"array", playlistWith("[1,2]"), "[PlaylistController::Import] Invalid Json file : \""},
        {"no instrument", playlistWith(R"({"name":"P"})"), "[PlaylistController::Import] Invalid Json file : \""},
        {"trailing text", playlistWith(json + " trailing"), "[PlaylistController::Import] Failed to load : "},
        {"other instrument", playlistWith(R"({"instrument":"Other 2"})"),
         "[PlaylistController::Import] Wrong instrument : Other 2 | Trellion 3"},
        {"number", playlistWith(R"({"instrument":42})"), "Wrong instrument : 42 | Trellion 3"},
        {"object", playlistWith(R"({"instrument":{"a":1}})"), "Wrong instrument : {\"a\":1} | Trellion 3"},
        {"parent entry", {{"../evil", "x"}, {"P/P.json", json}}, "Unsafe entry name in archive: ../evil"},
        {"absolute entry", {{"/abs/x", "x"}, {"P/P.json", json}}, "Unsafe entry name in archive: /abs/x"},
        {"backslashes", {{"a\\..\\..\\x", "x"}, {"P/P.json", json}}, "Unsafe entry name in archive: a\\..\\..\\x"},
        {"reserved name", {{"CON/CON.json", json}}, "[PlaylistController::Import] Invalid playlist name : CON"},
        {"hidden name", {{".hidden/.hidden.json", json}}, "[PlaylistController::Import] Invalid playlist name : .hidden"},
        {"user preset path", playlistWith(withPath), "[PlaylistController::Import] Invalid Json file : \""},
        {"escaping path", playlistWith(withEscape), "[PlaylistController::Import] Invalid Json file : \""},
    };
    for (const Case& c : cases)
    {
        mSink.Clear();
        const std::string archive = Archive("archive.zplst", c.entries);
        EXPECT_FALSE(mController->Import(archive)) << c.label;
        EXPECT_EQ(Logged(c.message), 1) << c.label;
        EXPECT_EQ(TemporaryLeftovers(), 0u) << c.label;
        // Neither the name inside the archive nor the archive's file name may have become a
        // playlist folder.
        EXPECT_FALSE(fs::exists(PlaylistFolder("P"))) << c.label;
        EXPECT_FALSE(fs::exists(PlaylistFolder("archive"))) << c.label;
        EXPECT_FALSE(fs::exists(mFolder / "evil")) << c.label;
        EXPECT_FALSE(fs::exists("/abs/x")) << c.label;
    }
    EXPECT_TRUE(fs::exists(userPreset));

    // Not a zip at all.
    mSink.Clear();
    const std::string junk = mFolder.WriteFile("junk.zplst", "not a zip");
    EXPECT_FALSE(mController->Import(junk));
    EXPECT_EQ(Logged("[PlaylistController::Import] Couldn't unzip : " + junk), 1);
    EXPECT_EQ(TemporaryLeftovers(), 0u);
}

TEST_F(PlaylistArchiveTest, ASymbolicLinkEntryIsRefusedBeforeAnythingIsWritten)
{
    Corvane::Test::RawZipWriter writer;
    writer.Add("P/P.json", R"({"instrument":"Trellion 3"})");
    // The name "P/link" is harmless in itself; it is refused because the entry is marked as a
    // symbolic link. It follows a regular entry, so unpacking one by one would already have
    // written "P.json".
    writer.Add("P/link", "/etc/passwd", Corvane::Test::RawZipWriter::kSymbolicLink);
    const std::string archive = mFolder / "P.zplst";
    writer.WriteTo(archive);
    EXPECT_FALSE(mController->Import(archive));
    EXPECT_EQ(Logged("Unsafe entry name in archive: P/link"), 1);
    EXPECT_EQ(TemporaryLeftovers(), 0u);
    EXPECT_FALSE(fs::exists(PlaylistFolder("P")));
}

//--- Copy, paste and orphans ----------------------------------------------------------------

class PlaylistPasteTest : public Test::PlaylistControllerFixture
{
protected:
    void SetUp() override
    {
        MakePlaylist("Set", {{"Song 1", {"A"}}, {"Song 2", {"B"}}});
        mController->ReadPlaylists();
        OpenCurrent("Set"); // rows: Song 1, A, Song 2, B
        // The row numbers in the tests below depend on this layout. A fatal failure in SetUp keeps
        // the test body from running with wrong indices.
        ASSERT_EQ(mController->entries.size(), 4u);
    }

    // Reads the controller's rows, so after a paste it is current only once RefreshCurrentPlaylist
    // has run. UuidFolders looks at the disk instead.
    std::vector<std::string> SongEntries(const std::string& song)
    {
        std::vector<std::string> uuids;
        for (const PlaylistEntry& row : mController->entries)
            if (!row.isSong && row.preset.songName == song)
                uuids.push_back(row.preset.uuid);
        return uuids;
    }
    std::size_t UuidFolders(const std::string& song) const
    {
        const fs::path folder = fs::path(PlaylistFolder("Set")) / song;
        // Each preset copy has a uuid folder of its own, so this is the number of copies in the
        // song. A missing song folder makes the iterator throw.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

TEST_F(PlaylistPasteTest, PastingTwiceGivesTwoEntriesWithOwnCopiesInTheTargetSong)
{
    mController->CopySelection({1});
    // Row 3 is preset B, which belongs to "Song 2", so the copy of A goes there. The second paste
    // needs no new CopySelection.
    ASSERT_TRUE(mController->PasteCopiedElements(3, ""));
    mController->RefreshCurrentPlaylist();
    ASSERT_TRUE(mController->PasteCopiedElements(3, ""));
    mController->RefreshCurrentPlaylist();

    const std::vector<std::string> uuids = SongEntries("Song 2");
    ASSERT_EQ(uuids.size(), 3u);
    EXPECT_NE(uuids[1], uuids[2]);
    EXPECT_EQ(UuidFolders("Song 2"), 3u);
    EXPECT_EQ(UuidFolders("Song 1"), 1u);
    for (const PlaylistEntry& row : mController->entries)
    {
        if (!row.isSong)
        {
            // For ".../Song 2/<uuid>/A" two steps up give "Song 2": the file must lie in the
            // folder of the song that lists it.
            EXPECT_EQ(fs::path(row.preset.filePath).parent_path().parent_path().filename(), row.preset.songName);
        }
    }
}

TEST_F(PlaylistPasteTest, TargetMinusOneGoesToTheFirstSong)
{
    // B comes from "Song 2", so a paste that fell back to the source song would be noticed.
    mController->CopySelection({3});
    ASSERT_TRUE(mController->PasteCopiedElements(-1, ""));
    mController->RefreshCurrentPlaylist();
    EXPECT_EQ(SongEntries("Song 1").size(), 2u);
    EXPECT_EQ(UuidFolders("Song 1"), 2u);
}

TEST_F(PlaylistPasteTest, RefusedPastesCopyNothing)
{
    // Song rows are left out of the copy, so nothing is there to paste.
    mController->CopySelection({0, 2}); // song rows only
    EXPECT_TRUE(mController->copiedEntries.empty());
    EXPECT_FALSE(mController->PasteCopiedElements(-2, ""));

    mController->CopySelection({1});
    // Valid rows are 0 to 3, which makes 4 the first index past the end.
    EXPECT_FALSE(mController->PasteCopiedElements(4, "")); // beyond the rows
    mController->SetCurrentPlaylist("");
    RunPostedMessages();
    EXPECT_FALSE(mController->PasteCopiedElements(-2, "")); // no current playlist
    EXPECT_EQ(UuidFolders("Song 1"), 1u);
    EXPECT_EQ(UuidFolders("Song 2"), 1u);
}

TEST_F(PlaylistPasteTest, AFailingCopyRemovesTheCopiesMadeBefore)
{
    mController->CopySelection({1, 3});
    // The second entry is the broken one on purpose: A is copied first, so there is something to
    // undo when B fails.
    mController->copiedEntries[1].preset.filePath = mFolder / "missing";
    // Taken before the paste, to show that undoing it leaves no index rows behind either.
    const long long rows = Count("SELECT count(*) FROM Preset_Id");
    EXPECT_FALSE(mController->PasteCopiedElements(3, ""));
    EXPECT_EQ(Logged("[PlaylistController::PasteCopiedElements] Failed to copy file : " + (mFolder / "missing")), 1);
    EXPECT_EQ(UuidFolders("Song 2"), 1u);
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id"), rows);
    mController->RefreshCurrentPlaylist();
    EXPECT_EQ(mController->entries.size(), 4u);
}

TEST_F(PlaylistPasteTest, PastingIntoAnotherPlaylistByName)
{
    MakePlaylist("Other", {{"Intro", {}}});
    mController->CopySelection({1});
    // "Other" isn't the current playlist; the name selects it, and its only song, "Intro",
    // receives the preset.
    ASSERT_TRUE(mController->PasteCopiedElements(-2, "Other"));
    std::vector<PlaylistSongInfo> songList;
    std::vector<PlaylistEntry> rows;
    // The controller's own entries belong to "Set", so the rows are built into local lists:
    // "Intro" and the pasted A make two.
    mController->BuildEntries("Other", songList, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(fs::exists(rows[1].preset.filePath));
    EXPECT_EQ(rows[1].preset.filePath.rfind(PlaylistFolder("Other") + "/Intro/", 0), 0u);
}

TEST_F(PlaylistPasteTest, OrphanRowsGoOtherInstrumentsStay)
{
    MakePlaylist("Gone", {{"Song 1", {"C"}}});
    // Only the folder goes; the database isn't touched here.
    fs::remove_all(PlaylistFolder("Gone"));
    const std::string other = GetInstrumentFullName(1, true);
    fs::create_directories(Root() + "/" + other + "/Playlists/Theirs");
    // Both rows belong to instrument 1, but only "Theirs" has a folder there. A check that looked
    // solely under the current instrument would drop it along with "Lost".
    mModel.GetDatabase().execute("INSERT INTO Playlists_V2 (name, idx, instrument_key, last_change) VALUES "
                                 "('Theirs', 0, 1, 0), ('Lost', 1, 1, 0)");

    mController->RemoveOrphanPlaylists();
    EXPECT_EQ(Column("SELECT name FROM Playlists_V2 ORDER BY name"),
              (std::vector<std::string>{"Set", "Theirs"}));
}

} // namespace
