// The product's own content description reads, and binds only engine
// parameters the engine publishes.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "engine/core/ParameterTable.h"

#include <set>

namespace Corvane::WrapperLib::Test
{
namespace
{

constexpr std::size_t kReservedVst = 94 + 2080;
constexpr std::size_t kReservedInternal = 63;

/** The file is read once per process, as in the plug-in: every test sees
    that one read. */
class ProductContentTest : public ContentReadTest
{
protected:
    static void SetUpTestSuite()
    {
        Processors().GetEntries().clear();
        ContentLoader loader(kInstrumentId, true, {});
        sResult = MultiThreadLoader::Load(loader, std::string(TRELLION_SOURCE_DIR) + "/resources/trellion_plugin.xml",
                                          "Test Host");
    }
    void SetUp() override
    {
        ContentReadTest::SetUp();
        mInstrumentId = kInstrumentId;
        ASSERT_EQ(sResult, 1);
    }

    static constexpr std::int32_t kInstrumentId = 2;
    static inline int sResult = 0;
};

TEST_F(ProductContentTest, ReadsWithItsOneEngine)
{
    ASSERT_EQ(Processors().GetEntries().size(), 1u);
    EXPECT_EQ(Processors().GetEntries()[0].mType, "./libtrellionEngine.so");
    EXPECT_TRUE(Processors().GetEntries()[0].mIsMain);
    EXPECT_EQ(Descriptors().mContentVersion, (std::array<std::uint8_t, 3>{3, 0, 0}));

    EXPECT_EQ(Vst("Osc2_Freq").mProcessorParamName, "FREQ_OSC2");
    EXPECT_EQ(Vst("Osc2_Freq").mDisplayName, "Oscillator 2 Frequency");
    EXPECT_EQ(Vst("Lfo2_Rate").mProcessorParamName, "RATE_LFO2");
    EXPECT_EQ(Vst("Osc1Sync").GetItemCount(), 2u);
    EXPECT_TRUE(Vst("Volume").mMapping.CurveGivesPlainValues());
    EXPECT_EQ(Vst("VST3_CtrlAllSoundsOff").mProcessorParamName, "ALL_SOUNDS_OFF");
    EXPECT_EQ(Internal("EngineData").mDefaultValue.GetSize(), 256u);
    EXPECT_EQ(Descriptors().mFirstMIDIHelper, Descriptors().mVstParamDescriptors.size() - 2080);
}

TEST_F(ProductContentTest, BindsOnlyPublishedEngineParameters)
{
    std::set<std::string> engineNames;
    for (const auto& entry : Processor::kParameterTable)
        engineNames.insert(entry.mName);
    const InstrumentParamDesc& d = Descriptors();
    const auto check = [&engineNames](const std::vector<ParamDescriptor>& list, std::size_t contentCount) {
        for (std::size_t i = 0; i < contentCount; ++i)
        {
            if (list[i].mTransmission != Transmission::kNotTransmitted)
            {
                EXPECT_EQ(engineNames.count(list[i].mProcessorParamName), 1u)
                    << list[i].mName << " -> " << list[i].mProcessorParamName;
            }
        }
    };
    check(d.mVstParamDescriptors, d.mVstParamDescriptors.size() - kReservedVst);
    check(d.mInternalParamDescriptors, d.mInternalParamDescriptors.size() - kReservedInternal);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
