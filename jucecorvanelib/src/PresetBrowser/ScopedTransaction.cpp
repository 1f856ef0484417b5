#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include "basictools/log/CLog.h"

#include <sqlite3.h>

namespace Corvane::JuceCorvaneLib
{

ScopedTransaction::ScopedTransaction(Database& database) : mDatabase(database)
{
    if (!mDatabase.IsLoaded())
    {
        mFailed = true;
        mBeginResult = Database::kNotLoaded;
        return;
    }
    mConnection = mDatabase.GetConnection();
    if (!mDatabase.ReserveTransaction(mConnection))
    {
        CLOG("database", CLog::kError, "ScopedTransaction: could not begin a transaction on this connection.");
        return;
    }
    Begin();
}

ScopedTransaction::~ScopedTransaction()
{
    // A thread connection closed under the guard took its transaction along.
    if (!mBegun || !mDatabase.HoldsTransaction(mConnection))
        return;
    mDatabase.ExecuteOn(mConnection, "ROLLBACK");
    mDatabase.ReleaseTransaction(mConnection);
}

bool ScopedTransaction::Begin()
{
    mBeginResult = mDatabase.ExecuteOn(mConnection, "BEGIN IMMEDIATE");
    mBegun = mBeginResult == SQLITE_OK;
    mFailed = !mBegun;
    if (!mBegun)
        mDatabase.ReleaseTransaction(mConnection);
    return mBegun;
}

bool ScopedTransaction::BeginAgain()
{
    if (mBegun || !mFailed || mConnection == nullptr || !mDatabase.ReserveTransaction(mConnection))
        return mBegun;
    return Begin();
}

bool ScopedTransaction::Commit()
{
    if (!mBegun || !mDatabase.HoldsTransaction(mConnection))
        return mCommitted;
    mCommitted = mDatabase.ExecuteOn(mConnection, "COMMIT") == SQLITE_OK;
    // A refused COMMIT (a deferred constraint, an I/O error) leaves the
    // transaction open: end it here so the connection is usable again.
    if (!mCommitted && sqlite3_get_autocommit(mConnection) == 0)
        mDatabase.ExecuteOn(mConnection, "ROLLBACK");
    mDatabase.ReleaseTransaction(mConnection);
    mBegun = false;
    return mCommitted;
}

bool ScopedTransaction::CommitAndBegin()
{
    if (!mBegun || !mDatabase.HoldsTransaction(mConnection))
        return false;
    if (mDatabase.ExecuteOn(mConnection, "COMMIT") != SQLITE_OK)
        return false;
    mCommitted = false;
    Begin();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
