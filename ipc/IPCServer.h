#pragma once

#include "ipc/IMessageServer.h"

#include <memory>
#include <string>

namespace Corvane::IPC
{

/** The server owners create: it owns the platform's server of the same name
    and passes every call on. Destruction stops the server first. */
class IPCServer : public IMessageServer
{
public:
    explicit IPCServer(std::string name);
    ~IPCServer() override;

    void SetServerThreadName(const std::string& name) override;
    bool Start(MessageHandler handler) override;
    bool IsRunning() const override;
    bool Stop() override;
    void SendNotification(const std::shared_ptr<Session>& session, const std::string& text) override;
    bool HasPendingNotifications() const override;
    bool IsListening() const override;
    int GetClientCount() const override;
    void PostLocalMessage(const std::string& source, const std::string& message) override;

private:
    std::unique_ptr<IMessageServer> mServer;
};

} // namespace Corvane::IPC
