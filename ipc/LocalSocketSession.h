#pragma once

#include "ipc/FrameReader.h"
#include "ipc/IMessageServer.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace Corvane::IPC
{

/** One client connection of a LocalSocketServer. The server thread reads
    and writes its socket; Reply may come from the handler on that thread or
    from any other, so the answer state has its own lock. */
class LocalSocketSession : public IMessageServer::Session
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    enum class State
    {
        /** Connected; a message is awaited or being handled. */
        kReading = 1,
        /** An answer or a notification is being written. */
        kWriting = 2,
        /** The last write completed: notifications may go out. */
        kReady = 3,
        kClosed = 4
    };

    /** Takes the connected socket over. */
    LocalSocketSession(int socket, std::uint64_t id, std::string serverName);
    ~LocalSocketSession() override;

    LocalSocketSession(const LocalSocketSession&) = delete;
    LocalSocketSession& operator=(const LocalSocketSession&) = delete;

    bool Reply(const std::string& answer) override;
    bool IsRemote() const override { return true; }
    std::string GetSource() const override;
    std::int64_t GetId() const override { return static_cast<std::int64_t>(mId); }

    //--- Server thread
    int GetSocket() const { return mSocket; }
    State GetState() const;
    bool IsClosed() const { return GetState() == State::kClosed; }
    /** Reads what the socket holds and hands every whole message to the
        handler; closes the session on end of stream, an error, a message
        over the limit (logged) or one the parser rejects. */
    void ReadAvailable(const IMessageServer::MessageHandler& handler, TimePoint now);
    /** Writes what is queued; closes the session when the client is gone. */
    void WritePending();
    bool WantsToWrite() const;
    /** Queues the notification when the session is ready for one; false to
        keep it for a later turn. */
    bool TryNotify(const std::string& text);
    /** Since when the bytes of an unfinished message wait; none when no
        message is under way. */
    std::optional<TimePoint> GetUnfinishedSince() const { return mUnfinishedSince; }
    void Close();

private:
    void Dispatch(const std::string& text, const IMessageServer::MessageHandler& handler);
    /** Appends a frame to the output and enters kWriting; under mMutex. */
    void QueueLocked(const std::string& message);

    const int mSocket;
    const std::uint64_t mId;
    const std::string mServerName;
    FrameReader mIncoming;
    std::optional<TimePoint> mUnfinishedSince;

    mutable std::mutex mMutex; // guards everything below
    State mState = State::kReading;
    std::string mSource;
    bool mReplyExpected = false;
    std::string mOutgoing;
    std::size_t mOutgoingOffset = 0;
};

} // namespace Corvane::IPC
