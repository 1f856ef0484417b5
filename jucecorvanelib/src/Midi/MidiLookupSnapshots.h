#pragma once

#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** What the controller lookup reads: both banks' current configurations and
    the settings that steer the lookup, frozen together. */
struct MidiLookupSnapshot
{
    MidiAssignmentConfig user;
    MidiAssignmentConfig fallback;
    bool userFirst = false;
    std::int32_t globalTakeoverMode = kTakeoverNone;
};

/** Hands immutable lookup snapshots from the message thread to reader
    threads. The publisher swaps one pointer; a reader announces the
    snapshot it reads in a hazard slot, so a retired snapshot is freed (on
    the message thread, at the next publish or on destruction) only once no
    reader holds it. Readers take no lock and allocate nothing. */
class MidiLookupSnapshots
{
public:
    static constexpr std::size_t kReaderSlots = 8;

    MidiLookupSnapshots();
    ~MidiLookupSnapshots();
    MidiLookupSnapshots(const MidiLookupSnapshots&) = delete;
    MidiLookupSnapshots& operator=(const MidiLookupSnapshots&) = delete;

    /** Message thread only. */
    void Publish(std::unique_ptr<MidiLookupSnapshot> snapshot);
    /** Snapshots published and not yet freed, the current one included. */
    std::size_t LiveCount() const { return mRetired.size() + 1; }

    /** A reader section: the snapshot stays valid while it lives. */
    class Reader
    {
    public:
        explicit Reader(const MidiLookupSnapshots& owner);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        const MidiLookupSnapshot& Get() const { return *mSnapshot; }

    private:
        std::atomic<const MidiLookupSnapshot*>* mSlot = nullptr;
        const MidiLookupSnapshot* mSnapshot = nullptr;
    };

private:
    void FreeUnreadRetired();

    std::atomic<const MidiLookupSnapshot*> mCurrent{nullptr};
    mutable std::array<std::atomic<const MidiLookupSnapshot*>, kReaderSlots> mSlots{};
    std::vector<const MidiLookupSnapshot*> mRetired;
};

} // namespace Corvane::JuceCorvaneLib
