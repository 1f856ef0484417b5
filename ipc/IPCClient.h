#pragma once

#include "ipc/IMessageClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Corvane::IPC
{

/** The client owners create: it addresses the plug-in's console server with
    a time-out of 15 s and owns the platform's client, passing every call on.
    Send and Request with connectFirst connect through EnsureConnected
    first and return its error. */
class IPCClient : public IMessageClient
{
public:
    static constexpr const char* kServerName = "Trellion 3.control";
    static constexpr std::uint32_t kTimeoutMilliseconds = 15000;

    IPCClient(std::string name, NotificationHandler handler);
    ~IPCClient() override;

    void SetName(const std::string& name) override;
    IPCErrorCode Send(const std::string& text, bool connectFirst) override;
    IPCErrorCode Request(const std::string& text, bool connectFirst) override;
    IPCErrorCode WaitReply(std::string& answer) override;
    std::pair<IPCErrorCode, bool> EnsureConnected() override;
    IPCErrorCode Connect() override;

private:
    std::unique_ptr<IMessageClient> mClient;
};

} // namespace Corvane::IPC
