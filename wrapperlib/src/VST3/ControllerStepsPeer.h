/*
 * Adapts the plug-in object to the interface of the hardware steps, with a reference to it as the
 * only state.
 */
#pragma once

#include "wrapperlib/src/VST3/IHardwareStepsPeer.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** The plug-in object as its hardware steps see it. */
class ControllerStepsPeer : public IHardwareStepsPeer
{
public:
    explicit ControllerStepsPeer(BaseController& controller) : mController(controller) {}

    std::string CurrentControllerName() const override;
    std::uint8_t HostType() const override;
    std::size_t ItemCount(std::uint32_t id) const override;
    float Value(std::uint32_t id) override;
    void SetValue(std::uint32_t id, float value) override;

private:
    // Not owned, and must outlive this peer. Nothing is cached, so repeated reads can differ.
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
