/*
 * Forwards each operation to the one socket server it owns, which runs the thread and keeps the
 * sessions; only the name is kept beside it.
 */
#include "ipc/IPCServer.h"

#include "ipc/LocalSocketServer.h"

namespace Corvane::IPC
{

// The base takes its copy before the name is moved on to the socket server.
IPCServer::IPCServer(std::string name)
    : IMessageServer(name), mServer(std::make_unique<LocalSocketServer>(std::move(name)))
{
}

IPCServer::~IPCServer()
{
    // Stop waits for the server thread, so the handler is no longer running when the members go.
    mServer->Stop();
}

void IPCServer::SetServerThreadName(const std::string& name)
{
    mServer->SetServerThreadName(name);
}

bool IPCServer::Start(MessageHandler handler)
{
    return mServer->Start(std::move(handler));
}

bool IPCServer::IsRunning() const
{
    return mServer->IsRunning();
}

bool IPCServer::Stop()
{
    return mServer->Stop();
}

void IPCServer::SendNotification(const std::shared_ptr<Session>& session, const std::string& text)
{
    mServer->SendNotification(session, text);
}

bool IPCServer::HasPendingNotifications() const
{
    return mServer->HasPendingNotifications();
}

bool IPCServer::IsListening() const
{
    return mServer->IsListening();
}

int IPCServer::GetClientCount() const
{
    return mServer->GetClientCount();
}

void IPCServer::PostLocalMessage(const std::string& source, const std::string& message)
{
    mServer->PostLocalMessage(source, message);
}

} // namespace Corvane::IPC
