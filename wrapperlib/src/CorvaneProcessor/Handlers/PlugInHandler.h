#pragma once

#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/ParameterInfoIndex.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/Rebufferizer.h"

#include "basictools/log/CLog.h"
#include "engine/include/IProcessor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Corvane::JuceCorvaneLib::Performance
{
class IPerformanceManager;
}

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::Performance::IPerformanceManager;
class PrePlugInHandler;
struct ParamDescriptor;

using ParameterInfoMap = std::unordered_map<std::uint32_t, Processor::ParameterInfo>;
using ParameterNameMap = std::unordered_map<std::string, std::uint32_t>;
using SharedParameterMap = std::unordered_map<std::uint32_t, std::uint32_t>;

/** The host side of one engine instance.

    It owns the IProcessor an engine module's factory created and answers
    the engine's call-backs (log lines, data dumps). Init reads the engine's
    parameter list into an id table and a name table and keeps a copy of the
    engine's information record in the layout of its interface version.
    Process runs the engine's block processing of that version, through the
    re-blocker for versions 2 and above.

    Threading: construction, Initialize, ResetEngine, SetUpProcessing,
    SetRequiredBlockSize, the binding calls, Terminate and DrainAudioLog run
    on the thread that owns the slot while the slot is out of the audio path
    (DrainAudioLog on the message thread). Process, SetParameter,
    ResetBuffers and UpdateLoadingState run on the audio thread or a part
    worker: they never allocate, lock or log; their messages wait in the
    audio-thread log. The engine may call Log and DumpData from any thread. */
class PlugInHandler : public Processor::IProcessorHandler, private Rebufferizer::IEngine
{
public:
    static constexpr std::uint32_t kMaxBlockSize = 4096; // engine blocks must stay below it
    static constexpr std::uint32_t kFeedbackBlockSize = 4096;

    /** Creates the engine instance through the factory (none without one). */
    PlugInHandler(std::string name, std::int32_t instrumentType, Processor::IProcessorFactory* factory,
                  IPerformanceManager* performanceManager);
    ~PlugInHandler() override;

    PlugInHandler(const PlugInHandler&) = delete;
    PlugInHandler& operator=(const PlugInHandler&) = delete;

    // IProcessorHandler: the engine's call-backs.
    void Log(const char* text, std::int32_t type) override;
    void DumpData(const void* data, std::uint32_t size) override;

    virtual void ResetBuffers();
    /** The host's reset: the engine starts its sound again with the values it
        holds (its Init once more) and the re-blocker a new engine block.
        Off the audio path, as Initialize; may allocate. */
    virtual bool ResetEngine();
    /** Reads the engine's parameters and information; legacyInfo reads the
        information as version 1. Throws CException on duplicate parameter names. */
    virtual bool Initialize(bool legacyInfo);
    /** The engine's parameter table; which = 1 asks for the pre-processor's. */
    virtual const ParameterInfoMap& GetParameterInfoMap(int which) const;
    /** The entry of GetParameterInfoMap(which) for the id through the flat
        index built at initialisation; nullptr when there is none. */
    virtual const Processor::ParameterInfo* FindParameterInfo(int which, std::uint32_t id) const;
    virtual bool Process(Processor::ProcessData& data);
    virtual bool ProcessPreProcessor(Processor::ProcessData& data);
    virtual bool SetUpProcessing(float* sampleRate);
    /** The host's fixed block size in standalone operation; 4096 or more is refused. */
    virtual bool SetRequiredBlockSize(std::optional<std::uint32_t> blockSize);
    virtual bool Terminate();
    virtual bool SetParameterByDescriptor(const ParamDescriptor& descriptor, float value);
    virtual bool GetParameter(std::uint32_t id, float& value);
    virtual bool SetDataParameter(std::uint32_t id, const void* data, std::uint32_t* size);
    virtual bool GetDataParameter(std::uint32_t id, void* data, std::uint32_t* size);
    virtual const Processor::Info_V6& GetInfo() const { return mInfo; }
    virtual bool IsPreProcessorParameter(std::uint32_t id) const;
    /** Sends the packet's value; true when the id triggers a slot transition. */
    virtual bool SetParameter(const Processor::ParameterPacket& packet);
    virtual std::optional<std::uint32_t> FindPreProcessorParameterId(const std::string& name) const;
    virtual void BindSharedParameter(std::uint32_t id, std::uint32_t otherId);
    virtual bool IsPreProcessorActive() const;
    virtual std::int32_t GetPreProcessorValueNb(std::uint32_t id) const;
    virtual void SetPreProcessorHandler(PrePlugInHandler* handler);
    virtual void SetPreProcessorActive(bool active);
    virtual void AddPreProcessorForwardedParameter(std::uint32_t id);
    virtual void AddTransitionTriggerParameter(std::uint32_t id);
    virtual const SharedParameterMap& GetSharedParameterMap() const;
    /** Message thread: writes what the audio thread recorded to the log. */
    virtual void DrainAudioLog();

    std::optional<std::uint32_t> FindParameterId(const std::string& name) const;
    /** The engine's value count of the id; 0 for continuous or unknown ids. */
    std::int32_t GetValueNb(std::uint32_t id) const;
    bool IsTransitionTriggerParameter(std::uint32_t id) const;
    /** Follows the engine's asynchronous loading (versions 7 and above);
        returns whether it is loading. */
    bool UpdateLoadingState();

    /** A packet for the descriptor's engine parameter with the value scaled
        into the engine's terms; false when the engine does not know it.
        Inside an AudioThreadScope its errors wait in the audio-thread log. */
    bool CreateParameterPacket(const ParamDescriptor& descriptor, float value,
                               Processor::ParameterPacket& packet) const;
    /** Tells why CreateParameterPacket (at `where`) makes no packet: not
        initialised, an engine parameter unknown or without a name; false. */
    [[gnu::cold]] bool ReportNoPacket(const ParamDescriptor& descriptor, const Processor::ParameterInfo* info,
                                      const CLog::Location& where) const;
    /** Plug-in normalised value → engine value, for discrete parameters
        through the item list; valueCount 0 means as many as the list has.
        With an audio log, a failure is recorded there instead of logged. */
    static bool ScaleParamValueToIProcessor(const ParamDescriptor& descriptor, float value, std::int32_t valueCount,
                                            float& result, AudioThreadLog* audioLog = nullptr);

    /** Marks the block set-up of the handler's slot: the thread that
        processes the slot is inside, so nothing may reach CLog directly. */
    class AudioThreadScope
    {
    public:
        explicit AudioThreadScope(PlugInHandler& handler) noexcept
            : mHandler(handler), mWasInside(handler.mOnAudioThread.exchange(true, std::memory_order_relaxed))
        {
        }
        ~AudioThreadScope() { mHandler.mOnAudioThread.store(mWasInside, std::memory_order_relaxed); }
        AudioThreadScope(const AudioThreadScope&) = delete;
        AudioThreadScope& operator=(const AudioThreadScope&) = delete;

    private:
        PlugInHandler& mHandler;
        bool mWasInside;
    };
    /** Engine value → plug-in normalised value; 0 when it matches no item. */
    static float ScaleIProcessorValueToParam(const ParamDescriptor& descriptor, float value,
                                             std::int32_t valueCount);

    /** The engine's information record as a version reads it: fields the
        version does not have keep their fresh values. */
    static Processor::Info_V6 ReadProcessorInfo(Processor::IProcessor& processor, std::uint32_t version);

    const std::string& GetName() const { return mName; }
    std::int32_t GetInstrumentType() const { return mInstrumentType; }
    bool IsInitialized() const { return mInitialised; }
    bool IsAllContinuous() const { return mAllContinuous; }
    Processor::IProcessor* GetProcessor() const { return mProcessor.get(); }
    std::uint32_t GetIdOffset() const { return mIdOffset; }
    /** Audio thread, before Process: the slot's count of the block. */
    void SetBlockStamp(std::uint32_t stamp) noexcept { mBlockStamp = stamp; }
    /** Audio thread: the stamp of the block in which the engine last
        reported this parameter (our id space), 0 when it never did. */
    std::uint32_t GetReportStamp(std::uint32_t id) const noexcept
    {
        return id >= mIdOffset && id - mIdOffset < mReportedIn.size() ? mReportedIn[id - mIdOffset] : 0;
    }
    /** The feedback blocks the engine gets with every block. */
    float** GetFeedbackChannels() { return mFeedbackPointers.empty() ? nullptr : mFeedbackPointers.data(); }
    std::uint32_t GetFeedbackChannelCount() const { return static_cast<std::uint32_t>(mFeedbackPointers.size()); }
    const Rebufferizer& GetRebufferizer() const { return mRebufferizer; }
    AudioThreadLog& GetAudioLog() { return mAudioLog; }

protected:
    /** Initialises the engine and reads its parameters and information with
        every id moved by idOffset. */
    bool Init(std::uint32_t idOffset, bool legacyInfo);
    /** Initialize's answer when there is no engine instance. */
    bool ReportMissingProcessor() const;
    bool CanCallEngine() const { return mInitialised && mProcessor != nullptr; }

    std::unique_ptr<Processor::IProcessor> mProcessor;
    ParameterInfoMap mParameterTable;
    ParameterInfoIndex mParameterIndex; // over mParameterTable
    ParameterNameMap mNameTable;
    SharedParameterMap mSharedParameters;
    std::unordered_set<std::uint32_t> mTransitionTriggers;

private:
    using ProcessFunction = bool (Processor::IProcessor::*)(Processor::ProcessData*);

    bool ProcessBlocks(Processor::ProcessData& data);
    void CollectEngineOutputs(Processor::ProcessData& data);
    void WriteInfoBack();

    // Rebufferizer::IEngine
    bool ProcessEngineBlock(ProcessDataWithBuffers& block) override;
    float GetEngineValue(std::uint32_t id) override;

    std::string mName;
    std::int32_t mInstrumentType;
    bool mAllContinuous = true;
    bool mInitialised = false;
    std::uint32_t mIdOffset = 0;
    std::uint32_t mBlockStamp = 0;
    /** Per engine parameter: the block stamp of its last report. */
    std::vector<std::uint32_t> mReportedIn;
    ProcessFunction mProcessFunction = nullptr;
    Processor::Info_V6 mInfo;
    mutable AudioThreadLog mAudioLog; // const lookups record their errors too
    Rebufferizer mRebufferizer;
    std::vector<std::array<float, kFeedbackBlockSize>> mFeedbackBlocks;
    std::vector<float*> mFeedbackPointers;
    std::int64_t mLoadStart = 0;
    bool mLoading = false;
    std::atomic<bool> mOnAudioThread{false};
    IPerformanceManager* mPerformanceManager;
};

} // namespace Corvane::WrapperLib
