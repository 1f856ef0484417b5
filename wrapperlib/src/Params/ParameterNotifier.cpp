#include "wrapperlib/src/Params/ParameterNotifier.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/IParamListener.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

namespace
{
// Restores the notifying flag when a delivery ends, also by an exception.
class NotifyingScope
{
public:
    explicit NotifyingScope(bool& flag) : mFlag(flag), mPrevious(flag) { mFlag = true; }
    ~NotifyingScope() { mFlag = mPrevious; }
    NotifyingScope(const NotifyingScope&) = delete;
    NotifyingScope& operator=(const NotifyingScope&) = delete;

private:
    bool& mFlag;
    bool mPrevious;
};
} // namespace

ParameterNotifier::~ParameterNotifier()
{
    DetachAll();
}

void ParameterNotifier::AddListener(std::uint32_t id, IParamListener* listener, bool pending)
{
    if (listener == nullptr)
        return;
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount)
    {
        CLOG_LOCATED("internal", CLog::kError, "listener refused for a parameter of an unknown slot ", CLOG_VAR(id),
                     CLOG_VAR(slot));
        return;
    }
    if (mCleared)
    {
        // A cleared notifier ignores removals: a listener added now could
        // outlive its registration.
        CLOG_LOCATED("internal", CLog::kWarning, "listener refused by a cleared notifier ", CLOG_VAR(id));
        return;
    }
    if (listener->mRegistrations.emplace(id, this).second)
    {
        Part& part = (pending ? mPending : mActive)[slot];
        if (!listener->BelongsToGui())
            part.others[id].insert(listener);
        else if (ListenerSet& listeners = part.gui[id]; listeners.insert(listener).second && listeners.size() == 1 &&
                                                         !part.guiIdsStale)
            part.guiIds.push_back(id);
    }
}

void ParameterNotifier::RemoveListener(std::uint32_t id, IParamListener* listener)
{
    if (mCleared)
        return;
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot < kSlotCount)
    {
        // Both kinds: a listener being destroyed no longer tells its own.
        for (Part* part : {&mActive[slot], &mPending[slot]})
            for (ListenerMap* map : {&part->others, &part->gui})
            {
                const auto entry = map->find(id);
                if (entry == map->end() || entry->second.erase(listener) == 0)
                    continue;
                if (!listener->mDestroying)
                    listener->mRegistrations.erase(id);
                if (entry->second.empty())
                {
                    map->erase(entry);
                    part->guiIdsStale = part->guiIdsStale || map == &part->gui;
                }
                return;
            }
    }
    CLOG("internal", CLog::kWarning, "Param ", id, ":could not find listener to remove ", CLOG_HERE);
}

bool ParameterNotifier::IsRegistered(std::uint32_t id, const IParamListener* listener, bool pending) const
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount)
        return false;
    const Part& part = (pending ? mPending : mActive)[slot];
    for (const ListenerMap* map : {&part.others, &part.gui})
    {
        const auto entry = map->find(id);
        if (entry != map->end() && entry->second.count(const_cast<IParamListener*>(listener)) != 0)
            return true;
    }
    return false;
}

const std::vector<std::uint32_t>& ParameterNotifier::GuiIdsOf(Part& part)
{
    if (part.guiIdsStale)
    {
        part.guiIds.clear();
        for (const auto& [id, listeners] : part.gui)
            if (!listeners.empty())
                part.guiIds.push_back(id);
        part.guiIdsStale = false;
    }
    return part.guiIds;
}

bool ParameterNotifier::AreGuiListenersCalled(const ListenerMap& gui)
{
    if (!mGuiHeld)
        return true;
    if (!gui.empty())
        mGuiMissedCalls = true;
    return false;
}

void ParameterNotifier::NotifyListeners(std::uint32_t id, const ParamValue& value, std::uint32_t mode)
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount)
        return;
    NotifyingScope scope(mNotifying);
    // A copy: listeners may change the registrations while they are called.
    std::vector<IParamListener*> listeners;
    const Part& part = mActive[slot];
    if (const auto entry = part.others.find(id); entry != part.others.end())
        listeners.assign(entry->second.begin(), entry->second.end());
    if (const auto entry = part.gui.find(id); entry != part.gui.end() && AreGuiListenersCalled(part.gui))
    {
        // A flood of host values costs the widgets one update per frame.
        if (mGuiCoalescingScopes <= 0 || !mGuiMark || !mGuiMark(id))
            listeners.insert(listeners.end(), entry->second.begin(), entry->second.end());
    }
    for (IParamListener* listener : listeners)
        if (IsRegistered(id, listener, false))
            listener->OnParamChanged(id, value, mode);
}

void ParameterNotifier::NotifyGuiListeners(std::uint32_t id, const ParamValue& value, std::uint32_t mode)
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount)
        return;
    const Part& part = mActive[slot];
    const auto entry = part.gui.find(id);
    if (entry == part.gui.end() || !AreGuiListenersCalled(part.gui))
        return;
    NotifyingScope scope(mNotifying);
    const std::vector<IParamListener*> listeners(entry->second.begin(), entry->second.end());
    for (IParamListener* listener : listeners)
        if (IsRegistered(id, listener, false))
            listener->OnParamChanged(id, value, mode);
}

void ParameterNotifier::CollectSlotCalls(const ListenerMap& map, const IParamListener* skipped,
                                         std::vector<std::pair<std::uint32_t, IParamListener*>>& calls)
{
    for (const auto& [id, listeners] : map)
        for (IParamListener* listener : listeners)
            if (listener != skipped)
                calls.emplace_back(id, listener);
}

void ParameterNotifier::CallInIdOrder(std::vector<std::pair<std::uint32_t, IParamListener*>>& calls,
                                      const std::function<ParamValue(std::uint32_t id)>& valueOf,
                                      std::uint32_t mode)
{
    std::sort(calls.begin(), calls.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, listener] : calls)
        if (IsRegistered(id, listener, false))
            listener->OnParamChanged(id, valueOf(id), mode);
}

void ParameterNotifier::NotifySlotListeners(std::uint32_t slot, bool pending,
                                            const std::function<ParamValue(std::uint32_t id)>& valueOf,
                                            std::uint32_t mode, const IParamListener* skipped)
{
    if (slot >= kSlotCount)
        return;
    NotifyingScope scope(mNotifying);
    // The calls first: listeners may change the registrations while called.
    std::vector<std::pair<std::uint32_t, IParamListener*>> calls;
    const Part& part = (pending ? mPending : mActive)[slot];
    CollectSlotCalls(part.others, skipped, calls);
    if (AreGuiListenersCalled(part.gui))
        CollectSlotCalls(part.gui, skipped, calls);
    CallInIdOrder(calls, valueOf, mode);
}

void ParameterNotifier::NotifySlotListenersDeferringGui(std::uint32_t slot,
                                                        const std::function<ParamValue(std::uint32_t id)>& valueOf,
                                                        std::uint32_t mode, const IParamListener* skipped,
                                                        const std::function<void(std::uint32_t id)>& deferGui)
{
    if (slot >= kSlotCount)
        return;
    NotifyingScope scope(mNotifying);
    std::vector<std::pair<std::uint32_t, IParamListener*>> calls;
    Part& part = mActive[slot];
    CollectSlotCalls(part.others, skipped, calls);
    // Taken before the calls: listeners may change the registrations.
    std::vector<std::uint32_t> guiIds;
    if (AreGuiListenersCalled(part.gui))
        guiIds = GuiIdsOf(part);
    CallInIdOrder(calls, valueOf, mode);
    for (const std::uint32_t id : guiIds)
        deferGui(id);
}

void ParameterNotifier::NotifySlotGuiListeners(std::uint32_t slot,
                                               const std::function<ParamValue(std::uint32_t id)>& valueOf,
                                               std::uint32_t mode)
{
    if (slot >= kSlotCount)
        return;
    NotifyingScope scope(mNotifying);
    std::vector<std::pair<std::uint32_t, IParamListener*>> calls;
    CollectSlotCalls(mActive[slot].gui, nullptr, calls);
    CallInIdOrder(calls, valueOf, mode);
}

void ParameterNotifier::ActivatePendingListeners(int slot)
{
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= kSlotCount)
        return;
    Part& active = mActive[static_cast<std::size_t>(slot)];
    Part& pending = mPending[static_cast<std::size_t>(slot)];
    for (auto& [id, listeners] : pending.others)
        active.others[id].merge(listeners);
    for (auto& [id, listeners] : pending.gui)
        active.gui[id].merge(listeners);
    active.guiIdsStale = active.guiIdsStale || !pending.gui.empty();
    pending = Part();
}

void ParameterNotifier::DetachAll()
{
    for (auto* parts : {&mActive, &mPending})
        for (Part& part : *parts)
        {
            for (ListenerMap* map : {&part.others, &part.gui})
            {
                for (auto& [id, listeners] : *map)
                    for (IParamListener* listener : listeners)
                        listener->ForgetNotifier(this);
                map->clear();
            }
            part.guiIds.clear();
            part.guiIdsStale = false;
        }
}

void ParameterNotifier::ClearSlot(std::uint32_t slot, bool pending)
{
    if (slot >= kSlotCount)
        return;
    Part& part = (pending ? mPending : mActive)[slot];
    // Only this part's ids: a listener may still be registered in another
    // slot, and must be able to leave that registration when destroyed.
    for (ListenerMap* map : {&part.others, &part.gui})
    {
        for (auto& [id, listeners] : *map)
            for (IParamListener* listener : listeners)
                if (!listener->mDestroying)
                    listener->mRegistrations.erase(id);
        map->clear();
    }
    part.guiIds.clear();
    part.guiIdsStale = false;
}

void ParameterNotifier::Clear()
{
    DetachAll();
    mCleared = true;
}

} // namespace Corvane::WrapperLib
