/*
 * Checks the argument functions on plain values, with no console running. Expected lines are
 * spelled out in full, so a change in quoting or escaping shows up as a changed string.
 */
#include "tools/trellion_console/ConsoleArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane::Tools
{
namespace
{

TEST(ConsoleArguments, JoinsWordsSoThatTheConsoleReadsThemBack)
{
    struct Case
    {
        std::vector<std::string> words;
        std::string line;
    };
    // Quotes appear for a space or an empty word only. The path-like word a\b has neither, so its
    // backslash is doubled but it stays unquoted, and the line break becomes a backslash and an n.
    const Case cases[] = {
        {{"get", "Cutoff"}, "get Cutoff"},
        {{"set", "Master Volume", "-6"}, "set \"Master Volume\" -6"},
        {{"load", "Pad", "", "Trellion"}, "load Pad \"\" Trellion"},
        {{"saveas", "My \"Best\" Bank", "a\\b"}, "saveas \"My \\\"Best\\\" Bank\" a\\\\b"},
        {{"set", "Label", "two\nlines"}, "set Label two\\nlines"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinWords(c.words), c.line);
}

TEST(ConsoleArguments, ReadsTheCompletionRequestAndRefusesAMalformedOne)
{
    const ConsoleArguments complete = ParseConsoleArguments({"--complete", "1", "set", "Cu"});
    EXPECT_EQ(complete.completeIndex, 1);
    EXPECT_EQ(complete.words, (std::vector<std::string>{"set", "Cu"}));
    EXPECT_TRUE(complete.error.empty());
    // In turn: no index after the option, an index that is not a number, and a valid index with no
    // command words.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"set", "--complete"},
                                                std::vector<std::string>{"--complete", "x", "set"},
                                                std::vector<std::string>{"--complete", "0"}})
        EXPECT_FALSE(ParseConsoleArguments(bad).error.empty()) << bad.size();
    // No words and no error is the state in which the tool reads standard input.
    EXPECT_TRUE(ParseConsoleArguments({}).words.empty());
}

TEST(ConsoleArguments, ExitStatusFollowsTheOutcome)
{
    using IPC::IPCErrorCode;
    EXPECT_EQ(ExitCodeFor(IPCErrorCode(IPCErrorCode::Success), "Cutoff: 1(0.5)\n"), 0);
    // An empty answer still counts as answered.
    EXPECT_EQ(ExitCodeFor(IPCErrorCode(IPCErrorCode::Success), ""), 0);
    EXPECT_EQ(ExitCodeFor(IPCErrorCode(IPCErrorCode::Success), "Error: preset not found."), 1);
    EXPECT_EQ(ExitCodeFor(IPCErrorCode(IPCErrorCode::ConnectionFailed), ""), 2);
    EXPECT_EQ(ExitCodeFor(IPCErrorCode(IPCErrorCode::Timeout), ""), 3);
    // Stands for the codes without a status of their own, which fall to the default of 1.
    EXPECT_EQ(ExitCodeFor(IPCErrorCode(IPCErrorCode::BadMessage), ""), 1);
}

} // namespace
} // namespace Corvane::Tools
