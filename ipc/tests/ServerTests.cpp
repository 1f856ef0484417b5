/*
 * Drives a running server over its socket and checks what reaches the handler and what the clients
 * get back. RawClient gives control of the exact bytes, down to half a frame, while
 * LocalSocketClient stands in for ordinary clients when the client limit is tested. RoundTrip
 * serves as a barrier before a check, and its probes count as handled messages. Time limits are
 * reached by moving the fixture's clock instead of sleeping.
 */
#include "ipc/LocalSocketClient.h"
#include "ipc/tests/ServerTestSupport.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane::IPC::Test
{
namespace
{

using Corvane::Test::WaitUntil;

TEST_F(ServerTest, HandsMessagesToTheHandlerAndAnswersOnceWhenAsked)
{
    RawClient client(Path());
    ASSERT_TRUE(client.WriteMessage("source:a\nmessage:hi"));
    // The body has blank lines around it and one inside; the expected answer shows that the outer
    // ones are trimmed and the inner one is kept.
    ASSERT_TRUE(client.WriteMessage("source:a\nreply:1\nmessage:\n\nA\n\nB\n"));
    ASSERT_EQ(client.ReadFrame(), "source:test.server\nmessage:ok:A\n\nB");

    const std::vector<Received> received = Messages();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].body, "hi");
    EXPECT_FALSE(received[0].reply);
    EXPECT_EQ(received[0].source, "a");
    EXPECT_TRUE(received[0].remote);
    // The first client of a fresh server gets id 1.
    EXPECT_EQ(received[0].id, 1);
    EXPECT_FALSE(received[0].firstReply) << "no answer was asked for";
    EXPECT_TRUE(received[1].reply);
    EXPECT_TRUE(received[1].firstReply);
    EXPECT_FALSE(received[1].secondReply);
    // Only the one answer was written.
    RoundTrip();
    // Had the second Reply been written, "again" would be read here ahead of the answer to "next".
    ASSERT_TRUE(client.WriteMessage("source:a\nreply:1\nmessage:next"));
    EXPECT_EQ(client.ReadFrame(), "source:test.server\nmessage:ok:next");
}

TEST_F(ServerTest, ClosesASessionOnAMalformedMessageWithoutCallingTheHandler)
{
    // A reply value of 2, a key cut short, an unknown key and an empty message. Every text gets
    // its own client because the server closes the connection.
    for (const std::string text : {"source:a\nreply:2\nmessage:x", "sourc", "source:a\nmsg:x", ""})
    {
        RawClient client(Path());
        ASSERT_TRUE(client.WriteMessage(text));
        EXPECT_TRUE(client.IsClosedByServer()) << text;
    }
    EXPECT_EQ(Count(), 0u);
    RoundTrip();
}

TEST_F(ServerTest, RefusesAMessageOverTheLimitFromItsLength)
{
    Corvane::Test::CapturingLogSink log;
    RawClient largest(Path());
    const std::string prefix = "source:a\nreply:1\nmessage:";
    // Prefix and filler together make exactly 65536 bytes, the largest message accepted: 25 of
    // prefix and 65511 of body.
    ASSERT_TRUE(largest.WriteMessage(prefix + std::string(kMaxClientMessageBytes - prefix.size(), 'x')));
    const auto answer = largest.ReadFrame();
    ASSERT_TRUE(answer.has_value());
    // The answer has 30 + 65511 = 65541 bytes, so the limit holds for what clients send and not
    // for answers.
    EXPECT_EQ(answer->size(), std::string("source:test.server\nmessage:ok:").size() + kMaxClientMessageBytes -
                                  prefix.size());

    RawClient tooLarge(Path());
    // Only the header: the server must not wait for the rest.
    const std::string header = EncodeFrame(std::string(kMaxClientMessageBytes + 1, 'x')).substr(0, kFrameHeaderBytes);
    ASSERT_TRUE(tooLarge.Write(header));
    EXPECT_TRUE(tooLarge.IsClosedByServer());
    EXPECT_TRUE(log.Contains("IPC: message of 65537 bytes refused (limit 65536)"));
    // Only the largest allowed message was handled.
    EXPECT_EQ(Count(), 1u);
}

TEST_F(ServerTest, DropsAnUnfinishedMessageWhenItsClientLeavesOrStaysSilent)
{
    const std::string message = "source:a\nreply:1\nmessage:" + std::string(75, 'x');
    ASSERT_EQ(message.size(), 100u);
    const std::string frame = EncodeFrame(message);
    {
        RawClient leaving(Path());
        ASSERT_TRUE(leaving.Write(frame.substr(0, 40)));
    }
    RawClient silent(Path());
    // 40 bytes cannot complete a message of 100, so the server is left holding a part of it.
    ASSERT_TRUE(silent.Write(frame.substr(0, 40)));
    RoundTrip(); // both partial messages have been read

    // The clock goes to 4999 ms and then to 5000 ms, when the silent client must be closed. The
    // round trip in between makes the server work once at 4999 ms.
    mClockMs += 4999;
    RoundTrip();
    mClockMs += 1;
    EXPECT_TRUE(silent.IsClosedByServer());
    RoundTrip(); // the others are still served
    EXPECT_EQ(Count(), 3u) << "only the probes reached the handler";
}

TEST_F(ServerTest, PostedLocalMessagesComeWithADummySession)
{
    mServer->PostLocalMessage("me", "x");
    // Polling allows for a delivery that comes after PostLocalMessage has returned.
    ASSERT_TRUE(WaitUntil([this] { return Count() == 1; }));
    const Received received = Messages()[0];
    EXPECT_EQ(received.body, "x");
    EXPECT_FALSE(received.reply);
    EXPECT_EQ(received.source, "me");
    // No client stands behind this session, hence id -1, not remote, and a Reply that fails.
    EXPECT_EQ(received.id, -1);
    EXPECT_FALSE(received.remote);
    EXPECT_FALSE(received.firstReply);
}

TEST_F(ServerTest, ServesSixtyFourClientsAndClosesTheNextAtOnce)
{
    std::vector<std::unique_ptr<LocalSocketClient>> clients;
    for (int i = 0; i < 64; ++i)
    {
        clients.push_back(std::make_unique<LocalSocketClient>("c" + std::to_string(i), kName, nullptr, 10000, false));
        ASSERT_EQ(clients.back()->Connect().code, IPCErrorCode::Success);
    }
    // Connect can succeed before the server has counted the client, so the test waits for all 64
    // before it adds one more.
    ASSERT_TRUE(WaitUntil([this] { return mServer->GetClientCount() == 64; }));

    LocalSocketClient extra("extra", kName, nullptr, 10000, false);
    // The socket accepts it; the server closes it before reading anything.
    ASSERT_EQ(extra.Request("x", true).code, IPCErrorCode::Success);
    std::string answer;
    EXPECT_EQ(extra.WaitReply(answer).code, IPCErrorCode::ConnectionFailed);

    // All the questions are sent before the first answer is read, so the clients are served side
    // by side.
    for (auto& client : clients)
        ASSERT_EQ(client->Request("q", false).code, IPCErrorCode::Success);
    for (auto& client : clients)
    {
        ASSERT_EQ(client->WaitReply(answer).code, IPCErrorCode::Success);
        EXPECT_EQ(answer, "ok:q");
    }
    // The extra client was not counted, and none of the 64 was lost to it.
    EXPECT_EQ(mServer->GetClientCount(), 64);
}

TEST_F(ServerTest, KeepsANotificationUntilTheSessionHasAnsweredAndDropsItForAGoneClient)
{
    // Held by pointer so that the test can disconnect it with reset() further down.
    auto client = std::make_unique<RawClient>(Path());
    ASSERT_TRUE(client->WriteMessage("source:a\nmessage:first"));
    ASSERT_TRUE(WaitUntil([this] { return Count() == 1; }));
    const std::shared_ptr<IMessageServer::Session> session = LastSession();
    mServer->SendNotification(session, "n1");
    // After this the server has had a chance to send n1; that it is still pending shows it is held
    // back.
    RoundTrip();
    EXPECT_TRUE(mServer->HasPendingNotifications()) << "the session has not answered yet";

    ASSERT_TRUE(client->WriteMessage("source:a\nreply:1\nmessage:second"));
    EXPECT_EQ(client->ReadFrame(), "source:test.server\nmessage:ok:second");
    EXPECT_EQ(client->ReadFrame(), "source:test.server\nnotif:n1");
    EXPECT_FALSE(mServer->HasPendingNotifications());

    client.reset();
    ASSERT_TRUE(WaitUntil([this] { return mServer->GetClientCount() == 0; }));
    // The test's shared pointer keeps the session object alive after its client has gone; the
    // notification must be discarded, not kept waiting.
    mServer->SendNotification(session, "n2");
    EXPECT_TRUE(WaitUntil([this] { return !mServer->HasPendingNotifications(); }));
}

} // namespace
} // namespace Corvane::IPC::Test
