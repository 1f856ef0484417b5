// A preset load recorded from the loader's thread: the history's part of it
// runs on the message thread; an undone load that waits for the loader's
// worker finishes when the worker's loads end.

#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <juce_events/juce_events.h>

#include <chrono>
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
    using BaseController::mProcessEntry;
};

/** Runs this thread's message loop until the condition holds, at most 30 s
    (a bound for a loaded machine, not a timing check). */
bool DispatchUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}

/** A controller playing the fixture instrument in slot 0, initialised. */
class UndoLoadRecordThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EditInstrument();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kEditInstrument);
        mController.mInitialised = true;
    }

    InitialisedController mController;
};

TEST_F(UndoLoadRecordThreads, ALoadRecordedOnTheLoaderThreadBecomesOneEntryOnTheMessageThread)
{
    CountingListener listener;
    mController.AddListener(&listener);

    std::thread loader([this] {
        mController.BeginPresetLoadRecord(0);
        JuceCorvaneLib::PresetData loaded;
        loaded.id.name = "Bright Pad";
        mController.Presets().SetCurrentPreset(loaded);
        mController.EndPresetLoadRecord();
    });
    loader.join();
    UndoSystem& history = mController.GetUndoHistory();
    DispatchUntil([&history] { return history.GetTransactionCount() != 0; });

    ASSERT_EQ(history.GetTransactionCount(), 1u);
    EXPECT_EQ(history.GetTransactionName(1), "Preset Load : Bright Pad");
    EXPECT_TRUE(history.IsEnabled());
    EXPECT_GE(listener.mCalls.load(), 1);
    mController.RemoveListener(&listener);
}

TEST_F(UndoLoadRecordThreads, AnUndoneLoadWhileTheAudioRunsFinishesWhenTheLoadersWorkEnds)
{
    UndoSystem& history = mController.GetUndoHistory();
    JuceCorvaneLib::PresetData initial;
    initial.id.name = "Init";
    initial.id.pack = "User";
    initial.id.instrumentType = kEditInstrument;
    mController.Presets().SetCurrentPreset(initial);
    JuceCorvaneLib::PresetData record = initial;
    record.id.name = "Bright Pad";
    record.floatValues["P0"] = 0.8f;
    ASSERT_TRUE(mController.Presets().LoadPresetData(record, JuceCorvaneLib::PresetLoadRequest()));
    ASSERT_EQ(history.GetTransactionCount(), 1u);
    ASSERT_FLOAT_EQ(mController.Value(EditIds::kPlain), 0.8f);

    // While the audio runs the record is queued to the worker: the undo waits.
    mController.mProcessEntry.SetProcessingActive(true);
    history.Undo();
    EXPECT_TRUE(history.IsBusy());
    EXPECT_TRUE(DispatchUntil([&history] { return !history.IsBusy(); })) << "resumed at the loads' end";
    EXPECT_EQ(history.GetPosition(), 0u);
    EXPECT_FLOAT_EQ(mController.Value(EditIds::kPlain), 0.0f) << "the record before the load is in force";
    mController.mProcessEntry.SetProcessingActive(false);
    // The worker leaves its end notice before the controller it tells goes.
    mController.Presets().StopWorker();
}

} // namespace
} // namespace Corvane::WrapperLib::Test
