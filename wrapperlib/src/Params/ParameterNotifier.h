#pragma once

#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace Corvane::WrapperLib
{

class IParamListener;

/** Per parameter id, the listeners to call when the parameter changes, kept
    per slot (0-2): active listeners, and pending ones registered ahead of
    time that are called once their slot is activated. Ids of other slots are
    refused. No locks: registration, removal and notification all happen on
    the message thread. */
class ParameterNotifier
{
public:
    ParameterNotifier() = default;
    /** Detaches every listener, as Clear does. */
    ~ParameterNotifier();
    ParameterNotifier(const ParameterNotifier&) = delete;
    ParameterNotifier& operator=(const ParameterNotifier&) = delete;

    /** Registers the listener for the id once (a second registration of the
        same pair changes nothing). A null listener is ignored; an id of a
        slot above 2, or a notifier that is cleared, is refused with a log. */
    void AddListener(std::uint32_t id, IParamListener* listener, bool pending);
    /** Unregisters the listener (active, else pending); logs a warning when it
        was not registered. Does nothing once the notifier is cleared. */
    void RemoveListener(std::uint32_t id, IParamListener* listener);
    /** Calls every active listener of the id. Listeners may register and
        unregister (themselves and others) while being called; one that is no
        longer registered when its turn comes is skipped. */
    void NotifyListeners(std::uint32_t id, const ParamValue& value, std::uint32_t mode);
    /** Calls every listener of the slot's active (or pending) part once for
        each id it joined there, in id order, with the value valueOf gives for
        the id; skipped is left out. A listener that left meanwhile is not
        called. */
    void NotifySlotListeners(std::uint32_t slot, bool pending,
                             const std::function<ParamValue(std::uint32_t id)>& valueOf, std::uint32_t mode,
                             const IParamListener* skipped);
    /** Makes the slot's pending listeners active. */
    void ActivatePendingListeners(int slot);
    /** Tells every listener to forget this notifier and empties it; from then
        on removals are ignored until Reset. */
    void Clear();
    /** Empties one slot's active (or pending) part; its listeners forget
        their registrations of that part's ids, and only those. */
    void ClearSlot(std::uint32_t slot, bool pending);
    /** Makes a cleared notifier usable again (the controller's initialisation). */
    void Reset() { mCleared = false; }

    bool IsNotifying() const { return mNotifying; }
    bool IsCleared() const { return mCleared; }
    bool IsRegistered(std::uint32_t id, const IParamListener* listener, bool pending) const;

private:
    using ListenerSet = std::unordered_set<IParamListener*>;
    using ListenerMap = std::unordered_map<std::uint32_t, ListenerSet>;

    void DetachAll();

    std::array<ListenerMap, kSlotCount> mActive;
    std::array<ListenerMap, kSlotCount> mPending;
    bool mNotifying = false;
    bool mCleared = false;
};

} // namespace Corvane::WrapperLib
