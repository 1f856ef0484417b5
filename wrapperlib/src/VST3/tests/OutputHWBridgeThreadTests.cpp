// The keyboard bridge runs on the message thread only: a hardware event or an
// automated part setting arriving on another thread is posted there by the
// shell and reaches the bridge when the message loop runs.

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{

class OutputHWBridgeThreadTest : public HardwareTest
{
protected:
    void SetUp() override
    {
        HardwareTest::SetUp();
        mController.mRealHardwareBridge = true;
        mController.InstallOutputHWManager();
        Output().mCurrent = "Tastera Essential mk3";
        mDisplays.mReaction = [this](std::uint32_t, const ParamValue& value, std::uint32_t) {
            const void* bytes = nullptr;
            std::size_t length = 0;
            value.GetData(bytes, length);
            mWrites.emplace_back(static_cast<const char*>(bytes), length);
        };
        mController.GetParameterNotifier().AddListener(Internal("Hardware Display"), &mDisplays, false);
    }
    void TearDown() override
    {
        mController.GetParameterNotifier().RemoveListener(Internal("Hardware Display"), &mDisplays);
        HardwareTest::TearDown();
    }
    bool Written(const std::string& text) const
    {
        for (const std::string& write : mWrites)
            if (write.find(text) != std::string::npos)
                return true;
        return false;
    }
    OutputHWManager& Bridge() { return *dynamic_cast<OutputHWManager*>(mController.GetOutputHWManagerPtr()); }
    /** Runs the message loop until the condition holds (bounded). */
    bool PumpUntil(const std::function<bool()>& condition)
    {
        for (int pump = 0; pump < 200 && !condition(); ++pump)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return condition();
    }

    RecordingListener mDisplays;
    std::vector<std::string> mWrites;
};

TEST_F(OutputHWBridgeThreadTest, EntriesFromOtherThreadsReachTheBridgeOnTheMessageThread)
{
    struct Case
    {
        const char* what;
        std::function<void(OutputHWBridgeThreadTest&)> prepare;
        std::function<void(OutputHWBridgeThreadTest&)> fromWorker;
        std::function<bool(OutputHWBridgeThreadTest&)> arrived;
    };
    const Case cases[] = {
        {"the first screen button, as MIDI input brings it",
         [](OutputHWBridgeThreadTest&) {},
         [](OutputHWBridgeThreadTest& t) {
             EXPECT_TRUE(t.mController.SetParamValue(ParamOrigin::kMidiController, t.Vst("HardwareDisplayControl1"),
                                                     1.0f));
         },
         [](OutputHWBridgeThreadTest& t) { return t.Bridge().GetEssentialStateId() == TSE3Browser::kBrowsingFilters; }},
        {"part 1's octave, as automation brings it",
         [](OutputHWBridgeThreadTest& t) {
             t.Bridge().EnterPartEditing();
             t.Bridge().OnDisplayButton(1, true);
             ASSERT_EQ(t.Bridge().GetEssentialStateId(), TSE3Browser::kEditingPart1);
         },
         [](OutputHWBridgeThreadTest& t) {
             EXPECT_TRUE(t.mController.SetParamValue(ParamOrigin::kHost, t.Known("Slot1_TransposeOctave"), 1.0f));
         },
         [](OutputHWBridgeThreadTest& t) { return t.Written(std::string("Octave") + '\0' + '\x02' + "4" + '\0'); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.prepare(*this);
        ASSERT_TRUE(PumpUntil([] { return true; }));
        std::thread worker([this, &c] { c.fromWorker(*this); });
        worker.join();
        // Posted, not run on the worker.
        EXPECT_FALSE(c.arrived(*this));
        EXPECT_TRUE(PumpUntil([this, &c] { return c.arrived(*this); }));
    }
    // Every display the bridge wrote was written on the message thread.
    for (const RecordingListener::Call& call : mDisplays.mCalls)
        EXPECT_EQ(call.mThread, std::this_thread::get_id());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
