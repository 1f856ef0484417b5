// The keyboard bridge runs on the message thread only: a hardware event or an
// automated part setting arriving on another thread is posted there by the
// shell and reaches the bridge when the message loop runs.

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/OutputHWManager.h"
#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

#include <juce_events/juce_events.h>

#include <chrono>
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
    /** Runs the message loop until the condition holds, 30 s at most (a
        bound for a loaded machine, not a timing check). */
    bool PumpUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }

    RecordingListener mDisplays;
    std::vector<std::string> mWrites;
};

TEST_F(OutputHWBridgeThreadTest, EntriesFromOtherThreadsReachTheBridgeOnTheMessageThread)
{
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> fromWorker;
        std::function<bool()> arrived;
    };
    const Case cases[] = {
        {"the first screen button, as MIDI input brings it", [] {},
         [this] {
             EXPECT_TRUE(mController.SetParamValue(ParamOrigin::kMidiController, Vst("HardwareDisplayControl1"), 1.0f));
         },
         [this] { return Bridge().GetEssentialStateId() == TSE3Browser::kBrowsingFilters; }},
        {"part 1's octave, as automation brings it",
         [this] {
             Bridge().EnterPartEditing();
             Bridge().OnDisplayButton(1, true);
             ASSERT_EQ(Bridge().GetEssentialStateId(), TSE3Browser::kEditingPart1);
         },
         [this] { EXPECT_TRUE(mController.SetParamValue(ParamOrigin::kHost, Known("Slot1_TransposeOctave"), 1.0f)); },
         [this] { return Written(std::string("Octave") + '\0' + '\x02' + "4" + '\0'); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.prepare();
        std::thread worker(c.fromWorker);
        worker.join();
        // Posted, not run on the worker.
        EXPECT_FALSE(c.arrived());
        EXPECT_TRUE(PumpUntil(c.arrived));
    }
    // Every display the bridge wrote was written on the message thread.
    for (const RecordingListener::Call& call : mDisplays.mCalls)
        EXPECT_EQ(call.mThread, std::this_thread::get_id());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
