/*
 * Runs real servers and clients over local sockets to check who can connect, which folder is used
 * and what happens when the socket path is already taken. SocketFolders points the environment at
 * temporary folders and has to exist before a server or client resolves its path. AnsweringServer
 * starts in its constructor and counts handled requests, while Ask makes one complete request and
 * turns the outcome into a string. Results that may come from a server's own thread are awaited
 * with WaitUntil.
 */
#include "ipc/LocalSocketClient.h"
#include "ipc/LocalSocketServer.h"
#include "ipc/tests/IpcTestSupport.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/UnprivilegedScope.h"
#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <string>

namespace Corvane::IPC::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;
using Corvane::Test::WaitUntil;

constexpr const char* kAccessServer = "access.server";

/** A server that answers "ok" and counts what reached its handler. */
class AnsweringServer
{
public:
    explicit AnsweringServer(PeerCredentialReader credentials = &SocketEndpoint::ReadPeerUid) : mServer(kAccessServer)
    {
        // Set before Start, so the very first client is already judged by this reader. The result
        // of Start is not asserted, because some tests build a server that cannot listen at first.
        mServer.SetPeerCredentialReader(std::move(credentials));
        mServer.Start([this](const auto& session, const std::string&, bool) {
            ++mHandled;
            session->Reply("ok");
        });
    }
    LocalSocketServer& operator*() { return mServer; }
    LocalSocketServer* operator->() { return &mServer; }
    int Handled() const { return mHandled.load(); }

private:
    // Declared before the server so that it is destroyed after it, since the server's handler
    // increments it.
    std::atomic<int> mHandled{0};
    LocalSocketServer mServer;
};

// Gives the answer, or the name of the error code if the request or the wait failed, so one
// comparison covers both outcomes. Each call uses a new client and thus a new connection.
std::string Ask(const std::string& text = "x")
{
    LocalSocketClient client("tool", kAccessServer, nullptr, 10000, false);
    if (const IPCErrorCode result = client.Request(text, true); !result.IsSuccess())
        return IPCErrorCode::Name(result.code);
    std::string answer;
    const IPCErrorCode result = client.WaitReply(answer);
    return result.IsSuccess() ? answer : IPCErrorCode::Name(result.code);
}

mode_t ModeOf(const std::string& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    // Keeps the permission, set-id and sticky bits and drops the file type, so the result can be
    // compared with a plain mode such as 0600.
    return info.st_mode & 07777;
}

TEST(SocketAccess, RefusesAClientOfAnotherUserUnreadThenServesTheUser)
{
    SocketFolders folders;
    CapturingLogSink log;
    std::atomic<int> accepted{0};
    const uid_t me = ::geteuid();
    // The first connection is reported as coming from another user id, and later ones get their
    // real id. This plays a foreign client without needing a second account.
    AnsweringServer server([&](int socket) -> std::optional<uid_t> {
        return accepted++ == 0 ? me + 1 : *SocketEndpoint::ReadPeerUid(socket);
    });

    RawClient stranger(server->GetEndpointPath());
    stranger.WriteMessage("source:x\nreply:1\nmessage:set Cutoff 1");
    EXPECT_TRUE(stranger.IsClosedByServer());
    // Read without waiting, so the server has to log the refusal before it closes the connection.
    EXPECT_TRUE(log.Contains("IPC: refused a client of user " + std::to_string(me + 1) + " on access.server"));
    EXPECT_EQ(Ask(), "ok");
    // Only the request from Ask was counted, so the stranger's complete message never reached the
    // handler.
    EXPECT_EQ(server.Handled(), 1);

    // The socket is the user's alone, in a folder of the user's alone.
    EXPECT_EQ(server->GetEndpointPath(), folders.Runtime().Path() + "/Corvane.access.server");
    EXPECT_EQ(ModeOf(server->GetEndpointPath()), 0600u);
    EXPECT_EQ(ModeOf(folders.Runtime().Path()), 0700u);

    // The client checks its server alike.
    LocalSocketClient wary("tool", kAccessServer, nullptr, 10000, false, [&](int) { return std::optional<uid_t>(me + 1); });
    EXPECT_EQ(wary.Connect().code, IPCErrorCode::ConnectionFailed);
}

TEST(SocketAccess, AnotherUserCannotReachTheSocket)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching to another user needs root; the folder and socket modes are checked elsewhere";
    SocketFolders folders;
    AnsweringServer server;
    const std::string path = server->GetEndpointPath();
    const pid_t child = ::fork();
    // The child leaves through _exit, so the copies of the server, the folders and the test
    // framework it got from fork are not torn down there. Exit code 0 means that it could not
    // connect.
    if (child == 0)
    {
        Corvane::Test::UnprivilegedScope nobody;
        const int socket = ConnectTo(path);
        ::_exit(socket >= 0 ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED comes first because a child killed by a signal has no exit code to read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process of user 65534 connected";
    EXPECT_EQ(server.Handled(), 0);
}

TEST(SocketAccess, AGroupWritableRuntimeFolderGivesWayToThePrivateFallback)
{
    SocketFolders folders;
    // Group permissions make IsPrivateFolder refuse the runtime folder, so ResolveFolder moves on
    // to the data folder.
    ASSERT_EQ(::chmod(folders.Runtime().Path().c_str(), 0770), 0);
    AnsweringServer server;
    const std::string fallback = folders.Data().Path() + "/Corvane/run";
    EXPECT_EQ(server->GetEndpointPath(), fallback + "/Corvane.access.server");
    EXPECT_EQ(ModeOf(fallback), 0700u);
    EXPECT_EQ(Ask(), "ok");

    // A fallback folder someone widened is refused, not repaired.
    server->Stop();
    ASSERT_EQ(::chmod(fallback.c_str(), 0755), 0);
    // Even with create set, mkdir reports that the folder exists and its mode stays 0755, so the
    // check after it refuses the folder and the path is empty.
    EXPECT_EQ(SocketEndpoint::PathFor(kAccessServer, true), "");
}

TEST(SocketAccess, AClientWhoseHomeCannotBeReadFindsNoServerInsteadOfAborting)
{
    SocketFolders folders;
    ASSERT_EQ(::chmod(folders.Runtime().Path().c_str(), 0770), 0); // the fallback below the home is used
    // Mode 0 does not stop root, so the lookups below run inside an UnprivilegedScope.
    ASSERT_EQ(::chmod(folders.Data().Path().c_str(), 0), 0);
    // A value PathFor does not return here, so the final check can tell an empty result from a
    // call that threw before the assignment.
    std::string path = "unset";
    {
        Corvane::Test::UnprivilegedScope nobody;
        EXPECT_NO_THROW(path = SocketEndpoint::PathFor(kAccessServer, false));
        EXPECT_EQ(Ask(), IPCErrorCode::Name(IPCErrorCode::ConnectionFailed));
    }
    ::chmod(folders.Data().Path().c_str(), 0700);
    EXPECT_EQ(path, "");
}

TEST(SocketAccess, LeavesAFileAtTheSocketPathAlone)
{
    SocketFolders folders;
    CapturingLogSink log;
    // A regular file where the socket should go. The server must neither delete nor overwrite it,
    // as its content is compared at the end.
    const std::string path = folders.Runtime().WriteFile("Corvane.access.server", "keep me");
    AnsweringServer server;
    ASSERT_TRUE(WaitUntil([&] { return log.Contains("IPC: endpoint refused: " + path); }));
    EXPECT_FALSE(server->IsListening());
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(path), "keep me");
}

TEST(SocketAccess, ReplacesADeadSocketAndTakesOverFromAStoppedServer)
{
    SocketFolders folders;
    CapturingLogSink log;
    const std::string path = SocketEndpoint::PathFor(kAccessServer, true);
    {
        // A socket whose server died without removing it.
        const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies the terminating zero too. PathFor limits the path to 107 bytes, so this fits in
        // sun_path.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // Binding creates the socket file, and closing the descriptor does not remove it. What
        // remains is a path that nobody listens on.
        ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(dead);
    }
    // Held by pointer so that the test can end this server while the second one is still alive.
    auto first = std::make_unique<AnsweringServer>();
    EXPECT_TRUE((*first)->IsListening());
    EXPECT_EQ(Ask(), "ok");

    AnsweringServer second;
    ASSERT_TRUE(WaitUntil([&] { return log.Contains("IPC: endpoint in use: " + path); }));
    EXPECT_FALSE(second->IsListening());
    first.reset();
    // Start is not called again: the second server has to notice by itself that the path has
    // become free.
    ASSERT_TRUE(WaitUntil([&] { return second->IsListening(); }));
    EXPECT_EQ(Ask(), "ok");
    // The second server handled exactly the last request. The earlier one was answered by the
    // first server.
    EXPECT_EQ(second.Handled(), 1);
}

} // namespace
} // namespace Corvane::IPC::Test
