#pragma once

#include "engine/include/IProcessor.h"

#include <cstdint>
#include <memory>

namespace Corvane::WrapperLib
{

class AudioThreadLog;

/** A ProcessData that owns fixed-capacity storage for all its lists, so
    that filling it on the audio thread never allocates. Audio channels,
    feedback and aux inputs are not part of it: the owner points them at its
    own blocks.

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

    /** A slot MIDI output buffer as GetSlotMidiOutput hands it out. */
    struct SlotMidiOutputRef
    {
        Processor::SlotMidiOutput* mBuffer = nullptr;
        std::uint32_t mCapacity = 0;
        bool mValid = false;
    };

    explicit ProcessDataWithBuffers(AudioThreadLog* log = nullptr);
    ~ProcessDataWithBuffers();

    ProcessDataWithBuffers(const ProcessDataWithBuffers&) = delete;
    ProcessDataWithBuffers& operator=(const ProcessDataWithBuffers&) = delete;

    /** Sets the slot MIDI output count (at most kSlotMidiOutputs are served;
        a larger request is reported and clamped) and empties the MIDI-out
        list and the slot buffers in use. */
    void SetSlotMidiOutputCount(std::uint32_t count) noexcept;
    /** The slot buffer of that index; invalid (and reported) at or beyond the count. */
    SlotMidiOutputRef GetSlotMidiOutput(std::uint32_t index) noexcept;
    /** Room left in the parameters-in list. */
    std::uint32_t GetFreeParameterSpace() const noexcept;

private:
    struct Storage;
    std::unique_ptr<Storage> mStorage;
    AudioThreadLog* mLog;
};

} // namespace Corvane::WrapperLib
