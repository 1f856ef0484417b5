// The controller's processing side without engines: the output clipper, the
// bus and latency answers, the silence of a controller that cannot render,
// the audio-running flag and the engine swaps of a preset load.

#include "wrapperlib/src/VST3/OutputSoftClipper.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

// Checks the output clipper on its own, then the processing side of a controller that has no
// mixer. The scalar Clip serves as the reference that the in-place ClipChannels must match. The
// controller tests send blocks through process, which clips the outputs and marks the audio as
// running; that flag then decides whether an engine swap waits for the audio thread. The last test
// exchanges reserved parameter ids between the live and the loading set.
TEST(OutputSoftClipperTest, FollowsItsCurve)
{
    struct Case
    {
        float in;
        float out;
    };
    for (const Case& c : {Case{10.0f, 3.9810717f}, Case{-10.0f, -3.9810717f}, Case{2.0f, 2.0f}, Case{-2.0f, -2.0f},
                          Case{0.0f, 0.0f}})
        EXPECT_FLOAT_EQ(OutputSoftClipper::Clip(c.in), c.out) << c.in;
    // Between the knee and the ceiling the curve bends: -3.0 loses about 0.04 of its magnitude,
    // whereas 2.0 above passes unchanged.
    EXPECT_NEAR(OutputSoftClipper::Clip(-3.0f), -2.9595, 1e-4);
}

TEST(OutputSoftClipperTest, IsContinuousWithItsSlopeAtBothJoins)
{
    const auto slope = [](float x) {
        const float h = 1e-3f;
        // A central difference. At a join it takes one point from each side, so a jump in the
        // value or a clear break in the slope pushes the result out of tolerance.
        return (OutputSoftClipper::Clip(x + h) - OutputSoftClipper::Clip(x - h)) / (2.0f * h);
    };
    for (const float sign : {1.0f, -1.0f})
    {
        const float knee = sign * OutputSoftClipper::kKnee;
        const float top = sign * OutputSoftClipper::kCeilingAt;
        // The factors step just inside the curved part at either end, so it is the curve itself
        // that is compared with the straight pieces it meets.
        EXPECT_NEAR(OutputSoftClipper::Clip(knee * 1.00001f), knee, 1e-4);
        EXPECT_NEAR(OutputSoftClipper::Clip(top * 0.99999f), sign * OutputSoftClipper::kCeiling, 1e-4);
        EXPECT_NEAR(slope(knee), 1.0f, 2e-2);
        EXPECT_NEAR(slope(top), 0.0f, 2e-2);
    }
}

TEST(OutputSoftClipperTest, ChannelsGiveClipsResultBitForBit)
{
    // Quiet runs, runs that cross the knee or the ceiling, a tail shorter
    // than a run, and the values without order: zeros, infinities, NaN.
    std::vector<float> left;
    // Sixteen values from -0.08 to 0.07, a whole run that stays below the knee.
    for (int i = 0; i < 16; ++i)
        left.push_back(0.01f * static_cast<float>(i) - 0.08f);
    for (int i = 0; i < 53; ++i)
        left.push_back(std::sin(0.37f * static_cast<float>(i)) * 6.5f);
    for (const float v : {0.0f, -0.0f, OutputSoftClipper::kKnee, -OutputSoftClipper::kKnee,
                          OutputSoftClipper::kCeilingAt, -OutputSoftClipper::kCeilingAt,
                          std::nextafter(OutputSoftClipper::kKnee, 10.0f), INFINITY, -INFINITY, NAN, 1e30f})
        left.push_back(v);
    // The same values in reverse order fall at other positions within a run, so each is tried in
    // more than one place.
    std::vector<float> right(left.rbegin(), left.rend());
    // Copied before the call, because ClipChannels overwrites its input.
    std::vector<float> expectedLeft = left;
    std::vector<float> expectedRight = right;
    for (float& v : expectedLeft)
        v = OutputSoftClipper::Clip(v);
    for (float& v : expectedRight)
        v = OutputSoftClipper::Clip(v);

    // The null entry in the middle must be skipped without ending the loop: the channel after it
    // is still expected to be clipped.
    std::array<float*, 3> channels{left.data(), nullptr, right.data()};
    OutputSoftClipper::ClipChannels(channels.data(), 3, static_cast<std::int32_t>(left.size()));

    // Bytes are compared because == would reject a NaN that matches and accept 0.0 in place of
    // -0.0.
    ASSERT_EQ(std::memcmp(left.data(), expectedLeft.data(), left.size() * sizeof(float)), 0);
    ASSERT_EQ(std::memcmp(right.data(), expectedRight.data(), right.size() * sizeof(float)), 0);
}

// A quiet channel is passed over whole: one sample above the knee anywhere
// in it, in a run of sixteen, a group of four or the last few, still clips.
TEST(OutputSoftClipperTest, OneLoudSampleAnywhereInAQuietChannelIsClipped)
{
    const float loud = OutputSoftClipper::kKnee + 0.1f;
    // 64 is four whole runs of sixteen, 23 is 16 + 4 + 3 and so passes through each stage, and 3
    // leaves only the last few samples.
    for (const std::int32_t length : {64, 23, 3})
        for (std::int32_t at = 0; at < length; ++at)
        {
            std::vector<float> channel(static_cast<std::size_t>(length), 0.25f);
            // Negative, so a check that looked at the signed value instead of the magnitude would
            // miss it.
            channel[static_cast<std::size_t>(at)] = -loud;
            float* channels[] = {channel.data()};
            OutputSoftClipper::ClipChannels(channels, 1, length);
            EXPECT_EQ(channel[static_cast<std::size_t>(at)], OutputSoftClipper::Clip(-loud)) << length << " " << at;
            // The other samples must keep exactly 0.25: handling the loud sample may not disturb
            // its neighbours.
            EXPECT_EQ(std::count(channel.begin(), channel.end(), 0.25f), length - 1) << length << " " << at;
        }
}

class ProcessingTest : public EditTest
{
protected:
    /** One stereo output block, processed in place over a stereo input. */
    tresult ProcessBlock(std::int32_t samples, float value)
    {
        // At least one sample is stored even for an empty block, so the channel pointers below are
        // not null.
        mLeft.assign(static_cast<std::size_t>(std::max(samples, 1)), value);
        mRight = mLeft;
        // Taken anew on each call, since assigning the vectors may move their storage.
        mChannels = {mLeft.data(), mRight.data()};
        mOutput.numChannels = 2;
        mOutput.channelBuffers32 = mChannels.data();
        mData.numSamples = samples;
        mData.numOutputs = 1;
        mData.outputs = &mOutput;
        return mController.process(mData);
    }

    std::vector<float> mLeft;
    std::vector<float> mRight;
    std::array<float*, 2> mChannels{};
    AudioBusBuffers mOutput{};
    ProcessData mData{};
};

TEST_F(ProcessingTest, AcceptsStereoOrNoBusesOnly)
{
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    // An arrangement of 0 on a bus that exists is refused, unlike the call that passes no buses at
    // all.
    SpeakerArrangement empty = 0;
    EXPECT_EQ(mController.setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ(mController.setBusArrangements(nullptr, 0, nullptr, 0), kResultTrue);
    EXPECT_EQ(mController.setBusArrangements(&stereo, 1, &mono, 1), kResultFalse);
    EXPECT_EQ(mController.setBusArrangements(&stereo, 1, &empty, 1), kResultFalse);
    EXPECT_EQ(mController.setBusArrangements(&mono, 1, &stereo, 1), kResultFalse);
}

TEST_F(ProcessingTest, WithoutAMixerOnlyClipsTheOutputs)
{
    EXPECT_EQ(mController.getLatencySamples(), 0u);
    // The input of 10.0 lies beyond the ceiling, so every sample must come out at exactly that
    // value.
    ASSERT_EQ(ProcessBlock(64, 10.0f), kResultOk);
    for (const float sample : mLeft)
        ASSERT_FLOAT_EQ(sample, OutputSoftClipper::kCeiling);
    EXPECT_TRUE(mController.IsAudioRunning());
}

TEST_F(ProcessingTest, AudioRunningFlagFollowsTheHost)
{
    // A block without samples is enough to mark the audio as running.
    ProcessBlock(0, 0.0f);
    EXPECT_TRUE(mController.IsAudioRunning());
    mController.setProcessing(false);
    EXPECT_FALSE(mController.IsAudioRunning());
    // Sets the flag again; otherwise setActive would have nothing left to clear.
    ProcessBlock(0, 0.0f);
    mController.setActive(false);
    EXPECT_FALSE(mController.IsAudioRunning());
}

TEST_F(ProcessingTest, SetupAtAnUnsupportedRateSilencesAndSetsFadeSteps)
{
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    EXPECT_EQ(mController.setupProcessing(setup), kResultOk);
    EXPECT_TRUE(mController.IsSampleRateSupported());
    // The steps are the change per sample: 200 / 48,000 completes a fade in 5 ms, and 0.5 / 48,000
    // in 2 s.
    EXPECT_FLOAT_EQ(mController.GetSlotTransitions().Parts().mFastStep, 200.0f / 48000.0f);
    EXPECT_FLOAT_EQ(mController.GetSlotTransitions().Parts().mSlowStep, 0.5f / 48000.0f);
    // A fast fade lasts 240 samples and a slow one 96,000 at this rate.
    EXPECT_NEAR(1.0f / mController.GetSlotTransitions().Parts().mFastStep, 240.0f, 1e-2f);
    EXPECT_NEAR(1.0f / mController.GetSlotTransitions().Parts().mSlowStep, 96000.0f, 1e-1f);

    setup.sampleRate = 1000000.0;
    mController.setupProcessing(setup);
    EXPECT_FALSE(mController.IsSampleRateSupported());
    // At a rate above the range the steps are worked out from the highest supported rate, not from
    // the 1,000,000 the host asked for.
    EXPECT_FLOAT_EQ(mController.GetSlotTransitions().Parts().mFastStep, 200.0f / mController.GetHighestSampleRate());
}

TEST_F(ProcessingTest, SwapWithTheAudioStoppedDoesNotWait)
{
    mController.GetLoadingSet().GetSlot(0).mEngineChangePending = true;
    // No block has been processed, so the audio does not count as running and the swap completes
    // without a single pause.
    mController.SwapSlotEngine(0, 2, 1);
    EXPECT_EQ(mController.mWaitPauses, 0);
    EXPECT_EQ(mController.GetSlotTransitions().SwapState(0), 0);
    EXPECT_FALSE(mLog.Contains("Timeout before end of engine swap"));
}

TEST_F(ProcessingTest, SwapTimesOutWhileTheAudioThreadIsBlocked)
{
    ProcessBlock(0, 0.0f); // the audio runs, then blocks
    mController.GetLoadingSet().GetSlot(0).mEngineChangePending = true;
    // The one block above left the running flag set, and no further block comes to carry out the
    // swap, so the wait runs to its limit.
    mController.SwapSlotEngine(0, 2, 1);
    // Half a second on the wait's clock, in pauses of 1 ms.
    EXPECT_EQ(mController.mWaitPauses, 500);
    EXPECT_TRUE(mLog.Contains("Timeout before end of engine swap"));

    // Once the host deactivates, a swap no longer waits.
    mController.setActive(false);
    // Reset so that the next check counts the second swap alone.
    mController.mWaitPauses = 0;
    mController.SwapSlotEngine(0, 2, 1);
    EXPECT_EQ(mController.mWaitPauses, 0);
}

TEST_F(ProcessingTest, SwappedReservedIdsFollowTheSlot)
{
    mController.ResolveReservedIds(mController.GetLiveSet(), 1);
    // Kept as a copy, because the swap below changes the set it was read from.
    const auto before = mController.GetLiveSet().GetReservedIds().GetReservedVstParamId(0, 1);
    mController.GetLoadingSet().GetSlot(1).mInstrumentId = kEditInstrument;
    mController.ResolveReservedIds(mController.GetLoadingSet(), 1);
    const auto alternate = mController.GetLoadingSet().GetReservedIds().GetReservedVstParamId(0, 1);

    // With false the live ids stay as they are.
    mController.SwapReservedIds(1, false);
    EXPECT_EQ(mController.GetLiveSet().GetReservedIds().GetReservedVstParamId(0, 1), before);
    // With true the two sets trade their ids for slot 1, so the old live id must turn up in the
    // loading set.
    mController.SwapReservedIds(1, true);
    EXPECT_EQ(mController.GetLiveSet().GetReservedIds().GetReservedVstParamId(0, 1), alternate);
    EXPECT_EQ(mController.GetLoadingSet().GetReservedIds().GetReservedVstParamId(0, 1), before);
    EXPECT_FALSE(mController.GetLiveSet().GetReservedIds().GetWellKnownParamId(69, 0));
    EXPECT_FALSE(mController.GetLiveSet().GetReservedIds().GetWellKnownParamId(0, 3));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
