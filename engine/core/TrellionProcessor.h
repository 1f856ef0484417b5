#pragma once

#include "engine/core/ISynthCore.h"
#include "engine/core/OutputMeter.h"
#include "engine/core/ParameterLayer.h"
#include "engine/core/ParameterTable.h"
#include "engine/include/IProcessor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::Processor
{

/** One engine instance behind IProcessor (interface version 9): the
    parameter layer with the 874 parameter values, the data parameter
    DATA_BLOCK, the opaque state block and the synth core that renders.
    The editor sees the output through feedback channel 0 (the mix of both
    channels) and the peak level of each channel, reported as the values of
    the first two reserved parameters; channels 1 + 2n and 2 + 2n carry
    envelope follower n's input and envelope (n = 0..3).

    Process_V8 renders the record's frames in engine blocks with denormals
    flushed, after passing a changed host tempo to the tempo-synced modules.
    A later Init is the host's reset: the sound starts again as after the
    first one, with the stored values.

    Threading: the host calls one instance from one thread at a time (the
    message, loading or audio thread, never two at once). Init, SetSampleRate
    and the constructor may allocate; the block calls (parameters, MIDI,
    Process_V8) never allocate, lock or log. */
class TrellionProcessor final : public IProcessor
{
public:
    static constexpr std::uint32_t kInfoVersion = 9;
    static constexpr std::uint32_t kOutputChannels = 2;
    static constexpr std::uint32_t kAuxInputChannels = 2;
    static constexpr std::uint32_t kFeedbackChannels = 1 + 2 * 4;
    /** The feedback channel of follower n's input; its envelope's is the next. */
    static constexpr std::uint32_t FollowerFeedbackChannel(int follower)
    {
        return 1 + 2 * static_cast<std::uint32_t>(follower);
    }
    /** The reserved slots that carry the output level of the left and the
        right channel to the editor; what the host sets there is ignored. */
    static constexpr std::uint32_t kOutputLevelLeft = static_cast<std::uint32_t>(ParamIndex::RESERVED_01);
    static constexpr std::uint32_t kOutputLevelRight = static_cast<std::uint32_t>(ParamIndex::RESERVED_02);
    /** The reserved slot that carries the step sequencer's playing step to
        the editor, as (step + 0.5) / 8, so that a step's share of 0..1 holds
        it; what the host sets there is ignored. */
    static constexpr std::uint32_t kSequencerStep = static_cast<std::uint32_t>(ParamIndex::RESERVED_03);
    /** The samples of a feedback block the host keeps. */
    static constexpr std::uint32_t kFeedbackBlockSize = 4096;
    static constexpr float kDefaultSampleRate = 44100.0f;
    static constexpr float kMaxSampleRate = 96000.0f;
    static constexpr std::uint32_t kStateBlobSize = 3400;

    TrellionProcessor();
    /** A processor around a given synth core, initialised by the first Init. */
    explicit TrellionProcessor(std::unique_ptr<ISynthCore> core);
    ~TrellionProcessor() override;

    Info& GetInfo() override { return mInfoV3; }
    bool Process(ProcessData* data) override;
    bool SetSampleRate(float* sampleRate) override;
    bool Init(IProcessorHandler* handler) override;
    bool Terminate() override { return true; }
    bool GetParameter(std::uint32_t index, float& value) override;
    bool SetParameter(std::uint32_t index, float value) override;
    bool GetDataParameter(std::uint32_t index, void* data, std::uint32_t* size) override;
    bool SetDataParameter(std::uint32_t index, const void* data, std::uint32_t* size) override;
    bool GetParameterInfoAndId(std::uint32_t index, std::uint32_t& id, ParameterInfo& info) override;
    bool Process_V2(ProcessData* data) override;
    bool Process_V3(ProcessData* data) override;
    bool Process_V4(ProcessData* data) override;
    bool Process_V6(ProcessData* data) override;
    bool Process_V8(ProcessData* data) override;
    bool ProcessMidiEvent(const CorvaneMIDIPacket* packet) override;
    bool BeginParameterChanges() override;
    bool EndParameterChanges() override;
    bool GetOutputParameterChanges(ParameterPacket** packets, std::uint32_t* count) override;
    bool GetOutputDataParameterChanges(DataPacket** packets, std::uint32_t* count) override;
    bool GetOutputMidiEvents(CorvaneMIDIPacket** events, std::uint32_t* count) override;
    std::uint32_t GetBlockSize(float sampleRate) override;
    std::uint32_t GetLatency() override { return kBlockSize + GetExtraLatency(); }
    void EnterCache() override {}
    void LeaveCache() override {}
    Info_V6& GetInfo_V6() override { return mInfoV6; }
    Info_V6& GetInfo_V9() override { return mInfoV6; }
    bool IsLoading() override { return false; }
    void ProcessWhileLoading() override {}

    /** The opaque state block: with data null *size becomes its size;
        otherwise *size must be exactly kStateBlobSize. */
    bool GetStateBlob(void* data, std::uint32_t* size) const;
    bool SetStateBlob(const void* data, std::uint32_t* size);

    float GetSampleRate() const { return mSampleRate; }
    /** The synth core, null before the first successful Init. */
    ISynthCore* Core() { return mCoreReady ? mCore.get() : nullptr; }

    /** The host tempo for the tempo-synced modules, before a block whose time
        record shows a new one; 0, negative or not finite counts as 120. */
    void SetTempo(float bpm);
    /** The display text of a value of a parameter (empty for an unknown or
        data index). Off the audio thread: it allocates. */
    std::string MakeParameterText(std::uint32_t index, float value) const;

private:
    void FillInfoRecords();
    void WriteFeedback(const ProcessData& data, const float* left, const float* right) const noexcept;
    /** The followers' samples of the engine block at start into their channels. */
    void TraceFollowers(const ProcessData& data, std::uint32_t start) noexcept;
    std::uint32_t GetExtraLatency() const { return 0; }

    IProcessorHandler* mHandler = nullptr;
    float mSampleRate = kDefaultSampleRate;
    ParameterLayer mParameters;
    std::array<ParameterPacket, kParameterCount> mOutputValues{};
    OutputMeter mOutputMeter;
    std::array<std::uint8_t, kDataBlockSize> mDataBlock{};
    std::array<std::uint8_t, kStateBlobSize> mStateBlob{};
    std::unique_ptr<ISynthCore> mCore; // built (unless given) and initialised by the first Init
    bool mCoreReady = false;
    /** The core is the engine's own: a later Init builds it afresh (a given
        core is kept and only re-applied). */
    bool mFreshCores = false;
    /** How long a reset core plays silence before the host's next block. */
    static constexpr float kResetSettleSeconds = 0.25f;
    void SettleAfterReset() noexcept;
    int mReportedStep = 0; // the editor's value starts at step 1
};

} // namespace Corvane::Processor
