#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace Corvane::WrapperLib
{

/** The reads of one host save. A host that saves both sides of the
    instrument reads its state twice, back to back (the component's, then
    the controller's), and both must be the same state: while a save is
    open, the work workers hand to the message thread (a load's or a
    restore's application) waits. Every read answers the state as it is
    then; only the applications wait.

    The first read opens a save and the next one ends it. A host that reads
    once per save ends its save with its next state call, or after
    kLongestSave at most: a load never waits longer, and a later read is a
    new save. Hosts whose every read is a whole save (a VST2 chunk) open
    none.

    Threads: any; the clock is injected for the tests. Not copyable. */
class HostSaveReads
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /** The longest two reads of one save lie apart. */
    static constexpr std::chrono::milliseconds kLongestSave{1000};

    explicit HostSaveReads(Clock clock = [] { return std::chrono::steady_clock::now(); });
    HostSaveReads(const HostSaveReads&) = delete;
    HostSaveReads& operator=(const HostSaveReads&) = delete;

    /** A read wrote its bytes: it opens a save, or ends the one open. */
    void NoteRead();
    /** A host's other state call: any save open ended. */
    void End();
    /** Whether a save is open: work for the message thread waits for it. */
    bool IsOpen() const;
    /** Each read is a whole save from now on (or no longer). */
    void SetReadsAreWholeSaves(bool whole);

private:
    bool IsOpenLocked() const;

    const Clock mClock;
    mutable std::mutex mMutex;
    std::optional<std::chrono::steady_clock::time_point> mOpenedAt;
    bool mReadsAreWholeSaves = false;
};

} // namespace Corvane::WrapperLib
