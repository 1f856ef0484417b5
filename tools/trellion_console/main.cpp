// trellion_console: sends one command (its arguments) or each line of standard
// input to the console of a running Trellion 3 of the same user, and prints
// the answers.

#include "ipc/IPCClient.h"
#include "tools/trellion_console/ConsoleArguments.h"

#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr const char* kUsage =
    "usage: trellion_console [--complete <index>] [command words ...]\n"
    "  Sends the words as one command to the console of a running Trellion 3\n"
    "  (\"help\" lists the commands) and prints the answer. Without words, sends\n"
    "  each line of standard input. --complete prints the completions of word\n"
    "  <index> of the command (0: the command's name).\n"
    "  Exit status: 0 answered, 1 an \"Error\" answer, 2 no console, 3 no answer in time.\n";

/** Sends one line; prints the answer (or what went wrong); the exit status. */
int Ask(Corvane::IPC::IPCClient& client, const std::string& line)
{
    using Corvane::IPC::IPCErrorCode;
    // Stays empty when the request itself fails, so the status then depends on the error code
    // alone.
    std::string answer;
    IPCErrorCode result = client.Request(line, true);
    if (result.IsSuccess())
        result = client.WaitReply(answer);
    const int status = Corvane::Tools::ExitCodeFor(result, answer);
    // An answer starting with "Error" also takes this branch: it goes to standard output like any
    // other answer, and only the status of 1 tells it apart.
    if (result.IsSuccess())
    {
        std::cout << answer;
        if (!answer.empty() && answer.back() != '\n')
            std::cout << '\n';
        // Flushed per answer so that a program reading through a pipe gets each one before the
        // next line is sent.
        std::cout.flush();
    }
    else if (status == 2)
        std::cerr << "trellion_console: no console to talk to (the standalone application opens it)\n";
    else if (status == 3)
        std::cerr << "trellion_console: no answer in time\n";
    else
        std::cerr << "trellion_console: " << IPCErrorCode::Name(result.code) << "\n";
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    const Corvane::Tools::ConsoleArguments arguments =
        Corvane::Tools::ParseConsoleArguments(std::vector<std::string>(argv + 1, argv + argc));
    // Help wins over a parse error: "--help --complete x" prints the usage and exits with 0.
    if (arguments.help)
    {
        std::cout << kUsage;
        return 0;
    }
    if (!arguments.error.empty())
    {
        std::cerr << "trellion_console: " << arguments.error << "\n" << kUsage;
        return 1;
    }

    // Notifications go to standard error, which keeps standard output to the answers.
    Corvane::IPC::IPCClient client("trellion_console",
                                   [](const std::string& notification) { std::cerr << notification << "\n"; });
    if (!arguments.words.empty())
    {
        std::string line = Corvane::Tools::JoinWords(arguments.words);
        // Added after JoinWords so that it is neither quoted nor escaped: "--complete 1 set Cu"
        // sends "set Cu --complete 1".
        if (arguments.completeIndex)
            line += " --complete " + std::to_string(*arguments.completeIndex);
        return Ask(client, line);
    }

    // Stays 0 when the input is empty or holds only empty lines.
    int status = 0;
    for (std::string line; std::getline(std::cin, line);)
    {
        if (line.empty())
            continue;
        const int answered = Ask(client, line);
        // Without a console or a timely answer the remaining lines are not sent. An "Error" answer
        // (1) does not stop the loop.
        if (answered >= 2)
            return answered;
        // Keeps the worst status so far: answers of 0, 1, 0 end in 1, so a later success does not
        // hide an earlier error.
        status = std::max(status, answered);
    }
    return status;
}
