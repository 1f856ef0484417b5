/*
 * Answers the hardware output manager's questions and passes its events on to the controller's
 * parts: the stored slot strings, the preset browser, the hardware manager, the parameter notifier
 * and the MIDI configuration. The browser, the hardware manager and the output manager may be
 * absent, so the methods that reach them test the pointers first. A newly selected controller is
 * saved and then made known to the browser and the hardware, while an opened output only updates
 * the browser's name.
 */
#include "wrapperlib/src/VST3/ControllerOutputMidiOwner.h"

#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <juce_events/juce_events.h>

namespace Corvane::WrapperLib
{

// The automated parameter id doubles as the flag: kNoParamId means that no gesture is running.
bool ControllerOutputMidiOwner::IsParamGestureActive() const
{
    return mController.GetAutomatedParamId() != kNoParamId;
}

std::string ControllerOutputMidiOwner::GetSavedControllerName() const
{
    // Starts empty, so the result is an empty string if the lookup writes nothing into it.
    std::string name;
    mController.GetSlotStringValue("MidiController", name, 0);
    return name;
}

void ControllerOutputMidiOwner::OnControllerSelected(const std::string& name)
{
    // Saved before the browser and hardware are told, so GetSavedControllerName no longer depends
    // on either of them being there.
    mController.SetSlotStringValue("MidiController", name, false, 0);
    if (JuceCorvaneLib::IPresetBrowserController* browser = mController.Browser())
        browser->SetMidiControllerName(name);
    if (IOutputHWManager* hardware = mController.mOutputHWManager.get())
        if (hardware->BuildSysexBrowser(name, false))
            hardware->OnFilterSelectionChanged(true);
}

void ControllerOutputMidiOwner::BeforeControllerSwitch()
{
    // The small keyboard leaves its browsing screen before it is released.
    IOutputHWManager* hardware = mController.mOutputHWManager.get();
    // The pointer tests come first because the name is read through the second one. The name must
    // match exactly; with another controller nothing is sent.
    if (hardware != nullptr && mController.mOutputMidiManager != nullptr &&
        mController.mOutputMidiManager->GetCurrentControllerName() == "Pocketa 3")
        hardware->ShowText("_Q", false);
}

void ControllerOutputMidiOwner::OnControllerOutputOpened()
{
    JuceCorvaneLib::IPresetBrowserController* browser = mController.Browser();
    if (browser != nullptr && mController.mOutputMidiManager != nullptr)
        browser->SetMidiControllerName(mController.mOutputMidiManager->GetCurrentControllerName());
}

void ControllerOutputMidiOwner::SetBrowserFilterMode(std::int32_t mode)
{
    mController.SetBrowserFilterMode(mode);
}

bool ControllerOutputMidiOwner::GetCurrentParamValue(std::uint32_t id, ParamValue& value)
{
    // Unlike ReadTargetValue in the preset target, this gives a value for whatever id is passed:
    // the result is true in every case and does not tell whether the parameter exists.
    value = ParamValue(mController.GetParamNormalizedValue(id));
    return true;
}

void ControllerOutputMidiOwner::ListenToParam(std::uint32_t id, IParamListener& listener)
{
    mController.mParameterNotifier->AddListener(id, &listener, false);
}

std::int32_t ControllerOutputMidiOwner::GetParamForCC(std::int32_t cc)
{
    return mController.GetMidiConfigManager().GetParamForController(cc, 0);
}

std::string ControllerOutputMidiOwner::GetMidiConfigurationName() const
{
    return mController.GetMidiConfigManager().GetCurrentConfigurationName();
}

std::vector<std::pair<std::int32_t, std::int32_t>> ControllerOutputMidiOwner::GetRpnActionAssignments(bool nrpn) const
{
    return mController.GetMidiConfigManager().GetRpnActionAssignments(nrpn);
}

void ControllerOutputMidiOwner::SetControllerTakeover(std::int32_t cc, std::int32_t channel, std::int32_t mode)
{
    mController.GetMidiConfigManager().SetControllerTakeover(cc, channel, mode);
}

void ControllerOutputMidiOwner::PostToMessageThread(std::function<void()> call)
{
    // Queues the call and returns at once, even on the message thread itself, so the call runs
    // later. Whatever it captured must still be alive by then.
    juce::MessageManager::callAsync(std::move(call));
}

void ControllerOutputMidiOwner::ShowMissingFilesWarning()
{
    // The browser's notice, once the editor shows it.
    mController.QueueEditorCall([](BaseController& controller) { controller.ShowMissingContentNotice(); });
}

void ControllerOutputMidiOwner::OnOutputPortOpenFailed(const std::string& port)
{
    mController.OnMidiOutputPortFailed(port);
}

} // namespace Corvane::WrapperLib
