/*
 * Serves clients of the same user on a Unix-domain stream socket from a single poll loop. Start
 * resolves the path, launches the thread and returns after the first attempt to listen; Stop sets
 * mStop, wakes the loop and joins it. Other threads hand over notifications and local messages
 * through two queues, each with its own mutex, and wake the loop through an eventfd. The loop's
 * thread alone touches the listening socket and the session list, so these have no lock. Sessions
 * are marked closed during a turn and dropped from the list at its end.
 */
#include "ipc/LocalSocketServer.h"

#include "basictools/log/CLog.h"
#include "basictools/thread/SetThreadName.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Corvane::IPC
{

namespace
{
constexpr const char* kCategory = "rco";

// The path and its terminating zero must fit sun_path, which holds 108 bytes on Linux: at most 107
// characters.
sockaddr_un MakeAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}
} // namespace

LocalSocketServer::LocalSocketServer(std::string name)
    : IMessageServer(std::move(name)), mCredentials(&SocketEndpoint::ReadPeerUid),
      mClock([] { return std::chrono::steady_clock::now(); }),
      mWakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // Not fatal: poll skips a negative descriptor, so without the eventfd queued work waits for
    // the 50 ms time-out.
    if (mWakeFd < 0)
        CLOG(kCategory, CLog::kError, "IPC: cannot create the wake-up descriptor of ", GetName(), ": ",
             std::strerror(errno));
}

LocalSocketServer::~LocalSocketServer()
{
    // The thread polls mWakeFd, so it must have ended before the descriptor is closed.
    Stop();
    if (mWakeFd >= 0)
        ::close(mWakeFd);
}

// Ignored while running: the server thread reads mThreadName without a lock when it starts.
void LocalSocketServer::SetServerThreadName(const std::string& name)
{
    if (!IsRunning())
        mThreadName = name;
}

// True means that the thread runs, not that the socket listens: with an empty or occupied path the
// loop still runs and IsListening stays false. On a running server the new handler is ignored.
bool LocalSocketServer::Start(MessageHandler handler)
{
    if (IsRunning())
        return true;
    if (mThread.joinable())
        Stop();
    // The fields set from here on need no lock, since creating a std::thread makes earlier writes
    // visible to it.
    mHandler = std::move(handler);
    mPath = SocketEndpoint::PathFor(GetName(), true);
    mStop = false;
    mLastProblem = ListenProblem::kNone;
    mNextSessionId = 0;
    mThread = std::thread([this] {
        if (!mThreadName.empty())
            SetThreadName(mThreadName);
        // Tried before mRunning is set, so that IsListening shows the outcome of the first attempt
        // when Start returns.
        TryListen();
        {
            // Setting the flag under the mutex keeps the notification from falling between Start's
            // check of the flag and its sleep.
            std::lock_guard<std::mutex> lock(mStartMutex);
            mRunning = true;
        }
        mStartCondition.notify_all();
        Loop();
    });
    std::unique_lock<std::mutex> lock(mStartMutex);
    mStartCondition.wait(lock, [this] { return mRunning.load(); });
    return true;
}

bool LocalSocketServer::Stop()
{
    const bool wasRunning = mRunning.load();
    if (mThread.joinable())
    {
        // Set before Wake: a loop woken earlier could still read false and go back to sleep.
        mStop = true;
        Wake();
        mThread.join();
    }
    mRunning = false;
    return wasRunning;
}

void LocalSocketServer::SendNotification(const std::shared_ptr<Session>& session, const std::string& text)
{
    if (!IsRunning() || session == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(mNotificationMutex);
        // Stored as a weak_ptr, so a waiting notification does not keep its session alive.
        mNotifications.emplace_back(session, text);
    }
    Wake();
}

// Text already moved into a session's output no longer counts, even if the socket has not taken it
// yet.
bool LocalSocketServer::HasPendingNotifications() const
{
    std::lock_guard<std::mutex> lock(mNotificationMutex);
    return !mNotifications.empty();
}

void LocalSocketServer::PostLocalMessage(const std::string& source, const std::string& message)
{
    if (!IsRunning())
        return;
    {
        std::lock_guard<std::mutex> lock(mLocalMutex);
        mLocalMessages.emplace_back(source, message);
    }
    Wake();
}

void LocalSocketServer::Wake()
{
    if (mWakeFd < 0)
        return;
    // An eventfd adds up what is written: three calls before the loop wakes leave 3, and one read
    // in DrainWake resets it to 0.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(mWakeFd, &one, sizeof(one));
}

void LocalSocketServer::DrainWake()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(mWakeFd, &count, sizeof(count));
}

void LocalSocketServer::Loop()
{
    std::vector<pollfd> descriptors;
    std::vector<std::shared_ptr<LocalSocketSession>> polled;
    while (!mStop)
    {
        if (mListenFd < 0)
            TryListen();
        // Done before the descriptors are built, so that WantsToWrite below already sees what a
        // notification left unwritten.
        SendQueuedNotifications();
        RunLocalMessages();

        descriptors.clear();
        polled.clear();
        descriptors.push_back({mWakeFd, POLLIN, 0});
        const bool listening = mListenFd >= 0;
        if (listening)
            descriptors.push_back({mListenFd, POLLIN, 0});
        for (const auto& session : mSessions)
        {
            // POLLOUT is asked for only with output waiting; an idle socket is normally writable
            // and would make poll return at once. This is also how an answer queued by another
            // thread gets noticed.
            const short events = static_cast<short>(POLLIN | (session->WantsToWrite() ? POLLOUT : 0));
            descriptors.push_back({session->GetSocket(), events, 0});
            polled.push_back(session);
        }
        const int ready = ::poll(descriptors.data(), descriptors.size(), static_cast<int>(kTurn.count()));
        // An interrupted poll is no failure: the turn goes on with its clean-up and the loop polls
        // again.
        if (ready < 0 && errno != EINTR)
        {
            CLOG(kCategory, CLog::kError, "IPC: poll failed on ", GetName(), ": ", std::strerror(errno));
            break;
        }
        if (mStop)
            break;
        if (ready > 0)
        {
            if (descriptors[0].revents != 0)
                DrainWake();
            // Sessions follow the wake-up descriptor and, if present, the listening one. While
            // listening, the session with i = 2 is at descriptors[4].
            const std::size_t first = listening ? 2 : 1;
            for (std::size_t i = 0; i < polled.size(); ++i)
            {
                const short revents = descriptors[first + i].revents;
                LocalSocketSession& session = *polled[i];
                if ((revents & POLLOUT) != 0)
                    session.WritePending();
                // Hang-ups and errors also go through reading: recv first delivers what is still
                // buffered, then reports the end, which closes the session.
                if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                    session.ReadAvailable(mHandler, mClock());
                if ((revents & POLLNVAL) != 0)
                    session.Close();
            }
            if (listening && descriptors[1].revents != 0)
                AcceptClients();
        }
        CloseExpiredSessions(mClock());
        RemoveClosedSessions();
    }

    // Last chance for queued text: each session gets one write that does not wait, and what its
    // socket does not take is lost.
    SendQueuedNotifications();
    for (const auto& session : mSessions)
    {
        session->WritePending();
        session->Close();
    }
    mSessions.clear();
    mClientCount = 0;
    StopListening();
}

// Logs a problem only when it differs from the last one. An idle loop retries about 20 times a
// second, so a path in use would otherwise fill the log.
void LocalSocketServer::ReportListenProblem(ListenProblem problem, const std::string& detail)
{
    if (problem == mLastProblem)
        return;
    mLastProblem = problem;
    switch (problem)
    {
    case ListenProblem::kInUse:
        CLOG(kCategory, CLog::kWarning, "IPC: endpoint in use: ", mPath);
        break;
    case ListenProblem::kRefused:
        CLOG(kCategory, CLog::kError, "IPC: endpoint refused: ", mPath);
        break;
    case ListenProblem::kFailed:
        CLOG(kCategory, CLog::kError, "IPC: cannot listen on ", mPath, ": ", detail);
        break;
    case ListenProblem::kNone:
        break;
    }
}

bool LocalSocketServer::IsSocketAlive() const
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Without a probe the answer is unknown; "alive" keeps TryListen from unlinking a socket that
    // may be served.
    if (probe < 0)
        return true;
    const sockaddr_un address = MakeAddress(mPath);
    const int result = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Saved at once, because close may overwrite errno.
    const int error = errno;
    ::close(probe);
    // Refused: nobody listens any more. A full backlog still means alive.
    return result == 0 || error != ECONNREFUSED;
}

// Makes one attempt and leaves mListenFd at -1 on failure, which makes the loop try again in its
// next turn.
void LocalSocketServer::TryListen()
{
    if (mPath.empty() || mListenFd >= 0)
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
    {
        ReportListenProblem(ListenProblem::kFailed, std::strerror(errno));
        return;
    }
    const sockaddr_un address = MakeAddress(mPath);
    int result = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // A socket file outlives its process, so bind reports EADDRINUSE for a dead server's leftover
    // as well as for a live one.
    if (result != 0 && errno == EADDRINUSE)
    {
        struct stat existing
        {
        };
        // Only a socket of ours that nobody serves is ever removed.
        if (::lstat(mPath.c_str(), &existing) != 0)
        {
            ::close(fd);
            return; // gone meanwhile: next turn
        }
        if (!S_ISSOCK(existing.st_mode) || existing.st_uid != ::geteuid())
        {
            ::close(fd);
            ReportListenProblem(ListenProblem::kRefused, {});
            return;
        }
        if (IsSocketAlive())
        {
            ::close(fd);
            ReportListenProblem(ListenProblem::kInUse, {});
            return;
        }
        ::unlink(mPath.c_str());
        result = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    struct stat bound
    {
    };
    // listen comes last: until then connections are refused, so no client gets in before the mode
    // is 0600. The chain stops at the first failure, whose errno is the reason logged.
    if (result != 0 || ::lstat(mPath.c_str(), &bound) != 0 || ::chmod(mPath.c_str(), 0600) != 0 ||
        ::listen(fd, SOMAXCONN) != 0)
    {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        ReportListenProblem(ListenProblem::kFailed, reason);
        return;
    }
    mListenFd = fd;
    // Device and inode identify the file this bind created; StopListening compares them before it
    // unlinks.
    mBoundDevice = bound.st_dev;
    mBoundInode = bound.st_ino;
    mLastProblem = ListenProblem::kNone;
    mListening = true;
    CLOG(kCategory, CLog::kInfo, "IPC: ", GetName(), " listens on ", mPath);
}

void LocalSocketServer::StopListening()
{
    if (mListenFd < 0)
        return;
    ::close(mListenFd);
    mListenFd = -1;
    mListening = false;
    // Another server may have taken the path over: only our own socket goes.
    struct stat current
    {
    };
    if (::lstat(mPath.c_str(), &current) == 0 && current.st_dev == mBoundDevice && current.st_ino == mBoundInode)
        ::unlink(mPath.c_str());
}

// Empties the backlog: the listening socket does not block, so accept4 fails once nobody is
// waiting, and that ends the loop.
void LocalSocketServer::AcceptClients()
{
    for (;;)
    {
        const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        // A client whose user id cannot be read is refused like one of another user.
        const std::optional<uid_t> peer = mCredentials ? mCredentials(fd) : std::nullopt;
        if (!peer || *peer != ::geteuid())
        {
            CLOG(kCategory, CLog::kWarning, "IPC: refused a client of user ",
                 peer ? std::to_string(*peer) : std::string("unknown"), " on ", GetName());
            ::close(fd);
            continue;
        }
        // Sessions closed earlier in this turn still count, as they leave the list only at its
        // end.
        if (mSessions.size() >= kMaxSessions)
        {
            CLOG(kCategory, CLog::kWarning, "IPC: ", GetName(), " already serves ", kMaxSessions,
                 " clients; one more was closed");
            ::close(fd);
            continue;
        }
        mSessions.push_back(std::make_shared<LocalSocketSession>(fd, ++mNextSessionId, GetName()));
        mClientCount = static_cast<int>(mSessions.size());
    }
}

// Delivers what can go now. Entries for sessions that are gone, closed or not in mSessions are
// dropped; those for a session not yet ready stay in place, which keeps the order per session.
void LocalSocketServer::SendQueuedNotifications()
{
    std::lock_guard<std::mutex> lock(mNotificationMutex);
    for (auto it = mNotifications.begin(); it != mNotifications.end();)
    {
        const std::shared_ptr<Session> target = it->first.lock();
        auto* session = dynamic_cast<LocalSocketSession*>(target.get());
        const bool known = session != nullptr &&
                           std::any_of(mSessions.begin(), mSessions.end(),
                                       [session](const auto& s) { return s.get() == session; });
        if (!known || session->IsClosed())
        {
            it = mNotifications.erase(it);
            continue;
        }
        if (session->TryNotify(it->second))
        {
            // A complete write makes the session ready again, so its next notification can follow
            // in the same pass.
            session->WritePending();
            it = mNotifications.erase(it);
            continue;
        }
        ++it;
    }
}

void LocalSocketServer::RunLocalMessages()
{
    std::deque<std::pair<std::string, std::string>> messages;
    {
        std::lock_guard<std::mutex> lock(mLocalMutex);
        // Swapped out so that the handler runs without the lock and may itself post a message,
        // which then runs next turn.
        messages.swap(mLocalMessages);
    }
    for (const auto& [source, message] : messages)
    {
        if (!mHandler)
            continue;
        // An exception leaving the thread's function would end the whole process.
        try
        {
            mHandler(std::make_shared<DummySession>(source), message, false);
        }
        catch (...)
        {
            CLOG(kCategory, CLog::kError, "IPC: the message handler of ", GetName(), " failed on a local message");
        }
    }
}

void LocalSocketServer::CloseExpiredSessions(TimePoint now)
{
    for (const auto& session : mSessions)
    {
        // Measured from the mark set by ReadAvailable: a message begun at 10.0 s is cut off in the
        // first turn at or after 15.0 s.
        const auto since = session->GetUnfinishedSince();
        if (since && now - *since >= kUnfinishedMessageLimit)
        {
            CLOG(kCategory, CLog::kWarning, "IPC: session ", session->GetId(), " of ", GetName(),
                 " closed: its message stayed unfinished");
            session->Close();
        }
    }
}

void LocalSocketServer::RemoveClosedSessions()
{
    mSessions.erase(std::remove_if(mSessions.begin(), mSessions.end(), [](const auto& s) { return s->IsClosed(); }),
                    mSessions.end());
    mClientCount = static_cast<int>(mSessions.size());
}

} // namespace Corvane::IPC
