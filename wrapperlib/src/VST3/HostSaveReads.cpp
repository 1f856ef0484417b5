/*
 * Keeps one optional opening time under a mutex; reads toggle it, and its age decides whether a
 * save is still open.
 */
#include "wrapperlib/src/VST3/HostSaveReads.h"

#include <utility>

namespace Corvane::WrapperLib
{

HostSaveReads::HostSaveReads(Clock clock) : mClock(std::move(clock)) {}

void HostSaveReads::NoteRead()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mReadsAreWholeSaves)
        return;
    // An expired save counts as closed, so reads at 0 ms and 1200 ms each open one.
    if (IsOpenLocked())
        mOpenedAt.reset();
    else
        mOpenedAt = mClock();
}

void HostSaveReads::End()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mOpenedAt.reset();
}

bool HostSaveReads::IsOpen() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return IsOpenLocked();
}

void HostSaveReads::SetReadsAreWholeSaves(bool whole)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mReadsAreWholeSaves = whole;
    if (whole)
        mOpenedAt.reset();
}

// The caller must already hold mMutex, which cannot be locked twice by one thread.
bool HostSaveReads::IsOpenLocked() const
{
    return mOpenedAt && mClock() - *mOpenedAt < kLongestSave;
}

} // namespace Corvane::WrapperLib
