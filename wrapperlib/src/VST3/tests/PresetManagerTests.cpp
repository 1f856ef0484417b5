// The plug-in's preset manager over a fake controller and parameter set:
// loads on the worker and the calling thread, applications, conversions,
// saves, marker files, usage events and the host-state path.

#include "wrapperlib/src/VST3/tests/PresetManagerTestSupport.h"
#include "wrapperlib/src/VST3/PresetManagerStateAdapter.h"
#include "wrapperlib/src/VST3/PresetUndoableChange.h"
#include "wrapperlib/src/VST3/UndoSystem.h"
#include "wrapperlib/src/VST3/tests/ProductTreeSupport.h"

#include "basictools/exception/CException.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "testsupport/HomeWithoutLibrary.h"
#include "testsupport/UnprivilegedScope.h"
#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::IPresetManager;
using JuceCorvaneLib::PresetDataId;
using JuceCorvaneLib::Test::MakePreset;
using JuceCorvaneLib::Test::RecordingBrowser;
using JuceCorvaneLib::Test::VerboseLogSink;
using Corvane::Test::TempFolder;
using Corvane::Test::WaitUntil;

void WriteFileAt(const std::string& path, const std::string& content)
{
    // std::ofstream makes the file but not its folders, so those come first. The stream is a
    // temporary, so the content is on disk when the function returns; an existing file is
    // replaced.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

/** Records the thread of each current-preset message. */
class ThreadListener : public IPresetManager::IListener
{
public:
    void OnPresetListChanged() override { ++mListChanged; }
    void OnCurrentPresetChanged() override
    {
        // The worker or another thread could deliver this message by mistake, which is what the
        // tests check, so the list of threads is locked.
        std::lock_guard<std::mutex> lock(mMutex);
        mChangedThreads.push_back(std::this_thread::get_id());
    }
    void OnCurrentPresetEdited(const PresetDataId&, std::int32_t part, std::int32_t subIndex) override
    {
        // Without a lock, unlike the thread list: edits have to arrive on the thread that reads
        // mEdits, which in these tests is the message thread.
        mEdits.emplace_back(part, subIndex);
    }
    std::size_t Changes() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mChangedThreads.size();
    }

    mutable std::mutex mMutex;
    std::vector<std::thread::id> mChangedThreads;
    std::atomic<int> mListChanged{0};
    std::vector<std::pair<std::int32_t, std::int32_t>> mEdits;
};

// Joins the manager to the two fakes, a recording browser and a listener. The thread running the
// test is the message thread: a load on the worker gets nowhere unless the test pumps messages or
// runs the handed-off work, and the helpers use this to stop a load at a chosen point.
class PresetManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { juce::MessageManager::getInstance(); }
    static void TearDownTestSuite() { juce::MessageManager::deleteInstance(); }

    PresetManagerTest()
    {
        mManager = std::make_unique<PresetManager>(&mController, &mParams, mFolder / "presets");
        auto browser = std::make_unique<RecordingBrowser>();
        // Kept as a plain pointer, because the next line gives the browser to the manager; it is
        // good until mManager goes.
        mBrowser = browser.get();
        mManager->SetPresetBrowserController(std::move(browser));
        mManager->AddListener(&mListener);
    }
    ~PresetManagerTest() override
    {
        // A test that stops early can leave a gate closed. A worker held there could never end, so
        // both gates are opened before the manager and its worker go.
        mParams.OpenGate();
        mController.OpenGate();
        mManager.reset();
    }

    /** A preset of this instrument: Both = n / 10, PresetOnly = n / 100,
        StateOnly = n / 1000, written under the User bank "Bank". */
    PresetData Preset(int n)
    {
        PresetData preset = MakePreset("P" + std::to_string(n), "Bank");
        // The divisors make the source of a value readable: Preset(3) gives Both 0.3, PresetOnly
        // 0.03 and StateOnly 0.003. "Unknown" belongs to no parameter of the fake, so every load
        // also meets a name it has to skip.
        preset.floatValues = {{"Both", n / 10.0f}, {"PresetOnly", n / 100.0f}, {"StateOnly", n / 1000.0f},
                              {"Unknown", 1.0f}};
        return preset;
    }
    std::string Write(int n)
    {
        // The path depends on n alone, for example presets/Trellion 3/User/Bank/P3 below mFolder.
        // Calling this again writes the same content to the same file, which is why tests may use
        // Write(3) merely as the expected path.
        const PresetData preset = Preset(n);
        const std::string path = preset.id.GetPresetFilePath(mManager->GetProductFolder(), false);
        EXPECT_TRUE(PresetData::WritePresetFile(path, preset));
        return path;
    }
    static PresetLoadRequest Request(const std::string& path, std::int32_t async)
    {
        // async 1 queues the load for the worker. With 0 it is served on the calling thread,
        // unless audio plays or another load is under way; then it is queued as well.
        PresetLoadRequest request;
        request.path = path;
        request.instrumentType = 2;
        request.async = async;
        return request;
    }
    std::vector<float> BothValues() const
    {
        // An applied preset writes "Both" once, so this reads as the list of applied presets in
        // order: {0.1, 0.3} means P1 and then P3, and that nothing came between.
        std::vector<float> values;
        for (const FakePresetParams::Write& write : mParams.Writes())
            if (write.id == 0)
                values.push_back(write.value);
        return values;
    }
    /** Starts an asynchronous load and waits until the worker holds it at the
        gate, where it waits for the audio thread before the values are
        applied (the message thread records the undo step first). */
    void HoldWorkerIn(int n)
    {
        // Closed before the load is asked for; the other way round the worker could be past the
        // gate already.
        mController.CloseGate();
        mManager->LoadPreset(Request(Write(n), 1));
        // A failing ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(PumpUntil([this] { return mController.IsAtGate(); }));
    }
    /** Starts an asynchronous load and waits until the worker holds it at the
        gate once it read the preset, before it applies it. */
    void HoldWorkerBeforeApplying(int n)
    {
        mController.CloseGate();
        // The hook runs on the thread that has just read the preset, so the load stops before any
        // value is written. It stays set after this helper, but with the gate open it passes at
        // once.
        mBrowser->mOpenedHook = [this] { mController.PassGate(); };
        mManager->LoadPreset(Request(Write(n), 1));
        ASSERT_TRUE(PumpUntil([this] { return mController.IsAtGate(); }));
    }
    /** Runs work on another thread while this one, the message thread, runs
        only what that thread hands over: messages posted stay posted. */
    void RunServed(const std::function<void()>& work)
    {
        // Set after the work has returned, so the loop keeps serving for as long as the other
        // thread may need this one. Joining straight away instead would block both: the
        // application waits for the message thread, and the message thread for the application.
        std::atomic<bool> done{false};
        std::thread other([&] {
            work();
            done = true;
        });
        while (!done.load())
        {
            mManager->RunHandedOffWork();
            std::this_thread::yield();
        }
        other.join();
    }
    /** Finishes an application on another thread, leaving its completion posted. */
    void ApplyOnAnotherThread(int n)
    {
        RunServed([this, n] {
            // The preset is handed over ready, so the path "p" needs no file behind it.
            PresetData preset = Preset(n);
            EXPECT_TRUE(mManager->ApplyPreparedPreset(preset, Request("p", 1)));
        });
        ASSERT_TRUE(mManager->IsFinishingApplication());
    }

    VerboseLogSink mLog;
    TempFolder mFolder;
    FakePresetController mController;
    FakePresetParams mParams;
    ThreadListener mListener;
    RecordingBrowser* mBrowser = nullptr;
    // Declared last: the manager refers to the log, the fakes and the listener above, so they have
    // to outlive it.
    std::unique_ptr<PresetManager> mManager;
};

//--- Asynchronous loading -----------------------------------------------------

TEST_F(PresetManagerTest, QueuedLoadsRunInOrderOnTheWorkerAndTheNewestWholePresetWins)
{
    HoldWorkerIn(1);
    mManager->LoadPreset(Request(Write(2), 1));
    mManager->LoadPreset(Request(Write(3), 1));
    // P1 has left the queue and stands at the gate, so it is not counted here.
    EXPECT_EQ(mManager->GetAsyncLoader().GetQueuedCount(), 1u) << "3 supersedes 2 as it comes";
    mController.OpenGate();

    // Three loads were asked for but two change the current preset: P1, already at the gate, and
    // P3. Had P2 been served, there would be a third change, and 0.2 between the two values.
    ASSERT_TRUE(PumpUntil([this] { return mListener.Changes() == 2; }));
    ASSERT_TRUE(PumpUntil([this] { return !mManager->GetLoader().IsLoading(); }));
    // 2 waited behind 3, a newer whole preset: it was superseded.
    EXPECT_EQ(BothValues(), (std::vector<float>{0.1f, 0.3f}));
    for (const FakePresetParams::Write& write : mParams.Writes())
        EXPECT_EQ(write.thread, std::this_thread::get_id()) << "the values go in on the message thread";
    for (const std::thread::id thread : mListener.mChangedThreads)
        EXPECT_EQ(thread, std::this_thread::get_id()) << "message 1 arrives on the message thread";
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P3");
    EXPECT_EQ(mManager->GetCurrentPresetPath(), Write(3));
    EXPECT_TRUE(mLog.Contains("Load 'P3' Step 2 : "));
}

TEST_F(PresetManagerTest, AListenerLeavingFromAnotherThreadOutlivesTheDeliveryUnderWay)
{
    // A part's actions replaced on the loader's thread leave the preset
    // manager and are destroyed there while the message thread delivers.
    std::atomic<int> calls{0};
    struct Busy : IPresetManager::IListener
    {
        explicit Busy(std::atomic<int>& calls) : mCalls(calls) {}
        void OnCurrentPresetChanged() override
        {
            // A promise takes a value once, so a second delivery to this listener would throw here
            // instead of passing unnoticed.
            mEntered.set_value();
            // Keeps the delivery open until the other thread is about to remove the listener, so
            // that the removal falls into it.
            mRemoving.wait();
            ++mCalls; // touches the listener after its removal began
        }
        std::promise<void> mEntered;
        std::shared_future<void> mRemoving;
        std::atomic<int>& mCalls;
    };
    std::promise<void> removing;
    auto* listener = new Busy(calls);
    listener->mRemoving = removing.get_future().share();
    // Taken before the thread starts, because that thread deletes the listener.
    std::future<void> entered = listener->mEntered.get_future();
    mManager->AddListener(listener);
    std::thread loader([&] {
        entered.wait();
        // Announced before RemoveListener, not after. RemoveListener has to wait for the delivery,
        // and the delivery waits for this value; in the other order each would wait for the other
        // for ever.
        removing.set_value();
        mManager->RemoveListener(listener);
        delete listener;
    });
    // The delivery runs inside this call, on this thread, and returns only once the loader thread
    // has announced the removal.
    mManager->NotifyCurrentPresetChanged();
    loader.join();
    EXPECT_EQ(calls.load(), 1) << "the delivery under way ended before the listener went";
    // Gone for the next message.
    mManager->NotifyCurrentPresetChanged();
    EXPECT_EQ(calls.load(), 1) << "a removed listener hears nothing more";
}

TEST_F(PresetManagerTest, RequestsWaitingBehindTheWorkerCollapseToTheLatestOfTheirSlot)
{
    // Fast browsing: the load being served finishes, the last press wins.
    HoldWorkerIn(0);
    for (int n = 1; n <= 12; ++n)
        mManager->LoadPreset(Request(Write(n), 1));
    EXPECT_EQ(mManager->GetAsyncLoader().GetQueuedCount(), 1u);
    // A part's request waits beside the whole preset it follows, until another whole preset comes.
    PresetLoadRequest part = Request(Write(13), 1);
    // Another slot, so it does not replace the waiting P12: the queue then holds P12 and the
    // part's P13, two entries. P14 is a whole preset again and drops both, which leaves one.
    part.slot = 1;
    mManager->LoadPreset(part);
    EXPECT_EQ(mManager->GetAsyncLoader().GetQueuedCount(), 2u);
    mManager->LoadPreset(Request(Write(14), 1));
    EXPECT_EQ(mManager->GetAsyncLoader().GetQueuedCount(), 1u);
    EXPECT_FALSE(mLog.Contains("request dropped"));

    mController.OpenGate();
    ASSERT_TRUE(PumpUntil([this] {
        // An empty queue is not enough: the worker may have taken the last request and still be
        // loading it.
        return mManager->GetAsyncLoader().GetQueuedCount() == 0 && !mManager->GetLoader().IsLoading();
    }));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P14");
    EXPECT_EQ(BothValues().size(), 2u) << "the load served then, and the last one";
}

/** The loader's steps as its observer hears them. */
class StepRecorder : public IPresetLoadObserver
{
public:
    void PLUGIN_API OnPresetLoadStep(Step step, std::uint64_t, std::uint32_t) override
    {
        // Steps come from the worker as well as from the message thread, so the list is locked.
        std::lock_guard<std::mutex> lock(mMutex);
        mSteps.push_back(step);
    }
    std::vector<Step> Steps() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSteps;
    }

private:
    mutable std::mutex mMutex;
    std::vector<Step> mSteps;
};

TEST_F(PresetManagerTest, AHostStateDropsTheLoadsWaitingAndLandsAfterTheOneBeingApplied)
{
    // As a host's restore queues itself: the load already applying ends
    // first, the loads waiting go, the state's values are the last in force.
    StepRecorder steps;
    AsyncPresetLoader& loader = mManager->GetAsyncLoader();
    // Set before the first request, or the first kQueued would be missing from the list compared
    // below.
    loader.SetObserver(&steps);
    HoldWorkerIn(1);
    mManager->LoadPreset(Request(Write(2), 1));
    mManager->LoadPreset(Request(Write(3), 1));
    const PresetData state = Preset(9);
    // The state is captured by value, because the function runs later, when the load at the gate
    // has ended. P3, the one request still waiting, gives way, so the queue counts 1 again and not
    // 2.
    loader.QueueApplication(0, state, [this, state] { mManager->LoadPresetData(state, PresetLoadRequest()); }, true);
    EXPECT_EQ(loader.GetQueuedCount(), 1u) << "only the state waits";
    mController.OpenGate();
    ASSERT_TRUE(PumpUntil([&] {
        return loader.GetStepCount(IPresetLoadObserver::kIdle) == 1 && !mManager->IsLoadUnderWay();
    }));
    // The recorder is a local of this test and goes before the fixture's manager, so the loader
    // must forget it first.
    loader.SetObserver(nullptr);

    EXPECT_EQ(BothValues(), (std::vector<float>{0.1f, 0.9f})) << "the load applying, then the state";
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P9");
    using Step = IPresetLoadObserver::Step;
    // 1 is taken; 3 drops 2, the state drops 3; 1 is applied, then the state.
    EXPECT_EQ(steps.Steps(), (std::vector<Step>{Step::kQueued, Step::kTaken, Step::kQueued, Step::kDropped,
                                                 Step::kQueued, Step::kDropped, Step::kQueued, Step::kApplying,
                                                 Step::kApplied, Step::kApplicationTaken, Step::kApplying,
                                                 Step::kApplied, Step::kIdle}));
    EXPECT_EQ(loader.GetStepCount(Step::kDropped), 2);
    // P1 alone counts as taken. The state was reported as kApplicationTaken, so kTaken counts the
    // requests the worker serves and not the applications queued beside them.
    EXPECT_EQ(loader.GetStepCount(Step::kTaken), 1) << "loads served";
}

TEST_F(PresetManagerTest, AHostStateLeavesNoFileOfALoadBeforeItAsTheCurrentPresets)
{
    // The browser finds the current preset by its file: after a restore it
    // is the restored preset's, never that of a load applied or given up
    // before it.
    mManager->LoadPreset(Request(Write(1), 1));
    // Waits for the whole load to end and not just for the new name; otherwise the record below
    // would queue behind it instead of being applied at once.
    ASSERT_TRUE(PumpUntil([this] { return mManager->GetCurrentPresetId().name == "P1" && !mManager->IsLoadUnderWay(); }));
    ASSERT_EQ(mManager->GetCurrentPresetPath(), Write(1));
    ASSERT_TRUE(mManager->LoadPresetData(Preset(8), PresetLoadRequest()));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P8");
    EXPECT_EQ(mManager->GetCurrentPresetPath(), "") << "a host state has no file";

    // A load the worker read and then gave up for the state waiting behind it.
    AsyncPresetLoader& loader = mManager->GetAsyncLoader();
    // P2 has been read but not applied when the state is queued. Its path must not survive as the
    // current one, although the worker got as far as opening the file.
    HoldWorkerBeforeApplying(2);
    const PresetData state = Preset(9);
    loader.QueueApplication(0, state, [this, state] { mManager->LoadPresetData(state, PresetLoadRequest()); }, true);
    mBrowser->mOpenedHook = nullptr;
    mController.OpenGate();
    ASSERT_TRUE(PumpUntil([&] { return !mManager->IsLoadUnderWay() && !loader.IsLoading(); }));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P9");
    EXPECT_EQ(mManager->GetCurrentPresetPath(), "");
}

TEST_F(PresetManagerTest, CancellingTheWaitingRequestsKeepsTheWaitingApplications)
{
    AsyncPresetLoader& loader = mManager->GetAsyncLoader();
    HoldWorkerIn(1);
    const PresetData state = Preset(9);
    loader.QueueApplication(0, state, [this, state] { mManager->LoadPresetData(state, PresetLoadRequest()); }, false);
    // Goes to slot 1, so it waits beside the application for slot 0 instead of replacing it.
    PresetLoadRequest part = Request(Write(4), 1);
    part.slot = 1;
    mManager->LoadPreset(part);
    EXPECT_EQ(loader.GetQueuedCount(), 2u);
    // Counts what it removed: the part's request for P4. The application is no request, so it
    // stays and is still applied; hence 0.1 and 0.9 below, and no 0.4.
    EXPECT_EQ(loader.CancelQueuedRequests(), 1u);
    EXPECT_EQ(loader.GetQueuedCount(), 1u);
    mController.OpenGate();
    ASSERT_TRUE(PumpUntil([this] { return !mManager->IsLoadUnderWay(); }));
    EXPECT_EQ(BothValues(), (std::vector<float>{0.1f, 0.9f}));
    EXPECT_EQ(loader.CancelQueued(), 0u) << "nothing left";
}

TEST_F(PresetManagerTest, ASynchronousLoadIsAppliedAtOnceOnlyWhileNothingPlaysOrIsUnderWay)
{
    using Outcome = JuceCorvaneLib::PresetLoadOutcome;
    struct Case
    {
        const char* name;
        bool audio;
        bool loadUnderWay;
        /** Served on the calling thread before LoadPreset returns. */
        bool atOnce;
    };
    // Two things can keep a synchronous request from being served at once, and each has a case of
    // its own: an audio thread that plays, and a load that is still running.
    const Case cases[] = {
        {"idle", false, false, true},
        {"audio playing", true, false, false},
        {"a load under way", false, true, false},
    };
    const std::thread::id caller = std::this_thread::get_id();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case gets its own fakes and manager, so the steps, writes and notices start from
        // zero. The fakes come first, because the manager points to them.
        FakePresetController controller;
        FakePresetParams params;
        PresetManager manager(&controller, &params, mFolder / "presets");
        auto browser = std::make_unique<RecordingBrowser>();
        RecordingBrowser& heard = *browser;
        manager.SetPresetBrowserController(std::move(browser));
        controller.mProcessing = c.audio;
        std::atomic<int> pauses{0};
        // The manager calls this whenever a thread has to wait for another. The worker may do so;
        // the calling thread must not, since it would stall the user interface, so only its pauses
        // are counted.
        manager.SetWaitPause([&] {
            if (std::this_thread::get_id() == caller)
                ++pauses;
            std::this_thread::yield();
        });
        if (c.loadUnderWay)
        {
            controller.CloseGate();
            manager.LoadPreset(Request(Write(1), 1));
            ASSERT_TRUE(PumpUntil([&] { return controller.IsAtGate(); }));
        }
        std::vector<Outcome> outcomes;
        std::vector<bool> loadedWhenTold;
        PresetLoadRequest request = Request(Write(2), 0);
        // The state is looked at inside the callback and kept, because by the end of the test it
        // would be right even if the callback had come too early.
        request.done = [&](Outcome outcome) {
            EXPECT_EQ(std::this_thread::get_id(), caller) << "told on the message thread";
            outcomes.push_back(outcome);
            loadedWhenTold.push_back(manager.GetCurrentPresetId().name == "P2" && heard.mLoaded.size() == 1);
        };
        manager.LoadPreset(request);
        EXPECT_EQ(outcomes.size(), c.atOnce ? 1u : 0u) << "told before it returns only when served at once";
        // Frees P1 in the third case; where the gate was open already, it changes nothing.
        controller.OpenGate();
        ASSERT_TRUE(PumpUntil([&] { return outcomes.size() == 1 && !manager.IsLoadUnderWay(); }));

        EXPECT_EQ(pauses.load(), 0) << "the calling thread waited for the worker";
        std::vector<float> both;
        for (const FakePresetParams::Write& write : params.Writes())
        {
            EXPECT_EQ(write.thread, caller) << "the values go in on the message thread";
            if (write.id == 0)
                both.push_back(write.value);
        }
        // P1 was under way and keeps its place before P2, so the third case gives 0.1 and then
        // 0.2; the other two give 0.2 alone.
        const std::vector<float> expected = c.loadUnderWay ? std::vector<float>{0.1f, 0.2f} : std::vector<float>{0.2f};
        EXPECT_EQ(both, expected);
        // The fake notes one "silence 0" for each load, whichever thread serves it: 1 in the first
        // two cases, and 2 in the third, where P1 ran before P2.
        const std::vector<std::string> steps = controller.Steps();
        // Only the worker waits for the audio thread's fade; with the audio
        // stopped the calling thread's load needs none.
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "silence 0"), c.atOnce ? 1 : (c.loadUnderWay ? 2 : 1));
        EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::kApplied});
        EXPECT_EQ(loadedWhenTold, std::vector<bool>{true}) << "told once the preset is current and the browser heard";
        EXPECT_EQ(heard.mLoaded, std::vector<bool>{false}) << "the browser hears of the whole preset once";
        EXPECT_EQ(manager.GetCurrentPresetId().name, "P2");
        EXPECT_GE(controller.LoadsEnded(), 1) << "the loads' end is told";
    }
}

TEST_F(PresetManagerTest, AQueuedSynchronousLoadThatANewerPressDropsIsToldSoAndLeavesTheBrowserAlone)
{
    using Outcome = JuceCorvaneLib::PresetLoadOutcome;
    HoldWorkerIn(1);
    std::vector<Outcome> outcomes;
    // Asks for a synchronous load, but P1 is still at the gate, so P2 waits in the queue, where
    // the next whole preset can drop it.
    PresetLoadRequest request = Request(Write(2), 0);
    request.done = [&](Outcome outcome) { outcomes.push_back(outcome); };
    mManager->LoadPreset(request);
    mManager->LoadPreset(Request(Write(3), 1));
    mController.OpenGate();
    ASSERT_TRUE(PumpUntil([this] { return !mManager->IsLoadUnderWay(); }));
    // The outcome reaches the caller by way of the message thread, so it is awaited separately
    // from the end of the loads.
    ASSERT_TRUE(PumpUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::kSuperseded});
    EXPECT_EQ(BothValues(), (std::vector<float>{0.1f, 0.3f}));
    // P1 and P3 were applied, yet as asynchronous requests they leave no entry in mLoaded. An
    // entry could have come from P2 alone.
    EXPECT_TRUE(mBrowser->mLoaded.empty()) << "no notice of a load that never happened";
}

TEST_F(PresetManagerTest, AQueuedSynchronousLoadThatFailsIsToldSoAndMarksNothingModified)
{
    using Outcome = JuceCorvaneLib::PresetLoadOutcome;
    // Playing audio sends the synchronous request to the worker, so the failure happens there and
    // has to find its way back to the caller.
    mController.mProcessing = true;
    mManager->SetCurrentPreset(Preset(1));
    std::vector<Outcome> outcomes;
    PresetLoadRequest request = Request(mFolder / "presets/Trellion 3/User/Bank/Missing", 0);
    // Asks for the modified mark after the load. P1 stays current when the load fails, so the mark
    // would land on a preset that nobody has changed.
    request.markModified = true;
    request.done = [&](Outcome outcome) { outcomes.push_back(outcome); };
    mManager->LoadPreset(request);
    EXPECT_TRUE(outcomes.empty()) << "queued while the audio runs";
    ASSERT_TRUE(PumpUntil([&] { return !outcomes.empty() && !mManager->IsLoadUnderWay(); }));
    EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::kFailed});
    EXPECT_FALSE(mManager->IsModified()) << "no modified mark on the preset the load left in place";
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P1");
    EXPECT_TRUE(mBrowser->mLoaded.empty()) << "no notice of a preset loaded";
}

TEST_F(PresetManagerTest, LoadRunsTheSlotTransitionsInOrder)
{
    struct Case
    {
        std::int32_t transitionKind;
        std::vector<std::string> steps;
    };
    // Kind 0 waits for silence and clears the fade. Kind 1 does neither: it swaps all engines
    // between two releases and swaps the reserved ids. In both the slot is locked before the ids
    // and listeners are touched and unlocked after the rebind, and "begin" and "end" enclose the
    // whole.
    const Case cases[] = {
        {0, {"begin 0", "silence 0", "lock 0", "clear fade 0", "reserved ids 0", "refresh 0", "rebind 0", "unlock 0",
             "finish 0", "end"}},
        {1, {"begin 0", "release", "swap all 2", "release", "lock 0", "reserved ids 0 swap", "refresh 0", "rebind 0",
             "unlock 0", "finish 0", "end"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.transitionKind);
        FakePresetController controller;
        controller.mTransitionKind = c.transitionKind;
        PresetManager manager(&controller, &mParams, mFolder / "presets");
        manager.LoadPreset(Request(Write(1), 0));
        // The whole list is compared, so an added, missing or moved step fails as well.
        EXPECT_EQ(controller.Steps(), c.steps);
        EXPECT_FALSE(controller.IsPresetLoading());
        EXPECT_EQ(manager.GetCurrentPresetId().name, "P1");
    }
}

//--- ApplyPreparedPreset ------------------------------------------------------

TEST_F(PresetManagerTest, AppliedPresetBecomesCurrentAndItsCompletionIsPosted)
{
    ApplyOnAnotherThread(4);
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P4");
    // The identity is in place as soon as the application returns, but the listeners are told by a
    // posted message, and RunServed delivers none. Between the two the manager counts as finishing
    // the application.
    EXPECT_EQ(mListener.Changes(), 0u);
    ASSERT_TRUE(PumpUntil([this] { return mListener.Changes() == 1; }));
    EXPECT_EQ(mListener.mChangedThreads[0], std::this_thread::get_id());
    EXPECT_FALSE(mManager->IsFinishingApplication());
}

TEST_F(PresetManagerTest, AFinishedApplicationShowsThePresetsPartsAndLogsWhatThatThrows)
{
    PresetLoadRequest request = Request("p", 1);
    // A slot other than 0, so the fake can show that the number reaches ApplyPresetSlots
    // unchanged.
    request.slot = 2;
    RunServed([this, &request] {
        PresetData preset = Preset(4);
        EXPECT_TRUE(mManager->ApplyPreparedPreset(preset, request));
    });
    EXPECT_TRUE(mController.mAppliedSlots.empty()) << "the message thread finishes the application";
    ASSERT_TRUE(PumpUntil([this] { return mListener.Changes() == 1; }));
    EXPECT_EQ(mController.mAppliedSlots, std::vector<std::uint32_t>{2});

    // Makes ApplyPresetSlots throw. The exception has to stop at the log: the listeners are still
    // told (a second change), and the application is still marked as finished.
    mController.mPartsMissing = true;
    ApplyOnAnotherThread(5);
    ASSERT_TRUE(PumpUntil([this] { return mListener.Changes() == 2; }));
    EXPECT_EQ(mController.mAppliedSlots.size(), 2u);
    EXPECT_TRUE(mLog.Contains("| preset | error | Showing the parts of the applied preset failed: vector::_M_range_check"));
    EXPECT_FALSE(mManager->IsFinishingApplication());
}

TEST_F(PresetManagerTest, FailedApplicationGivesFalseAndKeepsTheCurrentPreset)
{
    PresetData nameless = Preset(1);
    // A preset without a name cannot be applied. No preset was current before, so the name
    // expected below is the empty one.
    nameless.id.name.clear();
    EXPECT_FALSE(mManager->ApplyPreparedPreset(nameless, Request("p", 0)));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "");
}

TEST_F(PresetManagerTest, SupersededApplicationGivesTrueWithoutChangingTheCurrentPreset)
{
    HoldWorkerBeforeApplying(1);
    mManager->LoadPreset(Request(Write(2), 1));
    PresetData preset = Preset(5);
    // True does not mean that the preset went in: P2, a newer whole preset, is waiting, so P5 is
    // left out as superseded. A caller who needs to know has to look at the current preset.
    EXPECT_TRUE(mManager->ApplyPreparedPreset(preset, Request("p", 1)));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "");
    // P1 is held before its first write, so a write in the list could have come from P5 alone.
    EXPECT_TRUE(mParams.Writes().empty());
}

TEST_F(PresetManagerTest, MessageThreadIsAnsweredAtOnceWhileAnApplicationFinishes)
{
    ApplyOnAnotherThread(1);
    PresetData other = Preset(2);
    // The completion of P1 is posted to this very thread, so waiting for it here would never end.
    // The call gives true at once and leaves P1 in place.
    EXPECT_TRUE(mManager->ApplyPreparedPreset(other, Request("p", 0)));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P1");
    EXPECT_TRUE(mManager->LoadPresetData(Preset(3), PresetLoadRequest()));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P1");
}

TEST_F(PresetManagerTest, ARecordLoadedWhileTheWorkerLoadsIsAppliedAfterItAndOneLoadedLaterAtOnce)
{
    HoldWorkerBeforeApplying(1);
    // While the worker loads, the message thread's record waits for it: the
    // message thread does not wait, and nothing is answered without effect.
    EXPECT_TRUE(mManager->LoadPresetData(Preset(2), PresetLoadRequest()));
    // The true above says that the record was accepted, not applied; it waits as an application
    // behind the load at the gate.
    EXPECT_NE(mManager->GetCurrentPresetId().name, "P2");
    EXPECT_TRUE(mManager->IsLoadUnderWay());
    mController.OpenGate();
    ASSERT_TRUE(PumpUntil([this] { return mManager->GetCurrentPresetId().name == "P2"; }));
    EXPECT_EQ(BothValues(), (std::vector<float>{0.2f})) << "the running load gave way to the newer whole preset";
    ASSERT_TRUE(PumpUntil([this] { return !mManager->IsLoadUnderWay(); }));
    for (const std::thread::id thread : mListener.mChangedThreads)
        EXPECT_EQ(thread, std::this_thread::get_id());

    // The same call with the worker idle: the preset is current when it returns, and no message
    // has to be run first.
    EXPECT_TRUE(mManager->LoadPresetData(Preset(3), PresetLoadRequest()));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P3") << "nothing under way: at once";
}

TEST_F(PresetManagerTest, HoldingTheApplicationsTheMessageThreadNeverRunsAWorkersApplication)
{
    // A restore settling on the controller holds the engine sends, which a
    // worker's application needs to let its slot go: the message thread
    // takes the applications' lock without waiting, and while a worker's
    // application holds it the settle gives way, running none of that
    // application's work; the worker's application is served after.
    HoldWorkerIn(1);
    // The worker goes on to the point where it hands its values to the message thread. Nothing is
    // pumped from here on, so it waits there, holding the applications' lock.
    mController.OpenGate();
    // "unlock 0" is recorded near the end of an application, so finding it shows that the worker's
    // application has gone through.
    const auto unlocked = [this] {
        const std::vector<std::string> steps = mController.Steps();
        return std::find(steps.begin(), steps.end(), "unlock 0") != steps.end();
    };
    int refused = 0;
    int ran = 0;
    for (;;)
    {
        // False means that the lock was taken and the function not run. The call returns instead
        // of waiting, as the worker can let go only when this thread serves it.
        if (!mManager->ApplyHoldingApplications([&] { return ++ran != 0; }))
            ++refused;
        ASSERT_FALSE(unlocked()) << "the worker's application ran inside the held call";
        // True once a hand-off was there and has been run, which ends the loop. Until the worker
        // gets that far, the loop tries again.
        if (mManager->RunHandedOffWork())
            break;
        std::this_thread::yield();
    }
    EXPECT_EQ(ran, 0) << "the worker's application held the lock throughout";
    EXPECT_GE(refused, 1);
    EXPECT_TRUE(unlocked()) << "served in turn, outside the held call";
    ASSERT_TRUE(PumpUntil([this] { return !mManager->IsLoadUnderWay(); }));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P1");

    // Free, it runs: a record applied inside takes the lock held, at once,
    // and a worker's hand-off waiting meanwhile (a load asked from another
    // thread) stays for the message thread's own turn.
    bool applied = false;
    EXPECT_TRUE(mManager->ApplyHoldingApplications([&] {
        // Asked from another thread and joined at once: LoadPreset only queues the request, so the
        // join does not wait for the load.
        std::thread asking([this] { mManager->LoadPreset(Request(Write(2), 1)); });
        asking.join();
        // The count includes P1, so 2 means that the worker has taken P2 and that its hand-off
        // competes with the held call.
        EXPECT_TRUE(WaitUntil([this] { return mManager->GetAsyncLoader().GetStepCount(
                                                  IPresetLoadObserver::kTaken) >= 2; }));
        mManager->FinishRunningLoad();
        applied = mManager->LoadPresetDataNow(Preset(3), PresetLoadRequest());
        return applied;
    }));
    EXPECT_TRUE(applied);
    EXPECT_EQ(BothValues().back(), 0.3f) << "the record held went in at once";
    const std::vector<std::string> steps = mController.Steps();
    // One "begin 0" from P1 and one from the record P3. A third would mean that P2 was applied
    // inside the held call.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "begin 0"), 2)
        << "the worker's hand-off waited: the held call ran only the record's own";
    ASSERT_TRUE(PumpUntil([this] { return !mManager->IsLoadUnderWay(); }));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P2") << "the load asked after it lands";
}

TEST_F(PresetManagerTest, AnUndoPressedDuringALoadIsDoneOnlyOnceItsStateIsInForce)
{
    // The step a whole preset's load (part 0) or a part copy (part 1) left:
    // undone, P7 comes back.
    for (const std::int32_t part : {0, 1})
    {
        SCOPED_TRACE(part == 0 ? "a preset load" : "a part copy");
        UndoSystem history;
        // Holds P7 as the state before and P1 as the state after, so undoing it brings P7 back.
        history.AddChange(std::make_unique<PresetUndoableChange>(*mManager, false, Preset(7), Preset(1), part, "", "",
                                                                 "", false));
        ASSERT_EQ(history.GetPosition(), 1u);
        // The writes of the first round stay in the log, so the second one compares with the count
        // it started from.
        const std::size_t applied = BothValues().size();
        HoldWorkerBeforeApplying(1);

        // Cannot finish while the worker holds its load: the position stays 1 and the history
        // stays busy, so a caller does not take the undo for done.
        history.Undo();
        EXPECT_TRUE(history.IsBusy()) << "not reported done while the load runs";
        EXPECT_EQ(history.GetPosition(), 1u);
        EXPECT_EQ(BothValues().size(), applied) << "nothing applied yet";

        // The controller's part: the history tries again each time the
        // worker's loads end, never in between.
        int ended = mController.LoadsEnded();
        // The counter of ended loads is remembered before the gate opens, so no end is missed.
        // Each change of it leads to one new try, and without a change there is none.
        int tries = 0;
        mController.OpenGate();
        ASSERT_TRUE(PumpUntil([&] {
            if (mController.LoadsEnded() != ended)
            {
                ended = mController.LoadsEnded();
                ++tries;
                history.ResumeAfterLoads();
            }
            return !history.IsBusy();
        }));
        EXPECT_GE(tries, 1);
        EXPECT_EQ(history.GetPosition(), 0u);
        EXPECT_EQ(mManager->GetCurrentPresetId().name, "P7");
        ASSERT_GT(BothValues().size(), applied);
        // Had the undo gone in before the load, P1's 0.1 would be the last value instead of 0.7.
        EXPECT_FLOAT_EQ(BothValues().back(), 0.7f) << "the undone state in force, after the load's";
    }
}

TEST_F(PresetManagerTest, StopWhileWaitingForTheMessageThreadGivesFalse)
{
    // Leaves P1's completion posted. A further application from another thread has to wait until
    // the message thread has finished that one.
    ApplyOnAnotherThread(1);
    std::optional<bool> result;
    // The worker is stopped once the other thread is seen waiting.
    std::promise<void> waits;
    // The pause is called again and again while the thread waits, but a promise can be set only
    // once.
    std::once_flag once;
    mManager->SetWaitPause([&] {
        std::call_once(once, [&] { waits.set_value(); });
        std::this_thread::yield();
    });
    std::thread waiting([this, &result] {
        PresetData preset = Preset(2);
        result = mManager->ApplyPreparedPreset(preset, Request("p", 1));
    });
    waits.get_future().wait();
    // This thread pumps no messages, so P1's completion never comes and the stop is the one thing
    // that can end the wait.
    mManager->StopWorker();
    waiting.join();
    // Read after the join, so no lock is needed. The optional also tells false apart from a thread
    // that never stored a result.
    EXPECT_EQ(result, false);
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P1");
}

//--- Conversions --------------------------------------------------------------

TEST_F(PresetManagerTest, ConversionsAreRefusedDuringALoadAndAnnounceTheNewPreset)
{
    PresetData prepared;
    // Prepares a load without applying it, which leaves the manager in the middle of a load for as
    // long as the test wants, with no worker or gate involved.
    ASSERT_EQ(mManager->GetLoader().InitPresetToLoad(Request(Write(1), 1), prepared, false),
              JuceCorvaneLib::kPresetReady);
    ASSERT_TRUE(mManager->GetLoader().IsLoadPending());
    EXPECT_FALSE(mManager->ConvertCurrentEditedPresetFromSingleToMulti(true));
    EXPECT_FALSE(mManager->ConvertCurrentEditedPresetFromMultiToSingle());
    EXPECT_TRUE(mLog.Contains("| preset | warning | Cannot convert to multi during a preset load"));
    EXPECT_TRUE(mLog.Contains("| preset | warning | Cannot come back to single during a preset load"));

    mManager->GetLoader().ClearLoadPending();
    mManager->SetCurrentPreset(Preset(1));
    // SetCurrentPreset tells the listeners by a posted message. It has to arrive first, so that
    // the counts 2 and 3 below belong to the two conversions.
    PumpUntil([this] { return mListener.Changes() == 1; });
    ASSERT_TRUE(mManager->ConvertCurrentEditedPresetFromSingleToMulti(true));
    // Nothing was pumped since the conversion, so the listeners heard of it before the call
    // returned.
    EXPECT_EQ(mListener.Changes(), 2u);
    EXPECT_FALSE(mManager->GetLoader().IsLoadPending());
    const PresetData multi = mManager->GetCurrentPreset();
    EXPECT_EQ(multi.id.instrumentType, JuceCorvaneLib::kPresetPlayerInstrumentType);
    // Parts are numbered from 1 here: the single instrument, type 2, now sits in the first part.
    EXPECT_EQ(multi.GetPartInstrument(1), 2u);

    ASSERT_TRUE(mManager->ConvertCurrentEditedPresetFromMultiToSingle());
    EXPECT_EQ(mListener.Changes(), 3u);
    EXPECT_EQ(mManager->GetCurrentPresetId().instrumentType, 2u);
    // The way there and back keeps the values: P1 still has its 0.1.
    EXPECT_EQ(mManager->GetCurrentPreset().floatValues.at("Both"), 0.1f);
}

TEST_F(PresetManagerTest, IdentityWithTypeReplacesTheIdentityOrMovesTheInstrumentIntoPartOne)
{
    mManager->SetCurrentPreset(Preset(1));
    PresetDataId variation = Preset(9).id;
    // The type is the one the current preset has, so only the identity is exchanged: the name
    // becomes P9, while the value stays P1's 0.1 and not 0.9.
    mManager->SetCurrentPresetDataWithType(variation, 2);
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P9");
    EXPECT_EQ(mManager->GetCurrentPreset().floatValues.at("Both"), 0.1f) << "only the identity changes";

    PresetDataId multi = variation;
    multi.name = "Multi";
    // Another type than the current one. The preset turns into a preset player that holds the
    // former instrument in part 1, instead of an instrument 2 that is merely labelled otherwise.
    mManager->SetCurrentPresetDataWithType(multi, JuceCorvaneLib::kPresetPlayerInstrumentType);
    const PresetData current = mManager->GetCurrentPreset();
    EXPECT_EQ(current.id.name, "Multi");
    EXPECT_EQ(current.id.instrumentType, JuceCorvaneLib::kPresetPlayerInstrumentType);
    EXPECT_EQ(current.GetPartInstrument(1), 2u);
}

//--- Saving -------------------------------------------------------------------

TEST_F(PresetManagerTest, SaveWritesTheUserBankWithoutTransientFields)
{
    PresetData record = Preset(1);
    record.id.restoredFromHostState = true;
    record.id.version = "1.0.0";
    // A name that contains the reserved marker stands for state that must not get into a preset
    // file.
    record.stringValues[std::string("x") + PresetData::kReservedStateMarker] = "state";
    ASSERT_TRUE(mManager->SavePreset(record, 0, true));
    // SavePreset takes the record by reference and strips it too, so the caller's copy matches the
    // file afterwards.
    EXPECT_FALSE(record.id.restoredFromHostState);
    EXPECT_EQ(record.stringValues.count(std::string("x") + PresetData::kReservedStateMarker), 0u);

    const std::string path = mFolder.Path() + "/presets/Trellion 3/User/Bank/P1";
    PresetData saved;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, saved, PresetData::kReadPlain));
    // The record said "1.0.0"; the version is set on saving and not taken over from the record.
    EXPECT_EQ(saved.GetVersion(), "3.0.0");
    EXPECT_NE(saved.id.timestamp, 0u);
    for (const auto& [name, value] : saved.stringValues)
        EXPECT_EQ(name.find(PresetData::kReservedStateMarker), std::string::npos) << name;
    EXPECT_EQ(mListener.mListChanged.load(), 1);
    EXPECT_EQ(mBrowser->mFilterRefills, std::vector<bool>{true}) << "the filter lists, then the result list";
    EXPECT_TRUE(mManager->PresetFileExists(saved.id));
    PresetData selected;
    ASSERT_TRUE(mManager->ReadSelectedPreset(saved.id, selected));
    EXPECT_EQ(selected.floatValues, saved.floatValues);
    EXPECT_EQ(mManager->GetLastSaveProblem(), "") << "written and listed";

    // Written, but the library refuses its row: saved, and the user is told.
    mBrowser->mListsSaves = false;
    // The fake browser now refuses the row. The save still gives true, because the file is
    // written, so a caller has to read GetLastSaveProblem after a success as well.
    PresetData unlisted = Preset(4);
    ASSERT_TRUE(mManager->SavePreset(unlisted, 0, true));
    EXPECT_EQ(mManager->GetLastSaveProblem(),
              "The preset was saved to " + mFolder.Path() + "/presets/Trellion 3/User/Bank/P4" +
                  ", but the preset library could not list it.");
}

TEST_F(PresetManagerTest, SaveAsInSoundDesignModeGoesToFactory)
{
    // Changes the target from the User to the Factory folder; bank and name stay as the record has
    // them.
    mManager->SetSoundDesignModeOn(true);
    ASSERT_TRUE(mManager->SavePresetAs(Preset(2)));
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path() + "/presets/Trellion 3/Factory/Bank/P2"));
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P2");
    EXPECT_FALSE(mManager->IsModified());
}

TEST_F(PresetManagerTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    const std::string path = Write(1);
    const std::string before = TempFolder::ReadFile(path);
    // Walks up from the User folder to mFolder itself and opens each level to other users, since
    // the save below runs without privileges and has to reach the bank. The bank folder then
    // becomes 0555: readable, but no file can be created or replaced in it.
    for (std::filesystem::path folder = std::filesystem::path(path).parent_path().parent_path();
         folder.string().size() >= mFolder.Path().size(); folder = folder.parent_path())
        ::chmod(folder.c_str(), 0755);
    ::chmod(std::filesystem::path(path).parent_path().c_str(), 0555);
    PresetData changed = Preset(1);
    changed.floatValues["Both"] = 0.9f;
    {
        // Root is not bound by permission bits, so the save could succeed if the tests run as
        // root. The scope is kept to this one call, and the checks after it run with the usual
        // rights.
        Corvane::Test::UnprivilegedScope unprivileged;
        EXPECT_FALSE(mManager->SavePreset(changed, 0, true));
    }
    // The old content has to be there whole, not truncated by an attempt that failed halfway.
    EXPECT_EQ(TempFolder::ReadFile(path), before);
    ::chmod(std::filesystem::path(path).parent_path().c_str(), 0755);
}

TEST_F(PresetManagerTest, ValidationRefusesUnsafeAndReservedNames)
{
    struct Case
    {
        const char* name;
        const char* pack;
    };
    const std::string reserved = JuceCorvaneLib::GetInstrumentTypeName(60) + " Factory";
    // Separators and ".." would lead out of the bank, empty parts would give no file or folder
    // name, and the last bank is reserved because it is an instrument type's name followed by "
    // Factory".
    for (const Case c : {Case{"../x", "Bank"}, Case{"a/b", "Bank"}, Case{"", "Bank"}, Case{"Name", ""},
                         Case{"Name", ".."}, Case{"Name", reserved.c_str()}})
    {
        SCOPED_TRACE(std::string(c.name) + " in " + c.pack);
        PresetDataId identity;
        identity.name = c.name;
        identity.pack = c.pack;
        const JuceCorvaneLib::PresetSaveValidation validation = mManager->ValidateSave(identity);
        EXPECT_FALSE(validation.ok);
        EXPECT_FALSE(validation.title.empty());
        EXPECT_FALSE(validation.message.empty());
    }
    // SavePreset has to refuse by itself, without a caller that asked ValidateSave first. From
    // User/Bank the name "../x" would lead to User/x, the path checked below.
    PresetData unsafe = Preset(1);
    unsafe.id.name = "../x";
    EXPECT_FALSE(mManager->SavePreset(unsafe, 0, true));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() + "/presets/Trellion 3/User/x"));
}

TEST_F(PresetManagerTest, TemporaryFolderIsWrittenAndRemoved)
{
    mManager->SetCurrentPreset(Preset(3));
    std::string path;
    ASSERT_TRUE(mManager->WriteCurrentPresetToTempFile(path));
    EXPECT_EQ(path, mFolder.Path() + "/presets/tmp/P3");
    // A further file in a subfolder, so that removing the manager's own file, or an empty folder,
    // would not be enough.
    mFolder.WriteFile("presets/tmp/deep/other", "x");
    EXPECT_TRUE(mManager->RemoveTemporaryFolder());
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() + "/presets/tmp"));
    // The folder is gone, so there is nothing left to remove, and the answer is false.
    EXPECT_FALSE(mManager->RemoveTemporaryFolder());
}

TEST(PresetManagerWithoutALibrary, EverySaveExportTemporaryFileAndUndoCleanUpIsRefusedNamingTheFolder)
{
    // The working folder stands for the host's: nothing may land there.
    const Corvane::Test::HomeWithoutLibrary home(Resources::GetInstance().GetModuleBaseName());
    juce::MessageManager::getInstance();
    VerboseLogSink log;
    FakePresetController controller;
    FakePresetParams params;
    // An empty root makes the manager look for the presets folder itself, which cannot be made in
    // this home. Root and product folder then stay empty, and a path built on them would be
    // relative to the working folder.
    PresetManager manager(&controller, &params, "");
    manager.SetPresetBrowserController(std::make_unique<RecordingBrowser>());
    manager.SetCurrentPreset(MakePreset("Current", "Bank"));
    ASSERT_EQ(manager.GetPresetsRoot(), "");
    ASSERT_EQ(manager.GetProductFolder(), "");
    // The text that each refusal has to contain: it names the folder, so the user can tell what is
    // wrong.
    const std::string cause = home.PresetsFolder() + " could not be made";
    EXPECT_NE(manager.DescribeMissingLibrary().find(cause), std::string::npos) << manager.DescribeMissingLibrary();

    struct Case
    {
        const char* name;
        std::function<bool()> run;
        /** What the caller is told; empty: the log says it. */
        std::function<std::string()> told;
    };
    const Corvane::Test::TempFolder elsewhere;
    const std::string pack = elsewhere / "out.bank";
    JuceCorvaneLib::ExportResult exported;
    std::string temporary;
    const auto lastSave = [&] { return manager.GetLastSaveProblem(); };
    // Four operations put the cause in the last save problem, the popup in its message and the
    // export in its error. The last three have no such answer: their second function is null, and
    // the cause is looked for in the log.
    const std::vector<Case> cases = {
        {"Save", [&] { PresetData record = MakePreset("Saved", "Bank"); return manager.SavePreset(record, 0, true); },
         lastSave},
        {"Save As", [&] { return manager.SavePresetAs(MakePreset("Saved As", "Bank")); }, lastSave},
        {"Save in a part", [&] { return manager.SavePresetWithIdentity(MakePreset("Part", "Bank"), 1, true); },
         lastSave},
        {"the save popup's check", [&] { return manager.ValidateSave(MakePreset("Checked", "Bank").id).ok; },
         [&] { return manager.ValidateSave(MakePreset("Checked", "Bank").id).message; }},
        {"export",
         [&] {
             // Kept outside the function, because the message is read from it afterwards; the case
             // therefore has to be run before it is asked what it told.
             exported = manager.ExportPresets(pack, {MakePreset("Exported", "Bank")});
             return exported.ok;
         },
         [&] { return exported.error; }},
        {"import", [&] {
             std::vector<PresetData> records{MakePreset("Imported", "Bank")};
             return manager.AddPresetsToDataBase(records, false);
         }, nullptr},
        {"the temporary file", [&] { return manager.WriteCurrentPresetToTempFile(temporary); }, nullptr},
        {"the undo's clean-up of the temporary folder", [&] { return manager.RemoveTemporaryFolder(); }, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a line from an earlier refusal cannot stand in for a missing
        // one.
        log.Clear();
        EXPECT_FALSE(c.run());
        const std::string told = c.told ? c.told() : std::string();
        if (c.told)
            EXPECT_NE(told.find(cause), std::string::npos) << told;
        else
            EXPECT_TRUE(log.Contains(cause)) << "the log names the folder";
    }
    // The path is given out only when the file was written, so a refused call leaves the caller's
    // string empty.
    EXPECT_TRUE(temporary.empty());
    EXPECT_FALSE(std::filesystem::exists(pack));

    // Undoing and redoing a preset load restores the presets and removes no
    // "tmp" of the working folder.
    UndoSystem history;
    // The change was made without temporary files, and the manager has no folder for them. Undo
    // and redo have to work on the presets alone: "Before" comes back, then "After".
    history.AddChange(std::make_unique<PresetUndoableChange>(manager, false, MakePreset("Before", "Bank"),
                                                             MakePreset("After", "Bank"), 0, "", "", "", false));
    history.Undo();
    ASSERT_TRUE(PumpUntil([&] { return !history.IsBusy(); }));
    EXPECT_EQ(manager.GetCurrentPresetId().name, "Before");
    history.Redo();
    ASSERT_TRUE(PumpUntil([&] { return !history.IsBusy(); }));
    EXPECT_EQ(manager.GetCurrentPresetId().name, "After");

    PresetData read;
    EXPECT_FALSE(manager.ReadSelectedPreset(MakePreset("Current", "Bank").id, read));
    EXPECT_FALSE(manager.PresetFileExists(MakePreset("Current", "Bank").id));
    // Compared with an empty list instead of asking for its size, so a failure shows the names of
    // what was written.
    EXPECT_EQ(home.WrittenInTheWorkingFolder(), std::vector<std::string>{});
}

//--- Controller, modes and events ---------------------------------------------

TEST_F(PresetManagerTest, EditMessagesAndTheModifiedSuffix)
{
    EXPECT_EQ(mManager->GetModifiedSuffix(), "");
    // Id 0xffffffff, which is -1 as an unsigned number, together with slot 0 and block -1 stands
    // for no particular parameter: the preset is marked as modified, but no edit message goes out.
    mManager->NotifyParameterModified(0xffffffffu, 0, -1);
    EXPECT_TRUE(mManager->IsModified());
    EXPECT_EQ(mManager->GetModifiedSuffix(), "*");
    EXPECT_TRUE(mListener.mEdits.empty()) << "(-1, 0, -1) only marks";

    mManager->NotifyParameterModified(5, 1, 3);
    // Counts as an edit of slot 0 without a block, so the listeners do hear it, as (0, -1).
    mManager->MarkModifiedFromHostState();
    EXPECT_EQ(mListener.mEdits, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 3}, {0, -1}}));
}

TEST_F(PresetManagerTest, AFloodOfEditsTellsTheListenersOnlyWhatTheyDoNotShowYet)
{
    using Edits = std::vector<std::pair<std::int32_t, std::int32_t>>;
    mManager->SetCurrentPreset(Preset(1));
    // 45 different parameters, all in slot 1 and block 3. The parameter's id is not part of the
    // message, so the first one tells everything, and the other 44 would repeat it.
    for (std::uint32_t id = 5; id < 50; ++id)
        mManager->NotifyParameterModified(id, 1, 3);
    EXPECT_EQ(mListener.mEdits, (Edits{{1, 3}})) << "the same slot and block again tell nothing new";

    mManager->NotifyParameterModified(7, 2, -1);
    mManager->NotifyParameterModified(8, 1, 3);
    // Only the last message is compared, not every one ever sent: (2, -1) came between, so (1, 3)
    // is told again.
    EXPECT_EQ(mListener.mEdits, (Edits{{1, 3}, {2, -1}, {1, 3}}));

    // From here each step makes the listeners' picture out of date in another way, and the same
    // edit is told once more each time: 4 after a save, 5 after another preset, 6 after a refresh,
    // 7 after a new listener.
    mManager->SetModified(false); // saved: the mark is gone
    mManager->NotifyParameterModified(8, 1, 3);
    EXPECT_EQ(mListener.mEdits.size(), 4u);

    mManager->SetCurrentPreset(Preset(2));
    mManager->NotifyParameterModified(8, 1, 3);
    EXPECT_EQ(mListener.mEdits.size(), 5u) << "another preset";

    mManager->RefreshListeners();
    mManager->NotifyParameterModified(8, 1, 3);
    EXPECT_EQ(mListener.mEdits.size(), 6u) << "another message came between";

    ThreadListener late;
    mManager->AddListener(&late);
    mManager->NotifyParameterModified(8, 1, 3);
    EXPECT_EQ(late.mEdits, (Edits{{1, 3}})) << "a listener added since has not heard it";
    // The new listener makes the message go to all of them again, so the old one hears a
    // repetition.
    EXPECT_EQ(mListener.mEdits.size(), 7u);
    // The listener is a local of this test, so it has to leave before it is destroyed while the
    // manager still lives.
    mManager->RemoveListener(&late);
}

TEST_F(PresetManagerTest, AHeldGuiHearsOfTheCurrentPresetAndTheListOnceWhenReleased)
{
    struct Widget : ThreadListener
    {
        // The one difference from mListener, which does not override this: the hold applies to
        // listeners that answer true.
        bool BelongsToGui() const override { return true; }
    } widget;
    mManager->AddListener(&widget);
    mManager->HoldGuiListeners(true);
    for (int i = 0; i < 3; ++i)
    {
        mManager->NotifyCurrentPresetChanged();
        mManager->PostMessageToListeners(IPresetManager::kMessagePresetListChanged);
    }
    // Edits are not held back, so the widget receives this one at once in spite of the hold.
    mManager->NotifyParameterModified(5, 1, 3);
    EXPECT_EQ(widget.Changes(), 0u);
    EXPECT_EQ(widget.mListChanged.load(), 0);
    EXPECT_EQ(widget.mEdits.size(), 1u) << "only the two messages are held";
    EXPECT_EQ(mListener.Changes(), 3u);
    EXPECT_EQ(mListener.mListChanged.load(), 3);

    // Three held notices of each kind become one, since a widget reads the current state anyway
    // and would only repeat its work.
    mManager->HoldGuiListeners(false);
    EXPECT_EQ(widget.Changes(), 1u);
    EXPECT_EQ(widget.mListChanged.load(), 1);
    EXPECT_EQ(mListener.Changes(), 3u) << "the catch-up is the widgets' alone";
    // Nothing was held since the last release, so releasing again tells nothing.
    mManager->HoldGuiListeners(false);
    EXPECT_EQ(widget.Changes(), 1u);

    mManager->HoldGuiListeners(true);
    mManager->NotifyCurrentPresetChanged();
    // Forgets the notice held by the line above. Ending the hold alone would deliver it to widgets
    // that are about to go.
    mManager->DropGuiHold();
    mManager->HoldGuiListeners(false);
    EXPECT_EQ(widget.Changes(), 1u) << "a GUI that goes hears nothing more";
    mManager->RemoveListener(&widget);
}

TEST_F(PresetManagerTest, UsageEventHasExactlyItsKeysAndIsLogged)
{
    mManager->RecordUsageEvent("Playlist", "Add", nlohmann::json("My list"), 1);
    mManager->AddUsageEvent("Preset", "Import Files");
    const nlohmann::json events = mManager->GetUsageData().at("Events");
    ASSERT_EQ(events.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& item : events[0].items())
        keys.push_back(item.key());
    // The JSON object keeps its keys in byte order, with capitals before small letters, so the
    // list does not depend on the order in which the event was filled.
    EXPECT_EQ(keys, (std::vector<std::string>{"Category", "Event", "content", "rev", "ts"}));
    EXPECT_EQ(events[0].at("content"), "My list");
    // Category, Event and ts remain: an argument not given leaves its key out, and no null is
    // stored for it.
    EXPECT_EQ(events[1].size(), 3u) << "no content and no revision when not given";
    EXPECT_TRUE(mLog.Contains("| stats | info | "));
}

TEST_F(PresetManagerTest, PresetLoadingFlagIsLogged)
{
    mManager->SetPresetLoading(true);
    EXPECT_TRUE(mLog.Contains("[Controller] set param PresetLoading to 1"));
    EXPECT_TRUE(mManager->IsPresetLoading());
    EXPECT_TRUE(mManager->IsLoadingPreset());
    mManager->SetPresetLoading(false);
    EXPECT_FALSE(mManager->IsBusyLoading());
}

TEST(PresetManagerWithoutControllerTest, AnswersTheDefaults)
{
    // Without a controller and a parameter set, questions get neutral answers, while the two calls
    // that must hand out an object throw instead.
    PresetManager manager(nullptr, nullptr, "/nonexistent");
    EXPECT_EQ(manager.GetUndoSystem(), nullptr);
    EXPECT_FALSE(manager.IsPresetLoading());
    EXPECT_FALSE(manager.GenerateDefaultMacros(1, std::nullopt));
    EXPECT_EQ(manager.GetInstrumentFullName(0), "Trellion 3");
    PresetData record;
    manager.GetCurrentPresetData(record);
    EXPECT_EQ(record, PresetData());
    EXPECT_THROW(manager.RequireParamWrapper(), Corvane::CException);
    EXPECT_THROW(manager.GetPresetBrowserController(), std::runtime_error);
}

/** Marker files in a temporary maker folder and user data folder. */
class SoundDesignMarkerTest : public ::testing::Test
{
protected:
    ScopedProductTree mTree;
    // Refers into mTree, which is therefore declared first.
    TempFolder& mFolder = mTree.Folder();
};

TEST_F(SoundDesignMarkerTest, MarkerFilesGiveTheModes)
{
    struct Case
    {
        const char* soundDesign; // null: no file
        bool validatorFile;
        bool offered;
        bool on;
        bool validator;
    };
    // The content decides only between "0" and the rest: an empty file turns the mode on as "1"
    // does, while "0" leaves it off but keeps the menu offered. The validator's file counts when
    // it stands alone; beside a sound design file holding "1" it has no effect.
    const Case cases[] = {
        {nullptr, false, false, false, false},
        {"0", false, true, false, false},
        {"1", false, true, true, false},
        {"", false, true, true, false},
        {nullptr, true, false, false, true},
        {"1", true, true, true, false},
    };
    const std::string maker = Resources::GetInstance().GetMakerFolder();
    // Stops before the folder is removed and filled below: with an empty name, the marker paths
    // would point into the working folder.
    ASSERT_FALSE(maker.empty());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.soundDesign ? c.soundDesign : "none") + (c.validatorFile ? " + validator" : ""));
        // A case without a file must not find the one that the case before it left.
        std::filesystem::remove_all(maker);
        if (c.soundDesign != nullptr)
            WriteFileAt(maker + "sounddesignmode.txt", c.soundDesign);
        if (c.validatorFile)
            WriteFileAt(maker + "validatormode.txt", "");
        // Built after the markers are in place, with a new manager for each case, so no mode is
        // carried over from the last one.
        PresetManager manager(nullptr, nullptr, mFolder / "presets");
        EXPECT_EQ(manager.IsSoundDesignerMenuOffered(), c.offered);
        EXPECT_EQ(manager.IsSoundDesignModeOn(), c.on);
        EXPECT_EQ(manager.IsSoundDesignMode(), c.on);
        EXPECT_EQ(manager.IsValidatorMode(), c.validator);
        EXPECT_EQ(manager.IsSoundDesignWindowOffered(), c.validator);
    }
}

TEST_F(SoundDesignMarkerTest, TurningTheModeOnWritesTheUsersMarker)
{
    PresetManager manager(nullptr, nullptr, mFolder / "presets");
    // The marker goes into this folder, so it has to exist before the mode is turned on.
    std::filesystem::create_directories(Resources::GetInstance().GetUserDataFolder());
    manager.SetSoundDesignModeOn(true);
    EXPECT_TRUE(manager.IsSoundDesignModeOn());
    EXPECT_EQ(TempFolder::ReadFile(Resources::GetInstance().GetUserDataFolder() + "sounddesignmode.txt"), "1");
    // Reads the files anew without the manager, so it shows what the next start would find and not
    // what this object remembers.
    EXPECT_TRUE(IPresetManager::ReadSoundDesignModeFlags().modeOn);
    manager.SetSoundDesignModeOn(false);
    EXPECT_FALSE(IPresetManager::ReadSoundDesignModeFlags().modeOn);
}

//--- Host-state path ----------------------------------------------------------

TEST_F(PresetManagerTest, HostStateWritesOnlyStateParametersAndSkipsUnknownNames)
{
    PresetData record = Preset(3);
    record.stringValues["Sample"] = "kick.wav";
    ASSERT_TRUE(mManager->LoadPresetData(record, PresetLoadRequest()));
    std::vector<std::uint32_t> written;
    for (const FakePresetParams::Write& write : mParams.Writes())
        written.push_back(write.id);
    // PresetOnly (id 1) lacks the state flag and is left out, and "Unknown" has no id at all. The
    // rest goes in by ascending id, the order in which the fake lists them.
    EXPECT_EQ(written, (std::vector<std::uint32_t>{0, 2, 0x80000000u}));
    EXPECT_EQ(mParams.ReadTargetValue(0)->GetFloat(), 0.3f);
    EXPECT_EQ(mManager->GetCurrentPresetId().name, "P3");
    EXPECT_EQ(mController.Steps().front(), "begin 0");
    EXPECT_EQ(mController.Steps().back(), "end");

    const PresetData live = mManager->GetParamWrapper()->GetCurrentRecord();
    // Still the default 0.5, although the record carried 0.03 for it.
    EXPECT_EQ(live.floatValues.at("PresetOnly"), 0.5f) << "untouched by the host state";
    EXPECT_EQ(live.stringValues.at("Sample"), "kick.wav");
}

TEST_F(PresetManagerTest, AStateSavedWhileAPresetIsAppliedAndThePresetEachTakeTheirOwnParameters)
{
    // A host saves the state from its thread while the preset's values go
    // in: the application is held after its first value, the state read,
    // then a preset saved from the same values; neither choice of
    // parameters leaks into the other.
    mParams.CloseGate();
    // Applied directly through the parameter wrapper with the preset's choice of parameters, on a
    // thread of its own, because the closed gate holds whoever writes.
    std::thread applying([this] {
        EXPECT_TRUE(mManager->GetParamWrapper()->ApplyPreset(Preset(4), 0, 0, JuceCorvaneLib::ParamSelection::kPreset));
    });
    // Waits without pumping: the write is held on the other thread, and no message is needed to
    // get there.
    ASSERT_TRUE(WaitUntil([this] { return mParams.IsHeldAtGate(); }));
    PresetData state;
    // Runs to its end while the write is held, because the fake gives its mutex back during the
    // wait. The state's choice of parameters is thus made in the middle of the preset's
    // application.
    std::thread host([&] { state = PresetManagerStateAdapter(*mManager).GetPresetDataWithLiveValues(0); });
    host.join();
    mParams.OpenGate();
    applying.join();

    std::vector<std::uint32_t> written;
    for (const FakePresetParams::Write& write : mParams.Writes())
        written.push_back(write.id);
    // Had the state's choice leaked in, 0 and 2 would stand here. "Sample" is missing because this
    // preset carries no value for it.
    EXPECT_EQ(written, (std::vector<std::uint32_t>{0, 1})) << "the preset's parameters, not the state's";
    EXPECT_EQ(state.floatValues.count("StateOnly"), 1u) << "the state's parameters, not the preset's";
    EXPECT_EQ(state.floatValues.count("PresetOnly"), 0u);
    PresetData saved;
    mManager->GetCurrentPresetData(saved);
    EXPECT_EQ(saved.floatValues.count("StateOnly"), 0u) << "a preset saved after a state holds the preset's";
    // P4 carries 4 / 100 for this parameter, so the saved preset holds the value just applied and
    // not the default 0.5.
    EXPECT_FLOAT_EQ(saved.floatValues.at("PresetOnly"), 0.04f);
}

TEST_F(PresetManagerTest, StoppingTheWorkerRunsTheLastQueuedPassFirst)
{
    mManager->LoadPreset(Request(Write(7), 1));
    // No message has been pumped since the request, so the load may not even have begun. The stop
    // has to serve it before the worker ends, handing its values to this thread on the way; P7's
    // 0.7 is therefore in place when the call returns.
    mManager->StopWorker();
    EXPECT_FALSE(mManager->GetAsyncLoader().IsRunning());
    EXPECT_EQ(BothValues(), std::vector<float>{0.7f});
}

} // namespace
} // namespace Corvane::WrapperLib::Test
