#pragma once

#include "ipc/IMessageServer.h"
#include "ipc/LocalSocketSession.h"
#include "ipc/SocketEndpoint.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::IPC
{

/** The message server on a Unix-domain stream socket in the user's socket
    folder (SocketEndpoint). Only processes of the same user are served: the
    folder is private, the socket has mode 0600 and every client's user id
    is checked when it is accepted.

    One thread does everything: it waits (poll) on the listening socket, the
    sessions and a wake-up descriptor, woken by data, by the operations
    below, else every 50 ms. Each turn it retries a listening socket it could
    not set up, sends queued notifications, hands local messages to the
    handler, accepts clients, reads and writes, and closes sessions whose
    message stayed unfinished for 5 s. At most 64 sessions: a further client
    is closed at once. */
class LocalSocketServer : public IMessageServer
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    static constexpr std::size_t kMaxSessions = 64;
    static constexpr std::chrono::milliseconds kTurn{50};
    static constexpr std::chrono::seconds kUnfinishedMessageLimit{5};

    explicit LocalSocketServer(std::string name);
    /** Stops first. */
    ~LocalSocketServer() override;

    void SetServerThreadName(const std::string& name) override;
    bool Start(MessageHandler handler) override;
    bool IsRunning() const override { return mRunning.load(); }
    bool Stop() override;
    void SendNotification(const std::shared_ptr<Session>& session, const std::string& text) override;
    bool HasPendingNotifications() const override;
    bool IsListening() const override { return mListening.load(); }
    int GetClientCount() const override { return mClientCount.load(); }
    void PostLocalMessage(const std::string& source, const std::string& message) override;

    //--- Test seams: set before Start.
    void SetPeerCredentialReader(PeerCredentialReader reader) { mCredentials = std::move(reader); }
    void SetClock(Clock clock) { mClock = std::move(clock); }
    /** The socket path found by the last Start ("" when none qualified). */
    const std::string& GetEndpointPath() const { return mPath; }

private:
    enum class ListenProblem
    {
        kNone,
        kInUse,
        kRefused,
        kFailed
    };

    void Loop();
    void TryListen();
    /** Whether the socket at the path answers; false when it is dead. */
    bool IsSocketAlive() const;
    void StopListening();
    void AcceptClients();
    void SendQueuedNotifications();
    void RunLocalMessages();
    void CloseExpiredSessions(TimePoint now);
    void RemoveClosedSessions();
    void ReportListenProblem(ListenProblem problem, const std::string& detail);
    void Wake();
    void DrainWake();

    PeerCredentialReader mCredentials;
    Clock mClock;
    std::string mThreadName;
    std::string mPath;
    MessageHandler mHandler;
    int mWakeFd = -1;
    std::thread mThread;
    std::mutex mStartMutex;
    std::condition_variable mStartCondition;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mListening{false};
    std::atomic<int> mClientCount{0};

    //--- Server thread only
    int mListenFd = -1;
    dev_t mBoundDevice = 0;
    ino_t mBoundInode = 0;
    ListenProblem mLastProblem = ListenProblem::kNone;
    std::uint64_t mNextSessionId = 0;
    std::vector<std::shared_ptr<LocalSocketSession>> mSessions;

    mutable std::mutex mNotificationMutex;
    std::list<std::pair<std::weak_ptr<Session>, std::string>> mNotifications;
    std::mutex mLocalMutex;
    std::deque<std::pair<std::string, std::string>> mLocalMessages;
};

} // namespace Corvane::IPC
