/*
 * Carves one heap block into the lists of a ProcessData record. Capacities says which lists exist,
 * Layout turns that into offsets and a total size, and Make allocates the block and points the
 * lists into it. Bytes uses the same Layout, so the reported size matches what Make allocates.
 * After Make, SetSlotMidiOutputCount has to run before GetSlotMidiOutput hands out a buffer.
 */
#include "wrapperlib/src/CorvaneProcessor/Handlers/ProcessDataWithBuffers.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/AudioThreadLog.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cstddef>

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

/** Where each list lies in the storage: blocks one after the other, each
    aligned for any type. */
struct Layout
{
    std::size_t mDataIn = 0;
    std::size_t mMidiIn = 0;
    std::size_t mMidiOut = 0;
    std::size_t mSlotEvents = 0;
    std::size_t mSlotHeaders = 0;
    std::size_t mSlotTable = 0;
    std::size_t mParametersIn = 0;
    std::size_t mParametersOut = 0;
    std::size_t mBytes = 0;

    // The order of the Take calls is the order in storage. An absent list takes 0 bytes and so
    // shares its offset with the next block, which is why an offset alone does not tell whether a
    // list exists.
    explicit Layout(const ProcessDataWithBuffers::Capacities& c)
    {
        using Record = ProcessDataWithBuffers;
        mDataIn = Take(c.mDataIn ? Record::kDataInCapacity * sizeof(DataPacket) : 0);
        mMidiIn = Take(c.mMidiIn ? Record::kMidiInCapacity * sizeof(CorvaneMIDIPacket) : 0);
        mMidiOut = Take(c.mMidiOut ? Record::kMidiOutCapacity * sizeof(CorvaneMIDIPacket) : 0);
        mSlotEvents = Take(std::size_t{c.mSlotMidiOutputs} * Record::kSlotMidiOutputCapacity * sizeof(CorvaneMIDIPacket));
        mSlotHeaders = Take(std::size_t{c.mSlotMidiOutputs} * sizeof(SlotMidiOutput));
        mSlotTable = Take(std::size_t{c.mSlotMidiOutputs} * sizeof(SlotMidiOutput*));
        mParametersIn = Take(c.mParametersIn ? Record::kParametersInCapacity * sizeof(ParameterPacket) : 0);
        mParametersOut = Take(c.mParametersOut ? Record::kParametersOutCapacity * sizeof(ParameterPacket) : 0);
    }

private:
    std::size_t Take(std::size_t bytes)
    {
        constexpr std::size_t kAlign = alignof(std::max_align_t);
        const std::size_t at = mBytes;
        // Rounds up to a multiple of the alignment: with 16, 20 bytes advance the total by 32, and
        // 0 bytes by nothing.
        mBytes += (bytes + kAlign - 1) / kAlign * kAlign;
        return at;
    }
};
} // namespace

ProcessDataWithBuffers::Capacities ProcessDataWithBuffers::Capacities::ForEngineBlock(
    const Processor::Info& info) noexcept
{
    Capacities capacities = Full();
    capacities.mMidiOut = info.mMidiOutputFlag;
    // An engine that declares 6 slot outputs gets 4 buffers, one that declares 1 gets 1.
    capacities.mSlotMidiOutputs = std::min(info.mSlotMidiOutputNumber, kSlotMidiOutputs);
    return capacities;
}

ProcessDataWithBuffers::Capacities ProcessDataWithBuffers::Capacities::ForEngine(const Processor::Info& info) noexcept
{
    Capacities capacities = Full();
    capacities.mSlotMidiOutputs = std::min(info.mSlotMidiOutputNumber, kSlotMidiOutputs);
    return capacities;
}

bool ProcessDataWithBuffers::Capacities::operator==(const Capacities& other) const noexcept
{
    // Make skips its work on this result, so a field left out here would let a record keep storage
    // that does not fit the request.
    return mDataIn == other.mDataIn && mMidiIn == other.mMidiIn && mMidiOut == other.mMidiOut &&
           mSlotMidiOutputs == other.mSlotMidiOutputs && mParametersIn == other.mParametersIn &&
           mParametersOut == other.mParametersOut;
}

std::size_t ProcessDataWithBuffers::Capacities::Bytes() const noexcept
{
    return Layout(*this).mBytes;
}

ProcessDataWithBuffers::ProcessDataWithBuffers(AudioThreadLog* log, const Capacities& capacities) : mLog(log)
{
    // mCapacities starts out equal to None, so a record constructed with None returns from Make at
    // once and allocates nothing.
    Make(capacities);
}

ProcessDataWithBuffers::~ProcessDataWithBuffers() = default;

void ProcessDataWithBuffers::Make(const Capacities& capacities)
{
    // This path leaves counts and contents alone, so calling Make with unchanged capacities does
    // not empty the lists.
    if (capacities == mCapacities)
        return;
    const Layout layout(capacities);
    // Zero-filled: every page is written here, not first on the audio thread.
    mStorage = layout.mBytes == 0 ? nullptr : std::unique_ptr<std::byte[]>(new std::byte[layout.mBytes]());
    // Set after the allocation: if new throws, the record still has its old storage and the
    // capacities that describe it. Once the old block is freed, pointers into it are invalid, so
    // each list pointer is set again below.
    mCapacities = capacities;
    std::byte* base = mStorage.get();
    const auto at = [base](bool present, std::size_t offset) { return present ? base + offset : nullptr; };
    mDataIn = reinterpret_cast<DataPacket*>(at(capacities.mDataIn, layout.mDataIn));
    mMidiIn = reinterpret_cast<CorvaneMIDIPacket*>(at(capacities.mMidiIn, layout.mMidiIn));
    mMidiOut = reinterpret_cast<CorvaneMIDIPacket*>(at(capacities.mMidiOut, layout.mMidiOut));
    mParametersIn = reinterpret_cast<ParameterPacket*>(at(capacities.mParametersIn, layout.mParametersIn));
    mParametersOut = reinterpret_cast<ParameterPacket*>(at(capacities.mParametersOut, layout.mParametersOut));
    const std::uint32_t slots = capacities.mSlotMidiOutputs;
    auto* events = reinterpret_cast<CorvaneMIDIPacket*>(at(slots != 0, layout.mSlotEvents));
    auto* headers = reinterpret_cast<SlotMidiOutput*>(at(slots != 0, layout.mSlotHeaders));
    auto* table = reinterpret_cast<SlotMidiOutput**>(at(slots != 0, layout.mSlotTable));
    for (std::uint32_t i = 0; i < slots; ++i)
    {
        headers[i].mCount = 0;
        // Slot buffers lie back to back in one event array: slot 2 starts at event 2048.
        headers[i].mEvents = events + std::size_t{i} * kSlotMidiOutputCapacity;
        table[i] = &headers[i];
    }
    mSlotMidiOutputs = table;
    mDataInCount = mMidiInCount = mMidiOutCount = mParametersInCount = mParametersOutCount = 0;
    // With the count at 0, GetSlotMidiOutput refuses each index even though the buffers exist.
    mSlotMidiOutputCount = 0;
}

void ProcessDataWithBuffers::SetSlotMidiOutputCount(std::uint32_t count) noexcept
{
    mMidiOutCount = 0;
    const std::uint32_t buffers = mCapacities.mSlotMidiOutputs;
    // A request for 6 with 2 buffers logs both numbers and continues with 2, which keeps the loop
    // below inside the pointer table.
    if (count > buffers)
    {
        Report(mLog, kTooManySlotOutputs, count, buffers);
        count = buffers;
    }
    mSlotMidiOutputCount = count;
    for (std::uint32_t i = 0; i < count; ++i)
        mSlotMidiOutputs[i]->mCount = 0;
}

ProcessDataWithBuffers::SlotMidiOutputRef ProcessDataWithBuffers::GetSlotMidiOutput(std::uint32_t index) noexcept
{
    // Checked against the count in use, not the buffers made: with 4 buffers and a count of 2,
    // index 2 is refused. The caller then gets a null buffer with capacity 0.
    if (index >= mSlotMidiOutputCount)
    {
        Report(mLog, kUnknownSlotOutput);
        return {};
    }
    return {mSlotMidiOutputs[index], kSlotMidiOutputCapacity, true};
}

std::uint32_t ProcessDataWithBuffers::GetFreeParameterSpace() const noexcept
{
    const std::uint32_t capacity = mCapacities.mParametersIn ? kParametersInCapacity : 0;
    // Comparing first keeps the unsigned subtraction from wrapping; 16000 queued packets leave
    // 384, and a record without the list has no room.
    return mParametersInCount >= capacity ? 0 : capacity - mParametersInCount;
}

} // namespace Corvane::WrapperLib
