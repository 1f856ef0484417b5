// The bridge over the product bundle, seen from inside (the plug-in's own
// values through the in-process host): host values reach the plug-in's
// controller, a restored state carries the plug-in's values, and a
// controls chunk restored after the state sends nothing already there;
// through the VST2 format, the bundle's editor in the host's window.

#include "hostbridge/tests/BridgeBundleSupport.h"
#include "hostbridge/tests/BridgeTestSupport.h"
#include "hostbridge/tests/XWindowContainer.h"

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
// The id under which these tests save and load the plug-in's state; the VST2 test also expects it
// as the hosted effect's unique id.
constexpr AAX_CTypeID kTrl3 = 0x54524C33u;
constexpr AAX_CTypeID kElck = 0x656C636Bu;

/** The bundle's library. */
std::string BundleLibrary()
{
    return CPluginLocator::LibraryInBundle(TRELLION_PLUGIN_BUNDLE);
}

/** The windows the plug-in's editor left in the container's window. */
int ChildWindows(const XWindowContainer& container)
{
    ::XSync(container.XDisplay(), False);
    // XQueryTree allocates the child list, which has to be freed with XFree and is null when there
    // are no children. A failed query returns -1, so it cannot pass for a window without children.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (::XQueryTree(container.XDisplay(), reinterpret_cast<Window>(container.mWindow), &root, &parent, &children,
                     &count) == 0)
        return -1;
    if (children != nullptr)
        ::XFree(children);
    return static_cast<int>(count);
}

// Asks the hosted plug-in itself instead of the bridge's parameters object, so a match shows that
// the value really got through. It stays at -1 if nothing is written.
float PlugInValue(HostBridge_Parameters& parameters, std::int32_t index)
{
    std::string name;
    float value = -1.0f;
    bool automatable = false;
    parameters.GetFakeHost()->GetParameterInfo(index, name, value, automatable);
    return value;
}

// Checks both ends of one update: the plug-in's own value and the value the bridge reports to the
// host. The first is polled because it need not have arrived when Update returns. Exact comparison
// works because 0.25 has an exact binary form.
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

// Loads the two chunks in the order state, then controls. The state alone has to bring over every
// plug-in value; the controls chunk that follows must then find nothing left to update.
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
    // Without this precondition the wait after loading could succeed on a default value and prove
    // nothing.
    ASSERT_NE(PlugInValue(target.Parameters(), 4), 0.25f);
    EXPECT_EQ(target.Instance().LoadChunk(kTrl3, state), AAX_SUCCESS);
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return PlugInValue(target.Parameters(), 4) == 0.25f; }));
    std::int32_t count = 0;
    target.Parameters().GetNumberOfParameters(&count);
    // Covers all the plug-in's parameters, so values that were never touched in the source have to
    // match as well.
    for (std::int32_t i = 0; i < source.Parameters().GetFakeHost()->GetParameterCount(); ++i)
        EXPECT_EQ(PlugInValue(target.Parameters(), i), PlugInValue(source.Parameters(), i)) << i;

    // The level is raised so that an update would be logged, and the sink starts only after the
    // state has loaded, so lines from that load cannot fail the check.
    const ScopedLogLevels levels{{"parameters", CLog::kDebug}};
    CapturingLogSink log;
    EXPECT_EQ(target.Instance().LoadChunk(kElck, controls), AAX_SUCCESS);
    EXPECT_FALSE(log.Contains(" Update parameter ")) << "the state already holds every value";
    EXPECT_DOUBLE_EQ(target.Instance().Value("4"), 0.25);
}

// Follows the VST2 path through identity, state and sound. The state check loads a saved chunk
// into a second instance and expects it to save the very same bytes.
TEST(BridgeOverBundle, WithTheVst2FormatTheBundlesEffectIsHostedAndPlaysAndSaves)
{
    ScopedHostServices services;
    BridgeInstance bridge(TestEnvironment("vst", {BundleLibrary()}));
    ASSERT_NE(bridge.Parameters().GetFakeHost(), nullptr) << "vendor and unique id accepted";
    EXPECT_EQ(bridge.Parameters().GetFakeHost()->GetUniqueID(), static_cast<std::int32_t>(kTrl3));
    std::int32_t size = 0;
    // The null buffer means that only the reported size is checked here.
    bridge.Parameters().GetFakeHost()->GetState(size, nullptr);
    EXPECT_GT(size, 60) << "the bundle's VST2 effect saves its state";

    const std::vector<char> saved = bridge.Instance().SaveChunk(kTrl3);
    BridgeInstance other(TestEnvironment("vst", {BundleLibrary()}));
    EXPECT_EQ(other.Instance().LoadChunk(kTrl3, saved), AAX_SUCCESS);
    EXPECT_EQ(other.Instance().SaveChunk(kTrl3), saved);

    AaxBlock& block = bridge.Block();
    block.mSampleRate = 48000.0f;
    float peak = 0.0f;
    // Fifty blocks, each read for 64 samples, cover 3200 samples, about 67 ms at 48 kHz, which
    // gives the note time to become audible.
    for (int i = 0; i < 50; ++i)
    {
        // The packets stay in the block between runs, so without clearing them the note-on from
        // the first block would be played again in each later one.
        block.mMidi.mPackets.clear();
        // A MIDI note-on on the first channel: note 60, velocity 100.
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

namespace Corvane::HostBridge::Test
{
namespace
{

// Opens the editor twice through the same GUI object, because OpenGUI keeps it after CloseGUI. The
// second round shows that attaching, sizing by the first timer call and removing the window all
// work again after a close.
TEST(BridgeOverBundle, WithTheVst2FormatTheBundlesEditorOpensIsSizedByTheFirstTimerCallAndCloses)
{
    ScopedHostServices services;
    BridgeInstance bridge(TestEnvironment("vst", {BundleLibrary()}));
    ASSERT_NE(bridge.Parameters().GetFakeHost(), nullptr);
    XWindowContainer container;
    ASSERT_TRUE(container.IsOpen());
    for (int opening = 0; opening < 2; ++opening)
    {
        // Reset for each opening, so sizing calls from the previous round are not counted.
        container.mSizeCalls = 0;
        AAX_IEffectGUI* gui = bridge.Instance().OpenGUI(&container);
        ASSERT_NE(gui, nullptr);
        EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return ChildWindows(container) == 1; }))
            << "the editor opens in the host's window";
        AAX_Point size;
        // Two different small values, both under the 100 checked below, so a GetViewSize that
        // leaves the point alone fails the test.
        size.vert = 3.0f;
        size.horz = 4.0f;
        gui->GetViewSize(&size);
        EXPECT_GT(size.horz, 100.0f) << "the editor's rectangle";
        EXPECT_GT(size.vert, 100.0f);
        // The editor may have asked for its size already (audioMasterSizeWindow).
        const int asked = container.mSizeCalls;
        EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
        // Counted relative to the calls already made: if the editor asked once on opening, the
        // total has to be 2 after the first timer call and still 2 after the second.
        EXPECT_EQ(container.mSizeCalls, asked + 1) << "the first timer call sizes the view";
        EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
        EXPECT_EQ(container.mSizeCalls, asked + 1) << "once";
        EXPECT_EQ(container.mSize.horz, size.horz);
        EXPECT_EQ(container.mSize.vert, size.vert);
        bridge.Instance().CloseGUI();
        // The window's removal is polled, since the X server may not show it by the time CloseGUI
        // returns.
        EXPECT_TRUE(Corvane::Test::WaitUntil([&] { return ChildWindows(container) == 0; }))
            << "closing takes the editor's window away";
    }
}

} // namespace
} // namespace Corvane::HostBridge::Test
