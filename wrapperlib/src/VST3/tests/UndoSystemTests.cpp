// The undo history on its own: merge windows, gestures, groups and names,
// listeners, jumps across preset loads, steps that wait for the loads to end
// and steps that fail, with an injected clock.

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "testsupport/CapturingLogSink.h"
#include "wrapperlib/src/VST3/PresetUndoableChange.h"
#include "wrapperlib/src/VST3/tests/RecordingBrowserController.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace Corvane::WrapperLib::Test
{
namespace
{
// The injected clock counts in nanoseconds, so test times are milliseconds times this factor: 200
// * kMs is 200'000'000. Time stands still unless a test moves mNow, which makes each gap between
// two changes exact.
constexpr std::int64_t kMs = 1'000'000;

/** A value of a named knob in a shared map: merges with later changes of the
    same knob, empty when back at its start. */
class KnobChange : public UndoableChange
{
public:
    // The base class builds its name from knob before mKnob takes the string by move, because
    // bases are initialised before members.
    KnobChange(std::map<std::string, int>& values, std::string knob, int from, int to)
        : UndoableChange(knob + " " + std::to_string(from) + ">" + std::to_string(to)), mValues(values),
          mKnob(std::move(knob)), mFrom(from), mTo(to)
    {
        // The change takes effect as it is built, the way a user's edit has already happened when
        // the history hears of it. A change the history drops therefore still shows in the map.
        mValues[mKnob] = to;
    }
    // Both directions write an absolute value, not a difference, so the result does not depend on
    // what the knob holds when the step runs.
    Outcome Redo() override { return Set(mTo); }
    Outcome Undo() override { return Set(mFrom); }
    // A merge keeps the first start and takes the last end: 0>1 followed by 1>2 becomes 0>2. For
    // another knob or another kind of change it answers false, and the history then keeps both
    // changes side by side in the transaction.
    bool MergeWith(const UndoableChange& other) override
    {
        const auto* knob = dynamic_cast<const KnobChange*>(&other);
        if (knob == nullptr || knob->mKnob != mKnob)
            return false;
        mTo = knob->mTo;
        // The name is built from the values, so it has to be rebuilt whenever the end moves.
        mName = mKnob + " " + std::to_string(mFrom) + ">" + std::to_string(mTo);
        return true;
    }
    // This becomes true through merging, for example 0>1 and then 1>0, which leaves 0>0.
    bool IsNoOp() const override { return mFrom == mTo; }

private:
    Outcome Set(int value)
    {
        mValues[mKnob] = value;
        return Outcome::kDone;
    }
    std::map<std::string, int>& mValues;
    std::string mKnob;
    int mFrom;
    int mTo;
};

/** A preset manager that records the records it applies: at once, or, with
    a queued answer, in the turn the test gives it; it refuses them while
    told to, and counts how often it is asked whether a load is under way. */
class ApplyingPresetManager : public JuceCorvaneLib::IPresetManager
{
public:
    using Application = JuceCorvaneLib::RecordApplication;

    ApplyingPresetManager() : IPresetManager(nullptr) {}
    std::shared_ptr<const Application> ApplyPresetRecord(const JuceCorvaneLib::PresetData& record) override
    {
        // The name is noted before the outcome is known, so refused and still queued records
        // appear in mApplied too.
        mApplied.push_back(record.id.name);
        if (mQueue)
        {
            // The caller and the test share this object: the step waits on it while the test
            // decides when and how to settle it. mRefuse is not read on this path; the refusal
            // comes from the test's own Settle call.
            mQueued = std::make_shared<Application>();
            return mQueued;
        }
        auto application = std::make_shared<Application>();
        // At once means settled before the return, so the caller can read the answer straight
        // away. The "ref:" text lets a test see which reference was handed on to the browser.
        application->Settle(!mRefuse, "ref:" + record.id.name);
        return application;
    }
    bool IsLoadUnderWay() const override
    {
        ++mLoadChecks;
        return mLoadUnderWay;
    }
    bool RemoveTemporaryFolder() override
    {
        ++mTemporaryRemovals;
        return true;
    }
    std::vector<std::string> mApplied;
    int mTemporaryRemovals = 0;
    bool mRefuse = false;
    bool mQueue = false;
    std::shared_ptr<Application> mQueued;
    bool mLoadUnderWay = false;
    // Mutable because the const query above counts its own calls; the waiting test uses it to show
    // that nothing polls.
    mutable int mLoadChecks = 0;
};

JuceCorvaneLib::PresetData Named(const std::string& name)
{
    JuceCorvaneLib::PresetData record;
    record.id.name = name;
    return record;
}

class CountingListener : public JuceCorvaneLib::IUndoSystem::Listener
{
public:
    void OnUndoSystemChanged() override { ++mCalls; }
    int mCalls = 0;
};

class UndoSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads mNow at each call, so moving the member is enough to move the history's
        // time.
        mHistory.SetClock([this] { return mNow; });
        mHistory.SetFailureReporter([this](const std::string& text) { mReported.push_back(text); });
    }

    /** Moves the clock, then records one knob move. */
    void Turn(std::int64_t afterMs, const std::string& knob, int to)
    {
        // The clock moves first, so afterMs is the gap between the previous event and this change.
        mNow += afterMs * kMs;
        // The start must be read before the change is built, since its constructor overwrites the
        // value. A knob not seen before is inserted with 0, which gives names such as "B 0>1".
        const int from = mValues[knob];
        mHistory.AddChange(std::make_unique<KnobChange>(mValues, knob, from, to));
    }

    /** With a browser: an edit of "A", the load of "Bright Pad" over "Init",
        then that many edits "K1", "K2"..., each a transaction of its own. */
    void EditsAroundALoad(int editsAfter)
    {
        // A preset step fails without a browser, so this has to come before a jump across the
        // load.
        mPresets.SetPresetBrowserController(
            std::make_unique<RecordingBrowserController>("", std::vector<std::string>{}));
        Turn(0, "A", 1);
        // The 200 ms gap keeps the load out of the merge window of the edit before it. The
        // positions are then 1 for "A", 2 for the load and 3 onwards for the edits: five edits
        // give seven transactions.
        mNow += 200 * kMs;
        mHistory.AddChange(PresetLoad("Init", "Bright Pad"));
        for (int edit = 1; edit <= editsAfter; ++edit)
            Turn(200, "K" + std::to_string(edit), edit);
    }

    // Building and adding this change applies no record; ApplyPresetRecord is first reached when
    // the step is undone or redone.
    std::unique_ptr<PresetUndoableChange> PresetLoad(const std::string& before, const std::string& after)
    {
        return std::make_unique<PresetUndoableChange>(mPresets, false, Named(before), Named(after), 0, before, after,
                                                      "", false);
    }

    std::int64_t mNow = 1000 * kMs;
    std::vector<std::string> mReported;
    // Declared before mHistory and so destroyed after it, because the recorded knob changes hold a
    // reference to this map.
    std::map<std::string, int> mValues;
    UndoSystem mHistory;
    ApplyingPresetManager mPresets;
};

// --- Merging ------------------------------------------------------------------

TEST_F(UndoSystemTest, QuickChangesMergeSlowOnesDoNot)
{
    Turn(0, "A", 1);
    Turn(50, "B", 1);
    EXPECT_EQ(mHistory.GetTransactionCount(), 1u) << "50 ms apart";
    EXPECT_EQ(mHistory.GetTransactionName(1), "A 0>1 | B 0>1");
    Turn(200, "A", 2);
    EXPECT_EQ(mHistory.GetTransactionCount(), 2u) << "200 ms apart";
    EXPECT_EQ(mHistory.GetPosition(), 2u);
}

TEST_F(UndoSystemTest, AClearedLastChangeFlagStartsTheNextTransactionInsideTheWindow)
{
    Turn(0, "A", 1);
    mHistory.SetLastChangeFlag(false);
    Turn(50, "B", 1);
    EXPECT_EQ(mHistory.GetTransactionCount(), 2u) << "50 ms apart, yet a step of its own";
    Turn(50, "B", 2);
    EXPECT_EQ(mHistory.GetTransactionCount(), 2u) << "the mark holds for one change only";
    // Setting the flag leaves the ordinary rule in charge: the next change comes 50 ms later and
    // merges.
    mHistory.SetLastChangeFlag(true);
    Turn(50, "A", 2);
    EXPECT_EQ(mHistory.GetTransactionCount(), 2u);

    mHistory.BeginTransaction("Paste", true);
    // The 300 ms gap and the cleared flag would each split the history on their own; the open
    // transaction overrides both.
    Turn(300, "A", 3);
    mHistory.SetLastChangeFlag(false);
    Turn(300, "B", 3);
    mHistory.EndTransaction(false);
    EXPECT_EQ(mHistory.GetTransactionCount(), 3u) << "an open transaction stays one step";
    EXPECT_EQ(mHistory.GetTransactionName(3), "Paste");
}

TEST_F(UndoSystemTest, AGestureFormsOneTransactionWhateverItsPauses)
{
    mHistory.BeginGesture(7);
    for (int step = 1; step <= 10; ++step)
        Turn(200, "A", step); // 2 s of turning with 200 ms pauses
    mHistory.EndGesture(7);
    ASSERT_EQ(mHistory.GetTransactionCount(), 1u);
    // The ten changes merged pairwise through MergeWith into a single one, hence one name and not
    // ten joined by bars.
    EXPECT_EQ(mHistory.GetTransactionName(1), "A 0>10");

    Turn(50, "A", 11);
    EXPECT_EQ(mHistory.GetTransactionCount(), 1u) << "the end of the gesture opens the merge window";
    Turn(200, "A", 12);
    EXPECT_EQ(mHistory.GetTransactionCount(), 2u);
}

TEST_F(UndoSystemTest, EchoesOfUndoAndClearAreDropped)
{
    Turn(0, "A", 1);
    Turn(200, "A", 2);
    mHistory.Undo();
    EXPECT_EQ(mValues["A"], 1);
    Turn(100, "B", 1);
    EXPECT_EQ(mHistory.GetTransactionCount(), 2u) << "100 ms after the undo: dropped";
    EXPECT_TRUE(mHistory.CanRedo());

    mHistory.Clear();
    Turn(2000, "B", 2);
    EXPECT_EQ(mHistory.GetTransactionCount(), 0u) << "2 s after Clear: dropped";
    // 2000 + 1001 ms is 3001 ms after Clear. The change dropped at 2 s did not start the wait
    // again, or this one would be dropped as well.
    Turn(1001, "B", 3);
    EXPECT_EQ(mHistory.GetTransactionCount(), 1u) << "3 s after Clear: recorded";
}

TEST_F(UndoSystemTest, ANewChangeAfterUndoDropsTheRedoBranch)
{
    Turn(0, "A", 1);
    Turn(200, "A", 2);
    Turn(200, "A", 3);
    mHistory.JumpTo(1);
    EXPECT_EQ(mValues["A"], 1);
    // The 200 ms wait takes this change past the time in which echoes of the jump are dropped.
    // Transactions 2 and 3 give way to it, so the count goes from 3 to 2.
    Turn(200, "B", 5);
    EXPECT_EQ(mHistory.GetTransactionCount(), 2u);
    EXPECT_FALSE(mHistory.CanRedo());
    EXPECT_EQ(mHistory.GetTransactionName(2), "B 0>5");
}

TEST_F(UndoSystemTest, DisabledHistoryRecordsNothing)
{
    mHistory.SetEnabled(false);
    Turn(0, "A", 1);
    EXPECT_EQ(mHistory.GetTransactionCount(), 0u);
    EXPECT_FALSE(mHistory.WouldStartNewTransaction());
}

// --- Names and groups -------------------------------------------------------------

TEST_F(UndoSystemTest, NamesOfTheInitialStateEmptyAndGroupedTransactions)
{
    EXPECT_EQ(mHistory.GetTransactionName(0), "Initial State");
    mHistory.BeginGesture(1); // keeps the empty transaction
    Turn(0, "A", 1);
    // The two moves merge to 0>0, a change without effect. The transaction stays, under the
    // placeholder name, for as long as the gesture is open.
    Turn(50, "A", 0);
    EXPECT_EQ(mHistory.GetTransactionName(1), "<Empty Transaction>");
    mHistory.EndGesture(1);
    EXPECT_EQ(mHistory.GetTransactionCount(), 0u) << "back at its start: removed";

    mHistory.BeginTransaction("Randomise", false);
    Turn(500, "A", 3);
    Turn(500, "B", 4);
    mHistory.EndTransaction(false);
    // Only 50 ms after the end, yet a new transaction: a closed named group takes in no later
    // changes.
    Turn(50, "C", 1);
    ASSERT_EQ(mHistory.GetTransactionCount(), 2u);
    EXPECT_EQ(mHistory.GetTransactionName(1), "Randomise");
    // GetTransaction counts from 0, while names and positions count from 1 because 0 is the
    // initial state. This is the "Randomise" transaction, and the flag matches the second argument
    // of BeginTransaction.
    EXPECT_FALSE(mHistory.GetTransaction(0)->mUndoInReverse);
    mHistory.JumpTo(0);
    EXPECT_EQ(mValues, (std::map<std::string, int>{{"A", 0}, {"B", 0}, {"C", 0}}));
}

TEST_F(UndoSystemTest, ARecentNameHintNamesTheNextTransaction)
{
    Turn(0, "A", 1);
    mHistory.SetNameHint("Regen");
    EXPECT_TRUE(mHistory.HasRecentNameHint());
    // At 50 ms this would normally merge into the first transaction; the hint prevents that and is
    // used up by it.
    Turn(50, "A", 2);
    ASSERT_EQ(mHistory.GetTransactionCount(), 2u) << "a hint opens a transaction";
    EXPECT_EQ(mHistory.GetTransactionName(2), "Regen");
    EXPECT_FALSE(mHistory.HasRecentNameHint());

    mHistory.SetNameHint("Late");
    mNow += 200 * kMs;
    EXPECT_FALSE(mHistory.HasRecentNameHint());
}

TEST_F(UndoSystemTest, ListenersHearEveryChangeOfTheHistory)
{
    CountingListener first;
    CountingListener second;
    mHistory.AddListener(&first);
    mHistory.AddListener(&second);
    Turn(0, "A", 1);
    mHistory.Undo();
    mHistory.Clear();
    // One call each for the added change, the undo and the clear. Clearing the already empty
    // history below notifies once more.
    EXPECT_EQ(first.mCalls, 3);
    EXPECT_EQ(second.mCalls, 3);
    mHistory.RemoveListener(&second);
    mHistory.Clear();
    EXPECT_EQ(first.mCalls, 4);
    EXPECT_EQ(second.mCalls, 3);
}

// --- Jumps ---------------------------------------------------------------------------

TEST_F(UndoSystemTest, UndoingAcrossAPresetLoadSkipsTheEditsAfterIt)
{
    EditsAroundALoad(5);
    ASSERT_EQ(mHistory.GetTransactionCount(), 7u);
    EXPECT_EQ(mHistory.GetTransactionName(2), "Preset Load : Bright Pad");

    mHistory.JumpTo(1);
    EXPECT_EQ(mPresets.mApplied, std::vector<std::string>{"Init"});
    EXPECT_EQ(mValues["K5"], 5) << "the edits after the load were not replayed";
    EXPECT_EQ(mHistory.GetPosition(), 1u);
    EXPECT_EQ(mPresets.mTemporaryRemovals, 1);
    EXPECT_FALSE(mPresets.IsApplyingFromUndo());

    // Emptied so that the 5 checked below can only come from the edit being redone.
    mValues.clear();
    mHistory.JumpTo(7);
    EXPECT_EQ(mPresets.mApplied, (std::vector<std::string>{"Init", "Bright Pad"}));
    EXPECT_EQ(mHistory.GetPosition(), 7u);
    EXPECT_EQ(mValues["K5"], 5) << "the edits after the load are redone after it";
}

TEST_F(UndoSystemTest, AStepWaitingForALoadTriesAgainOnceWhenTheLoadsEnd)
{
    mPresets.SetPresetBrowserController(std::make_unique<RecordingBrowserController>("", std::vector<std::string>{}));
    mHistory.AddChange(PresetLoad("Init", "Bright Pad"));
    mPresets.mLoadUnderWay = true;
    // Reset here so that the count covers the undo and what follows, not the recording of the
    // load.
    mPresets.mLoadChecks = 0;
    mHistory.Undo();
    EXPECT_TRUE(mHistory.IsBusy());
    EXPECT_TRUE(mHistory.IsWaitingForLoads());
    EXPECT_TRUE(mPresets.mApplied.empty()) << "the record goes after the load under way";
    Turn(500, "B", 1);
    EXPECT_EQ(mHistory.GetTransactionCount(), 1u) << "busy: new changes are dropped";

    // Two seconds of the load: nothing asks again meanwhile.
    mNow += 2000 * kMs;
    EXPECT_EQ(mPresets.mLoadChecks, 1);
    mPresets.mLoadUnderWay = false;
    mHistory.ResumeAfterLoads();
    EXPECT_EQ(mPresets.mLoadChecks, 2) << "one try at the load's end";
    EXPECT_FALSE(mHistory.IsBusy());
    EXPECT_FALSE(mHistory.IsWaitingForLoads());
    EXPECT_EQ(mHistory.GetPosition(), 0u);
    EXPECT_EQ(mPresets.mApplied, std::vector<std::string>{"Init"});
    mHistory.ResumeAfterLoads();
    EXPECT_EQ(mPresets.mApplied.size(), 1u) << "a notice with nothing waiting does nothing";

    // A record queued behind the audio's fade is done once it is in force.
    mPresets.mQueue = true;
    mNow += 200 * kMs;
    // The manager is free this time, but the application comes back unsettled, so the step waits
    // for the record and not for another load.
    mHistory.Redo();
    EXPECT_TRUE(mHistory.IsWaitingForLoads());
    mHistory.ResumeAfterLoads();
    EXPECT_TRUE(mHistory.IsWaitingForLoads()) << "still in turn: it waits for the next end";
    // Settling does not finish the step by itself; the history looks at the outcome at the next
    // ResumeAfterLoads.
    mPresets.mQueued->Settle(true, "ref:Bright Pad");
    mHistory.ResumeAfterLoads();
    EXPECT_FALSE(mHistory.IsBusy());
    EXPECT_EQ(mHistory.GetPosition(), 1u);
    auto& browser = static_cast<RecordingBrowserController&>(mPresets.GetPresetBrowserController());
    // One selection for each step that finished, with the reference its application was settled
    // with; waiting or repeated notices add none.
    EXPECT_EQ(browser.mReferenceSelections, (std::vector<std::string>{"ref:Init", "ref:Bright Pad"}));
    EXPECT_TRUE(mReported.empty());

    // Cleared while it waits: the notice finds nothing to resume.
    mNow += 200 * kMs;
    // mQueue is still on, so this undo waits as well, and Clear has to drop the waiting step along
    // with the transactions.
    mHistory.Undo();
    mHistory.Clear();
    EXPECT_FALSE(mHistory.IsBusy());
    EXPECT_FALSE(mHistory.IsWaitingForLoads());
    mHistory.ResumeAfterLoads();
    EXPECT_EQ(mHistory.GetPosition(), 0u);
}

TEST_F(UndoSystemTest, AFailedStepLeavesTheHistoryWhereItWasAndSaysSo)
{
    struct Failure
    {
        const char* what;
        std::function<bool()> undo; // fails the first time, works the next
    };
    // Shared by both lambdas by reference and set back to 0 in each round, so each failure strikes
    // on its first undo and not on its second.
    int calls = 0;
    const std::vector<Failure> failures{
        {"throws", [&calls]() -> bool {
             if (++calls == 1)
                 throw std::runtime_error("engine gone");
             return true;
         }},
        {"answers false", [&calls] { return ++calls > 1; }},
    };
    for (const Failure& failure : failures)
    {
        Corvane::Test::CapturingLogSink log;
        mHistory.Clear();
        // Must exceed the roughly 3 s after Clear in which changes are dropped, or the Turn below
        // would not be recorded.
        mNow += 4000 * kMs;
        mReported.clear();
        calls = 0;
        Turn(0, "A", 1);
        mNow += 200 * kMs;
        mHistory.BeginTransaction("Broken", false);
        mHistory.AddLambdaChange([] { return true; }, failure.undo, "step");
        mHistory.EndTransaction(false);
        ASSERT_EQ(mHistory.GetPosition(), 2u) << failure.what;

        EXPECT_NO_THROW(mHistory.Undo()) << failure.what;
        EXPECT_EQ(mHistory.GetPosition(), 2u) << failure.what << ": the history does not move";
        EXPECT_FALSE(mHistory.IsBusy()) << failure.what;
        EXPECT_EQ(mReported, std::vector<std::string>{"\"Broken\" could not be undone"}) << failure.what;
        EXPECT_TRUE(log.Contains("could not be undone")) << failure.what;

        mNow += 200 * kMs;
        mHistory.Undo();
        EXPECT_EQ(mHistory.GetPosition(), 1u) << failure.what << ": the next undo works";
        mNow += 200 * kMs;
        mHistory.Undo();
        EXPECT_EQ(mHistory.GetPosition(), 0u) << failure.what;
        EXPECT_EQ(mValues["A"], 0) << failure.what;
        // Still the one report from the first try; the undos that worked added nothing.
        EXPECT_EQ(mReported.size(), 1u) << failure.what;
    }
}

TEST_F(UndoSystemTest, ARefusedPresetRecordLeavesTheSkippedEditsInPlace)
{
    EditsAroundALoad(3);
    ASSERT_EQ(mHistory.GetPosition(), 5u);

    // At once, and in turn behind the audio's fade.
    for (const bool queued : {false, true})
    {
        mReported.clear();
        mPresets.mRefuse = true;
        mPresets.mQueue = queued;
        mNow += 200 * kMs;
        mHistory.JumpTo(1);
        if (queued)
        {
            // In turn, the refusal arrives only now, after JumpTo has returned, and the resumed
            // step has to leave the history just as an immediate refusal does.
            mPresets.mQueued->Settle(false, {});
            mHistory.ResumeAfterLoads();
        }
        EXPECT_FALSE(mHistory.IsBusy()) << queued;
        EXPECT_EQ(mHistory.GetPosition(), 5u) << queued << ": the history does not move";
        EXPECT_EQ(mReported, std::vector<std::string>{"\"Preset Load : Bright Pad\" could not be undone"}) << queued;
        // The jump from 5 to 1 passes over edits 3 to 5 before the load's record is refused. Were
        // they marked as undone by then, position 5 would no longer match them and later undos
        // would skip their changes.
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(mHistory.GetTransaction(k)->mApplied, mHistory.GetTransaction(k)->mChanges.size())
                << queued << " transaction " << k << " still counts as applied";
    }

    mPresets.mRefuse = false;
    mPresets.mQueue = false;
    mNow += 200 * kMs;
    // A single step back does not cross the load, so K3 is really undone here and not skipped.
    mHistory.Undo();
    EXPECT_EQ(mHistory.GetPosition(), 4u) << "the edits after the load undo one by one as before";
    EXPECT_EQ(mValues["K3"], 0);
    mNow += 200 * kMs;
    mHistory.JumpTo(1);
    EXPECT_EQ(mHistory.GetPosition(), 1u);
    EXPECT_EQ(mPresets.mApplied.back(), "Init");
}

TEST_F(UndoSystemTest, WithoutABrowserAPresetStepFailsBeforeAnythingIsApplied)
{
    auto load = PresetLoad("Init", "Bright Pad");
    mHistory.AddChange(std::move(load));
    EXPECT_NO_THROW(mHistory.Undo());
    EXPECT_FALSE(mHistory.IsBusy());
    EXPECT_EQ(mHistory.GetPosition(), 1u);
    EXPECT_TRUE(mPresets.mApplied.empty()) << "nothing applied without the browser";
    EXPECT_EQ(mReported, std::vector<std::string>{"\"Preset Load : Bright Pad\" could not be undone"});

    // The failed step stayed in the history, so the same undo succeeds once a browser is there.
    mPresets.SetPresetBrowserController(std::make_unique<RecordingBrowserController>("", std::vector<std::string>{}));
    mNow += 200 * kMs;
    mHistory.Undo();
    EXPECT_EQ(mHistory.GetPosition(), 0u);
    auto& browser = static_cast<RecordingBrowserController&>(mPresets.GetPresetBrowserController());
    EXPECT_EQ(browser.mReferenceSelections, std::vector<std::string>{"ref:Init"});

    // The clock has not moved since the undo, so the gap is 0 ms; the one transaction counted is
    // the undone load.
    mHistory.AddLambdaChange({}, [] { return true; }, "Empty");
    EXPECT_EQ(mHistory.GetTransactionCount(), 1u) << "within 120 ms of the undo: dropped";
}

TEST_F(UndoSystemTest, APartLoadIsNamedAfterItsPart)
{
    JuceCorvaneLib::PresetData after = Named("Multi");
    after.children.resize(2);
    after.children[0].name = "Lead";
    // Part numbers start at 1 and children at 0, so part 1 takes its name from children[0],
    // "Lead", and not from the record's own "Multi".
    const PresetUndoableChange part(mPresets, false, Named("Init"), after, 1, "", "", "", false);
    EXPECT_EQ(part.GetName(), "Preset Load (Part 1) : Lead");
    // A name passed in wins over the one built from the record.
    const PresetUndoableChange given(mPresets, false, Named("Init"), after, 0, "", "", "Named", false);
    EXPECT_EQ(given.GetName(), "Named");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
