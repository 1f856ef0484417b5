/*
 * Sends command lines to a running console over its local socket and compares the replies and
 * their effects on parameters, widgets and the repaint display. Commands run on the message
 * thread, which is also the thread of the test body, so a blocking request has to come from a
 * second thread while the test pumps the message loop. AskWhilePumping combines the two for the
 * plain question-and-answer cases. Tests that need control over timing write frames through
 * RawClient instead, and can then leave early, ask for no reply or hold back the pumping.
 */
#include "wrapperlib/src/Remote/tests/ConsoleTestSupport.h"

#include "ipc/LocalSocketClient.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>

namespace Corvane::WrapperLib::Test
{
namespace
{

using IPC::Test::RawClient;

/** Asks the console from another thread while this (message) thread runs
    the commands. */
std::string AskWhilePumping(const std::string& serverName, const std::string& line)
{
    // The strings are captured by value, so the worker thread never reads the caller's arguments.
    auto answer = std::async(std::launch::async, [serverName, line] {
        IPC::LocalSocketClient client("test", serverName, nullptr, 10000, false);
        std::string text;
        if (!client.Request(line, true).IsSuccess())
            return std::string("no connection");
        const IPC::IPCErrorCode result = client.WaitReply(text);
        // A failed reply returns the name of its error code, so the caller's comparison prints the
        // cause instead of an empty text.
        return result.IsSuccess() ? text : std::string(IPC::IPCErrorCode::Name(result.code));
    });
    // A zero wait only polls the future. Blocking on it here would stop the loop that has to run
    // the command, and the answer could not come.
    EXPECT_TRUE(PumpUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return answer.get();
}

std::string Message(const std::string& command, bool reply)
{
    return std::string("source:test\nreply:") + (reply ? "1" : "0") + "\nmessage:" + command;
}

TEST_F(ConsoleTest, AnswersOnTheSocketAfterRunningOnTheMessageThread)
{
    // The message format drops the last line break of a body.
    EXPECT_EQ(AskWhilePumping(kServerName, "set Cutoff 0.25n"), "\"Cutoff\" -> 0.250000n");
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.25f);

    // Without an answer request the command runs and nothing comes back.
    ASSERT_TRUE(mConsole->GetServer().IsListening());
    RawClient client(IPC::SocketEndpoint::PathFor(kServerName, false));
    ASSERT_TRUE(client.WriteMessage(Message("set Cutoff 0.75n", false)));
    // Only this second message asks for a reply. Had the set command been answered too, its frame
    // would be read first and the comparison below would fail.
    ASSERT_TRUE(client.WriteMessage(Message("get Cutoff", true)));
    auto frame = std::async(std::launch::async, [&client] { return client.ReadFrame(); });
    ASSERT_TRUE(PumpUntil([&] { return frame.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // 0.75 of the range 20 to 20020 is 20 + 0.75 * 20000 = 15020. The raw frame still ends in the
    // line break.
    EXPECT_EQ(frame.get(), "source:console.test\nmessage:Cutoff: 15020.000000(0.750000)\n");
}

TEST_F(ConsoleTest, AClientThatLeavesWhileItsCommandRunsChangesNothingForTheOthers)
{
    {
        // The scope ends before this thread pumps again, so the client is gone before its command
        // can run.
        RawClient leaving(IPC::SocketEndpoint::PathFor(kServerName, false));
        ASSERT_TRUE(leaving.WriteMessage(Message("set Cutoff 0.25n", true)));
    }
    // An exact comparison is fine, as 0.25 has an exact float form; the parameter starts at 0.5,
    // so the change is visible.
    ASSERT_TRUE(PumpUntil([&] { return Value("Cutoff") == 0.25f; })) << "the command still runs";
    ASSERT_TRUE(PumpUntil([&] { return !mConsole->IsWaitingForMessageThread(); }));
    EXPECT_EQ(AskWhilePumping(kServerName, "get Cutoff"), "Cutoff: 5020.000000(0.250000)");
}

TEST_F(ConsoleTest, DestroyingTheConsoleEndsTheWaitAndNoCommandRunsLater)
{
    RawClient client(IPC::SocketEndpoint::PathFor(kServerName, false));
    ASSERT_TRUE(client.WriteMessage(Message("set Cutoff 0.25n", true)));
    // The command waits for this thread, which does not run it.
    ASSERT_TRUE(Corvane::Test::WaitUntil([this] { return mConsole->IsWaitingForMessageThread(); }));
    // The controller owns the console, so this destroys it; mConsole only borrows it and is
    // cleared to leave no dangling pointer.
    mController.mRemoteController.reset();
    mConsole = nullptr;

    std::atomic<bool> drained{false};
    // Posted messages are delivered in order, so once this one has run, a command left in the
    // queue would have run as well.
    juce::MessageManager::callAsync([&drained] { drained = true; });
    ASSERT_TRUE(PumpUntil([&] { return drained.load(); })) << "everything posted before has run";
    // 0.5 is the default set in ConsoleInstrument; 0.25 would mean the abandoned command still
    // ran.
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.5f);
    EXPECT_TRUE(client.IsClosedByServer()) << "closed without an answer";
}

TEST_F(ConsoleTest, TheWidgetCommandsDriveTheEditorsGui)
{
    EXPECT_EQ(AskWhilePumping(kServerName, "click Back"), "Error: UIBuilder not ready yet") << "no editor GUI yet";
    Corvane::Test::TempFolder folder;
    const std::string gui = folder.WriteFile(
        "gui.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"320\" h=\"200\">"
                   "<label title=\"Back\" x=\"0\" y=\"0\" w=\"320\" h=\"200\" bg-color=\"#FF204060\"/>"
                   "</components></gui>");
    ASSERT_TRUE(mController.LoadEditorGui(gui));
    JucedViewComp* root = mController.GetRootViewComponent();
    ASSERT_NE(root, nullptr);
    auto* back = mController.GetEditorUIBuilder()->FindComponent("Back");
    ASSERT_NE(back, nullptr);

    EXPECT_EQ(AskWhilePumping(kServerName, "click Back"), "MouseClick Back");
    // The space at the end belongs to the expected reply.
    EXPECT_EQ(AskWhilePumping(kServerName, "click Nothing"), "Error: Component doesn't exists ");
    EXPECT_EQ(AskWhilePumping(kServerName, "mouse hover true Back"), "Simulated hover");
    EXPECT_TRUE(back->IsSimulatedHover());
    EXPECT_EQ(AskWhilePumping(kServerName, "mouse hover false Back"), "Simulated hover");
    EXPECT_FALSE(back->IsSimulatedHover());

    ASSERT_TRUE(back->isEnabled());
    EXPECT_EQ(AskWhilePumping(kServerName, "signal SetEnabled(0) Back"), "SetEnabled(0)Back");
    EXPECT_FALSE(back->isEnabled()) << "the widget's slot ran";
    EXPECT_EQ(AskWhilePumping(kServerName, "signal SetEnabled(0) Nothing"), "Error while sending signal : Nothing");

    // The reply is empty on success, so the effect is checked on the root view.
    EXPECT_EQ(AskWhilePumping(kServerName, "debug_repaint 1"), "");
    EXPECT_TRUE(root->IsShowingRepaints());
    EXPECT_EQ(AskWhilePumping(kServerName, "debug_repaint 0"), "");
    EXPECT_FALSE(root->IsShowingRepaints());
}

TEST(ConsoleServing, WithoutAControllerEveryRequestIsAnswered)
{
    IPC::Test::SocketFolders folders;
    // Creates the message manager on this thread, which makes it the message thread that
    // AskWhilePumping pumps; no fixture does it here.
    juce::MessageManager::getInstance();
    RemoteController console(nullptr, "console.nocontroller");
    EXPECT_EQ(AskWhilePumping("console.nocontroller", "get Cutoff"), "Error: no access to controller.");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
