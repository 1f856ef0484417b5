// States set from host threads are applied on the message thread, the newest
// one last (those it supersedes while they wait are dropped); states saved from a host's worker while the user edits the
// playlists and the MIDI assignments are whole and restore, and while the
// preset browser switches its views each names one view.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "wrapperlib/src/VST3/PlaylistControllerStateAdapter.h"
#include "wrapperlib/src/VST3/tests/HostStateTestSupport.h"
#include "wrapperlib/src/VST3/tests/PlaylistStateTestSupport.h"
#include "testsupport/WaitUntil.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
// Both host threads are joined before this thread runs its message loop, so the twenty calls
// compete with each other rather than with the dispatching that follows.
TEST(HostStateThreads, StatesFromHostThreadsApplyOnTheMessageThreadNewestLast)
{
    StateController controller;
    controller.MakeCollaborators();
    controller.AttachMessageListener();
    constexpr int kThreads = 2;
    constexpr int kStates = 10;

    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t)
        hosts.emplace_back([&controller, t] {
            for (int i = 0; i < kStates; ++i)
            {
                // Names run from "0-0" to "1-9" with no repeats, so the name of the last loaded
                // preset identifies exactly one of the states sent.
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                EXPECT_EQ(controller.setState(StreamOf(ArchiveOf(NamedPreset(name, "Host")))), Steinberg::kResultOk);
            }
        });
    for (std::thread& host : hosts)
        host.join();
    // The condition itself pumps the message loop in 2 ms slices. This thread is the one that has
    // to dispatch, so merely sleeping here would leave work posted to it undone until the timeout.
    ASSERT_TRUE(Corvane::Test::WaitUntil(
        [&] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
            return controller.GetProbes().IsPresetLoaderIdle() != 0;
        },
        std::chrono::seconds(30)))
        << "the loader idle after the host threads' states";

    // A state still waiting gives way to a newer one: the newest is applied, last.
    ASSERT_FALSE(controller.mPresets.mLoaded.empty());
    // Only an upper bound can be checked: 2 threads of 10 states give at most 20 loads, and how
    // many are superseded depends on timing.
    EXPECT_LE(controller.mPresets.mLoaded.size(), static_cast<std::size_t>(kThreads * kStates));
    // Scheduling decides which thread's state comes last, so the expected name is taken from the
    // controller's own record instead of being fixed.
    EXPECT_EQ(controller.mPresets.mLoaded.back().id.name, controller.mState.GetRecord().id.name);
    EXPECT_TRUE(controller.HasReceivedHostState());
}

/** The fakes' controller whose host state reaches a real preset browser. */
class BrowsingStateController : public StateController
{
public:
    // While mRealBrowser is null the base's services pass through unchanged, so the controller can
    // be set up before the browser exists. The browser needs the controller's presets for its own
    // construction.
    HostStateServices GetHostStateServices() override
    {
        HostStateServices services = StateController::GetHostStateServices();
        if (mRealBrowser != nullptr)
            services.mBrowser = mRealBrowser;
        return services;
    }
    // Not owned. The test sets it after Init and before the worker starts, so the two threads
    // never race on the pointer itself.
    IHostStateBrowser* mRealBrowser = nullptr;
};

// The worker saves while this thread switches views, and the bytes are parsed only after the join.
// Parsing therefore doesn't slow the saves or narrow the overlap between the threads.
TEST(HostStateThreads, StatesSavedFromAWorkerWhileTheBrowserSwitchesViewsNameOneViewEach)
{
    // A host autosaving from its worker while the user goes between the
    // liked sounds and the whole list, and in and out of the stage view.
    juce::MessageManager::getInstance(); // this thread is the message thread
    Corvane::Test::TempFolder folder;
    BrowsingStateController controller;
    controller.MakeCollaborators();
    controller.AttachMessageListener();
    controller.mInitialised = true;
    JuceCorvaneLib::PresetBrowserController browser(PlaylistDatabaseIn(folder), &controller.Presets(), {"Trellion 3"});
    browser.Init(false);
    controller.mRealBrowser = &browser;
    controller.mPresets.mCurrent = NamedPreset("Liked", "Bank");
    controller.mPresets.mCurrent.id.liked = true;

    constexpr int kStates = 500;
    // Raised by the worker after its last save. It ends the switching loop, so the views keep
    // changing for as long as states are being saved.
    std::atomic<bool> saved{false};
    std::vector<std::string> states;
    states.reserve(kStates);
    std::thread host([&] {
        for (int n = 0; n < kStates; ++n)
        {
            auto stream = Steinberg::owned(new Steinberg::MemoryStream);
            EXPECT_EQ(controller.getState(stream), Steinberg::kResultOk);
            states.push_back(BytesOf(*stream));
        }
        saved = true;
    });
    // The mode alternates each turn and the stage view is on every third turn, so the pair repeats
    // after six turns and covers all four combinations: turn 0 gives mode 0 with the stage, turn 1
    // mode 1 without, turn 2 mode 0 without, turn 3 mode 1 with. The two calls are separate, so a
    // save may also fall between them.
    for (int turn = 0; !saved.load(); ++turn)
    {
        browser.SetBrowserMode(turn % 2, true);
        browser.SetStageView(turn % 3 == 0);
    }
    // The vector has no lock: it belongs to the worker until this join, and only afterwards may
    // this thread read it.
    host.join();

    ASSERT_EQ(states.size(), static_cast<std::size_t>(kStates));
    for (std::size_t n = 0; n < states.size(); ++n)
    {
        JuceCorvaneLib::PresetData record;
        JuceCorvaneLib::PresetArchive::Read(states[n], record);
        // Either key may be absent, depending on the view at the time of the save. A key that is
        // present must hold exactly "1"; any other text fails the test.
        for (const char* key : {"__STATE__RESERVED__LIKED", "__STATE__RESERVED__STAGE_VIEW"})
        {
            const auto found = record.stringValues.find(key);
            if (found != record.stringValues.end())
            {
                EXPECT_EQ(found->second, "1") << key << " in state " << n;
            }
        }
    }
}

constexpr const char* kPlaylistKey = "__STATE__RESERVED__PL";
constexpr const char* kEntryKey = "__STATE__RESERVED__PL__UUID";
constexpr const char* kMidiConfigKey = "__STATE__RESERVED__MIDICONFIG";

/** The fakes' controller with a real playlist controller and its own MIDI configurations. */
class EditedStateController : public StateController
{
public:
    // The adapter is built on the caller's playlist controller, which has to outlive this object.
    // As a member, mAdapter is constructed before the body runs, so its address can be handed to
    // the base here.
    explicit EditedStateController(JuceCorvaneLib::PlaylistController& playlists) : mAdapter(playlists)
    {
        MakeCollaborators();
        AttachMessageListener();
        mInitialised = true;
        mRealPlaylists = &mAdapter;
    }
    HostStateServices GetHostStateServices() override
    {
        HostStateServices services = StateController::GetHostStateServices();
        // States are saved from and restored to the same manager that Midi() returns, so an edit
        // made through Midi() is one that a save can see.
        services.mMidiConfig = &mMidiConfigManager;
        return services;
    }
    ControllerMidiConfig& Midi() { return mMidiConfigManager; }

    PlaylistControllerStateAdapter mAdapter;
};

// Two controllers work over one preset database: mSaving with the playlists being edited,
// mRestoring with mFresh, which changes only through the states restored into it.
class EditedStateThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::MessageManager::getInstance(); // this thread is the message thread
        for (int n = 0; n < 4; ++n)
            mPresets.push_back(WriteIndexedPreset(mFolder, mBrowser, "p" + std::to_string(n)));
        for (const char* name : {"Live", "Set"})
        {
            std::string playlist = name;
            std::string error;
            ASSERT_TRUE(mPlaylists.CreatePlaylist(playlist, error, false, {})) << error;
            mPlaylists.AddPresetFilesToPlaylist(mPresets, playlist);
        }
        // A playlist is open and a row loaded before the first save, and the owners of its rows
        // are noted. The rows of "Set" are noted once an edit opens that playlist.
        mPlaylists.SetCurrentPlaylist("Live");
        ASSERT_TRUE(mPlaylists.LoadEntry(1, true));
        NoteOwners();
        JuceCorvaneLib::MidiAssignmentConfig mine;
        mine.SetNameAndFactory("Mine", false);
        mSaving.Midi().GetManager().StoreMIDIConfig({"Mine", false}, mine, false);
        mSaving.Midi().GetManager().SetCurrentMidiConfigName({"Mine", false});
    }

    /** Which playlist each entry seen so far belongs to. */
    void NoteOwners()
    {
        // Only the open playlist's rows are visible, so this must run after each edit. Nothing is
        // ever erased: a state saved earlier may name an entry that has since been removed, and
        // its owner is still needed for the check.
        for (const JuceCorvaneLib::PlaylistEntry& row : mPlaylists.entries)
            if (!row.isSong)
                mOwners[row.preset.uuid] = mPlaylists.currentPlaylist;
    }

    /** One of the user's edits, by turn: a playlist entry added, selected,
        renamed or removed, the other playlist opened; and a MIDI
        assignment made or released. */
    void Edit(int turn)
    {
        // Gives -1 when the playlist has no rows.
        const auto lastRow = [this] { return static_cast<std::int32_t>(mPlaylists.entries.size()) - 1; };
        std::string error;
        switch (turn % 5)
        {
        case 0:
            // This case runs on turns 0, 5, 10 and 15, which pick presets 0, 1, 2 and 3 of the
            // four, so each file is added in rotation.
            mPlaylists.AddPresetFileToSong(mPresets[static_cast<std::size_t>(turn) % mPresets.size()],
                                           mPlaylists.currentPlaylist, mPlaylists.songs.front().name);
            break;
        case 1:
            mPlaylists.LoadEntry(lastRow(), true);
            break;
        case 2:
            // Skips both a negative index and row 0.
            if (mPlaylists.currentIndex > 0)
            {
                // A copy, not a reference, so the arguments stay valid even if the rename rebuilds
                // the rows.
                const JuceCorvaneLib::PlaylistPresetInfo preset =
                    mPlaylists.entries[static_cast<std::size_t>(mPlaylists.currentIndex)].preset;
                mPlaylists.RenamePresetEntry(mPlaylists.currentPlaylist, preset.presetName, preset.uuid,
                                             "Renamed " + std::to_string(turn), error);
            }
            break;
        case 3:
            // Removing one row only when there are more than three leaves at least three, so row 1
            // exists for later turns to load or remove.
            if (mPlaylists.entries.size() > 3)
            {
                mPlaylists.RemovePresetEntries(mPlaylists.currentPlaylist, {mPlaylists.entries[1].preset});
                mPlaylists.RefreshCurrentPlaylist();
            }
            break;
        default:
            mPlaylists.SetCurrentPlaylist(mPlaylists.currentPlaylist == "Live" ? "Set" : "Live");
            mPlaylists.LoadEntry(1, true);
            break;
        }
        NoteOwners();
        // Controllers run from 1 to 10. Ten turns assign them and the next ten release the same
        // ones: turn 3 assigns controller 4 to 103, and turn 13 releases controller 4.
        const std::int32_t controller = turn % 10 + 1;
        if (turn % 20 < 10)
            mSaving.Midi().SetMIDICCAssigned(static_cast<std::uint32_t>(100 + turn % 7), controller, 0, 0);
        else
            mSaving.Midi().GetManager().ReleaseController(controller, 0, false, false);
    }

    // The declaration order matters: the browser uses the folder, the playlist controllers use the
    // browser, and the state controllers use the playlist controllers. Members are destroyed in
    // reverse, so each goes before what it depends on.
    Corvane::Test::TempFolder mFolder;
    Corvane::Test::TestBrowserController mBrowser{PlaylistDatabaseIn(mFolder)};
    JuceCorvaneLib::PlaylistController mPlaylists{mBrowser.Model(), nullptr, mBrowser, true};
    JuceCorvaneLib::PlaylistController mFresh{mBrowser.Model(), nullptr, mBrowser, true};
    EditedStateController mSaving{mPlaylists};
    EditedStateController mRestoring{mFresh};
    std::vector<std::string> mPresets;
    // Maps an entry's uuid to its playlist's name. Only the test thread touches it, so it needs no
    // lock.
    std::map<std::string, std::string> mOwners;
};

TEST_F(EditedStateThreads, StatesSavedFromAWorkerWhileTheUserEditsAreWholeAndRestore)
{
    constexpr int kStates = 1000;
    // Every tenth save waits for one more edit, so that the saves spread over them.
    constexpr int kSavesPerEdit = 10;
    std::atomic<int> edits{0};
    std::atomic<bool> saved{false};
    std::vector<std::string> states;
    states.reserve(kStates);
    std::thread host([&] {
        for (int n = 0; n < kStates; ++n)
        {
            // Save 0 starts at once, save 10 waits for the first edit and save 20 for the second.
            // This can't deadlock, because the test thread goes on editing until saved is set.
            while (n % kSavesPerEdit == 0 && edits.load() < n / kSavesPerEdit)
                std::this_thread::yield();
            auto stream = Steinberg::owned(new Steinberg::MemoryStream);
            EXPECT_EQ(mSaving.getState(stream), Steinberg::kResultOk);
            states.push_back(BytesOf(*stream));
        }
        saved = true;
    });
    for (int turn = 0; !saved.load(); ++turn)
    {
        Edit(turn);
        // Published only once the edit is complete, so a save released by this count follows a
        // finished edit, though it may still overlap the next one.
        edits = turn + 1;
    }
    host.join();
    ASSERT_EQ(states.size(), static_cast<std::size_t>(kStates));
    EXPECT_GE(edits.load(), kStates / kSavesPerEdit);

    for (std::size_t n = 0; n < states.size(); ++n)
    {
        JuceCorvaneLib::PresetData record;
        JuceCorvaneLib::PresetArchive::Read(states[n], record);
        const auto playlist = record.stringValues.find(kPlaylistKey);
        const auto entry = record.stringValues.find(kEntryKey);
        // The two keys come as a pair: a state has both or, with nothing selected to name,
        // neither.
        ASSERT_EQ(playlist == record.stringValues.end(), entry == record.stringValues.end()) << "state " << n;
        ASSERT_EQ(record.stringValues.count(kMidiConfigKey), 1u) << "state " << n;
        // The entry and its playlist were read together.
        if (entry != record.stringValues.end())
        {
            // An entry from "Live" saved beside the name "Set" would fail here. So would a uuid
            // that was never noted, since the lookup then yields an empty name.
            EXPECT_EQ(mOwners[entry->second], playlist->second) << "state " << n;
        }

        // The checks below read the result without running the message loop, so they rely on a
        // state set from this thread being applied before setState returns.
        ASSERT_EQ(mRestoring.setState(StreamOf(states[n])), Steinberg::kResultOk) << "state " << n;
        if (entry != record.stringValues.end())
        {
            const JuceCorvaneLib::PlaylistSelection restored = mFresh.GetSelection();
            EXPECT_EQ(restored.playlist, playlist->second) << "state " << n;
            // The database holds the playlists as the last edit left them, so an entry named by an
            // older state may be gone. The playlist must still be restored; the entry is required
            // only if its row remains.
            const bool stillThere = std::any_of(mFresh.entries.begin(), mFresh.entries.end(), [&](const auto& row) {
                return !row.isSong && row.preset.uuid == entry->second;
            });
            if (stillThere)
            {
                EXPECT_EQ(restored.entryUuid, entry->second) << "state " << n;
            }
        }
        // One controller takes all the states in turn, so an assignment left over from the
        // previous state would show up as a difference here. The count check above ensures that
        // at() finds the key.
        EXPECT_EQ(mRestoring.Midi().GetCurrentConfigForState().mXml, record.stringValues.at(kMidiConfigKey))
            << "state " << n;
    }
}
} // namespace
} // namespace Corvane::WrapperLib::Test
