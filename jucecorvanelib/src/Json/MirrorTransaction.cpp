/*
 * Decides at construction between a transaction and a savepoint, by whether the connection is
 * already inside a transaction. For a savepoint, mOpen then tells the destructor whether there is
 * still something to undo. WriteMirrored builds on this: rows first, the file second, the commit
 * last, with each early return rolling back through the destructor.
 */
#include "jucecorvanelib/src/Json/MirrorTransaction.h"

#include "jucecorvanelib/src/PresetBrowser/Database.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kSavepointName = "json_file_mirror";
}

MirrorTransaction::MirrorTransaction(Database& database) : mDatabase(database)
{
    if (mDatabase.InTransaction())
    {
        mSavepoint = true;
        mOpen = mDatabase.execute(std::string("SAVEPOINT ") + kSavepointName) == 0;
        return;
    }
    mTransaction.emplace(mDatabase);
    mOpen = mTransaction->Begun();
}

MirrorTransaction::~MirrorTransaction()
{
    // ROLLBACK TO undoes the rows but keeps the savepoint open, so the RELEASE is needed to remove
    // it.
    if (mOpen && mSavepoint)
        mDatabase.execute(std::string("ROLLBACK TO ") + kSavepointName + "; RELEASE " + kSavepointName);
    // A transaction of its own rolls back in its guard.
}

bool MirrorTransaction::Commit()
{
    if (!mOpen)
        return false;
    if (mSavepoint)
    {
        const bool released = mDatabase.execute(std::string("RELEASE ") + kSavepointName) == 0;
        mOpen = !released; // a refused release still rolls back
        return released;
    }
    mOpen = false;
    return mTransaction->Commit();
}

bool WriteMirrored(Database& database, const std::function<bool()>& writeRows,
                   const std::function<bool()>& afterRows)
{
    MirrorTransaction transaction(database);
    if (transaction.Failed() || !writeRows())
        return false;
    if (afterRows && !afterRows())
        return false;
    return transaction.Commit();
}

} // namespace Corvane::JuceCorvaneLib
