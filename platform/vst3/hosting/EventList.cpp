/*
 * Keeps events in a vector sized up front, with a count marking how many leading slots are in use.
 * Adding fills the next slot, and reads are checked against the count rather than the vector size,
 * so emptying the list only needs the count reset.
 */
#include "platform/vst3/hosting/EventList.h"

namespace Steinberg::Vst
{

EventList::EventList(int32 maxSize)
{
    setMaxSize(maxSize);
}

void EventList::setMaxSize(int32 maxSize)
{
    // A negative size becomes zero, which leaves a list that refuses every event.
    mEvents.assign(static_cast<std::size_t>(maxSize > 0 ? maxSize : 0), Event{});
    mCount = 0;
}

Event* EventList::getEventByIndex(int32 index)
{
    return index >= 0 && index < mCount ? &mEvents[static_cast<std::size_t>(index)] : nullptr;
}

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e)
{
    const Event* event = getEventByIndex(index);
    if (event == nullptr)
        return kResultFalse;
    e = *event;
    return kResultTrue;
}

tresult PLUGIN_API EventList::addEvent(Event& e)
{
    if (static_cast<std::size_t>(mCount) >= mEvents.size())
        return kResultFalse;
    // The copy is shallow: memory an event merely points to, such as the bytes of a data event,
    // stays with the caller and must outlive the reads.
    mEvents[static_cast<std::size_t>(mCount++)] = e;
    return kResultTrue;
}

tresult PLUGIN_API EventList::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IEventList::iid))
    {
        *obj = static_cast<IEventList*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Steinberg::Vst
