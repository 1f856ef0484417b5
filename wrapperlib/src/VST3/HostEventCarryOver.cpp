/*
 * Collects events into two fixed lists and presents them, followed by an attached block's list, as
 * one event list. Keep may run several times and sorts each event by whether it releases a note
 * that the kept events did not start. Attach then supplies the block, the reader walks the
 * indices, and Clear must follow before the block's list goes away, because only a raw pointer to
 * it is held.
 */
#include "wrapperlib/src/VST3/HostEventCarryOver.h"

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

namespace Corvane::WrapperLib
{

using Steinberg::Vst::Event;

namespace
{
bool IsRelease(const Event& event)
{
    // A note-on with zero velocity counts as a release, as in MIDI. The type is tested first
    // because noteOn is valid only for that type.
    return event.type == Event::kNoteOffEvent || (event.type == Event::kNoteOnEvent && event.noteOn.velocity <= 0.0f);
}

/** The note's place, or false for an event that is no note or whose
    channel or pitch the processing ignores (kept in order all the same). */
bool NotePlace(const Event& event, std::size_t& channel, std::size_t& pitch)
{
    // Checked before the casts: the results index mStarted, and a negative channel or pitch would
    // become a huge index.
    if (!ProcessDataManager::IsInMidiRange(event))
        return false;
    if (event.type == Event::kNoteOnEvent)
    {
        channel = static_cast<std::size_t>(event.noteOn.channel);
        pitch = static_cast<std::size_t>(event.noteOn.pitch);
        return true;
    }
    if (event.type == Event::kNoteOffEvent)
    {
        channel = static_cast<std::size_t>(event.noteOff.channel);
        pitch = static_cast<std::size_t>(event.noteOff.pitch);
        return true;
    }
    return false;
}
} // namespace

void HostEventCarryOver::Keep(Steinberg::Vst::IEventList* host)
{
    if (host == nullptr)
        return;
    const Steinberg::int32 count = host->getEventCount();
    for (Steinberg::int32 i = 0; i < count; ++i)
    {
        Event event{};
        if (host->getEvent(i, event) != Steinberg::kResultOk)
            continue;
        event.sampleOffset = 0;
        std::size_t channel = 0;
        std::size_t pitch = 0;
        const bool placed = NotePlace(event, channel, pitch);
        const bool release = IsRelease(event);
        // A release of a note the kept events start must follow that start.
        const bool first = release && placed && !mStarted[channel][pitch];
        // With off, on, off for one pitch, the first off goes to mReleases. The on sets the mark
        // and goes to mOthers, where the last off follows it and clears the mark.
        if (placed)
            mStarted[channel][pitch] = !release;
        std::size_t& used = first ? mReleaseCount : mOtherCount;
        auto& list = first ? mReleases : mOthers;
        // Each list has its own limit, so a flood of other events cannot use up the room for
        // leading releases.
        if (used < kCapacity)
            list[used++] = event;
    }
}

void HostEventCarryOver::Clear()
{
    mReleaseCount = 0;
    mOtherCount = 0;
    mStarted = {};
    mBlock = nullptr;
}

void HostEventCarryOver::DropAllButReleases()
{
    mOtherCount = 0;
    // The note-ons are gone, so a later release of the same pitch must count as a leading one
    // again.
    mStarted = {};
}

Steinberg::tresult PLUGIN_API HostEventCarryOver::queryInterface(const Steinberg::TUID, void** object)
{
    *object = nullptr;
    return Steinberg::kNoInterface;
}

Steinberg::int32 PLUGIN_API HostEventCarryOver::getEventCount()
{
    const Steinberg::int32 block = mBlock != nullptr ? mBlock->getEventCount() : 0;
    // A negative count from the block is taken as zero.
    return static_cast<Steinberg::int32>(mReleaseCount + mOtherCount) + (block > 0 ? block : 0);
}

Steinberg::tresult PLUGIN_API HostEventCarryOver::getEvent(Steinberg::int32 index, Event& e)
{
    if (index < 0)
        return Steinberg::kResultFalse;
    // With 2 releases and 3 others kept, index 4 reads mOthers[2] and index 6 reads the block's
    // event 1.
    auto i = static_cast<std::size_t>(index);
    if (i < mReleaseCount)
    {
        e = mReleases[i];
        return Steinberg::kResultOk;
    }
    i -= mReleaseCount;
    if (i < mOtherCount)
    {
        e = mOthers[i];
        return Steinberg::kResultOk;
    }
    i -= mOtherCount;
    return mBlock != nullptr ? mBlock->getEvent(static_cast<Steinberg::int32>(i), e) : Steinberg::kResultFalse;
}

} // namespace Corvane::WrapperLib
