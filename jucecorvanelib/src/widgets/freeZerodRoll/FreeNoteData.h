#pragma once

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeNoteList.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** The stored form of a note list in the notes data parameter: a
    little-endian count, then 1024 records of 12 bytes (start, length,
    pitch, velocity, channel, flags). Records past the count keep whatever
    they held before, so a write only touches the notes in force. */
class FreeNoteData
{
public:
    static constexpr std::size_t kRecordSize = 12;
    static constexpr std::size_t kSize = 4 + FreeNoteList::kCapacity * kRecordSize;
    static_assert(kSize == 12292, "the stored block has a fixed size");

    /** Writes the count and the first count notes into the block. */
    void Write(const FreeNoteList& list);

    /** Reads a block of exactly kSize bytes into list. Any other size is
        refused with a warning and list is left as it was. The count is
        clamped to the capacity; records whose start is negative or whose
        start or length is not finite are dropped; pitch is limited to
        0..128 and velocity to 1..127; the chosen pitch equals the pitch. */
    static bool Read(const void* data, std::size_t size, FreeNoteList& list);

    const std::uint8_t* Data() const { return mBytes.data(); }
    static constexpr std::size_t Size() { return kSize; }

private:
    std::array<std::uint8_t, kSize> mBytes{};
};

} // namespace Corvane::JuceCorvaneLib
