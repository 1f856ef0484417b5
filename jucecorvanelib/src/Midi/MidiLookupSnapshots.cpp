#include "jucecorvanelib/src/Midi/MidiLookupSnapshots.h"

#include <algorithm>
#include <thread>

namespace Corvane::JuceCorvaneLib
{

MidiLookupSnapshots::MidiLookupSnapshots()
{
    for (auto& slot : mSlots)
        slot.store(nullptr);
    mCurrent.store(new MidiLookupSnapshot());
}

MidiLookupSnapshots::~MidiLookupSnapshots()
{
    // Readers are gone by now: their owner outlives every reader section.
    for (const MidiLookupSnapshot* retired : mRetired)
        delete retired;
    delete mCurrent.load();
}

void MidiLookupSnapshots::Publish(std::unique_ptr<MidiLookupSnapshot> snapshot)
{
    const MidiLookupSnapshot* old = mCurrent.exchange(snapshot.release(), std::memory_order_seq_cst);
    mRetired.push_back(old);
    FreeUnreadRetired();
}

void MidiLookupSnapshots::FreeUnreadRetired()
{
    auto held = [this](const MidiLookupSnapshot* snapshot) {
        return std::any_of(mSlots.begin(), mSlots.end(),
                           [snapshot](const auto& slot) { return slot.load(std::memory_order_seq_cst) == snapshot; });
    };
    auto end = std::remove_if(mRetired.begin(), mRetired.end(), [&](const MidiLookupSnapshot* snapshot) {
        if (held(snapshot))
            return false;
        delete snapshot;
        return true;
    });
    mRetired.erase(end, mRetired.end());
}

MidiLookupSnapshots::Reader::Reader(const MidiLookupSnapshots& owner)
{
    for (;;)
    {
        for (auto& slot : owner.mSlots)
        {
            const MidiLookupSnapshot* current = owner.mCurrent.load(std::memory_order_seq_cst);
            const MidiLookupSnapshot* expected = nullptr;
            if (!slot.compare_exchange_strong(expected, current, std::memory_order_seq_cst))
                continue;
            // Announced; valid only if it is still the current one, else the
            // publisher may already have looked at the slots without us.
            if (owner.mCurrent.load(std::memory_order_seq_cst) == current)
            {
                mSlot = &slot;
                mSnapshot = current;
                return;
            }
            slot.store(nullptr, std::memory_order_seq_cst);
        }
        // More simultaneous readers than slots: wait for one to leave.
        std::this_thread::yield();
    }
}

MidiLookupSnapshots::Reader::~Reader()
{
    mSlot->store(nullptr, std::memory_order_release);
}

} // namespace Corvane::JuceCorvaneLib
