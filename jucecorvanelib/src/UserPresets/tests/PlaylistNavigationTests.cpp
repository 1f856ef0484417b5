// Loading, stepping and highlighting rows of the current playlist, and the
// labels shown for them.
#include "PlaylistControllerFixture.h"

#include <functional>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{

using SongList = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Tests here skip the database: SetRows() writes straight into the controller's songs and entries,
// so each case knows its row numbers in advance. The tests then call one navigation method and
// compare the row index with what the fake browser was asked to load.
class PlaylistNavigationTest : public Test::PlaylistControllerFixture
{
protected:
    /** Rows built in memory: each preset's file path is "/p/<name>" and its
        uuid "<name>". */
    void SetRows(const SongList& songList)
    {
        PlaylistController& c = *mController;
        // Assigned directly because SetCurrentPlaylist() would rebuild the rows from the database
        // and post a menu message.
        c.currentPlaylist = "Live";
        // SetRows() runs once per case on the same controller, so the rows of the case before have
        // to go first.
        c.songs.clear();
        c.entries.clear();
        for (const auto& [name, presets] : songList)
        {
            PlaylistSongInfo song;
            song.idx = static_cast<std::int32_t>(c.songs.size());
            // Keys start at 100, so in these short lists a key can't be mistaken for a song's idx:
            // song 0 has key 100.
            song.key = song.idx + 100;
            song.name = name;
            for (const std::string& preset : presets)
            {
                PlaylistPresetInfo info;
                info.idx = static_cast<std::int32_t>(song.presets.size());
                info.songIdx = song.idx;
                info.songName = name;
                info.presetName = preset;
                info.filePath = "/p/" + preset;
                info.uuid = preset;
                song.presets.push_back(info);
            }
            // The song is copied here and again into its row, so it can only be stored once its
            // presets are filled in.
            c.songs.push_back(song);
            PlaylistEntry songRow;
            songRow.isSong = true;
            songRow.song = song;
            c.entries.push_back(songRow);
            // Presets follow their song's row: {A: a1}, {B: b1} becomes 0 A, 1 a1, 2 B, 3 b1. A
            // song without presets still takes up one row.
            for (const PlaylistPresetInfo& info : song.presets)
            {
                PlaylistEntry presetRow;
                presetRow.preset = info;
                c.entries.push_back(presetRow);
            }
        }
    }
};

} // namespace

// Covers the stepping and loading calls in one table. Each case starts from its own rows and
// current index, runs one action, and checks the return value, the new index, the loaded paths and
// that busy is off again.
TEST_F(PlaylistNavigationTest, SteppingAndLoadingRows)
{
    const SongList twoSongs = {{"A", {"a1"}}, {"B", {"b1"}}};
    struct Case
    {
        const char* what;
        // Expected indexes count song rows too. With A {a1}, B {} and C {c1, c2} the presets sit
        // at rows 1, 4 and 5, so the next song after row 1 skips B and lands on 4, and from row 5
        // it wraps round to 1.
        SongList rows;
        std::int32_t current;
        // Stepping methods return nothing, so their lambdas return true just to fit the table; for
        // those cases only the index and the loads say something.
        std::function<bool(PlaylistController&)> action;
        // True does not imply a load: LoadEntry(2, false) on a song row succeeds and leaves index
        // 1 as it was, while -1 succeeds by clearing the index.
        bool result;
        std::int32_t expectedCurrent;
        // Paths asked of the browser, in order. An empty list beside a changed index means the row
        // moved without a load, as with LoadEntry(3, true).
        std::vector<std::string> loads;
    } cases[] = {
        {"next passes the song row", twoSongs, 1, [](auto& c) { c.LoadNextPreset(); return true; }, true, 3, {"/p/b1"}},
        {"next stops on an empty last song", {{"A", {"a1"}}, {"B", {}}}, 1,
         [](auto& c) { c.LoadNextPreset(); return true; }, true, 2, {}},
        {"next at the end", twoSongs, 3, [](auto& c) { c.LoadNextPreset(); return true; }, true, 3, {}},
        {"previous passes the song row", twoSongs, 3, [](auto& c) { c.LoadPreviousPreset(); return true; }, true, 1,
         {"/p/a1"}},
        {"previous at the start", twoSongs, 0, [](auto& c) { c.LoadPreviousPreset(); return true; }, true, 0, {}},
        {"-1 clears", twoSongs, 1, [](auto& c) { return c.LoadEntry(-1, false); }, true, -1, {}},
        {"past the rows", twoSongs, 1, [](auto& c) { return c.LoadEntry(4, false); }, false, 1, {}},
        {"below -1", twoSongs, 1, [](auto& c) { return c.LoadEntry(-2, false); }, false, 1, {}},
        {"while busy", twoSongs, 1,
         [](auto& c) {
             // Set by hand to imitate a load in progress, which makes LoadEntry() refuse row 3 and
             // keep row 1. It is dropped again before returning because the loop expects busy to
             // be off after each case.
             c.busy = true;
             const bool loaded = c.LoadEntry(3, false);
             c.busy = false;
             return loaded;
         },
         false, 1, {}},
        {"select only", twoSongs, 1, [](auto& c) { return c.LoadEntry(3, true); }, true, 3, {}},
        {"a song row changes nothing", twoSongs, 1, [](auto& c) { return c.LoadEntry(2, false); }, true, 1, {}},
        {"number 0 from no base song", twoSongs, -1, [](auto& c) { return c.LoadPresetByNumber(0); }, true, 1,
         {"/p/a1"}},
        {"number 1 crosses into the next song", twoSongs, -1, [](auto& c) { return c.LoadPresetByNumber(1); }, true,
         3, {"/p/b1"}},
        {"number past the rows", twoSongs, -1, [](auto& c) { return c.LoadPresetByNumber(2); }, false, -1, {}},
        {"number from the second song", twoSongs, -1,
         [](auto& c) {
             // Numbers count presets from the base song onwards, so with B as base, number 0 is b1
             // at row 3 instead of a1 at row 1.
             c.baseSongIndex = 1;
             return c.LoadPresetByNumber(0);
         },
         true, 3, {"/p/b1"}},
        {"neighbour song skips an empty one", {{"A", {"a1"}}, {"B", {}}, {"C", {"c1", "c2"}}}, 1,
         [](auto& c) { c.LoadNeighbourSong(true); return true; }, true, 4, {"/p/c1"}},
        {"neighbour song wraps", {{"A", {"a1"}}, {"B", {}}, {"C", {"c1", "c2"}}}, 5,
         [](auto& c) { c.LoadNeighbourSong(true); return true; }, true, 1, {"/p/a1"}},
        {"neighbour song backwards wraps", {{"A", {"a1"}}, {"B", {}}, {"C", {"c1"}}}, 1,
         [](auto& c) { c.LoadNeighbourSong(false); return true; }, true, 4, {"/p/c1"}},
        {"no other song with presets", {{"A", {"a1"}}, {"B", {}}}, 1,
         [](auto& c) { c.LoadNeighbourSong(true); return true; }, true, 1, {}},
        {"preset of a song", twoSongs, -1, [](auto& c) { return c.LoadPresetOfSong(1, 0, false); }, true, 3, {"/p/b1"}},
        {"preset of a song out of range", twoSongs, -1, [](auto& c) { return c.LoadPresetOfSong(1, 1, false); }, false,
         -1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mBrowser.loads.clear();
        // One case sets a base song, and the controller is shared, so -1 is restored here to make
        // numbers count from the first song again.
        mController->baseSongIndex = -1;
        SetRows(c.rows);
        mController->currentIndex = c.current;
        EXPECT_EQ(c.action(*mController), c.result);
        EXPECT_EQ(mController->currentIndex, c.expectedCurrent);
        EXPECT_EQ(mBrowser.loads, c.loads);
        // Refused loads are held to this too, since a busy flag left on would make the next
        // LoadEntry() return false.
        EXPECT_FALSE(mController->busy);
    }
}

// Follows one successful load through everything that has to hear of it, then a refused one that
// must leave the state alone.
TEST_F(PlaylistNavigationTest, ALoadTellsTheViewsTheManagerAndTheHardware)
{
    SetRows({{"A", {"a1"}}, {"B", {"b1"}}});
    Corvane::Test::RecordingView view;
    Corvane::Test::FakeHardware hardware;
    hardware.canShow = true;
    mController->AddView(&view);
    mController->SetHardware(&hardware);

    ASSERT_TRUE(mController->LoadEntry(3, false));
    EXPECT_EQ(mController->uuidToSelect, "b1");
    EXPECT_EQ(mController->highlightIndex, 3);
    // Order matters in this comparison: the highlight is announced before the current row, and the
    // row is shown once ahead of each.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"show:3", "highlight:3", "show:3", "current:3"}));
    EXPECT_EQ(mManager.undoSlots, std::vector<std::int32_t>{0});
    // The position is the loaded row's index as a float, so row 3 arrives as 3.0.
    EXPECT_EQ(mManager.positions, std::vector<float>{3.0f});
    ASSERT_EQ(hardware.shown.size(), 1u);
    // Although b1 is at row 3, its label says 1, because presets are numbered within their song.
    // The star marks it as loaded.
    EXPECT_EQ(hardware.shown[0], std::make_tuple(std::string("1 *b1"), std::string("B"), std::string(), false));

    // A load the browser refuses leaves the current row and uuid as they
    // were (the loaded preset is a playlist's, so its uuid is kept).
    PresetData loaded;
    loaded.id.SetPlaylistPreset(1);
    mManager.SetCurrentPreset(loaded);
    // From here the browser answers false. LoadEntry() has to pass that on and also release busy,
    // or the controller would refuse later loads.
    mBrowser.loadAnswer = false;
    EXPECT_FALSE(mController->LoadEntry(1, false));
    EXPECT_EQ(mController->currentIndex, 3);
    EXPECT_EQ(mController->uuidToSelect, "b1");
    EXPECT_FALSE(mController->busy);
}

TEST_F(PlaylistNavigationTest, HighlightMovesOverPresetRowsAndSongs)
{
    SetRows({{"A", {"a1", "a2"}}, {"B", {}}, {"C", {"c1"}}});
    // Rows: 0 A, 1 a1, 2 a2, 3 B, 4 C, 5 c1.
    mController->HighlightIndex(0, true);
    // Row 0 is a song, so the highlight slides down to that song's first preset.
    EXPECT_EQ(mController->highlightIndex, 1);
    mController->HighlightNextSong();
    EXPECT_EQ(mController->highlightIndex, 5);
    mController->HighlightPreviousPreset();
    // Going back from c1 passes the song rows 4 and 3 and reaches a2, the last preset before them.
    EXPECT_EQ(mController->highlightIndex, 2);
    mController->HighlightNextPreset();
    EXPECT_EQ(mController->highlightIndex, 5);
    mController->HighlightNextPreset();
    // At the last preset the highlight stays put; it does not wrap as LoadNeighbourSong() does.
    EXPECT_EQ(mController->highlightIndex, 5);
    mController->HighlightPreviousSong();
    EXPECT_EQ(mController->highlightIndex, 1);
    mController->highlightIndex = 2;
    mController->HighlightPreviousSong(); // in the first song
    EXPECT_EQ(mController->highlightIndex, -1);
    // Valid rows end at 5, so 6 is the first index past them and the highlight is still -1
    // afterwards.
    mController->HighlightIndex(6, false);
    EXPECT_EQ(mController->highlightIndex, -1);

    mController->currentIndex = 3;
    mController->EnsureHighlightOnPreset();
    // The current row is B, which has no preset to highlight, so the highlight ends on row 1, the
    // first preset in the list.
    EXPECT_EQ(mController->highlightIndex, 1);
    EXPECT_EQ(mController->GetCurrentSongAndPresetName(), std::make_pair(std::string("B"), std::string("No preset")));
    mController->currentIndex = 2;
    EXPECT_EQ(mController->GetCurrentSongAndPresetName(), std::make_pair(std::string("A"), std::string("a2")));
    mController->currentIndex = -1;
    EXPECT_EQ(mController->GetCurrentSongAndPresetName(), std::make_pair(std::string(), std::string()));
    // Taken from the highlight, which is still on a1, even though no row is current any more.
    EXPECT_EQ(mController->GetHighlightedSongName(), "A");
}

// Runs the same highlighted preset through the keyboard kinds: without hardware the star follows
// the number, on a small keyboard it leads, and on an essential one it is left out. Without a
// number only the small keyboard keeps the star.
TEST_F(PlaylistNavigationTest, LabelsMarkTheLoadedPresetAsEachKeyboardExpects)
{
    SetRows({{"S", {"Bass", "Keys", "Warm Pad"}}});
    Corvane::Test::FakeHardware hardware;
    struct Case
    {
        bool essential;
        bool small;
        bool loaded;
        bool withNumber;
        const char* label;
    } cases[] = {
        {false, false, true, true, "3 *Warm Pad"},  {false, true, true, true, "*3 Warm Pad"},
        {true, false, true, true, "3 Warm Pad"},    {false, false, true, false, "Warm Pad"},
        {false, true, true, false, "*Warm Pad"},    {true, false, true, false, "Warm Pad"},
        {false, false, false, true, "3 Warm Pad"},  {false, true, false, true, "3 Warm Pad"},
    };
    for (const Case& c : cases)
    {
        hardware.essential = c.essential;
        hardware.small = c.small;
        // With neither flag set the controller gets no hardware at all, which is the plain case of
        // the table.
        mController->SetHardware(c.essential || c.small ? &hardware : nullptr);
        mController->highlightIndex = 3;
        // The label is asked for row 3, so making row 1 current instead gives a highlighted preset
        // that is not the loaded one.
        mController->currentIndex = c.loaded ? 3 : 1;
        EXPECT_EQ(mController->GetHighlightedPresetLabel(c.withNumber), c.label)
            << c.essential << c.small << c.loaded << c.withNumber;
    }
    mController->highlightIndex = 0;
    EXPECT_EQ(mController->GetHighlightedPresetLabel(true), "");
}

// After a move the loaded preset has a new row number, so the current index has to follow its uuid
// and not stay at the old number.
TEST_F(PlaylistNavigationTest, ARebuildKeepsTheLoadedEntryCurrentWhereverItMoved)
{
    const auto uuids = MakePlaylist("Live", {{"A", {"a1", "a2"}}, {"B", {"b1"}}});
    OpenCurrent("Live");
    ASSERT_TRUE(mController->LoadEntry(4, false)); // b1
    std::string error;
    ASSERT_TRUE(mController->AddSong("Live", "C", error, false));
    // b1 goes from row 4 to the top of song A. Rows are 0 A, 1 b1 after the rebuild, hence the
    // expected index 1.
    mController->MovePresets("Live", mController->entries, {mController->entries[4].preset}, 0);
    mController->RebuildEntries();
    ASSERT_EQ(mController->entries[1].preset.uuid, uuids[2]);
    EXPECT_EQ(mController->currentIndex, 1);
    EXPECT_EQ(mController->uuidToSelect, uuids[2]);
    // The single entry is the load made at the start; finding the preset again must not load it a
    // second time.
    EXPECT_EQ(mBrowser.loads.size(), 1u);
}
