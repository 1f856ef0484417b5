/*
 * Turns command-line arguments into a request, the request's words into one command line, and the
 * outcome of asking into an exit status. The functions share no state and do no input or output,
 * so a caller chains them: parse, join, send, then map the result. Bad arguments are reported
 * through the error field, which the caller has to check before using the rest.
 */
#include "tools/trellion_console/ConsoleArguments.h"

#include <cstdlib>

namespace Corvane::Tools
{

ConsoleArguments ParseConsoleArguments(const std::vector<std::string>& arguments)
{
    ConsoleArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h")
        {
            parsed.help = true;
            continue;
        }
        if (argument == "--complete")
        {
            char* end = nullptr;
            const long index = i + 1 < arguments.size() ? std::strtol(arguments[i + 1].c_str(), &end, 10) : -1;
            // The missing-word test comes first because end is still null in that case. The empty
            // test is needed since strtol reads "" as 0 with nothing left over; "1x" stops at the
            // x and is refused.
            if (i + 1 >= arguments.size() || *end != '\0' || arguments[i + 1].empty() || index < 0 || index > 1000)
            {
                parsed.error = "--complete needs the index of the word to complete";
                return parsed;
            }
            parsed.completeIndex = static_cast<int>(index);
            ++i;
            continue;
        }
        parsed.words.push_back(argument);
    }
    // Checked after the loop because the words may come after the index.
    if (parsed.completeIndex && parsed.words.empty())
        parsed.error = "--complete needs the words of a command";
    return parsed;
}

std::string JoinWords(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words)
    {
        // An empty first word has already left two quotes in the line, so the next word still gets
        // its separator.
        if (!line.empty())
            line += ' ';
        const bool quoted = word.empty() || word.find(' ') != std::string::npos;
        if (quoted)
            line += '"';
        for (const char c : word)
        {
            if (c == '\\' || c == '"')
                line += '\\';
            if (c == '\n')
                line += "\\n";
            else
                line += c;
        }
        if (quoted)
            line += '"';
    }
    return line;
}

int ExitCodeFor(const IPC::IPCErrorCode& result, const std::string& answer)
{
    switch (result.code)
    {
    case IPC::IPCErrorCode::Success: return answer.rfind("Error", 0) == 0 ? 1 : 0;
    case IPC::IPCErrorCode::ConnectionFailed: return 2;
    case IPC::IPCErrorCode::Timeout: return 3;
    default: return 1;
    }
}

} // namespace Corvane::Tools
