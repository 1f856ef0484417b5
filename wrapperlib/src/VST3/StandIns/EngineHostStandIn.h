#pragma once

#include "wrapperlib/src/Params/ParamIds.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

// The engine hosting objects as the controller drives them, with stand-ins
// until the engine slots, the mixer and the process data manager are built.

/** The flags of the process data manager that depend on the host. */
enum class HostProcessFlag
{
    kClearedForHost14,
    kSetForLiveHosts
};

/** Carries values from the message thread to the engines. */
class IProcessDataManager
{
public:
    virtual ~IProcessDataManager() = default;
    /** Queues a value for the engine of the id's slot; false when it cannot. */
    virtual bool PushParamDataToProcessorFromUIThread(std::uint32_t id, const void* bytes, std::size_t size) = 0;
    virtual void SetHostProcessFlag(HostProcessFlag flag, bool value) = 0;
};

/** The engine slots: their spin locks, their set-up and their handlers. */
class IEngineHost
{
public:
    virtual ~IEngineHost() = default;
    /** The per-slot spin lock the audio thread respects while an engine is
        swapped or set up. */
    virtual void LockSlot(std::uint32_t slot) = 0;
    virtual void UnlockSlot(std::uint32_t slot) = 0;
    /** Puts the engines of the slots that hold an instrument in place with
        their parameter values. */
    virtual bool SetUpSlotEngines() = 0;
    /** Whether the slot has an engine handler that takes values. */
    virtual bool HasActiveHandler(std::uint32_t slot) const = 0;
    /** Sets a value in the slot's engine before processing starts. */
    virtual void SetInitialEngineValue(std::uint32_t id, const void* bytes, std::size_t size) = 0;
};

/** Records what would be queued for the processor. Message thread only. */
class ProcessDataManagerStandIn : public IProcessDataManager
{
public:
    struct Push
    {
        std::uint32_t mId;
        std::string mBytes;
    };

    bool PushParamDataToProcessorFromUIThread(std::uint32_t id, const void* bytes, std::size_t size) override;
    void SetHostProcessFlag(HostProcessFlag flag, bool value) override;

    std::vector<Push> mPushes;
    bool mRefuse = false;
    bool mHost14Flag = true;
    bool mLiveHostFlag = false;
};

/** The slots' spin locks; engines are set up by the engine hosting. */
class EngineHostStandIn : public IEngineHost
{
public:
    void LockSlot(std::uint32_t slot) override;
    void UnlockSlot(std::uint32_t slot) override;
    bool SetUpSlotEngines() override;
    bool HasActiveHandler(std::uint32_t) const override { return true; }
    void SetInitialEngineValue(std::uint32_t id, const void* bytes, std::size_t size) override;

    bool IsSlotLocked(std::uint32_t slot) const { return mLockWords.at(slot).load() != 0; }

    int mSetUps = 0;
    std::vector<std::uint32_t> mInitialValues;

private:
    std::array<std::atomic<std::uint8_t>, kSlotCount> mWaiting{};
    std::array<std::atomic<std::uint32_t>, kSlotCount> mLockWords{};
};

} // namespace Corvane::WrapperLib
