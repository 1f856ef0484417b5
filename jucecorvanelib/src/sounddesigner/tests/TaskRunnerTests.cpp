// The controller's one-task runner: refusals while a task runs, cancel,
// failing bodies, and one notification of the tabs per task.
#include "SoundDesignerTestSupport.h"

#include <future>
#include <stdexcept>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using SoundDesignManager::SoundDesignerModeController;

namespace
{
// Drives RunTask through its states from the test thread: kIdle, kRunning, perhaps
// kCancelRequested, then kFinished, which blocks the next start until AcknowledgeFinishedTask
// leads back to kIdle. StartBlocked, WaitStarted, Release and WaitFinished are called in that
// order, once per task. The two promises carry the signals between the test thread and the worker,
// so a state can be checked while the body is certain to be running. Make() has to come first, as
// it creates mController.
class TaskRunnerTest : public SoundDesignerTest
{
protected:
    /** A worker task that waits for Release(). */
    bool StartBlocked()
    {
        // A promise can be fulfilled once, so each task gets new ones. Replacing mRelease while an
        // earlier body still waits would abandon its promise and let that body go.
        mStarted = std::promise<void>();
        mRelease = std::promise<void>();
        // Shared, because a lambda that holds a plain std::future cannot be copied.
        std::shared_future<void> release = mRelease.get_future().share();
        return mController->RunTask(
            [this, release] {
                ++mBodies;
                mStarted.set_value();
                release.wait();
            },
            true);
    }
    void WaitStarted() { mStarted.get_future().wait(); }
    void Release() { mRelease.set_value(); }
    // Leaves the state at kFinished. A timeout ends this helper but not the calling test, as
    // ASSERT returns from its own function.
    void WaitFinished()
    {
        ASSERT_TRUE(WaitUntil([this] { return mController->GetTaskState() == SoundDesignerModeController::kFinished; },
                              std::chrono::seconds(30)))
            << "the task finished";
    }

    std::promise<void> mStarted;
    // Destroyed before the base fixture's controller; if a test stops early, that ends the body's
    // wait.
    std::promise<void> mRelease;
    std::atomic<int> mBodies{0};
};
} // namespace

TEST_F(TaskRunnerTest, AStartWhileATaskRunsIsRefused)
{
    SoundDesignerModeController& controller = Make();
    ASSERT_TRUE(StartBlocked());
    WaitStarted();
    EXPECT_EQ(controller.GetTaskState(), SoundDesignerModeController::kRunning);
    // The start may have shown messages already, so the refusals are counted from here.
    const int shown = mObserver.messagesShown;

    int synchronous = 0;
    EXPECT_FALSE(controller.RunTask([&] { ++synchronous; }, true));
    EXPECT_FALSE(controller.RunTask([&] { ++synchronous; }, false));
    // Refused even with nothing to fix, as the third message shown confirms.
    EXPECT_FALSE(controller.FixPresets({}));
    EXPECT_EQ(synchronous, 0);
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string(SoundDesignerModeController::kBusyMessage), 2));
    EXPECT_EQ(mObserver.messagesShown, shown + 3) << "each refusal is shown";

    Release();
    WaitFinished();
    EXPECT_EQ(mBodies.load(), 1);
    controller.AcknowledgeFinishedTask();
    EXPECT_EQ(controller.GetTaskState(), SoundDesignerModeController::kIdle);
}

TEST_F(TaskRunnerTest, AfterACancelStartsWaitForTheEndAndItsAcknowledgement)
{
    SoundDesignerModeController& controller = Make();
    ASSERT_TRUE(StartBlocked());
    WaitStarted();
    controller.RequestCancel();
    EXPECT_EQ(controller.GetTaskState(), SoundDesignerModeController::kCancelRequested);
    controller.SetMessage("kept", 1);
    // Refused without a word, unlike a start while kRunning, so the message stays.
    EXPECT_FALSE(controller.RunTask([] {}, true));
    EXPECT_EQ(controller.GetMessage(), "kept") << "a cancelled task still ending is no refusal to report";

    Release();
    WaitFinished();
    EXPECT_FALSE(controller.RunTask([] {}, true)) << "the end is not acknowledged yet";
    controller.RequestCancel();
    EXPECT_EQ(controller.GetTaskState(), SoundDesignerModeController::kFinished) << "nothing left to cancel";

    controller.AcknowledgeFinishedTask();
    ASSERT_TRUE(StartBlocked());
    WaitStarted();
    Release();
    WaitFinished();
    EXPECT_EQ(mBodies.load(), 2);
}

TEST_F(TaskRunnerTest, AThrowingBodyIsLoggedAndEndsTheTask)
{
    SoundDesignerModeController& controller = Make();
    // An exception that left the worker thread would end the whole process.
    ASSERT_TRUE(controller.RunTask([] { throw std::runtime_error("disk on fire"); }, true));
    WaitFinished();
    EXPECT_TRUE(mSink.Contains("Task failed: disk on fire"));
    controller.AcknowledgeFinishedTask();
    ASSERT_TRUE(StartBlocked());
    WaitStarted();
    Release();
    WaitFinished();

    controller.AcknowledgeFinishedTask();
    // True means that the body was run, not that it succeeded; the exception does not reach the
    // caller.
    EXPECT_TRUE(controller.RunTask([] { throw std::logic_error("sync"); }, false));
    EXPECT_TRUE(mSink.Contains("Task failed: sync"));
    EXPECT_EQ(controller.GetTaskState(), SoundDesignerModeController::kFinished);
}

TEST_F(TaskRunnerTest, ObserversHearOfEachEndOnce)
{
    SoundDesignerModeController& controller = Make();
    controller.currentTab = 2;

    // On the worker: the bar's acknowledgement tells the tabs.
    ASSERT_TRUE(controller.RunTask([&] { controller.SetProgress(0.5); }, true));
    WaitFinished();
    EXPECT_TRUE(mObserver.tabsDone.empty()) << "never from the worker";
    controller.AcknowledgeFinishedTask();
    // The first call has set kIdle, so this one tells nobody.
    controller.AcknowledgeFinishedTask();
    EXPECT_EQ(mObserver.tabsDone, std::vector<int>{2});
    EXPECT_EQ(controller.GetTaskState(), SoundDesignerModeController::kIdle);

    // Synchronous: told at the end of the run, not again by the acknowledgement.
    controller.currentTab = 1;
    std::vector<int> stateInBody;
    ASSERT_TRUE(controller.RunTask([&] { stateInBody.push_back(controller.GetTaskState()); }, false));
    EXPECT_EQ(stateInBody, std::vector<int>{SoundDesignerModeController::kRunning});
    EXPECT_EQ(mObserver.tabsDone, (std::vector<int>{2, 1}));
    // The tabs were told, but the state still waits for an acknowledgement before the next start.
    EXPECT_EQ(controller.GetTaskState(), SoundDesignerModeController::kFinished);
    controller.AcknowledgeFinishedTask();
    EXPECT_EQ(mObserver.tabsDone, (std::vector<int>{2, 1}));
    EXPECT_EQ(controller.GetTaskState(), SoundDesignerModeController::kIdle);

    ASSERT_TRUE(controller.RunTask([] {}, true)) << "a worker task after a synchronous one";
    WaitFinished();
    controller.AcknowledgeFinishedTask();
    // The last 1 shows that the synchronous run's early notice does not silence the next task;
    // currentTab is still 1.
    EXPECT_EQ(mObserver.tabsDone, (std::vector<int>{2, 1, 1}));
}

TEST_F(TaskRunnerTest, MessagesFromTheWorkerReachTheBarOnTheMessageThread)
{
    SoundDesignerModeController& controller = Make();
    ASSERT_TRUE(controller.RunTask(
        [&] {
            controller.SetMessage("Working", 2);
            controller.ShowMessage();
        },
        true));
    WaitFinished();
    // This thread is the message thread and has not dispatched since the task began, so the
    // worker's message is still waiting.
    const int before = mObserver.messagesShown;
    ASSERT_TRUE(WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        return mObserver.messagesShown > before;
    }, std::chrono::seconds(30))) << "the worker's message shown";
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string("Working"), 2));
}
