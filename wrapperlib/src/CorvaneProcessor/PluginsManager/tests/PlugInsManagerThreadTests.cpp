// The engine cache and the disposal thread, the slot locks between loader
// and audio thread, and the audio thread's read-back of engine values.

#include "PluginsManagerTestSupport.h"

#include "testsupport/ScopedCountingThread.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include <thread>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{
// Slot 0 holds an engine of the main processor after Load. It counts towards the cache capacity,
// so a capacity of 3 leaves room for two cached engines.
class CacheTest : public ManagerTest
{
protected:
    /** The three processors' modules, their descriptors and a loaded manager
        with these cache settings applied. */
    void Load(const EngineCacheSettings& settings)
    {
        // The manager goes before the modules, because destroying its engines still writes to the
        // modules' recordings.
        mManager.reset();
        mModules.clear();
        for (const ProcessorSpec& spec : {kMain, kSecond, kThird})
            Install(spec.mLibraryPath);
        DescribeProcessors({kMain, kSecond, kThird});
        ASSERT_TRUE(MakeManager());
        // The settings must be in place before the factories are loaded, since that step also
        // preloads the cache.
        mManager->ApplyEngineCacheSettings(settings);
        ASSERT_TRUE(mManager->LoadPlugInsFactories());
    }
    FakeModule& Second() { return Module(kSecond.mLibraryPath); }
    FakeModule& Main() { return Module(kMain.mLibraryPath); }
    // Counts cached engines alone; one that sits in a slot is not among them.
    std::size_t Cached(std::int32_t processorId) const
    {
        const auto& entries = mManager->GetCacheEntries();
        return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.mProcessorId == processorId;
        }));
    }
    /** Puts a new engine of the processor into staged slot 1 and takes it out again. */
    bool PassThroughSlot(std::int32_t processorId)
    {
        // The result is that of AddToCacheOrDestroy: true when the engine was kept, false when it
        // went to the disposal thread. Moving it into a local slot first leaves the staged slot
        // empty for the next use.
        ProcessorSlot& staged = mManager->mStagedSlots[1];
        EXPECT_TRUE(mManager->PutProcessorInstanceInSlot(staged, processorId, 0));
        ProcessorSlot leaving(std::move(staged));
        return mManager->AddToCacheOrDestroy(std::move(leaving));
    }
    /** Waits until `count` of the module's engines are gone, all on the disposal thread. */
    static bool DisposedOf(FakeModule& module, std::size_t count)
    {
        // Counts afresh on each poll, because the disposal thread sets the flags while the test
        // waits.
        const auto destroyed = [&] {
            std::size_t n = 0;
            for (std::size_t i = 0; i < module.RecordingCount(); ++i)
                n += module.Recording(i).mDestroyed ? 1 : 0;
            return n;
        };
        // Waits for at least `count` and then insists on exactly that number, so an engine
        // destroyed too many fails the check instead of passing unnoticed.
        if (!WaitUntil([&] { return destroyed() >= count; }) || destroyed() != count)
            return false;
        for (std::size_t i = 0; i < module.RecordingCount(); ++i)
            if (module.Recording(i).mDestroyed &&
                module.Recording(i).mDestroyedOn != PlugInsManager::PluginCache::PluginGC::kThreadName)
                return false;
        return true;
    }
    static bool DestroyedOnDisposalThread(const FakeRecording& recording)
    {
        if (!WaitUntil([&] { return recording.mDestroyed.load(); }))
            return false;
        return recording.mDestroyedOn == PlugInsManager::PluginCache::PluginGC::kThreadName;
    }
};

// The map's key is the processor id, and each value gives the preload count before the maximum:
// {1, {2, 3}} preloads two engines of processor 1 and allows three.
EngineCacheSettings Settings(std::uint32_t capacity, std::map<std::int32_t, EngineCacheSettings::Limits> limits)
{
    EngineCacheSettings settings;
    settings.mMaxCount = capacity;
    settings.mInstruments = std::move(limits);
    return settings;
}
} // namespace

TEST_F(CacheTest, WithoutCapacityEnginesAreDestroyedOnTheDisposalThreadButTheMainOnesKept)
{
    // The default settings give no capacity, so the engine of processor 1 is disposed of as soon
    // as it leaves its slot.
    Load(EngineCacheSettings());
    EXPECT_FALSE(PassThroughSlot(1));
    EXPECT_TRUE(DestroyedOnDisposalThread(Second().Recording(0)));
    EXPECT_TRUE(mManager->GetCacheEntries().empty());

    // Slot 0's engine has recording 0, so these two are recordings 1 and 2. Both are accepted, but
    // one cached main engine is the limit here: accepting the second disposes of recording 1.
    ProcessorSlot first;
    ProcessorSlot second;
    ASSERT_TRUE(mManager->CreateProcessorInSlot(first, 0, 2, false));
    ASSERT_TRUE(mManager->CreateProcessorInSlot(second, 0, 2, false));
    EXPECT_TRUE(mManager->AddToCacheOrDestroy(std::move(first)));
    EXPECT_TRUE(mManager->AddToCacheOrDestroy(std::move(second))) << "every main engine that leaves a slot is kept";
    EXPECT_EQ(Cached(0), 1u) << "the older one made room";
    EXPECT_TRUE(DestroyedOnDisposalThread(Main().Recording(1)));
    EXPECT_FALSE(Main().Recording(2).mDestroyed);

    // Putting the main processor into a slot takes the cached engine.
    EXPECT_TRUE(PassThroughSlot(0));
    // Still three engines: slot 0's and the two made above. The cached one went into the slot and
    // came back, so it has entered the cache twice and left it once.
    EXPECT_EQ(Main().RecordingCount(), 3u);
    EXPECT_EQ(Main().Recording(2).mLeaveCacheCalls, 1);
    EXPECT_EQ(Main().Recording(2).mEnterCacheCalls, 2);
}

TEST_F(CacheTest, APreloadCountAboveTheMaximumIsLowered)
{
    // The capacity of 10 is far from reached, so what lowers the preload from 5 to 2 is the
    // processor's own maximum.
    Load(Settings(10, {{1, {5, 2}}}));
    EXPECT_EQ(mManager->GetCacheLimits().at(1).mPreloadCount, 2u);
    EXPECT_EQ(Cached(1), 2u);
    EXPECT_TRUE(mLog.Contains("| init | notice | Initializing audio engine cache..."));
    EXPECT_TRUE(mLog.Contains("| timing | notice | Create 2 engines in cache : "));
}

TEST_F(CacheTest, PreloadsBeyondTheCapacityAreCutInLimitsOrder)
{
    // Slot 0's engine counts: room for two more, all taken by processor 1.
    Load(Settings(3, {{0, {1, 3}}, {1, {3, 3}}, {2, {3, 3}}}));
    // Processor 0 asks for one engine, which slot 0 already provides. Processor 1 then takes the
    // two places left of three, and processor 2, last in order, gets none.
    EXPECT_EQ(Cached(0), 0u);
    EXPECT_EQ(Cached(1), 2u);
    EXPECT_EQ(Cached(2), 0u);
    // Counts engines in slots and in the cache together: one in slot 0 plus two cached.
    EXPECT_EQ(mManager->CountProcessors(), 3u);
    for (std::size_t i = 0; i < Second().RecordingCount(); ++i)
        EXPECT_EQ(Second().Recording(i).mEnterCacheCalls, 1);
}

TEST_F(CacheTest, InitTrimsTheCacheToNewLimits)
{
    // Slot 0's engine, three of processor 1 and one of processor 2 fill the capacity of 5 exactly.
    Load(Settings(5, {{1, {3, 4}}, {2, {1, 1}}}));
    ASSERT_EQ(Cached(1), 3u);
    ASSERT_EQ(Cached(2), 1u);
    // The new capacity of 3 has room for slot 0's engine and one of each other processor.
    // Processor 1 must therefore give up two of its three, which the disposal thread destroys.
    mManager->ApplyEngineCacheSettings(Settings(3, {{1, {0, 1}}, {2, {1, 1}}}));
    mManager->InitEngineCache();
    EXPECT_EQ(Cached(1), 1u) << "down to its maximum";
    EXPECT_EQ(Cached(2), 1u);
    EXPECT_TRUE(DisposedOf(Second(), 2));

    // With the default settings even preloaded engines go, as no processor has a preload count any
    // more.
    mManager->ApplyEngineCacheSettings(EngineCacheSettings());
    mManager->InitEngineCache();
    EXPECT_TRUE(mManager->GetCacheEntries().empty());
}

TEST_F(CacheTest, EvictionKeepsPreloadedEnginesAndAFullCacheDisposesOfTheReturningOne)
{
    // Slot 0's engine and the two preloaded ones reach the capacity of 3, so the cache starts out
    // full.
    Load(Settings(3, {{1, {2, 3}}}));
    ASSERT_EQ(Cached(1), 2u);
    EXPECT_FALSE(mManager->EvictOneFromCache()) << "every processor is at its preload count";
    EXPECT_EQ(Cached(1), 2u);

    // Taken from the cache and back: the slot's engine is the oldest cached one.
    ProcessorSlot& staged = mManager->mStagedSlots[1];
    // Filling the slot takes a cached engine, so the number of engines made stays at 2 and the
    // cache drops to one.
    ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(staged, 1, 0));
    EXPECT_EQ(Second().RecordingCount(), 2u) << "no new engine";
    EXPECT_EQ(Cached(1), 1u);

    // A third engine of processor 1: the cache is full and nothing may go.
    ProcessorSlot& other = mManager->mStagedSlots[2];
    // CreateProcessorInSlot makes a new engine where PutProcessorInstanceInSlot would take the
    // cached one. Slot 0, staged slot 1 and the cache already hold three engines, so this one
    // finds no room when it leaves.
    ASSERT_TRUE(mManager->CreateProcessorInSlot(other, 1, 0, false));
    ProcessorSlot leaving(std::move(other));
    EXPECT_FALSE(mManager->AddToCacheOrDestroy(std::move(leaving)));
    EXPECT_TRUE(DestroyedOnDisposalThread(Second().Recording(2)));
    EXPECT_TRUE(DisposedOf(Second(), 1));
}

TEST_F(CacheTest, CacheCallsOnlyFromInfoVersionSix)
{
    // The versions lie just below, at and above the first one that has the cache calls.
    for (const std::uint32_t version : {5u, 6u, 9u})
    {
        SCOPED_TRACE(version);
        mManager.reset();
        mModules.clear();
        // The version is set before the engines are made, since the preloaded engine must already
        // carry it when it enters the cache.
        Install(kSecond.mLibraryPath).Config().mInfo.mInfoVersion = version;
        Install(kMain.mLibraryPath);
        Install(kThird.mLibraryPath);
        DescribeProcessors({kMain, kSecond, kThird});
        ASSERT_TRUE(MakeManager());
        mManager->ApplyEngineCacheSettings(Settings(2, {{1, {1, 2}}}));
        ASSERT_TRUE(mManager->LoadPlugInsFactories());
        ASSERT_EQ(Cached(1), 1u);
        // Taking the preloaded engine out makes it pass through both calls, entering and leaving,
        // once each. For version 5 both counts stay at 0.
        ASSERT_TRUE(mManager->PutProcessorInstanceInSlot(mManager->mStagedSlots[1], 1, 0));
        const int expected = version >= 6 ? 1 : 0;
        EXPECT_EQ(Second().Recording(0).mEnterCacheCalls, expected);
        EXPECT_EQ(Second().Recording(0).mLeaveCacheCalls, expected);
    }
}

TEST_F(CacheTest, EnginesThatFailedToInitialiseAreNeverCached)
{
    for (const ProcessorSpec& spec : {kMain, kSecond, kThird})
        Install(spec.mLibraryPath);
    // The main library still works, so the load succeeds while both preloads of processor 1 fail.
    // The two failed engines go to the disposal thread.
    Second().Config().mInitResult = false;
    DescribeProcessors({kMain, kSecond, kThird});
    ASSERT_TRUE(MakeManager());
    mManager->ApplyEngineCacheSettings(Settings(4, {{1, {2, 2}}}));
    ASSERT_TRUE(mManager->LoadPlugInsFactories());
    EXPECT_TRUE(mManager->GetCacheEntries().empty());
    EXPECT_TRUE(mLog.Contains("| init | error | Failed to create processor for Second"));
    ASSERT_EQ(Second().RecordingCount(), 2u);
    EXPECT_TRUE(DisposedOf(Second(), 2));

    // Not even the main processor's.
    Main().Config().mInitResult = false;
    // A main engine that leaves a slot is otherwise kept, even without capacity. A failed
    // initialisation overrides that rule.
    ProcessorSlot slot;
    ASSERT_FALSE(mManager->CreateProcessorInSlot(slot, 0, 2, false));
    ASSERT_TRUE(slot.HoldsEngine());
    EXPECT_FALSE(mManager->AddToCacheOrDestroy(std::move(slot)));
    EXPECT_TRUE(DestroyedOnDisposalThread(Main().Recording(1)));
    EXPECT_TRUE(mManager->GetCacheEntries().empty());
}

TEST_F(CacheTest, DestroyingTheManagerDisposesOfQueuedEnginesFirst)
{
    Load(EngineCacheSettings());
    // Five engines at 20 ms each need about 100 ms, so the queue still holds some when the manager
    // is destroyed.
    Second().Config().mDestroyMilliseconds = 20; // the queue fills faster than it empties
    std::vector<ProcessorSlot> slots(5);
    for (ProcessorSlot& slot : slots)
        ASSERT_TRUE(mManager->CreateProcessorInSlot(slot, 1, 0, false));
    for (ProcessorSlot& slot : slots)
        EXPECT_FALSE(mManager->AddToCacheOrDestroy(std::move(slot)));
    mManager.reset();
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Checked without waiting: the manager's destructor must not return before the disposal
        // thread has worked off its queue.
        EXPECT_TRUE(Second().Recording(i).mDestroyed.load()) << "before the manager was gone";
        EXPECT_EQ(Second().Recording(i).mDestroyedOn, PlugInsManager::PluginCache::PluginGC::kThreadName);
    }
    EXPECT_TRUE(Main().Recording(0).mDestroyed.load());
}

// ---------------------------------------------------------------------------
// Slot locks

TEST_F(ManagerTest, AHeldSlotLockKeepsTheAudioThreadOutAndTheLoaderWaits)
{
    Install(kMain.mLibraryPath);
    Install(kSecond.mLibraryPath);
    DescribeProcessors({kMain, kSecond});
    ASSERT_TRUE(LoadManager());
    PlugInsManager& manager = *mManager;

    // A slot lock is 0 when free, 1 while the audio thread renders a block and 2 while a loader
    // holds it. The audio thread's attempt returns at once instead of waiting.
    manager.LockSlot(true, 1);
    EXPECT_EQ(manager.mSlotLocks[1], 2);
    EXPECT_EQ(manager.mSlotWaiting[1], 0);
    EXPECT_FALSE(manager.TryLockSlotForBlock(1));
    manager.LockSlot(false, 1);
    ASSERT_TRUE(manager.TryLockSlotForBlock(1));
    EXPECT_EQ(manager.mSlotLocks[1], 1);
    manager.UnlockSlotAfterBlock(1);

    // Another thread holds the lock: the loader announces itself first.
    manager.mSlotLocks[0] = 2;
    std::thread loader([&] { manager.LockSlot(true, 0); });
    ASSERT_TRUE(WaitUntil([&] { return manager.mSlotWaiting[0].load() == 1; }));
    EXPECT_EQ(manager.mSlotLocks[0], 2) << "still the other holder's";
    manager.mSlotLocks[0] = 0;
    // The loader may still be waiting or may already have the lock at this point. The attempt must
    // fail in both cases, so the check does not depend on timing.
    EXPECT_FALSE(manager.TryLockSlotForBlock(0)) << "a waiting loader goes first";
    loader.join();
    EXPECT_EQ(manager.mSlotLocks[0], 2);
    EXPECT_EQ(manager.mSlotWaiting[0], 0);
    EXPECT_FALSE(manager.TryLockSlotForBlock(0));
    manager.LockSlot(false, 0);
}

TEST_F(ManagerTest, LoaderGetsTheSlotBetweenTheAudioThreadsBlocks)
{
    Install(kMain.mLibraryPath);
    DescribeProcessors({kMain});
    ASSERT_TRUE(LoadManager());
    PlugInsManager& manager = *mManager;
    std::atomic<bool> stop{false};
    std::atomic<long> rendered{0};
    std::atomic<long> renderedWhileHeld{0};
    std::atomic<bool> held{false};
    std::thread audio([&] {
        while (!stop)
        {
            // A refused block is skipped and tried again, as the audio thread must not wait for
            // the loader.
            if (!manager.TryLockSlotForBlock(0))
                continue;
            renderedWhileHeld += held ? 1 : 0;
            ++rendered;
            manager.UnlockSlotAfterBlock(0);
        }
    });
    // Makes sure that the audio thread is running before the loader starts to compete for the
    // slot.
    ASSERT_TRUE(WaitUntil([&] { return rendered > 10; }));
    for (int i = 0; i < 20; ++i)
    {
        manager.LockSlot(true, 0);
        // Set after the lock is taken and cleared before it is released, so a block that sees the
        // flag has run inside the loader's hold.
        held = true;
        // Gives the audio thread time for attempts while the slot is held; without the pause an
        // overlap could go unseen.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        held = false;
        manager.LockSlot(false, 0);
    }
    // Read after the last release, so a higher count proves that the loader left the slot free.
    const long before = rendered;
    EXPECT_TRUE(WaitUntil([&] { return rendered > before; })) << "the audio thread renders again";
    stop = true;
    audio.join();
    EXPECT_EQ(renderedWhileHeld, 0);
}

// ---------------------------------------------------------------------------
// The host's set-up on a thread of its own

TEST_F(ManagerTest, AHostsSetUpAndALoadsStepOnAnotherThreadTakeTheEnginesInTurn)
{
    Install(kMain.mLibraryPath).Config().mParameters = {{"CUTOFF"}, {"ALL_SOUNDS_OFF"}};
    Install(kSecond.mLibraryPath);
    ASSERT_TRUE(ReadContent({kMain, kSecond}, R"(<param name="Cutoff" processor_paramname="CUTOFF"/>)", ""));
    ASSERT_TRUE(LoadManager());
    PlugInsManager& manager = *mManager;
    const SlotParamContext& context = Parameters().Context();
    const auto putSecondIntoStagedSlot = [&] {
        ASSERT_TRUE(manager.PutProcessorInstanceInSlot(manager.mStagedSlots[1], 1, 0));
    };
    // Declared outside the table because the last row's preparation fills it and its step moves it
    // away.
    ProcessorSlot spare;

    // Each step a load or a stopped host's edit takes on the message or the
    // loader's thread, after what the test prepared before the set-up.
    struct Row
    {
        // mPrepare may be empty. mStep returns whether the step had its effect, so a step that
        // merely waited and did nothing still fails.
        const char* mName;
        std::function<void()> mPrepare;
        std::function<bool()> mStep;
    };
    // The rows run in order on one manager and build on each other: the second stages the engine
    // that the third releases, and the fourth fills the active slot from which the fifth moves an
    // engine to the previous one.
    const std::vector<Row> rows{
        {"the binding of the slot's values", nullptr,
         [&] { return manager.BindSlotParameters(manager.mActiveSlots[0], false, context, std::nullopt); }},
        {"an engine put into a staged slot", nullptr,
         [&] { return manager.PutProcessorInstanceInSlot(manager.mStagedSlots[1], 1, 0); }},
        {"a staged engine released", nullptr, [&] { // the one the row before put there
             const bool held = manager.mStagedSlots[1].HoldsEngine();
             manager.ReleaseStagedProcessor(1);
             return held && !manager.mStagedSlots[1].HoldsEngine();
         }},
        {"a staged engine handed over", putSecondIntoStagedSlot, [&] {
             // Active slot 1 was empty until now, so the slot handed back holds no engine.
             const ProcessorSlot leaving = manager.HandOverStagedEngine(1);
             return !leaving.HoldsEngine() && manager.mActiveSlots[1].HoldsEngine() &&
                    !manager.mStagedSlots[1].HoldsEngine();
         }},
        {"an exchange while processing is off", putSecondIntoStagedSlot, [&] {
             manager.ExchangeStagedEngine(1);
             return manager.mActiveSlots[1].HoldsEngine() && manager.mPreviousSlots[1].HoldsEngine() &&
                    !manager.mStagedSlots[1].HoldsEngine();
         }},
        {"a value sent straight to a stopped engine", nullptr, [&] {
             // The first callback reports that processing is off, so the value goes to the engine
             // directly. The slot lock must be free again afterwards.
             const std::optional<bool> delivered = manager.DeliverToActiveEngine(
                 0, [] { return false; },
                 [&](PlugInHandler* handler) {
                     return handler != nullptr && handler->SetParameterByDescriptor(Descriptor("Cutoff"), 0.25f);
                 });
             return delivered.value_or(false) && manager.mSlotLocks[0].load() == 0;
         }},
        {"an engine kept in the cache",
         [&] { ASSERT_TRUE(manager.CreateProcessorInSlot(spare, 0, 2, false)); },
         [&] { return manager.AddToCacheOrDestroy(std::move(spare)) && manager.GetCacheEntries().size() == 1; }}};
    float rate = 44100.0f;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mName);
        if (row.mPrepare)
            row.mPrepare();
        std::atomic<bool> done{false};
        bool doneDuringSetUp = false;
        bool result = false;
        std::thread loader;
        // Inside the main engine's rate change the load starts its step; it
        // must not end before the set-up does.
        Module(kMain.mLibraryPath).Recording().mLiveConfig->mOnSampleRate = [&] {
            // Runs on the host's thread in the middle of SetUpSlots, so the step is sure to start
            // while the set-up is under way.
            loader = std::thread([&] {
                result = row.mStep();
                done = true;
            });
            // The wait is meant to run out after 200 ms. If the step ends within it, the two
            // threads have worked on the engines at the same time.
            doneDuringSetUp = WaitUntil([&] { return done.load(); }, std::chrono::milliseconds(200));
        };
        // The set-up passes a rate on only when it changes, so without a new one in each round the
        // hook above would not run.
        rate += 1000.0f;
        std::thread host([&] { manager.SetUpSlots(rate, std::nullopt); });
        host.join();
        // The hook refers to variables of this round and must be gone before they are.
        Module(kMain.mLibraryPath).Recording().mLiveConfig->mOnSampleRate = nullptr;
        ASSERT_TRUE(loader.joinable()) << "the main engine took the new rate";
        loader.join();
        // Read after both joins, so these plain variables are no longer written by another thread.
        EXPECT_FALSE(doneDuringSetUp);
        EXPECT_TRUE(result);
        EXPECT_EQ(manager.mActiveSlots[0].mSampleRate, rate);
    }
}

// ---------------------------------------------------------------------------
// Engine listener read-back

namespace
{
/** A hand-made instrument of engine listeners over one fake engine. */
class ReadBackTest : public ManagerTest
{
protected:
    // The values are the indices in the parameter list that SetUp gives the engine, so the two
    // orders must agree.
    enum EngineParam : std::uint32_t
    {
        kZero,
        kDisplay,
        kSmall,
        kLarge,
        kUnbound
    };

    void SetUp() override
    {
        FakeModule& module = Install(kMain.mLibraryPath);
        // The engine's 0.9 and 0.3 differ from the 0.5 that the listeners start with, which makes
        // each read-back visible.
        module.Config().mParameters = {
            {"ZERO", 0, 0, 0.9f}, {"DISPLAY", 0, 0, 0.3f}, {"SMALL", 0, 4}, {"LARGE", 0, 24}, {"UNBOUND"}};
        DescribeProcessors({kMain});
        ASSERT_TRUE(LoadManager());

        // The order fixes the parameter ids, from 0 for Zero to 4 for Unbound. Display has no
        // flags and so lands in the unsaved list, the others that are bound in the saved one.
        Add("Zero", 0.5f, ParamFlags::kDefault, kZero);
        Add("Display", 0.5f, 0, kDisplay);
        Add("Small", Bytes(4, 7), ParamFlags::kDefault, kSmall);
        Add("Large", Bytes(24, 7), ParamFlags::kDefault, kLarge);
        Add("Unbound", 0.5f, ParamFlags::kDefault, std::nullopt);
        mInstrument = &mListeners;
        mContext = std::make_unique<SlotParameters>(mListeners, 0, 0);
        // The engine answers with these ten bytes for both data parameters, more than Small's 4
        // and fewer than Large's 24.
        module.Recording().mData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Called last, because the lists are built from the bindings that Add has made.
        mManager->RebuildEngineListenerLists(mContext->Context(), 0, Handler());
    }

    static ParamValue Bytes(std::size_t size, std::uint8_t fill)
    {
        ParamValue value;
        const std::vector<std::uint8_t> bytes(size, fill);
        value.SetData(bytes.data(), bytes.size());
        return value;
    }
    void Add(const std::string& name, const ParamValue& value, std::uint32_t flags,
             std::optional<std::uint32_t> engineId)
    {
        ParamDescriptor descriptor;
        descriptor.mName = name;
        descriptor.mProcessorParamName = name;
        descriptor.mProcessorId = 0;
        descriptor.mEngineListener = true;
        descriptor.mDefaultValue = value;
        descriptor.mFlags = flags;
        // The list's size before the insertion is the new descriptor's index and serves as its id.
        const auto id = static_cast<std::uint32_t>(mListeners.mVstParamDescriptors.size());
        mListeners.AddDescriptor(std::move(descriptor), id);
        if (engineId)
        {
            ASSERT_TRUE(mListeners.SetDescriptorPlugInsBinding(id, std::nullopt, *engineId));
        }
    }
    PlugInHandler& Handler() { return *mManager->mActiveSlots[0].mHandler; }
    EngineListenerLists& Front() { return mManager->mEngineListenerLists[0]; }
    const EngineListenerEntry& Saved(std::size_t i) { return Front().mSaved.at(i); }

    InstrumentParamDesc mListeners;
    // Declared after mListeners, from which it is made, so it is destroyed first.
    std::unique_ptr<SlotParameters> mContext;
};

// Copies the bytes, so a later read-back into the same storage does not change the result.
std::vector<std::uint8_t> BytesOf(const ParamValue& value)
{
    const void* bytes = nullptr;
    std::size_t size = 0;
    value.GetData(bytes, size);
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    return std::vector<std::uint8_t>(first, first + size);
}
} // namespace

TEST_F(ReadBackTest, EveryBoundListenerGetsAnEntryAndTheUnboundNone)
{
    // Zero, Small and Large are saved, Display is not, and Unbound has no engine id and so no
    // entry in either list.
    ASSERT_EQ(Front().mSaved.size(), 3u);
    EXPECT_EQ(Saved(0).mParamId, 0u);
    EXPECT_EQ(Saved(0).mEngineParamId, 0u) << "engine parameter 0 is a parameter like any other";
    EXPECT_EQ(Saved(0).mValue, ParamValue(0.5f));
    EXPECT_EQ(Saved(1).mEngineParamId, std::uint32_t{kSmall});
    EXPECT_EQ(Saved(2).mEngineParamId, std::uint32_t{kLarge});
    ASSERT_EQ(Front().mUnsaved.size(), 1u);
    EXPECT_EQ(Front().mUnsaved[0].mEngineParamId, std::uint32_t{kDisplay});
    EXPECT_EQ(Front().mProcessorId, 0);
    EXPECT_EQ(mManager->mEngineListenerListsBack[0].mSaved.size(), 3u);
    for (const auto lock : {0, 1, 2})
        EXPECT_EQ(mManager->mListenerLocks[lock], 0);
}

TEST_F(ReadBackTest, ReadsIntoTheEntriesWithoutAllocatingOrLocking)
{
    // With the editor shown the unsaved list is read too, so the allocation count covers both
    // lists.
    mController.mEditorVisible[0] = true;
    const void* largeStorage = nullptr;
    std::size_t size = 0;
    // Remembers where the 24 bytes are stored; the same address after the read shows that the
    // buffer was not replaced.
    Saved(2).mValue.GetData(largeStorage, size);

    bool read = false;
    long allocations = 0;
    long locks = 0;
    {
        // One block of the audio thread: the slot lock, the read-back, the release.
        Corvane::Test::ScopedCountingThread counting;
        read = mManager->TryLockSlotForBlock(0) && mManager->CollectEngineValues(0);
        mManager->UnlockSlotAfterBlock(0);
        // The counts are copied out before the scope ends and checked outside it, so that the
        // checks themselves are not counted.
        allocations = counting.Allocations();
        locks = counting.Locks();
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(allocations, 0);
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }

    EXPECT_EQ(Saved(0).mValue, ParamValue(0.9f));
    EXPECT_EQ(Front().mUnsaved[0].mValue, ParamValue(0.3f));
    const std::vector<std::uint8_t> engineBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Small began with 4 bytes but takes all ten, since what limits it is the storage and not the
    // earlier size.
    EXPECT_EQ(BytesOf(Saved(1).mValue), engineBytes) << "the inline storage holds 16 bytes";
    EXPECT_EQ(BytesOf(Saved(2).mValue), engineBytes);
    const void* after = nullptr;
    Saved(2).mValue.GetData(after, size);
    EXPECT_EQ(after, largeStorage) << "refilled in place";
    EXPECT_TRUE(mManager->mEngineValuesReady);
    EXPECT_EQ(mManager->mListenerLocks[0], 0);

    // A block larger than the storage is cut to it.
    Module(kMain.mLibraryPath).Recording().mData.assign(40, 9);
    ASSERT_TRUE(mManager->CollectEngineValues(0));
    // Of the 40 bytes the inline storage takes 16 and Large's own buffer 24. The read is cut short
    // and still succeeds, as growing the buffer would allocate.
    EXPECT_EQ(BytesOf(Saved(1).mValue), std::vector<std::uint8_t>(16, 9));
    EXPECT_EQ(BytesOf(Saved(2).mValue), std::vector<std::uint8_t>(24, 9));
}

TEST_F(ReadBackTest, UnsavedValuesAreReadOnlyWhileTheEditorIsShown)
{
    ASSERT_TRUE(mManager->CollectEngineValues(0));
    EXPECT_EQ(Saved(0).mValue, ParamValue(0.9f));
    EXPECT_EQ(Front().mUnsaved[0].mValue, ParamValue(0.5f)) << "editor hidden";
    mController.mEditorVisible[0] = true;
    ASSERT_TRUE(mManager->CollectEngineValues(0));
    EXPECT_EQ(Front().mUnsaved[0].mValue, ParamValue(0.3f));
}

TEST_F(ReadBackTest, ABusyListenerLockSkipsTheBlockAndSlotsOutOfRangeAreRefused)
{
    // The read-back does not wait for the lock: it gives up this block, leaves the ready flag down
    // and succeeds on the next call after the release.
    mManager->mListenerLocks[0] = 2; // the message thread exchanges the lists
    EXPECT_FALSE(mManager->CollectEngineValues(0));
    EXPECT_EQ(Saved(0).mValue, ParamValue(0.5f)) << "the old value stays";
    EXPECT_FALSE(mManager->mEngineValuesReady);
    mManager->mListenerLocks[0] = 0;
    EXPECT_TRUE(mManager->CollectEngineValues(0));
    EXPECT_EQ(Saved(0).mValue, ParamValue(0.9f));

    // A single processor gives one slot, so id 1 is already out of range.
    ASSERT_EQ(mManager->mActiveSlots.size(), 1u);
    EXPECT_FALSE(mManager->CollectEngineValues(1));
    mManager->mActiveSlots[0].Reset();
    EXPECT_FALSE(mManager->CollectEngineValues(0)) << "no engine";
}

TEST_F(ReadBackTest, AudioReadsAndMessageThreadExchangesNeverOverlap)
{
    mController.mEditorVisible[0] = true;
    PlugInsManager& manager = *mManager;
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        while (!stop)
            manager.CollectEngineValues(0);
    });
    int exchanges = 0;
    while (exchanges < 200)
    {
        // The audio thread raises this flag after a complete read, so each exchange takes over
        // lists that have been filled since the one before.
        if (!manager.mEngineValuesReady)
        {
            std::this_thread::yield();
            continue;
        }
        // All the locks are taken before the swap, because it exchanges the lists of all slots at
        // once.
        for (auto& lock : manager.mListenerLocks)
        {
            std::int32_t expected = 0;
            while (!lock.compare_exchange_weak(expected, 2))
            {
                // A failed exchange writes the value it found into `expected`. Without the reset,
                // the next attempt could turn the audio thread's 1 into a 2 and take a lock that
                // is still in use.
                expected = 0;
                std::this_thread::yield();
            }
        }
        std::swap(manager.mEngineListenerLists, manager.mEngineListenerListsBack);
        // Lowered while the locks are held, so a flag seen later stands for a read into the new
        // front lists.
        manager.mEngineValuesReady = false;
        for (auto& lock : manager.mListenerLocks)
            lock.store(0);
        // The back buffer is the message thread's alone now.
        EXPECT_EQ(manager.mEngineListenerListsBack[0].mSaved.size(), 3u);
        ++exchanges;
    }
    stop = true;
    audio.join();
    // The back lists were in front during the last complete read, so they must hold the engine's
    // value and not the initial 0.5.
    EXPECT_EQ(manager.mEngineListenerListsBack[0].mSaved[0].mValue, ParamValue(0.9f));
}
