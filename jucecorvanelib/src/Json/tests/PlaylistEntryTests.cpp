// Playlist entries and their private copies: adding and converting presets,
// reordering and moving, new uuids, copies found on disk, duplicating, the
// per-entry check, and files written by someone else.
#include "PlaylistFixture.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"

#include "basictools/path/FileTools.h"

#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TempFolder;

namespace
{
namespace fs = std::filesystem;

class PlaylistEntryTest : public Test::PlaylistFixture
{
protected:
    // Gives entries as "name:idx" in list order. The stored idx is used instead of the position,
    // so a gap or a stale number shows up in the comparison.
    std::vector<std::string> Names(const JsonData::Song& song) const
    {
        std::vector<std::string> names;
        for (const JsonData::SongPreset& entry : song.presets)
            names.push_back(entry.name + ":" + std::to_string(entry.idx));
        return names;
    }
    // Reads the identity from the file itself, not from the database. The ASSERT macros need a
    // void function, so a failed read is reported with its path and the test goes on with whatever
    // the record holds.
    PresetDataId ReadIdentity(const std::string& path) const
    {
        PresetData record;
        EXPECT_TRUE(PresetData::ReadPresetFile(path, record, PresetData::kReadPlain)) << path;
        return record.id;
    }
};
} // namespace

TEST_F(PlaylistEntryTest, PresetsAreCopiedRegisteredAndPlacedAtTheirIndex)
{
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        IndexedPreset(std::string("Trellion 3/User/Bank/") + name);
    const auto source = [&](const char* name) { return Root() + "/Trellion 3/User/Bank/" + name; };
    auto live = Open("Live");
    // The reference points into live->data.songs, so it holds only as long as no song is added or
    // removed; this test adds just the one.
    JsonData::Song& song = *live->AddSong("S", -1);
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(live->AddPresetToSong(source(name), song, -1));

    // D is inserted at 1 and the entries behind it move up: B from 1 to 2, C from 2 to 3.
    ASSERT_TRUE(live->AddPresetToSong(source("D"), song, 1));
    EXPECT_EQ(Names(song), (std::vector<std::string>{"A:0", "D:1", "B:2", "C:3"}));
    // Index 7 lies beyond the four entries, so E goes to the end and gets idx 4, not 7. No gap
    // arises, and -1 appends in the same way.
    ASSERT_TRUE(live->AddPresetToSong(source("E"), song, 7));
    ASSERT_TRUE(live->AddPresetToSong(source("F"), song, -1));
    EXPECT_EQ(Names(song), (std::vector<std::string>{"A:0", "D:1", "B:2", "C:3", "E:4", "F:5"}));

    for (const JsonData::SongPreset& entry : song.presets)
    {
        EXPECT_TRUE(IsPlaylistUuid(entry.uuid)) << entry.uuid;
        // The stored path starts below the presets folder, and the uuid is a folder of its own in
        // it. Entries of the same preset name in one song therefore do not collide.
        EXPECT_EQ(entry.path, "/Trellion 3/Playlists/Live/S/" + entry.uuid + "/" + entry.name);
        EXPECT_EQ(GetPathStatus(CopyOf(entry)), PathStatus::kFile);
        EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {CopyOf(entry)}), 1);
    }
    EXPECT_NE(song.presets[0].uuid, song.presets[1].uuid);
}

TEST_F(PlaylistEntryTest, CopiesBecomeUserPlaylistPresetsOfThePlaylistsInstrument)
{
    const std::string factory = WritePreset("Trellion 3/Factory/Bank/Bell");
    const std::string user = WritePreset("Trellion 3/User/Mine/Keys");
    const std::string unreadable = mFolder.WriteFile("presets/Trellion 3/User/Mine/Broken", "not a preset");
    PresetData multi;
    multi.id.name = "Layered";
    multi.id.instrumentType = 2;
    multi.floatValues["CUTOFF"] = 0.5f;
    // Turns the record into an Omnirack preset, although its file is then written to a Trellion 3
    // folder. Adding it has to convert it back.
    ASSERT_TRUE(multi.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti));
    const std::string layered = Root() + "/Trellion 3/User/Mine/Layered";
    ASSERT_TRUE(PresetData::WritePresetFile(layered, multi));

    // Adding rewrites the identity in the copy. The bytes are kept to show at the end that the
    // source files did not change with it.
    const std::string factoryBytes = TempFolder::ReadFile(factory);
    const std::string userBytes = TempFolder::ReadFile(user);
    auto live = Open("Live");
    JsonData::Song& song = *live->AddSong("S", -1);
    ASSERT_TRUE(live->AddPresetToSong(factory, song, -1));
    ASSERT_TRUE(live->AddPresetToSong(user, song, -1));
    // A source that cannot be read adds no entry: four calls leave three entries, and the indexes
    // used below rely on that.
    EXPECT_FALSE(live->AddPresetToSong(unreadable, song, -1));
    EXPECT_EQ(Logged("Preset " + unreadable + " could not be read"), 1);
    ASSERT_TRUE(live->AddPresetToSong(layered, song, -1));
    ASSERT_EQ(song.presets.size(), 3u);

    // The copy of a factory preset is no longer marked as factory and moves to the pack User, but
    // remembers where it came from: pack "Bank", preset "Bell".
    const PresetDataId bell = ReadIdentity(CopyOf(song.presets[0]));
    EXPECT_EQ(bell.pack, "User");
    EXPECT_FALSE(bell.factory);
    EXPECT_EQ(bell.GetPlaylistPreset(), 1);
    EXPECT_TRUE(bell.IsOriginalFactory());
    EXPECT_EQ(bell.GetOriginalPackName(), "Bank");
    EXPECT_EQ(bell.GetOriginalPresetName(), "Bell");

    // A user preset has no factory origin to remember, so the original names stay empty while the
    // playlist mark is set all the same.
    const PresetDataId keys = ReadIdentity(CopyOf(song.presets[1]));
    EXPECT_EQ(keys.pack, "User");
    EXPECT_EQ(keys.GetPlaylistPreset(), 1);
    EXPECT_FALSE(keys.IsOriginalFactory());
    EXPECT_EQ(keys.GetOriginalPackName(), "");
    EXPECT_EQ(keys.GetOriginalPresetName(), "");

    EXPECT_EQ(Logged("[Playlist] Convert preset Layered from a (by mistake) Omnirack preset to a Trellion 3 preset."),
              1);
    // The type is 2 again, the value the record had before it was turned into an Omnirack slot.
    const PresetDataId single = ReadIdentity(CopyOf(song.presets[2]));
    EXPECT_EQ(single.instrumentType, 2u);
    EXPECT_EQ(single.GetPlaylistPreset(), 1);
    // The sources are untouched.
    EXPECT_EQ(TempFolder::ReadFile(factory), factoryBytes);
    EXPECT_EQ(TempFolder::ReadFile(user), userBytes);
}

TEST_F(PlaylistEntryTest, SetOrderRebuildsTheSongsAndMovesCopiesIntoTheirSong)
{
    for (const char* name : {"A", "B", "C"})
        IndexedPreset(std::string("Trellion 3/User/Bank/") + name);
    auto live = Open("Live");
    live->AddSong("One", -1);
    live->AddSong("Two", -1);
    for (const char* name : {"A", "B", "C"})
        live->AddPresetToSong(Root() + "/Trellion 3/User/Bank/" + name, live->data.songs[0], -1);
    ASSERT_TRUE(live->Save(true));
    // A copy by value, because SetOrder rebuilds the songs and would leave a reference into the
    // old list behind. The old paths and uuids are needed for the checks.
    const JsonData::Song one = live->data.songs[0];

    // A preset row names its entry by uuid and carries the full path of the copy, not the path
    // stored in the entry.
    const auto presetRow = [&](const JsonData::SongPreset& entry) {
        PlaylistEntry row;
        row.preset.presetName = entry.name;
        row.preset.uuid = entry.uuid;
        row.preset.filePath = CopyOf(entry);
        return row;
    };
    // A song row opens a song, and the preset rows after it belong to that song until the next
    // song row. The list below thus puts C into Two and B into One.
    const auto songRow = [](const std::string& name) {
        PlaylistEntry row;
        row.isSong = true;
        row.song.name = name;
        return row;
    };
    // A placeholder stands for no entry: it follows C in the list, yet Two ends up with C alone.
    PlaylistEntry placeholder;
    placeholder.preset.placeholder = true;
    // A first, before any song: dropped, its copy left on disk.
    ASSERT_TRUE(live->SetOrder({presetRow(one.presets[0]), songRow("Two"), presetRow(one.presets[2]), placeholder,
                                songRow("One"), presetRow(one.presets[1])}));

    ASSERT_EQ(live->data.songs.size(), 2u);
    EXPECT_EQ(live->data.songs[0].name, "Two");
    EXPECT_EQ(live->data.songs[0].idx, 0);
    EXPECT_EQ(Names(live->data.songs[0]), (std::vector<std::string>{"C:0"}));
    EXPECT_EQ(Names(live->data.songs[1]), (std::vector<std::string>{"B:0"}));
    const JsonData::SongPreset& moved = live->data.songs[0].presets[0];
    // Moving to another song keeps the uuid; just the song's part of the path changes from One to
    // Two.
    EXPECT_EQ(moved.path, "/Trellion 3/Playlists/Live/Two/" + one.presets[2].uuid + "/C");
    EXPECT_EQ(GetPathStatus(CopyOf(moved)), PathStatus::kFile);
    // The uuid folder in the old song has to go as well, not just the file in it.
    EXPECT_EQ(GetPathStatus(PlaylistFolder("Live") + "/One/" + one.presets[2].uuid), PathStatus::kMissing);
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {CopyOf(moved)}), 1);
    EXPECT_EQ(GetPathStatus(CopyOf(one.presets[0])), PathStatus::kFile);

    ASSERT_TRUE(live->Save(true));
    // One is listed first although Two is now the first song, so this list does not show the order
    // of songs.
    EXPECT_EQ(EntryRows(live->key), (std::vector<std::string>{"One:B:0", "Two:C:0"}));
    // A refused song name fails the whole call and leaves the present songs in place.
    EXPECT_FALSE(live->SetOrder({songRow("../x")}));
    EXPECT_EQ(live->data.songs.size(), 2u);
}

TEST_F(PlaylistEntryTest, EntriesGetNewUuidsAndNamesAndAreRemovedByUuid)
{
    IndexedPreset("Trellion 3/User/Bank/A");
    IndexedPreset("Trellion 3/User/Bank/B");
    auto live = Open("Live");
    JsonData::Song& song = *live->AddSong("S", -1);
    live->AddPresetToSong(Root() + "/Trellion 3/User/Bank/A", song, -1);
    live->AddPresetToSong(Root() + "/Trellion 3/User/Bank/B", song, -1);

    EXPECT_FALSE(live->UpdateUUID("S", "0000-0000-0000-0000", "1111-1111-1111-1111"));
    EXPECT_EQ(Logged("[PlaylistFile::UpdateUUID] Preset not found : 0000-0000-0000-0000"), 1);

    // Taken before the call, since the entry's path changes together with its uuid.
    const std::string oldCopy = CopyOf(song.presets[0]);
    ASSERT_TRUE(live->UpdateUUID("S", song.presets[0].uuid, "abcd-0123-4567-89ef"));
    EXPECT_EQ(song.presets[0].path, "/Trellion 3/Playlists/Live/S/abcd-0123-4567-89ef/A");
    EXPECT_EQ(GetPathStatus(oldCopy), PathStatus::kMissing);
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {CopyOf(song.presets[0])}), 1);
    // The uuid becomes a folder name, so text that would lead out of the song's folder is refused.
    EXPECT_FALSE(live->UpdateUUID("S", "abcd-0123-4567-89ef", "../../x"));

    // The uuid alone finds the entry, without its song. The name changes in three places: the
    // entry, the file of the copy and its Preset_Id row.
    ASSERT_TRUE(live->RenamePreset("abcd-0123-4567-89ef", "Alpha"));
    EXPECT_EQ(song.presets[0].name, "Alpha");
    EXPECT_EQ(GetPathStatus(CopyOf(song.presets[0])), PathStatus::kFile);
    EXPECT_EQ(Text("SELECT name FROM Preset_Id WHERE file_path = ?", {CopyOf(song.presets[0])}), "Alpha");
    EXPECT_FALSE(live->RenamePreset("ffff-ffff-ffff-ffff", "X"));
    // A slash would turn the name into a folder and a file.
    EXPECT_FALSE(live->RenamePreset("abcd-0123-4567-89ef", "a/b"));

    // Nothing listed still renumbers; a listed uuid goes, its copy stays
    // until DeletePresetFile.
    song.presets[0].idx = 4;
    // The list of uuids to remove is empty, but the entry set to idx 4 is numbered 0 again.
    live->RemovePresets({}, song.presets);
    EXPECT_EQ(Names(song), (std::vector<std::string>{"Alpha:0", "B:1"}));
    // Just the uuid is filled in, as the match needs nothing else.
    PlaylistPresetInfo alpha;
    alpha.uuid = "abcd-0123-4567-89ef";
    // After the removal presets[0] is B, so the path of Alpha's copy has to be taken now.
    const std::string alphaCopy = CopyOf(song.presets[0]);
    live->RemovePresets({alpha}, song.presets);
    EXPECT_EQ(Names(song), (std::vector<std::string>{"B:0"}));
    ASSERT_EQ(GetPathStatus(alphaCopy), PathStatus::kFile);
    // Removes the uuid folder and the Preset_Id row along with the file.
    EXPECT_TRUE(live->DeletePresetFile(alphaCopy));
    EXPECT_EQ(GetPathStatus(PlaylistFolder("Live") + "/S/abcd-0123-4567-89ef"), PathStatus::kMissing);
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {alphaCopy}), 0);
}

TEST_F(PlaylistEntryTest, NamedSongsCopiesFoundOnDiskAndTheCheckOfEntries)
{
    const std::string pad = IndexedPreset("Trellion 3/User/Bank/Pad");
    auto live = Open("Live");
    ASSERT_TRUE(live->AddPresetToNamedSong(pad, "Nowhere", -1)); // no song yet: "Song 1"
    ASSERT_EQ(live->data.songs.size(), 1u);
    EXPECT_EQ(live->data.songs[0].name, "Song 1");
    // The record passed is empty, the path names the preset. The same preset may stand in a song
    // twice, as each entry gets its own copy.
    live->AddPresetsToLastSong({{PresetData(), pad}});
    EXPECT_EQ(live->data.songs[0].presets.size(), 2u);

    // A copy put into the playlist's folder by an import.
    const std::string found = Root() + "/Trellion 3/Playlists/Live/Song 1/1234-5678-9abc-def0/Found";
    PresetData record;
    record.id.name = "Found";
    record.id.instrumentType = 2;
    ASSERT_TRUE(PresetData::WritePresetFile(found, record));
    // The copy lies in the folder of its uuid below the song, the same form as a copy made by
    // adding. It is listed where it lies, under the uuid it already has.
    live->AddMissingPresets({{"1234-5678-9abc-def0", found}}, live->data.songs[0]);
    // A uuid that is already listed is not added again: two calls take the song from two entries
    // to three.
    live->AddMissingPresets({{"1234-5678-9abc-def0", found}}, live->data.songs[0]);
    ASSERT_EQ(live->data.songs[0].presets.size(), 3u);
    EXPECT_EQ(live->data.songs[0].presets[2].uuid, "1234-5678-9abc-def0");
    EXPECT_EQ(live->data.songs[0].presets[2].idx, 2);
    // Listing the file also rewrites it: it was written without the playlist mark and carries it
    // now.
    EXPECT_EQ(ReadIdentity(found).GetPlaylistPreset(), 1);
    live->AddMissingPresets({{"1234-5678-9abc-def0", pad}}, live->data.songs[0]); // not a copy of ours
    EXPECT_EQ(ReadIdentity(pad).GetPlaylistPreset(), 0);

    // The found copy got its row; a copy deleted on disk leaves one.
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {found}), 1);
    const std::string gone = CopyOf(live->data.songs[0].presets[0]);
    // Deletes the file behind the playlist's back, so that its entry and its Preset_Id row are
    // left without a file.
    fs::remove(gone);
    mSink.Clear();
    ASSERT_TRUE(live->UpdateDatabase());
    // Of the three entries the one without a file goes, together with its row. The second Pad
    // moves to idx 0 and Found from 2 to 1.
    ASSERT_EQ(live->data.songs[0].presets.size(), 2u);
    EXPECT_EQ(live->data.songs[0].presets[1].uuid, "1234-5678-9abc-def0") << "the found copy stays";
    EXPECT_EQ(live->data.songs[0].presets[1].idx, 1);
    EXPECT_EQ(Logged("[PlaylistFile::CheckPresets] Couldn't find preset key or file : " + gone), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {gone}), 0);
    EXPECT_EQ(EntryRows(live->key).size(), 2u);
}

TEST_F(PlaylistEntryTest, DuplicatingGivesEveryEntryANewUuidAndItsOwnCopy)
{
    const std::string pad = IndexedPreset("Trellion 3/User/Bank/Pad");
    const std::string lead = IndexedPreset("Trellion 3/User/Bank/Lead");
    auto live = Open("Live");
    live->AddSong("One", -1);
    // Given 4 instead of the next free 1, so that the comparison below shows idx being carried
    // over and not counted anew.
    live->AddSong("Two", 4);
    live->AddPresetToSong(pad, live->data.songs[0], -1);
    live->AddPresetToSong(lead, live->data.songs[1], -1);
    ASSERT_TRUE(live->Save(true));
    // Covers the two sources and their two copies; the duplicate has to add exactly two rows.
    const long long presets = Count("SELECT count(*) FROM Preset_Id");

    // The playlist's own name is taken, so there is no duplicate and the result is null.
    EXPECT_EQ(live->Duplicate("Live"), nullptr);
    std::unique_ptr<PlaylistFile> copy = live->Duplicate("Live Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->data.instrument, "Trellion 3");
    ASSERT_EQ(copy->data.songs.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s)
    {
        const JsonData::Song& original = live->data.songs[s];
        const JsonData::Song& duplicate = copy->data.songs[s];
        EXPECT_EQ(duplicate.name, original.name);
        EXPECT_EQ(duplicate.idx, original.idx);
        ASSERT_EQ(duplicate.presets.size(), 1u);
        EXPECT_EQ(duplicate.presets[0].name, original.presets[0].name);
        EXPECT_NE(duplicate.presets[0].uuid, original.presets[0].uuid);
        EXPECT_TRUE(IsPlaylistUuid(duplicate.presets[0].uuid));
        // The new uuid is not known in advance, so just the start of the path is compared, down to
        // the song's folder.
        EXPECT_EQ(duplicate.presets[0].path.rfind("/Trellion 3/Playlists/Live Copy/" + duplicate.name + "/", 0), 0u);
        EXPECT_EQ(GetPathStatus(CopyOf(duplicate.presets[0])), PathStatus::kFile);
    }
    // The copies and their rows exist as soon as Duplicate returns, while the playlist's own file
    // and its entry rows wait for Save.
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id"), presets + 2);
    EXPECT_EQ(GetPathStatus(copy->path), PathStatus::kMissing); // not written
    ASSERT_TRUE(copy->Save(true));
    EXPECT_EQ(EntryRows(copy->key), (std::vector<std::string>{"One:Pad:0", "Two:Lead:0"}));
}

TEST_F(PlaylistEntryTest, EntriesAndSongsFromAForeignFileNeverReachOutsideThePlaylist)
{
    const std::string user = IndexedPreset("Trellion 3/User/Bank/p.pref");
    const std::string neighbour = mFolder.WriteFile("presets/Trellion 3/Playlists/s/keep", "another playlist");
    // Joined to the presets folder, the path "/../x/keep" of the first case leads to this file.
    const std::string outside = mFolder.WriteFile("x/keep", "outside the presets folder");
    struct Case
    {
        const char* label;
        std::string path;
        std::string uuid;
    };
    // The last path begins with the playlist's own folder, so comparing the start of the text
    // would accept it. Resolved, S/../.. climbs to Playlists, and s/keep is then the neighbour's
    // file.
    const std::vector<Case> cases = {
        {"climbs out", "/../x/keep", "aaaa-bbbb-cccc-dddd"},
        {"a user preset", "/Trellion 3/User/Bank/p.pref", "aaaa-bbbb-cccc-dddd"},
        {"absolute", user, "aaaa-bbbb-cccc-dddd"},
        {"uuid climbs out", "/Trellion 3/Playlists/Live/S/../../s/keep", "../../aaaa"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mSink.Clear();
        WritePlaylistFile("Live", R"({"idx":0,"instrument":"Trellion 3","name":"Live","songs":[{"idx":0,"name":"S",)"
                                  R"("presets":[{"idx":0,"name":"keep","path":")" +
                                      c.path + R"(","uuid":")" + c.uuid + R"("}]}],"version":2})");
        auto live = Open("Live");
        // Opening keeps such an entry; the calls that would touch its file refuse it one by one.
        // at() throws if the song itself is missing.
        ASSERT_EQ(live->data.songs.at(0).presets.size(), 1u);
        // A copy, because UpdateDatabase below empties the list.
        const JsonData::SongPreset entry = live->data.songs[0].presets[0];
        live->RemovePresets({}, live->data.songs[0].presets);
        // Tried with the joined path and then with the path as it stands in the file; neither may
        // delete anything.
        EXPECT_FALSE(live->DeletePresetFile(JoinDataPath(Root(), entry.path)));
        EXPECT_FALSE(live->DeletePresetFile(c.path));
        EXPECT_FALSE(live->RenamePreset(entry.uuid, "renamed"));
        // Dropping an entry that fails the check is no error: the mirror succeeds, and the song is
        // left empty.
        EXPECT_TRUE(live->UpdateDatabase());
        EXPECT_TRUE(live->data.songs[0].presets.empty());
        EXPECT_EQ(Logged("[PlaylistFile::CheckPresets] Couldn't find preset key or file : "), 1);
        live->DeleteSong("S");
        EXPECT_EQ(GetPathStatus(user), PathStatus::kFile);
        EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {user}), 1);
        EXPECT_EQ(GetPathStatus(neighbour), PathStatus::kFile);
        EXPECT_EQ(GetPathStatus(outside), PathStatus::kFile);
    }

    // A song whose name leaves the playlist's folder is dropped on opening.
    mSink.Clear();
    // From the folder of Live, "../s" leads to the neighbour's folder, so creating, renaming or
    // deleting this song would hit another playlist.
    WritePlaylistFile("Live", R"({"idx":0,"instrument":"Trellion 3","name":"Live","songs":[{"idx":0,"name":"../s",)"
                              R"("presets":[]}],"version":2})");
    auto live = Open("Live");
    EXPECT_TRUE(live->data.songs.empty());
    EXPECT_EQ(Logged("[PlaylistFile::Init] Song name refused: ../s"), 1);
    // No song of this name is listed any more, and the name alone must not be enough to delete a
    // folder.
    live->DeleteSong("../s");
    EXPECT_FALSE(live->RenameSong("../s", "t"));
    EXPECT_EQ(GetPathStatus(neighbour), PathStatus::kFile);
}

TEST_F(PlaylistEntryTest, TwoEntriesOfOneCopyFailTheMirrorAndKeepFileAndRows)
{
    const std::string pad = IndexedPreset("Trellion 3/User/Bank/Pad");
    auto live = Open("Live");
    live->AddSong("S", -1);
    live->AddPresetToSong(pad, live->data.songs[0], -1);
    ASSERT_TRUE(live->Save(true));
    const std::string saved = TempFolder::ReadFile(live->path);

    // The twin shares uuid and path with the first entry and differs in idx only, so both stand
    // for one copy on disk.
    JsonData::SongPreset twin = live->data.songs[0].presets[0];
    twin.idx = 1;
    live->data.songs[0].presets.push_back(twin);
    // The failed mirror leaves the rows of the last save, one entry, instead of none or half of
    // the new ones.
    EXPECT_FALSE(live->UpdateDatabase());
    EXPECT_EQ(EntryRows(live->key), (std::vector<std::string>{"S:Pad:0"}));
    // With the mirror refused, the file is not replaced either, so file and rows still agree.
    EXPECT_FALSE(live->Save(true));
    EXPECT_EQ(TempFolder::ReadFile(live->path), saved);
}
