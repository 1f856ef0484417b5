// The built module in a raw VST2 host: made through VSTPluginMain and
// driven by opcodes only, as VST2 hosts do.

#include "plugin/tests/ModuleEnvironment.h"
#include "plugin/tests/RawVst2Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using Corvane::Test::RawVst2Host;

namespace
{
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new Corvane::Test::ModuleEnvironment);

RawVst2Host& Host()
{
    static RawVst2Host host(TRELLION_PLUGIN_MODULE);
    return host;
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}
} // namespace

TEST(RawVst2Host, ParametersGoInAndComeBackAndTheChunkRestoresAFreshInstance)
{
    RawVst2Host& host = Host();
    AEffect* effect = host.Open();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, 0x56737450);
    ASSERT_GT(effect->numParams, 1);
    EXPECT_NE(effect->flags & effFlagsProgramChunks, 0);
    const std::string name = host.Text(effGetParamName, 0);
    EXPECT_FALSE(name.empty());
    EXPECT_LT(name.size(), 8u) << "the ABI's 8 bytes, terminator included";

    effect->setParameter(effect, 0, 0.3f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.3f);
    effect->setParameter(effect, 1, 0.7f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.7f);
    EXPECT_EQ(effect->getParameter(effect, effect->numParams), 0.0f) << "beyond the parameters";

    const std::vector<char> chunk = host.GetChunk();
    ASSERT_FALSE(chunk.empty());
    EXPECT_EQ(host.GetChunk(), chunk) << "the same state gives the same bytes";

    effect = host.Open(); // closes the first instance
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->getParameter(effect, 0), 0.3f);
    std::vector<char> bytes = chunk;
    EXPECT_EQ(host.Dispatch(effSetChunk, 0, static_cast<t_fstPtrInt>(bytes.size()), bytes.data()), 1);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.3f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.7f);
    EXPECT_EQ(host.Dispatch(effSetChunk, 0, 0, bytes.data()), 0) << "an empty chunk";
    EXPECT_EQ(host.Close(), 1) << "close terminates and frees the instance";
}

TEST(RawVst2Host, ANoteOnRendersSoundAndSwitchingOffSilences)
{
    RawVst2Host& host = Host();
    AEffect* effect = host.Open();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(host.Dispatch(effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent")), 1);

    std::vector<float> left;
    std::vector<float> right;
    host.Render({}, left, right, 256);
    EXPECT_EQ(Peak(left), 0.0f) << "not switched on: cleared";

    host.Start(48000.0f, 256);
    host.Render({{0x90, 60, 110}}, left, right, 256);
    float peak = std::max(Peak(left), Peak(right));
    for (int block = 0; block < 20; ++block)
    {
        host.Render({}, left, right, 256);
        peak = std::max({peak, Peak(left), Peak(right)});
    }
    EXPECT_GT(peak, 1e-3f);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float s) { return std::isfinite(s); }));
    host.Close();
}

TEST(RawVst2Host, VendorRequestsAreAnsweredWithinTheirBuffers)
{
    RawVst2Host& host = Host();
    host.mNksAnswer = 0;
    ASSERT_NE(host.Open(), nullptr);
    std::uint32_t value = 0xFFFFFFFF;
    EXPECT_EQ(host.Dispatch(effVendorSpecific, 0x4E49000C, sizeof(value), &value), 1);
    EXPECT_EQ(value, 3u);
    std::uint64_t version = 0;
    EXPECT_EQ(host.Dispatch(effVendorSpecific, 0x4E490020, 4, &version), 0) << "too small for 64 bits";
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(host.Dispatch(effVendorSpecific, 0x12345678, 4, &value), 0);
    host.Close();
}
