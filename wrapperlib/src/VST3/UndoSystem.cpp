/*
 * Keeps edits as a list of transactions and moves a position through it to undo and redo them.
 * AddChange joins a change to the last transaction, or drops the redo tail and starts a new one,
 * as time windows, groups, hints and gestures decide. JumpTo marks the history busy, skips edits
 * that a preset load makes pointless, and lets RunJump step through the rest. A jump can return
 * unfinished, still busy; ResumeAfterLoads then continues from the applied counts kept in the
 * transactions.
 */
#include "wrapperlib/src/VST3/UndoSystem.h"

#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"
#include "wrapperlib/src/VST3/LambdaUndoableChange.h"
#include "wrapperlib/src/VST3/PresetUndoableChange.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kCategory = "message";

bool IsPresetLoad(const UndoableChange& change)
{
    return dynamic_cast<const PresetUndoableChange*>(&change) != nullptr;
}
} // namespace

UndoSystem::UndoSystem() : mClock([] { return CTiming::SteadyNowNs(); }) {}

UndoSystem::~UndoSystem() = default;

// An unset time counts as long past. The float rounding blurs the edge: 119,999,999 ns becomes
// 120,000,000 and so is not sooner than a limit of 120,000,000.
bool UndoSystem::IsSooner(const std::optional<std::int64_t>& since, std::int64_t now, std::int64_t limit)
{
    // The differences are compared as 32-bit floats.
    return since && static_cast<float>(now - *since) < static_cast<float>(limit);
}

bool UndoSystem::AcceptsChanges() const
{
    const std::int64_t now = Now();
    return !IsBusy() && !IsSooner(mLastStepTime, now, kMergeWindowNs) && IsEnabled() &&
           !IsSooner(mClearTime, now, kClearSettleNs);
}

// A redo tail or a pending new transaction rules merging out even inside an open group. A
// gesture's first change needs the group or the window; its later ones join however slowly they
// come.
bool UndoSystem::WouldMerge(bool withinWindow) const
{
    return CanUndo() && !CanRedo() && !mNewTransactionPending &&
           (mGroupOpen || withinWindow || (!mGestureIds.empty() && !mGestureStarted));
}

void UndoSystem::AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name)
{
    AddChange(std::make_unique<LambdaUndoableChange>(std::move(redo), std::move(undo), name));
}

void UndoSystem::AddChange(std::unique_ptr<UndoableChange> change)
{
    if (change == nullptr || !AcceptsChanges())
        return;
    const std::int64_t now = Now();
    const bool withinWindow = IsSooner(mLastChangeTime, now, kMergeWindowNs);
    // The window slides with each accepted change: edits at 0, 100 and 200 ms can share one
    // transaction, though the last is 200 ms from the first.
    mLastChangeTime = now;
    if (mHintPending && IsSooner(mHintTime, now, kMergeWindowNs))
    {
        mNewTransactionPending = true;
        mPendingName = mHintName;
    }
    mHintPending = false;

    if (WouldMerge(withinWindow))
    {
        mTransactions.back()->Add(std::move(change));
    }
    else
    {
        // A new edit discards what could be redone: with 5 transactions and position 3, the last
        // two go and the new one ends at position 4.
        mTransactions.erase(mTransactions.begin() + static_cast<std::ptrdiff_t>(mPosition), mTransactions.end());
        auto transaction = std::make_unique<Transaction>(mPendingName, mGroupOpen ? mUndoInReverse : true);
        transaction->Add(std::move(change));
        mTransactions.push_back(std::move(transaction));
        mPosition = mTransactions.size();
        mNewTransactionPending = false;
        mPendingName.clear();
    }
    mGestureStarted = false;
    PruneEmptyTransactions();
    Notify();
}

void UndoSystem::PruneEmptyTransactions()
{
    // An emptied transaction stays while a gesture is open, so that the gesture's later changes
    // still have it to join.
    if (!mGestureIds.empty())
        return;
    std::size_t removedBelow = 0;
    std::size_t removed = 0;
    for (std::size_t i = 0; i < mTransactions.size();)
    {
        if (!mTransactions[i]->mChanges.empty())
        {
            ++i;
            continue;
        }
        if (i < mPosition)
            ++removedBelow;
        ++removed;
        mTransactions.erase(mTransactions.begin() + static_cast<std::ptrdiff_t>(i));
    }
    mPosition -= removedBelow;
    if (removed > 0)
        Notify();
}

// Indexes match positions: 0 is the state before the first transaction, and n names transaction n
// - 1.
std::string UndoSystem::GetTransactionName(std::size_t index) const
{
    if (index == 0)
        return "Initial State";
    const Transaction* transaction = GetTransaction(index - 1);
    return transaction != nullptr ? transaction->GetDisplayName() : std::string();
}

const Transaction* UndoSystem::GetTransaction(std::size_t index) const
{
    return index < mTransactions.size() ? mTransactions[index].get() : nullptr;
}

void UndoSystem::Undo()
{
    if (CanUndo())
        JumpTo(mPosition - 1);
}

void UndoSystem::Redo()
{
    if (CanRedo())
        JumpTo(mPosition + 1);
}

void UndoSystem::Clear()
{
    mBusy.store(true);
    // A jump waiting for loads is dropped with its transactions, so a later ResumeAfterLoads has
    // nothing to continue.
    mWaitingForLoads.store(false);
    mTransactions.clear();
    mPosition = 0;
    mClearTime = Now();
    mBusy.store(false);
    Notify();
}

void UndoSystem::JumpTo(std::size_t position)
{
    if (position > mTransactions.size() || IsBusy())
        return;
    mBusy.store(true);
    mTarget = position;
    mJumpStart = mPosition;
    mJumpStartApplied.clear();
    // Jumping from 5 to 2 saves the counts of transactions 2, 3 and 4. The shortcut alters them
    // before a step has run, and FailJump may have to put them back.
    for (std::size_t k = std::min(mPosition, mTarget); k < std::max(mPosition, mTarget); ++k)
        mJumpStartApplied.push_back(mTransactions[k]->mApplied);
    mJumpMoved = false;
    ShortcutPresetLoads();
    RunJump();
}

void UndoSystem::ShortcutPresetLoads()
{
    if (mPosition > mTarget)
    {
        // Searching up from the target finds the earliest transaction with a preset load. Undoing
        // that load is relied on to replace what the later edits changed.
        for (std::size_t k = mTarget; k < mPosition; ++k)
        {
            Transaction& transaction = *mTransactions[k];
            const auto& changes = transaction.mChanges;
            const std::size_t count = changes.size();
            // The first preset load in the transaction's undo order.
            std::optional<std::size_t> found;
            for (std::size_t n = 0; n < count && !found; ++n)
            {
                const std::size_t index = transaction.mUndoInReverse ? count - 1 - n : n;
                if (IsPresetLoad(*changes[index]))
                    found = index;
            }
            if (!found)
                continue;
            // Makes StepBack begin at the load itself. With 4 changes and the load at index 1,
            // reverse order needs 2 (index 2 - 1), the other order 3 (index 4 - 3).
            transaction.mApplied = transaction.mUndoInReverse ? *found + 1 : count - *found;
            for (std::size_t above = k + 1; above < mPosition; ++above)
                mTransactions[above]->mApplied = 0;
            mPosition = k + 1;
            return;
        }
    }
    else if (mPosition < mTarget)
    {
        // Searching down from the target finds the latest load. Jumping from 0 to 4 with a load in
        // transaction 2 marks 0 and 1 as applied without running them and starts at position 2.
        for (std::size_t k = mTarget; k-- > mPosition;)
        {
            Transaction& transaction = *mTransactions[k];
            const auto& changes = transaction.mChanges;
            for (std::size_t index = changes.size(); index-- > 0;)
            {
                if (!IsPresetLoad(*changes[index]))
                    continue;
                transaction.mApplied = index;
                for (std::size_t below = mPosition; below < k; ++below)
                    mTransactions[below]->mApplied = mTransactions[below]->mChanges.size();
                mPosition = k;
                return;
            }
        }
    }
}

// Catching here keeps an exception from leaving the history busy: it becomes a failed step, and
// FailJump ends the jump.
UndoableChange::Outcome UndoSystem::RunChange(UndoableChange& change, bool back)
{
    try
    {
        return back ? change.Undo() : change.Redo();
    }
    catch (const std::exception& e)
    {
        CLOG(kCategory, CLog::kError, "Undo history: \"", change.GetName(), "\" failed: ", e.what());
    }
    catch (...)
    {
        CLOG(kCategory, CLog::kError, "Undo history: \"", change.GetName(), "\" failed");
    }
    return UndoableChange::Outcome::kFailed;
}

UndoableChange::Outcome UndoSystem::StepBack(Transaction& transaction)
{
    const std::size_t count = transaction.mChanges.size();
    while (transaction.mApplied > 0)
    {
        const std::size_t index = transaction.mUndoInReverse ? transaction.mApplied - 1 : count - transaction.mApplied;
        const UndoableChange::Outcome outcome = RunChange(*transaction.mChanges[index], true);
        mLastStepTime = Now();
        if (outcome != UndoableChange::Outcome::kDone)
            return outcome;
        // Counted only once the change is done, so a retry after kNotYet starts at this same
        // change, not at those already undone.
        --transaction.mApplied;
        mJumpMoved = true;
    }
    return UndoableChange::Outcome::kDone;
}

UndoableChange::Outcome UndoSystem::StepForward(Transaction& transaction)
{
    while (transaction.mApplied < transaction.mChanges.size())
    {
        const UndoableChange::Outcome outcome = RunChange(*transaction.mChanges[transaction.mApplied], false);
        mLastStepTime = Now();
        if (outcome != UndoableChange::Outcome::kDone)
            return outcome;
        ++transaction.mApplied;
        mJumpMoved = true;
    }
    return UndoableChange::Outcome::kDone;
}

void UndoSystem::RunJump()
{
    while (mPosition != mTarget)
    {
        const bool back = mPosition > mTarget;
        Transaction& transaction = *mTransactions[back ? mPosition - 1 : mPosition];
        const UndoableChange::Outcome outcome = back ? StepBack(transaction) : StepForward(transaction);
        if (outcome == UndoableChange::Outcome::kNotYet)
        {
            // Tried again when the loads end, never by polling.
            mWaitingForLoads.store(true);
            // The history stays busy, so new edits and other jumps are refused until the retry
            // settles this one or Clear drops it.
            return;
        }
        if (outcome == UndoableChange::Outcome::kFailed)
        {
            FailJump(transaction, back);
            return;
        }
        mPosition = back ? mPosition - 1 : mPosition + 1;
    }
    FinishJump();
}

void UndoSystem::ResumeAfterLoads()
{
    // The exchange lets one notice start one retry; RunJump sets the flag again if the step still
    // has to wait.
    if (!mWaitingForLoads.exchange(false) || !IsBusy())
        return;
    RunJump();
}

void UndoSystem::FailJump(const Transaction& transaction, bool back)
{
    const std::string text = "\"" + transaction.GetDisplayName() + "\" could not be " + (back ? "undone" : "redone");
    if (!mJumpMoved)
    {
        // Nothing took effect: the edits a preset load let the jump skip
        // count as applied again, and the position is where it was.
        const std::size_t low = std::min(mJumpStart, mTarget);
        for (std::size_t i = 0; i < mJumpStartApplied.size() && low + i < mTransactions.size(); ++i)
            mTransactions[low + i]->mApplied = mJumpStartApplied[i];
        mPosition = std::min(mJumpStart, mTransactions.size());
    }
    CLOG(kCategory, CLog::kWarning, "Undo history: ", text, ", the history stays at ", mPosition);
    mWaitingForLoads.store(false);
    mBusy.store(false);
    if (mReportFailure)
    {
        try
        {
            mReportFailure(text);
        }
        catch (const std::exception& e)
        {
            CLOG(kCategory, CLog::kError, "Undo history: the failure could not be shown: ", e.what());
        }
    }
    Notify();
}

void UndoSystem::FinishJump()
{
    // Cleared first, so that a listener can start the next jump from its callback.
    mBusy.store(false);
    Notify();
}

// Adds nothing yet: the first accepted change creates the transaction, so a group without changes
// leaves no entry.
void UndoSystem::BeginTransaction(const std::string& name, bool undoInReverse)
{
    mGroupOpen = true;
    mNewTransactionPending = true;
    mUndoInReverse = undoInReverse;
    mPendingName = name;
    mHintPending = false;
}

void UndoSystem::EndTransaction(bool mergeWithNext)
{
    mGroupOpen = false;
    // Without mergeWithNext, even a change 10 ms later starts a new transaction; with it, the
    // usual merge rules decide.
    mNewTransactionPending = !mergeWithNext;
    mPendingName.clear();
}

void UndoSystem::SetNameHint(const std::string& name)
{
    if (mGroupOpen)
        return;
    mHintName = name;
    mHintTime = Now();
    mHintPending = true;
}

bool UndoSystem::HasRecentNameHint() const
{
    return mHintPending && IsSooner(mHintTime, Now(), kMergeWindowNs);
}

bool UndoSystem::WouldStartNewTransaction() const
{
    if (!AcceptsChanges())
        return false;
    return !WouldMerge(IsSooner(mLastChangeTime, Now(), kMergeWindowNs));
}

void UndoSystem::SetUndoOrder(bool reverse)
{
    if (!AcceptsChanges())
        return;
    if (mNewTransactionPending || mTransactions.empty())
        mUndoInReverse = reverse;
    else
        mTransactions.back()->mUndoInReverse = reverse;
}

void UndoSystem::SetLastChangeFlag(bool flag)
{
    if (!flag && !mGroupOpen)
        mNewTransactionPending = true;
}

// Only the first of overlapping gestures counts as a start, so parameters moved together can share
// a transaction.
void UndoSystem::BeginGesture(std::uint32_t id)
{
    if (mGestureIds.empty())
        mGestureStarted = true;
    mGestureIds.insert(id);
}

void UndoSystem::EndGesture(std::uint32_t id)
{
    if (mGestureIds.erase(id) == 0)
        return;
    // Once the gesture has recorded something, its end restarts the window, so a change reported
    // 50 ms later can still merge.
    if (!mGestureStarted)
        mLastChangeTime = Now();
    PruneEmptyTransactions();
}

void UndoSystem::Notify()
{
    // Iterating a copy lets listeners be added or removed during the calls; one removed meanwhile
    // is still called in this round.
    const std::set<Listener*> listeners = mListeners;
    for (Listener* listener : listeners)
        listener->OnUndoSystemChanged();
}

} // namespace Corvane::WrapperLib
