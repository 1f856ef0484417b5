/*
 * Wraps one socket client, which holds the connection and the worker thread, and settles the
 * connection itself before a send or request that asks for it.
 */
#include "ipc/IPCClient.h"

#include "ipc/LocalSocketClient.h"

namespace Corvane::IPC
{

IPCClient::IPCClient(std::string name, NotificationHandler handler)
    : IMessageClient(name, kServerName),
      mClient(std::make_unique<LocalSocketClient>(std::move(name), kServerName, std::move(handler),
                                                  kTimeoutMilliseconds, false))
{
}

IPCClient::~IPCClient() = default;

void IPCClient::SetName(const std::string& name)
{
    // The base keeps its own copy; the socket client's copy is the one written into messages.
    IMessageClient::SetName(name);
    mClient->SetName(name);
}

IPCErrorCode IPCClient::Send(const std::string& text, bool connectFirst)
{
    if (connectFirst)
    {
        const IPCErrorCode connected = EnsureConnected().first;
        if (!connected.IsSuccess())
            return connected;
    }
    // The flag is false because the connection was settled above; passing it on would only check
    // it a second time.
    return mClient->Send(text, false);
}

IPCErrorCode IPCClient::Request(const std::string& text, bool connectFirst)
{
    if (connectFirst)
    {
        const IPCErrorCode connected = EnsureConnected().first;
        if (!connected.IsSuccess())
            return connected;
    }
    return mClient->Request(text, false);
}

IPCErrorCode IPCClient::WaitReply(std::string& answer)
{
    return mClient->WaitReply(answer);
}

std::pair<IPCErrorCode, bool> IPCClient::EnsureConnected()
{
    return mClient->EnsureConnected();
}

IPCErrorCode IPCClient::Connect()
{
    return mClient->Connect();
}

} // namespace Corvane::IPC
