#include "basictools/resources/KnownFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace Corvane
{

namespace
{
std::string AbsoluteEnvironmentValue(const char* variable)
{
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/')
        return "";
    std::string text(value);
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string HomeFromPasswordDatabase()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr || result->pw_dir[0] != '/')
        return "";
    return result->pw_dir;
}
} // namespace

std::string GetHomeFolder()
{
    std::string home = AbsoluteEnvironmentValue("HOME");
    if (home.empty())
        home = HomeFromPasswordDatabase();
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

std::string GetUserBaseFolder(const char* variable, const char* fallback)
{
    std::string folder = AbsoluteEnvironmentValue(variable);
    if (!folder.empty())
        return folder;
    const std::string home = GetHomeFolder();
    return home.empty() ? std::string() : home + fallback;
}

bool GetKnownFolderPath(KnownFolder folder, std::string& out)
{
    std::string path;
    switch (folder)
    {
    case KnownFolder::Desktop:
        path = GetUserBaseFolder("XDG_DESKTOP_DIR", "/Desktop");
        break;
    }
    if (path.empty())
        return false;
    out = path;
    return true;
}

std::string GetKnownFolderPath(KnownFolder folder)
{
    std::string path;
    GetKnownFolderPath(folder, path);
    return path;
}

} // namespace Corvane
