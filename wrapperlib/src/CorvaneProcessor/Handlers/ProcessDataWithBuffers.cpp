#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <array>

namespace Corvane::WrapperLib
{

using Processor::CorvaneMIDIPacket;
using Processor::DataPacket;
using Processor::ParameterPacket;
using Processor::SlotMidiOutput;

namespace
{
constexpr AudioLogMessage kTooManySlotOutputs{
    "midi", CLog::kError,
    "The engine requires %1% slot midi outputs, but ProcessDataWithBuffers supports a maximum of %2%"};
constexpr AudioLogMessage kUnknownSlotOutput{"midi", CLog::kError,
                                             "Trying to access a midi output buffer for an unknown slot"};

void Report(AudioThreadLog* log, const AudioLogMessage& message, std::int64_t a = 0, std::int64_t b = 0)
{
    if (log != nullptr)
        log->Push(message, a, b);
    else
        AudioThreadLog::Write(message, {a, b, 0});
}
} // namespace

struct ProcessDataWithBuffers::Storage
{
    std::array<DataPacket, kDataInCapacity> mDataIn;
    std::array<CorvaneMIDIPacket, kMidiInCapacity> mMidiIn;
    std::array<CorvaneMIDIPacket, kMidiOutCapacity> mMidiOut;
    std::array<std::array<CorvaneMIDIPacket, kSlotMidiOutputCapacity>, kSlotMidiOutputs> mSlotEvents;
    std::array<SlotMidiOutput, kSlotMidiOutputs> mSlotHeaders;
    std::array<SlotMidiOutput*, kSlotMidiOutputs> mSlotTable;
    std::array<ParameterPacket, kParametersInCapacity> mParametersIn;
    std::array<ParameterPacket, kParametersOutCapacity> mParametersOut;
};

ProcessDataWithBuffers::ProcessDataWithBuffers(AudioThreadLog* log) : mStorage(new Storage()), mLog(log)
{
    Storage& s = *mStorage;
    mDataIn = s.mDataIn.data();
    mMidiIn = s.mMidiIn.data();
    mMidiOut = s.mMidiOut.data();
    mParametersIn = s.mParametersIn.data();
    mParametersOut = s.mParametersOut.data();
    for (std::uint32_t i = 0; i < kSlotMidiOutputs; ++i)
    {
        s.mSlotHeaders[i].mCount = 0;
        s.mSlotHeaders[i].mEvents = s.mSlotEvents[i].data();
        s.mSlotTable[i] = &s.mSlotHeaders[i];
    }
    mSlotMidiOutputs = s.mSlotTable.data();
}

ProcessDataWithBuffers::~ProcessDataWithBuffers() = default;

void ProcessDataWithBuffers::SetSlotMidiOutputCount(std::uint32_t count) noexcept
{
    mMidiOutCount = 0;
    if (count > kSlotMidiOutputs)
    {
        Report(mLog, kTooManySlotOutputs, count, kSlotMidiOutputs);
        count = kSlotMidiOutputs;
    }
    mSlotMidiOutputCount = count;
    for (std::uint32_t i = 0; i < count; ++i)
        mStorage->mSlotHeaders[i].mCount = 0;
}

ProcessDataWithBuffers::SlotMidiOutputRef ProcessDataWithBuffers::GetSlotMidiOutput(std::uint32_t index) noexcept
{
    if (index >= mSlotMidiOutputCount)
    {
        Report(mLog, kUnknownSlotOutput);
        return {};
    }
    return {&mStorage->mSlotHeaders[index], kSlotMidiOutputCapacity, true};
}

std::uint32_t ProcessDataWithBuffers::GetFreeParameterSpace() const noexcept
{
    return mParametersInCount >= kParametersInCapacity ? 0 : kParametersInCapacity - mParametersInCount;
}

} // namespace Corvane::WrapperLib
