#pragma once

#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "wrapperlib/src/VST3/Transaction.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** The undo history of one plug-in instance: transactions of changes, the
    position among them, time windows that merge quick successive edits,
    named groups, resumable jumps across several transactions and listeners
    told of every change of the history.

    A jump whose step cannot complete while a preset load is under way waits,
    busy, and tries again when it is told the loads ended. A step that fails
    (or throws) ends the jump where it stands, with the position and the
    skipped transactions as they were when nothing had taken effect yet; the
    failure is logged and reported.

    Message thread: every operation runs there. Only IsBusy, IsEnabled,
    SetEnabled and IsWaitingForLoads may be called from other threads. */
class UndoSystem : public JuceCorvaneLib::IUndoSystem
{
public:
    /** Monotonic time in nanoseconds. */
    using Clock = std::function<std::int64_t()>;
    /** Shows the user a failed step's text. */
    using FailureReporter = std::function<void(const std::string&)>;

    /** Quick edits closer than this join one transaction; changes this soon
        after an undo or redo step are its echoes. */
    static constexpr std::int64_t kMergeWindowNs = 120'000'000;
    /** Changes this soon after Clear are the echoes of what cleared it. */
    static constexpr std::int64_t kClearSettleNs = 3'000'000'000;

    /** Enabled, undo in reverse, empty; the steady clock, no reporter. */
    UndoSystem();
    ~UndoSystem() override;

    UndoSystem(const UndoSystem&) = delete;
    UndoSystem& operator=(const UndoSystem&) = delete;

    void SetClock(Clock clock) { mClock = std::move(clock); }
    void SetFailureReporter(FailureReporter reporter) { mReportFailure = std::move(reporter); }

    /** A jump waits for the preset loads under way to end. */
    bool IsWaitingForLoads() const { return mWaitingForLoads.load(); }
    /** The loads ended: a waiting jump tries its step again, once. */
    void ResumeAfterLoads();

    //--- IUndoSystem
    void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name) override;
    bool IsEnabled() const override { return mEnabled.load(); }
    void SetEnabled(bool enabled) override { mEnabled.store(enabled); }
    std::size_t GetPosition() const override { return mPosition; }
    std::size_t GetTransactionCount() const override { return mTransactions.size(); }
    std::string GetTransactionName(std::size_t index) const override;
    void Undo() override;
    bool CanUndo() const override { return mPosition > 0; }
    void Redo() override;
    bool CanRedo() const override { return mPosition < mTransactions.size(); }
    bool IsBusy() const override { return mBusy.load(); }
    void Clear() override;
    void JumpTo(std::size_t position) override;
    void BeginTransaction(const std::string& name, bool undoInReverse) override;
    void EndTransaction(bool mergeWithNext) override;
    void SetNameHint(const std::string& name) override;
    void OpenGroup() override { mGroupOpen = true; }
    void TouchMergeWindow() override { mLastChangeTime = Now(); }
    bool IsGroupOpen() const override { return mGroupOpen; }
    bool HasRecentNameHint() const override;
    bool WouldStartNewTransaction() const override;
    void SetUndoOrder(bool reverse) override;
    /** An open transaction stays one step; true changes nothing. */
    void SetLastChangeFlag(bool flag) override;

    /** Records a change, merging it into the last transaction when the rules
        allow; a refused change is destroyed. */
    void AddChange(std::unique_ptr<UndoableChange> change);
    void AddListener(Listener* listener) { mListeners.insert(listener); }
    void RemoveListener(Listener* listener) { mListeners.erase(listener); }
    /** Removes transactions left without changes, unless a gesture is open. */
    void PruneEmptyTransactions();

    //--- Edit gestures (the controller's begin and end edit)
    void BeginGesture(std::uint32_t id);
    /** Nothing when the id has no open gesture. */
    void EndGesture(std::uint32_t id);
    bool HasOpenGesture() const { return !mGestureIds.empty(); }

    /** The transaction at an index, for inspection; null beyond the count. */
    const Transaction* GetTransaction(std::size_t index) const;

private:
    std::int64_t Now() const { return mClock(); }
    static bool IsSooner(const std::optional<std::int64_t>& since, std::int64_t now, std::int64_t limit);
    bool AcceptsChanges() const;
    bool WouldMerge(bool withinWindow) const;
    /** Skips the edits between the position and a preset load on the way. */
    void ShortcutPresetLoads();
    /** Runs the jump until the target, a step that is not finished or one
        that failed. */
    void RunJump();
    /** Undoes, or redoes, the transaction's changes still to run. */
    UndoableChange::Outcome StepBack(Transaction& transaction);
    UndoableChange::Outcome StepForward(Transaction& transaction);
    /** One change's undo or redo; what it throws is its failure. */
    UndoableChange::Outcome RunChange(UndoableChange& change, bool back);
    /** Ends the jump at a failed step: back where it began unless a change
        took effect; logged and reported. */
    void FailJump(const Transaction& transaction, bool back);
    void FinishJump();
    void Notify();

    Clock mClock;
    FailureReporter mReportFailure;
    std::set<Listener*> mListeners;
    std::size_t mPosition = 0;
    std::size_t mTarget = 0;
    std::vector<std::unique_ptr<Transaction>> mTransactions;
    std::atomic<bool> mBusy{false};
    bool mGroupOpen = false;
    bool mUndoInReverse = true;
    bool mNewTransactionPending = false;
    std::atomic<bool> mEnabled{true};
    std::string mPendingName;
    std::set<std::uint32_t> mGestureIds;
    bool mGestureStarted = false;
    std::optional<std::int64_t> mLastChangeTime;
    std::optional<std::int64_t> mLastStepTime;
    std::string mHintName;
    bool mHintPending = false;
    std::int64_t mHintTime = 0;
    std::optional<std::int64_t> mClearTime;
    std::atomic<bool> mWaitingForLoads{false};
    /** Where the running jump began: its position and the applied counts of
        the transactions it spans, from the lower of its ends. */
    std::size_t mJumpStart = 0;
    std::vector<std::size_t> mJumpStartApplied;
    /** A change of the running jump took effect. */
    bool mJumpMoved = false;
};

} // namespace Corvane::WrapperLib
