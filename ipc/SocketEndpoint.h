#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Corvane::IPC
{

/** The user id of the process at the other end of a connected socket, or
    none when the system cannot tell. */
using PeerCredentialReader = std::function<std::optional<uid_t>(int socket)>;

/** Where the local sockets of the user's servers live, and who may be at the
    other end of them.

    The folder is $XDG_RUNTIME_DIR when it is an absolute path to a folder of
    the user without group or other permissions; otherwise the "run" folder
    of the user's data root, made with mode 0700 (one of another owner or
    with a wider mode is refused). A server's socket is that folder +
    "/Corvane." + the server's name. */
class SocketEndpoint
{
public:
    /** sockaddr_un keeps 107 bytes and the terminating zero. */
    static constexpr std::size_t kMaxPathBytes = 107;
    static constexpr const char* kNamePrefix = "Corvane.";

    /** The folder, without a trailing "/"; "" (logged) when none qualifies.
        With `create` the fallback folder is made when missing. */
    static std::string ResolveFolder(bool create);
    /** The socket path of a server; "" (logged) when the name could leave
        the folder ("/" or a zero byte in it), when no folder qualifies, or
        when the path is longer than kMaxPathBytes ("IPC: socket path too
        long: <path>"). */
    static std::string PathFor(const std::string& serverName, bool create);

    /** Reads SO_PEERCRED. */
    static std::optional<uid_t> ReadPeerUid(int socket);
    /** Whether the folder is a real folder (not a link) of the calling
        process's user, closed to group and others. */
    static bool IsPrivateFolder(const std::string& folder);
};

} // namespace Corvane::IPC
