#include "basictools/path/CaseChecker.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"

#include <filesystem>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

/** Walks the path from its root. A case-sensitive file system cannot make
    a wrong-case path canonical, so the path is only made absolute and
    lexically normal, and each folder reached is listed. */
void CheckPathCase(const std::string& path)
{
    const fs::path absolute = fs::absolute(fs::path(path)).lexically_normal();
    fs::path reached = absolute.root_path();
    for (const fs::path& component : absolute.relative_path())
    {
        const std::string name = component.string();
        if (name.empty())
            continue; // the trailing "/" of a folder
        std::set<std::string> entries; // name order
        try
        {
            for (FolderEntry& entry : ListFolderEntries(reached.string()))
                entries.insert(std::move(entry.name));
        }
        catch (const std::exception&)
        {
            // Not a folder, or unreadable: nothing below it can be reached.
        }
        std::string found;
        if (entries.count(name) != 0)
            found = name;
        else
            for (const std::string& entry : entries)
                if (EqualIgnoringAsciiCase(entry, name))
                {
                    found = entry;
                    break;
                }
        reached /= component;
        if (found.empty())
            CORVANE_THROW("Internal error: path doesn't exist: " + reached.string());
        if (found != name)
        {
            const std::string message =
                "Path " + reached.string() + " doesn't have the right case: expected " + found;
            CLOG("gui", CLog::kError, message);
            CORVANE_THROW(message);
        }
    }
}
} // namespace

void CaseChecker::Reset()
{
    mCheckedPaths.clear();
}

void CaseChecker::CheckPath(const std::string& path)
{
    if (!mEnabled || mCheckedPaths.count(path) != 0)
        return;
    CheckPathCase(path);
    mCheckedPaths.insert(path);
}

void CaseChecker::SetEnabled(bool on)
{
    mEnabled = on;
    if (!on)
        mCheckedPaths.clear();
}

} // namespace Corvane::JuceCorvaneLib
