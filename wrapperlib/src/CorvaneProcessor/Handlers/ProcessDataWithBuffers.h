#pragma once

#include "engine/include/IProcessor.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvane::WrapperLib
{

class AudioThreadLog;

/** A ProcessData that owns fixed-capacity storage for all its lists, so
    that filling it on the audio thread never allocates. Audio channels,
    feedback and aux inputs are not part of it: the owner points them at its
    own blocks.

    Each list has its full capacity (the constants below) or none: a record
    is made for what its engine declares it uses (Capacities::ForEngine), and
    a record that is not needed has no storage at all until Make gives it
    some. A list without storage has a null pointer. The storage is written
    once when made, so the audio thread never touches a page for the first
    time.

    The two errors it reports go to the audio-thread log given at
    construction; without one they are logged directly (records used only
    off the audio thread). */
class ProcessDataWithBuffers : public Processor::ProcessData
{
public:
    static constexpr std::uint32_t kDataInCapacity = 4096;
    static constexpr std::uint32_t kMidiInCapacity = 1024;
    static constexpr std::uint32_t kMidiOutCapacity = 1024;
    static constexpr std::uint32_t kSlotMidiOutputs = 4;
    static constexpr std::uint32_t kSlotMidiOutputCapacity = 1024;
    static constexpr std::uint32_t kParametersInCapacity = 16384;
    static constexpr std::uint32_t kParametersOutCapacity = 4096;

    /** Which lists have storage: each has its full capacity or none, and
        the slot MIDI outputs have that many buffers (at most kSlotMidiOutputs). */
    struct Capacities
    {
        bool mDataIn = false;
        bool mMidiIn = false;
        bool mMidiOut = false;
        std::uint32_t mSlotMidiOutputs = 0;
        bool mParametersIn = false;
        bool mParametersOut = false;

        /** Every list. */
        static Capacities Full() noexcept { return {true, true, true, kSlotMidiOutputs, true, true}; }
        /** No storage. */
        static Capacities None() noexcept { return {}; }
        /** The lists an engine block of this engine uses: no slot MIDI
            outputs beyond those it declares, and MIDI out only when it
            writes the list itself (its MIDI-output flag). */
        static Capacities ForEngineBlock(const Processor::Info& info) noexcept;
        /** The lists a host-side record of this engine uses: all but the
            slot MIDI outputs it does not declare (its MIDI events, asked
            for after the block, go into the MIDI-out list). */
        static Capacities ForEngine(const Processor::Info& info) noexcept;
        /** These capacities without the input lists: a record engine results
            are only moved into. */
        Capacities OutputsOnly() const noexcept { return {false, false, mMidiOut, mSlotMidiOutputs, false, mParametersOut}; }
        bool operator==(const Capacities& other) const noexcept;
        bool operator!=(const Capacities& other) const noexcept { return !(*this == other); }
        /** The storage's size in bytes. */
        std::size_t Bytes() const noexcept;
    };

    /** A slot MIDI output buffer as GetSlotMidiOutput hands it out. */
    struct SlotMidiOutputRef
    {
        Processor::SlotMidiOutput* mBuffer = nullptr;
        std::uint32_t mCapacity = 0;
        bool mValid = false;
    };

    /** Every list with its capacity, unless other capacities are asked for. */
    explicit ProcessDataWithBuffers(AudioThreadLog* log = nullptr, const Capacities& capacities = Capacities::Full());
    ~ProcessDataWithBuffers();

    /** Makes the storage again for these capacities (never on the audio
        thread); the list counts become 0. Nothing happens when the record
        has them already. */
    void Make(const Capacities& capacities);
    const Capacities& GetCapacities() const noexcept { return mCapacities; }
    /** Whether any list has storage. */
    bool HasStorage() const noexcept { return mStorage != nullptr; }

    ProcessDataWithBuffers(const ProcessDataWithBuffers&) = delete;
    ProcessDataWithBuffers& operator=(const ProcessDataWithBuffers&) = delete;

    /** Sets the slot MIDI output count (at most the record's buffers are
        served; a larger request is reported and clamped) and empties the
        MIDI-out list and the slot buffers in use. */
    void SetSlotMidiOutputCount(std::uint32_t count) noexcept;
    /** The slot buffer of that index; invalid (and reported) at or beyond the count. */
    SlotMidiOutputRef GetSlotMidiOutput(std::uint32_t index) noexcept;
    /** Room left in the parameters-in list. */
    std::uint32_t GetFreeParameterSpace() const noexcept;

    /** The slot's count of the block this record was set up for (0: none). */
    std::uint32_t mBlockStamp = 0;

private:
    std::unique_ptr<std::byte[]> mStorage;
    Capacities mCapacities;
    AudioThreadLog* mLog;
};

} // namespace Corvane::WrapperLib
