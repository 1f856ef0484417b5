#pragma once

#include "wrapperlib/src/VST3/HostSaveReads.h"
#include "wrapperlib/src/VST3/HostValueInbox.h"
#include "wrapperlib/src/VST3/HostValuePass.h"
#include "wrapperlib/src/VST3/IHostStateProbe.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace Corvane::WrapperLib
{

class IHostConversationPeer;

/** What the host told the instrument and what it is owed. It owns the host's
    values on their way in (the inbox and the message thread's passes over
    it), the count of values the host set, the marks of values the host
    holds stale, the restarts owed to the host and their follow-ups, and the
    tracking of the host's runs of value and state calls (a host may hold its
    own locks through a run, or take values still to come as they were).

    Every restart the instrument asks goes through Restart: the conversation
    decides whether the host is told now, after the pass or run under way,
    or once its state calls rested.

    Threads: the inbox, the value count, the stale and load marks and
    AskedSoFar from any thread; everything else on the message thread. It
    calls only its peer (the instrument) and the inbox. Not copyable. */
class HostConversation
{
public:
    /** A run of state calls counts as rested this long after its last call. */
    static constexpr int kStateRunRestMs = 50;

    explicit HostConversation(IHostConversationPeer& peer);
    HostConversation(const HostConversation&) = delete;
    HostConversation& operator=(const HostConversation&) = delete;

    HostValueInbox& Values() { return mValues; }
    const HostValueInbox& Values() const { return mValues; }

    //--- Telling the host --------------------------------------------------
    /** The host restarts with the flags: now, after the pass under way, or
        once its run of value or state calls ended. */
    void Restart(std::int32_t flags);
    /** A restart owed until the host's run of calls ended (posted once).
        followsUp: only the read-back after another. */
    void Owe(std::int32_t flags, bool followsUp);
    /** Outside the host's calls: the restart owed since them, and a
        read-back of the values the instrument put in force without a word
        to the host. Message thread; elsewhere nothing. */
    void TellOwed();
    /** The owed-restart timer's turn: true while the state calls have not
        rested yet (the timer keeps running). */
    bool TellOwedIfRested();
    /** Asks the host to read every value again; from another thread, posted. */
    void AskReadBack();

    //--- Stale values ------------------------------------------------------
    /** The host holds values the instrument no longer has (a load wrote the
        parameters silently, or a host value was refused): it is owed a
        read-back. Any thread. */
    void MarkValuesStale() { mValuesStale.store(true); }
    /** Takes the mark: whether it was set. */
    bool TakeValuesStale() { return mValuesStale.exchange(false); }
    bool AreValuesStale() const { return mValuesStale.load(); }
    /** A load or restore began since the last pass. Any thread. */
    void NoteLoadBegan() { mLoadSincePass.store(true); }

    //--- The host's calls --------------------------------------------------
    /** One host value from any thread: counted. */
    void CountValue() { mValueSerial.fetch_add(1, std::memory_order_relaxed); }
    /** Host values set since the start. */
    std::uint64_t ValueSerial() const { return mValueSerial.load(std::memory_order_relaxed); }
    /** Logs, once per id, a host value for a parameter the instrument does
        not declare (automation an old project kept). Any thread. */
    void NoteUndeclared(std::uint32_t id);

    /** A host's setParamNormalized on the message thread, while it lasts. */
    class ValueCall
    {
    public:
        ValueCall(const ValueCall&) = delete;
        ValueCall& operator=(const ValueCall&) = delete;
        ~ValueCall() { mOwner.mValueCalls = mCallsBefore; }

    private:
        friend class HostConversation;
        explicit ValueCall(HostConversation& owner)
            : mOwner(owner), mCallsBefore(owner.mValueCalls)
        {
            ++mOwner.mValueCalls;
        }
        HostConversation& mOwner;
        int mCallsBefore;
    };
    /** Counts the value and opens the call. differs tells whether the value
        differs from the instrument's (asked only right after a read-back). */
    ValueCall EnterValueCall(const std::function<bool()>& differs);

    /** A host's call restoring a state, while it lasts; counted only when
        asked (message thread). */
    class StateCall
    {
    public:
        StateCall(const StateCall&) = delete;
        StateCall& operator=(const StateCall&) = delete;
        ~StateCall();

    private:
        friend class HostConversation;
        StateCall(HostConversation& owner, bool counted);
        HostConversation& mOwner;
        bool mCounted;
    };
    StateCall EnterStateCall(bool counts) { return StateCall(*this, counts); }
    /** A state call runs, or one returned less than kStateRunRestMs ago. */
    bool IsInStateRun() const;

    //--- Passes of the host's values ---------------------------------------
    /** Message thread: applies the values the host's other threads set, and
        those held while a load or restore ran, in order; while one is under
        way they keep waiting, apart from the urgent ones (the preset
        navigation), which go in at once. */
    void ApplyPending();
    /** As a load's values are about to go in: the held values that arrived
        by that order go in first. */
    void ApplyArrivedBy(std::uint64_t order);
    /** How many host values came before a load asked now (the one a value
        being applied starts comes right after that value). Any thread. */
    std::uint64_t AskedSoFar() const;
    /** Whether a host value waits for a load or restore under way. */
    bool IsHeld(std::uint32_t id);
    bool IsPassActive() const { return mPass.IsActive(); }
    /** A value the host lists changed while a pass runs. */
    void NotePassChange(std::uint32_t id) { mPass.NoteChange(id); }

    /** The reads of the host's save open now: applications wait for its end. */
    HostSaveReads& SaveReads() { return mSaveReads; }
    /** Told of every host read (the project's own hosts' probe); any thread. */
    void SetStateReadObserver(IHostStateReadObserver* observer) { mStateReadObserver.store(observer); }
    void TellStateRead()
    {
        if (IHostStateReadObserver* observer = mStateReadObserver.load())
            observer->OnHostStateRead();
    }

private:
    void RunPass(const std::vector<HostValueInbox::Entry>& entries, const std::vector<std::uint64_t>& orders,
                 bool afterLoad);
    void TellOwedOnceStateCallsRest();

    IHostConversationPeer& mPeer;
    HostValueInbox mValues;
    HostSaveReads mSaveReads;
    std::atomic<IHostStateReadObserver*> mStateReadObserver{nullptr};
    /** The pass's own ids, and whether it moved listed values besides them. */
    HostValuePass mPass;
    std::atomic<std::uint64_t> mValueSerial{0};
    /** Undeclared ids a host sent, each logged once (bounded). */
    std::mutex mUndeclaredMutex;
    std::unordered_set<std::uint32_t> mUndeclared;
    std::atomic<bool> mValuesStale{false};
    /** A load or restore began since the last pass. */
    std::atomic<bool> mLoadSincePass{false};
    /** A pass runs: a host echoing an edit back from inside it does not
        start a second one. */
    bool mApplying = false;
    /** The arrival order of the value the pass applies (0 outside one). */
    std::uint64_t mEntryOrder = 0;
    /** Restart flags raised during the pass: the host is told after it. */
    std::int32_t mRestartAfterPass = 0;
    /** The host's calls of setParamNormalized under way (a host hands on
        its values in one run of such calls). */
    int mValueCalls = 0;
    /** The host's calls restoring a state under way: a host may hold its
        own locks through them (Ardour's preset load does), so what they
        would have it read back is told once they returned. */
    int mStateCalls = 0;
    std::chrono::steady_clock::time_point mStateCallEnded{};
    /** Flags raised during those calls: told once the run ended, or before
        the host reads a state. */
    std::int32_t mRestartOwed = 0;
    /** What is owed is only the read-back that follows one. */
    bool mRestartOwedFollowsUp = false;
    /** The host read every value back and delivered none other than the
        instrument's own since; whether that read-back followed another up. */
    bool mReadBack = false;
    bool mReadBackFollowedUp = false;
    /** TellOwed issues a read-back that follows another up. */
    bool mIssuingFollowUp = false;
    /** Values came after a read-back: a host that reads every value back
        takes its own values still to deliver as they were, so it may hold
        stale ones until it reads them again. */
    bool mMayHoldStale = false;
};

} // namespace Corvane::WrapperLib
