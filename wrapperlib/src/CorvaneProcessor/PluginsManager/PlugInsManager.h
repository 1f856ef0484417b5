#pragma once

#include "jucecorvanelib/src/Preset/WorkerThread.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandlerFactory.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/EngineCacheSettings.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/EngineListenerLists.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/ProcessorSlot.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Corvane
{
class DynamicLibrary;
class Resources;
} // namespace Corvane

namespace Corvane::JuceCorvaneLib::Performance
{
class IPerformanceManager;
}

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::Performance::IPerformanceManager;
class IPlugInsManagerController;
class InstrumentParamDesc;
class PrePlugInHandler;
struct ParamDescriptor;
struct SlotParamContext;

/** Everything that connects the plug-in to engine instances: the engine
    libraries and their factories (one per processor descriptor), the engine
    instances in the slots' active, previous and staged entries, the engine
    cache with its disposal thread, the binding of plug-in parameters to
    engine parameters and the read-back of engine-listener values.

    Threading: Init, LoadPlugInsFactories, InitEngineCache and the set-up
    calls run on the thread that initialises processing; slot changes, cache
    moves and bindings on the preset-loading or message thread while it
    holds the slot's lock 2 (or the slot is staged); engines for the cache
    are created on a pool of 4 threads. A host sets up processing from a
    thread of its own while a load may bind or fill a slot: the set-up,
    engines put into slots, bindings, slot exchanges, the cache's changes,
    values sent straight to an engine and the question asked of an active
    engine (HasActiveEngine) take the engine lock (LockEngines) in turn; the
    latency is kept for hosts to read without it (GetActiveLatency). The audio
    thread only try-locks slots (TryLockSlotForBlock) and reads engine
    values back (CollectEngineValues): it never waits, allocates, locks or
    logs here, and never destroys an engine: engines leaving for good are
    destroyed on the disposal thread "PluginGC".

    Lock order: a slot lock (2), then the engine lock, then a parameter
    set's lock, the pre-processor creation lock or the disposal queue's lock;
    never the engine lock under one of those. Never with the engine lock
    held: waiting for a slot lock (LockSlot, LockSlotUnless), nor
    InitEngineCache or LoadPlugInsFactories, whose pool threads take the
    lock while their caller waits for them, nor a wait for the message
    thread or for any thread that may take the lock. */
class PlugInsManager
{
public:
    static constexpr std::size_t kSlotCount = 3;
    static constexpr std::size_t kPoolThreadCount = 4;

    using CacheLimits = EngineCacheSettings::Limits;

    /** The optional callback of a binding: called with its user data around
        the bulk value push. */
    struct BindingCallback
    {
        void (*mFunction)(void* userData) = nullptr;
        void* mUserData = nullptr;
    };

    /** Idle engine instances and the disposal thread. */
    class PluginCache
    {
    public:
        /** The disposal thread: destroys the engines of the records it is
            handed, a whole queue per wake-up. Destroying it ends the thread
            after one last pass over the queue. */
        class PluginGC : public JuceCorvaneLib::WorkerThread<PluginGC>
        {
        public:
            static constexpr const char* kThreadName = "PluginGC";

            /** Starts the thread; a thread that cannot start throws std::system_error. */
            PluginGC();
            ~PluginGC() override;

            /** Queues the record for destruction and wakes the thread. Waits
                while a batch is being destroyed. */
            void Notify(ProcessorSlot&& record);
            /** The thread's body. */
            void Execute();

        private:
            void DestroyQueued();

            std::mutex mQueueMutex;
            std::vector<ProcessorSlot> mQueue;
        };

        struct Entry
        {
            std::int32_t mProcessorId = -1;
            ProcessorSlot mRecord;
        };

        PluginGC mDisposal;
        /** Oldest first: every insertion appends, every removal keeps the order. */
        std::vector<Entry> mEntries;
    };

    /** Uses the resource folders of `resources` to find engine libraries. */
    explicit PlugInsManager(Resources& resources);
    /** Uses the module's resources singleton. */
    PlugInsManager();
    /** Destroys the slots' engines, ends the disposal thread (after its last
        pass), destroys the cached engines, then the factories and the
        libraries. */
    ~PlugInsManager();

    PlugInsManager(const PlugInsManager&) = delete;
    PlugInsManager& operator=(const PlugInsManager&) = delete;

    // -----------------------------------------------------------------------
    // Libraries, slots and slot locks

    /** Once, before anything else: sizes the slot arrays (1 entry each for a
        single processor, else 3) and checks the processor descriptors. */
    bool Init(IPlugInsManagerController* controller, IPerformanceManager* performanceManager);
    /** Loads every engine library and its factories, fills active slot 0
        with the main processor and builds the engine cache. False when one
        of them failed; the others stay usable. */
    bool LoadPlugInsFactories();
    /** Loads one processor's library and factories. */
    bool LoadPlugInsFactory(std::int32_t processorId);
    /** Makes the slot hold a ready engine of the processor; −1 empties it.
        An engine leaving the slot goes to AddToCacheOrDestroy. */
    bool PutProcessorInstanceInSlot(ProcessorSlot& slot, std::int32_t processorId, std::int32_t instrumentType);
    /** Builds a new engine in the slot. On a failed engine initialisation the
        handler stays in the slot and the result is false. */
    bool CreateProcessorInSlot(ProcessorSlot& slot, std::int32_t processorId, std::int32_t instrumentType,
                               bool legacyInfo);
    /** Passes the manager's sample rate and block size to the slot's handler
        where they differ from what it has. */
    bool SetUpPluginSlot(ProcessorSlot& slot);
    /** The host's set-up: the rate and block size (none: the engines' own)
        for the engines of every active, previous and staged slot, then their
        buffers cleared; under the engine lock. */
    void SetUpSlots(float sampleRate, std::optional<std::uint32_t> maxBlockSize);
    /** The engine lock (recursive), for a caller that reads or changes
        slots' engines over several calls. Taken after a slot lock, never
        before one (see the class comment for the order); the audio thread
        never takes it. */
    std::unique_lock<std::recursive_mutex> LockEngines() const
    {
        return std::unique_lock<std::recursive_mutex>(mEngineMutex);
    }
    /** Hands the engine of staged slot `index` to AddToCacheOrDestroy. */
    void ReleaseStagedProcessor(std::size_t index);
    /** The staged engine of slot `index` becomes the active one, set up for
        the manager's rate; the caller holds the slot's lock 2. Returns the
        engine that left the active entry, for AddToCacheOrDestroy once the
        caller let the slot go. */
    ProcessorSlot HandOverStagedEngine(std::size_t index);
    /** While processing is off: the active engine of slot `index` becomes
        the previous one (retired later) and the staged one active; the audio
        thread leaves the slot until the next slot lock clears its waiting
        flag. */
    void ExchangeStagedEngine(std::size_t index);
    /** Whether active slot `index` holds an engine that initialised. */
    bool HasActiveEngine(std::size_t index) const;
    /** Slot 0's active engine's latency in samples as the last set-up or
        change of the engines left it. Hosts ask from any thread, the audio
        thread's among them, so it is read without the engine lock. */
    std::uint32_t GetActiveLatency() const { return mActiveLatency.load(std::memory_order_acquire); }
    /** While processing is off: `deliver` gets the active engine of slot
        `index` (null when none) under the slot's lock 2 and the engine lock,
        and its answer is returned. Absent, with nothing delivered, when
        `mustQueue` answers true, asked before every attempt at the slot:
        the value then takes the audio thread's queue (the host processes,
        or a load holds the slot or is about to take it). Never waits for a
        slot that a load holds. */
    std::optional<bool> DeliverToActiveEngine(std::size_t index, const std::function<bool()>& mustQueue,
                                              const std::function<bool(PlugInHandler*)>& deliver);
    /** Takes (waits for, one pause per attempt) or releases slot lock 2. */
    void LockSlot(bool lock, std::size_t index);
    /** Takes slot lock 2 as LockSlot does, without announcing the wait to
        the audio thread, unless `giveUp` answers true first (asked before
        every attempt); false then. */
    bool LockSlotUnless(std::size_t index, const std::function<bool()>& giveUp);
    /** How LockSlot pauses between two attempts: 1 ms by default. The owner
        gives its own wait pause (set before any thread locks a slot). */
    void SetLockPause(std::function<void()> pause) { mLockPause = std::move(pause); }
    /** Audio thread, before rendering slot `index`: takes slot lock 1 unless
        a thread waits for the slot or holds it. Never waits. */
    bool TryLockSlotForBlock(std::size_t index);
    /** Audio thread, after the slot's block. */
    void UnlockSlotAfterBlock(std::size_t index);
    /** Copies the engine-cache settings (the capacity, the per-processor
        limits, the transition kind and the wait flag). */
    void ApplyEngineCacheSettings(const EngineCacheSettings& settings);
    /** The settings applied last (the defaults before any). */
    const EngineCacheSettings& GetEngineCacheSettings() const { return mEngineCacheSettings; }

    bool AreFactoriesLoaded() const { return mFactoriesLoaded; }
    const FactoryPair* GetFactories(std::int32_t processorId) const;
    PrePlugInHandler* GetPreProcessorHandler() const { return mPreProcessorHandler.get(); }
    std::uint32_t GetCacheCapacity() const { return mCacheCapacity; }
    const std::map<std::int32_t, CacheLimits>& GetCacheLimits() const { return mCacheLimits; }

    // -----------------------------------------------------------------------
    // Engine cache and disposal

    /** Trims the cache to its limits and creates the preload engines on a
        pool of 4 threads. With capacity 0 it empties the cache. The pool's
        engines take the engine lock while this waits for them: never call
        it with the engine lock held. The cache operations below take the
        engine lock themselves. */
    void InitEngineCache();
    /** Keeps an engine that left a slot in the cache, or hands it to the
        disposal thread; true when kept. Uninitialised engines are never kept. */
    bool AddToCacheOrDestroy(ProcessorSlot&& record);
    /** Evicts the oldest cached engine whose processor has more instances
        than its preload count; false when none may go. */
    bool EvictOneFromCache();
    /** Moves the oldest cached engine of the processor into the slot. */
    bool TakeFromCache(std::int32_t processorId, ProcessorSlot& slot);
    /** Room for that many cache entries. */
    void ReserveCache(std::size_t count);
    /** The slots of the three arrays of the processor, plus its cached engines. */
    std::uint64_t CountProcessorInstances(std::int32_t processorId) const;
    /** The slots of the three arrays that hold an engine, plus every cached engine. */
    std::uint64_t CountProcessors() const;
    /** The cache's entries, for a reader that holds the engine lock. */
    const std::vector<PluginCache::Entry>& GetCacheEntries() const { return mCache.mEntries; }

    // -----------------------------------------------------------------------
    // Binding plug-in parameters to engine parameters

    /** The whole binding of one slot: the loading bracket, the all-sounds-off
        pulse, the per-parameter binding, the listener lists, the bulk value
        push and the priming call. True when every parameter was bound. */
    bool BindSlotParameters(ProcessorSlot& slot, bool sendMode, const SlotParamContext& context,
                            const std::optional<BindingCallback>& callback);
    /** Binds every descriptor once per new engine; true when all succeeded. */
    bool BindAllParameters(ProcessorSlot& slot, const SlotParamContext& context);
    /** Binds one descriptor and sends its current value. */
    bool InitBindingParamId(ProcessorSlot& slot, std::uint32_t pluginId, std::uint32_t slotIndex,
                            std::uint32_t idInInstrument, const ParamDescriptor& descriptor,
                            InstrumentParamDesc& instrument, const SlotParamContext& context);
    /** A descriptor whose engine name the searched handler lacks: reserved
        parameters become untransmitted (true), others fail with a log. */
    bool OnEngineParamNotFound(InstrumentParamDesc& instrument, std::uint32_t idInInstrument,
                               const ParamDescriptor& descriptor, const PlugInHandler& searched);
    /** Pushes every current value of the send lists (state lists, or preset
        lists with sendMode) and the poly limiter's values. */
    void SendAllParamsToEngine(const SlotParamContext& context, PlugInHandler& handler, bool sendMode,
                               const std::optional<BindingCallback>& callback);
    static void ResizeChannelBuffers(std::vector<std::vector<float>>& group, std::vector<float*>& pointers,
                                     std::uint32_t count, std::uint32_t frames);

    // -----------------------------------------------------------------------
    // Engine listener read-back

    /** Rebuilds the listener lists of the context's slot for the handler. */
    void RebuildEngineListenerLists(const SlotParamContext& context, std::int32_t processorId,
                                    PlugInHandler& handler);
    /** Audio thread, at the end of the slot's block: reads the listeners'
        engine values into the front lists; false (at once) when the slot is
        out of range, empty or its listener lock is taken. */
    bool CollectEngineValues(std::size_t slotIndex);
    /** Audio thread, at the end of the main slot's block: reads the engine
        value a probe watches (IEngineValueProbe) into mProbedEngineValue. */
    void ReadProbedEngineValue(std::size_t slotIndex);

    // -----------------------------------------------------------------------
    // Read and written directly by the controller's transition code, the
    // mixer and the process data manager.

    float mSampleRate = 44100.0f;
    std::optional<std::uint32_t> mMaxBlockSize;
    /** 0 none, 1 switch at first note, 2 play both, 3 auto; read every block. */
    std::atomic<std::uint32_t> mTransitionKind{0};
    std::atomic<bool> mWaitForAsyncLoad{false};

    std::vector<ProcessorSlot> mActiveSlots;
    std::vector<ProcessorSlot> mPreviousSlots;
    std::vector<ProcessorSlot> mStagedSlots;

    /** Engine listener lists: the front buffer (written by the audio thread)
        and the back buffer (read by the message thread), one per slot; the
        message thread exchanges them under every listener lock (value 2)
        when the ready flag is set. Lock values: 0 free, 1 audio thread or
        rebuild, 2 exchange. */
    std::array<std::atomic<std::int32_t>, kSlotCount> mListenerLocks{};
    std::atomic<bool> mEngineValuesReady{false};
    /** The engine parameter a probe watches (kNoProbedEngineId: none), the
        audio thread's latest read of it and the count of its reads. */
    static constexpr std::uint32_t kNoProbedEngineId = 0xffffffffu;
    std::atomic<std::uint32_t> mProbedEngineId{kNoProbedEngineId};
    std::atomic<float> mProbedEngineValue{0.0f};
    std::atomic<std::uint64_t> mProbedEngineReads{0};
    std::vector<EngineListenerLists> mEngineListenerLists;
    std::vector<EngineListenerLists> mEngineListenerListsBack;

    /** Slot locks: 0 free, 1 held by the audio thread for one block, 2 held
        by a thread that exchanges or loads the slot's engine. A waiting flag
        is set while a thread waits for or holds lock 2. */
    std::array<std::atomic<std::int32_t>, kSlotCount> mSlotLocks{};
    std::array<std::atomic<std::uint8_t>, kSlotCount> mSlotWaiting{};
    std::array<std::atomic<std::int32_t>, kSlotCount> mPreviousSlotLocks{};
    std::array<std::atomic<std::uint8_t>, kSlotCount> mPreviousSlotWaiting{};

private:
    /** Keeps slot 0's active engine's latency for GetActiveLatency; with the
        engine lock held. */
    void NoteActiveLatency();
    /** The engine cache's creation task, on a pool thread. */
    static void CreateProcessor(PlugInsManager& manager, std::int32_t processorId, ProcessorSlot& record);
    /** Moves an engine into the cache (its EnterCache for info version 6 and later). */
    void InsertIntoCache(std::int32_t processorId, ProcessorSlot&& record);
    /** Removes the cache entry at `index`, handing its engine to the disposal thread. */
    void EvictCacheEntry(std::size_t index);
    CacheLimits LimitsOf(std::int32_t processorId) const;
    std::uint64_t CountCached(std::int32_t processorId) const;
    std::size_t CountSlotsHolding(std::int32_t processorId) const;
    std::size_t CountActiveEngines() const;
    /** One pause of a wait for a slot lock. */
    void PauseForSlot() const;

    std::int32_t MainProcessorId() const;
    bool PulseAllSoundsOff(PlugInHandler& handler, InstrumentParamDesc& instrument) const;
    std::optional<ParamDescriptor> PresetLoadingMarker(PlugInHandler& handler, const SlotParamContext& context) const;
    bool SendBoundValue(ProcessorSlot& slot, std::uint32_t pluginId, const ParamDescriptor& descriptor,
                        std::uint32_t firstId, std::optional<std::uint32_t> secondId,
                        const SlotParamContext& context) const;
    void PrimeEngine(PlugInHandler& handler);
    /** The value in the engine's scale (discrete parameters by item). */
    float EngineScaledValue(const PlugInHandler& handler, const ParamDescriptor& descriptor, float value) const;
    void ReadEngineValues(PlugInHandler& handler, std::vector<EngineListenerEntry>& entries);

    Resources& mResources;
    IPlugInsManagerController* mController = nullptr;
    IPerformanceManager* mPerformanceManager = nullptr;
    bool mFactoriesLoaded = false;

    std::vector<std::unique_ptr<DynamicLibrary>> mLibraries;
    std::map<std::int32_t, FactoryPair> mPlugInFactories;
    /** Shared by every slot whose processor has a pre-processor factory. */
    std::unique_ptr<PrePlugInHandler> mPreProcessorHandler;
    /** Serialises the creation of handlers that share the pre-processor. */
    std::mutex mPreProcessorCreationMutex;
    /** See LockEngines; recursive, as a put or a hand-over sets the slot up. */
    mutable std::recursive_mutex mEngineMutex;
    /** See GetActiveLatency; written under the engine lock (NoteActiveLatency). */
    std::atomic<std::uint32_t> mActiveLatency{0};

    PluginCache mCache;
    std::map<std::int32_t, CacheLimits> mCacheLimits;
    std::uint32_t mCacheCapacity = 0;
    EngineCacheSettings mEngineCacheSettings;

    std::function<void()> mLockPause;

    /** Input, output and feedback channels of the priming call. */
    std::array<std::vector<std::vector<float>>, 3> mChannelBuffers;
    std::array<std::vector<float*>, 3> mChannelPointers;
};

} // namespace Corvane::WrapperLib
