// The product's bundle in the bridge's in-process host: loaded and
// identified, its parameters published as the plug-in describes them, its
// state saved and restored into another instance, the same sound as the
// plug-in driven directly, a steady state that neither allocates, locks nor
// logs, and no editor yet.

#include "hostbridge/src/vst3/tests/BundleDrivers.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Last: its macros would clash with the names above.
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status
#undef Success

#ifndef TRELLION_PLUGIN_BUNDLE
#error "TRELLION_PLUGIN_BUNDLE must name the built bundle"
#endif

namespace Corvane::HostBridge::Test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::TestHost;

/** The module's user folders in a temporary folder and a display for the GUI library. */
class BundleEnvironment : public ::testing::Environment
{
public:
    // The folders are redirected before the module is entered, so that nothing it does at entry
    // can touch the user's own data. The display must be ready by then as well.
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder.Path() + "/config").c_str(), 1);
        Corvane::Test::PrepareXDisplayForJuce();
        ASSERT_TRUE(TestHost::Instance().ModuleEntry());
    }
    void TearDown() override { TestHost::Instance().ModuleExit(); }

private:
    Corvane::Test::TempFolder mFolder;
};

// The initialiser does the work: it registers the environment before main runs the tests. The
// framework takes ownership of the object, so nothing deletes it here.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new BundleEnvironment);

const std::string kBundle = TRELLION_PLUGIN_BUNDLE;

TEST(Bundle, IsLoadedIdentifiedAndPublishesItsParameters)
{
    // The levels and the sink must exist before the bridge, whose constructor loads the bundle and
    // writes the lines checked below.
    const ScopedLogLevels levels{{"process", CLog::kNotice}, {"bundle", CLog::kInfo}};
    CapturingLogSink log;
    BridgeInstrument bridge(kBundle);
    CFakeHostVST3& host = bridge.Host();
    EXPECT_TRUE(log.Contains("Load Bundle " + kBundle));
    EXPECT_TRUE(log.Contains("Loaded."));
    EXPECT_EQ(host.GetVendorString(), "Corvane");
    EXPECT_EQ(host.GetVendorVersion(), "3.0.0.0");
    EXPECT_EQ(host.GetUniqueID(), 0);

    DirectInstrument direct(TestHost::Instance());
    ASSERT_TRUE(direct.IsReady());
    const int32 count = direct.Controller().getParameterCount();
    ASSERT_GT(count, 0);
    // The host counts unpublished parameters too, so an index means the same parameter on both
    // sides.
    ASSERT_EQ(host.GetParameterCount(), count);
    int32 published = 0;
    for (int32 i = 0; i < count; ++i)
    {
        ParameterInfo info{};
        ASSERT_EQ(direct.Controller().getParameterInfo(i, info), kResultOk);
        // The host must return false for exactly these parameters. The name, value and automatable
        // flag are still compared for them, so it has to fill those in either way.
        const bool publish = (info.flags & (ParameterInfo::kIsReadOnly | 0x400)) == 0;
        std::string name;
        float value = -1.0f;
        bool automatable = false;
        ASSERT_EQ(host.GetParameterInfo(i, name, value, automatable), publish) << i;
        published += publish ? 1 : 0;
        // The id equals the index, which the other tests rely on when they use one number for
        // both.
        EXPECT_EQ(info.id, static_cast<ParamID>(i));
        EXPECT_EQ(name, Title(info.title)) << i;
        EXPECT_FLOAT_EQ(value, static_cast<float>(direct.Controller().getParamNormalized(info.id))) << name;
        EXPECT_EQ(automatable, (info.flags & ParameterInfo::kCanAutomate) != 0) << name;
    }
    // Both kinds must occur, or the comparison above would have checked only one of the two
    // outcomes.
    EXPECT_GT(published, 0);
    EXPECT_LT(published, count) << "the MIDI controller helpers stay unpublished";
}

TEST(Bundle, AStateSavedRestoresIntoAnotherInstance)
{
    BridgeInstrument source(kBundle);
    CFakeHostVST3& host = source.Host();
    const ParamID id = 0;
    host.SetControllerParameter(id, 0.7);
    // The plug-in may apply host values on a message thread of its own.
    const auto valueOf = [](CFakeHostVST3& instance, std::int32_t index) {
        std::string name;
        float value = -1.0f;
        bool automatable = false;
        instance.GetParameterInfo(index, name, value, automatable);
        return value;
    };
    // Waiting is needed before the state is saved, or it could still hold the old value. The exact
    // comparison works because 0.7 is narrowed to the same float on both sides.
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return valueOf(host, id) == 0.7f; }));

    std::int32_t size = 0;
    // A null area only asks for the size.
    host.GetState(size, nullptr);
    ASSERT_GT(size, 60);
    // The reported size is 56 bytes more than the area holds, and the area starts with a 4-byte
    // length. A size of 1060 thus means an area of 1004 bytes and a length of 1000.
    std::vector<std::uint8_t> area(static_cast<std::size_t>(size - 56), 0);
    host.GetState(size, area.data());
    std::int32_t length = 0;
    std::memcpy(&length, area.data(), 4);
    EXPECT_EQ(length, size - 60);
    // The archive's text starts with the length of its signature: "serialization::archive" has 22
    // characters, and with "22 " in front that makes 25.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(area.data()) + 4, 25), "22 serialization::archive");

    BridgeInstrument target(kBundle);
    // A fresh instance must not have the value already, or the restore would prove nothing.
    ASSERT_NE(valueOf(target.Host(), id), 0.7f);
    // SetState takes the full reported size, not the smaller length of the area.
    target.Host().SetState(static_cast<std::uint32_t>(size), area.data());
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return valueOf(target.Host(), id) == 0.7f; }));
    for (int32 i = 0; i < host.GetParameterCount(); ++i)
    {
        std::string name;
        float saved = 0.0f;
        float restored = 0.0f;
        bool automatable = false;
        if (!host.GetParameterInfo(i, name, saved, automatable))
            continue;
        ASSERT_TRUE(target.Host().GetParameterInfo(i, name, restored, automatable));
        EXPECT_EQ(restored, saved) << name;
    }
    std::int32_t againSize = 0;
    target.Host().GetState(againSize, nullptr);
    ASSERT_EQ(againSize, size);
    std::vector<std::uint8_t> again(area.size(), 0);
    target.Host().GetState(againSize, again.data());
    EXPECT_EQ(again, area) << "what was restored saves the same";
}

TEST(Bundle, SoundsTheSameAsThePlugInDrivenDirectly)
{
    // 1500 blocks, or two seconds, so the second note, which starts at one second, sounds for the
    // whole latter half.
    constexpr int kBlocks = 2 * 48000 / kBundleBlock;
    std::vector<float> expected[2];
    std::vector<NoteAt> notes;
    std::vector<ChangeAt> changes;
    {
        // The inner scope destroys the direct instance before the bridge opens its own, so the two
        // are never alive together and the reference is kept as plain samples.
        DirectInstrument direct(TestHost::Instance());
        ASSERT_TRUE(direct.IsReady());
        for (int block = 0; block < kBlocks; ++block)
        {
            PhraseBlock(block, notes, changes);
            ASSERT_TRUE(direct.Process(notes, changes));
            expected[0].insert(expected[0].end(), direct.Left(), direct.Left() + kBundleBlock);
            expected[1].insert(expected[1].end(), direct.Right(), direct.Right() + kBundleBlock);
        }
    }
    BridgeInstrument bridge(kBundle);
    float peak = 0.0f;
    std::size_t differing = 0;
    for (int block = 0; block < kBlocks; ++block)
    {
        PhraseBlock(block, notes, changes);
        bridge.Process(notes, changes);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kBundleBlock; ++i)
            {
                const float sample = (c == 0 ? bridge.Left() : bridge.Right())[i];
                // The reference is one continuous run per channel: sample 5 of block 2 is at index
                // 133.
                const float reference = expected[c][static_cast<std::size_t>(block * kBundleBlock + i)];
                peak = std::max(peak, std::fabs(reference));
                // Samples may differ by up to 1e-6, which leaves room for rounding but not for an
                // event at another offset.
                differing += std::fabs(sample - reference) > 1e-6f ? 1 : 0;
            }
    }
    // Two silent outputs would match as well, so the reference itself must be heard.
    EXPECT_GT(peak, 0.01f) << "the phrase sounds";
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(bridge.Owner().mController.mLatency, 44) << "the engine's latency reached the controller";
}

TEST(Bundle, TwoThousandBlocksNeitherAllocateLockNorLog)
{
    BridgeInstrument bridge(kBundle);
    CFakeHostVST3& host = bridge.Host();
    std::vector<NoteAt> notes;
    std::vector<ChangeAt> changes;
    long block = 0;
    const auto next = [&] {
        notes.clear();
        changes.clear();
        // This note is started once and not released, so there is sound throughout the measured
        // blocks.
        if (block == 0)
            notes.push_back(NoteAt{true, 60, 100, 0});
        // Another key, struck and released within every block.
        notes.push_back(NoteAt{true, 72, 90, 8});
        notes.push_back(NoteAt{false, 72, 0, 40});
        for (ParamID id = 0; id < 4; ++id)
            changes.push_back(ChangeAt{id, 0.4 + 0.2 * static_cast<double>((block + static_cast<long>(id)) % 8) / 8.0});
        ++block;
    };
    // Work done only on first use, such as switching on processing, happens in these blocks and
    // stays out of the measurement.
    for (int i = 0; i < 100; ++i)
    {
        next();
        bridge.Process(notes, changes);
    }
    // Run once before the sink exists, so that messages left over from the warm-up do not count as
    // logged by the steady state.
    host.onTimer();

    CapturingLogSink log;
    long allocations = -1;
    long locks = -1;
    float peak = 0.0f;
    {
        Corvane::Test::ScopedCountingThread counting;
        for (int i = 0; i < 2000; ++i)
        {
            // The notes and changes of the block are made outside the count.
            notes.clear();
            // Clearing keeps the capacity. The warm-up already held three notes and four changes,
            // so refilling with two and four allocates nothing.
            changes.clear();
            notes.push_back(NoteAt{true, 72, 90, 8});
            notes.push_back(NoteAt{false, 72, 0, 40});
            for (ParamID id = 0; id < 4; ++id)
                changes.push_back(ChangeAt{id, 0.4 + 0.2 * static_cast<double>((i + static_cast<int>(id)) % 8) / 8.0});
            bridge.Process(notes, changes);
            peak = std::max(peak, std::fabs(bridge.Left()[0]));
        }
        // The counts are read before the scope ends, and the expectations come after it, because
        // the test framework may allocate.
        allocations = counting.Allocations();
        locks = counting.Locks();
    }
    EXPECT_GT(peak, 0.0f) << "the held note sounds";
    EXPECT_EQ(allocations, 0);
    // Locks cannot be counted in every build, and a count without that support would say nothing.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }
    EXPECT_EQ(log.Count(), 0);
}

TEST(Bundle, OpensItsEditorInTheContainersWindow)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1000, 700, 0, 0, 0);
    XMapWindow(display, window);
    // The window is made on this test's own connection. Waiting for the server here ensures that
    // it exists before the editor uses it from another.
    XSync(display, 0);
    {
        // The scope ends the bridge before the window is destroyed, so that no editor outlives its
        // parent.
        BridgeInstrument bridge(kBundle);
        FakeViewContainer container;
        container.mWindow = reinterpret_cast<void*>(window);
        CapturingLogSink log;
        bridge.Host().CreateGUI(&container);
        EXPECT_FALSE(log.Contains("Standard View not created by Controller"));
        EXPECT_FALSE(log.Contains("refused the window"));
        // Start values that differ from the expected ones, so a call that leaves them untouched
        // fails.
        float width = 3.0f;
        float height = 4.0f;
        bridge.Host().GetViewSize(width, height);
        EXPECT_EQ(width, 960.0f) << "the editor at the size \"GUI Size\" selects";
        EXPECT_EQ(height, 660.0f);
        // Closed explicitly, because the container is declared after the bridge and so is
        // destroyed before it.
        bridge.Host().CloseEditor();
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

TEST(Bundle, PitchBendMovesTheMappedParameter)
{
    BridgeInstrument bridge(kBundle);
    CFakeHostVST3& host = bridge.Host();
    // 129 is the number VST3 gives to pitch bend, just above the ordinary MIDI controllers. A
    // negative result means that nothing is mapped.
    const std::int32_t mapped = host.GetLoader()->GetMidiConversion().GetControllerParameter(0, 129);
    ASSERT_GE(mapped, 0) << "the bundle maps pitch bend";
    std::string name;
    float value = 0.0f;
    bool automatable = false;
    host.GetParameterInfo(mapped, name, value, automatable);
    EXPECT_EQ(name, "VST3_PitchBend");
    bridge.Block().mMidi.mPackets.clear();
    // The data bytes carry the low and then the high 7 bits: 0x7F and 0x7F make 16383, the top of
    // the range, which is expected as the normalised value 1.0.
    bridge.Block().mMidi.Add(0xE0, 0x7F, 0x7F);
    host.Process(bridge.Block().Context());
    // The value is read again only after the timer step, which follows the block as it would on a
    // host's main thread.
    host.TimerWakeup();
    host.GetParameterInfo(mapped, name, value, automatable);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

} // namespace
} // namespace Corvane::HostBridge::Test
