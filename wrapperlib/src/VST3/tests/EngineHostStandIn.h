/*
 * Replaces the processor's queue and the engine host with objects that keep everything in memory,
 * so a test can drive the controller and then read what it asked for. Pushes and initial values
 * are appended in call order and never cleared here. The slot locks are real spin locks on
 * atomics, while the records are plain members without locking.
 */
#pragma once

#include "wrapperlib/src/CorvaneProcessor/ProcessData/IProcessDataManager.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/IEngineHost.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib
{

// Test doubles of the engine hosting objects the controller drives.

/** Records what would be queued for the processor. Message thread only. */
class ProcessDataManagerStandIn : public IProcessDataManager
{
public:
    struct Push
    {
        std::uint32_t mId;
        std::string mBytes;
    };

    bool PushParamDataToProcessorFromUIThread(std::uint32_t id, const void* bytes, std::size_t size) override
    {
        // A refused push leaves no record behind.
        if (mRefuse)
            return false;
        // Copies exactly size bytes, zero bytes included, so a float arrives as a string of four
        // bytes and the caller's buffer may be reused.
        mPushes.push_back({id, std::string(static_cast<const char*>(bytes), size)});
        return true;
    }
    void SetHostProcessFlag(HostProcessFlag flag, bool value) override
    {
        (flag == HostProcessFlag::kClearedForHost14 ? mHost14Flag : mLiveHostFlag) = value;
    }

    std::vector<Push> mPushes;
    bool mRefuse = false;
    bool mHost14Flag = true;
    bool mLiveHostFlag = false;
};

/** The slots' spin locks; engines are set up by the engine hosting. */
class EngineHostStandIn : public IEngineHost
{
public:
    // Not recursive: a thread that already holds the slot would spin here forever. A slot outside
    // the array throws from at().
    void LockSlot(std::uint32_t slot) override
    {
        constexpr std::uint32_t kLocked = 2;
        mWaiting.at(slot).store(1);
        std::uint32_t expected = 0;
        while (!mLockWords.at(slot).compare_exchange_strong(expected, kLocked))
        {
            // A failed exchange writes the current value into expected. Left at 2, it would match
            // the locked word on the next try and the lock would appear to be taken.
            expected = 0;
            std::this_thread::yield();
        }
        mWaiting.at(slot).store(0);
    }
    void UnlockSlot(std::uint32_t slot) override { mLockWords.at(slot).exchange(0); }
    bool SetUpSlotEngines() override
    {
        ++mSetUps;
        return true;
    }
    bool HasActiveHandler(std::uint32_t) const override { return true; }
    // Keeps the id only; the value and its size are dropped.
    void SetInitialEngineValue(std::uint32_t id, const void*, std::size_t) override { mInitialValues.push_back(id); }

    bool IsSlotLocked(std::uint32_t slot) const { return mLockWords.at(slot).load() != 0; }

    int mSetUps = 0;
    std::vector<std::uint32_t> mInitialValues;

private:
    // The braces zero both arrays, so each slot starts unlocked with nobody waiting.
    std::array<std::atomic<std::uint8_t>, kSlotCount> mWaiting{};
    std::array<std::atomic<std::uint32_t>, kSlotCount> mLockWords{};
};

} // namespace Corvane::WrapperLib
