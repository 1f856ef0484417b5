/*
 * Takes a snapshot before each test and compares it with one taken after, turning growth into test
 * failures. Breaches in this process come from the ThreadRuleBreaches counter, those of hosted
 * plug-ins from text added to their log files. OnTestStart must run first, since OnTestEnd
 * subtracts what it stored. AllowThreadRuleBreaches sets a flag shared by the whole program that
 * skips both checks until the next test starts.
 */
#include "testsupport/ThreadRuleListener.h"

#include "basictools/thread/ThreadRuleBreaches.h"
#include "testsupport/IsolatedEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

namespace Corvane::Test
{

namespace
{
namespace fs = std::filesystem;

// Matched as a plain substring, so if the logged wording changes, the log check finds nothing and
// passes.
constexpr const char* kBreachText = "GUI called off the message thread";
bool gAllowed = false;

/** The user data folders the program and the plug-ins it loads log below:
    the isolated home's and, when a test pointed it elsewhere, the current one. */
std::set<std::string> DataFolders()
{
    // A set, so a folder reached both ways under the same spelling is scanned once.
    std::set<std::string> folders;
    if (!IsolatedEnvironment::HomePath().empty())
        folders.insert(IsolatedEnvironment::HomePath() + "/.local/share");
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        folders.insert(data);
    return folders;
}

/** The lines with a breach in the file from offset on. */
std::vector<std::string> BreachLines(const std::string& path, std::uintmax_t offset)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    // Skips what was there at the start of the test. A file that cannot be opened yields no lines.
    in.seekg(static_cast<std::streamoff>(offset));
    for (std::string line; std::getline(in, line);)
        if (line.find(kBreachText) != std::string::npos)
            lines.push_back(line);
    return lines;
}
} // namespace

void AllowThreadRuleBreaches()
{
    gAllowed = true;
}

std::map<std::string, std::uintmax_t> ThreadRuleListener::LogSizes()
{
    std::map<std::string, std::uintmax_t> sizes;
    for (const std::string& folder : DataFolders())
    {
        std::error_code error;
        const fs::path root = fs::path(folder) / "Corvane";
        if (!fs::is_directory(root, error))
            continue;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error))
        {
            // Entries directly below the root have depth 0, so a/b/c/d/x.log is still listed,
            // while a directory at depth 4 is not entered.
            if (it.depth() > 3)
                it.disable_recursion_pending();
            if (it->is_regular_file(error) && it->path().extension() == ".log")
                sizes[it->path().string()] = it->file_size(error);
        }
    }
    return sizes;
}

void ThreadRuleListener::OnTestStart(const ::testing::TestInfo&)
{
    // Reset here, so a permission lasts for one test and must be asked for inside its body or
    // fixture set-up.
    gAllowed = false;
    mBreachesAtStart = ThreadRuleBreaches::GetCount();
    mLogSizesAtStart = LogSizes();
}

void ThreadRuleListener::OnTestEnd(const ::testing::TestInfo&)
{
    if (gAllowed)
        return;
    const std::int64_t breaches = ThreadRuleBreaches::GetCount() - mBreachesAtStart;
    if (breaches > 0)
        ADD_FAILURE() << breaches << " GUI call(s) off the message thread in this test, the last: "
                      << ThreadRuleBreaches::GetLast();
    for (const auto& [path, size] : LogSizes())
    {
        const auto start = mLogSizesAtStart.find(path);
        // A log that grew from 500 to 800 bytes is read from 500. One that is new, or shrank from
        // 500 to 200 because it was started afresh, is read from 0.
        const std::uintmax_t offset = start != mLogSizesAtStart.end() && start->second <= size ? start->second : 0;
        const std::vector<std::string> lines = BreachLines(path, offset);
        if (!lines.empty())
            ADD_FAILURE() << lines.size() << " GUI call(s) off the message thread logged in " << path
                          << " during this test, the first:\n"
                          << lines.front();
    }
}

} // namespace Corvane::Test
