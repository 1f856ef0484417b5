// Listener registration by id and by reserved name, and the fan-out of MIDI
// assignment changes.

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
// Connects parameter listeners to the notifier and passes MIDI assignment changes on to listeners
// of their own. Adding goes through the notifier under a parameter id, while removal goes through
// RemoveParamListener, which asks the listener itself where it is registered. The reserved and
// well-known variants first turn an index and a part into an id and return false when there is
// none. RegisterController needs an existing parameter, whereas UnregisterController and
// ChangeRegisteredController merely log an old id they cannot find.
void LogMissingRegistration(const char* idLabel, const char* indexLabel, std::uint32_t id, const char* function)
{
    CLOG("internal", CLog::kError, "\n", CLog::Var(idLabel, id),
         CLog::Var(indexLabel, InternalParamIds::GetParamIndex(id)), CLog::Location{__FILE__, __LINE__, function});
}

/** Runs the action on a reserved name's id; false when the part lacks it. */
template <typename Action>
bool ForReservedId(std::optional<std::uint32_t> id, Action action)
{
    if (!id)
        return false;
    action(*id);
    return true;
}
} // namespace

// The returned number counts calls, including those with kNoParamId that add nothing. Removal in
// this class goes by parameter id and listener, not by this number.
std::uint32_t BaseController::RegisterListener(std::uint32_t id, IParamListener* listener)
{
    if (id != kNoParamId)
        mParameterNotifier->AddListener(id, listener, false);
    return mNextListenerId++;
}

ParamInterface& BaseController::RegisterController(std::uint32_t id, IParamListener* listener)
{
    // One view serves both the lookup and the registration, so the listener is filed under the
    // same set the parameter was found in.
    const SlotData view = GetSlotData(id);
    BaseParameter* param = FindParam(id, view);
    if (param == nullptr)
        ThrowMissingParamInterface(id);
    // A background load registers into the loading part, kept apart until
    // the sets are exchanged.
    mParameterNotifier->AddListener(id, listener, view.mLoadingSet);
    return *param;
}

void BaseController::UnregisterController(std::uint32_t id, IParamListener* listener)
{
    if (id == kNoParamId)
        return;
    if (FindCurrent(id) != nullptr)
        RemoveParamListener(id, listener);
    else
        LogMissingRegistration("inParamId", "InternalParamIds::GetParamIndex(inParamId)", id,
                               "Corvane::WrapperLib::BaseController::UnregisterController");
}

// The old id is released before the new one is added. kNoParamId on either side skips that half,
// so the call can also serve as a plain add or a plain removal.
void BaseController::ChangeRegisteredController(IParamListener* listener, std::uint32_t oldId, std::uint32_t newId)
{
    if (oldId != kNoParamId)
    {
        if (FindCurrent(oldId) != nullptr)
            RemoveParamListener(oldId, listener);
        else
            LogMissingRegistration("inOldParamId", "InternalParamIds::GetParamIndex(inOldParamId)", oldId,
                                   "Corvane::WrapperLib::BaseController::ChangeRegisteredController");
    }
    if (newId != kNoParamId)
        mParameterNotifier->AddListener(newId, listener, false);
}

void BaseController::RemoveParamListener(std::uint32_t id, IParamListener* listener)
{
    if (listener == nullptr)
        return;
    // The listener's own records say which notifier holds it for this id. An id without a record
    // is passed over silently.
    const auto& registrations = listener->GetRegistrations();
    const auto found = registrations.find(id);
    if (found != registrations.end() && found->second != nullptr)
        found->second->RemoveListener(id, listener);
}

bool BaseController::RegisterReservedInternalController(std::size_t index, std::size_t part,
                                                        IParamListener* listener)
{
    return ForReservedId(GetReservedInternalParamId(index, part), [&](auto id) { RegisterController(id, listener); });
}

bool BaseController::UnregisterReservedInternalController(std::size_t index, std::size_t part,
                                                          IParamListener* listener)
{
    return ForReservedId(GetReservedInternalParamId(index, part), [&](auto id) { RemoveParamListener(id, listener); });
}

bool BaseController::RegisterWellKnownController(std::size_t index, std::size_t part, IParamListener* listener)
{
    return ForReservedId(GetWellKnownParamId(index, part), [&](auto id) { RegisterController(id, listener); });
}

bool BaseController::UnregisterWellKnownController(std::size_t index, std::size_t part, IParamListener* listener)
{
    return ForReservedId(GetWellKnownParamId(index, part), [&](auto id) { RemoveParamListener(id, listener); });
}

void BaseController::AddMidiAssignmentListener(IMidiAssignmentListener* listener)
{
    // Refusing duplicates means a listener added twice is still told once per change.
    if (listener != nullptr &&
        std::find(mMidiAssignmentListeners.begin(), mMidiAssignmentListeners.end(), listener) ==
            mMidiAssignmentListeners.end())
        mMidiAssignmentListeners.push_back(listener);
}

void BaseController::RemoveMidiAssignmentListener(IMidiAssignmentListener* listener)
{
    mMidiAssignmentListeners.erase(
        std::remove(mMidiAssignmentListeners.begin(), mMidiAssignmentListeners.end(), listener),
        mMidiAssignmentListeners.end());
}

void BaseController::OnMidiAssignmentChanged(std::uint32_t id, std::int32_t controller, std::int32_t channel,
                                             std::int32_t x, std::int32_t y, std::int32_t z)
{
    // Iterates over a copy, because a listener may add or remove listeners from its callback and
    // that would invalidate the iterators. One removed during the round is still called in it, so
    // it has to stay alive until the round ends.
    const auto listeners = mMidiAssignmentListeners;
    for (IMidiAssignmentListener* listener : listeners)
        listener->OnMidiAssignmentChanged(id, controller, channel, x, y, z);
    RefreshHardwareAssignmentView(controller);
}

} // namespace Corvane::WrapperLib
