// The events of host calls without frames, kept for the next block with
// frames: at offset 0, the releases first, before the block's own events.

#include "wrapperlib/src/VST3/HostEventCarryOver.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace Corvane::WrapperLib
{
namespace CarryOverTest
{
using namespace Steinberg;

// An event list that the test itself owns. The reference count is a constant 1 and release deletes
// nothing, so a HostList can live on the stack and must outlive the calls that use it.
class HostList : public Vst::IEventList
{
public:
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(mEvents.size()); }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return kResultFalse;
        e = mEvents[static_cast<std::size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Vst::Event& e) override
    {
        mEvents.push_back(e);
        return kResultOk;
    }
    // Returns the list itself, so calls can be chained. With `on` set and velocity 0 the event is
    // still a note-on by type, which Read counts as a release.
    HostList& Note(bool on, int16 pitch, int32 offset, float velocity = 0.8f)
    {
        Vst::Event e{};
        e.sampleOffset = offset;
        e.type = on ? Vst::Event::kNoteOnEvent : Vst::Event::kNoteOffEvent;
        if (on)
        {
            e.noteOn.pitch = pitch;
            e.noteOn.velocity = velocity;
        }
        else
        {
            e.noteOff.pitch = pitch;
        }
        addEvent(e);
        return *this;
    }
    std::vector<Vst::Event> mEvents;
};

/** (on, pitch, offset) of every event of the list. */
std::vector<std::tuple<bool, int, int>> Read(Vst::IEventList& list)
{
    std::vector<std::tuple<bool, int, int>> out;
    for (int32 i = 0; i < list.getEventCount(); ++i)
    {
        Vst::Event e{};
        EXPECT_EQ(list.getEvent(i, e), kResultOk) << i;
        // In MIDI a note-on with velocity 0 is a release, but its pitch still sits in noteOn. The
        // pitch is therefore chosen by the event's type below, not by `on`.
        const bool on = e.type == Vst::Event::kNoteOnEvent && e.noteOn.velocity > 0.0f;
        out.emplace_back(on, e.type == Vst::Event::kNoteOnEvent ? e.noteOn.pitch : e.noteOff.pitch, e.sampleOffset);
    }
    return out;
}

TEST(HostEventCarryOver, KeptEventsComeAtOffsetZeroReleasesFirstThenTheBlocksOwn)
{
    HostEventCarryOver kept;
    EXPECT_TRUE(kept.IsEmpty());
    HostList first;
    first.Note(true, 64, 5).Note(false, 60, 9);
    HostList second;
    // A note started and released in the kept calls stays released.
    second.Note(false, 64, 3).Note(true, 67, 0).Note(true, 62, 1, 0.0f);
    kept.Keep(&first);
    kept.Keep(&second);
    kept.Keep(nullptr);
    EXPECT_FALSE(kept.IsEmpty());

    HostList block;
    block.Note(true, 72, 20);
    kept.Attach(&block);
    using E = std::tuple<bool, int, int>;
    // Pitch 60 is released without a kept start, so its release moves to the front, and so does
    // the velocity 0 note-on of 62. Pitch 64 started in the first kept call, so its release stays
    // behind that start; moved ahead, it would leave the note sounding. The kept offsets 5, 9, 3,
    // 0 and 1 all become 0, while the block's own event keeps 20.
    EXPECT_EQ(Read(kept), (std::vector<E>{{false, 60, 0}, {false, 62, 0}, {true, 64, 0}, {false, 64, 0},
                                          {true, 67, 0}, {true, 72, 20}}));
    Vst::Event e{};
    EXPECT_EQ(kept.getEvent(6, e), kResultFalse);
    EXPECT_EQ(kept.getEvent(-1, e), kResultFalse);

    kept.Clear();
    EXPECT_TRUE(kept.IsEmpty());
    EXPECT_EQ(kept.getEventCount(), 0);
}

TEST(HostEventCarryOver, EventsBeyondItsRoomAreDropped)
{
    HostEventCarryOver kept;
    HostList host;
    // Ten events more than the room allows; the modulo keeps the pitches within 0 to 127.
    for (std::size_t i = 0; i < HostEventCarryOver::kCapacity + 10; ++i)
        host.Note(true, static_cast<int16>(i % 128), 0);
    kept.Keep(&host);
    EXPECT_EQ(kept.getEventCount(), static_cast<int32>(HostEventCarryOver::kCapacity));
}

} // namespace CarryOverTest
} // namespace Corvane::WrapperLib
