// The preset loader alone, over fakes of the manager's side (the library's
// manager and IPresetLoadTarget) and of the controller: what one load hands
// to the manager, in which order and on which thread.

#include "wrapperlib/src/VST3/tests/PresetManagerTestSupport.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/IPresetLoadTarget.h"
#include "wrapperlib/src/VST3/MessageThreadHandOff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::ParamSelection;
using JuceCorvaneLib::PresetLoadOutcome;
using JuceCorvaneLib::Test::MakePreset;
using JuceCorvaneLib::Test::WritePreset;
using Corvane::Test::TempFolder;

/** What the manager's side heard of a load, with the thread it heard it on. */
class LoadLog
{
public:
    // Text and thread id go in under one lock, so index i of both lists always belongs to the same
    // call, even when the worker and the test thread log at once.
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEntries.push_back(entry);
        mThreads.push_back(std::this_thread::get_id());
    }
    // Hands out a copy, so a caller can compare it while another thread may still add. Entries and
    // Threads lock separately, so the two copies line up only when nothing is logged between the
    // calls.
    std::vector<std::string> Entries() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEntries;
    }
    std::vector<std::thread::id> Threads() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mThreads;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mEntries;
    std::vector<std::thread::id> mThreads;
};

/** Logs the values of each preset applied. */
class LoggingWrapper : public JuceCorvaneLib::IPresetParamWrapper
{
public:
    explicit LoggingWrapper(LoadLog& log) : mLog(log) {}
    bool ApplyPreset(const PresetData& record, std::int32_t, std::int32_t, ParamSelection) override
    {
        mLog.Add("values " + record.id.name);
        return true;
    }
    PresetData GetPresetDataWithLiveValues(const PresetData& record, std::int32_t, ParamSelection) override
    {
        return record;
    }
    PresetData GetCurrentRecord() override { return {}; }
    bool LoadParameter(const PresetData&, std::uint32_t, ParamSelection) override { return true; }
    bool StoreParameter(PresetData&, std::uint32_t, ParamSelection) override { return true; }
    std::string GetParamName(std::uint32_t) const override { return {}; }
    std::string GetParamIdName(std::uint32_t) const override { return {}; }
    std::int32_t GetParamPart(std::uint32_t) const override { return 0; }
    std::vector<std::uint32_t> GetParamIds(std::int32_t) const override { return {}; }

private:
    LoadLog& mLog;
};

/** The manager as the loader reaches it: applies a prepared preset by the
    loader's step, as the plug-in's manager does, and hands work to the
    test's (message) thread. */
class FakeLoadTarget : public JuceCorvaneLib::IPresetManager, public IPresetLoadTarget
{
public:
    explicit FakeLoadTarget(LoadLog& log) : IPresetManager(nullptr), mLog(log), mWrapper(log) {}

    // Runs on the thread the loader calls from, so the "handed" entry carries that thread's id. A
    // LoadStep result of 1 is reported as false, any other result as true.
    bool ApplyPreparedPreset(PresetData& preset, const PresetLoadRequest& request) override
    {
        mLog.Add("handed " + preset.id.name);
        return mAsyncLoader->LoadStep(preset, request) != 1;
    }
    bool IsPresetLoading() const override { return mLoading.load(); }
    void SetPresetLoading(bool loading) override
    {
        mLoading.store(loading);
        mLog.Add(loading ? "loading on" : "loading off");
    }

    // The work needs the message thread, which here is the test thread pumping in PumpUntil. The
    // predicate reads mStopping afresh at each call, so a wait can learn that the rig is going
    // down.
    bool RunOnMessageThreadAndWait(const std::function<void()>& work) override
    {
        return mHandOff.Run(work, [this] { return mStopping.load(); });
    }
    // Yields instead of sleeping, so waits add no fixed delay to the tests.
    void WaitPause() const override { std::this_thread::yield(); }
    /** Nothing is posted in these loads: no request is dropped. */
    void PostToMessageThread(std::function<void()> work) override { work(); }
    void FinishApplication() override { mLog.Add("finish"); }
    bool IsFinishingApplication() const override { return false; }
    bool IsApplyingBesideRunningLoad() const override { return false; }
    void MakeAppliedPresetCurrent(const PresetData& preset, std::uint32_t, const std::string&) override
    {
        mLog.Add("current " + preset.id.name);
    }
    JuceCorvaneLib::IPresetParamWrapper* GetParamWrapper() const override { return &mWrapper; }
    // The base is named explicitly here and in the forwards below; an unqualified call would find
    // this override again and recurse without end.
    void SetLoadBank(std::int32_t bank) override { IPresetManager::SetLoadBank(bank); }
    bool IsModified() const override { return IPresetManager::IsModified(); }
    void SetModified(bool modified) override { IPresetManager::SetModified(modified); }
    void NotifyParameterModified(std::uint32_t id, std::uint32_t slot, std::int32_t block) override
    {
        IPresetManager::NotifyParameterModified(id, slot, block);
    }

    // Set by LoaderRig once the loader exists, as the loader's constructor itself needs this
    // target. It must be set before the first load, because ApplyPreparedPreset uses it unchecked.
    AsyncPresetLoader* mAsyncLoader = nullptr;
    std::atomic<bool> mStopping{false};

private:
    LoadLog& mLog;
    // Mutable because GetParamWrapper is const yet hands out a non-const pointer.
    mutable LoggingWrapper mWrapper;
    std::atomic<bool> mLoading{false};
    MessageThreadHandOff mHandOff;
};

/** A restore is asked once restored is set, or while the slot falls
    silent when restoresDuringFade is. */
class RestoringController : public FakePresetController
{
public:
    bool IsOvertakenByRestore(std::uint64_t) const override { return mRestored.load(); }
    // The base wait comes first and the restore is flagged only after it. A load that found no
    // restore when it began therefore meets one after the fade, with the slot already silent.
    void WaitForSlotSilence(std::uint32_t slot) override
    {
        FakePresetController::WaitForSlotSilence(slot);
        if (mRestoresDuringFade)
            mRestored.store(true);
    }

    std::atomic<bool> mRestored{false};
    // A plain bool, unlike mRestored, so it has to be set before the load starts and left alone
    // while it runs.
    bool mRestoresDuringFade = false;
};

/** A loader over the fakes, with a message loop on the test thread. */
struct LoaderRig
{
    LoaderRig() { target.mAsyncLoader = &loader; }
    ~LoaderRig()
    {
        // The flag goes up before Stop: from here on this thread no longer pumps messages, so a
        // hand-off still waiting for it can end only by seeing mStopping.
        target.mStopping.store(true);
        loader.Stop();
    }

    /** Loads the preset on the worker and waits until its asker heard how
        it ended and the worker is idle again. */
    PresetLoadOutcome LoadOnTheWorker(const TempFolder& folder, const std::string& name)
    {
        PresetLoadRequest request;
        request.path = WritePreset(folder, MakePreset(name, "Bank"));
        request.instrumentType = 2;
        request.async = 1;
        std::optional<PresetLoadOutcome> outcome;
        request.done = [this, &outcome](PresetLoadOutcome ended) {
            log.Add("done");
            outcome = ended;
        };
        loader.Load(request);
        // Pumping is what lets the handed-over work run on this thread. The outcome alone is not
        // enough to wait for: done may be called while the worker's pass is still under way, and
        // the tests read the log, steps and counts right afterwards.
        EXPECT_TRUE(PumpUntil([&] { return outcome.has_value() && !loader.HasPassUnderWay(); }));
        // With no outcome reported this gives kFailed, which neither test expects, so a lost done
        // call also fails the caller's comparison.
        return outcome.value_or(PresetLoadOutcome::kFailed);
    }

    // Declaration order matters: the target keeps a reference to the log, and the loader is built
    // over target and controller. Destruction runs backwards, so the loader goes first, while
    // everything it uses still exists.
    LoadLog log;
    RestoringController controller;
    FakeLoadTarget target{log};
    AsyncPresetLoader loader{target, target, &controller};
};

class AsyncPresetLoaderTest : public ::testing::Test
{
protected:
    // JUCE takes the thread that first creates the MessageManager as the message thread, so this
    // makes the test thread the one that serves the loader's hand-offs.
    static void SetUpTestSuite() { juce::MessageManager::getInstance(); }
    static void TearDownTestSuite() { juce::MessageManager::deleteInstance(); }

    TempFolder mFolder;
};

TEST_F(AsyncPresetLoaderTest, ALoadIsHandedOverAndAppliedOnceOnTheMessageThreadInOrder)
{
    LoaderRig rig;
    EXPECT_EQ(rig.LoadOnTheWorker(mFolder, "P1"), PresetLoadOutcome::kApplied);

    const std::vector<std::string> entries = rig.log.Entries();
    EXPECT_EQ(entries, (std::vector<std::string>{"handed P1", "loading on", "values P1", "current P1", "loading off",
                                                 "finish", "done"}));
    const std::vector<std::thread::id> threads = rig.log.Threads();
    // Fatal on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(threads.size(), entries.size());
    EXPECT_NE(threads.front(), std::this_thread::get_id()) << "prepared and handed over on the worker";
    // Starts at 1 because entry 0, "handed P1", is the one logged on the worker.
    for (std::size_t i = 1; i < threads.size(); ++i)
        EXPECT_EQ(threads[i], std::this_thread::get_id()) << entries[i] << " on the message thread";
    EXPECT_EQ(rig.loader.GetStepCount(IPresetLoadObserver::kApplied), 1);
    const std::vector<std::string> steps = rig.controller.Steps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "lock 0"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "unlock 0"), 1) << "the slot is given back";
}

TEST_F(AsyncPresetLoaderTest, ALoadOvertakenByARestoreBeforeItLandsAppliesNothing)
{
    struct Case
    {
        const char* name;
        bool restoredBefore;
        bool restoresDuringFade;
        std::vector<std::string> controllerSteps;
    };
    // In the first row the restore is there from the start, so the steps go from "begin 0"
    // straight to "end", with no silence or lock. In the second it arrives during the silence
    // wait, so slot 0 is still locked and must be unlocked again.
    const Case cases[] = {
        {"restored before it is served", true, false, {"begin 0", "end"}},
        {"restored while the slot falls silent",
         false,
         true,
         {"begin 0", "silence 0", "lock 0", "unlock 0", "end"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh rig per case, so the log, the controller's steps and the applied count all start
        // empty.
        LoaderRig rig;
        rig.controller.mRestored = c.restoredBefore;
        rig.controller.mRestoresDuringFade = c.restoresDuringFade;

        EXPECT_EQ(rig.LoadOnTheWorker(mFolder, "P2"), PresetLoadOutcome::kSuperseded);
        // Both cases reach the manager before the load is dropped, hence "handed P2"; "finish" and
        // "done" still follow, so the asker hears of a superseded load too.
        EXPECT_EQ(rig.log.Entries(), (std::vector<std::string>{"handed P2", "finish", "done"}))
            << "no values, no current preset, no loading mark";
        EXPECT_EQ(rig.loader.GetStepCount(IPresetLoadObserver::kApplied), 0);
        // Its fade stays: the restore's own application makes the slot play again.
        EXPECT_EQ(rig.controller.Steps(), c.controllerSteps) << "the slot is given back, still silent";
    }
}

} // namespace
} // namespace Corvane::WrapperLib::Test
