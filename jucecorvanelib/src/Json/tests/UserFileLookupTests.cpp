// The tag and playlist files against a database that cannot answer: a
// failed lookup changes neither file nor rows, and a damaged tag file comes
// back from the database's copy.
#include "jucecorvanelib/src/Json/TagFile.h"

#include "PlaylistFixture.h"

#include "basictools/path/FileTools.h"

#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TempFolder;

namespace
{
namespace fs = std::filesystem;

// Checks that tag and playlist files survive a database that gives no answer, and that a broken
// tag file can be rebuilt from its rows. The first test saves a playlist and a tag, takes
// snapshots of files and rows, hides the preset table by renaming it, and expects each save and
// update to fail without a change. The second cuts a saved tag file in half and lets the start-up
// pass restore it. Both rely on Save(true) having written file and rows alike beforehand.
class UserFileLookupTest : public Test::PlaylistFixture
{
protected:
    /** "name:date" per tagged preset of the tag, by name. */
    std::vector<std::string> TagRows(const std::string& tag)
    {
        return Column("SELECT pi.name || ':' || pt.date_added FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = "
                      "pt.preset_key JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = ? ORDER BY pi.name",
                      {tag});
    }
};
} // namespace

TEST_F(UserFileLookupTest, AFailedLookupLeavesThePlaylistAndTheTagAsTheyWere)
{
    const std::string pad = IndexedPreset("Trellion 3/User/Bank/Pad");
    const std::string lead = IndexedPreset("Trellion 3/User/Bank/Lead");
    {
        auto live = Open("Live");
        JsonData::Song& song = *live->AddSong("S", -1);
        ASSERT_TRUE(live->AddPresetToSong(pad, song, -1));
        ASSERT_TRUE(live->AddPresetToSong(lead, song, -1));
        ASSERT_TRUE(live->Save(true));
        TagFile red("Red", mBrowser);
        red.AddPreset(pad);
        red.AddPreset(lead);
        ASSERT_TRUE(red.Save(true));
    }
    // The snapshots come from newly opened objects, after the ones that saved have gone out of
    // scope.
    const std::string playlistPath = Open("Live")->path;
    const std::string tagPath = TagFile("Red", mBrowser).path;
    const std::string playlistBytes = TempFolder::ReadFile(playlistPath);
    const std::string tagBytes = TempFolder::ReadFile(tagPath);
    const std::string playlistKey = Open("Live")->key;
    const std::vector<std::string> entryRows = EntryRows(playlistKey);
    const std::vector<std::string> tagRows = TagRows("Red");
    ASSERT_EQ(entryRows.size(), 2u);
    ASSERT_EQ(tagRows.size(), 2u);

    // The preset table out of reach: every lookup of a preset key fails (as
    // in a file of a later version without it).
    auto live = Open("Live");
    // Both objects are opened while the table is still there, so the missing table is met by the
    // saves and updates alone.
    TagFile red("Red", mBrowser);
    ASSERT_EQ(mModel.GetDatabase().execute("ALTER TABLE Preset_Id RENAME TO Preset_Id_Away"), 0);
    mSink.Clear();
    EXPECT_FALSE(live->Save(true));
    EXPECT_FALSE(live->UpdateDatabase());
    EXPECT_FALSE(red.Save(true));
    EXPECT_FALSE(red.UpdateDatabase());
    EXPECT_EQ(live->data.songs.at(0).presets.size(), 2u);
    EXPECT_EQ(red.data.presets.size(), 2u);
    // One line for each of the four refused calls above.
    EXPECT_EQ(Logged("could not be looked up"), 4);
    // A lookup that failed must not be taken for a preset that is missing. That reading would drop
    // the entries from the lists.
    EXPECT_EQ(Logged("Couldn't find preset key or file"), 0);
    // The table has to be back before the rows are compared, as both row queries join Preset_Id.
    ASSERT_EQ(mModel.GetDatabase().execute("ALTER TABLE Preset_Id_Away RENAME TO Preset_Id"), 0);

    EXPECT_EQ(TempFolder::ReadFile(playlistPath), playlistBytes);
    EXPECT_EQ(TempFolder::ReadFile(tagPath), tagBytes);
    EXPECT_EQ(EntryRows(playlistKey), entryRows);
    EXPECT_EQ(TagRows("Red"), tagRows);
    for (const JsonData::SongPreset& entry : live->data.songs[0].presets)
        EXPECT_EQ(GetPathStatus(CopyOf(entry)), PathStatus::kFile) << "no copy deleted";
    // Two presets written above and the two copies the playlist made of them.
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id"), 4) << "no row deleted";
}

TEST_F(UserFileLookupTest, ADamagedTagFileIsRestoredFromTheDatabaseAndKeptAside)
{
    const std::string pad = IndexedPreset("Trellion 3/User/Bank/Pad");
    const std::string lead = IndexedPreset("Trellion 3/User/Bank/Lead");
    std::string written;
    {
        TagFile green("Green", mBrowser);
        green.data.display_name = "Keepers";
        // The row is given the same display name as the object, because the restore can take it
        // from nowhere else once the file is damaged.
        mModel.UpdateTag(green.key, "Green", "Keepers", 3, true, green.data.color);
        green.AddPreset(pad);
        green.AddPreset(lead);
        // Fixed dates replace the ones set by AddPreset, so the expected rows can be spelled out.
        green.data.presets[0].date_added = 11;
        green.data.presets[1].date_added = 12;
        ASSERT_TRUE(green.Save(true));
        written = TempFolder::ReadFile(green.path);
    }
    const std::string tagPath = TagFile("Green", mBrowser).path;
    // Half of the text lacks the closing brace, so it cannot be parsed as JSON.
    const std::string damaged = written.substr(0, written.size() / 2);
    mFolder.WriteFile("presets/Shared/Tags/Green.json", damaged);
    mSink.Clear();

    // The start-up pass opens, mirrors and writes every tag.
    InitTagFiles(mBrowser);
    // Byte equality covers the order of the entries too: Pad, dated 11, comes before Lead, dated
    // 12, although the row query sorts by name.
    EXPECT_EQ(TempFolder::ReadFile(tagPath), written) << "the tag as it was, presets and all";
    EXPECT_EQ(TagRows("Green"), (std::vector<std::string>{"Lead:12", "Pad:11"}));
    EXPECT_EQ(Logged("[TagFile::Init] Tag Green restored from the database with 2 presets"), 1);
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(fs::path(tagPath).parent_path()))
    {
        if (entry.path().filename().string().rfind("Green.json.damaged-", 0) == 0)
            kept.push_back(entry.path().string());
    }
    ASSERT_EQ(kept.size(), 1u);
    // The copy kept aside is the cut text itself, not the restored tag.
    EXPECT_EQ(TempFolder::ReadFile(kept[0]), damaged);
}
