// A preset load recorded from the loader's thread: the history's part of it
// runs on the message thread.

#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <juce_events/juce_events.h>

#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
class CountingListener : public JuceCorvaneLib::IUndoSystem::Listener
{
public:
    void OnUndoSystemChanged() override { ++mCalls; }
    std::atomic<int> mCalls{0};
};

class InitialisedController : public TestController
{
public:
    using BaseController::mInitialised;
};

TEST(UndoLoadRecordThreads, ALoadRecordedOnTheLoaderThreadBecomesOneEntryOnTheMessageThread)
{
    EditInstrument();
    InitialisedController controller;
    controller.MakeCollaborators();
    controller.BuildLiveSlot(0, kEditInstrument);
    controller.mInitialised = true;
    CountingListener listener;
    controller.AddListener(&listener);

    std::thread loader([&controller] {
        controller.BeginPresetLoadRecord(0);
        JuceCorvaneLib::PresetData loaded;
        loaded.id.name = "Bright Pad";
        controller.Presets().SetCurrentPreset(loaded);
        controller.EndPresetLoadRecord();
    });
    loader.join();
    UndoSystem& history = controller.GetUndoHistory();
    for (int pump = 0; pump < 100 && history.GetTransactionCount() == 0; ++pump)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);

    ASSERT_EQ(history.GetTransactionCount(), 1u);
    EXPECT_EQ(history.GetTransactionName(1), "Preset Load : Bright Pad");
    EXPECT_TRUE(history.IsEnabled());
    EXPECT_GE(listener.mCalls.load(), 1);
    controller.RemoveListener(&listener);
}
} // namespace
} // namespace Corvane::WrapperLib::Test
