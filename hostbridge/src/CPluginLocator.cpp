/*
 * Builds a list of absolute module paths and picks the first one that passes two checks: it opens
 * as a regular file, and its owner and write permissions, with those of its folders, are
 * acceptable. Select runs the checks in that order for each path and logs the reason for a
 * refusal. No state is kept between calls, so the file system is examined afresh each time.
 */
#include "hostbridge/src/CPluginLocator.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/KnownFolders.h"
#include "basictools/resources/ModulePaths.h"
#include "hostbridge/src/HostBridgeConstants.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace Corvane::HostBridge
{

namespace
{
constexpr const char* kFakeHost = "fakehost";

/** Owned by root or this user, and writable by no other user. */
bool IsSafeEntry(const std::string& path, bool folder)
{
    struct stat info
    {
    };
    // stat follows symbolic links, so owner and mode are those of the target. A path that cannot
    // be examined counts as refused.
    if (::stat(path.c_str(), &info) != 0)
        return false;
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        return false;
    // A folder others may write into but whose entries only their owners can
    // rename or remove (the sticky bit) cannot have the bundle replaced.
    const bool sticky = folder && (info.st_mode & S_ISVTX) != 0;
    // A folder with mode 1777 passes this test and one with 0777 does not; for a file the sticky
    // bit is ignored.
    if ((info.st_mode & S_IWOTH) != 0 && !sticky)
        return false;
    // Group write is only harmless for the user's own group and root's.
    if ((info.st_mode & S_IWGRP) != 0 && !sticky && info.st_gid != 0 && info.st_gid != ::getegid())
        return false;
    return true;
}
} // namespace

std::string CPluginLocator::LibraryInBundle(const std::string& bundleFolder)
{
    return bundleFolder + "/Contents/" + kBundleArchitecture + "/" + kPluginBundleName + ".so";
}

std::vector<std::string> CPluginLocator::StandardCandidates()
{
    const std::string bundle = std::string(kPluginBundleName) + ".vst3";
    std::vector<std::string> folders;
    const std::string module = GetCurrentBinaryPath();
    if (!module.empty())
        folders.push_back(std::filesystem::path(module).parent_path().string());
    const std::string home = GetHomeFolder();
    if (!home.empty())
        folders.push_back(home + "/.vst3");
    folders.push_back("/usr/local/lib/vst3");
    folders.push_back("/usr/lib/vst3");

    std::vector<std::string> candidates;
    // A relative HOME such as "home" would give "home/.vst3", which depends on the working
    // directory, so it is dropped here.
    for (const std::string& folder : folders)
        if (!folder.empty() && folder[0] == '/')
            candidates.push_back(LibraryInBundle(folder + "/" + bundle));
    return candidates;
}

bool CPluginLocator::CanOpenForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    // open also succeeds on a folder with O_RDONLY, so the file type has to be checked as well.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

bool CPluginLocator::IsTrusted(const std::string& path)
{
    if (!IsSafeEntry(path, false))
        return false;
    // Inside a bundle: its folders and the one holding it; otherwise the file's folder.
    const std::filesystem::path file(path);
    // For /usr/lib/vst3/trellion_plugin.vst3/Contents/<arch>/x.so the upward search stops at the
    // bundle and holder becomes /usr/lib/vst3. A folder named just ".vst3" has no extension in
    // std::filesystem, so it is not taken for a bundle.
    std::filesystem::path holder = file.parent_path();
    for (std::filesystem::path folder = file.parent_path(); !folder.empty() && folder != folder.root_path();
         folder = folder.parent_path())
        if (folder.extension() == ".vst3")
        {
            holder = folder.parent_path();
            break;
        }
    for (std::filesystem::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path())
    {
        // Checked before the stop test below, so the holder itself is included.
        if (!IsSafeEntry(folder.string(), true))
            return false;
        if (folder == holder || folder == folder.root_path())
            break;
    }
    return true;
}

std::string CPluginLocator::Select(const std::vector<std::string>& candidates)
{
    for (const std::string& candidate : candidates)
    {
        if (candidate.empty() || candidate[0] != '/' || !CanOpenForReading(candidate))
        {
            CLOG(kFakeHost, CLog::kWarning, "VST file not found on ", candidate);
            continue;
        }
        if (!IsTrusted(candidate))
        {
            CLOG(kFakeHost, CLog::kWarning, "VST file refused (writable by other users): ", candidate);
            continue;
        }
        return candidate;
    }
    return {};
}

} // namespace Corvane::HostBridge
