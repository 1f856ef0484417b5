/*
 * Gathers the two number bytes and two data bytes of an RPN or NRPN from single controller values,
 * and gives out a message once all four are there. Only a data byte can complete a message, so the
 * number has to arrive first.
 */
#include "wrapperlib/src/Midi/MidiRPN.h"

#include "basictools/log/CLog.h"

namespace Corvane::WrapperLib
{

MidiRPNMessage MidiRPN::Feed(std::int32_t channel, std::int32_t controller, std::uint8_t value)
{
    if (controller != 6 && controller != 38 && (controller < 98 || controller > 101))
        return {};
    if (channel != mChannel)
    {
        ClearData();
        mChannel = channel;
    }
    if (controller == 6 || controller == 38)
    {
        (controller == 6 ? mDataMsb : mDataLsb) = value;
        return Assemble();
    }
    mNrpn = controller == 98 || controller == 99;
    (controller == 99 || controller == 101 ? mParamMsb : mParamLsb) = value;
    // A new number byte drops the data received so far, so that old data is never paired with a
    // new number.
    ClearData();
    return {};
}

MidiRPNMessage MidiRPN::Assemble()
{
    // The not-received mark 0xFF is itself above 0x7F, so one test per byte is enough.
    if (mParamMsb >= 0x80 || mParamLsb >= 0x80 || mDataMsb >= 0x80 || mDataLsb >= 0x80)
        return {};
    MidiRPNMessage message;
    // MSB 1 and LSB 8 give 1 * 128 + 8 = 136.
    message.mNumber = static_cast<std::uint16_t>(mParamMsb * 128 + mParamLsb);
    message.mValue = static_cast<std::uint16_t>(mDataMsb * 128 + mDataLsb);
    message.mNrpn = mNrpn;
    message.mChannel = mChannel;
    message.mValid = true;
    const char* kind = mNrpn ? "NPRN" : "RPN";
    CLOG("midi", CLog::kDebug, "<== ", kind, " Param MSB : ", int(mParamMsb), " LSB : ", int(mParamLsb), " => ",
         message.mNumber);
    CLOG("midi", CLog::kDebug, "<== ", kind, " Data  MSB : ", int(mDataMsb), " LSB : ", int(mDataLsb), " => ",
         message.mValue);
    mParamMsb = kNotReceived;
    mParamLsb = kNotReceived;
    ClearData();
    mNrpn = false;
    return message;
}

} // namespace Corvane::WrapperLib
