// The validation on the worker beside the message thread, and the
// controller going away while its worker waits for the message thread.
#include "SoundDesignerTestSupport.h"
#include "testsupport/PostedMessages.h"

#include <future>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using SoundDesignManager::SoundDesignerModeController;

namespace
{
void Dispatch()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}
} // namespace

TEST_F(SoundDesignerTest, AValidationOnTheWorkerBesideTheMessageThread)
{
    for (int i = 0; i < 12; ++i)
        WritePreset("User/Pk/Preset " + std::to_string(i), [](PresetData& p) { p.id.comment = "short"; });
    Browser();
    SoundDesignerModeController& controller = Make();
    mBrowser->Model().results.clear();
    for (const PresetDataId& identity : mBrowser->GetFilteredPresets(2, "Pk", 2, "", 2, "", {}, false))
    {
        PresetListEntry entry;
        entry.filePath = mBrowser->GetPresetPath(identity, true);
        mBrowser->Model().results.push_back(entry);
    }
    ASSERT_EQ(mBrowser->Model().results.size(), 12u);

    for (const char* source : {"Pk", "Full Result List"})
    {
        ASSERT_TRUE(controller.LoadPack(source));
        ASSERT_TRUE(controller.RunTask([&] { controller.ValidatePack(); }, true));
        std::set<std::string> seen;
        std::size_t errors = 0;
        ASSERT_TRUE(WaitUntil([&] {
            Dispatch(); // the result list is read under the message-manager lock
            seen.insert(controller.GetMessage());
            const std::lock_guard<std::mutex> lock(controller.taskMutex);
            errors = controller.errors.Count();
            return controller.GetTaskState() == SoundDesignerModeController::kFinished;
        }, std::chrono::seconds(30))) << "the validation finished";
        controller.AcknowledgeFinishedTask();
        EXPECT_EQ(errors, 12u) << source << ": issue 8 once per preset";
        EXPECT_EQ(controller.warnings.GetIssues(19).size(), 12u) << source;
        EXPECT_EQ(controller.GetMessage(), controller.GetPackName() + " is not valid") << source;
        EXPECT_DOUBLE_EQ(controller.GetProgress(), 1.0) << source;
    }
}

TEST_F(SoundDesignerTest, DestroyingTheControllerReleasesAWorkerWaitingToSave)
{
    WritePreset("User/Pk/Name");
    Browser();
    SoundDesignerModeController& controller = Make();
    std::promise<void> entered;
    std::atomic<bool> saved{true};
    std::atomic<int> stateAfter{-1};
    PresetData preset;
    preset.id.name = "Name";
    preset.id.pack = "Pk";
    preset.id.instrumentType = 2;
    ASSERT_TRUE(controller.RunTask(
        [&] {
            entered.set_value();
            saved = controller.SavePreset(preset);
            stateAfter = controller.GetTaskState();
        },
        true));
    // The message thread does not dispatch from here on, so the worker's
    // lock can only end by the controller's exit request.
    entered.get_future().wait();
    mController.reset();

    EXPECT_FALSE(saved.load());
    EXPECT_EQ(stateAfter.load(), SoundDesignerModeController::kCancelRequested) << "counted as a cancel";
    EXPECT_EQ(mManager.saves.load(), 0);
    // The abandoned lock request and the posted messages, all posted before
    // this marker, find no controller.
    EXPECT_TRUE(RunPostedMessages()) << "the messages posted before the controller went";
}
