#pragma once

#include "ipc/IPCErrorCode.h"

#include <functional>
#include <string>
#include <utility>

namespace Corvane::IPC
{

/** A client of a named message server: one-way messages (Send), requests
    with an answer (Request, then WaitReply), and a handler for what the
    server sends unasked (notifications). One request at a time. */
class IMessageClient
{
public:
    /** Receives the body of a notification, or of a message that arrived
        while no request waited for an answer. */
    using NotificationHandler = std::function<void(const std::string& body)>;

    IMessageClient(std::string name, std::string serverName)
        : mName(std::move(name)), mServerName(std::move(serverName))
    {
    }
    virtual ~IMessageClient() = default;

    IMessageClient(const IMessageClient&) = delete;
    IMessageClient& operator=(const IMessageClient&) = delete;

    /** The name in the "source" line of the messages sent from now on. */
    virtual void SetName(const std::string& name) { mName = name; }
    /** Sends a message that needs no answer and waits until it is written. */
    virtual IPCErrorCode Send(const std::string& text, bool connectFirst) = 0;
    /** Queues a message whose answer WaitReply collects; returns at once. */
    virtual IPCErrorCode Request(const std::string& text, bool connectFirst) = 0;
    /** The outstanding request's result; on Success `answer` is its body. */
    virtual IPCErrorCode WaitReply(std::string& answer) = 0;
    /** Keeps a live connection, or opens a new one (the flag: a connection was attempted). */
    virtual std::pair<IPCErrorCode, bool> EnsureConnected() = 0;
    /** Closes the connection and opens a new one. */
    virtual IPCErrorCode Connect() = 0;

    const std::string& GetServerName() const { return mServerName; }

protected:
    std::string mName;
    const std::string mServerName;
};

} // namespace Corvane::IPC
