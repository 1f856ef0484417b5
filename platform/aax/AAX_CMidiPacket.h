#pragma once

#include <cstdint>

/** One MIDI message of a block, as a MIDI node delivers or takes it. */
struct AAX_CMidiPacket
{
    /** Sample offset within the block. */
    std::uint32_t mTimestamp = 0;
    /** Number of valid bytes in mData. */
    std::uint32_t mLength = 0;
    /** Status byte, first and second data byte, and a spare byte. */
    std::uint8_t mData[4] = {0, 0, 0, 0};
    /** Sent to be played at once rather than at its time stamp. */
    bool mIsImmediate = false;
};
