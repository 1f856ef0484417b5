#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class Database;

/** The user's edits of the library that met another program's lock on the
    database, kept in their order until the lock goes.

    Nothing here waits: whether the write lock is free is asked once
    ("BEGIN IMMEDIATE" on a connection that never waits, rolled back at
    once). An edit runs only when it was free, so its file and row steps
    run together as they do without a lock. Message thread only (the main
    connection's thread). */
class LibraryWriteQueue
{
public:
    explicit LibraryWriteQueue(Database& database) : mDatabase(database) {}

    LibraryWriteQueue(const LibraryWriteQueue&) = delete;
    LibraryWriteQueue& operator=(const LibraryWriteQueue&) = delete;

    /** Runs the edits kept before it, then this one, when the lock is free;
        otherwise keeps it behind them. True when it ran now. */
    bool RunOrKeep(std::function<void()> edit);
    /** Runs the kept edits in order while the lock is free; how many ran. */
    std::size_t RunKept();
    bool HasKept() const { return !mKept.empty(); }
    /** True once for each spell of kept edits: the user is told once. */
    bool TakeTell();
    /** Another connection holds the write lock (asked without waiting). */
    bool WriteLockHeldElsewhere();

private:
    Database& mDatabase;
    std::deque<std::function<void()>> mKept;
    bool mTold = false;
    bool mRunning = false; // an edit under way: what it edits in turn runs inside it
};

} // namespace Corvane::JuceCorvaneLib
