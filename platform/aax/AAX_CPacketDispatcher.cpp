/*
 * Carries parameter values from the main thread to the block thread through a value and a dirty
 * flag per packet. SetDirty stores the value before it raises the flag, and Dispatch lowers the
 * flag before it reads the value. RegisterPacket grows a vector that has no lock, so registration
 * has to end before the other two run on separate threads.
 */
#include "platform/aax/AAX_CPacketDispatcher.h"

#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_IPacketSink.h"

AAX_Result AAX_CPacketDispatcher::RegisterPacket(AAX_CParamID parameterId, AAX_CFieldIndex field)
{
    const AAX_IParameter* parameter = mParameters.GetParameterByID(parameterId);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    auto packet = std::make_unique<Packet>();
    packet->parameterId = parameterId;
    packet->field = field;
    packet->value.store(parameter->GetPacketValue());
    mPackets.push_back(std::move(packet));
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::SetDirty(AAX_CParamID parameterId)
{
    if (parameterId == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    for (const auto& packet : mPackets)
    {
        // Goes on after a match, since one parameter may have packets for several fields.
        if (packet->parameterId != parameterId)
            continue;
        const AAX_IParameter* parameter = mParameters.GetParameterByID(parameterId);
        if (parameter == nullptr)
            return AAX_ERROR_INVALID_PARAMETER_ID;
        packet->value.store(parameter->GetPacketValue(), std::memory_order_relaxed);
        packet->dirty.store(true, std::memory_order_release);
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::Dispatch(AAX_IPacketSink& sink)
{
    AAX_Result result = AAX_SUCCESS;
    for (const auto& packet : mPackets)
    {
        // Clearing the flag before the read means a SetDirty landing in between raises it again,
        // and the newer value goes out at the next dispatch.
        if (!packet->dirty.exchange(false, std::memory_order_acquire))
            continue;
        const std::int32_t value = packet->value.load(std::memory_order_relaxed);
        const AAX_Result posted = sink.PostPacket(packet->field, &value, sizeof(value));
        // A failed post does not keep the remaining packets back; the last error is returned.
        if (posted != AAX_SUCCESS)
            result = posted;
    }
    return result;
}
