/*
 * Runs a real LocalSocketServer under a test fixture and keeps what it hands to its handler, so
 * that tests can talk to it through sockets and then look at what arrived. SetUp starts the
 * server; Handle makes its replies and adds an entry under mMutex, and Messages, Count and
 * LastSession read that state under the same lock. The server's clock is mEpoch plus mClockMs, so
 * its time passes only when a test adds to mClockMs.
 */
#pragma once

#include "ipc/LocalSocketServer.h"
#include "ipc/tests/IpcTestSupport.h"
#include "testsupport/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::IPC::Test
{

/** What the handler was given, and what its two Reply calls answered. */
struct Received
{
    std::string body;
    bool reply = false;
    std::string source;
    std::int64_t id = 0;
    bool remote = false;
    bool firstReply = false;
    bool secondReply = false;
};

/** A server in private folders with a recording handler that answers
    "ok:" + body when asked to, and a clock the test moves. */
class ServerTest : public ::testing::Test
{
protected:
    static constexpr const char* kName = "test.server";

    void SetUp() override
    {
        mServer = MakeServer();
        ASSERT_TRUE(mServer->Start([this](const auto& session, const std::string& body, bool reply) {
            Handle(session, body, reply);
        }));
        ASSERT_TRUE(mServer->IsListening());
    }

    std::unique_ptr<LocalSocketServer> MakeServer()
    {
        auto server = std::make_unique<LocalSocketServer>(kName);
        // The lambda reads members of the fixture, so the server must not outlive it. With
        // mClockMs at 5000 the server sees mEpoch plus five seconds.
        server->SetClock([this] { return mEpoch + std::chrono::milliseconds(mClockMs.load()); });
        return server;
    }

    void Handle(const std::shared_ptr<IMessageServer::Session>& session, const std::string& body, bool reply)
    {
        Received received{body, reply, session->GetSource(), session->GetId(), session->IsRemote()};
        if (mAnswers)
        {
            received.firstReply = session->Reply("ok:" + body);
            // Tries a second answer to the same message; both results are kept for the test to
            // check.
            received.secondReply = session->Reply("again");
        }
        std::lock_guard<std::mutex> lock(mMutex);
        mReceived.push_back(received);
        mLastSession = session;
    }

    std::shared_ptr<IMessageServer::Session> LastSession()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLastSession;
    }

    std::vector<Received> Messages()
    {
        // The caller gets a copy and can check it without the lock while the handler goes on
        // adding.
        std::lock_guard<std::mutex> lock(mMutex);
        return mReceived;
    }
    std::size_t Count() { return Messages().size(); }
    std::string Path() const { return mServer->GetEndpointPath(); }
    /** A full round trip: everything sent earlier by other clients has been read. */
    void RoundTrip()
    {
        RawClient client(Path());
        ASSERT_TRUE(client.WriteMessage("source:probe\nreply:1\nmessage:probe"));
        // Needs mAnswers to be true. The probe is recorded like other messages, so a round trip
        // adds one to Count().
        ASSERT_EQ(client.ReadFrame(), "source:test.server\nmessage:ok:probe");
    }

    SocketFolders mFolders;
    const std::chrono::steady_clock::time_point mEpoch = std::chrono::steady_clock::now();
    std::atomic<long long> mClockMs{0};
    std::atomic<bool> mAnswers{true};
    std::mutex mMutex;
    std::vector<Received> mReceived;
    std::shared_ptr<IMessageServer::Session> mLastSession;
    // Declared last and so destroyed first: its handler and clock use the members above.
    std::unique_ptr<LocalSocketServer> mServer;
};

} // namespace Corvane::IPC::Test
