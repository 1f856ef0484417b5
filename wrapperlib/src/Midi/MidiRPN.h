#pragma once

#include "wrapperlib/src/Midi/MidiRPNMessage.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

/** The RPN or NRPN being received, one controller at a time: parameter
    number bytes (CC 99/98 NRPN, 101/100 RPN) and data entry bytes (CC 6 and
    38). The owner writes the fields; 0xFF marks a byte not received. All
    bytes start not received, so that a stray data pair after start-up sets
    nothing. */
class MidiRPN
{
public:
    static constexpr std::uint8_t kNotReceived = 0xFF;

    MidiRPN() = default;
    virtual ~MidiRPN() = default;

    /** Feeds one controller value (6, 38, 98-101; others are ignored) of
        a channel; the message when it completes one (else not valid). */
    MidiRPNMessage Feed(std::int32_t channel, std::int32_t controller, std::uint8_t value);
    /** Not valid while a byte is missing (nothing changes then); else
        logs, resets the four bytes and the NRPN flag. */
    MidiRPNMessage Assemble();
    void ClearData()
    {
        mDataMsb = kNotReceived;
        mDataLsb = kNotReceived;
    }

    std::uint8_t mParamMsb = kNotReceived;
    std::uint8_t mParamLsb = kNotReceived;
    std::uint8_t mDataMsb = kNotReceived;
    std::uint8_t mDataLsb = kNotReceived;
    std::int32_t mChannel = -1;
    bool mNrpn = false;
};

} // namespace Corvane::WrapperLib
