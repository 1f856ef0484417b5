/*
 * Ties a database transaction to the life of a guard object. The constructor reserves the
 * connection in Database and then runs BEGIN; if the connection is reserved already but holds a
 * whole edit, the guard opens a savepoint instead. From there mBegun tells whether something is
 * still open for Commit to end or for the destructor to roll back. The reservation must be given
 * back on each path that ends a transaction, or later guards on that connection would be turned
 * away.
 */
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "jucecorvanelib/src/PresetBrowser/Database.h"

#include "basictools/log/CLog.h"

#include <sqlite3.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// All parts share this name. SQLite resolves it to the innermost savepoint, so nested parts must
// end in reverse order, as scoped guards do.
constexpr const char* kPartSavepoint = "edit_part";
}

ScopedTransaction::ScopedTransaction(Database& database, Kind kind) : mDatabase(database), mKind(kind)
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
        if (mDatabase.HoldsWholeEdit(mConnection))
        {
            mPart = true;
            mBeginResult = mDatabase.ExecuteOn(mConnection, std::string("SAVEPOINT ") + kPartSavepoint);
            mBegun = mBeginResult == SQLITE_OK;
            mFailed = !mBegun;
            return;
        }
        // Failed() stays false here; only Begun() shows that this guard owns nothing.
        CLOG("database", CLog::kError, "ScopedTransaction: could not begin a transaction on this connection.");
        return;
    }
    if (Begin() && mKind == Kind::kWholeEdit)
        mDatabase.MarkWholeEdit(mConnection);
}

ScopedTransaction::~ScopedTransaction()
{
    if (mPart)
    {
        // ROLLBACK TO undoes the work but keeps the savepoint on the stack, so RELEASE has to
        // follow.
        if (mBegun && mDatabase.HoldsTransaction(mConnection))
            mDatabase.ExecuteOn(mConnection, std::string("ROLLBACK TO ") + kPartSavepoint + "; RELEASE " +
                                                 kPartSavepoint);
        return;
    }
    // A thread connection closed under the guard took its transaction along.
    if (!mBegun || !mDatabase.HoldsTransaction(mConnection))
        return;
    mDatabase.ExecuteOn(mConnection, "ROLLBACK");
    mDatabase.ReleaseTransaction(mConnection);
}

bool ScopedTransaction::Begin()
{
    mBeginResult =
        mDatabase.ExecuteOn(mConnection, mKind == Kind::kWholeEdit ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
    mBegun = mBeginResult == SQLITE_OK;
    mFailed = !mBegun;
    if (!mBegun)
        mDatabase.ReleaseTransaction(mConnection);
    return mBegun;
}

bool ScopedTransaction::BeginAgain()
{
    // The reservation is tried last, so it is not taken when an earlier condition already rules
    // out a retry.
    if (mPart || mBegun || !mFailed || mConnection == nullptr || !mDatabase.ReserveTransaction(mConnection))
        return mBegun;
    return Begin();
}

bool ScopedTransaction::Commit()
{
    if (mPart)
    {
        if (!mBegun)
            return mCommitted;
        mCommitted = mDatabase.ExecuteOn(mConnection, std::string("RELEASE ") + kPartSavepoint) == SQLITE_OK;
        mBegun = !mCommitted; // a refused release still rolls back
        return mCommitted;
    }
    // A repeated call ends here and returns the first call's outcome.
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
    if (mPart)
    {
        // The whole edit commits at its end; the part only starts afresh.
        if (!mBegun || mDatabase.ExecuteOn(mConnection, std::string("RELEASE ") + kPartSavepoint) != SQLITE_OK)
            return false;
        mBeginResult = mDatabase.ExecuteOn(mConnection, std::string("SAVEPOINT ") + kPartSavepoint);
        mBegun = mBeginResult == SQLITE_OK;
        mFailed = !mBegun;
        // True tells that the earlier work was released, even when the new savepoint failed;
        // callers check Failed() before writing on.
        return true;
    }
    if (!mBegun || !mDatabase.HoldsTransaction(mConnection))
        return false;
    // The guard still counts as begun, so the destructor rolls back unless a later commit
    // succeeds.
    if (mDatabase.ExecuteOn(mConnection, "COMMIT") != SQLITE_OK)
        return false;
    mCommitted = false;
    Begin();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
