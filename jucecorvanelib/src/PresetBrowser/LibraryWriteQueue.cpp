#include "jucecorvanelib/src/PresetBrowser/LibraryWriteQueue.h"

#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include <sqlite3.h>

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
    if (mKept.empty() && !WriteLockHeldElsewhere())
    {
        mRunning = true;
        edit();
        mRunning = false;
        return true;
    }
    mKept.push_back(std::move(edit));
    return false;
}

std::size_t LibraryWriteQueue::RunKept()
{
    std::size_t ran = 0;
    while (!mKept.empty() && !mRunning && !WriteLockHeldElsewhere())
    {
        std::function<void()> edit = std::move(mKept.front());
        mKept.pop_front();
        mRunning = true;
        edit();
        mRunning = false;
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

bool LibraryWriteQueue::WriteLockHeldElsewhere()
{
    // A read-only or missing library, or a transaction this thread holds,
    // lets the edit run and report its own outcome.
    if (!mDatabase.IsAvailable() || mDatabase.IsReadOnly() || mDatabase.InTransaction())
        return false;
    const int result = mDatabase.execute("BEGIN IMMEDIATE");
    if (result == SQLITE_OK)
    {
        mDatabase.execute("ROLLBACK");
        return false;
    }
    return (result & 0xFF) == SQLITE_BUSY;
}

} // namespace Corvane::JuceCorvaneLib
