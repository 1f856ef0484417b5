#pragma once

#include "platform/aax/AAX_CMidiPacket.h"

#include <cstdint>

/** The MIDI packets of one block on a MIDI node. */
struct AAX_CMidiStream
{
    /** Number of packets in mBuffer. */
    std::uint32_t mBufferSize = 0;
    AAX_CMidiPacket* mBuffer = nullptr;
};
