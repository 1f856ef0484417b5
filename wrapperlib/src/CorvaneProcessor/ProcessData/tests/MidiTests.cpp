/*
 * Feeds note events through ProcessDataManager's MIDI set-up and checks the packets that reach a
 * slot's record, then checks the two static converters between VST3 events and packets directly.
 * The fixture tests share one pattern: fill the event list, choose a fade state, call SetUpMidi
 * for a slot, and read that slot's record. The fade variable goes in by reference and can come
 * back changed, so some tests read it afterwards as a result. Where a test runs several passes, it
 * zeroes mMidiInCount between those whose counts must not mix.
 */
#include "ProcessDataTestSupport.h"

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Processor::CorvaneMIDIPacket;
using Steinberg::Vst::Event;

namespace
{
// Keeps just the status and first data byte, so that a whole list, including its order, can be
// compared in one expectation. Offsets and velocities are dropped here and need checks of their
// own.
std::vector<std::pair<std::uint8_t, std::uint8_t>> StatusAndNote(const ProcessDataWithBuffers& record)
{
    std::vector<std::pair<std::uint8_t, std::uint8_t>> out;
    for (std::uint32_t i = 0; i < record.mMidiInCount; ++i)
        out.emplace_back(record.mMidiIn[i].mStatus, record.mMidiIn[i].mData1);
    return out;
}
} // namespace

TEST_F(ProcessDataTest, SelectedMidiChannelFiltersHostEvents)
{
    struct Row
    {
        float selected;
        Steinberg::int16 channel;
        bool passes;
    };
    // The selection is a normalized value. With 0, channel 3 gets through; above 0 the rows fit
    // sixteen steps, so 0.5 * 16 = 8 is the eighth channel, index 7, and 1.0 is index 15. Channel
    // 14 next to 15 catches a selection that is off by one.
    const Row rows[] = {{0.0f, 3, true}, {0.5f, 7, true}, {0.5f, 0, false}, {1.0f, 15, true}, {1.0f, 14, false}};
    for (const Row& row : rows)
    {
        mController.mValues[mInstrument.mMidiChannel] = row.selected;
        mEvents.mEvents = {TestEventList::NoteOn(row.channel, 60, 0.8f)};
        std::int32_t fade = 0;
        // Zeroed so that the count below belongs to this row alone.
        Record(0).mMidiInCount = 0;
        SetUpMidi(0, fade);
        EXPECT_EQ(Record(0).mMidiInCount, row.passes ? 1u : 0u) << row.selected << " channel " << row.channel;
    }
}

TEST_F(ProcessDataTest, HostEventsBeyondTheListAreDroppedWithOneLogLine)
{
    // Channel, pitch (0 to 127) and velocity are kept valid, so the 1024 limit is the one reason
    // for losing events: 1100 - 1024 = 76 are dropped.
    for (int i = 0; i < 1100; ++i)
        mEvents.mEvents.push_back(TestEventList::NoteOn(0, static_cast<Steinberg::int16>(i % 128), 0.5f, i % 64));
    std::int32_t fade = 0;
    ASSERT_TRUE(SetUp(0));
    SetUpMidi(0, fade);
    EXPECT_EQ(Record(0).mMidiInCount, 1024u);
    const auto messages = Drain();
    // One line is expected for all 76 lost events, not one for each.
    EXPECT_EQ(CountContaining(messages, "too many midi messages in input, overflow, some message are ignored"), 1u);
}

TEST_F(ProcessDataTest, AwaitedTriggerHoldsBackTheNoteAndWhatFollowsUntilTheNextBlock)
{
    // The note-off at offset 1 comes before the first note-on and passes at once. The note-on at
    // offset 5 is the trigger: it is held back together with everything after it, including the
    // note-off for 61, which would otherwise arrive ahead of its own note-on.
    mEvents.mEvents = {TestEventList::NoteOff(0, 60, 1), TestEventList::NoteOn(0, 61, 0.5f, 5),
                       TestEventList::NoteOn(0, 62, 0.5f, 7), TestEventList::NoteOff(0, 61, 9)};
    std::int32_t fade = ProcessDataManager::kFadeAwaitTrigger;
    SetUpMidi(1, fade);
    EXPECT_EQ(fade, ProcessDataManager::kFadeTriggered);
    EXPECT_EQ(StatusAndNote(Record(1)), (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0x80, 60}}));

    // With no host events left, whatever the second pass delivers must be what the first one held
    // back.
    mEvents.mEvents.clear();
    Record(1).mMidiInCount = 0;
    fade = 0;
    SetUpMidi(1, fade);
    EXPECT_EQ(StatusAndNote(Record(1)),
              (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0x90, 61}, {0x90, 62}, {0x80, 61}}));
    // The old offsets 5, 7 and 9 belonged to the previous block. The held events now all start at
    // 0, so their order in the list alone keeps note-on 61 ahead of its note-off.
    for (std::uint32_t i = 0; i < Record(1).mMidiInCount; ++i)
        EXPECT_EQ(Record(1).mMidiIn[i].mOffset, 0);
}

TEST_F(ProcessDataTest, FadingOutLetsOnlyNoteOffsThrough)
{
    // The note-on comes first, so the test also shows that a blocked event does not stop the ones
    // behind it.
    mEvents.mEvents = {TestEventList::NoteOn(0, 61, 0.5f), TestEventList::NoteOff(0, 60)};
    std::int32_t fade = ProcessDataManager::kFadeNoteOffsOnly;
    SetUpMidi(0, fade);
    EXPECT_EQ(StatusAndNote(Record(0)), (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0x80, 60}}));
}

TEST_F(ProcessDataTest, HeldNotesCountOnlyNotesThatAreHeld)
{
    std::int32_t fade = 0;
    // Plays one event as a block of its own. The manager is not reset between calls, so the held
    // count carries over from one expectation to the next.
    const auto play = [&](const Event& event) {
        mEvents.mEvents = {event};
        Record(0).mMidiInCount = 0;
        SetUpMidi(0, fade);
        return mManager.GetHeldNoteCount(0);
    };
    EXPECT_EQ(play(TestEventList::NoteOn(0, 60, 0.5f)), 1);
    // A second note-on for a pitch already held must not raise the count, and a single note-off
    // later releases it.
    EXPECT_EQ(play(TestEventList::NoteOn(0, 60, 0.6f)), 1);
    // Releasing a pitch that is not held must not lower the count.
    EXPECT_EQ(play(TestEventList::NoteOff(0, 61)), 1);
    EXPECT_EQ(play(TestEventList::NoteOn(0, 127, 1.0f)), 2);
    EXPECT_EQ(play(TestEventList::NoteOff(0, 60)), 1);
}

TEST_F(ProcessDataTest, NoteEventsOutOfChannelOrPitchRangeAreIgnoredAndCounted)
{
    struct Place
    {
        Steinberg::int16 channel, pitch;
    };
    // Just outside channels 0 to 15 and pitches 0 to 127. Masking a channel with 0x0F instead of
    // rejecting it would turn 16 and 32 into channel 0, and -1 into channel 15.
    const Place places[] = {{16, 60}, {17, 60}, {32, 60}, {-1, 60}, {0, 128}, {0, -1}};
    const auto polyPressure = [](Steinberg::int16 channel, Steinberg::int16 pitch) {
        Event e{};
        e.type = Event::kPolyPressureEvent;
        e.polyPressure.channel = channel;
        e.polyPressure.pitch = pitch;
        e.polyPressure.pressure = 0.5f;
        return e;
    };
    ASSERT_TRUE(SetUp(0));
    // Runs on across the loops: 6 places times 3 kinds of event make the 18 that the log line must
    // report.
    std::uint64_t expected = 0;
    for (const Place& place : places)
    {
        for (const Event& event : {TestEventList::NoteOn(place.channel, place.pitch, 0.8f),
                                   TestEventList::NoteOff(place.channel, place.pitch),
                                   polyPressure(place.channel, place.pitch)})
        {
            CorvaneMIDIPacket packet;
            EXPECT_FALSE(ProcessDataManager::SteinbergToCorvaneMIDIPacket(event, packet))
                << event.type << " channel " << place.channel << " pitch " << place.pitch;
            mEvents.mEvents = {event};
            Record(0).mMidiInCount = 0;
            // Armed again for each event, so that an ignored note-on that still counted as the
            // trigger would show up as a changed state.
            std::int32_t fade = ProcessDataManager::kFadeAwaitTrigger;
            SetUpMidi(0, fade);
            EXPECT_EQ(Record(0).mMidiInCount, 0u) << event.type << " channel " << place.channel;
            EXPECT_EQ(fade, ProcessDataManager::kFadeAwaitTrigger) << "no note to trigger on";
            EXPECT_EQ(mManager.GetHeldNoteCount(0), 0);
            EXPECT_EQ(mManager.GetIgnoredMidiEvents(0), ++expected);
        }
    }
    // The edges of the ranges still pass.
    mEvents.mEvents = {TestEventList::NoteOn(15, 127, 0.8f), TestEventList::NoteOff(0, 0)};
    Record(0).mMidiInCount = 0;
    std::int32_t fade = 0;
    SetUpMidi(0, fade);
    // 0x9F is note-on 0x90 with channel 15 in the low four bits.
    EXPECT_EQ(StatusAndNote(Record(0)), (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0x9F, 127}, {0x80, 0}}));

    const auto messages = Drain();
    EXPECT_EQ(CountContaining(messages, "out of range ignored, slot 0: 18"), 1u);
    // The first drain has taken the line, so a second one would mean the same events were reported
    // again.
    EXPECT_EQ(CountContaining(Drain(), "out of range ignored"), 0u) << "reported once";
}

TEST_F(ProcessDataTest, EmptyPartSlotTakesNoMidiUnlessEnginesAreExchanged)
{
    mController.mInstruments[2] = 0;
    mEvents.mEvents = {TestEventList::NoteOn(0, 60, 0.5f)};
    std::int32_t fade = 0;
    SetUpMidi(2, fade);
    EXPECT_EQ(Record(2).mMidiInCount, 0u);
    // Nothing but the transition kind differs from the first pass, so the count going from 0 to 1
    // is due to it.
    mPlugIns.mTransitionKind = 2;
    SetUpMidi(2, fade);
    EXPECT_EQ(Record(2).mMidiInCount, 1u);
}

TEST(MidiConversion, Vst3VelocityBecomesATruncatedDataByte)
{
    CorvaneMIDIPacket packet;
    ASSERT_TRUE(ProcessDataManager::SteinbergToCorvaneMIDIPacket(TestEventList::NoteOn(3, 64, 1.0f, 12), packet));
    EXPECT_EQ(packet.mStatus, 0x93);
    EXPECT_EQ(packet.mData1, 64);
    EXPECT_EQ(packet.mData2, 127);
    EXPECT_EQ(packet.mOffset, 12);
    EXPECT_EQ(packet.mByteCount, 3);
    ASSERT_TRUE(ProcessDataManager::SteinbergToCorvaneMIDIPacket(TestEventList::NoteOn(0, 64, 0.5f), packet));
    // 0.5 * 127 = 63.5, which is cut to 63; rounding would give 64.
    EXPECT_EQ(packet.mData2, 63);
    Event data{};
    data.type = Event::kDataEvent;
    EXPECT_FALSE(ProcessDataManager::SteinbergToCorvaneMIDIPacket(data, packet));
}

TEST(MidiConversion, PacketsBecomeVst3OutputEvents)
{
    struct Row
    {
        std::uint8_t status, data1, data2;
        bool made;
        Steinberg::uint16 type;
        int control; // legacy CC number, or -1
        int value, value2;
    };
    // A note-on with velocity 0 is a note-off by MIDI convention. Channel pressure, pitch bend and
    // poly pressure have no CC number of their own, so VST3 gives them 128, 129 and 131, above the
    // real controllers. Pitch bend keeps its low byte in value and its high byte in value2. System
    // messages such as 0xF0 are refused.
    const Row rows[] = {
        {0x91, 60, 100, true, Event::kNoteOnEvent, -1, 0, 0},
        {0x90, 60, 0, true, Event::kNoteOffEvent, -1, 0, 0},
        {0x80, 60, 64, true, Event::kNoteOffEvent, -1, 0, 0},
        {0xD2, 90, 0, true, Event::kLegacyMIDICCOutEvent, 128, 90, 0},
        {0xA0, 60, 70, true, Event::kLegacyMIDICCOutEvent, 131, 60, 70},
        {0xB0, 7, 99, true, Event::kLegacyMIDICCOutEvent, 7, 99, 0},
        {0xE0, 0x7F, 0x40, true, Event::kLegacyMIDICCOutEvent, 129, 0x7F, 0x40},
        {0xF0, 1, 2, false, 0, -1, 0, 0},
    };
    for (const Row& row : rows)
    {
        // The 5 is the sample offset, which must come back unchanged in the event.
        const CorvaneMIDIPacket packet{row.status, row.data1, row.data2, 0, 5, 3, 0};
        Event event{};
        EXPECT_EQ(ProcessDataManager::CorvaneToSteinbergEvent(packet, 0, event), row.made) << int(row.status);
        if (!row.made)
            continue;
        EXPECT_EQ(event.type, row.type) << int(row.status);
        EXPECT_EQ(event.sampleOffset, 5);
        if (row.control >= 0)
        {
            EXPECT_EQ(event.midiCCOut.controlNumber, row.control) << int(row.status);
            EXPECT_EQ(event.midiCCOut.channel, row.status & 0x0F);
            EXPECT_EQ(event.midiCCOut.value, row.value);
            EXPECT_EQ(event.midiCCOut.value2, row.value2);
        }
        else if (row.type == Event::kNoteOnEvent)
        {
            EXPECT_EQ(event.noteOn.channel, 1);
            EXPECT_FLOAT_EQ(event.noteOn.velocity, 100.0f / 127.0f);
        }
    }
    // A channel override of 256 or more replaces the packet's channel.
    Event event{};
    // 256 + 9 = 265 selects channel 9 in place of the packet's channel 1. The table above passes
    // 0, which leaves the packet's channel in force.
    ASSERT_TRUE(ProcessDataManager::CorvaneToSteinbergEvent(CorvaneMIDIPacket{0x91, 60, 1, 0, 0, 3, 0}, 256 + 9,
                                                            event));
    EXPECT_EQ(event.noteOn.channel, 9);
}
