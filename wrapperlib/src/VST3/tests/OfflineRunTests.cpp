// An offline run of the product instrument (a host's export) that follows
// realtime blocks, without the host's reset before it: whatever played before
// and however long the instance ran, the run gives the same samples. A run
// that meets a held slot at its first block is never reset, so freeing the
// slot later cuts none of its voices.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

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

/** Left channel of an offline run after a note still sounding, whose first
    `heldBlocks` blocks find the main slot taken, as a load takes it: the
    run's note starts in the first block after it is freed, where the
    channel begins. */
std::vector<float> PlayWithTheSlotHeld(int heldBlocks)
{
    std::vector<float> left;
    ProductInstrumentRig rig;
    EXPECT_TRUE(rig.IsReady());
    EXPECT_TRUE(rig.LoadPreset(std::string(TRELLION_FACTORY_PRESETS) + "/Trellion 3/Factory/Essentials/Bright Lead"));
    PlugInsManager* manager = rig.Controller().GetPlugInsManager();
    if (!rig.IsReady() || manager == nullptr)
        return left;
    EXPECT_TRUE(rig.Play({67}, 0.8f));
    for (int b = 0; b < 20; ++b)
        EXPECT_TRUE(rig.Automate({}));
    rig.SetProcessMode(Steinberg::Vst::kOffline);
    // A taken slot plays nothing and moves on nowhere until it is free.
    manager->LockSlot(true, 0);
    for (int b = 0; b < heldBlocks; ++b)
        EXPECT_TRUE(rig.Automate({}));
    manager->LockSlot(false, 0);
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

TEST(OfflineRun, ARunWhoseFirstBlockMeetsAHeldSlotIsNotResetWhenTheSlotIsFreed)
{
    const std::vector<float> freedAtOnce = PlayWithTheSlotHeld(1);
    ASSERT_EQ(freedAtOnce.size(), static_cast<std::size_t>(kRunBlocks * ProductInstrumentRig::kBlock));
    float peak = 0.0f;
    for (const float sample : freedAtOnce)
        peak = std::max(peak, std::fabs(sample));
    ASSERT_GT(peak, 0.05f) << "the run's note sounds";
    EXPECT_NE(freedAtOnce, PlayAfter({"a note still sounding", 20, true}, Steinberg::Vst::kOffline))
        << "the note before the run sounds on into it, where a reset would have cut it";
    EXPECT_EQ(PlayWithTheSlotHeld(150), freedAtOnce) << "freed later, the slot plays on as it was left";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
