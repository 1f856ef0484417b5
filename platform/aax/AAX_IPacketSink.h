#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>

/** Where a parameters object posts the packets of its dirty parameters: the
    host copies each one into the data-in port field it names, for the next
    block. Called on the thread that runs the blocks; must not allocate. */
class AAX_IPacketSink
{
public:
    virtual ~AAX_IPacketSink() = default;

    virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, std::uint32_t size) = 0;
};
