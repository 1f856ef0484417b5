// The product's own actions file, read when the controller initialises over
// a copy of the product's resources: its forcer, proxy, swapper and info
// modifier work.

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/actions/DiscreteParamSwapper.h"
#include "wrapperlib/src/actions/ParamForcer.h"
#include "wrapperlib/src/actions/ParamInfoModifier.h"
#include "wrapperlib/src/actions/ProxyParam.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Corvane::WrapperLib::Test
{
namespace
{
/** The product's files under this program's module name in a temporary
    shared data root, and the user's folders beside them; set up before the
    controller is made, since its constructor finds the files. */
class ProductTree
{
public:
    ProductTree()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        ::setenv("XDG_DATA_HOME", (mFolder / "user").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
        // The copied files carry the product's own module name, so the two XML files are renamed
        // below to the name this test program goes by; otherwise a lookup by module name would not
        // find them.
        const std::string base = Resources::GetInstance().GetModuleBaseName();
        const std::filesystem::path product = mFolder / ("shared/Corvane/" + base);
        std::filesystem::create_directories(product);
        std::filesystem::copy(TRELLION_RESOURCES_DIR, product, std::filesystem::copy_options::recursive);
        std::filesystem::rename(product / "trellion_plugin.xml", product / (base + ".xml"));
        std::filesystem::rename(product / "trellion_plugin_actions.xml", product / (base + "_actions.xml"));
        mFolder.WriteFile("shared/Corvane/" + base + "/" + base + "_gui.xml", "<rootnode/>");
        Resources::GetInstance().SetSharedDataRoot(mFolder / "shared");
        Resources::GetInstance().SetResourcesFolder("");
    }
    // Resources is one instance for the whole process, so the resources folder is set back here
    // for whatever test runs next.
    ~ProductTree() { Resources::GetInstance().SetResourcesFolder(""); }

private:
    Corvane::Test::TempFolder mFolder;
};

class ProductActionsTest : public ::testing::Test
{
protected:
    // Runs too after a test that has already terminated the controller or failed to initialise it,
    // so terminate() must bear a repeated call.
    void TearDown() override { mController.terminate(); }

    std::uint32_t Id(const std::string& name)
    {
        // Looked up on each call and not kept, because a second initialisation builds new
        // parameters. The name must exist in slot 0's instrument, or value() has nothing to give.
        return GetParamIdFromName(mController.GetSlotInstrument(0), 0, name).value();
    }
    void Set(const std::string& name, float value)
    {
        mController.SetParamValue(ParamOrigin::kSystem, Id(name), ParamValue(value));
    }
    float Value(const std::string& name) { return mController.Value(Id(name)); }

    // Member order matters: the tree comes first, so the files are in place when the controller is
    // constructed, and it goes last, after the controller is destroyed.
    ProductTree mTree;
    Corvane::Test::CapturingLogSink mLog;
    Steinberg::Vst::HostApplication mHost;
    TestController mController;
};

TEST_F(ProductActionsTest, InitialisationCreatesTheProductsActions)
{
    ASSERT_EQ(mController.initialize(&mHost), Steinberg::kResultOk);
    EXPECT_FALSE(mLog.Contains("[XML] Error on parse file"));
    const auto& actions = mController.GetLiveSet().GetSlot(0).mActions;
    // The casts below index the list, so a wrong size has to end the test here. Their positions
    // also pin the order of the actions.
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_NE(dynamic_cast<ParamForcer*>(actions[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ProxyParam*>(actions[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<DiscreteParamSwapper*>(actions[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<ParamInfoModifier*>(actions[3].get()), nullptr);

    Set("Panic", 1.0f);
    EXPECT_FLOAT_EQ(Value("Panic"), 0.0f) << "a momentary trigger";

    Set("PerformKeyboard_OctaveShift", 0.75f);
    EXPECT_FLOAT_EQ(Value("Keyboard_OctaveShift"), 0.75f);

    Set("EditorZoomPatch", 0.8f);
    EXPECT_FLOAT_EQ(Value("EditorZoom"), 0.8f) << "the page shown first is the patch page";
    // The page change carries the current zoom over: EditorZoom stands at 0.8, so the modulation
    // page's parameter takes 0.8. From then on 0.4 written there reaches EditorZoom, while the
    // patch page's parameter keeps 0.8 because it is no longer linked.
    Set("EditorPage", 0.2f);
    EXPECT_FLOAT_EQ(Value("EditorZoomModulation"), 0.8f);
    Set("EditorZoomModulation", 0.4f);
    EXPECT_FLOAT_EQ(Value("EditorZoom"), 0.4f);
    EXPECT_FLOAT_EQ(Value("EditorZoomPatch"), 0.8f);
}

TEST_F(ProductActionsTest, ASecondInitialisationReadsOneSetOfActions)
{
    // Actions left over from the first cycle would make the second count 8 instead of 4.
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(mController.initialize(&mHost), Steinberg::kResultOk);
        EXPECT_EQ(mController.GetLiveSet().GetSlot(0).mActions.size(), 4u);
        // The forcer of the new parameters works, not one of the old ones.
        Set("Panic", 1.0f);
        EXPECT_FLOAT_EQ(Value("Panic"), 0.0f);
        ASSERT_EQ(mController.terminate(), Steinberg::kResultOk);
        EXPECT_TRUE(mController.GetLiveSet().GetSlot(0).mActions.empty());
    }
}

TEST_F(ProductActionsTest, TheShifterRangeSetsTheFrequencyScale)
{
    ASSERT_EQ(mController.initialize(&mHost), Steinberg::kResultOk);
    // The reference stays in use across the range changes, so the modifier has to alter this very
    // parameter and not put a new one in its place.
    auto& frequency = dynamic_cast<VstParam&>(*mController.GetParam(Id("Shifter_Frequency")));
    const auto plain = [&](double normalized) { return static_cast<float>(frequency.toPlain(normalized)); };
    // The engine's ranges: 2 Hz × 2^(9x), then ±5, ±50, ±500 and ±5000 Hz.
    Set("Shifter_Range", 0.25f);
    EXPECT_FLOAT_EQ(plain(0.0), -5.0f);
    EXPECT_FLOAT_EQ(plain(1.0), 5.0f);
    EXPECT_FLOAT_EQ(frequency.GetDefaultNorm(), 0.5f);
    Set("Shifter_Range", 1.0f);
    // The range is linear: -5000 + 0.75 × 10000 = 2500.
    EXPECT_FLOAT_EQ(plain(0.75), 2500.0f);
    Set("Shifter_Range", 0.0f);
    // The exponential range gives 2 × 2^0 = 2, 2 × 2^4.5 ≈ 45.25 and 2 × 2^9 = 1024 Hz, compared
    // with a tolerance because of the rounding in the power.
    EXPECT_NEAR(plain(0.0), 2.0f, 1e-3f);
    EXPECT_NEAR(plain(0.5), 2.0f * std::exp2(4.5f), 0.05f);
    EXPECT_NEAR(plain(1.0), 1024.0f, 0.1f);
    EXPECT_EQ(frequency.GetName(), "Shifter Frequency");
    EXPECT_EQ(frequency.GetUnit(), "Hz");
    // The default is back at 0, the low end, which shows that it is set along with the scale and
    // not left at the centre of the ranges around zero.
    EXPECT_FLOAT_EQ(frequency.GetDefaultNorm(), 0.0f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
