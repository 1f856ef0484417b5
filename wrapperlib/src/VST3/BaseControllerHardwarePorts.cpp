// BaseController: the keyboard output port that did not open (popup with a
// retry), the keyboard told of the plug-in's end, and the notice of a shared
// port library that is installed but unusable.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kPopupName = "MessagePopup";
constexpr std::int32_t kInformationKind = 4;
constexpr int kRetryDelayMs = 200;
/** Hosts that share the keyboard's port themselves. */
constexpr std::uint8_t kPortSharingHosts[] = {7, 11};
} // namespace

// Entry point for the first attempt and for the popup's Retry button; a failure goes on to
// OnMidiOutputPortFailed, so each failed retry can bring the popup up again.
void BaseController::TryOpenMidiOutputPort(const std::string& portName)
{
    if (mOutputMidiManager == nullptr)
        return;
    if (mOutputMidiManager->OpenPort(portName))
        return;
    OnMidiOutputPortFailed(portName);
}

// Decides whether a failed open is worth a popup: only for a controller whose flags include the
// single instance link, and not in a host that shares the port itself.
void BaseController::OnMidiOutputPortFailed(const std::string& portName)
{
    if (mOutputMidiManager == nullptr)
        return;
    const std::uint32_t flags = mOutputMidiManager->GetControllerFlags(mOutputMidiManager->GetCurrentControllerName());
    if ((flags & ControllerFlags::kSingleInstanceLinkFlag) == 0)
        return;
    for (const std::uint8_t host : kPortSharingHosts)
        if (mHostType == host)
            return;
    // With no root view the popup waits as a queued editor call. The lambda copies the port name
    // because the reference may no longer be valid when it runs.
    if (HasRootViewComponent())
        ShowMidiPortErrorPopup(portName);
    else
        QueueEditorCall([portName](BaseController& controller) { controller.ShowMidiPortErrorPopup(portName); });
}

// Checks the view and the manager again, since a queued call runs later than the checks in
// OnMidiOutputPortFailed. If the UI of slot 0 has no component of this name and type, nothing is
// shown and no retry is offered.
void BaseController::ShowMidiPortErrorPopup(const std::string& portName)
{
    if (!HasRootViewComponent() || mOutputMidiManager == nullptr)
        return;
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = GetSlotUIBuilder(0);
    auto* popup = builder != nullptr ? dynamic_cast<JuceCorvaneLib::MessagePopup*>(builder->FindComponent(kPopupName))
                                     : nullptr;
    if (popup == nullptr)
        return;
    // The port the manager tried last, which a retry may have changed.
    const std::string current = mOutputMidiManager->GetCurrentPrimaryPortName();
    popup->SetKind(kInformationKind);
    popup->SetTitleText("Information");
    popup->IMessagePopup::ShowMessage(IsStandaloneHost() ? "Couldn't open port " + current + "."
                                                         : mOutputMidiManager->GetPortInUseMessage(current));
    popup->SetButton(0, "Cancel", [] { return true; });
    // The handler only schedules the attempt, so it returns before the port is tried. Going
    // through RunAfterDelay also drops the retry if the controller is destroyed within the 200 ms.
    popup->SetButton(1, "Retry", [this, portName] {
        RunAfterDelay(kRetryDelayMs, [this, portName] { TryOpenMidiOutputPort(portName); });
        return true;
    });
    popup->Show();
}

// Sends nothing unless the hardware manager exists and reports this device as connected.
void BaseController::NotifyHardwareOnShutdown()
{
    if (mOutputHWManager != nullptr && mOutputHWManager->IsConnectedTo("Pocketa 3"))
        mOutputHWManager->SendHardwareMessage("_Q", false);
}

// Needs both the preset manager and its browser controller; a call made before they exist throws,
// so callers must create them first or handle the exception.
void BaseController::ShowMissingContentNotice()
{
    if (mPresetManager == nullptr || !mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    mPresetManager->GetPresetBrowserController().ShowMissingContentNotice();
}

} // namespace Corvane::WrapperLib
