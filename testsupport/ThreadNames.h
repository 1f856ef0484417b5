#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace Corvane::Test
{

/** The threads of this process with that name (as the system keeps it: 15
    bytes at most), found whatever other threads come and go. A thread that
    was just joined may still be listed for a moment: wait for a count to
    drop with WaitUntil. */
inline std::size_t CountThreadsNamed(const std::string& name)
{
    std::size_t count = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec))
    {
        std::ifstream comm(task.path() / "comm");
        std::string taskName;
        if (std::getline(comm, taskName) && taskName == name.substr(0, 15))
            ++count;
    }
    return count;
}

} // namespace Corvane::Test
