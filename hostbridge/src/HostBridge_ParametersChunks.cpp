// The instance's chunks: the standard controls chunk ('elck') and the
// plug-in's own state ('TRL3'); a restore keeps blocks away from the
// plug-in until it is done.

#include "hostbridge/src/HostBridge_Parameters.h"

#include "basictools/log/CLog.h"
#include "hostbridge/src/IFakeHost.h"
#include "platform/aax/AAX_SPlugInChunk.h"

#include <thread>

namespace Corvane::HostBridge
{

namespace
{
// Log channel shared by the chunk methods below.
constexpr const char* kParameters = "parameters";

/** Raises the restoring flag, waits for the block in flight, and lowers
    the flag again on every way out. */
class RestoringScope
{
public:
    // The order matters: the flag goes up first and the wait follows. Waiting first would leave a
    // gap in which another block could begin between the last look at inProcess and the store. The
    // wait has no time limit, so a thread that is itself inside a block must not construct this
    // scope.
    RestoringScope(std::atomic<bool>& restoring, const std::atomic<bool>& inProcess) : mRestoring(restoring)
    {
        mRestoring.store(true);
        while (inProcess.load())
            std::this_thread::yield();
    }
    ~RestoringScope() { mRestoring.store(false); }
    RestoringScope(const RestoringScope&) = delete;
    RestoringScope& operator=(const RestoringScope&) = delete;

private:
    std::atomic<bool>& mRestoring;
};

/** Raises a flag of this thread for the scope. */
class ThreadFlagScope
{
public:
    // The destructor stores false, not the earlier value, so two scopes on one flag must not be
    // nested: the inner one would lower it for the outer.
    explicit ThreadFlagScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~ThreadFlagScope() { mFlag = false; }
    ThreadFlagScope(const ThreadFlagScope&) = delete;
    ThreadFlagScope& operator=(const ThreadFlagScope&) = delete;

private:
    bool& mFlag;
};
} // namespace

AAX_Result HostBridge_Parameters::GetNumberOfChunks(std::int32_t* count)
{
    if (count == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *count = 2;
    return AAX_SUCCESS;
}

AAX_Result HostBridge_Parameters::GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkId)
{
    if (chunkId == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Index 1 is the second of the two chunks counted above; every other index, 0 included, is
    // left to the base class.
    if (index == 1)
    {
        *chunkId = kPlugInChunkID;
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetChunkIDFromIndex(index, chunkId);
}

AAX_Result HostBridge_Parameters::GetChunkSize(AAX_CTypeID chunkId, std::uint32_t* size)
{
    if (chunkId != kPlugInChunkID)
        return AAX_CEffectParameters::GetChunkSize(chunkId, size);
    if (size == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Stays 0 when GetState reports nothing, as the VST2 host does with no effect or a refused
    // state. A VST2 state of 1000 bytes gives 1060 here.
    std::int32_t chunkSize = 0;
    try
    {
        if (mFakeHost != nullptr)
            mFakeHost->GetState(chunkSize, nullptr);
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::GetChunkSize: ", e.what());
        chunkSize = 0;
    }
    *size = static_cast<std::uint32_t>(chunkSize > 0 ? chunkSize : 0);
    return AAX_SUCCESS;
}

AAX_Result HostBridge_Parameters::GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    CLOG(kParameters, CLog::kInfo, "HostBridge_Parameters::GetChunk", " IN ", chunkId, " size = ", chunk->fSize);
    if (chunkId != kPlugInChunkID)
        return AAX_CEffectParameters::GetChunk(chunkId, chunk);
    if (mFakeHost == nullptr)
        return AAX_SUCCESS;
    try
    {
        // The host sized the record earlier; a state that has grown since is not written.
        const std::int32_t capacity = chunk->fSize;
        // Goes in as the capacity and comes back as the size needed. With a capacity of 1060, a
        // VST2 state grown to 1100 bytes comes back as 1160 and the call fails; one shrunk to 900
        // bytes gives 960, which is stored in fSize.
        std::int32_t size = capacity;
        mFakeHost->GetState(size, chunk->fData);
        if (size > capacity)
            return AAX_ERROR_INCORRECT_CHUNK_SIZE;
        chunk->fSize = size;
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::GetChunk: ", e.what());
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    CLOG(kParameters, CLog::kInfo, "HostBridge_Parameters::GetChunk", " OUT ", chunkId, " size = ", chunk->fSize);
    return AAX_SUCCESS;
}

AAX_Result HostBridge_Parameters::SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk)
{
    // Built ahead of every test so that both kinds of chunk are restored with blocks held off, and
    // destroyed on each return.
    const RestoringScope restoring(mRestoringState, mInProcess);
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    CLOG(kParameters, CLog::kInfo, "HostBridge_Parameters::SetChunk", " IN ", chunkId, " size = ", chunk->fSize);
    if (chunkId != kPlugInChunkID)
    {
        // Scopes end in reverse order, so this flag drops before blocks are let in again.
        const ThreadFlagScope controls(sRestoringControls);
        return AAX_CEffectParameters::SetChunk(chunkId, chunk);
    }
    if (mFakeHost == nullptr)
        return AAX_SUCCESS;
    try
    {
        const std::int32_t size = chunk->fSize;
        // A negative size becomes 0 before the cast; -1 would otherwise turn into 4294967295. The
        // VST2 host refuses a size of 0.
        mFakeHost->SetState(static_cast<std::uint32_t>(size > 0 ? size : 0), chunk->fData);
        CLOG(kParameters, CLog::kInfo, "HostBridge_Parameters::SetChunk", " OUT ", chunkId, " size = ", size);
    }
    catch (const std::exception& e)
    {
        CLOG(kParameters, CLog::kError, "HostBridge_Parameters::SetChunk: ", e.what());
    }
    return AAX_SUCCESS;
}

} // namespace Corvane::HostBridge
