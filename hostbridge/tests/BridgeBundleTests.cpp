// The bridge over the product bundle, seen from inside (the plug-in's own
// values through the in-process host): host values reach the plug-in's
// controller, a restored state carries the plug-in's values, and a
// controls chunk restored after the state sends nothing already there.

#include "hostbridge/tests/BridgeBundleSupport.h"
#include "hostbridge/tests/BridgeTestSupport.h"

#include "hostbridge/src/CPluginLocator.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/WaitUntil.h"

#include <algorithm>
#include <cmath>

namespace Corvane::HostBridge::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;
constexpr AAX_CTypeID kTrl3 = 0x54524C33u;
constexpr AAX_CTypeID kElck = 0x656C636Bu;

/** The bundle's library. */
std::string BundleLibrary()
{
    return CPluginLocator::LibraryInBundle(TRELLION_PLUGIN_BUNDLE);
}

float PlugInValue(HostBridge_Parameters& parameters, std::int32_t index)
{
    std::string name;
    float value = -1.0f;
    bool automatable = false;
    parameters.GetFakeHost()->GetParameterInfo(index, name, value, automatable);
    return value;
}

TEST(BridgeOverBundle, AHostValueReachesThePlugInsControllerAndReadsBack)
{
    ScopedHostServices services;
    BridgeInstance bridge(TestEnvironment("vst3", {BundleLibrary()}));
    ASSERT_NE(bridge.Parameters().GetFakeHost(), nullptr);
    ASSERT_EQ(bridge.Instance().Update("4", 0.25), AAX_SUCCESS);
    EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return PlugInValue(bridge.Parameters(), 4) == 0.25f; }));
    EXPECT_DOUBLE_EQ(bridge.Instance().Value("4"), 0.25);
    RunBlock(BridgeProcess(), {&bridge.Instance()});
    EXPECT_TRUE(services.Conditions().empty());
}

TEST(BridgeOverBundle, AStateThenItsControlsChunkRestoreThePlugInAndSendNothingTwice)
{
    ScopedHostServices services;
    BridgeInstance source(TestEnvironment("vst3", {BundleLibrary()}));
    source.Instance().Update("4", 0.25);
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return PlugInValue(source.Parameters(), 4) == 0.25f; }));
    const std::vector<char> state = source.Instance().SaveChunk(kTrl3);
    const std::vector<char> controls = source.Instance().SaveChunk(kElck);
    ASSERT_FALSE(state.empty());
    ASSERT_FALSE(controls.empty());

    BridgeInstance target(TestEnvironment("vst3", {BundleLibrary()}));
    ASSERT_NE(PlugInValue(target.Parameters(), 4), 0.25f);
    EXPECT_EQ(target.Instance().LoadChunk(kTrl3, state), AAX_SUCCESS);
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return PlugInValue(target.Parameters(), 4) == 0.25f; }));
    std::int32_t count = 0;
    target.Parameters().GetNumberOfParameters(&count);
    for (std::int32_t i = 0; i < source.Parameters().GetFakeHost()->GetParameterCount(); ++i)
        EXPECT_EQ(PlugInValue(target.Parameters(), i), PlugInValue(source.Parameters(), i)) << i;

    const ScopedLogLevels levels{{"parameters", CLog::kDebug}};
    CapturingLogSink log;
    EXPECT_EQ(target.Instance().LoadChunk(kElck, controls), AAX_SUCCESS);
    EXPECT_FALSE(log.Contains(" Update parameter ")) << "the state already holds every value";
    EXPECT_DOUBLE_EQ(target.Instance().Value("4"), 0.25);
}

TEST(BridgeOverBundle, WithTheVst2FormatTheBundlesEffectIsHostedAndPlaysAndSaves)
{
    ScopedHostServices services;
    BridgeInstance bridge(TestEnvironment("vst", {BundleLibrary()}));
    ASSERT_NE(bridge.Parameters().GetFakeHost(), nullptr) << "vendor and unique id accepted";
    EXPECT_EQ(bridge.Parameters().GetFakeHost()->GetUniqueID(), static_cast<std::int32_t>(kTrl3));
    std::int32_t size = 0;
    bridge.Parameters().GetFakeHost()->GetState(size, nullptr);
    EXPECT_GT(size, 60) << "the bundle's VST2 effect saves its state";

    const std::vector<char> saved = bridge.Instance().SaveChunk(kTrl3);
    BridgeInstance other(TestEnvironment("vst", {BundleLibrary()}));
    EXPECT_EQ(other.Instance().LoadChunk(kTrl3, saved), AAX_SUCCESS);
    EXPECT_EQ(other.Instance().SaveChunk(kTrl3), saved);

    AaxBlock& block = bridge.Block();
    block.mSampleRate = 48000.0f;
    float peak = 0.0f;
    for (int i = 0; i < 50; ++i)
    {
        block.mMidi.mPackets.clear();
        if (i == 0)
            block.mMidi.Add(0x90, 60, 100);
        RunBlock(BridgeProcess(), {&bridge.Instance()});
        for (std::size_t s = 0; s < 64; ++s)
            peak = std::max(peak, std::fabs(block.mOut[0][s]));
    }
    EXPECT_GT(peak, 0.0f) << "the note sounds";
}

} // namespace
} // namespace Corvane::HostBridge::Test
