// The plug-in's own message thread, as in a host that never opens the
// editor: no test thread ever runs the GUI library's dispatch loop, yet
// timers and posted messages run.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/ThreadNames.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/MessageThreadHandOff.h"
#include "wrapperlib/src/VST3/PluginEntryPoints.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include <juce_events/juce_events.h>
#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Corvane::WrapperLib::Test
{
namespace
{
using Corvane::Test::CountThreadsNamed;
using Corvane::Test::WaitUntil;

/** The module as a host enters it (InitDll) while alive. */
class EnteredModule
{
public:
    EnteredModule() { InitDll(); }
    ~EnteredModule() { ExitDll(); }
    EnteredModule(const EnteredModule&) = delete;
    EnteredModule& operator=(const EnteredModule&) = delete;
};

std::size_t MessageThreads()
{
    return CountThreadsNamed(PluginMessageThread::kThreadName);
}

/** Posts work to the message thread; the id of the thread that ran it. */
std::thread::id RunPosted()
{
    auto ran = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> id = ran->get_future();
    juce::MessageManager::callAsync([ran] { ran->set_value(std::this_thread::get_id()); });
    return id.wait_for(std::chrono::seconds(30)) == std::future_status::ready ? id.get() : std::thread::id();
}

TEST(PluginMessageThread, RunsWhileAnEnteredModuleHasInstancesAndYieldsToAHostRunLoop)
{
    const juce::ScopedJuceInitialiser_GUI library; // the message manager a first instance makes
    PluginMessageThread::Acquire();
    EXPECT_FALSE(PluginMessageThread::IsRunning()) << "a module no host entered runs no thread";
    PluginMessageThread::Release();

    {
        const EnteredModule entered;
        PluginMessageThread::Acquire();
        ASSERT_TRUE(PluginMessageThread::IsRunning());
        EXPECT_EQ(MessageThreads(), 1u);
        EXPECT_FALSE(PluginMessageThread::IsOnMessageThread());
        const std::thread::id worker = RunPosted();
        EXPECT_NE(worker, std::thread::id());
        EXPECT_NE(worker, std::this_thread::get_id());
        {
            const PluginMessageThread::ScopedLock lock;
            EXPECT_TRUE(PluginMessageThread::IsOnMessageThread()) << "the lock holder acts for it";
        }

        // A second instance shares it; the last release joins it.
        PluginMessageThread::Acquire();
        PluginMessageThread::Release();
        EXPECT_TRUE(PluginMessageThread::IsRunning());

        // A host's run loop takes over, and gives back.
        PluginMessageThread::BeginHostRunLoop();
        EXPECT_FALSE(PluginMessageThread::IsRunning());
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
        PluginMessageThread::EndHostRunLoop();
        EXPECT_TRUE(PluginMessageThread::IsRunning());
        EXPECT_NE(RunPosted(), std::this_thread::get_id());

        PluginMessageThread::Release();
        EXPECT_FALSE(PluginMessageThread::IsRunning());
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread()) << "the releasing thread";
        EXPECT_TRUE(WaitUntil([] { return MessageThreads() == 0; }));

        PluginMessageThread::Acquire();
        EXPECT_TRUE(PluginMessageThread::IsRunning());
    }
    // The module's last exit joins it, whatever the instances.
    EXPECT_FALSE(PluginMessageThread::IsRunning());
    EXPECT_TRUE(WaitUntil([] { return MessageThreads() == 0; }));
    PluginMessageThread::Release();
}

/** The product instrument in a host that entered the module, initialised
    (which starts the thread) and never pumping the GUI library. */
class NoEditorHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRig.IsReady());
        ASSERT_TRUE(PluginMessageThread::IsRunning());
        ASSERT_FALSE(PluginMessageThread::IsOnMessageThread());
    }

    BaseController& Controller() { return mRig.Controller(); }
    /** A read of the controller's values while the message thread waits. */
    float Value(std::uint32_t id)
    {
        const PluginMessageThread::ScopedLock lock;
        return Controller().GetParamFloatValue(id);
    }

    EnteredModule mEntered;
    ProductInstrumentRig mRig;
};

TEST_F(NoEditorHost, NoteActivityReachesItsParameter)
{
    const auto midiEvent = Controller().GetWellKnownParamIdByName("MidiEvent", 0);
    ASSERT_TRUE(midiEvent);
    EXPECT_EQ(Value(*midiEvent), 0.0f);
    ASSERT_TRUE(mRig.Block(false)); // the note starts
    EXPECT_TRUE(WaitUntil([&] { return Value(*midiEvent) == 1.0f; })) << "the 20 ms drain runs";
}

TEST_F(NoEditorHost, OscillatorsAGroupSetFollowItInThePlugInsOwnValues)
{
    const auto group = ProductInstrumentRig::ParamId("OscGroup2_Coarse");
    ASSERT_TRUE(group);
    std::vector<std::uint32_t> oscillators;
    for (const char* name : {"Osc4_Coarse", "Osc5_Coarse", "Osc6_Coarse", "Osc7_Coarse"})
        oscillators.push_back(ProductInstrumentRig::ParamId(name).value_or(kNoParamId));
    const float untouched = Value(oscillators[3]);
    const float coarse = 17.0f / 24.0f; // an item of the list
    ASSERT_NE(Value(oscillators[0]), coarse);

    ASSERT_TRUE(mRig.Automate({{*group, coarse}}));
    ASSERT_TRUE(mRig.Block(false)); // the engine's report goes out with the next block's end
    EXPECT_TRUE(WaitUntil([&] {
        return std::fabs(Value(oscillators[0]) - coarse) < 1e-4f && std::fabs(Value(oscillators[1]) - coarse) < 1e-4f &&
               std::fabs(Value(oscillators[2]) - coarse) < 1e-4f;
    })) << Value(oscillators[0]) << " " << Value(oscillators[1]) << " " << Value(oscillators[2]);
    EXPECT_EQ(Value(oscillators[3]), untouched) << "the next group's oscillator";
}

/** Counts the preset manager's notifications, which are posted. */
class PresetChanges : public JuceCorvaneLib::IPresetManager::IListener
{
public:
    void OnCurrentPresetChanged() override { ++mChanges; }
    std::atomic<int> mChanges{0};
};

TEST_F(NoEditorHost, APresetLoadOnTheWorkerAndAHostStateFromAnotherThreadFinish)
{
    JuceCorvaneLib::IPresetManager& presets = *Controller().GetPresetManager();
    PresetChanges changes;
    {
        const PluginMessageThread::ScopedLock lock;
        presets.AddListener(&changes);
    }
    const auto volume = GetParamIdFromName(Controller().GetSlotInstrument(0), 0, "Amp1_Level");
    ASSERT_TRUE(volume);

    // A preset file with the volume at 0.2, loaded on the loader's worker.
    auto saved = Steinberg::owned(new Steinberg::MemoryStream);
    ASSERT_EQ(Controller().getState(saved), Steinberg::kResultOk);
    JuceCorvaneLib::PresetData preset;
    JuceCorvaneLib::PresetArchive::Read(std::string(saved->getData(), static_cast<std::size_t>(saved->getSize())),
                                        preset);
    preset.floatValues["Amp1_Level"] = 0.2f;
    const std::string path = JuceCorvaneLib::GetPresetsFolder() + "Trellion 3/User/Bank/Quiet";
    ASSERT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(path, preset));
    JuceCorvaneLib::PresetLoadRequest request;
    request.path = path;
    request.async = 1;
    presets.LoadPreset(request);
    EXPECT_TRUE(WaitUntil([&] {
        const PluginMessageThread::ScopedLock lock;
        return presets.GetCurrentPresetId().name == "Quiet" &&
               !static_cast<PresetManager&>(presets).IsFinishingApplication() && changes.mChanges.load() >= 1;
    })) << "the worker's application finishes on the message thread";
    EXPECT_FLOAT_EQ(Value(*volume), 0.2f);

    // A host state set from a thread of the host's: in place when the call
    // returns, its notification posted.
    preset.floatValues["Amp1_Level"] = 0.6f;
    preset.id.name = "Restored";
    const std::string state = JuceCorvaneLib::PresetArchive::Write(preset);
    const int before = changes.mChanges.load();
    std::thread host([&] {
        auto stream = Steinberg::owned(new Steinberg::MemoryStream);
        stream->write(const_cast<char*>(state.data()), static_cast<Steinberg::int32>(state.size()), nullptr);
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ(Controller().setState(stream), Steinberg::kResultOk);
        EXPECT_FLOAT_EQ(static_cast<float>(Controller().getParamNormalized(*volume)), 0.6f);
    });
    host.join();
    EXPECT_TRUE(WaitUntil([&] { return changes.mChanges.load() > before; }));
    {
        const PluginMessageThread::ScopedLock lock;
        EXPECT_EQ(presets.GetCurrentPresetId().name, "Restored");
        presets.RemoveListener(&changes);
    }
}

TEST_F(NoEditorHost, WorkHandedToTheMessageThreadRunsThereOrInItsWaitAndCanBeGivenUp)
{
    MessageThreadHandOff handOff;
    const auto never = [] { return false; };

    // Posted: the plug-in's message thread runs it; its failure comes back.
    std::atomic<bool> ranThere{false};
    std::thread worker([&] {
        EXPECT_TRUE(handOff.Run([&] { ranThere = PluginMessageThread::IsOnMessageThread(); }, never));
        EXPECT_THROW(handOff.Run([] { throw std::runtime_error("refused"); }, never), std::runtime_error);
    });
    worker.join();
    EXPECT_TRUE(ranThere.load());

    {
        // The message thread waits for the worker: it serves the work in its wait.
        const PluginMessageThread::ScopedLock lock;
        std::atomic<bool> done{false};
        const std::thread::id self = std::this_thread::get_id();
        std::thread waiting([&] {
            EXPECT_TRUE(handOff.Run([&] { ranThere = std::this_thread::get_id() == self; }, never));
            done = true;
        });
        ranThere = false;
        EXPECT_TRUE(WaitUntil([&] { return handOff.RunWaiting(); }));
        waiting.join();
        EXPECT_TRUE(done.load());
        EXPECT_TRUE(ranThere.load());

        // A stop before the message thread took it: given up, never run.
        std::atomic<bool> stop{false};
        std::atomic<bool> ran{false};
        std::thread stopped([&] {
            EXPECT_FALSE(handOff.Run([&] { ran = true; }, [&] { return stop.load(); }));
        });
        stop = true;
        stopped.join();
        EXPECT_FALSE(handOff.RunWaiting());
        EXPECT_FALSE(ran.load());
    }
}

TEST_F(NoEditorHost, AnEngineSwappedOutIsRetiredByTheTimer)
{
    PlugInsManager& manager = *Controller().GetPlugInsManager();
    {
        const PluginMessageThread::ScopedLock lock;
        ASSERT_TRUE(manager.PutProcessorInstanceInSlot(manager.mStagedSlots[0], 0, Controller().GetSlotInstrument(0)));
        ASSERT_TRUE(manager.SetUpPluginSlot(manager.mStagedSlots[0]));
        manager.mTransitionKind = 1;
        Controller().GetLoadingSet().GetSlot(0).mEngineChangePending = true;
    }
    const PlugInHandler* oldEngine = manager.mActiveSlots[0].mHandler.get();
    const PlugInHandler* newEngine = manager.mStagedSlots[0].mHandler.get();
    ASSERT_NE(newEngine, nullptr);

    // The host's audio thread plays on; mode 1 swaps at the next note.
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        for (int block = 0; !stop.load(); ++block)
        {
            if (block % 50 == 0)
                mRig.NoteAgain();
            mRig.Block(false);
            blocks.fetch_add(1);
        }
    });
    // The loader's calls, as a preset load makes them: the swap (each pause
    // of its wait lasts one audio block), then the slot held for the values
    // and handed back, which lets the audio thread serve the new engine.
    mRig.Rig().mOnWaitPause = [&] {
        const long seen = blocks.load();
        WaitUntil([&] { return blocks.load() > seen; });
    };
    Controller().SwapSlotEngine(0, 2, 1);
    mRig.Rig().mOnWaitPause = nullptr;
    Controller().LockSlotsForLoad(true, 0);
    Controller().LockSlotsForLoad(false, 0);
    int swapState = -1;
    bool swapped = false;
    bool previousHeld = true;
    const bool retired = WaitUntil([&] {
        const PluginMessageThread::ScopedLock lock;
        swapState = Controller().GetSlotTransitions().SwapState(0);
        swapped = manager.mActiveSlots[0].mHandler.get() == newEngine;
        previousHeld = manager.mPreviousSlots[0].HoldsEngine();
        return swapState == 0 && swapped && !previousHeld;
    });
    stop = true;
    audio.join();
    EXPECT_TRUE(retired) << "the timer returned the old engine without anyone pumping (swap state " << swapState
                         << ", new engine active " << swapped << ", old engine held " << previousHeld << ", "
                         << blocks.load() << " blocks)";
    EXPECT_NE(oldEngine, newEngine);
}

/** Runs what waits in the message queue, on a thread that is the message thread. */
void PumpMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue(true))
    {
    }
}

TEST_F(NoEditorHost, HostValuesNeverWaitForTheMessageThreadAndAllReachTheState)
{
    std::vector<std::uint32_t> ids;
    for (const char* name : ProductInstrumentRig::kAutomated)
        if (const auto id = GetParamIdFromName(Controller().GetSlotInstrument(0), 0, name))
            ids.push_back(*id);
    ASSERT_EQ(ids.size(), 4u);

    // The message thread is busy until the host's calls are done: none of
    // them may wait for it.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    juce::MessageManager::callAsync([released] { released.wait(); });
    std::vector<double> last(ids.size());
    auto calls = std::async(std::launch::async, [&] {
        const Corvane::Test::ScopedCountingThread counting;
        bool readBack = true;
        for (int call = 0; call < 100000; ++call)
        {
            const std::size_t which = static_cast<std::size_t>(call) % ids.size();
            last[which] = static_cast<double>((call * 7919) % 1000) / 1000.0;
            Controller().setParamNormalized(ids[which], last[which]);
            readBack = readBack && Controller().getParamNormalized(ids[which]) == last[which];
        }
        return std::make_tuple(readBack, counting.Allocations(), counting.Locks());
    });
    const bool done = calls.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    release.set_value();
    ASSERT_TRUE(done) << "a host call waited for the message thread";
    const auto [readBack, allocations, locks] = calls.get();
    EXPECT_TRUE(readBack) << "the host reads back what it set";
    // The one post that wakes the held message thread; nothing per call.
    EXPECT_LE(allocations, 4);
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_LE(locks, 8);
    }

    auto saved = Steinberg::owned(new Steinberg::MemoryStream);
    ASSERT_EQ(Controller().getState(saved), Steinberg::kResultOk);
    JuceCorvaneLib::PresetData state;
    JuceCorvaneLib::PresetArchive::Read(std::string(saved->getData(), static_cast<std::size_t>(saved->getSize())),
                                        state);
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        SCOPED_TRACE(ProductInstrumentRig::kAutomated[i]);
        EXPECT_FLOAT_EQ(state.floatValues[ProductInstrumentRig::kAutomated[i]], static_cast<float>(last[i]));
        EXPECT_FLOAT_EQ(Value(ids[i]), static_cast<float>(last[i]));
    }
}

/** The saved state with Master Tune at 0.151438, and its id. */
std::pair<std::string, std::uint32_t> TuneState(BaseController& controller)
{
    const auto tune = GetParamIdFromName(controller.GetSlotInstrument(0), 0, "Global_MasterTune");
    EXPECT_TRUE(tune);
    controller.setParamNormalized(*tune, 0.151438);
    auto saved = Steinberg::owned(new Steinberg::MemoryStream);
    EXPECT_EQ(controller.getState(saved), Steinberg::kResultOk);
    return {std::string(saved->getData(), static_cast<std::size_t>(saved->getSize())), *tune};
}

void Restore(BaseController& controller, const std::string& bytes)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), nullptr);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(controller.setState(stream), Steinberg::kResultOk);
}

TEST_F(NoEditorHost, ARestoreWinsOverEveryValueABackgroundThreadSetBeforeIt)
{
    const auto [saved, tune] = TuneState(Controller());
    int wrong = 0;
    for (int round = 0; round < 1000; ++round)
    {
        std::thread background([&, round] { Controller().setParamNormalized(tune, 0.5 + (round % 500) / 1000.0); });
        background.join();
        Restore(Controller(), saved);
        wrong += std::fabs(Controller().getParamNormalized(tune) - 0.151438) > 1e-6 ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_NEAR(Value(tune), 0.151438f, 1e-6f);
}

TEST_F(NoEditorHost, WithTheHostsRunLoopARestoreStillWinsOverValuesSetBeforeIt)
{
    // An open editor runs the messages through the host's run loop: here
    // the test thread's.
    const auto [saved, tune] = TuneState(Controller());
    PluginMessageThread::BeginHostRunLoop();
    for (int round = 0; round < 20; ++round)
    {
        std::thread background([&, round] { Controller().setParamNormalized(tune, 0.6 + round / 100.0); });
        background.join();
        Restore(Controller(), saved);
        PumpMessages();
        EXPECT_NEAR(Controller().GetParamFloatValue(tune), 0.151438f, 1e-6f) << "round " << round;
    }
    // A value set after the restore is applied.
    std::thread after([&] { Controller().setParamNormalized(tune, 0.9); });
    after.join();
    PumpMessages();
    EXPECT_FLOAT_EQ(Controller().GetParamFloatValue(tune), 0.9f);
    PluginMessageThread::EndHostRunLoop();
}

/** Runs on the message thread and counts its ticks. */
class ProbeTimer : public juce::Timer
{
public:
    ~ProbeTimer() override { stopTimer(); }
    std::atomic<int> mTicks{0};

private:
    void timerCallback() override { ++mTicks; }
};

bool TimerRunning(BaseController& controller, int timer)
{
    const PluginMessageThread::ScopedLock lock;
    return static_cast<RigController&>(controller).IsControllerTimerRunning(timer);
}

// A host closing a project terminates its last instance, opens the next
// project and only later releases the old instance. The old one's timers
// were queued in the GUI library's timer thread: if the library had shut
// down at the old one's terminate, the next instance's start would make a
// new timer thread, and the old timers' removal would use their stale
// places in its queue, corrupting the heap.
TEST(HostReleasingLate, AnInstanceReleasedAfterTheNextOneStartedLeavesTheLibraryAndItsTimersWhole)
{
    constexpr int kTimer = BaseControllerMessageListener::kPreviewCleanupTimer;
    const EnteredModule entered;
    ProductInstrumentRig first;
    ASSERT_TRUE(first.IsReady());
    {
        // A duty still pending when the host terminates.
        const PluginMessageThread::ScopedLock lock;
        first.Rig().StartControllerTimer(kTimer, 60000);
    }
    ASSERT_TRUE(TimerRunning(first.Controller(), kTimer));
    std::unique_ptr<BaseController> old = first.TakeTerminated();
    EXPECT_FALSE(PluginMessageThread::IsRunning()) << "the last instance's terminate joins the message thread";
    EXPECT_NE(juce::MessageManager::getInstanceWithoutCreating(), nullptr)
        << "the library stays while a terminated instance exists";
    EXPECT_FALSE(TimerRunning(*old, kTimer)) << "a terminated instance runs no timer";

    {
        ProductInstrumentRig next;
        ASSERT_TRUE(next.IsReady());
        ProbeTimer probe;
        {
            const PluginMessageThread::ScopedLock lock;
            next.Rig().StartControllerTimer(kTimer, 60000);
            probe.startTimer(1);
        }
        old.reset();
        EXPECT_TRUE(WaitUntil([&] { return probe.mTicks.load() > 0; })) << "the timers run on";
        EXPECT_TRUE(TimerRunning(next.Controller(), kTimer));
        {
            const PluginMessageThread::ScopedLock lock;
            probe.stopTimer();
            next.Rig().StopControllerTimer(kTimer);
        }
        for (int block = 0; block < 20; ++block)
            ASSERT_TRUE(next.Block(false));
    }
    // A third instance queues its timers in what the others left.
    ProductInstrumentRig third;
    ASSERT_TRUE(third.IsReady());
    ASSERT_TRUE(third.Block(false));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
