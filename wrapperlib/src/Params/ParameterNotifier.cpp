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
        (pending ? mPending : mActive)[slot][id].insert(listener);
}

void ParameterNotifier::RemoveListener(std::uint32_t id, IParamListener* listener)
{
    if (mCleared)
        return;
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot < kSlotCount)
    {
        for (ListenerMap* map : {&mActive[slot], &mPending[slot]})
        {
            const auto entry = map->find(id);
            if (entry == map->end() || entry->second.erase(listener) == 0)
                continue;
            if (!listener->mDestroying)
                listener->mRegistrations.erase(id);
            if (entry->second.empty())
                map->erase(entry);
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
    const ListenerMap& map = (pending ? mPending : mActive)[slot];
    const auto entry = map.find(id);
    return entry != map.end() && entry->second.count(const_cast<IParamListener*>(listener)) != 0;
}

void ParameterNotifier::NotifyListeners(std::uint32_t id, const ParamValue& value, std::uint32_t mode)
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount)
        return;
    NotifyingScope scope(mNotifying);
    const auto entry = mActive[slot].find(id);
    if (entry == mActive[slot].end())
        return;
    // A copy: listeners may change the registrations while they are called.
    const std::vector<IParamListener*> listeners(entry->second.begin(), entry->second.end());
    for (IParamListener* listener : listeners)
        if (IsRegistered(id, listener, false))
            listener->OnParamChanged(id, value, mode);
}

void ParameterNotifier::NotifySlotListeners(std::uint32_t slot, bool pending,
                                            const std::function<ParamValue(std::uint32_t id)>& valueOf,
                                            std::uint32_t mode, const IParamListener* skipped)
{
    if (slot >= kSlotCount)
        return;
    NotifyingScope scope(mNotifying);
    // A copy: listeners may change the registrations while they are called.
    std::vector<std::pair<std::uint32_t, IParamListener*>> calls;
    for (const auto& [id, listeners] : (pending ? mPending : mActive)[slot])
        for (IParamListener* listener : listeners)
            if (listener != skipped)
                calls.emplace_back(id, listener);
    std::sort(calls.begin(), calls.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, listener] : calls)
        if (IsRegistered(id, listener, pending))
            listener->OnParamChanged(id, valueOf(id), mode);
}

void ParameterNotifier::ActivatePendingListeners(int slot)
{
    if (slot < 0 || static_cast<std::uint32_t>(slot) >= kSlotCount)
        return;
    ListenerMap& active = mActive[static_cast<std::size_t>(slot)];
    for (auto& [id, listeners] : mPending[static_cast<std::size_t>(slot)])
        active[id].merge(listeners);
    mPending[static_cast<std::size_t>(slot)].clear();
}

void ParameterNotifier::DetachAll()
{
    for (auto* maps : {&mActive, &mPending})
        for (ListenerMap& map : *maps)
        {
            for (auto& [id, listeners] : map)
                for (IParamListener* listener : listeners)
                    listener->ForgetNotifier(this);
            map.clear();
        }
}

void ParameterNotifier::ClearSlot(std::uint32_t slot, bool pending)
{
    if (slot >= kSlotCount)
        return;
    ListenerMap& map = (pending ? mPending : mActive)[slot];
    // Only this part's ids: a listener may still be registered in another
    // slot, and must be able to leave that registration when destroyed.
    for (auto& [id, listeners] : map)
        for (IParamListener* listener : listeners)
            if (!listener->mDestroying)
                listener->mRegistrations.erase(id);
    map.clear();
}

void ParameterNotifier::Clear()
{
    DetachAll();
    mCleared = true;
}

} // namespace Corvane::WrapperLib
