// The program's own connect(): counts the attempts to reach an X display and
// hands every call on to the C library's.

#include "plugin/tests/DisplayConnectionCounter.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string_view>

namespace
{
// A connect() defined in the program sorts the address it is given, adds one to a process-wide
// atomic when the address looks like an X display's, and then forwards the call unchanged. The
// count goes up before the forwarding, so a refused attempt counts as well. Nothing sets the
// counter back, so callers compare two readings.
std::atomic<long> gDisplayConnections{0};

constexpr std::string_view kDisplaySocketPrefix = "/tmp/.X11-unix/X";
constexpr unsigned kFirstDisplayPort = 6000;
constexpr unsigned kDisplayPorts = 64;

bool IsDisplayPort(unsigned port)
{
    // X display n uses TCP port 6000 + n, so displays 0 to 63 match: 6063 counts, 6064 does not.
    return port >= kFirstDisplayPort && port < kFirstDisplayPort + kDisplayPorts;
}

bool IsDisplayAddress(const sockaddr* address, socklen_t length)
{
    if (address == nullptr)
        return false;
    switch (address->sa_family)
    {
    case AF_UNIX:
    {
        const std::size_t pathOffset = offsetof(sockaddr_un, sun_path);
        // An unnamed local socket's address ends where sun_path begins. Past this check the view
        // holds at least one character, which front() needs.
        if (length <= pathOffset)
            return false;
        const auto* local = reinterpret_cast<const sockaddr_un*>(address);
        // The path may lack a terminating zero, so its size comes from length, capped at the
        // array.
        std::string_view path(local->sun_path, std::min<std::size_t>(length - pathOffset, sizeof local->sun_path));
        if (path.front() == '\0')
            path.remove_prefix(1); // abstract
        return path.substr(0, kDisplaySocketPrefix.size()) == kDisplaySocketPrefix;
    }
    case AF_INET:
        return length >= sizeof(sockaddr_in) &&
               IsDisplayPort(ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port));
    case AF_INET6:
        return length >= sizeof(sockaddr_in6) &&
               IsDisplayPort(ntohs(reinterpret_cast<const sockaddr_in6*>(address)->sin6_port));
    default:
        return false;
    }
}
} // namespace

// Exported (the program builds with hidden symbols), so that libraries bind to it.
extern "C" __attribute__((visibility("default"))) int connect(int fd, const sockaddr* address, socklen_t length)
{
    if (IsDisplayAddress(address, length))
        ++gDisplayConnections;
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    // RTLD_NEXT skips this definition; calling connect by name here would recurse.
    static const auto next = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
    return next(fd, address, length);
}

namespace Corvane::Test
{

long CountedDisplayConnections()
{
    return gDisplayConnections.load();
}

} // namespace Corvane::Test
