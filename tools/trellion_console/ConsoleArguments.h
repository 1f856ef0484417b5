#pragma once

#include "ipc/IPCErrorCode.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvane::Tools
{

/** What the command line of trellion_console asks for. */
struct ConsoleArguments
{
    /** The words of one command; none: commands are read from standard input. */
    std::vector<std::string> words;
    /** "--complete <index>": completions of that word instead of running it. */
    std::optional<int> completeIndex;
    bool help = false;
    /** Set when the arguments cannot be read. */
    std::string error;
};

ConsoleArguments ParseConsoleArguments(const std::vector<std::string>& arguments);

/** One command line whose tokens, as the console reads them (blanks
    separate, double quotes group, backslash escapes), are the words. */
std::string JoinWords(const std::vector<std::string>& words);

/** 0 for an answer, 1 for an answer starting with "Error" (or another
    failure), 2 when no console server answers the connection, 3 when the
    answer did not come in time. */
int ExitCodeFor(const IPC::IPCErrorCode& result, const std::string& answer);

} // namespace Corvane::Tools
