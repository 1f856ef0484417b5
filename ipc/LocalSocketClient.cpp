/*
 * Talks to a server over a Unix stream socket, with one worker thread doing the message traffic. A
 * caller fills the single request slot, wakes the worker through an eventfd and collects the
 * result from a shared future, which frees the slot. Between requests the worker sleeps in poll
 * and hands incoming messages to the handler. Callers connect on their own threads, so mIoMutex
 * guards the socket and its read buffer, while mRequestMutex guards the slot. Where both are held,
 * mIoMutex is taken first.
 */
#include "ipc/LocalSocketClient.h"

#include "basictools/log/CLog.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace Corvane::IPC
{

namespace
{
constexpr const char* kCategory = "rco";
constexpr std::size_t kReadChunk = 64 * 1024;
} // namespace

LocalSocketClient::LocalSocketClient(std::string name, std::string serverName, NotificationHandler handler,
                                     std::uint32_t timeoutMilliseconds, bool connectNow,
                                     PeerCredentialReader credentials)
    : IMessageClient(std::move(name), std::move(serverName)), mHandler(std::move(handler)),
      mTimeout(timeoutMilliseconds), mCredentials(std::move(credentials)),
      mWakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // Started in the body, when every member is built, because the loop uses the mutexes, flags
    // and wake descriptor at once.
    mWorker = std::thread([this] { WorkerLoop(); });
    if (connectNow)
        EnsureConnected();
}

LocalSocketClient::~LocalSocketClient()
{
    // The flag must be set before the wake, or the worker could wake, find nothing to do and sleep
    // again.
    mStop = true;
    Wake();
    std::shared_future<IPCErrorCode> outstanding;
    {
        std::lock_guard<std::mutex> lock(mRequestMutex);
        outstanding = mFuture;
    }
    if (outstanding.valid())
        outstanding.wait();
    mSlotFree.notify_all();
    mWorker.join();
    {
        std::lock_guard<std::mutex> lock(mIoMutex);
        CloseLocked();
    }
    // Closed last: the worker polls this descriptor until it has been joined.
    if (mWakeFd >= 0)
        ::close(mWakeFd);
}

void LocalSocketClient::SetName(const std::string& name)
{
    // QueueRequest copies the name under the same mutex, so a new name applies from the next
    // queued request, not to one under way.
    std::lock_guard<std::mutex> lock(mRequestMutex);
    mName = name;
}

void LocalSocketClient::Wake()
{
    if (mWakeFd < 0)
        return;
    const std::uint64_t one = 1;
    // The eventfd counter stays readable until it is drained, so a wake sent before the worker
    // reaches poll is not lost. The result can be ignored: a full counter is readable already.
    [[maybe_unused]] const ssize_t written = ::write(mWakeFd, &one, sizeof(one));
}

bool LocalSocketClient::IsOutstanding() const
{
    std::lock_guard<std::mutex> lock(mRequestMutex);
    return mFuture.valid();
}

bool LocalSocketClient::QueueRequest(const std::string& text, bool answerExpected)
{
    std::unique_lock<std::mutex> lock(mRequestMutex);
    const auto free = [this] { return !mFuture.valid(); };
    // With a time-out of 0 the slot is tried once, without waiting. With 15000 the caller waits up
    // to 15 s for an earlier result to be collected.
    if (mTimeout == 0 ? !free() : !mSlotFree.wait_for(lock, std::chrono::milliseconds(mTimeout), free))
        return false;
    mPromise = std::make_shared<std::promise<IPCErrorCode>>();
    mFuture = mPromise->get_future().share();
    // Lets CollectResult tell the request it waited for from a later one in the same slot.
    ++mRequestNumber;
    mRequestSource = mName;
    mRequestText = text;
    mAnswerExpected = answerExpected;
    // Set after the slot is filled, since the worker reads the slot as soon as it sees the flag.
    mSendRequested = true;
    lock.unlock();
    Wake();
    return true;
}

IPCErrorCode LocalSocketClient::CollectResult(std::string* answer)
{
    std::shared_future<IPCErrorCode> future;
    std::uint64_t number = 0;
    {
        std::lock_guard<std::mutex> lock(mRequestMutex);
        if (!mFuture.valid())
            return IPCErrorCode(IPCErrorCode::NoRequest);
        future = mFuture;
        number = mRequestNumber;
    }
    // Waits without the mutex, because the worker needs it to pick the request up; holding it here
    // would block both.
    const IPCErrorCode result = future.get();
    {
        std::lock_guard<std::mutex> lock(mRequestMutex);
        // The worker wrote the answer before setting the result.
        if (answer != nullptr)
            *answer = result.IsSuccess() ? mAnswer : std::string();
        // Two threads may collect the same result. If both waited for number 4 and the first freed
        // the slot for number 5, the second must leave the new future alone.
        if (mRequestNumber == number)
            mFuture = {};
    }
    mSlotFree.notify_all();
    return result;
}

IPCErrorCode LocalSocketClient::ReadyToQueue(bool connectFirst)
{
    // Checked before connecting, because EnsureConnected needs mIoMutex, which the worker holds
    // for a whole exchange; the caller gets Busy at once instead. A finished request still counts
    // until its result is collected.
    if (IsOutstanding())
        return IPCErrorCode(IPCErrorCode::Busy);
    return connectFirst ? EnsureConnected().first : kSuccess;
}

IPCErrorCode LocalSocketClient::Send(const std::string& text, bool connectFirst)
{
    if (const IPCErrorCode ready = ReadyToQueue(connectFirst); !ready.IsSuccess())
        return ready;
    if (!QueueRequest(text, false))
        return IPCErrorCode(IPCErrorCode::Busy);
    // Success means the kernel took the whole frame, not that the server has read it.
    return CollectResult(nullptr);
}

IPCErrorCode LocalSocketClient::Request(const std::string& text, bool connectFirst)
{
    if (const IPCErrorCode ready = ReadyToQueue(connectFirst); !ready.IsSuccess())
        return ready;
    // Success only says that the request is queued; a missing connection or a failed write shows
    // up in WaitReply.
    return QueueRequest(text, true) ? kSuccess : IPCErrorCode(IPCErrorCode::Busy);
}

IPCErrorCode LocalSocketClient::WaitReply(std::string& answer)
{
    return CollectResult(&answer);
}

std::pair<IPCErrorCode, bool> LocalSocketClient::EnsureConnected()
{
    std::pair<IPCErrorCode, bool> result{kSuccess, false};
    {
        std::lock_guard<std::mutex> lock(mIoMutex);
        // A live connection is kept, with the flag false. Otherwise the flag is true even when the
        // new attempt fails.
        if (mSocket >= 0 && PeekLocked())
            return result;
        result = {ConnectLocked(), true};
    }
    // The worker may be asleep on the old descriptor, or on the wake descriptor alone; waking it
    // makes it poll the new socket.
    Wake();
    return result;
}

IPCErrorCode LocalSocketClient::Connect()
{
    IPCErrorCode result;
    {
        std::lock_guard<std::mutex> lock(mIoMutex);
        result = ConnectLocked();
    }
    Wake();
    return result;
}

IPCErrorCode LocalSocketClient::ConnectLocked()
{
    // The old connection goes first, so a failed attempt leaves the client unconnected.
    CloseLocked();
    const std::string path = SocketEndpoint::PathFor(mServerName, false);
    if (path.empty())
        return IPCErrorCode(IPCErrorCode::ConnectionFailed);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return IPCErrorCode(IPCErrorCode::ConnectionFailed);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // No waiting for a server that does not exist or cannot take more clients.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(fd);
        return IPCErrorCode(IPCErrorCode::ConnectionFailed);
    }
    // The server's user is compared before the socket is stored or a byte is sent. With no reader,
    // or no result from it, the user is unknown and the connection is refused.
    const std::optional<uid_t> peer = mCredentials ? mCredentials(fd) : std::nullopt;
    if (!peer || *peer != ::geteuid())
    {
        ::close(fd);
        CLOG(kCategory, CLog::kWarning, "IPC: the server at ", path, " belongs to user ",
             peer ? std::to_string(*peer) : std::string("unknown"), ": not connected");
        return IPCErrorCode(IPCErrorCode::ConnectionFailed);
    }
    mSocket = fd;
    mIncoming.Clear();
    return kSuccess;
}

void LocalSocketClient::CloseLocked()
{
    if (mSocket < 0)
        return;
    ::close(mSocket);
    mSocket = -1;
    // Half a frame left here would be read as the start of the next connection's stream.
    mIncoming.Clear();
}

// Looks at one byte without taking it. Waiting data or an open but quiet stream counts as alive; a
// result of 0 means the server closed its end.
bool LocalSocketClient::PeekLocked() const
{
    char byte = 0;
    const ssize_t peeked = ::recv(mSocket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

bool LocalSocketClient::WaitForSocketLocked(short events) const
{
    pollfd descriptor{mSocket, events, 0};
    // Here a time-out of 0 means waiting without limit. The limit covers one wait, so a message
    // arriving in pieces may take longer in total.
    const int limit = mTimeout == 0 ? -1 : static_cast<int>(mTimeout);
    for (;;)
    {
        const int ready = ::poll(&descriptor, 1, limit);
        if (ready < 0 && errno == EINTR)
            continue;
        // Only a time-out gives false. Error events and poll failures count as ready, so that the
        // next send or recv reports them.
        return ready != 0;
    }
}

// Takes the result of a send or recv that moved no bytes and must follow it directly, as it reads
// errno. An empty return means try again; otherwise the socket is closed and the error returned.
std::optional<IPCErrorCode> LocalSocketClient::ContinueOrFailLocked(ssize_t count, short events)
{
    if (count < 0 && errno == EINTR)
        return std::nullopt;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
    {
        if (WaitForSocketLocked(events))
            return std::nullopt;
        // Closing keeps a late answer from being taken for the answer to the next request.
        CloseLocked();
        return IPCErrorCode(IPCErrorCode::Timeout);
    }
    // An error, or the end of the stream: the server is gone.
    CloseLocked();
    return IPCErrorCode(IPCErrorCode::ConnectionFailed);
}

IPCErrorCode LocalSocketClient::WriteLocked(const std::string& frame)
{
    std::size_t offset = 0;
    while (offset < frame.size())
    {
        if (mSocket < 0)
            return IPCErrorCode(IPCErrorCode::ConnectionFailed);
        // The socket may take part of a frame: after 60 of 100 bytes the next send starts at
        // offset 60. MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE
        // that could end the process.
        const ssize_t written =
            ::send(mSocket, frame.data() + offset, frame.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0)
            offset += static_cast<std::size_t>(written);
        else if (const auto failure = ContinueOrFailLocked(written, POLLOUT))
            return *failure;
    }
    return kSuccess;
}

IPCErrorCode LocalSocketClient::ReadMessageLocked(ParsedMessage& message)
{
    std::array<char, kReadChunk> chunk;
    std::string text;
    std::uint32_t length = 0;
    for (;;)
    {
        // The buffer is tried before the socket, because one recv can bring several frames and a
        // later one may already be here.
        const FrameReader::Status status = mIncoming.Next(text, length);
        // A rejected message leaves the connection open: its frame has been taken, so the next one
        // starts at its header.
        if (status == FrameReader::Status::kFrame)
            return ParseMessage(text, message) ? kSuccess : IPCErrorCode(IPCErrorCode::BadMessage);
        if (status == FrameReader::Status::kTooLarge)
        {
            CLOG(kCategory, CLog::kWarning, "IPC: a message of ", length, " bytes from ", mServerName,
                 " refused (limit ", kMaxServerMessageBytes, ")");
            // The reader does not step over a refused frame, so nothing after it on this stream
            // could be read.
            CloseLocked();
            return IPCErrorCode(IPCErrorCode::Unspecified);
        }
        if (mSocket < 0)
            return IPCErrorCode(IPCErrorCode::ConnectionFailed);
        const ssize_t received = ::recv(mSocket, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (received > 0)
            mIncoming.Append(chunk.data(), static_cast<std::size_t>(received));
        else if (const auto failure = ContinueOrFailLocked(received, POLLIN))
            return *failure;
    }
}

IPCErrorCode LocalSocketClient::SendAndReceiveLocked(const std::string& source, const std::string& text)
{
    mAnswer.clear();
    const IPCErrorCode written = WriteLocked(EncodeFrame(ComposeClientMessage(source, true, text)));
    if (!written.IsSuccess())
        return written;
    for (;;)
    {
        ParsedMessage message;
        const IPCErrorCode read = ReadMessageLocked(message);
        if (!read.IsSuccess())
            return read;
        // The server may push notifications ahead of the answer. They go to the handler, and the
        // first other message is the answer.
        if (message.notification)
        {
            // Runs on the worker with mIoMutex held, so a handler must not connect or wait for a
            // request's result through this client.
            if (mHandler)
                mHandler(message.body);
            continue;
        }
        mAnswer = std::move(message.body);
        return kSuccess;
    }
}

void LocalSocketClient::ReadAvailableLocked()
{
    std::array<char, kReadChunk> chunk;
    while (mSocket >= 0)
    {
        const ssize_t received = ::recv(mSocket, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (received > 0)
        {
            mIncoming.Append(chunk.data(), static_cast<std::size_t>(received));
            continue;
        }
        if (received < 0 && errno == EINTR)
            continue;
        if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            CloseLocked();
        break;
    }
    std::string text;
    std::uint32_t length = 0;
    // One pass may have brought several frames, so it continues until no whole one is left. No
    // request is waiting, so answers go to the handler too; messages that do not parse are
    // skipped.
    for (;;)
    {
        const FrameReader::Status status = mIncoming.Next(text, length);
        if (status == FrameReader::Status::kIncomplete)
            return;
        if (status == FrameReader::Status::kTooLarge)
        {
            CloseLocked();
            return;
        }
        ParsedMessage message;
        if (ParseMessage(text, message) && mHandler)
            mHandler(message.body);
    }
}

void LocalSocketClient::WorkerLoop()
{
    while (!mStop)
    {
        std::unique_lock<std::mutex> io(mIoMutex);
        if (mSendRequested.exchange(false))
        {
            // The slot is copied out so that mRequestMutex is free during the exchange; the shared
            // pointer keeps this promise alive if the slot is refilled.
            std::shared_ptr<std::promise<IPCErrorCode>> promise;
            std::string source;
            std::string text;
            bool answerExpected = false;
            {
                std::lock_guard<std::mutex> request(mRequestMutex);
                promise = mPromise;
                source = mRequestSource;
                text = mRequestText;
                answerExpected = mAnswerExpected;
            }
            // Nothing reconnects by itself: a request without a connection
            // fails rather than waiting for a caller that may never come.
            const IPCErrorCode result =
                mSocket < 0        ? IPCErrorCode(IPCErrorCode::ConnectionFailed)
                : answerExpected ? SendAndReceiveLocked(source, text)
                                 : WriteLocked(EncodeFrame(ComposeClientMessage(source, false, text)));
            // Released before the result is set, so a caller woken by it can take mIoMutex at
            // once.
            io.unlock();
            promise->set_value(result);
            continue;
        }
        // Comes before the sleep because frames read along with an answer sit in the buffer, where
        // poll cannot see them.
        if (mSocket >= 0)
            ReadAvailableLocked();
        // The descriptors are copied under the lock and polled after it is released, so callers
        // can connect while the worker sleeps. Without a socket only the first entry is polled.
        pollfd descriptors[2] = {{mWakeFd, POLLIN, 0}, {mSocket, POLLIN, 0}};
        const nfds_t count = mSocket >= 0 ? 2 : 1;
        io.unlock();
        if (::poll(descriptors, count, -1) > 0 && descriptors[0].revents != 0)
        {
            std::uint64_t wakes = 0;
            // One read resets the counter, so three wakes cost one pass. Left undrained, poll
            // would return at once every time. Socket data needs no step here, as the next pass
            // reads it.
            [[maybe_unused]] const ssize_t drained = ::read(mWakeFd, &wakes, sizeof(wakes));
        }
    }
    // A request queued as the loop ended still gets a result, or its caller and the destructor
    // would wait forever.
    if (mSendRequested.exchange(false))
    {
        std::shared_ptr<std::promise<IPCErrorCode>> promise;
        {
            std::lock_guard<std::mutex> request(mRequestMutex);
            promise = mPromise;
        }
        promise->set_value(IPCErrorCode(IPCErrorCode::Busy));
    }
}

} // namespace Corvane::IPC
