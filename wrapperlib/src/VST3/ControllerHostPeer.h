/*
 * Declares the controller's side of the host conversation as an interface implementation, so that
 * the conversation needs no knowledge of the controller class. The object holds only a reference,
 * which means the controller has to live longer than it does.
 */
#pragma once

#include "wrapperlib/src/VST3/IHostConversationPeer.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** The plug-in object as its host conversation sees it. */
class ControllerHostPeer : public IHostConversationPeer
{
public:
    explicit ControllerHostPeer(BaseController& controller) : mController(controller) {}

    bool IsOnMessageThread() const override;
    bool TellHost(std::int32_t flags) override;
    void Post(std::function<void()> work) override;
    bool StartRestTimer(int milliseconds) override;
    std::chrono::steady_clock::time_point Now() const override;
    bool IsLoadHoldingHostValues() override;
    std::vector<bool> KeepOfPass(const std::vector<HostValueInbox::Entry>& entries) override;
    void ApplyHostValue(std::uint32_t id, double value, bool holdable) override;

private:
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
