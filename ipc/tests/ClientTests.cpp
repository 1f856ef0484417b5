/*
 * Checks the client side: connecting, one pending request at a time, notifications, size limits,
 * timeouts and the IPCClient facade. Most tests talk to the fixture's LocalSocketServer, whose
 * handler echoes, stays silent or sends a long answer depending on the body and on mSilent. Where
 * the exact order of frames matters, ScriptedServer takes its place under the same name, so the
 * fixture's server is not started in that test. A request is made with Request and collected with
 * WaitReply, and the tests check the error codes when that order is broken.
 */
#include "ipc/IPCClient.h"
#include "ipc/LocalSocketClient.h"
#include "ipc/LocalSocketServer.h"
#include "ipc/tests/IpcTestSupport.h"
#include "testsupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::IPC::Test
{
namespace
{

using Corvane::Test::WaitUntil;

constexpr const char* kName = "client.server";

/** A server that accepts one client, reads one message, then writes the
    frames it was given: what no LocalSocketServer would send in that order. */
class ScriptedServer
{
public:
    // The socket is already listening when the constructor returns, so a client can connect at
    // once even if the thread has not reached accept yet.
    explicit ScriptedServer(std::vector<std::string> frames) : mFrames(std::move(frames))
    {
        const std::string path = SocketEndpoint::PathFor(kName, true);
        mListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        EXPECT_EQ(::bind(mListen, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(mListen, 4), 0);
        mThread = std::thread([this] {
            const int client = ::accept(mListen, nullptr, nullptr);
            if (client < 0)
                return;
            FrameReader reader(kMaxClientMessageBytes);
            std::string text;
            std::uint32_t length = 0;
            char chunk[4096];
            // Next is tried before each read because a message may arrive in several pieces. The
            // loop also ends when the client closes the connection or the read fails.
            while (reader.Next(text, length) != FrameReader::Status::kFrame)
            {
                const ssize_t received = ::recv(client, chunk, sizeof(chunk), 0);
                if (received <= 0)
                    break;
                reader.Append(chunk, static_cast<std::size_t>(received));
            }
            // All frames go out together once the request has been read. MSG_NOSIGNAL turns a
            // vanished client into a failed send instead of a signal that would end the test
            // process.
            for (const std::string& frame : mFrames)
                ::send(client, frame.data(), frame.size(), MSG_NOSIGNAL);
            // Keep the connection until the test ends.
            ::recv(client, chunk, sizeof(chunk), 0);
            ::close(client);
        });
    }
    ~ScriptedServer()
    {
        ::shutdown(mListen, SHUT_RDWR);
        // The shutdown above wakes an accept that never got a client. With a client connected, the
        // thread ends only when that client closes, so a test must declare its client after this
        // server.
        mThread.join();
        ::close(mListen);
    }

private:
    std::vector<std::string> mFrames;
    int mListen = -1;
    std::thread mThread;
};

/** Collects the client's notifications. */
struct Notifications
{
    // May be called from a thread of the client while the test reads the list, hence the lock here
    // and in Bodies.
    void operator()(const std::string& body)
    {
        std::lock_guard<std::mutex> lock(mutex);
        bodies.push_back(body);
    }
    // Returns a copy made under the lock, so the caller can compare it while more notifications
    // arrive.
    std::vector<std::string> Bodies()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return bodies;
    }
    std::mutex mutex;
    std::vector<std::string> bodies;
};

class ClientTest : public ::testing::Test
{
protected:
    /** An echoing server: "ok:" + body, or nothing when silent. */
    void StartServer()
    {
        // The "big:" prefix is tested first and works even when silent: "big:5" is answered with
        // "bbbbb". Other bodies are echoed unless mSilent is set.
        ASSERT_TRUE(mServer.Start([this](const auto& session, const std::string& body, bool) {
            if (body.rfind("big:", 0) == 0)
                session->Reply(std::string(std::stoul(body.substr(4)), 'b'));
            else if (!mSilent)
                session->Reply("ok:" + body);
        }));
    }

    // Declared first, so the environment points at the temporary folders before the server is
    // constructed and until after it is destroyed.
    SocketFolders mFolders;
    std::atomic<bool> mSilent{false};
    LocalSocketServer mServer{kName};
};

TEST_F(ClientTest, WithoutAServerConnectingFailsAtOnce)
{
    LocalSocketClient client("tool", kName, nullptr, 0, false);
    EXPECT_EQ(client.Send("x", true).code, IPCErrorCode::ConnectionFailed);
    EXPECT_EQ(client.Request("x", true).code, IPCErrorCode::ConnectionFailed);
    std::string answer;
    // The failed Request above left nothing pending, so there is no answer to wait for.
    EXPECT_EQ(client.WaitReply(answer).code, IPCErrorCode::NoRequest);
}

TEST_F(ClientTest, OneRequestAtATime)
{
    StartServer();
    LocalSocketClient client("tool", kName, nullptr, 10000, false);
    std::string answer;
    EXPECT_EQ(client.WaitReply(answer).code, IPCErrorCode::NoRequest);
    ASSERT_EQ(client.Request("first", true).code, IPCErrorCode::Success);
    // Until the first answer is collected, both a second request and a one-way message are
    // refused. The refusal does not disturb the pending request, whose own answer still arrives
    // below.
    EXPECT_EQ(client.Request("second", true).code, IPCErrorCode::Busy);
    EXPECT_EQ(client.Send("third", true).code, IPCErrorCode::Busy);
    ASSERT_EQ(client.WaitReply(answer).code, IPCErrorCode::Success);
    EXPECT_EQ(answer, "ok:first");
    // Collecting the answer ends the request, so it cannot be collected twice.
    EXPECT_EQ(client.WaitReply(answer).code, IPCErrorCode::NoRequest);
    // A one-way message leaves no request pending, so the next Request is accepted. The handler
    // calls Reply for this message as well, yet "fourth" must still get its own answer.
    EXPECT_EQ(client.Send("one way", true).code, IPCErrorCode::Success);
    ASSERT_EQ(client.Request("fourth", true).code, IPCErrorCode::Success);
    ASSERT_EQ(client.WaitReply(answer).code, IPCErrorCode::Success);
    EXPECT_EQ(answer, "ok:fourth");
}

TEST_F(ClientTest, ANotificationDuringARequestReachesTheHandlerAndTheAnswerStillArrives)
{
    // Puts one notification before the answer and one after it, so the client has to sort them
    // both during a request and between requests.
    ScriptedServer server({EncodeFrame(ComposeNotification(kName, "n1")), EncodeFrame(ComposeAnswer(kName, "done")),
                           EncodeFrame(ComposeNotification(kName, "n2"))});
    Notifications notifications;
    // Passed by reference because the collector holds a mutex and cannot be copied, and because
    // the test reads this very object afterwards.
    LocalSocketClient client("tool", kName, std::ref(notifications), 10000, false);
    ASSERT_EQ(client.Request("x", true).code, IPCErrorCode::Success);
    std::string answer;
    ASSERT_EQ(client.WaitReply(answer).code, IPCErrorCode::Success);
    EXPECT_EQ(answer, "done");
    // The notification after the answer comes between requests.
    ASSERT_TRUE(WaitUntil([&] { return notifications.Bodies().size() == 2; }));
    EXPECT_EQ(notifications.Bodies(), (std::vector<std::string>{"n1", "n2"}));
}

TEST_F(ClientTest, LongAnswersArriveWholeUpToTheLimit)
{
    StartServer();
    LocalSocketClient client("tool", kName, nullptr, 10000, false);
    std::string answer;
    // Far larger than one read is likely to return, yet below the limit of 16777216 bytes, so the
    // client has to assemble it from many pieces.
    ASSERT_EQ(client.Request("big:3000000", true).code, IPCErrorCode::Success);
    ASSERT_EQ(client.WaitReply(answer).code, IPCErrorCode::Success);
    EXPECT_EQ(answer, std::string(3000000, 'b'));

    // The limit counts the whole message, header lines included. "source:client.server\nmessage:"
    // takes 29 bytes, so a body of 16777188 makes a message of 16777217 bytes, one more than
    // allowed.
    const std::size_t header = ComposeAnswer(kName, "").size();
    ASSERT_EQ(client.Request("big:" + std::to_string(kMaxServerMessageBytes + 1 - header), true).code,
              IPCErrorCode::Success);
    EXPECT_EQ(client.WaitReply(answer).code, IPCErrorCode::Unspecified);
    // The string still held the three million characters of the previous answer, so this shows
    // that the failed wait emptied it.
    EXPECT_EQ(answer, "");
    // The second value tells whether a new connection had to be made. True here means the client
    // gave up the old one after the oversized message.
    EXPECT_EQ(client.EnsureConnected(), std::make_pair(IPCErrorCode(kSuccess), true)) << "the connection was closed";
}

TEST_F(ClientTest, ASilentServerTimesOutAndTheClientReconnects)
{
    StartServer();
    mSilent = true;
    // A short timeout keeps the test quick, as the silent server makes it run out in full.
    LocalSocketClient client("tool", kName, nullptr, 200, false);
    EXPECT_EQ(client.EnsureConnected(), std::make_pair(IPCErrorCode(kSuccess), true));
    // The connection from the line above is still good, so it is reused and the second value is
    // false.
    EXPECT_EQ(client.EnsureConnected(), std::make_pair(IPCErrorCode(kSuccess), false));
    ASSERT_EQ(client.Request("x", false).code, IPCErrorCode::Success);
    std::string answer;
    EXPECT_EQ(client.WaitReply(answer).code, IPCErrorCode::Timeout);
    mSilent = false;
    // The timeout cost the client its connection, so a new one is made. A late answer to "x" could
    // otherwise be taken for the answer to "y".
    EXPECT_EQ(client.EnsureConnected(), std::make_pair(IPCErrorCode(kSuccess), true));
    ASSERT_EQ(client.Request("y", false).code, IPCErrorCode::Success);
    ASSERT_EQ(client.WaitReply(answer).code, IPCErrorCode::Success);
    EXPECT_EQ(answer, "ok:y");
}

TEST_F(ClientTest, TheFacadeAddressesTheConsoleAndNamesItsMessages)
{
    // The list and its mutex are declared before the server, so they outlive the handler that
    // refers to them.
    std::vector<std::string> sources;
    std::mutex mutex;
    LocalSocketServer console(IPCClient::kServerName);
    ASSERT_TRUE(console.Start([&](const auto& session, const std::string& body, bool) {
        {
            // The lock covers only the list and is released before Reply, so the client is never
            // answered while the handler still holds it.
            std::lock_guard<std::mutex> lock(mutex);
            sources.push_back(session->GetSource());
        }
        session->Reply("ok:" + body);
    }));
    IPCClient client("first", nullptr);
    std::string answer;
    ASSERT_EQ(client.Request("a", true).code, IPCErrorCode::Success);
    ASSERT_EQ(client.WaitReply(answer).code, IPCErrorCode::Success);
    // The same client object is renamed between two requests. The handler must see the new name on
    // the second message, so the source cannot be fixed when the client is constructed.
    client.SetName("second");
    ASSERT_EQ(client.Request("b", true).code, IPCErrorCode::Success);
    ASSERT_EQ(client.WaitReply(answer).code, IPCErrorCode::Success);
    EXPECT_EQ(answer, "ok:b");
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(sources, (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace Corvane::IPC::Test
