#pragma once

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** The takeover state of two readers (set 0: host parameter calls, set 1:
    the audio block), one entry per controller index. Each set is written
    only by its owner thread; other threads ask for resets by bumping
    generations, which the owner compares at the entry's next use, so no
    entry is ever written by two threads. */
class MidiTakeoverState
{
public:
    static constexpr int kSets = 2;

    struct Entry
    {
        float lastIncoming = -1.0f;
        float lastOutput = -1.0f;
        int caught = 0;
    };

    MidiTakeoverState();

    /** Owner thread of the set: the entry, started over when a reset was
        asked since its last use. */
    Entry& Use(int set, int index);
    /** The entry as Use would give it, without changing it. */
    Entry Peek(int set, int index) const;

    /** Any thread. */
    void ResetAll();
    void Reset(int index);

private:
    struct OwnedEntry
    {
        Entry value;
        std::uint32_t seenAll = 0;
        std::uint32_t seenOne = 0;
    };

    std::array<std::array<OwnedEntry, MidiAssignmentConfig::kNbAssignableControllers>, kSets> mEntries{};
    std::atomic<std::uint32_t> mAllGeneration{0};
    std::array<std::atomic<std::uint32_t>, MidiAssignmentConfig::kNbAssignableControllers> mOneGeneration;
};

} // namespace Corvane::JuceCorvaneLib
