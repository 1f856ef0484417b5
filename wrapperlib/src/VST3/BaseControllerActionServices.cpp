// BaseController: what the parameter actions ask of it. The display info of
// this instance's parameter objects, and the two steps of a preset load that
// run the actions: the preset locks and the re-announcement of the slot.

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/actions/PresetParametersLock.h"

#include <juce_events/juce_events.h>

#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace Corvane::WrapperLib
{

namespace
{
/** Parameter objects belong to the message thread: a change asked for
    elsewhere is posted there (and dropped when the controller is gone by
    then). True when it was posted. */
bool PostedToMessageThread(const std::shared_ptr<BaseController*>& alive, std::function<void()> change)
{
    const juce::MessageManager* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || PluginMessageThread::IsOnMessageThread())
        return false;
    juce::MessageManager::callAsync([alive = std::weak_ptr<BaseController*>(alive), change = std::move(change)] {
        if (alive.lock() != nullptr)
            change();
    });
    return true;
}

/** A parameter the host lists (slot 0's VST parameters). */
bool IsHostListed(std::uint32_t id)
{
    return !InternalParamIds::IsInternalParam(id) && GetSlotFromParamId(id) == 0;
}
} // namespace

//--- Display info ---------------------------------------------------------------------

void BaseController::SetParamTitle(std::uint32_t id, const std::string& title)
{
    if (PostedToMessageThread(mAlive, [this, id, title] { SetParamTitle(id, title); }))
        return;
    if (id == kNoParamId)
        return;
    BaseParameter* param = FindParam(id, GetLiveSlotData(id));
    if (param == nullptr || param->GetName() == title)
        return;
    // An empty title gives back the name the parameter was built with.
    const ParamDescriptor& built = GetLiveDescriptor(id);
    const std::string& builtTitle = built.mDisplayName.empty() ? built.mName : built.mDisplayName;
    const std::string shown = title.empty() ? builtTitle : title;
    if (shown == param->GetName())
        return;
    param->SetName(shown);
    // During a preset load the actions rename many parameters: the host
    // reads the titles once the load has told it everything changed.
    if (IsInitialised() && !InternalParamIds::IsInternalParam(id) && !mState.IsLoading() && !mPresetIsLoading)
        RestartHostComponent(Steinberg::Vst::kParamTitlesChanged);
}

void BaseController::SetParamMapping(std::uint32_t id, const ParamValueMapping& mapping)
{
    if (PostedToMessageThread(mAlive, [this, id, mapping] { SetParamMapping(id, mapping); }))
        return;
    // Internal parameters show no values to anyone but the editor, which
    // reads the description; descriptions are shared by every instance and
    // stay as the content made them.
    auto* param = dynamic_cast<VstParam*>(FindParam(id, GetLiveSlotData(id)));
    if (param == nullptr || &param->GetMapping() == &mapping)
        return;
    param->SetMapping(mapping);
    // The value stays as it is: a host shows it through the new mapping when
    // it asks. A load or restore announces its parameters again, and a
    // read-back then would take back the edits a host has on their way.
    if (IsHostListed(id) && !mState.IsLoading() && !mPresetIsLoading)
        RestartHostComponent(Steinberg::Vst::kParamValuesChanged);
}

void BaseController::SetParamUnits(std::uint32_t id, const std::string& unit)
{
    if (PostedToMessageThread(mAlive, [this, id, unit] { SetParamUnits(id, unit); }))
        return;
    BaseParameter* param = FindParam(id, GetLiveSlotData(id));
    if (param == nullptr || param->GetUnit() == unit)
        return;
    param->SetUnit(unit);
    if (IsHostListed(id))
        RestartHostComponent(Steinberg::Vst::kParamTitlesChanged);
}

void BaseController::SetParamDefault(std::uint32_t id, float value)
{
    if (PostedToMessageThread(mAlive, [this, id, value] { SetParamDefault(id, value); }))
        return;
    BaseParameter* param = FindParam(id, GetLiveSlotData(id));
    if (param == nullptr || param->GetDefaultNorm() == value)
        return;
    param->SetDefaultNorm(value);
    if (IsHostListed(id))
        RestartHostComponent(Steinberg::Vst::kParamTitlesChanged);
}

//--- Steps of a preset load -----------------------------------------------------------

bool BaseController::RecallLockedValues(std::uint32_t slot)
{
    // A host state holds the values the user had, locked ones included; the
    // recall values of a fresh instance would overwrite them.
    if (slot >= kSlotCount || IsSettingState())
        return false;
    bool written = false;
    try
    {
        const auto recall = [&written](InstrumentSlot& record) {
            for (const auto& lock : record.mLocks)
                written = lock->RecallLockedValues() || written;
        };
        if (const SlotData view = GetSlotView(slot); view.mSlot != nullptr)
            recall(*view.mSlot);
        if (slot == 0)
            for (std::uint32_t part = 1; part < kSlotCount; ++part)
                recall(mLiveSet.GetSlot(part));
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "Recalling the locked parameters of slot ", slot, " failed: ", e.what());
    }
    return written;
}

void BaseController::RefreshSlotListeners(std::uint32_t slot)
{
    try
    {
        const SlotData view = GetSlotView(slot);
        if (view.mSlot == nullptr)
            return;
        // Each listener hears the value of its parameter's own kind: a data
        // parameter's bytes are read as its record.
        const auto valueOf = [this, &view](std::uint32_t id) {
            const BaseParameter* param = FindParam(id, view);
            return param != nullptr ? param->GetValue() : ParamValue(-1.0f);
        };
        // The controller's handler of reserved parameters runs commands on the
        // message thread; a load is no command.
        // A shown editor's widgets take them at its next frame: thousands of
        // them would hold the load's or restore's call.
        if (mEditor.IsCoalescing() && !view.mLoadingSet && PluginMessageThread::IsOnMessageThread())
            mParameterNotifier->NotifySlotListenersDeferringGui(slot, valueOf, ParamOrigin::kRefresh, this,
                                                                [this](std::uint32_t id) { mEditor.MarkGuiRefresh(id); });
        else
            mParameterNotifier->NotifySlotListeners(slot, view.mLoadingSet, valueOf, ParamOrigin::kRefresh, this);
        // The values went in without a word to the host: it reads them all
        // once the load has ended.
        mHost.MarkValuesStale();
    }
    catch (const std::exception& e)
    {
        CLOG("preset", CLog::kError, "Announcing the parameters of slot ", slot, " failed: ", e.what());
    }
}

void BaseController::RefreshGuiListeners()
{
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        try
        {
            const SlotData view = GetSlotView(slot);
            if (view.mSlot == nullptr)
                continue;
            const auto valueOf = [&view](std::uint32_t id) {
                const BaseParameter* param = FindParam(id, view);
                return param != nullptr ? param->GetValue() : ParamValue(-1.0f);
            };
            mParameterNotifier->NotifySlotGuiListeners(slot, valueOf, ParamOrigin::kRefresh);
        }
        catch (const std::exception& e)
        {
            CLOG("gui", CLog::kError, "Bringing the editor of slot ", slot, " up to date failed: ", e.what());
        }
    }
}

} // namespace Corvane::WrapperLib
