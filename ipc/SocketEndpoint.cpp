/*
 * Finds the folder for the user's server sockets, builds socket paths in it and reads who is at
 * the other end of a connection. PathFor checks the name, then asks ResolveFolder, which accepts a
 * folder only after IsPrivateFolder has looked at it. Failures come back as an empty string or no
 * value, so callers must test the result before using it. Nothing is cached: each call reads the
 * environment and the file system again.
 */
#include "ipc/SocketEndpoint.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Corvane::IPC
{

namespace
{
constexpr const char* kCategory = "rco";

// With a trailing "/", lstat would follow a symbolic link to its target, and IsPrivateFolder could
// no longer tell a link from a folder. A lone "/" is kept.
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

bool SocketEndpoint::IsPrivateFolder(const std::string& folder)
{
    struct stat info
    {
    };
    if (::lstat(folder.c_str(), &info) != 0)
        return false;
    // The mask 077 covers the permission bits of group and others: 0700 passes, while 0770 and
    // 0755 do not.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::string SocketEndpoint::ResolveFolder(bool create)
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    {
        const std::string folder = WithoutTrailingSlash(runtime);
        if (IsPrivateFolder(folder))
            return folder;
    }

    const std::string root = Resources::GetUserDataRoot();
    if (root.empty())
    {
        CLOG(kCategory, CLog::kError, "IPC: no folder for the local sockets (no home folder)");
        return {};
    }
    const std::string folder = root + "run";
    if (create)
    {
        std::error_code error;
        // The error is not looked at here, because a root that could not be made also makes the
        // mkdir below fail, which is logged.
        std::filesystem::create_directories(root, error);
        // An existing entry is accepted for now, whatever it is. The IsPrivateFolder check below
        // decides whether it may be used.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        {
            CLOG(kCategory, CLog::kError, "IPC: cannot create the socket folder ", folder, ": ", std::strerror(errno));
            return {};
        }
    }
    if (!IsPrivateFolder(folder))
    {
        // A missing folder is no error for a client: no server made it. A
        // home that cannot be read answers like a missing one.
        std::error_code error;
        if (create || std::filesystem::exists(folder, error))
            CLOG(kCategory, CLog::kError, "IPC: socket folder refused: ", folder);
        return {};
    }
    return folder;
}

std::string SocketEndpoint::PathFor(const std::string& serverName, bool create)
{
    if (serverName.empty() || serverName.find('/') != std::string::npos ||
        serverName.find('\0') != std::string::npos)
    {
        CLOG(kCategory, CLog::kError, "IPC: bad server name: ", serverName);
        return {};
    }
    const std::string folder = ResolveFolder(create);
    if (folder.empty())
        return {};
    std::string path = folder + "/" + kNamePrefix + serverName;
    // The size leaves out the terminating zero. With the folder "/run/user/1000", 14 + 1 + 8 bytes
    // are taken, which leaves 84 for the server's name.
    if (path.size() > kMaxPathBytes)
    {
        CLOG(kCategory, CLog::kError, "IPC: socket path too long: ", path);
        return {};
    }
    return path;
}

std::optional<uid_t> SocketEndpoint::ReadPeerUid(int socket)
{
    struct ucred credentials
    {
    };
    socklen_t size = sizeof(credentials);
    // The kernel writes back how many bytes it filled in, and a different size is treated as no
    // answer.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

} // namespace Corvane::IPC
