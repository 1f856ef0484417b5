#pragma once

#include <pluginterfaces/vst/ivstevents.h>

#include <vector>

namespace Steinberg::Vst
{

/** The events of one block in storage of a fixed size: adding to a full list
    is refused, never allocates.

    The reference count is inert (the host owns it). Not thread-safe. */
class EventList : public IEventList
{
public:
    explicit EventList(int32 maxSize = 50);
    virtual ~EventList() = default;

    /** Resizes the storage (allocates; not on the audio path) and empties the list. */
    void setMaxSize(int32 maxSize);
    int32 getMaxSize() const { return static_cast<int32>(mEvents.size()); }
    void clear() { mCount = 0; }
    /** The event at the index, or null. */
    Event* getEventByIndex(int32 index);

    //--- IEventList
    int32 PLUGIN_API getEventCount() override { return mCount; }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override;
    tresult PLUGIN_API addEvent(Event& e) override;

    //--- FUnknown
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Event> mEvents;
    int32 mCount = 0;
};

} // namespace Steinberg::Vst
