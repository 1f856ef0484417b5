#pragma once

#include "ipc/FrameReader.h"
#include "ipc/MessageFormat.h"
#include "ipc/SocketEndpoint.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace Corvane::IPC::Test
{

/** Sets an environment variable while alive, then restores it. */
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (mOld)
            ::setenv(mName, mOld->c_str(), 1);
        else
            ::unsetenv(mName);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};

/** A private runtime folder and data folder for the sockets of one test. */
class SocketFolders
{
public:
    SocketFolders()
        : mRuntime("XDG_RUNTIME_DIR", mRuntimeFolder.Path()), mData("XDG_DATA_HOME", mDataFolder.Path())
    {
    }
    const Corvane::Test::TempFolder& Runtime() const { return mRuntimeFolder; }
    const Corvane::Test::TempFolder& Data() const { return mDataFolder; }

private:
    Corvane::Test::TempFolder mRuntimeFolder;
    Corvane::Test::TempFolder mDataFolder;
    ScopedEnvironment mRuntime;
    ScopedEnvironment mData;
};

/** Connects a socket to a path; -1 when it cannot. */
inline int ConnectTo(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

/** A client that writes raw bytes and reads whole frames, to show what a
    server does with what no well-behaved client sends. */
class RawClient
{
public:
    explicit RawClient(const std::string& path) : mSocket(ConnectTo(path)) {}
    ~RawClient()
    {
        if (mSocket >= 0)
            ::close(mSocket);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool IsConnected() const { return mSocket >= 0; }
    /** False when the server has already closed the connection. */
    bool Write(const std::string& bytes) const
    {
        return ::send(mSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    bool WriteMessage(const std::string& text) const { return Write(EncodeFrame(text)); }
    /** The next frame's text; none when the server closed the connection
        (or nothing came within a generous bound). */
    std::optional<std::string> ReadFrame()
    {
        std::array<char, 65536> chunk;
        std::string text;
        std::uint32_t length = 0;
        for (;;)
        {
            if (mIncoming.Next(text, length) == FrameReader::Status::kFrame)
                return text;
            pollfd descriptor{mSocket, POLLIN, 0};
            if (::poll(&descriptor, 1, 10000) <= 0)
                return std::nullopt;
            const ssize_t received = ::recv(mSocket, chunk.data(), chunk.size(), 0);
            if (received <= 0)
                return std::nullopt;
            mIncoming.Append(chunk.data(), static_cast<std::size_t>(received));
        }
    }
    /** Whether the server closed the connection (nothing more arrives). */
    bool IsClosedByServer() { return !ReadFrame().has_value(); }

private:
    int mSocket;
    FrameReader mIncoming{kMaxServerMessageBytes};
};

} // namespace Corvane::IPC::Test
