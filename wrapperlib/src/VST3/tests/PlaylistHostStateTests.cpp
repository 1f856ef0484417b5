// The host state saves the open playlist and its current entry and a restore
// selects them again in a fresh playlist controller, without loading.

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "wrapperlib/src/VST3/PlaylistControllerStateAdapter.h"
#include "wrapperlib/src/VST3/tests/HostStateTestSupport.h"
#include "wrapperlib/src/VST3/tests/PlaylistStateTestSupport.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
using JuceCorvaneLib::PlaylistController;
using JuceCorvaneLib::PresetData;

// Keys of the two strings in the saved record. They have to match what the state code writes,
// because the tests look them up by these exact names.
constexpr const char* kHostPlaylist = "__STATE__RESERVED__PL";
constexpr const char* kHostEntry = "__STATE__RESERVED__PL__UUID";

// Two state controllers play the sides of a save and a restore: mSaving works on mPlaylists,
// mRestoring on mFresh. Both playlist controllers share mBrowser, so mBrowser.loads would also
// show a load caused by the restore.
class PlaylistHostStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (StateController* controller : {&mSaving, &mRestoring})
        {
            controller->MakeCollaborators();
            controller->mInitialised = true;
        }
        // "Live": song S with p1 and p2.
        std::vector<std::string> paths;
        // The files are written and indexed before the playlist is filled, since adding them needs
        // the paths returned here.
        for (const char* name : {"p1", "p2"})
            paths.push_back(WriteIndexedPreset(mFolder, mBrowser, name));
        std::string name = "Live";
        std::string error;
        ASSERT_TRUE(mPlaylists.CreatePlaylist(name, error, false, {}));
        mPlaylists.AddPresetFilesToPlaylist(paths, "Live");
        // These are plain pointers to members of the fixture, so the adapters must outlive the
        // state controllers.
        mSaving.mRealPlaylists = &mSavingAdapter;
        mRestoring.mRealPlaylists = &mRestoringAdapter;
    }

    // Goes through getState and a real stream, so the tests see what survives writing and reading,
    // not the record in memory.
    PresetData Saved()
    {
        // owned takes over the reference that new created without adding one, so the stream is
        // freed when this pointer goes.
        auto stream = Steinberg::owned(new Steinberg::MemoryStream);
        EXPECT_EQ(mSaving.getState(stream), Steinberg::kResultOk);
        PresetData record;
        JuceCorvaneLib::PresetArchive::Read(BytesOf(*stream), record);
        return record;
    }

    // The order of the members matters. The browser's database lies in the folder, the playlist
    // controllers use the browser, the adapters use the playlist controllers, and destruction runs
    // the other way round.
    Corvane::Test::TempFolder mFolder;
    Corvane::Test::TestBrowserController mBrowser{PlaylistDatabaseIn(mFolder)};
    PlaylistController mPlaylists{mBrowser.Model(), nullptr, mBrowser, true};
    PlaylistController mFresh{mBrowser.Model(), nullptr, mBrowser, true};
    PlaylistControllerStateAdapter mSavingAdapter{mPlaylists};
    PlaylistControllerStateAdapter mRestoringAdapter{mFresh};
    StateController mSaving;
    StateController mRestoring;
};

} // namespace

TEST_F(PlaylistHostStateTest, TheOpenPlaylistAndItsEntryAreSelectedAgainWithoutALoad)
{
    mPlaylists.SetCurrentPlaylist("Live");
    // Row 0 is the song, p1 is row 1 and p2 is row 2.
    ASSERT_EQ(mPlaylists.entries.size(), 3u);
    // This one load is the baseline; the count must still be 1 after the restores below.
    ASSERT_TRUE(mPlaylists.LoadEntry(2, false));
    const std::string uuid = mPlaylists.entries[2].preset.uuid;
    ASSERT_EQ(mBrowser.loads.size(), 1u);

    PresetData record = Saved();
    EXPECT_EQ(record.stringValues.at(kHostPlaylist), "Live");
    EXPECT_EQ(record.stringValues.at(kHostEntry), uuid);

    ASSERT_TRUE(mRestoring.setStateFromPresetData(record, true));
    EXPECT_EQ(mFresh.currentPlaylist, "Live");
    EXPECT_EQ(mFresh.currentIndex, 2);
    EXPECT_EQ(mFresh.uuidToSelect, uuid);
    EXPECT_EQ(mBrowser.loads.size(), 1u);

    // An entry the playlist no longer has: its first preset is selected.
    mFresh.SetCurrentPlaylist("");
    // The record still holds "Live" from the first restore and only the entry changes. No row
    // matches this uuid, so the selection falls to row 1, the first one after the song.
    record.SetStringValue(kHostEntry, "0000-0000-0000-0000");
    ASSERT_TRUE(mRestoring.setStateFromPresetData(record, true));
    EXPECT_EQ(mFresh.currentPlaylist, "Live");
    EXPECT_EQ(mFresh.currentIndex, 1);
    EXPECT_EQ(mBrowser.loads.size(), 1u);

    // A playlist that does not exist: nothing opened, both keys consumed.
    mFresh.SetCurrentPlaylist("");
    // The unmatched entry is still in the record, so both keys go into this restore and the check
    // below covers the removal of both.
    record.SetStringValue(kHostPlaylist, "Gone");
    ASSERT_TRUE(mRestoring.setStateFromPresetData(record, true));
    EXPECT_EQ(mFresh.currentPlaylist, "");
    // The record most recently handed on to the presets, as it looks after the playlist keys were
    // dealt with.
    const PresetData& applied = mRestoring.mPresets.mLoaded.back();
    EXPECT_EQ(applied.stringValues.count(kHostPlaylist) + applied.stringValues.count(kHostEntry), 0u);
}

TEST_F(PlaylistHostStateTest, OnlyAPresetRowIsSaved)
{
    mPlaylists.SetCurrentPlaylist("Live");
    mPlaylists.currentIndex = 0; // the song row
    const PresetData record = Saved();
    // The sum is 0 only if both keys are absent: with a song row current, the name of the open
    // playlist is not saved either.
    EXPECT_EQ(record.stringValues.count(kHostPlaylist) + record.stringValues.count(kHostEntry), 0u);
}

} // namespace Corvane::WrapperLib::Test
