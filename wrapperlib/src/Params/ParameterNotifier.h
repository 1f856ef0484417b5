#pragma once

#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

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
    /** As NotifySlotListeners (active part), except that the ids of the
        GUI's listeners go to deferGui instead (a shown editor's frame
        coalescer tells them at its next frame), unless they are held. */
    void NotifySlotListenersDeferringGui(std::uint32_t slot,
                                         const std::function<ParamValue(std::uint32_t id)>& valueOf,
                                         std::uint32_t mode, const IParamListener* skipped,
                                         const std::function<void(std::uint32_t id)>& deferGui);
    /** Calls only the listeners that belong to a GUI, as NotifySlotListeners
        does (active part), whether or not they are held. */
    void NotifySlotGuiListeners(std::uint32_t slot, const std::function<ParamValue(std::uint32_t id)>& valueOf,
                                std::uint32_t mode);
    /** While held, listeners that belong to a GUI are not called: a GUI off
        the screen would restyle widgets nobody sees for every value. The
        notifier remembers that they missed calls. */
    void HoldGuiListeners(bool hold) { mGuiHeld = hold; }
    bool IsHoldingGuiListeners() const { return mGuiHeld; }
    /** Whether a held GUI listener missed a call since the last question. */
    bool TakeMissedGuiCalls() { return std::exchange(mGuiMissedCalls, false); }
    /** Notes that GUI listeners missed calls (marks of a coalescer dropped). */
    void NoteMissedGuiCalls() { mGuiMissedCalls = true; }
    /** While set, changes made inside a coalescing scope (the application of
        the host's values) do not call the GUI's listeners at once: mark is
        told the id, and the caller tells them later with NotifyGuiListeners,
        once per frame. A mark that answers false has them called at once.
        Null: called at once. */
    void SetGuiCoalescing(std::function<bool(std::uint32_t id)> mark) { mGuiMark = std::move(mark); }
    /** Opens and closes a coalescing scope; they nest. */
    void BeginGuiCoalescing() { ++mGuiCoalescingScopes; }
    void EndGuiCoalescing() { --mGuiCoalescingScopes; }
    /** Calls only the id's listeners that belong to a GUI (active part),
        unless they are held. */
    void NotifyGuiListeners(std::uint32_t id, const ParamValue& value, std::uint32_t mode);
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
    /** A slot's part: the GUI's listeners apart from the others, so that a
        held GUI's thousands of widgets cost nothing to step over. */
    struct Part
    {
        ListenerMap others;
        ListenerMap gui;
        /** The ids gui has listeners for, in one block: a restore's refresh
            steps over thousands of them, and the map's nodes lie scattered.
            Rebuilt from gui when stale (after removals); additions append. */
        std::vector<std::uint32_t> guiIds;
        bool guiIdsStale = false;
    };
    /** The part's guiIds, rebuilt first when stale. */
    static const std::vector<std::uint32_t>& GuiIdsOf(Part& part);

    void DetachAll();
    /** Whether the part's GUI listeners are called now (noting a missed call
        when they are held and there are some). */
    bool AreGuiListenersCalled(const ListenerMap& gui);
    static void CollectSlotCalls(const ListenerMap& map, const IParamListener* skipped,
                                 std::vector<std::pair<std::uint32_t, IParamListener*>>& calls);
    void CallInIdOrder(std::vector<std::pair<std::uint32_t, IParamListener*>>& calls,
                       const std::function<ParamValue(std::uint32_t id)>& valueOf, std::uint32_t mode);

    std::array<Part, kSlotCount> mActive;
    std::array<Part, kSlotCount> mPending;
    bool mNotifying = false;
    bool mCleared = false;
    bool mGuiHeld = false;
    bool mGuiMissedCalls = false;
    int mGuiCoalescingScopes = 0;
    std::function<bool(std::uint32_t id)> mGuiMark;
};

} // namespace Corvane::WrapperLib
