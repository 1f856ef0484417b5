#include "jucecorvanelib/src/PresetBrowser/LibraryWriteQueue.h"

#include "jucecorvanelib/src/PresetBrowser/Database.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "basictools/log/CLog.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

bool LibraryWriteQueue::RunOrKeep(std::function<void()> edit)
{
    if (mRunning)
    {
        edit(); // part of the edit that runs
        return true;
    }
    RunKept();
    if (mKept.empty() && RunWhole(edit))
        return true;
    mKept.push_back(std::move(edit));
    return false;
}

std::size_t LibraryWriteQueue::RunKept()
{
    std::size_t ran = 0;
    while (!mKept.empty() && !mRunning && RunWhole(mKept.front()))
    {
        mKept.pop_front();
        ++ran;
    }
    if (mKept.empty())
        mTold = false;
    return ran;
}

bool LibraryWriteQueue::TakeTell()
{
    if (mTold || mKept.empty())
        return false;
    mTold = true;
    return true;
}

bool LibraryWriteQueue::RunWhole(const std::function<void()>& edit)
{
    struct Running
    {
        explicit Running(bool& flag) : mFlag(flag) { mFlag = true; }
        ~Running() { mFlag = false; }
        bool& mFlag;
    };
    // A read-only or missing library, or a transaction this thread holds,
    // lets the edit run and report its own outcome.
    std::optional<ScopedTransaction> whole;
    if (mDatabase.IsAvailable() && !mDatabase.IsReadOnly() && !mDatabase.InTransaction())
    {
        // The lock is taken for the whole edit, asked once without waiting:
        // nobody takes it between the question and the edit's last row.
        whole.emplace(mDatabase, ScopedTransaction::Kind::kWholeEdit);
        if (Database::IsBusy(whole->BeginResult()))
            return false;
        if (!whole->Begun())
            whole.reset();
    }
    const std::uint64_t busyBefore = mDatabase.GetMainBusyResults();
    {
        const Running running(mRunning);
        edit();
    }
    if (!whole)
        return true;
    if (mDatabase.GetMainBusyResults() != busyBefore)
    {
        // A part refused by a lock: none of its rows land, all of it is
        // tried again.
        CLOG("preset", CLog::kNotice, "A library edit met a lock inside it; it is tried again whole");
        return false; // the guard rolls back
    }
    if (!whole->Commit())
        CLOG("preset", CLog::kError, "A library edit could not be committed; its rows were rolled back");
    return true;
}

} // namespace Corvane::JuceCorvaneLib
