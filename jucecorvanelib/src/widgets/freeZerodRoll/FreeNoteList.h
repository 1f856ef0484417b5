#pragma once

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeNote.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** A fixed-capacity note list: only the first count records are notes.
    Kept whole in place so the roll never allocates while editing. */
struct FreeNoteList
{
    static constexpr std::size_t kCapacity = 1024;

    std::uint32_t count = 0;
    std::array<FreeNote, kCapacity> notes{};

    bool IsFull() const { return count >= kCapacity; }
    /** Adds a note at the end; false (and nothing added) when full. */
    bool Append(const FreeNote& note);
    void Clear() { count = 0; }

    FreeNote& operator[](std::size_t i) { return notes[i]; }
    const FreeNote& operator[](std::size_t i) const { return notes[i]; }
    FreeNote* begin() { return notes.data(); }
    FreeNote* end() { return notes.data() + count; }
    const FreeNote* begin() const { return notes.data(); }
    const FreeNote* end() const { return notes.data() + count; }
};

} // namespace Corvane::JuceCorvaneLib
