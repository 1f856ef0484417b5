/*
 * Keeps takeover entries that are cleared lazily. A reset only advances a counter, and Use clears
 * the entry when either counter differs from the one it last saw.
 */
#include "jucecorvanelib/src/Midi/MidiTakeoverState.h"

namespace Corvane::JuceCorvaneLib
{

MidiTakeoverState::MidiTakeoverState()
{
    // Matches the zero that new entries start with; before C++20 a default-constructed atomic has
    // no set value.
    for (auto& generation : mOneGeneration)
        generation.store(0, std::memory_order_relaxed);
}

MidiTakeoverState::Entry& MidiTakeoverState::Use(int set, int index)
{
    OwnedEntry& entry = mEntries[static_cast<std::size_t>(set)][static_cast<std::size_t>(index)];
    const std::uint32_t all = mAllGeneration.load(std::memory_order_acquire);
    const std::uint32_t one = mOneGeneration[static_cast<std::size_t>(index)].load(std::memory_order_acquire);
    // Testing for inequality lets several resets clear the entry once and still works when a
    // counter wraps to zero.
    if (entry.seenAll != all || entry.seenOne != one)
    {
        entry.value = Entry{};
        entry.seenAll = all;
        entry.seenOne = one;
    }
    return entry.value;
}

MidiTakeoverState::Entry MidiTakeoverState::Peek(int set, int index) const
{
    const OwnedEntry& entry = mEntries[static_cast<std::size_t>(set)][static_cast<std::size_t>(index)];
    if (entry.seenAll != mAllGeneration.load(std::memory_order_acquire)
        || entry.seenOne != mOneGeneration[static_cast<std::size_t>(index)].load(std::memory_order_acquire))
        return Entry{};
    return entry.value;
}

void MidiTakeoverState::ResetAll()
{
    mAllGeneration.fetch_add(1, std::memory_order_acq_rel);
}

void MidiTakeoverState::Reset(int index)
{
    mOneGeneration[static_cast<std::size_t>(index)].fetch_add(1, std::memory_order_acq_rel);
}

} // namespace Corvane::JuceCorvaneLib
