// The undo recorder over a fake instrument: the echo of a macro's change is
// skipped once and only for its one destination, the old value of a change
// reported after it was applied comes from what was recorded before it (and
// a load forgets it), and a track's conversion to synthesis is one
// transaction that only its own voice's path closes.

#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/IUndoRecorderPeer.h"
#include "wrapperlib/src/VST3/Transaction.h"
#include "wrapperlib/src/VST3/UndoRecorder.h"
#include "wrapperlib/src/VST3/UndoableChange.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{
namespace RecorderTest
{
namespace
{
constexpr std::uint32_t kHost = 0;
constexpr std::uint32_t kEngine = 3;
constexpr std::uint32_t kEditor = 11;
// Ten merge windows, so two edits this far apart are not merged for being close in time.
constexpr std::int64_t kLater = 10 * UndoSystem::kMergeWindowNs;

constexpr std::uint32_t kMacro = 1;
constexpr std::uint32_t kDestination = 2;
constexpr std::uint32_t kOther = 3;
constexpr std::uint32_t kWave = 4;
constexpr std::uint32_t kUnnamed = 5;
constexpr std::int32_t kMultiVoiceInstrument = 26;

/** One recorded change: the parameter and its old and new values. */
class RecordedChange : public UndoableChange
{
public:
    // The values are taken by copy and moved into the members, so a record stays as it was when
    // the parameter changes later. The id becomes part of the name: id 3 gives "change 3".
    RecordedChange(std::uint32_t id, ParamValue oldValue, ParamValue newValue)
        : UndoableChange("change " + std::to_string(id)), mId(id), mOld(std::move(oldValue)), mNew(std::move(newValue))
    {
    }
    // Undoing is not played out here; the tests look at what was recorded, so both directions
    // merely report success.
    Outcome Redo() override { return Outcome::kDone; }
    Outcome Undo() override { return Outcome::kDone; }

    std::uint32_t mId;
    ParamValue mOld;
    ParamValue mNew;
};

/** The instrument on the message thread: its descriptors, a macro with one
    destination, the instrument of each slot. */
class FakeInstrument : public IUndoRecorderPeer
{
public:
    FakeInstrument()
    {
        // kUnnamed is left out on purpose: a lookup of it ends at the descriptor without a name.
        for (const auto& [id, name] : {std::pair{kMacro, "Macro"}, std::pair{kDestination, "Destination"},
                                       std::pair{kOther, "Other"}, std::pair{kWave, "Wave"}})
            mParams[id].mName = name;
        mParams[kWave].mDefaultValue.SetData("", 0);
    }

    bool IsClosing() const override { return mClosing; }
    bool IsInitialised() const override { return true; }
    bool IsApplyingPreset() const override { return false; }
    const ParamDescriptor& LiveDescriptor(std::uint32_t id) const override
    {
        const auto found = mParams.find(id);
        // An unknown id gets a reference to a member and not to a temporary, so it stays valid as
        // long as the peer does.
        return found != mParams.end() ? found->second : mUnnamed;
    }
    // The slot indexes the array unchecked and must be below kSlotCount.
    std::int32_t SlotInstrument(std::uint32_t slot) const override { return mInstruments[slot]; }
    std::optional<ParamValue> CurrentValue(std::uint32_t id) const override
    {
        const auto found = mValues.find(id);
        return found != mValues.end() ? std::optional<ParamValue>(found->second) : std::nullopt;
    }
    bool CanEditMappedParam(std::uint32_t id) const override { return id == kMacro; }
    std::optional<std::uint32_t> GetSingleMappedParam(std::uint32_t id) const override
    {
        // An empty mMacroDestination stands for a macro that has no single destination, for
        // instance one with several.
        return id == kMacro ? mMacroDestination : std::nullopt;
    }
    JuceCorvaneLib::IPresetManager* PresetManager() const override { return nullptr; }
    std::unique_ptr<UndoableChange> MakeParameterChange(std::uint32_t id, const ParamValue& oldValue,
                                                        const ParamValue& newValue) override
    {
        return std::make_unique<RecordedChange>(id, oldValue, newValue);
    }
    void OnParameterRecorded(std::uint32_t id) override { mRecorded.push_back(id); }
    void ShowUndoFailure(const std::string&) override {}
    // Runs the work at once on the calling thread, so its effect is there when the call returns.
    void RunUndoWork(std::function<void()> work) override { work(); }

    std::map<std::uint32_t, ParamDescriptor> mParams;
    ParamDescriptor mUnnamed;
    std::map<std::uint32_t, ParamValue> mValues;
    std::array<std::int32_t, kSlotCount> mInstruments{};
    std::optional<std::uint32_t> mMacroDestination = kDestination;
    bool mClosing = false;
    std::vector<std::uint32_t> mRecorded;
};

class UndoRecorderTest : public ::testing::Test
{
protected:
    // The recorder reads the test's own time, which moves only when a test moves it; whether edits
    // merge thus never depends on how fast the machine is.
    UndoRecorderTest() { mRecorder.History().SetClock([this] { return mNow; }); }

    /** A change reported after it was applied, well apart from the one before. */
    void Applied(std::uint32_t source, std::uint32_t id, const ParamValue& value, bool force = false)
    {
        mNow += kLater;
        // The value is stored before the recorder hears of it, so CurrentValue already gives the
        // new one and the old value has to come from what the recorder remembers.
        mPeer.mValues[id] = value;
        mRecorder.RecordParameterChange(source, id, value, force);
    }
    /** Every change in the history, in order. */
    std::vector<const RecordedChange*> Changes() const
    {
        // The pointers are borrowed from the history and are good only while their transactions
        // stay in it.
        std::vector<const RecordedChange*> changes;
        for (std::size_t i = 0; i < mRecorder.History().GetTransactionCount(); ++i)
            for (const auto& change : mRecorder.History().GetTransaction(i)->mChanges)
                changes.push_back(dynamic_cast<const RecordedChange*>(change.get()));
        return changes;
    }

    std::int64_t mNow = 100 * kLater;
    FakeInstrument mPeer;
    // Declared after the peer it refers to, so it is built after it and destroyed before it.
    UndoRecorder mRecorder{mPeer};
};

TEST_F(UndoRecorderTest, AMacrosEchoIsSkippedOnceAndOnlyForItsOneDestination)
{
    struct Row
    {
        const char* name;
        std::uint32_t macroSource;
        std::optional<std::uint32_t> destination;
        /** The destination's change right after the macro's is recorded. */
        bool echoRecorded;
    };
    const Row rows[] = {
        {"the host turns a macro with one destination", kHost, kDestination, false},
        {"a macro with several destinations", kHost, std::nullopt, true},
        {"the editor turns it: its destination's change is its own", kEditor, kDestination, true},
    };
    for (const Row& row : rows)
    {
        // A peer and a recorder of its own for each row, so an echo still awaited in one row
        // cannot swallow a change in the next.
        FakeInstrument peer;
        peer.mMacroDestination = row.destination;
        UndoRecorder recorder{peer};
        // Each reading moves the clock on by kLater, so no two edits fall into one merge window
        // and each recorded one adds a transaction.
        recorder.History().SetClock([this] { return mNow += kLater; });
        recorder.RecordEdit(row.macroSource, kMacro, ParamValue(0.0f), ParamValue(0.5f));
        // Taken after the macro's own change, so the differences below count the destination's
        // changes alone.
        const std::size_t before = recorder.History().GetTransactionCount();
        recorder.RecordEdit(kEditor, kDestination, ParamValue(0.0f), ParamValue(0.25f));
        // In the first row the first destination change adds nothing and the second brings the
        // difference to 1; in the other rows the two changes give 1 and then 2.
        EXPECT_EQ(recorder.History().GetTransactionCount() - before, row.echoRecorded ? 1u : 0u) << row.name;
        recorder.RecordEdit(kEditor, kDestination, ParamValue(0.25f), ParamValue(0.75f));
        EXPECT_EQ(recorder.History().GetTransactionCount() - before, row.echoRecorded ? 2u : 1u)
            << row.name << ": only the next change was the echo";
    }
}

TEST_F(UndoRecorderTest, AnAppliedChangesOldValueIsTheOneRecordedBeforeItUntilALoad)
{
    ParamValue wave1;
    wave1.SetData("ab", 2);
    ParamValue wave2;
    wave2.SetData("abcd", 4);

    // These first reports only teach the recorder a value. The later report of 0.5 can then be
    // recorded with 0.25 as its old value.
    Applied(kEditor, kOther, ParamValue(0.25f));
    Applied(kEditor, kWave, wave1);
    EXPECT_TRUE(Changes().empty()) << "nothing known before: no old value";

    Applied(kEditor, kOther, ParamValue(0.5f));
    Applied(kEditor, kWave, wave2);
    // The wave changes compare by their bytes, 2 against 4 of them, which shows that data values
    // are remembered as well as numbers.
    const auto changes = Changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0]->mOld, ParamValue(0.25f));
    EXPECT_EQ(changes[0]->mNew, ParamValue(0.5f));
    EXPECT_EQ(changes[1]->mOld, wave1);
    EXPECT_EQ(changes[1]->mNew, wave2);
    // The peer hears only of changes that entered the history, so the two first reports are
    // missing from this list.
    EXPECT_EQ(mPeer.mRecorded, (std::vector<std::uint32_t>{kOther, kWave}));

    // What a load left in the parameters is newer than the cache.
    mRecorder.EndPresetLoad();
    Applied(kEditor, kOther, ParamValue(0.75f));
    // Still 2: after the load the remembered 0.5 is gone, so the report of 0.75 has no old value
    // and only starts the memory anew.
    EXPECT_EQ(Changes().size(), 2u);
}

TEST_F(UndoRecorderTest, NothingIsRecordedWhileClosingFromTheNeverRecordedSourceOrWithoutAName)
{
    mPeer.mParams[kUnnamed].mName.clear();
    // Source 6 is refused although kOther has a name; kEditor is refused here for the missing
    // name.
    const std::pair<std::uint32_t, std::uint32_t> refused[] = {{6, kOther}, {kEditor, kUnnamed}};
    for (const auto& [source, id] : refused)
    {
        mRecorder.RecordEdit(source, id, ParamValue(0.0f), ParamValue(1.0f));
        mNow += kLater;
    }
    mPeer.mClosing = true;
    mRecorder.RecordEdit(kEditor, kOther, ParamValue(0.0f), ParamValue(1.0f));
    EXPECT_TRUE(Changes().empty());

    // Opened again so that the switched-off recording is the only thing left to refuse the next
    // changes.
    mPeer.mClosing = false;
    mRecorder.SetEnabled(false, false);
    // Reported twice because a first report could lack an old value and be dropped for that; the
    // second would have one if recording were on.
    Applied(kEditor, kOther, ParamValue(0.5f), true);
    Applied(kEditor, kOther, ParamValue(0.75f), true);
    EXPECT_TRUE(Changes().empty()) << "forced, but recording is off";
    EXPECT_FALSE(mRecorder.IsRecordable(kEditor, kOther));
}

TEST_F(UndoRecorderTest, ATracksConversionIsOneTransactionOnlyItsOwnVoicesPathCloses)
{
    mPeer.mInstruments[1] = kMultiVoiceInstrument;
    // Ids start at one stride, which places them in slot 1, the slot given the multi-voice
    // instrument above.
    std::uint32_t next = kSlotParamIdStride;
    const auto param = [&](const char* name) {
        mPeer.mParams[next].mName = name;
        return next++;
    };
    struct Step
    {
        std::uint32_t id;
        float value;
        bool groupOpenAfter;
    };
    // Named ahead of the table because three edits use it. The names in the table get the ids
    // after it, since a braced list is evaluated from left to right.
    const std::uint32_t analyse3 = param("Voice3_Morph_Voice_Analyse");
    const Step steps[] = {
        {param("Voice11_Morph_Voice_Analyse"), 1.0f, false}, // beyond the voices that convert
        {analyse3, 0.5f, false},                              // not the analysis's start
        {analyse3, 1.0f, true},
        {param("Voice4_WavetableVoicePath"), 0.5f, true}, // another voice's path
        {param("Voice3_Gain"), 0.5f, true},
        {param("Voice3_WavetableVoicePath"), 0.5f, false},
    };
    // The value 0.5 on the analysis opens nothing, 1.0 opens the group, and the path of voice 4
    // and the gain of voice 3 leave it open. Only the path of voice 3 closes it.
    for (const Step& step : steps)
    {
        // Apart while no group is open; the group's own edits come quickly.
        if (!mRecorder.History().IsGroupOpen())
            mNow += kLater;
        // While the group is open the clock stands still, so its edits all carry the same time.
        mRecorder.RecordEdit(kEditor, step.id, ParamValue(0.0f), ParamValue(step.value));
        EXPECT_EQ(mRecorder.History().IsGroupOpen(), step.groupOpenAfter) << mPeer.mParams[step.id].mName;
    }
    const std::size_t count = mRecorder.History().GetTransactionCount();
    ASSERT_GE(count, 1u);
    // Names are counted from 1 and transactions from 0, so count and count - 1 mean the same
    // entry.
    EXPECT_EQ(mRecorder.History().GetTransactionName(count), "Track 3 Convert To Synthesis");
    // The start of the analysis, the path of voice 4, and the gain and path of voice 3. The
    // earlier 0.5 lies outside, as no group was open then.
    EXPECT_EQ(mRecorder.History().GetTransaction(count - 1)->mChanges.size(), 4u);

    // The same names on another instrument name nothing.
    mPeer.mInstruments[1] = 0;
    // The same edit opened a group above; here the slot holds another instrument, so the
    // parameter's name alone must not be enough.
    mRecorder.RecordEdit(kEditor, analyse3, ParamValue(0.0f), ParamValue(1.0f));
    EXPECT_FALSE(mRecorder.History().IsGroupOpen());
}

} // namespace
} // namespace RecorderTest
} // namespace Corvane::WrapperLib
