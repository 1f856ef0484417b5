/*
 * Declares the adapter through which the hardware output manager reaches the controller without
 * depending on its type. Calls go straight through to the controller, and the adapter keeps no
 * state of its own besides the reference.
 */
#pragma once

#include "wrapperlib/src/Midi/IOutputMidiOwner.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** The plug-in object as the hardware output manager sees it. */
class ControllerOutputMidiOwner : public IOutputMidiOwner
{
public:
    // Explicit, so a controller is never turned into an adapter by an implicit conversion.
    explicit ControllerOutputMidiOwner(BaseController& controller) : mController(controller) {}

    bool IsParamGestureActive() const override;
    std::string GetSavedControllerName() const override;
    void OnControllerSelected(const std::string& name) override;
    void BeforeControllerSwitch() override;
    void OnControllerOutputOpened() override;
    void SetBrowserFilterMode(std::int32_t mode) override;
    bool GetCurrentParamValue(std::uint32_t id, ParamValue& value) override;
    void ListenToParam(std::uint32_t id, IParamListener& listener) override;
    std::int32_t GetParamForCC(std::int32_t cc) override;
    std::string GetMidiConfigurationName() const override;
    std::vector<std::pair<std::int32_t, std::int32_t>> GetRpnActionAssignments(bool nrpn) const override;
    void SetControllerTakeover(std::int32_t cc, std::int32_t channel, std::int32_t mode) override;
    void PostToMessageThread(std::function<void()> call) override;
    void ShowMissingFilesWarning() override;
    void OnOutputPortOpenFailed(const std::string& port) override;

private:
    // Not owned; the controller has to outlive this adapter, as the methods use the reference
    // without a way to test it.
    BaseController& mController;
};

} // namespace Corvane::WrapperLib
