/*
 * Drives the processor through its host-facing interface and checks what a host can observe:
 * return values, stored parameters and data, rendered samples, reported changes and log lines.
 * Output buffers start filled with a canary, so a test can tell written silence from samples that
 * were left alone. One fixture runs the real engine and looks parameters up by name, one swaps in
 * a simple tone core so that expected levels can be computed, and one patches the real core to
 * watch its followers. The order is the same throughout: Init first, then changes and notes, then
 * Process_V8, and only then a fetch of what that block reported.
 */
#include "engine/core/TrellionProcessor.h"
#include "engine/core/TrellionProcessorFactory.h"
#include "engine/core/tests/HostedEngine.h"
#include "engine/core/tests/RecordingHandler.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Corvane::Processor;
using Corvane::Processor::Test::RecordingHandler;

namespace
{
// Far outside the range of audio and exactly representable as a float, so an exact comparison
// recognises a sample nobody wrote.
constexpr float kCanary = 12345.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/** Two output channels of a given length, filled with a canary. */
struct StereoBuffers
{
    explicit StereoBuffers(std::size_t frames) : left(frames, kCanary), right(frames, kCanary) {}

    // The returned data borrows this object's channel pointers, so the buffers must outlive the
    // call that uses it. frameCount may be smaller than the vectors, which is how tests keep guard
    // frames after the requested range; it is not checked against their length.
    ProcessData Data(std::uint32_t frameCount)
    {
        ProcessData data;
        data.mOutputs = pointers;
        data.mOutputCount = 2;
        data.mFrameCount = frameCount;
        return data;
    }
    // Counts over the half-open range from..to with exact equality. Comparing the count with the
    // range length shows that the whole range holds the value, and a failure prints how many
    // samples did.
    static std::size_t CountEqual(const std::vector<float>& channel, std::size_t from, std::size_t to, float value)
    {
        std::size_t count = 0;
        for (std::size_t i = from; i < to; ++i)
            count += channel[i] == value ? 1 : 0;
        return count;
    }

    std::vector<float> left;
    std::vector<float> right;
    // Must stay declared after left and right: members are initialised in declaration order, and
    // data() is only meaningful once the vectors exist. A copied struct would still point at the
    // source's samples, so use it in place.
    float* pointers[2] = {left.data(), right.data()};
};

/** An initialised processor, used through its interface the way a host does. */
class ProcessorTest : public ::testing::Test
{
protected:
    // Walks the parameter list by position until the engine refuses one, and keeps the id it gives
    // for each name. Position and id are separate values, so the tests address parameters by id
    // and don't rely on the two being equal.
    void SetUp() override
    {
        ASSERT_TRUE(mEngine.Init(&mHandler));
        ParameterInfo info;
        std::uint32_t id = 0;
        for (std::uint32_t i = 0; mEngine.GetParameterInfoAndId(i, id, info); ++i)
            mIds[info.mName] = id;
    }
    // Runs after each test of this fixture, so every one of them also checks that the handler's
    // dump count stayed at 0.
    void TearDown() override
    {
        EXPECT_EQ(mHandler.mDumps, 0);
    }

    // at() throws for an unknown name, so a misspelt parameter fails the test; operator[] would
    // quietly yield id 0 and test some other parameter.
    std::uint32_t Id(const std::string& name) const { return mIds.at(name); }
    float Value(const std::string& name)
    {
        // Starts below the 0 to 1 range that stored values are clamped to, so a read that writes
        // nothing can't pass for a stored value.
        float value = -1.0f;
        EXPECT_TRUE(mEngine.GetParameter(Id(name), value)) << name;
        return value;
    }

    // Declared before the processor, which gets its address in Init: members are destroyed in
    // reverse order, so the handler outlives the processor. mEngine refers to mProcessor and must
    // follow it.
    RecordingHandler mHandler;
    TrellionProcessor mProcessor;
    IProcessor& mEngine = mProcessor;
    std::map<std::string, std::uint32_t> mIds;
};
} // namespace

TEST_F(ProcessorTest, EveryInformationRecordDescribesTheEngine)
{
    // Covers the records reached through getters and the two reached only as members. The casts
    // bring the list to one pointer type, which the range-for needs to deduce it.
    for (const Info* info : {&mEngine.GetInfo(), static_cast<Info*>(&mEngine.GetInfo_V6()),
                             static_cast<Info*>(&mEngine.GetInfo_V9()), &mEngine.mInfoV4, &mEngine.mInfoV5})
    {
        EXPECT_EQ(info->mParameterNumber, 874u);
        EXPECT_EQ(info->mOutputChannelNumber, 2u);
        EXPECT_EQ(info->mInputChannelNumber, 0u);
        EXPECT_EQ(info->mFeedbackChannelNumber, TrellionProcessor::kFeedbackChannels);
        EXPECT_EQ(info->mBlockSize, 44u);
        EXPECT_EQ(info->mInfoVersion, 9u);
        EXPECT_EQ(info->mAuxInputChannelNumber, 2u);
        EXPECT_FALSE(info->mMidiOutputFlag);
        EXPECT_EQ(info->mSlotMidiOutputNumber, 0u);
    }
    // Compares addresses, not contents: the getters must hand out the member records themselves,
    // and the version 6 and version 9 getters share one record.
    EXPECT_EQ(&mEngine.GetInfo(), &mEngine.mInfoV3);
    EXPECT_EQ(&mEngine.GetInfo_V6(), &mEngine.mInfoV6);
    EXPECT_EQ(&mEngine.GetInfo_V9(), &mEngine.mInfoV6);
    EXPECT_EQ(mEngine.GetInfo_V9().mSampleRateMin, 44100.0f);
    EXPECT_EQ(mEngine.GetInfo_V9().mSampleRateMax, 96000.0f);
    EXPECT_EQ(mEngine.GetBlockSize(48000.0f), 44u);
    EXPECT_EQ(mEngine.GetLatency(), 44u);
    EXPECT_FALSE(mEngine.IsLoading());
    EXPECT_TRUE(mEngine.Terminate());
}

TEST_F(ProcessorTest, OnlyVersion8ProcessingRenders)
{
    StereoBuffers buffers(44);
    ProcessData data = buffers.Data(44);
    // The older entry points must return false and also leave the buffers alone, so the canary is
    // checked as well as the result.
    EXPECT_FALSE(mEngine.Process(&data));
    EXPECT_FALSE(mEngine.Process_V2(&data));
    EXPECT_FALSE(mEngine.Process_V3(&data));
    EXPECT_FALSE(mEngine.Process_V4(&data));
    EXPECT_FALSE(mEngine.Process_V6(&data));
    EXPECT_EQ(StereoBuffers::CountEqual(buffers.left, 0, 44, kCanary), 44u);
    EXPECT_EQ(StereoBuffers::CountEqual(buffers.right, 0, 44, kCanary), 44u);
}

TEST_F(ProcessorTest, StoresClampedValuesAndRefusesUnknownIndicesAndNonFiniteValues)
{
    const std::uint32_t attack = Id("TEMPS_ATTAQUE_VCA1");
    struct Case
    {
        std::uint32_t index;
        float value;
        bool result;
        float readBack;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The order of the cases matters. Out-of-range finite values are clamped and accepted, 1.5 to
    // 1 and -0.2 to 0. The 0.6 stored by the fourth case is what the three refused values after it
    // must leave in place; infinity is refused, not clamped to 1.
    for (const Case& c : {Case{attack, 0.25f, true, 0.25f}, Case{attack, 1.5f, true, 1.0f},
                          Case{attack, -0.2f, true, 0.0f}, Case{attack, 0.6f, true, 0.6f},
                          Case{attack, kNaN, false, 0.6f}, Case{attack, inf, false, 0.6f},
                          Case{attack, -inf, false, 0.6f}})
    {
        EXPECT_EQ(mEngine.SetParameter(c.index, c.value), c.result) << c.value;
        EXPECT_EQ(Value("TEMPS_ATTAQUE_VCA1"), c.readBack) << c.value;
    }

    float value = 0.0f;
    // 874 is the reported parameter count, so as an index it lies one past the end. 0xFFFFFFFF is
    // the largest index, which would wrap to 0 in a bounds check that adds one.
    EXPECT_FALSE(mEngine.SetParameter(874, 0.5f));
    EXPECT_FALSE(mEngine.GetParameter(874, value));
    EXPECT_FALSE(mEngine.SetParameter(0xFFFFFFFFu, 0.5f));
    // The data parameter has no float value.
    EXPECT_FALSE(mEngine.SetParameter(Id("DATA_BLOCK"), 0.5f));
    EXPECT_FALSE(mEngine.GetParameter(Id("DATA_BLOCK"), value));
    // Reserved entries are stored like any other value.
    EXPECT_TRUE(mEngine.SetParameter(Id("RESERVED_75"), 0.3f));
    EXPECT_EQ(Value("RESERVED_75"), 0.3f);
}

TEST_F(ProcessorTest, InitAppliesNeutralDefaults)
{
    // A selection across the parameter groups, not the full list. The comparison below is exact,
    // so each number must be the same float literal the engine stores; a default reached by
    // arithmetic could differ in its last bit.
    const std::map<std::string, float> defaults = {
        {"BOUCLAGE_VCA1", 1.0f},     {"VOLUME_VCA1", 0.75f},       {"ROUTAGE_PAN_VCA1", 0.5f},
        {"TEMPS_ATTAQUE_VCA1", 0.0f}, {"NIVEAU_SUSTAIN_AUX3", 1.0f}, {"NIVEAU_SLOP_VCA2", 1.0f},
        {"WIDTH_OSC4", 1.0f},        {"TUNE_OSC2", 0.5f},          {"FREQ_OSC9", 0.5f},
        {"RANGE_OSC1", 0.5f},        {"CHOIX_KEYB_OSC3", 0.4f},    {"AMOUNT_FM5_OSC7", 0.5f},
        {"IN_SYNC_OSC5", 0.0f},      {"GAIN3_SUPERMIXE", 0.75f},   {"INV3_SUPERMIXE", 1.0f},
        {"GAIN_FILTRE2", 0.5f},      {"FREQ_FILTRE3", 1.0f},       {"COARSE_BENDER_FILTRE", 0.5f},
        {"RES_GAIN_BANDE7", 0.5f},   {"RES_VOLUME", 0.75f},        {"DELAI_LEVEL0", 0.0f},
        {"DELAI_CROSS1", 0.0f},      {"DELAI_WET", 0.75f},         {"CHORUS_VCA2", 1.0f},
        {"POLYPHONIE", 1.0f},        {"VOICE_COUNT", 1.0f},        {"PITCH_BEND", 0.5f},
        {"MASTER_TUNE", 0.5f},       {"KEYFOLLOW_SLOPE2", 0.5f},   {"KEYFOLLOW_STEP2", 0.0f},
        {"ALL_SOUNDS_OFF", 0.0f},    {"RESERVED_01", 0.0f}};
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(Value(name), value) << name;
}

TEST_F(ProcessorTest, LaterInitKeepsTheStoredValues)
{
    ASSERT_TRUE(mEngine.SetParameter(Id("VOLUME_VCA2"), 0.2f));
    // Init on a running engine must neither put the defaults back nor register the parameters a
    // second time, hence the check that the count is still 874.
    ASSERT_TRUE(mEngine.Init(&mHandler));
    EXPECT_EQ(Value("VOLUME_VCA2"), 0.2f);
    EXPECT_EQ(mEngine.GetInfo().mParameterNumber, 874u);
}

TEST_F(ProcessorTest, ALaterInitStartsTheSoundAgainWithTheStoredValues)
{
    // A host's reset between two exports: whatever played before it, and
    // however long the one voice's oscillator then ran free (in this mode
    // every voice runs through silence), the same notes after it give the
    // same samples, their echo included.
    Corvane::Processor::Test::HostedEngine host(mEngine);
    host.PatchSineVoice();
    host.Patch("INPUT_VCA1", CableSource::kOscillator); // the ramp starts at a drifting phase
    host.Set("POLYPHONIE", Corvane::Processor::Test::BucketValue(0, 3));
    host.Set("DELAI_VCA1", 0.0f);
    // Renders 60 blocks with the key held and 60 after its release, so the comparison covers the
    // release and echo as well as the note itself.
    const auto play = [&host] {
        host.NoteOn(60);
        Corvane::Processor::Test::StereoAudio audio = host.Render(60);
        host.NoteOff(60);
        host.RenderAppend(audio, 60);
        return audio;
    };
    // The first take also follows an Init, so both takes start from the same point. The patch made
    // above survives it because Init keeps stored values.
    ASSERT_TRUE(mEngine.Init(&mHandler));
    const Corvane::Processor::Test::StereoAudio first = play();
    ASSERT_FALSE(first.IsSilent());
    // Lets the free-running oscillator move on and the echo change before the next Init. Without
    // this gap the two takes could match by a lucky starting state.
    host.Render(37);
    ASSERT_TRUE(mEngine.Init(&mHandler));
    const Corvane::Processor::Test::StereoAudio second = play();
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.right, first.right);
    // Without it the free voice and the echo carry on from before.
    host.Render(5);
    EXPECT_NE(play().left, first.left);
}

TEST_F(ProcessorTest, DataParameterHolds256Bytes)
{
    const std::uint32_t data = Id("DATA_BLOCK");
    std::uint32_t size = 0;
    // A null buffer asks only for the size. In a read, the size argument is the buffer's capacity
    // on entry and the full content size on return.
    ASSERT_TRUE(mEngine.GetDataParameter(data, nullptr, &size));
    EXPECT_EQ(size, 256u);

    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    // The full write comes first so that the ten-byte write has something to clear. Bytes 10 to
    // 254 hold 11 to 255 after it, so the zeros expected there below prove that a short write
    // clears the rest instead of leaving old data.
    std::uint32_t full = 256;
    ASSERT_TRUE(mEngine.SetDataParameter(data, bytes.data(), &full));
    std::uint32_t ten = 10;
    ASSERT_TRUE(mEngine.SetDataParameter(data, bytes.data(), &ten));

    // Filled with 0xEE so that bytes the read skips show up as neither the pattern nor zero.
    std::vector<std::uint8_t> read(256, 0xEE);
    size = 256;
    ASSERT_TRUE(mEngine.GetDataParameter(data, read.data(), &size));
    EXPECT_EQ(size, 256u);
    EXPECT_EQ(std::vector<std::uint8_t>(read.begin(), read.begin() + 10),
              std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10));
    EXPECT_EQ(std::vector<std::uint8_t>(read.begin() + 10, read.end()), std::vector<std::uint8_t>(246, 0));

    // A smaller buffer gets what fits and learns the full size.
    std::vector<std::uint8_t> small(4, 0xEE);
    size = 4;
    ASSERT_TRUE(mEngine.GetDataParameter(data, small.data(), &size));
    EXPECT_EQ(size, 256u);
    EXPECT_EQ(small, std::vector<std::uint8_t>({1, 2, 3, 4}));

    // Refused calls leave the content as it was.
    std::uint32_t tooMany = 300, none = 0;
    EXPECT_FALSE(mEngine.SetDataParameter(data, bytes.data() + 50, &tooMany));
    EXPECT_FALSE(mEngine.SetDataParameter(data, bytes.data() + 50, &none));
    EXPECT_FALSE(mEngine.SetDataParameter(data, nullptr, &ten));
    EXPECT_FALSE(mEngine.SetDataParameter(data, bytes.data() + 50, nullptr));
    EXPECT_FALSE(mEngine.SetDataParameter(Id("VOLUME_VCA1"), bytes.data() + 50, &ten));
    EXPECT_FALSE(mEngine.SetDataParameter(874, bytes.data() + 50, &ten));
    EXPECT_FALSE(mEngine.GetDataParameter(data, read.data(), nullptr));
    EXPECT_FALSE(mEngine.GetDataParameter(Id("VOLUME_VCA1"), nullptr, &size));
    // Set again because the calls use this variable for output too; a read needs the real capacity
    // of its buffer here.
    size = 256;
    ASSERT_TRUE(mEngine.GetDataParameter(data, read.data(), &size));
    EXPECT_EQ(std::vector<std::uint8_t>(read.begin(), read.begin() + 10),
              std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10));
}

TEST_F(ProcessorTest, StateBlobTakesExactly3400Bytes)
{
    std::uint32_t size = 0;
    // The blob calls are made on the processor class, not through the interface. Unlike the data
    // parameter, the blob has a fixed size: a short write is refused instead of padded with zeros.
    ASSERT_TRUE(mProcessor.GetStateBlob(nullptr, &size));
    EXPECT_EQ(size, 3400u);
    std::vector<std::uint8_t> read(3400, 0xEE);
    ASSERT_TRUE(mProcessor.GetStateBlob(read.data(), &size));
    EXPECT_EQ(read, std::vector<std::uint8_t>(3400, 0)) << "zero from construction";

    // Multiplying by 7 and keeping the low byte gives a pattern that repeats only every 256 bytes,
    // for example 3 at index 37 (259 - 256). A shifted or truncated copy would therefore not
    // compare equal.
    std::vector<std::uint8_t> blob(3400);
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<std::uint8_t>(i * 7);
    size = 3400;
    ASSERT_TRUE(mProcessor.SetStateBlob(blob.data(), &size));
    ASSERT_TRUE(mProcessor.GetStateBlob(read.data(), &size));
    EXPECT_EQ(read, blob);

    // One byte short, one byte over and zero must all be refused. The rejected data is 0x55
    // throughout, so even a partial store would be seen in the last read, which must still return
    // the earlier blob.
    const std::vector<std::uint8_t> other(3400, 0x55);
    for (std::uint32_t wrong : {3399u, 3401u, 0u})
    {
        EXPECT_FALSE(mProcessor.SetStateBlob(other.data(), &wrong)) << wrong;
        EXPECT_FALSE(mProcessor.GetStateBlob(read.data(), &wrong)) << wrong;
    }
    EXPECT_FALSE(mProcessor.SetStateBlob(other.data(), nullptr));
    EXPECT_FALSE(mProcessor.GetStateBlob(nullptr, nullptr));
    ASSERT_TRUE(mProcessor.GetStateBlob(read.data(), &size));
    EXPECT_EQ(read, blob);
}

TEST_F(ProcessorTest, UnusableSampleRatesFallBackTo44100WithOneWarning)
{
    struct Case
    {
        float rate;
        float used;
        // Number of log lines expected while the rate is set: one for a rate that is replaced,
        // none for a usable one.
        long dspLines;
    };
    for (const Case& c : {Case{0.0f, 44100.0f, 1}, Case{-1.0f, 44100.0f, 1}, Case{kNaN, 44100.0f, 1},
                          Case{std::numeric_limits<float>::infinity(), 44100.0f, 1}, Case{48000.0f, 48000.0f, 0}})
    {
        // Created inside the loop so that each case counts its own lines from zero.
        Corvane::Test::CapturingLogSink sink;
        // The call takes a non-const pointer while the case is const, so it gets a copy. An
        // unusable rate still returns true, because the engine carries on at 44100; only a null
        // pointer is refused.
        float rate = c.rate;
        EXPECT_TRUE(mEngine.SetSampleRate(&rate)) << c.rate;
        EXPECT_EQ(mProcessor.GetSampleRate(), c.used) << c.rate;
        EXPECT_EQ(sink.Count(), c.dspLines) << c.rate;
        for (const std::string& line : sink.Lines())
            EXPECT_NE(line.find("| dsp | warning |"), std::string::npos) << line;
    }
    EXPECT_FALSE(mEngine.SetSampleRate(nullptr));
}

TEST_F(ProcessorTest, RendersSilenceInWholeBlocksAndZeroFillsTheRest)
{
    // With 44-frame engine blocks these are one block, two blocks, two blocks plus 12 frames,
    // nothing at all, and less than one block. The last is accepted too, and its 43 frames are
    // expected to be zeros.
    for (std::uint32_t frames : {44u, 88u, 100u, 0u, 43u})
    {
        // Eight guard frames follow the requested ones and must keep the canary. Since the buffers
        // don't start at zero, the zeros counted below must have been written by the call.
        StereoBuffers buffers(frames + 8);
        ProcessData data = buffers.Data(frames);
        ASSERT_TRUE(mEngine.Process_V8(&data)) << frames;
        for (const auto* channel : {&buffers.left, &buffers.right})
        {
            EXPECT_EQ(StereoBuffers::CountEqual(*channel, 0, frames, 0.0f), frames) << frames;
            EXPECT_EQ(StereoBuffers::CountEqual(*channel, frames, frames + 8, kCanary), 8u) << "wrote past the frame count";
        }
    }
}

TEST_F(ProcessorTest, RefusesOutputsItCannotWriteAndTouchesNothing)
{
    StereoBuffers buffers(44);
    ProcessData oneChannel = buffers.Data(44);
    oneChannel.mOutputCount = 1;
    ProcessData noOutputs = buffers.Data(44);
    noOutputs.mOutputs = nullptr;
    // The left channel is writable and only the right is missing. Left must still keep its canary,
    // so the engine has to check both pointers before it writes to either.
    float* missingRight[2] = {buffers.left.data(), nullptr};
    ProcessData nullChannel = buffers.Data(44);
    nullChannel.mOutputs = missingRight;

    Corvane::Test::CapturingLogSink sink;
    for (ProcessData* data : {&oneChannel, &noOutputs, &nullChannel, static_cast<ProcessData*>(nullptr)})
        EXPECT_FALSE(mEngine.Process_V8(data));
    EXPECT_EQ(StereoBuffers::CountEqual(buffers.left, 0, 44, kCanary), 44u);
    EXPECT_EQ(StereoBuffers::CountEqual(buffers.right, 0, 44, kCanary), 44u);
    EXPECT_EQ(sink.Count(), 0) << "the block call never logs";
}

// Doesn't use the fixture, whose SetUp would already have called Init.
TEST(TrellionProcessor, DoesNotRenderBeforeInit)
{
    TrellionProcessor engine;
    StereoBuffers buffers(44);
    ProcessData data = buffers.Data(44);
    EXPECT_FALSE(engine.Process_V8(&data));
    EXPECT_EQ(StereoBuffers::CountEqual(buffers.left, 0, 44, kCanary), 44u);
}

TEST_F(ProcessorTest, AcceptsNotesAndClockAndReportsNoOutput)
{
    auto packet = [](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
        CorvaneMIDIPacket p;
        p.mStatus = status;
        p.mData1 = data1;
        p.mData2 = data2;
        p.mByteCount = 3;
        return p;
    };
    // In MIDI terms: note on, timing clock, note on with velocity 0 (a release), note off on
    // channel 2, key pressure on channel 3 and the sustain pedal. Each must be accepted, whichever
    // channel it arrives on.
    for (const CorvaneMIDIPacket& p : {packet(0x90, 60, 100), packet(0xF8, 0, 0), packet(0x90, 60, 0),
                                       packet(0x81, 61, 64), packet(0xA2, 60, 30), packet(0xB0, 64, 127)})
        EXPECT_TRUE(mEngine.ProcessMidiEvent(&p)) << int(p.mStatus);
    EXPECT_FALSE(mEngine.ProcessMidiEvent(nullptr));

    // These pointers only need to be non-null at the start and are never dereferenced here. Each
    // count starts at 99, so a 0 afterwards must have been written by the call even though it
    // returned false.
    ParameterPacket* packets = reinterpret_cast<ParameterPacket*>(1);
    DataPacket* dataPackets = reinterpret_cast<DataPacket*>(1);
    CorvaneMIDIPacket* events = reinterpret_cast<CorvaneMIDIPacket*>(1);
    std::uint32_t count = 99;
    EXPECT_FALSE(mEngine.GetOutputParameterChanges(&packets, &count));
    EXPECT_EQ(count, 0u);
    count = 99;
    EXPECT_FALSE(mEngine.GetOutputDataParameterChanges(&dataPackets, &count));
    EXPECT_EQ(count, 0u);
    count = 99;
    EXPECT_FALSE(mEngine.GetOutputMidiEvents(&events, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(mEngine.GetOutputMidiEvents(nullptr, nullptr));
    EXPECT_TRUE(mEngine.BeginParameterChanges());
    EXPECT_TRUE(mEngine.EndParameterChanges());
}

TEST_F(ProcessorTest, AnOscillatorGroupChangeReportsItsThreeOscillatorsAfterTheBlock)
{
    // 64 frames hold one full 44-frame engine block and a remainder, so the change is processed
    // within a single call.
    StereoBuffers buffers(64);
    ProcessData data = buffers.Data(64);
    mEngine.BeginParameterChanges();
    mEngine.SetParameter(Id("WIDTH_OSC_VEXA3"), 0.8f);
    mEngine.EndParameterChanges();
    mEngine.Process_V8(&data);

    ParameterPacket* packets = nullptr;
    std::uint32_t count = 0;
    ASSERT_TRUE(mEngine.GetOutputParameterChanges(&packets, &count));
    // An ASSERT because the loop below indexes three packets. Group 3 covers oscillators 7 to 9,
    // as group 1 covers 1 to 3, and the reports are expected in ascending order.
    ASSERT_EQ(count, 3u);
    for (std::uint32_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(packets[k].mId, Id("WIDTH_OSC" + std::to_string(7 + k)));
        EXPECT_FLOAT_EQ(packets[k].mValue, 0.8f);
    }
    EXPECT_FALSE(mEngine.GetOutputParameterChanges(&packets, &count)) << "reported once";
    EXPECT_EQ(count, 0u);
}

TEST_F(ProcessorTest, InOneBatchAnOscillatorsOwnValueWinsOverItsGroupsWhateverTheOrder)
{
    // A state's values reach the engine in one batch in no particular order:
    // an oscillator set among them keeps its value, the group's reaches only
    // the others, and only those are reported. Outside a batch the later
    // change wins, the group's too.
    struct Case
    {
        const char* name;
        bool ownFirst;
    };
    // The second case writes the values the first one left behind: oscillators 1 and 3 already
    // hold 0.8. They must be reported again all the same, so a report follows from the group's
    // write and not from a changed value.
    for (const Case c : {Case{"own value first", true}, Case{"group first", false}})
    {
        SCOPED_TRACE(c.name);
        StereoBuffers buffers(64);
        const auto group = [&] { mEngine.SetParameter(Id("WIDTH_OSC_VEXA1"), 0.8f); };
        const auto own = [&] { mEngine.SetParameter(Id("WIDTH_OSC2"), 0.3f); };
        mEngine.BeginParameterChanges();
        if (c.ownFirst)
        {
            own();
            group();
        }
        else
        {
            group();
            own();
        }
        mEngine.EndParameterChanges();
        ProcessData data = buffers.Data(64);
        mEngine.Process_V8(&data);

        float value = 0.0f;
        ASSERT_TRUE(mEngine.GetParameter(Id("WIDTH_OSC2"), value));
        EXPECT_FLOAT_EQ(value, 0.3f);
        for (const char* other : {"WIDTH_OSC1", "WIDTH_OSC3"})
        {
            ASSERT_TRUE(mEngine.GetParameter(Id(other), value));
            EXPECT_FLOAT_EQ(value, 0.8f) << other;
        }
        ParameterPacket* packets = nullptr;
        std::uint32_t count = 0;
        ASSERT_TRUE(mEngine.GetOutputParameterChanges(&packets, &count));
        std::vector<std::uint32_t> reported;
        for (std::uint32_t k = 0; k < count; ++k)
            reported.push_back(packets[k].mId);
        // The exact list matters: neither the group control nor oscillator 2, which the host set
        // itself, may be echoed back.
        EXPECT_EQ(reported, (std::vector<std::uint32_t>{Id("WIDTH_OSC1"), Id("WIDTH_OSC3")}));
    }
    // Outside a batch: the group set after the oscillator moves it.
    ASSERT_TRUE(mEngine.SetParameter(Id("WIDTH_OSC2"), 0.3f));
    ASSERT_TRUE(mEngine.SetParameter(Id("WIDTH_OSC_VEXA1"), 0.6f));
    float value = 0.0f;
    ASSERT_TRUE(mEngine.GetParameter(Id("WIDTH_OSC2"), value));
    EXPECT_FLOAT_EQ(value, 0.6f);
}

TEST_F(ProcessorTest, TheSequencersStepIsReportedOnceWhenItMoves)
{
    StereoBuffers buffers(64);
    // Renders one call's worth of audio and returns just the step reports made after it. Other
    // parameters' reports are filtered out, so they can't disturb the expected lists.
    auto stepReports = [&] {
        ProcessData data = buffers.Data(64);
        mEngine.Process_V8(&data);
        std::vector<float> reports;
        ParameterPacket* packets = nullptr;
        std::uint32_t count = 0;
        if (mEngine.GetOutputParameterChanges(&packets, &count))
            for (std::uint32_t i = 0; i < count; ++i)
                if (packets[i].mId == TrellionProcessor::kSequencerStep)
                    reports.push_back(packets[i].mValue);
        return reports;
    };
    auto jump = [&](const std::string& step, float value) {
        mEngine.BeginParameterChanges();
        mEngine.SetParameter(Id("SET_PAS" + step + "_SEQUENCEUR"), value);
        mEngine.EndParameterChanges();
    };
    EXPECT_TRUE(stepReports().empty()) << "the editor starts at step 1";
    jump("6", 1.0f);
    // A step is reported as (index + 0.5) / 8 with the index counted from 0: step 6 gives 5.5 / 8
    // = 0.6875 and step 1 gives 0.0625. Division by 8 is exact in binary, so the floats can be
    // compared with equality.
    EXPECT_EQ(stepReports(), std::vector<float>{5.5f / 8.0f}) << "step 6's share of 0..1, at its middle";
    EXPECT_TRUE(stepReports().empty()) << "reported once";
    // Step 6's control is released before step 1's is pressed, so only one jump is requested when
    // the next block runs.
    jump("6", 0.0f);
    jump("1", 1.0f);
    EXPECT_EQ(stepReports(), std::vector<float>{0.5f / 8.0f});
    EXPECT_EQ(mProcessor.Core()->SequencerStep(), 0);
}

/** A core that sounds a sine while a key is held: left at half scale,
    right at a quarter. */
class ToneCore final : public ISynthCore
{
public:
    bool Init() override { return true; }
    void SetSampleRate(float) override {}
    // Drops held keys but lets the phase run on.
    void Reset() override { mKeys = 0; }
    void Dispatch(const EngineMessage&) noexcept override {}
    void SetCable(std::uint32_t, float) noexcept override {}
    void NoteOn(int, int) noexcept override { ++mKeys; }
    // Stops at 0, so a release without a matching note can't cancel the next note.
    void NoteOff(int) noexcept override { mKeys = std::max(0, mKeys - 1); }
    void SetPolyPressure(int, int) noexcept override {}
    // The step never moves, so no step report joins the two level reports that the tests count.
    int SequencerStep() const noexcept override { return 0; }
    void RenderBlock(const TimeInfo&, float* left, float* right) noexcept override
    {
        // The phase advances in silence too. At 0.05 radians a sample one cycle takes about 126
        // samples, so an 882-sample window holds about seven cycles and its peak comes close to
        // the full amplitude.
        for (std::uint32_t i = 0; i < kBlockSize; ++i, mPhase += 0.05f)
        {
            const float v = mKeys > 0 ? std::sin(mPhase) : 0.0f;
            left[i] = 0.5f * v;
            right[i] = 0.25f * v;
        }
    }

private:
    int mKeys = 0;
    float mPhase = 0.3f;
};

/** What the editor is shown of the output: the feedback block and the level
    values the engine reports. */
class OutputFeedbackTest : public ::testing::Test
{
protected:
    // 924 frames, a whole number of engine blocks. One window takes 882 of them at 44.1 kHz, so
    // the remaining 42 count towards the next window and shift where later windows end.
    static constexpr std::uint32_t kFrames = 44 * 21; // past one 20 ms window at 44.1 kHz
    static constexpr std::uint32_t kLeftLevel = TrellionProcessor::kOutputLevelLeft;
    static constexpr std::uint32_t kRightLevel = TrellionProcessor::kOutputLevelRight;

    void SetUp() override { ASSERT_TRUE(mEngine.Init(&mHandler)); }

    // Velocity 0 releases the key, which is how the tests stop the tone.
    void Play(std::uint8_t key, std::uint8_t velocity)
    {
        CorvaneMIDIPacket note;
        note.mStatus = 0x90;
        note.mData1 = key;
        note.mData2 = velocity;
        note.mByteCount = 3;
        mEngine.ProcessMidiEvent(&note);
    }
    // Points at the fixture's buffers, so a later block overwrites the samples of the one before.
    // The single feedback block receives the mix.
    ProcessData Block()
    {
        ProcessData data = buffers.Data(kFrames);
        data.mFeedback = feedbackPointers;
        data.mFeedbackCount = 1;
        return data;
    }
    /** The levels reported after a block, by engine index. */
    std::map<std::uint32_t, float> Levels()
    {
        std::map<std::uint32_t, float> levels;
        ParameterPacket* packets = nullptr;
        std::uint32_t count = 0;
        // Fetching uses the reports up, so a second call after the same block returns an empty
        // map. Tests rely on this both to check and to discard reports.
        if (mEngine.GetOutputParameterChanges(&packets, &count))
            for (std::uint32_t i = 0; i < count; ++i)
                levels[packets[i].mId] = packets[i].mValue;
        return levels;
    }
    static float Peak(const std::vector<float>& channel, std::size_t frames)
    {
        float peak = 0.0f;
        for (std::size_t i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(channel[i]));
        return peak;
    }

    RecordingHandler mHandler;
    // Hands the processor its core, so the metering and feedback around it are the real ones while
    // the signal is predictable.
    TrellionProcessor mProcessor{std::make_unique<ToneCore>()};
    IProcessor& mEngine = mProcessor;
    StereoBuffers buffers{kFrames};
    // Built with parentheses through a temporary because braces would pick the vector's
    // element-list constructor. It must precede feedbackPointers, which takes its address.
    std::vector<float> feedback = std::vector<float>(TrellionProcessor::kFeedbackBlockSize, kCanary);
    float* feedbackPointers[1] = {feedback.data()};
};

TEST_F(OutputFeedbackTest, APlayedNoteFillsTheFeedbackWithTheMixAndReportsEachChannelsPeak)
{
    Play(60, 110);
    ProcessData data = Block();
    ASSERT_TRUE(mEngine.Process_V8(&data));
    // The mix is half the sum of both channels. With left at 0.5 v and right at 0.25 v it is 0.375
    // v, unlike either channel, so a feedback block copied from just one of them would fail.
    for (std::uint32_t i = 0; i < kFrames; ++i)
        ASSERT_FLOAT_EQ(feedback[i], 0.5f * (buffers.left[i] + buffers.right[i])) << i;
    EXPECT_EQ(feedback[kFrames], kCanary) << "nothing past the block";
    ASSERT_GT(Peak(buffers.left, kFrames), 0.4f);

    const std::map<std::uint32_t, float> levels = Levels();
    ASSERT_EQ(levels.size(), 2u);
    // 20 ms at 44.1 kHz. The reported level covers only this first window; the last 42 frames of
    // the block belong to the next one and are left out of the expected peak.
    const std::size_t window = 882;
    EXPECT_FLOAT_EQ(levels.at(kLeftLevel), std::min(Peak(buffers.left, window), 1.0f));
    EXPECT_FLOAT_EQ(levels.at(kRightLevel), std::min(Peak(buffers.right, window), 1.0f));
    EXPECT_TRUE(Levels().empty()) << "a level is reported once";
}

TEST_F(OutputFeedbackTest, SilenceReportsNothingAndAnOutputGoneSilentReportsZeroOnce)
{
    for (int block = 0; block < 3; ++block)
    {
        ProcessData data = Block();
        ASSERT_TRUE(mEngine.Process_V8(&data));
        EXPECT_TRUE(Levels().empty()) << "an idle engine sends the editor nothing";
    }
    Play(60, 110);
    ProcessData data = Block();
    mEngine.Process_V8(&data);
    ASSERT_FALSE(Levels().empty());
    // The note released, the output's silence is reported once, then nothing.
    Play(60, 0);
    data = Block();
    mEngine.Process_V8(&data);
    // Discarded on purpose. The three idle blocks and the sounding one leave 168 frames of tone in
    // an unfinished window (4 * 924 - 4 * 882), so the first window to end after the release still
    // contains sound. Only the next one is silent throughout and reports 0.
    Levels();
    data = Block();
    mEngine.Process_V8(&data);
    const std::map<std::uint32_t, float> levels = Levels();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels.at(kLeftLevel), 0.0f);
    EXPECT_EQ(levels.at(kRightLevel), 0.0f);
    data = Block();
    mEngine.Process_V8(&data);
    EXPECT_TRUE(Levels().empty());
}

TEST_F(OutputFeedbackTest, AHostWithoutFeedbackBlocksStillRenders)
{
    Play(60, 110);
    ProcessData data = buffers.Data(kFrames);
    for (std::uint32_t count : {0u, 1u})
    {
        data.mFeedbackCount = count; // no block array at all, then a count without one
        ASSERT_TRUE(mEngine.Process_V8(&data));
    }
    // The third form of missing feedback: an array whose only entry is null. Feedback is optional
    // in each form, whereas a null output channel makes the call fail.
    float* none[1] = {nullptr};
    data.mFeedback = none;
    ASSERT_TRUE(mEngine.Process_V8(&data));
    EXPECT_GT(Peak(buffers.left, kFrames), 0.0f);
}

/** The followers' feedback channels over the real core: follower 1 reads
    oscillator 1's sine, and amplifier 2 reads follower 1 (so it runs). */
class FollowerFeedbackTest : public ::testing::Test
{
protected:
    // Ten engine blocks per call, with no remainder.
    static constexpr std::uint32_t kFrames = 44 * 10;
    static constexpr std::uint32_t kChannels = TrellionProcessor::kFeedbackChannels;

    void SetUp() override
    {
        ASSERT_TRUE(mProcessor.Init(&mHandler));
        mHost.PatchSineVoice();
        mHost.Set("TEMPS_RELEASE_VCA1", 0.0f);
        // Offset 0 from kOscillator is the ramp that another test patches; offset 2 selects the
        // sine.
        mHost.Patch("INPUT_SUIVEUR1", CableSource::kOscillator + 2);
        mHost.Patch("INPUT_VCA2", CableSource::kFollower);
        for (std::uint32_t c = 0; c < kChannels; ++c)
        {
            mFeedback[c].assign(TrellionProcessor::kFeedbackBlockSize, kCanary);
            mPointers[c] = mFeedback[c].data();
        }
    }
    // Returns void because ASSERT macros need that. A failed ASSERT ends this helper but not the
    // test that called it.
    void Block(std::uint32_t frames = kFrames)
    {
        ProcessData data = mBuffers.Data(frames);
        data.mFeedback = mPointers;
        data.mFeedbackCount = kChannels;
        ASSERT_TRUE(mProcessor.Process_V8(&data));
    }
    /** The largest magnitude of a channel's first frames. */
    float Peak(std::uint32_t channel, std::uint32_t frames = kFrames) const
    {
        float peak = 0.0f;
        for (std::uint32_t i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(mFeedback[channel][i]));
        return peak;
    }

    RecordingHandler mHandler;
    TrellionProcessor mProcessor;
    Corvane::Processor::Test::HostedEngine mHost{mProcessor};
    StereoBuffers mBuffers{kFrames};
    std::vector<float> mFeedback[kChannels];
    float* mPointers[kChannels] = {};
};

TEST_F(FollowerFeedbackTest, AFollowerShowsItsInputAndEnvelopeWhileTheNotePlaysAndSilenceAfter)
{
    // Each follower has two neighbouring channels: its input here and its envelope at the next
    // index. Followers are counted from 0.
    const std::uint32_t input = TrellionProcessor::FollowerFeedbackChannel(0);
    Block();
    EXPECT_EQ(Peak(input), 0.0f) << "no note, nothing traced";
    EXPECT_EQ(Peak(input + 1), 0.0f);

    mHost.NoteOn(69, 110);
    // Each call overwrites the feedback, so the peaks below describe the last 440 frames, after
    // the envelope has had ten calls to rise. At standard tuning note 69 is 440 Hz, about 100
    // samples a cycle, so those frames hold more than four cycles.
    for (int b = 0; b < 10; ++b)
        Block();
    EXPECT_GT(Peak(input), 0.5f) << "the sine the follower reads";
    EXPECT_GT(Peak(input + 1), 0.05f) << "its envelope";
    for (std::uint32_t i = 0; i < kFrames; ++i)
        ASSERT_GE(mFeedback[input + 1][i], 0.0f) << i;
    // These channels must be filled with zeros, not skipped: the canary they started with would
    // give a peak of 12345.
    for (std::uint32_t c = TrellionProcessor::FollowerFeedbackChannel(1); c < kChannels; ++c)
        EXPECT_EQ(Peak(c), 0.0f) << "follower channel " << c << " reads nothing";

    // Unpatched, the follower stops; its input still shows.
    mHost.Patch("INPUT_VCA2", CableSource::kNone);
    Block();
    EXPECT_GT(Peak(input), 0.5f);
    EXPECT_EQ(Peak(input + 1), 0.0f);

    // Released and freed: silence, and a remainder past the engine blocks is silent too.
    mHost.Patch("INPUT_VCA2", CableSource::kFollower);
    mHost.NoteOff(69);
    // About four seconds at 44.1 kHz, ample time for the released voice to be freed.
    for (int b = 0; b < 400; ++b)
        Block();
    // The canary is put back so that the zeros found afterwards can only come from the next call,
    // not from the silent ones before it.
    for (std::uint32_t c : {input, input + 1})
        std::fill(mFeedback[c].begin(), mFeedback[c].end(), kCanary);
    // 436 frames are nine engine blocks and 40 more, so this reaches the remainder that no engine
    // block fills.
    Block(kFrames - 4);
    EXPECT_EQ(Peak(input, kFrames - 4), 0.0f);
    EXPECT_EQ(Peak(input + 1, kFrames - 4), 0.0f);
    EXPECT_EQ(mFeedback[input][kFrames - 4], kCanary) << "nothing past the frames";
}

TEST(OutputMeter, LevelsAreClampedToFullScaleAndANaNIsPassedOver)
{
    OutputMeter meter;
    meter.SetSampleRate(200.0f); // a 4-sample window
    const float inf = std::numeric_limits<float>::infinity();
    // Two windows of four samples. Left peaks at 3 in the first, clamped to 1, and at infinity in
    // the second, clamped to 1 again; an unchanged level is not reported, so only right's fall
    // from 0.25 to 0 appears.
    const float left[] = {0.2f, -3.0f, 0.1f, 0.0f, kNaN, -inf, 0.0f, 0.0f};
    const float right[] = {0.0f, -0.25f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::pair<std::uint32_t, float>> taken;
    // Take hands over the channel (0 left, 1 right) and its level for what is waiting. The list
    // only grows, so it is cleared between checks.
    auto take = [&] { meter.Take([&](std::uint32_t c, float v) { taken.emplace_back(c, v); }); };
    meter.Add(left, right, 3);
    take();
    EXPECT_TRUE(taken.empty()) << "no window finished yet";
    // Completes the window begun by the three samples before it: a window may span several Add
    // calls.
    meter.Add(left + 3, right + 3, 1);
    take();
    EXPECT_EQ(taken, (std::vector<std::pair<std::uint32_t, float>>{{0, 1.0f}, {1, 0.25f}}));
    taken.clear();
    meter.Add(left + 4, right + 4, 4);
    take();
    EXPECT_EQ(taken, (std::vector<std::pair<std::uint32_t, float>>{{1, 0.0f}})) << "left stays at full scale";
    taken.clear();
    // The NaN comes first in the window, so it must neither become the peak nor stop the 0.5 after
    // it from counting.
    const float nan[] = {kNaN, 0.5f, 0.0f, 0.0f};
    meter.Add(nan, nan, 4);
    take();
    EXPECT_EQ(taken, (std::vector<std::pair<std::uint32_t, float>>{{0, 0.5f}, {1, 0.5f}}));
}

TEST_F(ProcessorTest, BlockCallsNeitherAllocateNorLock)
{
    StereoBuffers buffers(88);
    ProcessData data = buffers.Data(88);
    std::vector<float> feedback(TrellionProcessor::kFeedbackBlockSize);
    float* feedbackPointers[1] = {feedback.data()};
    data.mFeedback = feedbackPointers;
    data.mFeedbackCount = 1;
    CorvaneMIDIPacket note;
    note.mStatus = 0x90;
    note.mData1 = 64;
    note.mData2 = 90;
    std::uint8_t bytes[16] = {1, 2, 3};
    std::uint32_t size = sizeof(bytes);
    // Looked up before counting starts, because Id builds a std::string and may allocate.
    const std::uint32_t volume = Id("VOLUME_VCA1");
    const std::uint32_t dataIndex = Id("DATA_BLOCK");
    // Jumps between steps 1 and 2, so the sequencer's step is reported too.
    const std::uint32_t jumpToStep1 = Id("SET_PAS1_SEQUENCEUR");
    const std::uint32_t jumpToStep2 = Id("SET_PAS2_SEQUENCEUR");
    float value = 0.0f;

    // Counts from here on, so anything a test needs to allocate has to be set up above this line.
    Corvane::Test::ScopedCountingThread counting;
    for (int block = 0; block < 100; ++block)
    {
        mEngine.BeginParameterChanges();
        mEngine.SetParameter(volume, 0.01f * static_cast<float>(block));
        // Over four blocks: press step 1, release, press step 2, release. Both controls return to
        // 0 between jumps, so each press is a fresh one and the step moves every second block.
        mEngine.SetParameter(jumpToStep1, block % 4 == 0 ? 1.0f : 0.0f);
        mEngine.SetParameter(jumpToStep2, block % 4 == 2 ? 1.0f : 0.0f);
        mEngine.EndParameterChanges();
        mEngine.ProcessMidiEvent(&note);
        mEngine.Process_V8(&data);
        mEngine.GetParameter(volume, value);
        mEngine.SetDataParameter(dataIndex, bytes, &size);
        ParameterPacket* packets = nullptr;
        std::uint32_t count = 0;
        mEngine.GetOutputParameterChanges(&packets, &count);
    }
    EXPECT_EQ(counting.Allocations(), 0);
    // Locks can't be counted in every build; where they can't, only the allocation count is
    // checked.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(counting.Locks(), 0);
    }
}

TEST(TrellionProcessorFactory, CreatesVersion9ProcessorsAndNamesTheEngine)
{
    std::unique_ptr<IProcessorFactory> factory = std::make_unique<TrellionProcessorFactory>();
    EXPECT_EQ(factory->GetInterfaceVersion(), 9u);
    EXPECT_STREQ(factory->mVersion, "3.0.0");
    EXPECT_STREQ(factory->mVendor, "Corvane");
    EXPECT_STREQ(factory->mProductName, "Trellion Engine");
    // CreateProcessor returns a raw pointer that the caller owns. The processor is not initialised
    // here, yet its information record must already give the parameter count.
    std::unique_ptr<IProcessor> processor(factory->CreateProcessor());
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->GetInfo().mParameterNumber, 874u);
}

TEST(TrellionProcessor, WritingBackEveryStoredValueChangesNothingHeard)
{
    // What a host shows is what plays: a host that writes back every value
    // it read (the engine's own defaults) must not change the sound.
    const auto render = [](bool writeBack) {
        RecordingHandler handler;
        TrellionProcessor processor;
        IProcessor& engine = processor;
        EXPECT_TRUE(engine.Init(&handler));
        Corvane::Processor::Test::HostedEngine hosted(engine);
        hosted.PatchSubtractiveVoice();
        if (writeBack)
        {
            ParameterInfo info;
            std::uint32_t id = 0;
            for (std::uint32_t i = 0; engine.GetParameterInfoAndId(i, id, info); ++i)
            {
                // A group control's write sets its three oscillators (and is
                // reported back): no restatement.
                float value = 0.0f;
                // GetParameter comes last in the condition, so the excluded parameters are never
                // read. The writes happen outside a batch and after the patch, so they restate the
                // patched values along with the defaults.
                if (info.mType != ParameterInfo::kTypeData && std::strstr(info.mName, "_VEXA") == nullptr &&
                    engine.GetParameter(id, value))
                    engine.SetParameter(id, value);
            }
        }
        hosted.NoteOn(60);
        return hosted.Render(Corvane::Processor::Test::HostedEngine::Blocks(1.0, 44100.0));
    };
    const auto fresh = render(false);
    const auto written = render(true);
    // Counts differing samples instead of expecting each pair to match, so a failure gives one
    // number, not thousands of messages. The comparison is exact: even a change in the last bit
    // counts.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fresh.left.size(); ++i)
        differing += fresh.left[i] != written.left[i] || fresh.right[i] != written.right[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

