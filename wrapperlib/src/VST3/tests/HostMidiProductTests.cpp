// The product instrument at the edges of a host's MIDI: notes out of the
// channel or pitch range, All Notes Off through the host's MIDI mapping,
// events in calls without frames and the host's stop after them, and the
// held notes a panic or a reset lets go of, heard at the output.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"

#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>

namespace Corvane::WrapperLib::Test
{
namespace
{
using Steinberg::Vst::Event;

/** A second of blocks, and the level below which the output is silent. */
constexpr int kSecond = static_cast<int>(ProductInstrumentRig::kRate) / ProductInstrumentRig::kBlock;
constexpr float kSilent = 1e-4f;

Event NoteOn(Steinberg::int16 channel, Steinberg::int16 pitch)
{
    Event e{};
    e.type = Event::kNoteOnEvent;
    e.noteOn.channel = channel;
    e.noteOn.pitch = pitch;
    e.noteOn.velocity = 0.8f;
    e.noteOn.noteId = -1;
    return e;
}

Event NoteOff(Steinberg::int16 channel, Steinberg::int16 pitch)
{
    Event e{};
    e.type = Event::kNoteOffEvent;
    e.noteOff.channel = channel;
    e.noteOff.pitch = pitch;
    // A release velocity above 0: read as a note-on it would start a note.
    e.noteOff.velocity = 0.5f;
    e.noteOff.noteId = -1;
    return e;
}

Event PolyPressure(Steinberg::int16 channel, Steinberg::int16 pitch)
{
    Event e{};
    e.type = Event::kPolyPressureEvent;
    e.polyPressure.channel = channel;
    e.polyPressure.pitch = pitch;
    e.polyPressure.pressure = 0.7f;
    e.polyPressure.noteId = -1;
    return e;
}

/** The rig's instrument with what the tests send and hear. */
class HostMidiRig
{
public:
    explicit HostMidiRig(std::int32_t frames = ProductInstrumentRig::kBlock) : mRig(true, frames)
    {
        EXPECT_TRUE(mRig.IsReady());
    }

    /** The loudest sample of a call with these events and changes and the
        blocks after it, `blocks` in all. */
    float Play(const std::vector<Event>& events, const std::vector<std::pair<std::uint32_t, double>>& changes,
               int blocks)
    {
        EXPECT_TRUE(mRig.Send(events, changes));
        float peak = Peak();
        for (int block = 1; block < blocks; ++block)
        {
            EXPECT_TRUE(mRig.Send({}));
            peak = std::max(peak, Peak());
        }
        return peak;
    }
    /** The loudest sample of the last of `blocks` blocks: what still sounds then. */
    float Tail(const std::vector<Event>& events, const std::vector<std::pair<std::uint32_t, double>>& changes,
               int blocks)
    {
        Play(events, changes, blocks - 1);
        return Play({}, {}, 1);
    }
    /** The loudest sample of a call with these points, from sample `from` on. */
    float PlayPoints(const std::vector<Event>& events, const std::vector<ProductInstrumentRig::Point>& points,
                     std::size_t from = 0)
    {
        EXPECT_TRUE(mRig.SendPoints(events, points));
        return Peak(from);
    }
    /** The host parameter the host's MIDI mapping gives a controller on a channel. */
    std::uint32_t Mapped(Steinberg::int16 channel, Steinberg::Vst::CtrlNumber controller)
    {
        Steinberg::Vst::ParamID id = 0;
        EXPECT_EQ(mRig.Controller().getMidiControllerAssignment(0, channel, controller, id), Steinberg::kResultOk)
            << controller << " on " << channel;
        return id;
    }
    ProcessDataManager& Data() { return *mRig.Controller().GetProcessDataManager(); }
    ProductInstrumentRig mRig;

private:
    float Peak(std::size_t from = 0) const
    {
        float peak = 0.0f;
        for (std::size_t i = from; i < mRig.Left().size(); ++i)
            peak = std::max({peak, std::fabs(mRig.Left()[i]), std::fabs(mRig.Right()[i])});
        return peak;
    }
};

TEST(HostMidiProduct, NoteEventsOutOfChannelOrPitchRangePlayNothing)
{
    HostMidiRig rig;
    ASSERT_NE(rig.mRig.Controller().GetProcessDataManager(), nullptr);
    struct Place
    {
        Steinberg::int16 channel, pitch;
    };
    const Place places[] = {{16, 60}, {17, 60}, {32, 60}, {-1, 60}, {0, 128}, {0, -1}};
    std::uint64_t ignored = rig.Data().GetIgnoredMidiEvents(0);
    for (const Place& place : places)
        for (const Event& event :
             {NoteOn(place.channel, place.pitch), NoteOff(place.channel, place.pitch), PolyPressure(place.channel, place.pitch)})
        {
            EXPECT_LT(rig.Play({event}, {}, 8), kSilent)
                << "type " << event.type << " channel " << place.channel << " pitch " << place.pitch;
            EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 0) << "type " << event.type << " channel " << place.channel;
            EXPECT_EQ(rig.Data().GetIgnoredMidiEvents(0), ++ignored) << "type " << event.type;
        }
    // The instrument plays on as before.
    EXPECT_GT(rig.Play({NoteOn(15, 127)}, {}, 8), 1e-3f);
    EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 1);
}

TEST(HostMidiProduct, AllNotesOffThroughTheMidiMappingReleasesEveryNoteAndThePedalHoldsThem)
{
    HostMidiRig rig;
    std::vector<std::pair<std::uint32_t, double>> onEveryChannel;
    std::set<std::uint32_t> ids;
    for (Steinberg::int16 channel = 0; channel < 16; ++channel)
        if (ids.insert(rig.Mapped(channel, Steinberg::Vst::kCtrlAllNotesOff)).second)
            onEveryChannel.emplace_back(rig.Mapped(channel, Steinberg::Vst::kCtrlAllNotesOff), 1.0);

    ASSERT_GT(rig.Play({NoteOn(3, 60)}, {}, 8), 1e-3f);
    EXPECT_GT(rig.Tail({}, {}, kSecond), kSilent) << "a held note sounds on";
    EXPECT_LT(rig.Tail({}, {{rig.Mapped(3, Steinberg::Vst::kCtrlAllNotesOff), 1.0}}, 2 * kSecond), kSilent)
        << "All Notes Off on the note's channel";

    ASSERT_GT(rig.Play({NoteOn(0, 62), NoteOn(9, 65)}, {}, 8), 1e-3f);
    EXPECT_LT(rig.Tail({}, onEveryChannel, 2 * kSecond), kSilent) << "All Notes Off on every channel";

    const std::uint32_t pedal = rig.Mapped(0, Steinberg::Vst::kCtrlSustainOnOff);
    ASSERT_GT(rig.Play({NoteOn(0, 64)}, {{pedal, 1.0}}, 8), 1e-3f);
    EXPECT_GT(rig.Tail({}, {{rig.Mapped(0, Steinberg::Vst::kCtrlAllNotesOff), 1.0}}, 2 * kSecond), kSilent)
        << "held by the pedal";
    EXPECT_LT(rig.Tail({}, {{pedal, 0.0}}, 2 * kSecond), kSilent) << "released when the pedal is lifted";

    ASSERT_GT(rig.Play({NoteOn(0, 67)}, {}, 8), 1e-3f);
    EXPECT_LT(rig.Tail({}, {{rig.Mapped(0, Steinberg::Vst::kCtrlAllSoundsOff), 1.0}}, 2), kSilent)
        << "All Sounds Off still cuts at once";
}

// A panic through the host's MIDI mapping acts at its event's offset
// whatever the host's block: the held note is released (All Sounds Off
// silences it at once), and two panics in one block both act. The engine
// renders 44-sample blocks and its output is one of them late.
TEST(HostMidiProduct, AMappedPanicAtAnyOffsetOfAnyHostBlockReleasesTheHeldNote)
{
    constexpr std::size_t kEngineLatency = 44;
    for (const std::int32_t frames : {64, 512})
    {
        HostMidiRig rig(frames);
        const int second = static_cast<int>(ProductInstrumentRig::kRate) / frames;
        const std::int32_t last = frames - 1;
        const std::vector<std::vector<std::int32_t>> rows = {{0}, {1}, {10}, {33}, {last}, {10, last}};
        for (const Steinberg::Vst::CtrlNumber controller : {Steinberg::Vst::kCtrlAllNotesOff, Steinberg::Vst::kCtrlAllSoundsOff})
            for (const std::vector<std::int32_t>& offsets : rows)
            {
                SCOPED_TRACE(::testing::Message() << frames << " frames, controller " << controller << ", offsets "
                                                  << ::testing::PrintToString(offsets));
                const std::uint32_t id = rig.Mapped(0, controller);
                ASSERT_GT(rig.Play({NoteOn(0, 60)}, {}, 8), 1e-3f);
                std::vector<ProductInstrumentRig::Point> points;
                std::vector<Event> events;
                for (const std::int32_t offset : offsets)
                    points.push_back({id, 0.0, offset});
                if (offsets.size() == 2)
                {
                    // A note started between the two, just before the second,
                    // so most likely in its engine block: the second releases it.
                    events.push_back(NoteOn(0, 64));
                    events.back().sampleOffset = offsets[1] - 1;
                }
                rig.PlayPoints(events, points);
                if (controller == Steinberg::Vst::kCtrlAllSoundsOff)
                {
                    EXPECT_LT(rig.PlayPoints({}, {}, kEngineLatency), kSilent) << "silent at once";
                }
                EXPECT_LT(rig.Tail({}, {}, 2 * second), kSilent);
                EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 0);
            }
    }
}

// A host point that is no number (a NaN pitch bend before the panic in
// its block) changes nothing and stops no panic.
TEST(HostMidiProduct, ANaNPointBeforeAMappedPanicLeavesNoNoteSounding)
{
    for (const std::int32_t frames : {64, 512})
    {
        SCOPED_TRACE(::testing::Message() << frames << " frames");
        HostMidiRig rig(frames);
        const int second = static_cast<int>(ProductInstrumentRig::kRate) / frames;
        const std::uint32_t bend = rig.Mapped(0, Steinberg::Vst::kPitchBend);
        ASSERT_GT(rig.Play({NoteOn(0, 60), NoteOn(0, 67)}, {}, 8), 1e-3f);
        rig.PlayPoints({}, {{bend, std::nan(""), 5}, {rig.Mapped(0, Steinberg::Vst::kCtrlAllNotesOff), 0.0, 20}});
        EXPECT_LT(rig.Tail({}, {}, 2 * second), kSilent);
        EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 0);
        // The bend still follows the host.
        ASSERT_GT(rig.Play({NoteOn(0, 60)}, {{bend, 0.75}}, 8), 1e-3f);
    }
}

TEST(HostMidiProduct, EventsOfACallWithoutFramesPlayFromTheNextBlock)
{
    HostMidiRig rig;
    ASSERT_GT(rig.Play({NoteOn(0, 60)}, {}, 8), 1e-3f);
    ASSERT_TRUE(rig.mRig.Send({NoteOff(0, 60)}, {}, 0));
    EXPECT_LT(rig.Tail({}, {}, 2 * kSecond), kSilent) << "the note-off of a call without frames releases";

    ASSERT_TRUE(rig.mRig.Send({NoteOn(0, 62)}, {}, 0));
    EXPECT_GT(rig.Play({}, {}, 1), 1e-3f) << "the note-on of a call without frames sounds in the next block";
    EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 1);
    EXPECT_GT(rig.Tail({}, {}, kSecond), kSilent) << "and is held";
}

// The host stops (off and on again) after a call without frames: what
// that call started never plays, what it released is released.
TEST(HostMidiProduct, AHostsStopDropsTheNotesOfACallWithoutFramesButNotItsReleases)
{
    struct Stop
    {
        const char* name;
        bool deactivates;
    };
    for (const Stop stop : {Stop{"processing off", false}, Stop{"deactivation", true}})
    {
        SCOPED_TRACE(stop.name);
        HostMidiRig rig;
        BaseController& controller = rig.mRig.Controller();
        const auto stopAndStart = [&] {
            controller.setProcessing(false);
            if (stop.deactivates)
            {
                controller.setActive(false);
                controller.setActive(true);
            }
            controller.setProcessing(true);
        };
        ASSERT_TRUE(rig.mRig.Send({NoteOn(0, 62)}, {}, 0));
        stopAndStart();
        EXPECT_LT(rig.Play({}, {}, 8), kSilent) << "the kept note-on is gone";
        EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 0);

        ASSERT_GT(rig.Play({NoteOn(0, 60)}, {}, 8), 1e-3f);
        ASSERT_TRUE(rig.mRig.Send({NoteOff(0, 60)}, {}, 0));
        stopAndStart();
        EXPECT_LT(rig.Tail({}, {}, 2 * kSecond), kSilent) << "the kept note-off still releases";
        EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 0);
    }
}

// The held-note table follows the engine: after a panic or a reset no
// note-off is owed, so nothing waits for one (a smooth preset change waits
// for the held notes' release before it lets the old sound go).
TEST(HostMidiProduct, AllNotesOffAllSoundsOffAndAResetLeaveNoNoteHeld)
{
    HostMidiRig rig;
    BaseController& controller = rig.mRig.Controller();
    struct Panic
    {
        const char* name;
        std::function<void()> send;
    };
    const Panic panics[] = {
        {"All Notes Off", [&] { rig.Play({}, {{rig.Mapped(0, Steinberg::Vst::kCtrlAllNotesOff), 1.0}}, 1); }},
        {"All Sounds Off", [&] { rig.Play({}, {{rig.Mapped(0, Steinberg::Vst::kCtrlAllSoundsOff), 1.0}}, 1); }},
        {"the host's reset",
         [&] {
             controller.setProcessing(false);
             controller.setActive(false);
             controller.setActive(true);
             controller.setProcessing(true);
         }},
    };
    for (const Panic& panic : panics)
    {
        SCOPED_TRACE(panic.name);
        ASSERT_GT(rig.Play({NoteOn(0, 60), NoteOn(0, 64), NoteOn(0, 127)}, {}, 8), 1e-3f);
        ASSERT_EQ(rig.Data().GetHeldNoteCount(0), 3);
        panic.send();
        EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 0);
        EXPECT_EQ(rig.Data().GetHeldNotes(0), (std::array<std::uint64_t, 2>{}));
        EXPECT_LT(rig.Tail({}, {}, 2 * kSecond), kSilent);
        // Keys played after it count again, and their note-offs count down.
        ASSERT_GT(rig.Play({NoteOn(0, 67)}, {}, 8), 1e-3f);
        EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 1);
        rig.Play({NoteOff(0, 67)}, {}, 1);
        EXPECT_EQ(rig.Data().GetHeldNoteCount(0), 0);
    }
}

} // namespace
} // namespace Corvane::WrapperLib::Test
