// An offline run of the product instrument (a host's export) that follows
// realtime blocks, without the host's reset before it: whatever played before
// and however long the instance ran, the run gives the same samples.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
constexpr int kRunBlocks = 400;

/** What the instance did in realtime before the offline run. */
struct Before
{
    const char* what;
    int silentBlocks;
    bool note;
};

/** Left channel of the run: a note at its first block, then blocks without
    events, in the given process mode. */
std::vector<float> PlayAfter(const Before& before, Steinberg::int32 runMode)
{
    std::vector<float> left;
    ProductInstrumentRig rig;
    EXPECT_TRUE(rig.IsReady());
    // One voice whose oscillators run free through silence, a delayed
    // vibrato and an echo: all of it carries on from whatever ran before.
    EXPECT_TRUE(rig.LoadPreset(std::string(TRELLION_FACTORY_PRESETS) + "/Trellion 3/Factory/Essentials/Bright Lead"));
    if (!rig.IsReady())
        return left;
    if (before.note)
    {
        EXPECT_TRUE(rig.Play({67}, 0.8f));
    }
    for (int b = 0; b < before.silentBlocks; ++b)
        EXPECT_TRUE(rig.Automate({}));
    rig.SetProcessMode(runMode);
    for (int b = 0; b < kRunBlocks; ++b)
    {
        EXPECT_TRUE(b == 0 ? rig.Play({60}, 0.8f) : rig.Automate({}));
        left.insert(left.end(), rig.Left().begin(), rig.Left().end());
    }
    return left;
}

TEST(OfflineRun, AnOfflineRunAfterRealtimeBlocksRepeatsSampleForSample)
{
    const Before rows[] = {
        {"a few silent blocks", 3, false},
        {"an odd count of silent blocks", 37, false},
        {"a note still sounding", 20, true},
        {"a long silence", 301, false},
    };
    const std::vector<float> first = PlayAfter(rows[0], Steinberg::Vst::kOffline);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kRunBlocks * ProductInstrumentRig::kBlock));
    float peak = 0.0f;
    for (const float sample : first)
        peak = std::max(peak, std::fabs(sample));
    ASSERT_GT(peak, 0.05f);
    for (std::size_t r = 1; r < std::size(rows); ++r)
        EXPECT_EQ(PlayAfter(rows[r], Steinberg::Vst::kOffline), first) << rows[r].what;
    // Played on in realtime, the free voice and the echo carry on from before.
    EXPECT_NE(PlayAfter(rows[1], Steinberg::Vst::kRealtime), PlayAfter(rows[0], Steinberg::Vst::kRealtime));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
