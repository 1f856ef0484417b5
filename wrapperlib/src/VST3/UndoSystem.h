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

    Message thread: every operation runs there and a jump that waits for a
    change resumes there. Only IsBusy and IsEnabled (and SetEnabled) may be
    called from other threads. */
class UndoSystem : public JuceCorvaneLib::IUndoSystem
{
public:
    /** Monotonic time in nanoseconds. */
    using Clock = std::function<std::int64_t()>;
    /** Runs work later on the message thread. */
    using Poster = std::function<void(std::function<void()>)>;

    /** Quick edits closer than this join one transaction; changes this soon
        after an undo or redo step are its echoes. */
    static constexpr std::int64_t kMergeWindowNs = 120'000'000;
    /** Changes this soon after Clear are the echoes of what cleared it. */
    static constexpr std::int64_t kClearSettleNs = 3'000'000'000;
    /** A resumed jump without progress for this long is abandoned. */
    static constexpr std::int64_t kStuckStepNs = 10'000'000'000;

    /** Enabled, undo in reverse, empty; the steady clock and the GUI
        library's message queue. */
    UndoSystem();
    ~UndoSystem() override;

    UndoSystem(const UndoSystem&) = delete;
    UndoSystem& operator=(const UndoSystem&) = delete;

    void SetClock(Clock clock) { mClock = std::move(clock); }
    void SetPoster(Poster poster) { mPoster = std::move(poster); }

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
    /** A step that throws ends the jump (the history is free again) and the
        error reaches the caller. */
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
    /** Runs the jump until the target or a step that is not finished. */
    void RunJump();
    /** False when the transaction's step is not finished yet. */
    bool StepBack(Transaction& transaction);
    bool StepForward(Transaction& transaction);
    void ResumeJump(std::uint64_t jump);
    void FinishJump();
    void Notify();

    Clock mClock;
    Poster mPoster;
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
    /** Counts jumps, so that a resumed call of an ended jump does nothing. */
    std::uint64_t mJumpNumber = 0;
    /** Where the running jump last moved, and when. */
    std::pair<std::size_t, std::size_t> mJumpProgress{0, 0};
    std::int64_t mJumpProgressTime = 0;
    /** Lets posted work find out that the history is gone. */
    std::shared_ptr<UndoSystem*> mAlive;
};

} // namespace Corvane::WrapperLib
