/*
 * Manages the lifetime of the action objects an instrument slot owns, in two ways. Clearing
 * destroys them in place, group by group. Adopting moves another slot's actions in and hands the
 * displaced ones back, so their destructors run when the caller drops the returned list.
 */
#include "wrapperlib/src/VST3/InstrumentSlot.h"

#include "wrapperlib/src/actions/EngineCache.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/PolyLimiter.h"
#include "wrapperlib/src/actions/PresetParametersLock.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
template <typename T>
void DestroyInOrder(std::vector<std::unique_ptr<T>>& list)
{
    // Resetting one by one fixes the order as front to back, which clear() alone does not promise.
    for (auto& action : list)
        action.reset();
    list.clear();
}

template <typename T>
void Retire(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<IParamAction>>& retired)
{
    for (auto& action : list)
        retired.push_back(std::move(action));
    list.clear();
}

template <typename T>
void Retire(std::unique_ptr<T>& single, std::vector<std::unique_ptr<IParamAction>>& retired)
{
    // An absent object adds no entry to the retired list.
    if (single != nullptr)
        retired.push_back(std::move(single));
}
} // namespace

InstrumentSlot::InstrumentSlot() = default;

InstrumentSlot::~InstrumentSlot()
{
    // Actions first, while the parameters they watch still exist.
    ClearReloadedActions();
    // ClearReloadedActions leaves these two in place, so the destructor ends them itself.
    mPolyLimiter.reset();
    mEngineCache.reset();
}

void InstrumentSlot::ClearReloadedActions()
{
    DestroyInOrder(mActions);
    DestroyInOrder(mLocks);
    DestroyInOrder(mLinked);
    mSamplesManager.reset();
}

std::vector<std::unique_ptr<IParamAction>> InstrumentSlot::AdoptActionsOf(InstrumentSlot& loaded)
{
    std::vector<std::unique_ptr<IParamAction>> retired;
    Retire(mActions, retired);
    Retire(mLocks, retired);
    Retire(mLinked, retired);
    Retire(mSamplesManager, retired);
    // This slot's holders were just emptied, so each swap leaves the loaded one empty.
    std::swap(mActions, loaded.mActions);
    std::swap(mLocks, loaded.mLocks);
    std::swap(mLinked, loaded.mLinked);
    std::swap(mSamplesManager, loaded.mSamplesManager);
    // With no limiter loaded, this slot's own stays and is not in the returned list.
    if (loaded.mPolyLimiter != nullptr)
    {
        Retire(mPolyLimiter, retired);
        mPolyLimiter = std::move(loaded.mPolyLimiter);
    }
    if (loaded.mEngineCache != nullptr)
    {
        Retire(mEngineCache, retired);
        mEngineCache = std::move(loaded.mEngineCache);
    }
    return retired;
}

} // namespace Corvane::WrapperLib
