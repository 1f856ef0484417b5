// Reading playlists and their rows from the database, the information line,
// the current playlist and the menu messages it posts.
#include "PlaylistControllerFixture.h"

#include "jucecorvanelib/src/UserPresets/PlaylistRowReaders.h"

#include <cstdlib>
#include <ctime>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{

// Playlists are made through the fixture and read back from the database, except where a test
// feeds the row readers by hand.
class PlaylistReadingTest : public Test::PlaylistControllerFixture
{
protected:
    // Song rows get a prefix so that one comparison checks names, order and kind of row together.
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const PlaylistEntry& row : mController->entries)
            names.push_back(row.isSong ? "song " + row.song.name : row.preset.presetName);
        return names;
    }
};

/** Pins the local time zone for the test's lifetime. */
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The value is copied at once, since the pointer from getenv() may no longer be valid
        // after setenv().
        if (const char* old = std::getenv("TZ"))
            mOld = old;
        setenv("TZ", zone, 1);
        // Makes the C time functions take up the changed variable; the destructor does the same
        // after restoring it.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (mOld)
            setenv("TZ", mOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set. The destructor then removes the variable, because an empty TZ is
    // not the same as none.
    std::optional<std::string> mOld;
};

} // namespace

// Quotes in the playlist name check that it passes intact through both the SQL and the folder
// names.
TEST_F(PlaylistReadingTest, RowsFlattenSongsAndTheirPresetsInOrder)
{
    const auto uuids = MakePlaylist("Rock 'n' roll", {{"Intro", {"Pad", "Bass"}}, {"Outro", {}}});
    mController->ReadPlaylists();
    ASSERT_EQ(mController->playlists.size(), 1u);
    EXPECT_TRUE(mController->PlaylistExists("Rock 'n' roll"));

    OpenCurrent("Rock 'n' roll");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"song Intro", "Pad", "Bass", "song Outro"}));
    const PlaylistEntry& outro = mController->entries[3];
    EXPECT_TRUE(outro.isSong);
    // A song's idx counts songs, not rows: Outro is at row 3 but is song 1.
    EXPECT_EQ(outro.song.idx, 1);
    EXPECT_EQ(mController->entries[0].song.presets.size(), 2u);
    const PlaylistPresetInfo& bass = mController->entries[2].preset;
    EXPECT_EQ(bass.idx, 1);
    EXPECT_EQ(bass.songName, "Intro");
    EXPECT_EQ(bass.uuid, uuids[1]);
    EXPECT_EQ(bass.instrumentKey, 2);
    // Each preset has a folder named by its uuid below playlist and song.
    EXPECT_NE(bass.filePath.find("/Playlists/Rock 'n' roll/Intro/" + uuids[1] + "/"), std::string::npos);
    EXPECT_EQ(mController->GetSongOfEntry(2).name, "Intro");
    // Row 9 does not exist, which yields a song with idx -1 instead of an error.
    EXPECT_EQ(mController->GetSongOfEntry(9).idx, -1);

    // A preset whose type row is gone is not listed.
    mModel.GetDatabase().execute("UPDATE Preset_Id SET type_v2 = 99999 WHERE file_path = ?", {bass.filePath});
    // The rows keep their earlier content until this call. It also replaces the entries that outro
    // and bass refer to, so neither may be used below.
    mController->RebuildEntries();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"song Intro", "Pad", "song Outro"}));
}

// Calls the readers directly as SQLite callbacks, with texts that a well-formed table would not
// hold, and then repeats the idx case through a real query.
TEST_F(PlaylistReadingTest, PlaylistRowsReadIdxAsLeadingDigitsAndSkipNamelessRows)
{
    char name1[] = "A", idx1[] = "abc", name2[] = "B", idx2[] = "12x", idx3[] = "3";
    char* rows[][2] = {{name1, idx1}, {name2, idx2}, {nullptr, idx3}};
    // The reader appends to the list, so it has to start empty for the count below to mean
    // something.
    mController->playlists.clear();
    for (auto& row : rows)
        EXPECT_EQ(ReadPlaylistNameRow(mController.get(), 2, row, nullptr), 0);
    ASSERT_EQ(mController->playlists.size(), 2u);
    EXPECT_EQ(mController->playlists[0].idx, 0);
    // Digits are read up to the first other character: "12x" gives 12, and "abc", with none in
    // front, gives 0.
    EXPECT_EQ(mController->playlists[1].idx, 12);

    // 4294967298 is 2^32 + 2. Cut down to 32 bits it would become 2 and pass for "Trellion 3", so
    // the expected empty instrument shows that the value is not truncated.
    char key[] = "7", playlist[] = "Gig", instrument[] = "2", unknown[] = "4294967298";
    char* keyRows[][3] = {{key, playlist, instrument}, {key, nullptr, unknown}};
    std::vector<PlaylistKeyEntry> entries;
    for (auto& row : keyRows)
        ReadPlaylistKeyRow(&entries, 3, row, nullptr);
    // Unlike the playlist name reader, this one keeps a row without a name and leaves the name
    // empty.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].instrument, "Trellion 3");
    EXPECT_EQ(entries[0].name, "Gig");
    EXPECT_EQ(entries[0].key, "7");
    EXPECT_EQ(entries[1].instrument, "");
    EXPECT_EQ(entries[1].name, "");

    // The same through the database: a text idx reads 0, other instruments are not listed.
    mModel.GetDatabase().execute("INSERT INTO Playlists_V2 (name, idx, instrument_key, last_change) VALUES "
                                 "('Odd', 'abc', 2, '0'), ('Other', 1, 5, '0')");
    mController->ReadPlaylists();
    // One entry also shows that reading replaces the list, as A and B from above are gone.
    ASSERT_EQ(mController->playlists.size(), 1u);
    EXPECT_EQ(mController->playlists[0].name, "Odd");
    EXPECT_EQ(mController->playlists[0].idx, 0);
}

// With no playlists at all, index 0 is already out of range. The caller gets a summary with idx -1
// and the mistake is logged once.
TEST_F(PlaylistReadingTest, GetPlaylistOutOfRangeIsLoggedAndEmpty)
{
    const PlaylistSummary summary = mController->GetPlaylist(0);
    EXPECT_EQ(summary.name, "");
    EXPECT_EQ(summary.idx, -1);
    EXPECT_EQ(Logged("[PlaylistController] Error : GetPlaylist() called with argument 0 when there is only 0 "
                     "playlists."),
              1);
    EXPECT_EQ(mController->GetCurrentPlaylistInfo(), "");
}

TEST_F(PlaylistReadingTest, InformationLineCountsSongsAndShowsTheLastChangeInLocalTime)
{
    // The line shows local time, so the expected 14:07 only holds in a fixed zone.
    const ScopedTimeZone zone("UTC");
    std::tm when{};
    when.tm_year = 2024 - 1900;
    // Months count from 0, so 1 is February, printed as 02.
    when.tm_mon = 1;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    // timegm() reads the fields as UTC whatever the local zone is. The result becomes text because
    // the cases also store values that are not numbers.
    const std::string seconds = std::to_string(timegm(&when));
    MakePlaylist("Three", {{"A", {}}, {"B", {}}, {"C", {}}});
    MakePlaylist("One", {{"A", {}}});
    struct Case
    {
        const char* playlist;
        std::string lastChange;
        const char* expected;
    } cases[] = {
        {"Three", seconds, "3 Songs - Last updated on 05/02/2024 - 14:07"},
        {"One", seconds, "1 Song - Last updated on 05/02/2024 - 14:07"},
        {"Three", "yesterday", "3 Songs"},
        {"Three", "", "3 Songs"},
    };
    for (const Case& c : cases)
    {
        // The column is changed behind the controller's back and the playlists are not read again,
        // so the line has to fetch the value itself. Text that is not a time drops the date and
        // leaves the song count.
        mModel.GetDatabase().execute("UPDATE Playlists_V2 SET last_change = ? WHERE name = ?",
                                     {c.lastChange, c.playlist});
        mController->currentPlaylist = c.playlist;
        EXPECT_EQ(mController->GetCurrentPlaylistInfo(), c.expected) << c.playlist << " " << c.lastChange;
    }
}

// Rows are 0 Song 1, 1 Pad, 2 Song 3.
TEST_F(PlaylistReadingTest, SelectionsSkipRowsOutsideTheListAndFreeSongNamesFillGaps)
{
    MakePlaylist("Live", {{"Song 1", {"Pad"}}, {"Song 3", {}}});
    OpenCurrent("Live");
    const auto presets = mController->GetSelectedPresets({1, 99, -5});
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].presetName, "Pad");
    // Index 3 is one past the last row and is skipped, leaving the two songs.
    EXPECT_EQ(mController->GetSelectedSongs({0, 2, 3}).size(), 2u);
    // The lowest unused number wins, so 2 fills the gap between 1 and 3. A playlist without songs
    // starts at 1.
    EXPECT_EQ(mController->NextFreeSongName(), "Song 2");
    EXPECT_EQ(mController->NextFreeSongName("Elsewhere"), "Song 1");
}

// Rows and views change at once, while the menu only changes when the posted messages run. Until
// then the controller doesn't count the menu as synchronised and repeats the work for the same
// name.
TEST_F(PlaylistReadingTest, SwitchingTheCurrentPlaylistRebuildsAndPostsTheMenuMessage)
{
    MakePlaylist("Live", {{"S", {"Pad"}}});
    Corvane::Test::RecordingView view;
    Corvane::Test::RecordingMenu menu;
    mController->AddView(&view);
    // Adding the view again has no effect: two switches below give two "entries" calls, not four.
    mController->AddView(&view);
    mController->SetPlaylistsMenu(&menu);

    // Before the menu has shown it, the same name rebuilds and posts again.
    EXPECT_TRUE(mController->SetCurrentPlaylist("Live"));
    EXPECT_TRUE(mController->SetCurrentPlaylist("Live"));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"entries", "entries"}));
    EXPECT_TRUE(menu.calls.empty());
    RunPostedMessages();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"show", "rebuild:0", "show", "rebuild:0"}));
    EXPECT_TRUE(mController->menuSynchronised);
    EXPECT_EQ(mManager.events.front(), "Playlist|Set|Live|1");

    // Once shown, the same name does nothing.
    view.calls.clear();
    menu.calls.clear();
    EXPECT_FALSE(mController->SetCurrentPlaylist("Live"));
    RunPostedMessages();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(menu.calls.empty());

    // An empty name clears the rows without a rebuild; the menu is only rebuilt.
    mController->currentIndex = 1;
    // Set to tell the two apart: clearing the playlist resets the current index but leaves the
    // highlight where it was.
    mController->highlightIndex = 1;
    EXPECT_TRUE(mController->SetCurrentPlaylist(""));
    EXPECT_TRUE(mController->entries.empty());
    EXPECT_TRUE(mController->songs.empty());
    EXPECT_EQ(mController->currentIndex, -1);
    EXPECT_EQ(mController->highlightIndex, 1);
    RunPostedMessages();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"rebuild:0"}));

    mController->RemoveView(&view);
    mController->RefreshPlaylists();
    RunPostedMessages();
    EXPECT_EQ(menu.calls.back(), "rebuild:1");
    EXPECT_EQ(mBrowser.playlistCategoryRefills, 1);
}

// Queues messages through three different calls and destroys the controller before they run. They
// have to notice that it is gone and leave the menu, which still exists, alone.
TEST_F(PlaylistReadingTest, PostedWorkOfADestroyedControllerDoesNothing)
{
    MakePlaylist("Live", {{"S", {}}});
    Corvane::Test::RecordingMenu menu;
    mController->SetPlaylistsMenu(&menu);
    EXPECT_TRUE(mController->SetCurrentPlaylist("Live"));
    mController->RefreshPlaylists();
    mController->MovePlaylist(0, 0);
    mController.reset();
    RunPostedMessages();
    EXPECT_TRUE(menu.calls.empty());
}
