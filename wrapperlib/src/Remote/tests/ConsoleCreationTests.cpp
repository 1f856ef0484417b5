/*
 * Runs the command-line console tool as a real child process against a console living in the test
 * process, and checks its exit codes and exact output. RunTool spawns the tool, feeds its standard
 * input, and pumps on the calling thread until the child exits, since the console's commands run
 * on that same thread. The fixture starts with no console, so the test has to create one through a
 * host event before the tool can succeed.
 */
#include "wrapperlib/src/Remote/tests/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace Corvane::WrapperLib::Test
{
namespace
{

struct ToolRun
{
    int status = -1;
    std::string output;
};

/** Runs trellion_console with the arguments (and standard input) while this
    thread runs the console's commands. */
ToolRun RunTool(const std::vector<std::string>& arguments, const std::string& input = "")
{
    int output[2];
    int inputPipe[2];
    // Close-on-exec keeps the child from inheriting the raw pipe ends; the dup2 actions below give
    // it only its stdin and stdout copies. If it held the write end of its own input, it would
    // never see end of file.
    EXPECT_EQ(::pipe2(output, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(inputPipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
    std::vector<std::string> words = {TRELLION_CONSOLE_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers refer into words, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    EXPECT_EQ(::posix_spawn(&child, TRELLION_CONSOLE_TOOL, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ::close(inputPipe[0]);
    // Nothing is pumped yet, so the input has to fit in the pipe's buffer.
    EXPECT_EQ(::write(inputPipe[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(inputPipe[1]);

    ToolRun run;
    int status = 0;
    bool exited = false;
    // A child can be reaped only once, so exited latches the result for later evaluations of the
    // condition.
    EXPECT_TRUE(PumpUntil([&] { return exited = exited || ::waitpid(child, &status, WNOHANG) == child; }));
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char chunk[4096];
    // Output is read only after the wait, so it must also fit in the pipe.
    for (ssize_t got; (got = ::read(output[0], chunk, sizeof(chunk))) > 0;)
        run.output.append(chunk, static_cast<std::size_t>(got));
    ::close(output[0]);
    return run;
}

class ConsoleCreationTest : public ConsoleTest
{
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // The console the standalone application asks for replaces the fixture's.
        mController.mRemoteController.reset();
        mController.mMakeConsoles = true;
    }
};

TEST_F(ConsoleCreationTest, HostEventTwoCreatesTheConsoleAndTheToolTalksToIt)
{
    EXPECT_EQ(RunTool({"get", "Cutoff"}).status, 2) << "no console yet";

    mController.OnStandaloneHostEvent(2, nullptr, 0);
    ASSERT_NE(mController.GetRemoteController(), nullptr);
    mController.OnStandaloneHostEvent(2, nullptr, 0);
    ASSERT_NE(mController.GetRemoteController(), nullptr);
    EXPECT_EQ(mController.mRemoteConsoles, 2);
    EXPECT_TRUE(mController.GetRemoteController()->GetServer().IsListening()) << "the second took the socket over";

    const ToolRun get = RunTool({"get", "Cutoff"});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.output, "Cutoff: 10020.000000(0.500000)\n");
    const ToolRun set = RunTool({"set", "Master Volume", "-6"});
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.output, "\"Master Volume\" -> -6.000000 (0.818182n)\n");
    const ToolRun complete = RunTool({"--complete", "0", "se"});
    EXPECT_EQ(complete.output, "set\nset1\nset2\n");
    const ToolRun refused = RunTool({"load", "Nope"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "Error: preset not found.\n");
    // Without arguments the tool takes its commands from standard input, one per line.
    const ToolRun lines = RunTool({}, "get Curve\nnoteplayed\n");
    EXPECT_EQ(lines.status, 0);
    EXPECT_EQ(lines.output, "Curve: 0.500000(0.500000)\n[]\n");

    mController.mRemoteController.reset();
    EXPECT_EQ(RunTool({"get", "Cutoff"}).status, 2);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
