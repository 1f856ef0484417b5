// The AAX MIDI packets of a block as the plug-in receives them: notes as
// events, controllers, aftertouch, pitch bend and program changes as points
// on the parameters the plug-in maps them to, and the values the editor
// follows.

#include "hostbridge/src/vst3/tests/TestModuleFixture.h"

#include "testsupport/CapturingLogSink.h"

#include <functional>

namespace Corvane::HostBridge::Test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using Corvane::Test::CapturingLogSink;

struct Packet
{
    std::uint8_t status;
    std::uint8_t b1;
    std::uint8_t b2;
    std::uint32_t time;
    bool immediate;
};

struct PointCase
{
    const char* name;
    std::vector<Packet> packets;
    /** The points of the block: parameter, offset, value. */
    std::vector<RecordedPoint> points;
};

class MidiToParameters : public FakeHostTest, public ::testing::WithParamInterface<PointCase>
{
};

TEST_P(MidiToParameters, GiveThePointsOfTheBlock)
{
    Open();
    AaxBlock block;
    for (const Packet& p : GetParam().packets)
        block.mMidi.Add(p.status, p.b1, p.b2, p.time, p.immediate);
    Block(block);
    const TestModuleRecord& r = Record();
    // None of the packets in these cases may reach the plug-in as an event, not even the unmapped
    // or malformed ones.
    EXPECT_EQ(r.eventCount, 0);
    // The loop below indexes the recorded points by the expected count, so a different count has
    // to stop the test here.
    ASSERT_EQ(r.pointCount, static_cast<std::int32_t>(GetParam().points.size()));
    for (std::size_t i = 0; i < GetParam().points.size(); ++i)
    {
        EXPECT_EQ(r.points[i].id, GetParam().points[i].id) << i;
        EXPECT_EQ(r.points[i].offset, GetParam().points[i].offset) << i;
        EXPECT_DOUBLE_EQ(r.points[i].value, GetParam().points[i].value) << i;
    }
}

// Pitch bend joins its data bytes to 14 bits, the second one on top: 0x00, 0x40 is 64 * 128 = 8192
// of 16383. The module's program parameter has 4 steps, so program 2 becomes 2 / 4 = 0.5, while
// program 5 is past the last step and gives no point. Its mapping covers channel 0 alone, so 0xE1
// and 0xC1 lead nowhere.
INSTANTIATE_TEST_SUITE_P(
    Packets, MidiToParameters,
    ::testing::Values(
        PointCase{"PitchBendTop", {{0xE0, 0x7F, 0x7F, 3, false}}, {{eBend, 3, 1.0}}},
        PointCase{"PitchBendCentre", {{0xE0, 0x00, 0x40, 0, false}}, {{eBend, 0, 8192.0 / 16383.0}}},
        PointCase{"Aftertouch", {{0xD0, 0x40, 0x00, 5, false}}, {{ePressure, 5, 64.0 / 127.0}}},
        PointCase{"Controller74", {{0xB0, 0x4A, 0x40, 9, false}}, {{eCutoff, 9, 64.0 / 127.0}}},
        PointCase{"ProgramChangeInThisBlock", {{0xC0, 0x02, 0x00, 4, false}}, {{eProgram, 4, 0.5}}},
        PointCase{"ProgramAboveTheStepCount", {{0xC0, 0x05, 0x00, 0, false}}, {}},
        PointCase{"ProgramZero", {{0xC0, 0x00, 0x00, 0, false}}, {{eProgram, 0, 0.0}}},
        PointCase{"OtherChannelsAreUnmapped", {{0xE1, 0x7F, 0x7F, 0, false}, {0xC1, 0x01, 0x00, 0, false}}, {}},
        PointCase{"ClockAndAStrayDataByte", {{0xF8, 0x00, 0x00, 0, false}, {0x3C, 0x40, 0x00, 0, false}}, {}}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST_F(FakeHostTest, NotesBecomeEventsInPacketOrder)
{
    Open();
    AaxBlock block;
    block.mMidi.Add(0x90, 0x3C, 0x64, 10);
    block.mMidi.Add(0x80, 0x3C, 0x00, 30);
    block.mMidi.Add(0x92, 0x40, 0x00, 31, true);
    // Both data bytes have their top bit set. The event is expected with the low seven bits only:
    // 0xBC becomes pitch 0x3C and 0xD0 becomes pressure 0x50.
    block.mMidi.Add(0xA0, 0xBC, 0xD0, 40);
    Block(block);
    const TestModuleRecord& r = Record();
    ASSERT_EQ(r.eventCount, 4);

    const Event& on = r.events[0];
    EXPECT_EQ(on.type, Event::kNoteOnEvent);
    EXPECT_EQ(on.sampleOffset, 10);
    EXPECT_EQ(on.busIndex, 0);
    EXPECT_EQ(on.flags, 0);
    EXPECT_EQ(on.noteOn.channel, 0);
    EXPECT_EQ(on.noteOn.pitch, 60);
    EXPECT_FLOAT_EQ(on.noteOn.velocity, 100.0f / 127.0f);
    EXPECT_EQ(on.noteOn.noteId, -1);

    const Event& off = r.events[1];
    EXPECT_EQ(off.type, Event::kNoteOffEvent);
    EXPECT_EQ(off.sampleOffset, 30);
    EXPECT_EQ(off.noteOff.pitch, 60);
    EXPECT_EQ(off.noteOff.velocity, 0.0f);
    EXPECT_EQ(off.noteOff.noteId, -1);

    // A note-on of velocity 0 stays a note-on; an immediate packet is live.
    const Event& silentOn = r.events[2];
    EXPECT_EQ(silentOn.type, Event::kNoteOnEvent);
    EXPECT_EQ(silentOn.noteOn.channel, 2);
    EXPECT_EQ(silentOn.noteOn.velocity, 0.0f);
    EXPECT_EQ(silentOn.flags, Event::kIsLive);

    const Event& pressure = r.events[3];
    EXPECT_EQ(pressure.type, Event::kPolyPressureEvent);
    EXPECT_EQ(pressure.polyPressure.pitch, 0x3C);
    EXPECT_FLOAT_EQ(pressure.polyPressure.pressure, static_cast<float>(0x50) / 127.0f);
}

TEST_F(FakeHostTest, ControllerErrorsAreCountedAndWrittenByTheTimer)
{
    struct Case
    {
        // False makes the module deny the IMidiMapping interface altogether. True leaves it in
        // place, but controller 7 is one the module assigns to no parameter, so the other message
        // is due.
        bool mapping;
        const char* line;
    };
    for (const Case& c : {Case{false, "CHandleMidi::PushInputMidiEvents Input Controller Event - channel empty (2 times)"},
                          Case{true, "CHandleMidi::PushInputMidiEvents Param not define (2 times)"}})
    {
        // Set before Open, so that the module already answers accordingly when the host first asks
        // for the mapping.
        Config().midiMapping = c.mapping;
        Open();
        AaxBlock block;
        block.mMidi.Add(0xB0, 0x07, 0x40);
        // The second failing packet of the same kind is what makes the line end in "(2 times)"
        // instead of appearing twice.
        block.mMidi.Add(0xB0, 0x07, 0x41);
        // Created after Open, so lines written while opening cannot spoil the count of 0.
        CapturingLogSink log;
        Block(block);
        EXPECT_EQ(log.Count(), 0) << "nothing is logged on the audio thread";
        EXPECT_EQ(Record().pointCount, 0);
        mHost->onTimer();
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        const long lines = log.Count();
        mHost->onTimer();
        EXPECT_EQ(log.Count(), lines) << "counts start again";
        // Each case needs a host of its own, because the mapping setting differs.
        Close();
    }
}

TEST_F(FakeHostTest, TheEditorGetsTheLastControllerValueOncePerTimerCall)
{
    CFakeHostVST3& host = Open();
    AaxBlock block;
    // Three values for one parameter in one block; the editor is to get only the 30.
    for (std::uint8_t value : {10, 20, 30})
        block.mMidi.Add(0xB0, 0x4A, value);
    block.mMidi.Add(0xE0, 0x00, 0x40);
    Block(block);
    // The module's count runs on across calls, so it is cleared to leave out values set before the
    // timer call.
    Record().setParamCount = 0;
    host.TimerWakeup();
    ASSERT_EQ(Record().setParamCount, 2);
    EXPECT_EQ(Record().setParams[0].id, static_cast<ParamID>(eCutoff)) << "ascending ids";
    EXPECT_DOUBLE_EQ(Record().setParams[0].value, 30.0 / 127.0);
    EXPECT_EQ(Record().setParams[1].id, static_cast<ParamID>(eBend));
    host.TimerWakeup();
    // Still 2: the first call emptied the queue, and a second one has nothing to repeat.
    EXPECT_EQ(Record().setParamCount, 2);

    // 128 values wait (0 to 127); the 129th (0 again) is dropped.
    block.mMidi.mPackets.clear();
    for (int i = 0; i < 128; ++i)
        block.mMidi.Add(0xB0, 0x4A, static_cast<std::uint8_t>(i));
    // Were this value kept, it would be the latest and the editor would end on 0 instead of 127 /
    // 127 = 1.0.
    block.mMidi.Add(0xB0, 0x4A, 0x00);
    Block(block);
    host.TimerWakeup();
    // Two values from the first part plus one for the whole run of 129 packets.
    ASSERT_EQ(Record().setParamCount, 3);
    EXPECT_DOUBLE_EQ(Record().setParams[2].value, 1.0);
}

} // namespace
} // namespace Corvane::HostBridge::Test
