#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corvane::IPC
{

/** A server of local messages: it accepts clients of the same user on its
    endpoint, hands every message to one handler with the session it came
    from, lets the handler answer, and pushes notifications to clients. All
    socket work happens on one server thread. */
class IMessageServer
{
public:
    /** One client connection, as the handler sees it. */
    class Session : public std::enable_shared_from_this<Session>
    {
    public:
        virtual ~Session() = default;
        /** Answers the message being handled when its sender asked for an
            answer and none was given yet; false otherwise (nothing sent). */
        virtual bool Reply(const std::string& answer) = 0;
        /** False for a message posted inside the process. */
        virtual bool IsRemote() const = 0;
        /** The sender's name from its last message. */
        virtual std::string GetSource() const = 0;
        /** The session's number; −1 for a message posted inside the process. */
        virtual std::int64_t GetId() const = 0;
    };

    /** The session of a message posted inside the process: no answer goes anywhere. */
    class DummySession : public Session
    {
    public:
        explicit DummySession(std::string source) : mSource(std::move(source)) {}
        bool Reply(const std::string&) override { return false; }
        bool IsRemote() const override { return false; }
        std::string GetSource() const override { return mSource; }
        std::int64_t GetId() const override { return -1; }

    private:
        std::string mSource;
    };

    /** (session, body, whether the sender waits for an answer). Runs on the
        server thread, one message at a time; it answers through Reply before
        it returns and must not call the server's own operations. */
    using MessageHandler =
        std::function<void(const std::shared_ptr<Session>& session, const std::string& body, bool reply)>;

    explicit IMessageServer(std::string name) : mName(std::move(name)) {}
    virtual ~IMessageServer() = default;

    IMessageServer(const IMessageServer&) = delete;
    IMessageServer& operator=(const IMessageServer&) = delete;

    const std::string& GetName() const { return mName; }

    /** The name the server thread gives itself; ignored while running. */
    virtual void SetServerThreadName(const std::string&) {}
    /** Starts the server thread; true once it runs (at once when it already runs). */
    virtual bool Start(MessageHandler handler) = 0;
    virtual bool IsRunning() const = 0;
    /** Stops the thread and waits for it; whether it was running. */
    virtual bool Stop() = 0;
    /** Queues a notification for the session; ignored when not running or
        for an empty pointer. */
    virtual void SendNotification(const std::shared_ptr<Session>& session, const std::string& text) = 0;
    virtual bool HasPendingNotifications() const = 0;
    /** Whether the endpoint takes clients. */
    virtual bool IsListening() const = 0;
    /** Sessions with a connected client. */
    virtual int GetClientCount() const = 0;
    /** Queues a message the server thread hands to the handler as if a
        client had sent it (reply flag false); ignored when not running. */
    virtual void PostLocalMessage(const std::string& source, const std::string& message) = 0;

private:
    std::string mName;
};

} // namespace Corvane::IPC
