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

    Nothing here waits: each edit runs in one transaction whose lock is
    taken up front ("BEGIN EXCLUSIVE" on a connection that never waits), so
    no other program can take it between the question and the edit's last
    row. A lock met there keeps the edit; a lock met inside it (a busy
    result) rolls its rows back and keeps it whole for the next try. The
    transactions the edit opens itself become parts of that one. Message
    thread only (the main connection's thread). */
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

private:
    /** Runs the edit in one transaction; false when a lock kept it. */
    bool RunWhole(const std::function<void()>& edit);

    Database& mDatabase;
    std::deque<std::function<void()>> mKept;
    bool mTold = false;
    bool mRunning = false; // an edit under way: what it edits in turn runs inside it
};

} // namespace Corvane::JuceCorvaneLib
