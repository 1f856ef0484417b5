/*
 * Puts the pre-processor engine behind the common id space. The accessors that subtract the offset
 * first check that a processor exists and that the id is not below the offset, so the unsigned
 * subtraction cannot wrap; otherwise they return false. SetParameter and SetParameterByDescriptor
 * both send through SendToEngine.
 */
#include "wrapperlib/src/CorvaneProcessor/Handlers/PrePlugInHandler.h"

#include "wrapperlib/src/Params/ParamDescriptor.h"

namespace Corvane::WrapperLib
{

bool PrePlugInHandler::Initialize(bool legacyInfo)
{
    if (mProcessor == nullptr)
        return ReportMissingProcessor();
    // The lookup follows Init and runs whatever Init returned; an engine without that parameter
    // leaves the id empty and does not make initialisation fail.
    const bool initialised = Init(mOffset, legacyInfo);
    mPresetLoadingId = FindPreProcessorParameterId(kPresetLoadingName);
    return initialised;
}

bool PrePlugInHandler::ProcessPreProcessor(Processor::ProcessData& data)
{
    return Process(data);
}

bool PrePlugInHandler::SendToEngine(std::uint32_t id, float value)
{
    return mProcessor != nullptr && id >= mOffset && mProcessor->SetParameter(id - mOffset, value);
}

bool PrePlugInHandler::SetParameterByDescriptor(const ParamDescriptor& descriptor, float value)
{
    // With an offset of 100, engine id 130 is sent as 30, while engine id 40 falls through to the
    // descriptor's pre-processor id, if it has one.
    if (descriptor.mEngineParamId >= mOffset)
        return SendToEngine(descriptor.mEngineParamId, value);
    const std::optional<std::uint32_t> preId = descriptor.mPreProcessorParamId.Load();
    return preId.has_value() && SendToEngine(*preId, value);
}

bool PrePlugInHandler::GetParameter(std::uint32_t id, float& value)
{
    return mProcessor != nullptr && id >= mOffset && mProcessor->GetParameter(id - mOffset, value);
}

bool PrePlugInHandler::SetDataParameter(std::uint32_t id, const void* data, std::uint32_t* size)
{
    return mProcessor != nullptr && id >= mOffset && mProcessor->SetDataParameter(id - mOffset, data, size);
}

bool PrePlugInHandler::GetDataParameter(std::uint32_t id, void* data, std::uint32_t* size)
{
    return mProcessor != nullptr && id >= mOffset && mProcessor->GetDataParameter(id - mOffset, data, size);
}

bool PrePlugInHandler::IsPreProcessorParameter(std::uint32_t id) const
{
    return id >= mOffset;
}

bool PrePlugInHandler::SetParameter(const Processor::ParameterPacket& packet)
{
    // The send's outcome is dropped: the return value tells whether the id is a transition
    // trigger, not whether the engine took the value.
    SendToEngine(packet.mId, packet.mValue);
    return IsTransitionTriggerParameter(packet.mId);
}

std::optional<std::uint32_t> PrePlugInHandler::FindPreProcessorParameterId(const std::string& name) const
{
    return FindParameterId(name);
}

std::int32_t PrePlugInHandler::GetPreProcessorValueNb(std::uint32_t id) const
{
    return GetValueNb(id);
}

} // namespace Corvane::WrapperLib
