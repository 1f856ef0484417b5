// A preset load recorded from the loader's thread: the history's part of it
// runs on the message thread; an undone load that waits for the loader's
// worker finishes when the worker's loads end.

#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <juce_events/juce_events.h>

#include <functional>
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
    using BaseController::mProcessingActive;
};

/** Runs this thread's message loop until the condition holds, at most 5 s. */
bool DispatchUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return condition();
}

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
TEST(UndoLoadRecordThreads, AnUndoneLoadWhileTheAudioRunsFinishesWhenTheLoadersWorkEnds)
{
    EditInstrument();
    InitialisedController controller;
    controller.MakeCollaborators();
    controller.BuildLiveSlot(0, kEditInstrument);
    controller.mInitialised = true;
    UndoSystem& history = controller.GetUndoHistory();
    JuceCorvaneLib::PresetData initial;
    initial.id.name = "Init";
    initial.id.pack = "User";
    initial.id.instrumentType = kEditInstrument;
    controller.Presets().SetCurrentPreset(initial);
    JuceCorvaneLib::PresetData record;
    record.id.name = "Bright Pad";
    record.id.pack = "User";
    record.id.instrumentType = kEditInstrument;
    record.floatValues["P0"] = 0.8f;
    ASSERT_TRUE(controller.Presets().LoadPresetData(record, JuceCorvaneLib::PresetLoadRequest()));
    ASSERT_EQ(history.GetTransactionCount(), 1u);
    ASSERT_FLOAT_EQ(controller.Value(EditIds::kPlain), 0.8f);

    // While the audio runs the record is queued to the worker: the undo waits.
    controller.mProcessingActive = true;
    history.Undo();
    EXPECT_TRUE(history.IsBusy());
    EXPECT_TRUE(DispatchUntil([&history] { return !history.IsBusy(); })) << "resumed at the loads' end";
    EXPECT_EQ(history.GetPosition(), 0u);
    EXPECT_FLOAT_EQ(controller.Value(EditIds::kPlain), 0.0f) << "the record before the load is in force";
    controller.mProcessingActive = false;
}

} // namespace
} // namespace Corvane::WrapperLib::Test
