/*
 * Splits every id at the size of the handler's own parameter table: lower ids use the inherited
 * PlugInHandler code, the rest go to mPreProcessor. Initialize must run first, since it fills that
 * table, derives the pre-processor's id offset from it and sizes the pending slots. While mActive
 * is false, changes for the pre-processor are kept in slots addressed by id minus mPendingBase.
 * SetPreProcessorActive(true) empties them through SendPending. Life-cycle calls reach the
 * pre-processor while this handler is active, so an inactive handler leaves the shared engine
 * alone.
 */
#include "wrapperlib/src/CorvaneProcessor/Handlers/MultiPlugInHandler.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/PrePlugInHandler.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <algorithm>
#include <cstring>

namespace Corvane::WrapperLib
{

void MultiPlugInHandler::ResetBuffers()
{
    PlugInHandler::ResetBuffers();
    if (mActive && mPreProcessor != nullptr)
        mPreProcessor->ResetBuffers();
}

bool MultiPlugInHandler::ResetEngine()
{
    bool reset = PlugInHandler::ResetEngine();
    // The pre-processor's reset stands left of the &&, so it also runs when the handler's own
    // engine failed to reset.
    if (mActive && mPreProcessor != nullptr)
        reset = mPreProcessor->ResetEngine() && reset;
    return reset;
}

bool MultiPlugInHandler::Initialize(bool legacyInfo)
{
    bool initialised = mProcessor != nullptr ? Init(0, legacyInfo) : ReportMissingProcessor();
    if (mActive && mPreProcessor != nullptr)
    {
        // The offset is the size of the table that Init has just filled, so it must be set after
        // Init and before the pre-processor builds its own table. With 120 own parameters, the
        // pre-processor's id 3 becomes 123.
        mPreProcessor->SetIdOffset(OwnCount());
        initialised = mPreProcessor->Initialize(legacyInfo) && initialised;
    }
    // Slots are allocated for an inactive handler too, as that is the one that has to keep
    // changes. They are sized from the pre-processor's current table.
    if (mPreProcessor != nullptr)
        AllocatePending();
    return initialised;
}

const ParameterInfoMap& MultiPlugInHandler::GetParameterInfoMap(int which) const
{
    if (which != 1)
        return mParameterTable;
    // The function returns a reference, so without a pre-processor it needs a lasting empty map to
    // refer to.
    return mPreProcessor != nullptr ? mPreProcessor->GetParameterInfoMap(0) : mPlaceholderTable;
}

const Processor::ParameterInfo* MultiPlugInHandler::FindParameterInfo(int which, std::uint32_t id) const
{
    if (which != 1)
        return PlugInHandler::FindParameterInfo(which, id);
    return mPreProcessor != nullptr ? mPreProcessor->FindParameterInfo(0, id) : nullptr;
}

bool MultiPlugInHandler::ProcessPreProcessor(Processor::ProcessData& data)
{
    return mActive && mPreProcessor != nullptr && mPreProcessor->Process(data);
}

bool MultiPlugInHandler::SetUpProcessing(float* sampleRate)
{
    if (mActive && mPreProcessor != nullptr)
        mPreProcessor->SetUpProcessing(sampleRate);
    return PlugInHandler::SetUpProcessing(sampleRate);
}

bool MultiPlugInHandler::SetRequiredBlockSize(std::optional<std::uint32_t> blockSize)
{
    if (mActive && mPreProcessor != nullptr)
        mPreProcessor->SetRequiredBlockSize(blockSize);
    return PlugInHandler::SetRequiredBlockSize(blockSize);
}

bool MultiPlugInHandler::Terminate()
{
    // A refusal by the handler's own engine ends the call before the pre-processor is touched.
    if (!PlugInHandler::Terminate())
        return false;
    return mActive && mPreProcessor != nullptr && mPreProcessor->Terminate();
}

bool MultiPlugInHandler::SetParameterByDescriptor(const ParamDescriptor& descriptor, float value)
{
    const std::uint32_t transmission = descriptor.mTransmission;
    bool result = true;
    // Three routes: kToPreProcessor skips the handler's own engine, kToPreAndProcessor serves
    // both, and any other value ends after the own engine. A failure there does not keep the value
    // from the pre-processor; it only makes the final result false.
    if (transmission != Transmission::kToPreProcessor)
    {
        result = CanCallEngine() && mProcessor->SetParameter(descriptor.mEngineParamId, value);
        if (transmission != Transmission::kToPreAndProcessor)
            return result;
    }
    const std::optional<std::uint32_t> preId = descriptor.mPreProcessorParamId.Load();
    if (!mActive)
    {
        const std::uint32_t pendingId = preId.value_or(descriptor.mEngineParamId);
        // An inactive handler passes a value on at once only if the descriptor asks for it during
        // a transition. Otherwise the value waits in its slot, and a later one for the same id
        // replaces it.
        if (mPreProcessor == nullptr || !descriptor.mSendToPreproDuringTransition)
        {
            StorePending(pendingId, value);
            return result;
        }
        // The value is about to be sent directly, so an older waiting one must go, or the next
        // activation would overwrite the newer value with it.
        DropPending(pendingId);
    }
    if (mPreProcessor == nullptr)
        return false;
    std::uint32_t id = descriptor.mEngineParamId;
    // An engine id below the offset belongs to the handler's own engine and means nothing to the
    // pre-processor. The descriptor's separate pre-processor id is then required; without one
    // nothing is sent.
    if (id < mPreProcessor->GetPreProcessorOffset())
    {
        if (!preId)
            return false;
        id = *preId;
    }
    return mPreProcessor->SendToEngine(id, value) && result;
}

bool MultiPlugInHandler::GetParameter(std::uint32_t id, float& value)
{
    if (id < OwnCount())
        return PlugInHandler::GetParameter(id, value);
    return mPreProcessor != nullptr && mPreProcessor->GetParameter(id, value);
}

bool MultiPlugInHandler::SetDataParameter(std::uint32_t id, const void* data, std::uint32_t* size)
{
    if (id < OwnCount())
        return PlugInHandler::SetDataParameter(id, data, size);
    if (!mActive)
    {
        // Forwarded ids bypass the pending block even while inactive. Other data is copied, and
        // the result tells whether it fitted its slot.
        if (mPreProcessor == nullptr || !IsForwarded(id))
            return StorePendingData(id, data, size);
        DropPendingData(id);
    }
    return mPreProcessor != nullptr && mPreProcessor->SetDataParameter(id, data, size);
}

bool MultiPlugInHandler::GetDataParameter(std::uint32_t id, void* data, std::uint32_t* size)
{
    if (id < OwnCount())
        return PlugInHandler::GetDataParameter(id, data, size);
    return mPreProcessor != nullptr && mPreProcessor->GetDataParameter(id, data, size);
}

bool MultiPlugInHandler::IsPreProcessorParameter(std::uint32_t id) const
{
    return id >= OwnCount();
}

bool MultiPlugInHandler::SetParameter(const Processor::ParameterPacket& packet)
{
    if (packet.mId < OwnCount())
        return PlugInHandler::SetParameter(packet);
    if (!mActive)
    {
        if (mPreProcessor == nullptr || !IsForwarded(packet.mId))
        {
            StorePending(packet.mId, packet.mValue);
            // As in PlugInHandler, the result tells whether the id triggers a transition, not
            // whether the value was accepted. A value that is merely kept triggers none.
            return false;
        }
        DropPending(packet.mId);
    }
    return mPreProcessor != nullptr && mPreProcessor->SetParameter(packet);
}

std::optional<std::uint32_t> MultiPlugInHandler::FindPreProcessorParameterId(const std::string& name) const
{
    if (!mActive || mPreProcessor == nullptr)
        return std::nullopt;
    return mPreProcessor->FindParameterId(name);
}

void MultiPlugInHandler::BindSharedParameter(std::uint32_t id, std::uint32_t otherId)
{
    if (mActive && mPreProcessor != nullptr)
        mPreProcessor->BindSharedParameter(id, otherId);
    else
        PlugInHandler::BindSharedParameter(id, otherId);
}

std::int32_t MultiPlugInHandler::GetPreProcessorValueNb(std::uint32_t id) const
{
    if (mPreProcessor == nullptr || mPreProcessor->IsAllContinuous())
        return 0;
    return mPreProcessor->GetValueNb(id);
}

void MultiPlugInHandler::SetPreProcessorActive(bool active)
{
    if (!active || mPreProcessor == nullptr)
    {
        mActive = false;
        return;
    }
    // The flag is set before the engine check. If the pre-processor has no engine, the handler is
    // active all the same and its pending changes stay in their slots.
    mActive = true;
    if (mPreProcessor->GetProcessor() == nullptr)
        return;
    // The pre-processor takes the waiting changes as one preset load.
    const std::optional<std::uint32_t>& presetLoading = mPreProcessor->GetPresetLoadingId();
    // The 1.0 must precede the pending changes and the 0.0 must follow them, so that the engine
    // sees all of them inside one load.
    if (presetLoading)
        mPreProcessor->SendToEngine(*presetLoading, 1.0f);
    SendPending();
    if (presetLoading)
        mPreProcessor->SendToEngine(*presetLoading, 0.0f);
}

void MultiPlugInHandler::AddTransitionTriggerParameter(std::uint32_t id)
{
    if (id < OwnCount())
        PlugInHandler::AddTransitionTriggerParameter(id);
    else if (mPreProcessor != nullptr)
        mPreProcessor->AddTransitionTriggerParameter(id);
}

const SharedParameterMap& MultiPlugInHandler::GetSharedParameterMap() const
{
    // The choice must match BindSharedParameter, which writes to the same map under the same
    // condition.
    if (mActive && mPreProcessor != nullptr)
        return mPreProcessor->GetSharedParameterMap();
    return PlugInHandler::GetSharedParameterMap();
}

void MultiPlugInHandler::DrainAudioLog()
{
    PlugInHandler::DrainAudioLog();
    if (mActive && mPreProcessor != nullptr)
        mPreProcessor->DrainAudioLog();
}

// ---------------------------------------------------------------------------
// Pending changes

std::int64_t MultiPlugInHandler::PendingIndex(std::uint32_t id) const
{
    // The first test keeps the subtraction from wrapping. With base 120 and 5 slots, id 124 gives
    // 4, while 119 and 125 give -1.
    if (id < mPendingBase || id - mPendingBase >= mPendingValues.size())
        return -1;
    return static_cast<std::int64_t>(id - mPendingBase);
}

void MultiPlugInHandler::AllocatePending()
{
    const ParameterInfoMap& table = mPreProcessor->GetParameterInfoMap(0);
    mPendingBase = mPreProcessor->GetPreProcessorOffset();
    // The size follows the highest id, not the number of entries, so gaps between ids become
    // unused slots. If the base is 120 and the highest id 124, there are 5 slots.
    std::uint32_t size = 0;
    for (const auto& [id, info] : table)
        if (id >= mPendingBase)
            size = std::max(size, id - mPendingBase + 1);
    // Allocating again discards whatever was still waiting.
    mPendingValues.assign(size, 0.0f);
    mPendingPresent.assign(size, 0);
    mPendingData.clear();
    mPendingData.resize(size);
    for (const auto& [id, info] : table)
        if (id >= mPendingBase && info.mType == Processor::ParameterInfo::kTypeData && info.mDataSize > 0)
            mPendingData[id - mPendingBase].mBytes.resize(static_cast<std::size_t>(info.mDataSize));
}

std::optional<float> MultiPlugInHandler::GetPendingValue(std::uint32_t id) const
{
    const std::int64_t index = PendingIndex(id);
    if (index < 0 || mPendingPresent[index] == 0)
        return std::nullopt;
    return mPendingValues[index];
}

void MultiPlugInHandler::StorePending(std::uint32_t id, float value)
{
    const std::int64_t index = PendingIndex(id);
    if (index < 0)
        return; // not a pre-processor parameter: nothing would receive it
    mPendingValues[index] = value;
    mPendingPresent[index] = 1;
}

void MultiPlugInHandler::DropPending(std::uint32_t id)
{
    const std::int64_t index = PendingIndex(id);
    if (index >= 0)
        mPendingPresent[index] = 0;
}

bool MultiPlugInHandler::StorePendingData(std::uint32_t id, const void* data, const std::uint32_t* size)
{
    const std::int64_t index = PendingIndex(id);
    if (index < 0 || data == nullptr || size == nullptr)
        return false;
    PendingData& pending = mPendingData[index];
    // The block was sized in AllocatePending and is never enlarged here. A parameter that is not a
    // data parameter has an empty block, so any bytes for it are refused.
    if (*size > pending.mBytes.size())
        return false; // larger than the parameter's block
    std::memcpy(pending.mBytes.data(), data, *size);
    pending.mSize = *size;
    pending.mPresent = true;
    return true;
}

void MultiPlugInHandler::DropPendingData(std::uint32_t id)
{
    const std::int64_t index = PendingIndex(id);
    if (index >= 0)
        mPendingData[index].mPresent = false;
}

void MultiPlugInHandler::SendPending()
{
    // Values go first, in ascending id order, then the data blocks. Each mark is cleared once its
    // entry is sent, so a second activation does not repeat it.
    for (std::size_t i = 0; i < mPendingValues.size(); ++i)
    {
        if (mPendingPresent[i] == 0)
            continue;
        mPreProcessor->SendToEngine(mPendingBase + static_cast<std::uint32_t>(i), mPendingValues[i]);
        mPendingPresent[i] = 0;
    }
    for (std::size_t i = 0; i < mPendingData.size(); ++i)
    {
        PendingData& pending = mPendingData[i];
        if (!pending.mPresent)
            continue;
        // The call takes a pointer it could write through, so it gets a copy and the slot keeps
        // its own size.
        std::uint32_t size = pending.mSize;
        mPreProcessor->SetDataParameter(mPendingBase + static_cast<std::uint32_t>(i), pending.mBytes.data(), &size);
        pending.mPresent = false;
    }
}

} // namespace Corvane::WrapperLib
