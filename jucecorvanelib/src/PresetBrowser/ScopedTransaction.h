#pragma once

struct sqlite3;

namespace Corvane::JuceCorvaneLib
{

class Database;

/** A transaction on the calling thread's connection that rolls back unless
    committed.

    It begins with "BEGIN IMMEDIATE", so the write lock is taken up front
    and the busy timeout applies there rather than at the first write. When
    BEGIN still fails (busy after the retries), Failed() is true and the
    operation must stop before writing. When the connection already has a
    guarded transaction open, the new guard begins nothing: it logs the
    refusal, its statements run inside the open transaction, its Commit
    returns false and its destruction does nothing. On an unloaded database
    nothing begins and Failed() is true.

    A whole edit (kWholeEdit) begins with "BEGIN EXCLUSIVE": no other
    connection writes, nor in the rollback journal reads, until it ends, so
    its COMMIT meets no lock. The guards begun inside it are its parts: a
    savepoint each, released by their Commit and rolled back alone when they
    end without one. */
class ScopedTransaction
{
public:
    enum class Kind
    {
        kOwn,
        kWholeEdit,
    };

    explicit ScopedTransaction(Database& database, Kind kind = Kind::kOwn);
    ~ScopedTransaction();

    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    /** Commits the transaction this guard began; a refused COMMIT is rolled
        back at once. True when committed (false when nothing was begun). */
    bool Commit();
    /** Commits the work so far and begins again on the same guard, for long
        writers. False when the COMMIT failed (the transaction stays open) or
        when nothing was begun; a BEGIN that then fails makes Failed() true. */
    bool CommitAndBegin();

    /** A guard whose BEGIN failed tries it once more (a worker that may wait
        longer than the busy timeout); true when it began. */
    bool BeginAgain();

    bool Begun() const { return mBegun; }
    bool Failed() const { return mFailed; }
    /** The result code of the last BEGIN (0 when it succeeded or none ran). */
    int BeginResult() const { return mBeginResult; }

private:
    bool Begin();

    Database& mDatabase;
    Kind mKind;
    sqlite3* mConnection = nullptr;
    bool mPart = false; // a savepoint inside a whole edit
    bool mBegun = false;
    bool mCommitted = false;
    bool mFailed = false;
    int mBeginResult = 0;
};

} // namespace Corvane::JuceCorvaneLib
