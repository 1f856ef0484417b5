#pragma once

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Corvane::WrapperLib
{

/** The handler of a slot's instrument engine when the engine module also
    has a pre-processor: it fronts the one shared PrePlugInHandler. Ids below
    its own parameter count go to its own engine, the others to the
    pre-processor.

    The pre-processor serves one slot at a time. The active multi handler
    forwards pre-processor changes at once; an inactive one keeps them
    pending (except forwarded ids) and hands them over, framed by the
    pre-processor's "PresetLoading" parameter, when it becomes active.
    Pending values and data blocks live in storage sized at Initialize from
    the pre-processor's parameter table, so keeping one never allocates, also
    on the audio thread; a data block is copied, so the caller may free its
    bytes at once.

    The plug-ins manager makes sure only one multi handler is active at a
    time and that activation never runs while the pre-processor is
    processed. Threading otherwise as PlugInHandler. */
class MultiPlugInHandler : public PlugInHandler
{
public:
    using PlugInHandler::PlugInHandler;

    void ResetBuffers() override;
    bool ResetEngine() override;
    bool Initialize(bool legacyInfo) override;
    const ParameterInfoMap& GetParameterInfoMap(int which) const override;
    const Processor::ParameterInfo* FindParameterInfo(int which, std::uint32_t id) const override;
    bool ProcessPreProcessor(Processor::ProcessData& data) override;
    bool SetUpProcessing(float* sampleRate) override;
    bool SetRequiredBlockSize(std::optional<std::uint32_t> blockSize) override;
    /** Terminates its own engine, then the pre-processor when active; true
        only when both were terminated. */
    bool Terminate() override;
    bool SetParameterByDescriptor(const ParamDescriptor& descriptor, float value) override;
    bool GetParameter(std::uint32_t id, float& value) override;
    bool SetDataParameter(std::uint32_t id, const void* data, std::uint32_t* size) override;
    bool GetDataParameter(std::uint32_t id, void* data, std::uint32_t* size) override;
    bool IsPreProcessorParameter(std::uint32_t id) const override;
    bool SetParameter(const Processor::ParameterPacket& packet) override;
    std::optional<std::uint32_t> FindPreProcessorParameterId(const std::string& name) const override;
    void BindSharedParameter(std::uint32_t id, std::uint32_t otherId) override;
    bool IsPreProcessorActive() const override { return mActive; }
    std::int32_t GetPreProcessorValueNb(std::uint32_t id) const override;
    void SetPreProcessorHandler(PrePlugInHandler* handler) override { mPreProcessor = handler; }
    /** Activation hands every pending value and data block to the pre-processor. */
    void SetPreProcessorActive(bool active) override;
    void AddPreProcessorForwardedParameter(std::uint32_t id) override { mForwarded.insert(id); }
    void AddTransitionTriggerParameter(std::uint32_t id) override;
    const SharedParameterMap& GetSharedParameterMap() const override;
    void DrainAudioLog() override;

    PrePlugInHandler* GetPreProcessorHandler() const { return mPreProcessor; }
    /** The pending value of a pre-processor id, if one waits. */
    std::optional<float> GetPendingValue(std::uint32_t id) const;

private:
    /** A data block waiting for activation, in storage sized for its parameter. */
    struct PendingData
    {
        std::vector<std::uint8_t> mBytes;
        std::uint32_t mSize = 0;
        bool mPresent = false;
    };

    std::uint32_t OwnCount() const { return static_cast<std::uint32_t>(mParameterTable.size()); }
    bool IsForwarded(std::uint32_t id) const { return mForwarded.count(id) != 0; }
    /** The pending slot of an id, or -1 when it lies outside the pre-processor's ids. */
    std::int64_t PendingIndex(std::uint32_t id) const;
    void AllocatePending();
    void StorePending(std::uint32_t id, float value);
    void DropPending(std::uint32_t id);
    bool StorePendingData(std::uint32_t id, const void* data, const std::uint32_t* size);
    void DropPendingData(std::uint32_t id);
    void SendPending();

    PrePlugInHandler* mPreProcessor = nullptr;
    bool mActive = false;
    std::uint32_t mPendingBase = 0; // the id of pending slot 0
    std::vector<float> mPendingValues;
    std::vector<std::uint8_t> mPendingPresent;
    std::vector<PendingData> mPendingData;
    ParameterInfoMap mPlaceholderTable; // always empty
    std::unordered_set<std::uint32_t> mForwarded;
};

} // namespace Corvane::WrapperLib
