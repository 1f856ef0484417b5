/*
 * Lets the undo recorder read the controller's state and values, build parameter changes and hand
 * work back to the controller. The mapping manager, the parameter and the editor view may be
 * absent; their absence becomes false, nullopt or no action, so the recorder needs no checks of
 * its own for them.
 */
#include "wrapperlib/src/VST3/ControllerUndoPeer.h"

#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParameterUndoableChange.h"

#include <utility>

namespace Corvane::WrapperLib
{

bool ControllerUndoPeer::IsClosing() const
{
    return mController.mClosing.load();
}

bool ControllerUndoPeer::IsInitialised() const
{
    return mController.mInitialised;
}

// True in either of two phases, while a load runs or while a state is being set, so the recorder
// treats the changes of both alike.
bool ControllerUndoPeer::IsApplyingPreset() const
{
    return mController.mState.IsLoading() || mController.mState.IsSettingState();
}

const ParamDescriptor& ControllerUndoPeer::LiveDescriptor(std::uint32_t id) const
{
    return mController.GetLiveDescriptor(id);
}

std::int32_t ControllerUndoPeer::SlotInstrument(std::uint32_t slot) const
{
    return mController.mLiveSet.GetSlot(slot).mInstrumentId;
}

std::optional<ParamValue> ControllerUndoPeer::CurrentValue(std::uint32_t id) const
{
    if (const BaseParameter* param = mController.GetParam(id))
        return param->GetValue();
    return std::nullopt;
}

bool ControllerUndoPeer::CanEditMappedParam(std::uint32_t id) const
{
    // The null test has to come first. Without a mapping manager no mapped parameter counts as
    // editable.
    return mController.mMappingManager != nullptr && mController.mMappingManager->CanEditMappedParam(id);
}

std::optional<std::uint32_t> ControllerUndoPeer::GetSingleMappedParam(std::uint32_t id) const
{
    return mController.mMappingManager != nullptr ? mController.mMappingManager->GetSingleMappedParam(id)
                                                   : std::nullopt;
}

JuceCorvaneLib::IPresetManager* ControllerUndoPeer::PresetManager() const
{
    return mController.mPresetManager.get();
}

std::unique_ptr<UndoableChange> ControllerUndoPeer::MakeParameterChange(std::uint32_t id, const ParamValue& oldValue,
                                                                        const ParamValue& newValue)
{
    // The change is given the controller itself, not this peer. The caller owns the returned
    // object.
    return std::make_unique<ParameterUndoableChange>(id, oldValue, newValue, mController);
}

void ControllerUndoPeer::OnParameterRecorded(std::uint32_t id)
{
    mController.OnParameterRecorded(id);
}

// The cast gives null for a missing view as well as for a view of another kind, and the text is
// then not shown.
void ControllerUndoPeer::ShowUndoFailure(const std::string& text)
{
    // Without an open editor the log has it.
    if (auto* view = dynamic_cast<JucedBaseView*>(mController.mPlugView))
        view->ShowStatusMessage(text);
}

void ControllerUndoPeer::RunUndoWork(std::function<void()> work)
{
    mController.RunUndoWork(std::move(work));
}

} // namespace Corvane::WrapperLib
