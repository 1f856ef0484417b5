// The slot index changes only on the message thread: a swap or a clear
// called from a worker (the preset loader's thread) is posted there.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{

class PostedSlotTest : public MacroTest
{
protected:
    void SetUp() override
    {
        // This thread becomes the message thread.
        juce::MessageManager::getInstance();
        MacroTest::SetUp();
        mController->AttachMessageListener();
        WriteMapping(R"(<param name="Cutoff" dest_slot="current"><dest name="Cutoff"/></param>)");
        ASSERT_TRUE(Manager().Init(&mController->Presets(), kMacroInstrument));
    }

    /** Runs the message loop until the condition holds, 30 s at most (a
        bound for a loaded machine, not a timing check). */
    template <typename Condition>
    bool PumpUntil(Condition&& condition)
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
};

TEST_F(PostedSlotTest, ASwapFromAWorkerTakesEffectOnTheMessageThread)
{
    std::thread worker([this] { Manager().SwapSlot(0); });
    worker.join();
    EXPECT_TRUE(Manager().GetSlot(0).mMacroParams.empty()) << "nothing changed on the worker";

    EXPECT_TRUE(PumpUntil([this] { return Manager().GetSlot(0).mMacroParams.size() == 4; }));
    EXPECT_TRUE(Manager().GetPendingSlot(0).mMacroParams.empty());
}

TEST_F(PostedSlotTest, AClearFromAWorkerTakesEffectOnTheMessageThread)
{
    Manager().SwapSlot(0);
    RecordingSelector selector;
    Manager().RecordParamSelector("__Macro1", &selector);
    std::thread worker([this] { EXPECT_TRUE(Manager().ClearSlot(0, true)); });
    worker.join();
    EXPECT_EQ(Manager().GetSlot(0).mMacroParams.size(), 4u);

    EXPECT_TRUE(PumpUntil([this] { return Manager().GetSlot(0).mMacroParams.empty(); }));
    EXPECT_EQ(selector.mTexts, std::vector<std::string>{""});
}

} // namespace
} // namespace Corvane::WrapperLib::Test
