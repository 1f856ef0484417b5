/*
 * Records pushes, host flags and set-up calls in plain members, while each slot's lock is an
 * atomic word, 0 when free and 2 when held.
 */
#include "wrapperlib/src/VST3/StandIns/EngineHostStandIn.h"

#include <chrono>
#include <thread>

namespace Corvane::WrapperLib
{

bool ProcessDataManagerStandIn::PushParamDataToProcessorFromUIThread(std::uint32_t id, const void* bytes,
                                                                      std::size_t size)
{
    if (mRefuse)
        return false;
    // Copied by length, zero bytes included, so the caller may reuse its buffer afterwards.
    mPushes.push_back({id, std::string(static_cast<const char*>(bytes), size)});
    return true;
}

void ProcessDataManagerStandIn::SetHostProcessFlag(HostProcessFlag flag, bool value)
{
    (flag == HostProcessFlag::kClearedForHost14 ? mHost14Flag : mLiveHostFlag) = value;
}

void EngineHostStandIn::LockSlot(std::uint32_t slot)
{
    constexpr std::uint32_t kLocked = 2;
    mWaiting.at(slot).store(1);
    std::uint32_t expected = 0;
    while (!mLockWords.at(slot).compare_exchange_strong(expected, kLocked))
    {
        // A failed exchange writes the held value 2 into expected; without this reset the next try
        // would match it and take a lock another caller still holds.
        expected = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mWaiting.at(slot).store(0);
}

void EngineHostStandIn::UnlockSlot(std::uint32_t slot)
{
    mLockWords.at(slot).exchange(0);
}

bool EngineHostStandIn::SetUpSlotEngines()
{
    ++mSetUps;
    return true;
}

void EngineHostStandIn::SetInitialEngineValue(std::uint32_t id, const void*, std::size_t)
{
    mInitialValues.push_back(id);
}

} // namespace Corvane::WrapperLib
