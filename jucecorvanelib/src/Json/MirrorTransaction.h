#pragma once

#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include <functional>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

class Database;

/** All-or-nothing writes of a file's mirror rows on the calling thread's
    connection: a transaction of its own, or, when the thread already holds
    one (the database population), a savepoint inside it, so that a failed
    rewrite never leaves the outer transaction with the old rows deleted and
    the new ones missing. Rolls back unless committed. */
class MirrorTransaction
{
public:
    explicit MirrorTransaction(Database& database);
    ~MirrorTransaction();

    MirrorTransaction(const MirrorTransaction&) = delete;
    MirrorTransaction& operator=(const MirrorTransaction&) = delete;

    /** Nothing could begin (the database is locked or unloaded): stop
        before writing. */
    bool Failed() const { return !mOpen; }
    /** True when the rows are committed (or released into the outer
        transaction). */
    bool Commit();

private:
    Database& mDatabase;
    std::optional<ScopedTransaction> mTransaction;
    bool mSavepoint = false;
    bool mOpen = false;
};

/** Runs writeRows inside a MirrorTransaction, then afterRows (the file
    write) when given, and commits only when both succeeded; otherwise the
    rows roll back. False also when no transaction could begin. */
bool WriteMirrored(Database& database, const std::function<bool()>& writeRows,
                   const std::function<bool()>& afterRows = nullptr);

} // namespace Corvane::JuceCorvaneLib
