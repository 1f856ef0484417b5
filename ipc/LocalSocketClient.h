#pragma once

#include "ipc/FrameReader.h"
#include "ipc/IMessageClient.h"
#include "ipc/MessageFormat.h"
#include "ipc/SocketEndpoint.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace Corvane::IPC
{

/** The client on the Unix-domain socket of a LocalSocketServer of the same
    user (the server's user id is checked at connection).

    A worker thread does all socket work: it sends the queued request and
    reads its answer, and between requests hands what the server sends to
    the notification handler. It sleeps in poll, woken by data and by the
    callers. Callers meet it through one request slot: a promise whose
    future is the outstanding request. The time-out (0: none) bounds each
    wait for the socket while a request is served; a request slot taken by
    another thread is waited for as long. A request queued while no
    connection is open fails with ConnectionFailed. */
class LocalSocketClient : public IMessageClient
{
public:
    LocalSocketClient(std::string name, std::string serverName, NotificationHandler handler,
                      std::uint32_t timeoutMilliseconds, bool connectNow,
                      PeerCredentialReader credentials = &SocketEndpoint::ReadPeerUid);
    /** Waits for an outstanding request's result, then stops the worker. */
    ~LocalSocketClient() override;

    void SetName(const std::string& name) override;
    IPCErrorCode Send(const std::string& text, bool connectFirst) override;
    IPCErrorCode Request(const std::string& text, bool connectFirst) override;
    IPCErrorCode WaitReply(std::string& answer) override;
    std::pair<IPCErrorCode, bool> EnsureConnected() override;
    IPCErrorCode Connect() override;

private:
    using Clock = std::chrono::steady_clock;

    void WorkerLoop();
    bool IsOutstanding() const;
    /** Busy while a request is outstanding, else (connecting first when
        asked) the connection's state. */
    IPCErrorCode ReadyToQueue(bool connectFirst);
    /** Takes the request slot (waiting at most the time-out for it). */
    bool QueueRequest(const std::string& text, bool answerExpected);
    /** Waits for the outstanding request's result and frees the slot. */
    IPCErrorCode CollectResult(std::string* answer);

    //--- Under mIoMutex
    IPCErrorCode ConnectLocked();
    void CloseLocked();
    bool PeekLocked() const;
    IPCErrorCode WriteLocked(const std::string& frame);
    IPCErrorCode ReadMessageLocked(ParsedMessage& message);
    IPCErrorCode SendAndReceiveLocked(const std::string& source, const std::string& text);
    /** Reads what is there without waiting and hands whole messages to the handler. */
    void ReadAvailableLocked();
    /** Waits until the socket is ready for `events`; false on time-out. */
    bool WaitForSocketLocked(short events) const;
    /** After a send or recv that moved nothing: none to go on (after
        waiting for `events` when the socket would block), else the error
        that closed the connection (Timeout, ConnectionFailed). */
    std::optional<IPCErrorCode> ContinueOrFailLocked(ssize_t count, short events);

    void Wake();

    const NotificationHandler mHandler;
    const std::uint32_t mTimeout;
    const PeerCredentialReader mCredentials;
    int mWakeFd = -1;

    mutable std::mutex mIoMutex; // guards the socket and everything read or written on it
    int mSocket = -1;
    FrameReader mIncoming{kMaxServerMessageBytes};
    std::string mAnswer;

    mutable std::mutex mRequestMutex; // guards the request slot and the name
    std::condition_variable mSlotFree;
    std::shared_ptr<std::promise<IPCErrorCode>> mPromise;
    std::shared_future<IPCErrorCode> mFuture;
    std::uint64_t mRequestNumber = 0;
    std::string mRequestSource;
    std::string mRequestText;
    bool mAnswerExpected = false;
    std::atomic<bool> mSendRequested{false};

    std::atomic<bool> mStop{false};
    std::thread mWorker;
};

} // namespace Corvane::IPC
