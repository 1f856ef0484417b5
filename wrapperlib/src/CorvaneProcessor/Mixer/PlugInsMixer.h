#pragma once

#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/Rebufferizer.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/PartState.h"
#include "wrapperlib/src/CorvaneProcessor/Mixer/SlotRun.h"

#include "basictools/perf/PerfLogger.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace Steinberg::Vst
{
struct ProcessData;
class IParameterChanges;
} // namespace Steinberg::Vst

namespace Corvane::JuceCorvaneLib::Performance
{
class IPerformanceManager;
}

namespace Corvane::WrapperLib
{

class IMixerDataRoad;
class PlugInHandler;
class PlugInsManager;
class ProcessDataManager;

/** Renders the engines of the plug-in's slots once per host audio block.

    Slot 0 renders into the host's output; the part slots 1 and 2 render
    into the mixer's blocks A and B, which are the audio inputs of slot 0's
    engines. During a preset transition a slot plays its previous engine
    beside its active one while the old sound fades out (slot 0's previous
    engine writes block C, or the host's output). Runs: 0 slot 0's active
    engine, 3 its previous engine, 1 and 2 the parts. With "MultiCore" on and
    both parts playing, part 1 renders on the audio thread first, then part 2
    on the part worker while the audio thread busy-waits: the parts never
    render at the same time.

    Threading: Process and ProcessParametersOnly on the audio thread, which
    only try-locks slots and never allocates, locks or logs (its messages
    wait in the mixer's audio log until DrainAudioLog on the message thread);
    SetUpProcessing, SetActive and destruction from the controller's host
    calls, never concurrently with Process. */
class PlugInsMixer
{
public:
    static constexpr std::uint32_t kMaxBlockSize = 4096;
    static constexpr std::size_t kRunCount = 4;
    static constexpr std::size_t kMeasureCount = 13;

    enum Measure : std::size_t
    {
        kMeasureProcess = 0,
        kMeasureAudioWait = 7,
        kMeasureCallback = 8
    };
    /** Mixer channel blocks. */
    enum Block : std::size_t
    {
        kBlockA = 0, // part run 1
        kBlockB = 1, // part run 2
        kBlockC = 2  // slot 0's previous engine while both of slot 0's engines play
    };

    /** Calls the process data manager directly. */
    PlugInsMixer(PlugInsManager* plugInsManager, ProcessDataManager* processDataManager);
    /** Goes through the given data road (not owned). */
    PlugInsMixer(PlugInsManager* plugInsManager, IMixerDataRoad* dataRoad);
    /** Deactivates first, so the worker is joined before the runs go. */
    ~PlugInsMixer();

    PlugInsMixer(const PlugInsMixer&) = delete;
    PlugInsMixer& operator=(const PlugInsMixer&) = delete;

    /** What the runs' process data is made for. */
    struct RunLayout
    {
        /** The manager's slots: part slots need the part runs and the idle record. */
        std::size_t mSlots = 1;
        /** Slot 0 changes engines (the content caches engines or swaps
            them): its previous engine plays out through run 3. */
        bool mSlotZeroSwaps = false;
        /** Slot 0's engine, whose lists runs 0 and 3 are made for; null: every list. */
        const Processor::Info* mSlotZeroEngine = nullptr;
    };
    /** The layout of the manager's content as the processing set-up left it. */
    static RunLayout LayoutOf(const PlugInsManager& manager);
    /** Makes the process data of the runs the layout needs and drops the
        others' (the set-up, never while processing). Until then no run has
        any, and a run without process data is never claimed. */
    void MakeRuns(const RunLayout& layout);
    /** The runs with process data, the idle record among them. */
    std::size_t CountRunRecords() const;

    /** The host's processing set-up: the rate and the standalone host's fixed block size. */
    void SetUpProcessing(float sampleRate, std::optional<std::int32_t> maxBlockSize);
    /** Starts (with parts) or stops the part worker and releases the audio thread's claims. */
    void SetActive(bool active);
    /** One audio block; false when nothing was rendered and the caller must silence its outputs. */
    bool Process(Steinberg::Vst::ProcessData& data, PartState& state);
    /** A block without audio: delivers the slot's parameter changes; 1 when
        one of them triggers a slot transition, else the last engine answer. */
    int ProcessParametersOnly(Steinberg::Vst::IParameterChanges* changes, std::uint32_t slot, PlugInHandler& handler);

    /** The "CPU" parameter that receives the load every half second of audio. */
    void SetLoadParameterId(std::int32_t id) { mLoadPacket.mId = static_cast<std::uint32_t>(id); }
    /** One statistics record per block while the recorder is active. */
    void SetPerformanceManager(JuceCorvaneLib::Performance::IPerformanceManager* manager)
    {
        mPerformanceManager = manager;
    }
    /** Message thread: writes what the audio thread recorded to the log. */
    void DrainAudioLog();

    float GetSampleRate() const { return mSampleRate; }
    float GetLoadAverage() const { return mLoadAverage; }
    bool IsActive() const { return mActive; }
    const SlotRun& GetRun(std::size_t index) const { return *mRuns[index]; }
    const float* GetChannel(Block block, std::size_t channel) const { return mBlocks[block][channel].data(); }
    const float* GetSilentChannel() const { return Rebufferizer::Silence(); }
    AudioThreadLog& GetAudioLog() { return mAudioLog; }

    /** Multiplies sample k of the channel by g − k·s, clamped to 0…1. */
    static void ApplyFadeRamp(std::uint32_t count, float gain, float step, float* channel) noexcept;

private:
    using Channel = std::array<float, kMaxBlockSize>;

    bool MixSlots(Steinberg::Vst::ProcessData& data, PartState& state);

    // Run steps.
    bool ClaimActiveEngine(std::uint32_t slot, SlotRun& run, PartState& state);
    bool ClaimPreviousEngine(std::uint32_t slot, SlotRun& run);
    std::int32_t ClaimAndPrepareRun(Steinberg::Vst::ProcessData& host, std::size_t runIndex, std::size_t slotCount,
                                    PartState& state);
    std::int32_t PrepareRun(Steinberg::Vst::ProcessData& host, std::size_t runIndex, std::size_t slotCount,
                            PartState& state);
    void ConnectPartInputs(std::size_t runIndex, std::size_t slotCount, const PartState& state);
    void PrepareMidi(Steinberg::Vst::ProcessData& host, SlotRun& run, PartState& state, std::int32_t& cell);
    /** Renders a run; timed, or when a timer or recorder listens, measures it (microseconds). */
    std::int64_t RenderRun(SlotRun& run, bool timed = false);
    void FinishRun(Steinberg::Vst::ProcessData& host, SlotRun& run, const PartState& state);
    void SumTransitionOutputs(const PartState& state, std::uint32_t count);
    /** Before slot 0 renders: its inputs from part blocks that stayed silent
        become the shared silence, whose copies the re-blocker can skip. */
    void HearSilentPartsAsSilence(SlotRun& run);
    void ServeLoadingSlot(Steinberg::Vst::ProcessData& host, std::uint32_t slot, PartState& state);
    bool AllSlotsReady(const PartState& state, std::size_t slotCount);
    void ReleaseClaims();
    std::atomic<std::int32_t>& LockOf(const SlotRun& run);

    // Part worker.
    static void SlotThreadMain(PlugInsMixer& mixer, std::size_t runIndex);
    void WakeWorker(std::size_t runIndex);
    std::int64_t WaitForWorker(std::size_t runIndex);
    void CloseCallbackMeasure(std::int64_t now);
    void PushBlockStatistics(std::int64_t elapsedNs, std::uint32_t samples);

    std::size_t SlotCount() const;

    std::unique_ptr<IMixerDataRoad> mOwnedRoad;
    IMixerDataRoad* mDataRoad = nullptr;
    PlugInsManager* mPlugInsManager = nullptr;
    AudioThreadLog mAudioLog;
    ProcessDataWithBuffers mIdleProcessData;

    alignas(16) std::array<std::array<Channel, 2>, 3> mBlocks{};
    /** Of the part blocks A and B, how many leading samples may be non-zero:
        silent parts leave their blocks clean, so nothing needs clearing. */
    std::array<std::uint32_t, 2> mPartBlockUsed{};

    float mLoadAverage = 0.0f;
    float mLoadSampleCounter = 0.0f;
    float mWorkerLoad = 0.0f;
    std::unique_ptr<PerfLogger::Timer> mTimer;
    JuceCorvaneLib::Performance::IPerformanceManager* mPerformanceManager = nullptr;
    /** Whether the recorder takes this block's statistics, asked once per block. */
    bool mRecording = false;
    std::uint16_t mBlockCount = 0;
    float mSampleRate = 44100.0f;
    Processor::ParameterPacket mLoadPacket{0xffffffffu, 0, 0.0f};
    std::int32_t mRefreshPeriod = 1320;
    std::int32_t mRefreshCounter = 0;
    std::array<bool, 3> mRefreshDue{};
    bool mActive = false;
    std::array<std::atomic<bool>, 2> mStopWorker{};
    std::array<std::thread, 2> mWorkers;
    std::array<std::unique_ptr<SlotRun>, kRunCount> mRuns;
    /** Fade commands of the part slots in the current block. */
    std::array<std::int32_t, 3> mPartCommands{};
};

} // namespace Corvane::WrapperLib
