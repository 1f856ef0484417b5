#pragma once

#include "platform/aax/AAX.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AAX_CParameterManager;
class AAX_IPacketSink;

/** Turns parameter values into packets for data-in port fields. A packet
    is registered for a parameter and a field while the instance
    initialises; it starts dirty, so that the first block gets the value.
    SetDirty (main thread) takes the parameter's 32-bit packet value; the
    host's Dispatch (block thread) posts each dirty packet once. The two
    meet only in atomics. */
class AAX_CPacketDispatcher
{
public:
    explicit AAX_CPacketDispatcher(const AAX_CParameterManager& parameters) : mParameters(parameters) {}
    AAX_CPacketDispatcher(const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator=(const AAX_CPacketDispatcher&) = delete;

    /** A single-value packet of the parameter for the field. */
    AAX_Result RegisterPacket(AAX_CParamID parameterId, AAX_CFieldIndex field);
    /** The parameter's packet (if it has one) carries its current value at
        the next dispatch. */
    AAX_Result SetDirty(AAX_CParamID parameterId);
    /** Posts the dirty packets. */
    AAX_Result Dispatch(AAX_IPacketSink& sink);

private:
    struct Packet
    {
        std::string parameterId;
        AAX_CFieldIndex field = 0;
        std::atomic<std::int32_t> value{0};
        std::atomic<bool> dirty{true};
    };

    const AAX_CParameterManager& mParameters;
    std::vector<std::unique_ptr<Packet>> mPackets;
};
