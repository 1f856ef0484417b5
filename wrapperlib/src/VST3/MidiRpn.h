#pragma once

#include <cstdint>
#include <optional>

namespace Corvane::WrapperLib
{

/** A complete RPN or NRPN message: 14-bit number and value. */
struct MidiRpnMessage
{
    std::uint32_t mNumber = 0;
    std::uint32_t mValue = 0;
    bool mNrpn = false;
    std::int32_t mChannel = 0;
};

/** The RPN or NRPN being received, one controller at a time: parameter
    number bytes (CC 99/98 NRPN, 101/100 RPN) and data entry bytes (CC 6
    and 38); 0xFF marks a byte not received yet. */
struct MidiRpn
{
    static constexpr std::uint8_t kUnset = 0xFF;

    std::uint8_t mParamMsb = kUnset;
    std::uint8_t mParamLsb = kUnset;
    std::uint8_t mDataMsb = kUnset;
    std::uint8_t mDataLsb = kUnset;
    std::int32_t mChannel = -1;
    bool mNrpn = false;

    void ClearData()
    {
        mDataMsb = kUnset;
        mDataLsb = kUnset;
    }

    /** The message once all four bytes are set. */
    std::optional<MidiRpnMessage> Compose() const
    {
        if (mParamMsb >= 128 || mParamLsb >= 128 || mDataMsb >= 128 || mDataLsb >= 128)
            return std::nullopt;
        return MidiRpnMessage{static_cast<std::uint32_t>(mParamMsb * 128 + mParamLsb),
                              static_cast<std::uint32_t>(mDataMsb * 128 + mDataLsb), mNrpn, mChannel};
    }
};

} // namespace Corvane::WrapperLib
