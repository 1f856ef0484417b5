#include "wrapperlib/src/VST3/ControllerEditorPeer.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "basictools/log/CLog.h"
#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <exception>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
/** Ends the gestures the widgets under the component left open. */
void EndOpenGestures(juce::Component& component)
{
    if (auto* view = dynamic_cast<JuceCorvaneLib::DeclarativeUI::IViewControlled*>(&component))
        for (std::size_t i = 0; i < view->GetParamCount(); ++i)
            if (auto* controller = dynamic_cast<JucedGuiParamController*>(view->GetParam(i).controller.get()))
                controller->EndOpenEdits();
    for (juce::Component* child : component.getChildren())
        EndOpenGestures(*child);
}
} // namespace

GuiValueCoalescer::Counts ControllerEditorPeer::GuiValueCounts()
{
    GuiValueCoalescer::Counts counts;
    const ParameterSet& live = mController.mLiveSet;
    const auto lock = live.ReadLock();
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        const InstrumentSlot& record = live.GetSlot(slot);
        counts.mVst[slot] =
            static_cast<std::uint32_t>(slot == 0 ? live.GetVstParameters().Count() : record.mVstParameters.size());
        counts.mInternal[slot] = static_cast<std::uint32_t>(record.mInternalParameters.size());
    }
    return counts;
}

void ControllerEditorPeer::DeliverGuiValue(std::uint32_t id)
{
    try
    {
        const SlotData view = mController.GetSlotView(GetSlotFromParamId(id));
        if (view.mSlot == nullptr)
            return;
        if (const BaseParameter* param = FindParam(id, view))
            mController.mParameterNotifier->NotifyGuiListeners(id, param->GetValue(), ParamOrigin::kHost);
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "Showing the host's value of ", id, " failed: ", e.what());
    }
}

void ControllerEditorPeer::DeliverGuiRefresh(std::uint32_t id)
{
    try
    {
        const SlotData view = mController.GetSlotView(GetSlotFromParamId(id));
        if (view.mSlot == nullptr)
            return;
        const BaseParameter* param = FindParam(id, view);
        if (param == nullptr)
            return;
        // The widgets answer as they did inside the load: a rack slot keeps
        // the arrangement the preset gave.
        mController.mState.SetDeliveringLoadRefresh(true);
        const juce::ScopeGuard done{[this] { mController.mState.SetDeliveringLoadRefresh(false); }};
        mController.mParameterNotifier->NotifyGuiListeners(id, param->GetValue(), ParamOrigin::kRefresh);
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "Showing the loaded value of ", id, " failed: ", e.what());
    }
}

void ControllerEditorPeer::SetGuiCoalescing(std::function<bool(std::uint32_t id)> mark)
{
    mController.mParameterNotifier->SetGuiCoalescing(std::move(mark));
}

bool ControllerEditorPeer::IsApplyingPreset() const
{
    return mController.mState.IsLoading();
}

void ControllerEditorPeer::DropGuiHolds()
{
    mController.mParameterNotifier->HoldGuiListeners(false);
    mController.mParameterNotifier->TakeMissedGuiCalls();
    if (mController.mPresetManager != nullptr)
        mController.mPresetManager->DropGuiHold();
}

void ControllerEditorPeer::NoteMissedGuiCalls()
{
    mController.mParameterNotifier->NoteMissedGuiCalls();
}

void ControllerEditorPeer::OnGuiShowingChanged(JucedViewComp& root, bool shown)
{
    root.GetFrameClock().WindowChanged();
    // A drag cut off by the editor closing gets no release: its gesture
    // ends here, or the host keeps the parameter touched, and the
    // pointer leaves the unbounded mode a knob drag put it in.
    if (!shown)
    {
        EndOpenGestures(root);
        for (juce::MouseInputSource source : juce::Desktop::getInstance().getMouseSources())
            if (source.isUnboundedMouseMovementEnabled())
                source.enableUnboundedMouseMovement(false);
        // Its release never reaches this window: held buttons left in the
        // toolkit's state would turn the next press into part of a drag.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
    }
    ParameterNotifier& notifier = *mController.mParameterNotifier;
    notifier.HoldGuiListeners(!shown);
    if (shown && notifier.TakeMissedGuiCalls())
        mController.RefreshGuiListeners();
    if (mController.mPresetManager != nullptr)
        mController.mPresetManager->HoldGuiListeners(!shown);
}

} // namespace Corvane::WrapperLib
