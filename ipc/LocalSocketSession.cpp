/*
 * Turns the byte stream of one client into messages for the handler and queues answers and
 * notifications as frames. ReadAvailable cuts out frames, Dispatch passes each to the handler,
 * Reply or TryNotify appends to mOutgoing, and WritePending sends as much as the socket takes. The
 * state decides when a notification may go out: a completed write leads to kReady, and the next
 * message leads back to kReading. mMutex covers state and output, since Reply may come from any
 * thread.
 */
#include "ipc/LocalSocketSession.h"

#include "basictools/log/CLog.h"
#include "ipc/MessageFormat.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace Corvane::IPC
{

namespace
{
constexpr const char* kCategory = "rco";
constexpr std::size_t kReadChunk = 64 * 1024;
} // namespace

LocalSocketSession::LocalSocketSession(int socket, std::uint64_t id, std::string serverName)
    : mSocket(socket), mId(id), mServerName(std::move(serverName)), mIncoming(kMaxClientMessageBytes)
{
}

// The descriptor is closed only here, so its number cannot be reused while anyone still holds the
// session.
LocalSocketSession::~LocalSocketSession()
{
    ::close(mSocket);
}

LocalSocketSession::State LocalSocketSession::GetState() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mState;
}

std::string LocalSocketSession::GetSource() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSource;
}

// Accepts one answer per message that expects one; a second call returns false. True means queued,
// not delivered: the server thread does the writing.
bool LocalSocketSession::Reply(const std::string& answer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mReplyExpected || mState == State::kClosed)
        return false;
    mReplyExpected = false;
    QueueLocked(ComposeAnswer(mServerName, answer));
    return true;
}

bool LocalSocketSession::TryNotify(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mState != State::kReady)
        return false;
    QueueLocked(ComposeNotification(mServerName, text));
    return true;
}

void LocalSocketSession::QueueLocked(const std::string& message)
{
    // Cleared only when all is sent; otherwise the frame goes behind the rest. With 40 of 100
    // bytes sent, a 30-byte frame leaves 90 to send from offset 40.
    if (mOutgoingOffset == mOutgoing.size())
    {
        mOutgoing.clear();
        mOutgoingOffset = 0;
    }
    mOutgoing += EncodeFrame(message);
    // Callers have ruled out kClosed under the same lock; otherwise this would reopen a closed
    // session.
    mState = State::kWriting;
}

bool LocalSocketSession::WantsToWrite() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mState != State::kClosed && mOutgoingOffset < mOutgoing.size();
}

void LocalSocketSession::WritePending()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (mState != State::kClosed && mOutgoingOffset < mOutgoing.size())
    {
        // MSG_NOSIGNAL turns a write to a departed client into an error instead of a SIGPIPE.
        const ssize_t written = ::send(mSocket, mOutgoing.data() + mOutgoingOffset,
                                       mOutgoing.size() - mOutgoingOffset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0)
        {
            mOutgoingOffset += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // The state stays kWriting and the offset marks the rest, so the loop asks for POLLOUT and
        // calls again.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The client left: its answer goes nowhere, quietly.
        lock.unlock();
        // Close locks mMutex itself, hence the unlock before it.
        Close();
        return;
    }
    if (mState == State::kWriting)
    {
        mOutgoing.clear();
        mOutgoingOffset = 0;
        mState = State::kReady;
    }
}

void LocalSocketSession::ReadAvailable(const IMessageServer::MessageHandler& handler, TimePoint now)
{
    std::array<char, kReadChunk> chunk;
    while (!IsClosed())
    {
        const ssize_t received = ::recv(mSocket, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (received <= 0)
        {
            Close();
            return;
        }
        mIncoming.Append(chunk.data(), static_cast<std::size_t>(received));
        // Set only when unset, so a client that trickles bytes cannot extend its time.
        if (!mUnfinishedSince)
            mUnfinishedSince = now;

        std::string text;
        std::uint32_t length = 0;
        for (;;)
        {
            const FrameReader::Status status = mIncoming.Next(text, length);
            if (status == FrameReader::Status::kIncomplete)
                break;
            if (status == FrameReader::Status::kTooLarge)
            {
                CLOG(kCategory, CLog::kWarning, "IPC: message of ", length, " bytes refused (limit ",
                     kMaxClientMessageBytes, ")");
                Close();
                return;
            }
            // The finished message ends its count; bytes left behind it belong to the next one,
            // whose time starts now.
            mUnfinishedSince = mIncoming.Buffered() > 0 ? std::optional<TimePoint>(now) : std::nullopt;
            Dispatch(text, handler);
            if (IsClosed())
                return;
            // Sends an answer given inside the handler before the next buffered message is
            // handled.
            WritePending();
        }
    }
}

void LocalSocketSession::Dispatch(const std::string& text, const IMessageServer::MessageHandler& handler)
{
    ParsedMessage message;
    if (!ParseMessage(text, message))
    {
        CLOG(kCategory, CLog::kWarning, "IPC: malformed message on session ", mId, " of ", mServerName);
        Close();
        return;
    }
    {
        // Released before the handler runs, because Reply and GetSource take the same mutex.
        std::lock_guard<std::mutex> lock(mMutex);
        mSource = message.source;
        mReplyExpected = message.reply;
        // kWriting is left alone: WritePending returns to kReady only from there.
        if (mState == State::kReady)
            mState = State::kReading;
    }
    if (!handler)
        return;
    try
    {
        // The handler gets a shared_ptr and may keep it to reply later from another thread.
        handler(std::static_pointer_cast<IMessageServer::Session>(shared_from_this()), message.body, message.reply);
    }
    catch (const std::exception& e)
    {
        CLOG(kCategory, CLog::kError, "IPC: the message handler of ", mServerName, " failed: ", e.what());
    }
    catch (...)
    {
        CLOG(kCategory, CLog::kError, "IPC: the message handler of ", mServerName, " failed");
    }
}

// May be called repeatedly. The shutdown ends the connection for the client, while the descriptor
// stays valid for the current turn.
void LocalSocketSession::Close()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mState == State::kClosed)
        return;
    mState = State::kClosed;
    mReplyExpected = false;
    ::shutdown(mSocket, SHUT_RDWR);
}

} // namespace Corvane::IPC
