#pragma once

// Runs one of the repository's check scripts on a tree, as CI does.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace Corvane::Test
{

struct ScriptOutcome
{
    int exitCode = -1;
    std::string output;
};

/** scripts/<script> of this repository over the tree; its exit code and
    everything it printed. */
inline ScriptOutcome RunScript(const std::string& script, const std::string& tree)
{
    const std::string command = "bash '" TRELLION_SOURCE_DIR "/scripts/" + script + "' '" + tree + "' 2>&1";
    ScriptOutcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return outcome;
    std::array<char, 512> buffer{};
    size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        outcome.output.append(buffer.data(), read);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace Corvane::Test
