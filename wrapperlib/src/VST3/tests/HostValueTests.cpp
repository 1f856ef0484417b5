// Host values through setParamNormalized and getParamNormalized: plain values,
// the MIDI controller helpers (RPN/NRPN, bank select, program change,
// assignments) and the hardware encoder helpers.

#include "testsupport/PostedMessages.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <juce_events/juce_events.h>
#include <public.sdk/source/common/memorystream.h>

#include <cmath>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
using namespace EditIds;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

double Cc(std::int32_t value)
{
    return value / 127.0;
}

/** Records the complete RPN/NRPN messages. */
class RpnController : public TestController
{
public:
    bool HandleRpnNrpn(std::uint32_t&, float&, const MidiRPNMessage& message) override
    {
        mMessages.push_back(message);
        return false;
    }
    std::vector<MidiRPNMessage> mMessages;
};

class HostValueTest : public EditTest
{
};

TEST_F(HostValueTest, PlainValuesAreStoredAndRangeChecked)
{
    EXPECT_EQ(mController.setParamNormalized(kPlain, 0.3), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(mController.getParamNormalized(kPlain)), 0.3f);
    EXPECT_FLOAT_EQ(static_cast<float>(dynamic_cast<VstParam*>(mController.GetParam(kPlain))->getNormalized()), 0.3f);
    EXPECT_EQ(mController.setParamNormalized(kPlain, 1.5), kResultFalse);
    EXPECT_EQ(mController.setParamNormalized(kPlain, -0.5), kResultFalse);
    EXPECT_EQ(mController.setParamNormalized(kPlain, std::nan("")), kResultFalse);
    EXPECT_EQ(mController.setParamNormalized(kPlain, -1.0), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(mController.getParamNormalized(kPlain)), 0.3f) << "-1 is ignored";
    EXPECT_EQ(mController.getParamNormalized(kNoParamId), 0.0);
    EXPECT_EQ(mController.getParamNormalized(kBlob), 0.0) << "internal parameters are not the host's";
}

TEST_F(HostValueTest, IgnoredAndHeldValues)
{
    // Set after the load the host asked for: in force after it, in order,
    // and read back meanwhile.
    mController.SetLoadingMark(true);
    EXPECT_EQ(mController.setParamNormalized(kPlain, 0.4), kResultOk);
    EXPECT_EQ(mController.setParamNormalized(kPlain + 1, 0.6), kResultOk);
    EXPECT_EQ(mController.setParamNormalized(kPlain, 0.5), kResultOk);
    EXPECT_TRUE(mLog.Contains("Preset is loading : the host value waits for its end."));
    EXPECT_EQ(mController.Value(kPlain), 0.0f) << "not during the load";
    EXPECT_DOUBLE_EQ(mController.getParamNormalized(kPlain), 0.5);
    mController.ApplyPendingHostValues();
    EXPECT_EQ(mController.Value(kPlain), 0.0f) << "still held";
    mController.SetLoadingMark(false);
    mController.ApplyPendingHostValues();
    EXPECT_EQ(mController.Value(kPlain), 0.5f);
    EXPECT_EQ(mController.Value(kPlain + 1), 0.6f);
    EXPECT_EQ(mController.setParamNormalized(kPlain, 0.0), kResultOk);

    EXPECT_EQ(mController.setParamNormalized(kPlain, 0.0), kResultOk);
    EXPECT_TRUE(mLog.Contains(" setParamNormalized 0] IGNORED (equal value) 0"));

    ASSERT_TRUE(mController.BeginEdit(kPlain + 3));
    EXPECT_EQ(mController.setParamNormalized(kPlain + 3, 0.4), kResultOk);
    EXPECT_TRUE(mLog.Contains(" setParamNormalized 3] IGNORED (param under edition) 0.4"));
    EXPECT_EQ(mController.Value(kPlain + 3), 0.0f);
    EXPECT_EQ(mController.setParamNormalized(kPlain + 4, 0.4), kResultOk);
    EXPECT_EQ(mController.Value(kPlain + 4), 0.4f) << "other parameters are applied";
}

TEST_F(HostValueTest, RpnIsAssembledPerChannel)
{
    RpnController controller;
    controller.MakeCollaborators();
    controller.BuildLiveSlot(0, kEditInstrument);
    const std::uint32_t channel = 2;
    EXPECT_EQ(controller.setParamNormalized(Helper(channel, 101), Cc(0)), kResultOk);
    EXPECT_EQ(controller.setParamNormalized(Helper(channel, 100), Cc(0)), kResultOk);
    EXPECT_EQ(controller.setParamNormalized(Helper(channel, 6), Cc(2)), kResultOk);
    EXPECT_EQ(controller.setParamNormalized(Helper(channel, 38), Cc(0)), kResultFalse) << "no parameter for it";
    ASSERT_EQ(controller.mMessages.size(), 1u);
    EXPECT_EQ(controller.mMessages[0].mNumber, 0u);
    EXPECT_EQ(controller.mMessages[0].mValue, 256u);
    EXPECT_FALSE(controller.mMessages[0].mNrpn);
    EXPECT_EQ(controller.mMessages[0].mChannel, 2);

    // A data entry on another channel starts over.
    controller.setParamNormalized(Helper(channel + 1, 6), Cc(3));
    EXPECT_EQ(controller.mMessages.size(), 1u);
}

TEST_F(HostValueTest, AnRpnHalfSentBeforeARestoreCompletesNothingAfterIt)
{
    RpnController controller;
    controller.MakeCollaborators();
    controller.BuildLiveSlot(0, kEditInstrument);
    const auto sendNumber = [&] {
        controller.setParamNormalized(Helper(0, 101), Cc(0));
        controller.setParamNormalized(Helper(0, 100), Cc(5));
    };
    const auto sendValue = [&] {
        controller.setParamNormalized(Helper(0, 6), Cc(1));
        controller.setParamNormalized(Helper(0, 38), Cc(0));
    };
    sendNumber();
    controller.AskRestore();
    sendValue();
    EXPECT_TRUE(controller.mMessages.empty()) << "the number went with the restored session";

    // Sent whole after the restore, the message completes.
    sendNumber();
    sendValue();
    ASSERT_EQ(controller.mMessages.size(), 1u);
    EXPECT_EQ(controller.mMessages[0].mNumber, 5u);
}

TEST_F(HostValueTest, CompleteNrpnDrivesItsParameter)
{
    const auto send = [this] {
        EXPECT_EQ(mController.setParamNormalized(Helper(0, 99), Cc(1)), kResultOk);
        EXPECT_EQ(mController.setParamNormalized(Helper(0, 98), Cc(2)), kResultOk);
        EXPECT_EQ(mController.setParamNormalized(Helper(0, 6), Cc(64)), kResultOk);
        return mController.setParamNormalized(Helper(0, 38), Cc(0));
    };
    mController.mFakeMidi.mRpnTargets[{130, true}] = kPlain + 2;
    EXPECT_EQ(send(), kResultFalse) << "a configuration without a name assigns nothing";

    mController.mFakeMidi.mName = "Config";
    EXPECT_EQ(send(), kResultOk);
    EXPECT_NEAR(mController.Value(kPlain + 2), 8192 * 6.103888e-05f, 1e-6f);
    EXPECT_TRUE(mLog.Contains("midi NRPN 130 val "));
}

struct BankSelectCase
{
    std::int32_t filter;
    std::vector<std::pair<char, std::int32_t>> selections;
};

TEST_F(HostValueTest, BankSelectHonoursTheChannelFilter)
{
    const BankSelectCase cases[] = {{4, {{'L', 5}}}, {2, {}}, {0, {{'L', 5}}}};
    for (const BankSelectCase& c : cases)
    {
        SCOPED_TRACE(c.filter);
        mController.Browser().mSelections.clear();
        mController.SetMidiChannelFilter(c.filter);
        EXPECT_EQ(mController.setParamNormalized(Helper(3, 0), Cc(5)), kResultOk);
        EXPECT_EQ(mController.Browser().mSelections, c.selections);
    }
    mController.Browser().mSelections.clear();
    mController.SetMidiChannelFilter(0);
    EXPECT_EQ(mController.setParamNormalized(Helper(3, 32), Cc(9)), kResultOk);
    EXPECT_EQ(mController.Browser().mSelections, (std::vector<std::pair<char, std::int32_t>>{{'S', 9}}));
    EXPECT_GE(mController.Browser().mControllerActivity, 4);
    EXPECT_TRUE(mLog.Contains("Midi message catch to select a playlist 0 chan 3 val "));
}

TEST_F(HostValueTest, ProgramChangeSelectsAPresetOnItsChannel)
{
    EXPECT_EQ(mController.setParamNormalized(kProgramChange + 4, Cc(12)), kResultOk);
    EXPECT_EQ(mController.Browser().mSelections, (std::vector<std::pair<char, std::int32_t>>{{'P', 12}}));
    EXPECT_TRUE(mLog.Contains("Program Change message catch to select a preset chan 4 val "));
    ASSERT_FALSE(mController.Presets().mStatistics.empty());
    EXPECT_EQ(mController.Presets().mStatistics.back().second, "CC Program Change");

    mController.SetMidiChannelFilter(2);
    mController.Browser().mSelections.clear();
    EXPECT_EQ(mController.setParamNormalized(kProgramChange + 4, Cc(20)), kResultOk);
    EXPECT_TRUE(mController.Browser().mSelections.empty());
    EXPECT_FLOAT_EQ(mController.Value(kProgramChange + 4), 20.0f / 127.0f) << "then handled as a host value";
}

TEST_F(HostValueTest, AProgramChangeDuringALoadMovesOnAtOnceAndIsReadBackAtTheLoadsEnd)
{
    // Hosts read the values in their restart, at once or from their own
    // thread: a program change keeps no value by then.
    std::vector<double> reads;
    mHost.mOnRestart = [&] { reads.push_back(mController.getParamNormalized(kProgramChange + 4)); };
    mController.SetLoadingMark(true);
    ASSERT_EQ(mController.setParamNormalized(kProgramChange + 4, Cc(12)), kResultOk);
    EXPECT_EQ(mController.Browser().mSelections, (std::vector<std::pair<char, std::int32_t>>{{'P', 12}}))
        << "the load's target moves without waiting";
    EXPECT_TRUE(reads.empty()) << "not while the load holds the values";
    mController.SetPresetLoading(false);
    ASSERT_FALSE(reads.empty()) << "the end of the load has the host read it back";
    EXPECT_EQ(reads.back(), 0.0);
    EXPECT_EQ(mController.getParamNormalized(kProgramChange + 4), 0.0);
}

TEST_F(HostValueTest, AProgramChangeWhoseLoadEndsWithTheWorkersPassIsStillReadBack)
{
    // The change starts a load that holds the host's values; the loader's
    // worker can end the hold after the load's own end has passed.
    mController.AttachMessageListener();
    std::vector<double> reads;
    mHost.mOnRestart = [&] { reads.push_back(mController.getParamNormalized(kProgramChange + 4)); };
    mController.Browser().mOnSelectPreset = [&](std::int32_t) { mController.SetLoadingMark(true); };
    ASSERT_EQ(mController.setParamNormalized(kProgramChange + 4, Cc(12)), kResultOk);
    EXPECT_TRUE(reads.empty()) << "not while the load holds the values";

    mController.SetLoadingMark(false);
    mController.OnPresetLoadsEnded();
    // The posted pass of the held values owes the read-back, which it posts in turn.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages(2)) << "the messages the load's end posted";
    ASSERT_EQ(reads.size(), 1u) << "the end of the worker's passes has the host read it back";
    EXPECT_EQ(reads.back(), 0.0);
}

TEST_F(HostValueTest, AProgramChangeTheHostsBlockCarriedIsReadBackOnceAfterItsRunAndAfterALoad)
{
    // The audio side reports the program changes a host's block carried
    // after the host may have read the answers (a restore in between): the
    // host reads them again, once for a run of reports, and not while a
    // load holds its values.
    juce::MessageManager::getInstance();
    std::vector<double> reads;
    mHost.mOnRestart = [&] { reads.push_back(mController.getParamNormalized(kProgramChange + 4)); };
    for (const bool loading : {false, true})
    {
        SCOPED_TRACE(loading ? "during a load" : "no load");
        mHost.mRestarts.clear();
        reads.clear();
        const double last = loading ? Cc(40) : Cc(30);
        mController.SetLoadingMark(loading);
        for (const double value : {Cc(7), Cc(9), last})
            ASSERT_TRUE(mController.SetParamValueFromAnyThread(ParamOrigin::kProgramChange, kProgramChange + 4,
                                                               ParamValue(static_cast<float>(value))));
        ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the read-back posted";
        if (loading)
        {
            EXPECT_TRUE(mHost.mRestarts.empty()) << "not while the load holds the values";
            mController.SetPresetLoading(false);
            ASSERT_TRUE(Corvane::Test::RunPostedMessages());
        }
        EXPECT_EQ(mHost.mRestarts, std::vector<Steinberg::int32>{Steinberg::Vst::kParamValuesChanged}) << "once";
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_FLOAT_EQ(static_cast<float>(reads.back()), static_cast<float>(last)) << "the last report";
    }
    EXPECT_TRUE(mController.Browser().mSelections.empty()) << "a report selects no preset";
}

TEST_F(HostValueTest, PresetNavigationFromAHostThreadGoesOnWhileALoadHoldsTheOtherValues)
{
    // A host's worker sets a value, then a program change, while a load runs:
    // the program change moves the load's target at once, the value waits
    // for the load's end and is read back meanwhile.
    juce::MessageManager::getInstance();
    mController.AttachMessageListener();
    mController.SetLoadingMark(true);
    std::thread host([this] {
        EXPECT_EQ(mController.setParamNormalized(kPlain, 0.4), kResultOk);
        EXPECT_EQ(mController.setParamNormalized(kProgramChange + 4, Cc(12)), kResultOk);
    });
    host.join();
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the host's values posted to the message thread";
    EXPECT_EQ(mController.Browser().mSelections, (std::vector<std::pair<char, std::int32_t>>{{'P', 12}}));
    EXPECT_EQ(mController.Value(kPlain), 0.0f) << "held for the load";
    EXPECT_DOUBLE_EQ(mController.getParamNormalized(kPlain), 0.4);

    mController.SetLoadingMark(false);
    mController.ApplyPendingHostValues();
    EXPECT_EQ(mController.Value(kPlain), 0.4f);
    EXPECT_EQ(mController.Browser().mSelections.size(), 1u) << "the program change is not played again";
}

TEST_F(HostValueTest, AReadBackRaisedInTheHostsRunOfValueCallsIsToldAfterItOrBeforeAState)
{
    // A host hands its values on in a run of calls on the message thread
    // and reads every value back in the restart: one raised within the run
    // (a program change keeps no value) comes after the run, or before the
    // host reads a state, never inside it, where the host would take the
    // values still to come in the run as they were.
    juce::MessageManager::getInstance();
    std::vector<double> reads;
    mHost.mOnRestart = [&] { reads.push_back(mController.getParamNormalized(kPlain)); };
    for (const bool state : {true, false})
    {
        SCOPED_TRACE(state ? "a state read after the run" : "the message loop after the run");
        mHost.mRestarts.clear();
        reads.clear();
        const double value = state ? 0.75 : 0.25;
        ASSERT_EQ(mController.setParamNormalized(kProgramChange + 4, Cc(12)), kResultOk);
        ASSERT_EQ(mController.setParamNormalized(kPlain, value), kResultOk);
        EXPECT_TRUE(mHost.mRestarts.empty()) << "not within the run";
        if (state)
        {
            auto stream = Steinberg::owned(new Steinberg::MemoryStream);
            mController.getState(stream);
            EXPECT_EQ(reads, std::vector<double>{value}) << "before the state";
        }
        ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the read-back posted after the run";
        EXPECT_EQ(mHost.mRestarts, std::vector<Steinberg::int32>{Steinberg::Vst::kParamValuesChanged}) << "once";
        EXPECT_EQ(reads, std::vector<double>{value});
    }
}

TEST_F(HostValueTest, ValuesDeliveredAfterAReadBackAreReadOnceMoreAfterTheirRunAndBeforeAState)
{
    // A host that reads every value back takes those it still has to
    // deliver as they were: after a load's read-back the first run of its
    // values is read back once more, the runs after that only before the
    // host reads a state.
    juce::MessageManager::getInstance();
    std::vector<double> reads;
    mHost.mOnRestart = [&] { reads.push_back(mController.getParamNormalized(kPlain)); };
    mController.SetLoadingMark(true);
    ASSERT_EQ(mController.setParamNormalized(kProgramChange + 4, Cc(12)), kResultOk);
    mController.SetPresetLoading(false);
    ASSERT_EQ(mHost.mRestarts.size(), 1u) << "the load's end";

    // The host handing back the instrument's own value (an editor's edit
    // echoed) holds nothing stale: no read-back, the run's first value that
    // differs brings it.
    const double own = mController.getParamNormalized(kPlain);
    ASSERT_NE(own, 0.25);
    ASSERT_EQ(mController.setParamNormalized(kPlain, own), kResultOk);
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "what the echo posted";
    EXPECT_EQ(mHost.mRestarts.size(), 1u) << "an echo is not read back";

    ASSERT_EQ(mController.setParamNormalized(kPlain, 0.25), kResultOk);
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the read-back posted after the run";
    ASSERT_EQ(mHost.mRestarts.size(), 2u) << "once more after the first run";
    EXPECT_EQ(reads.back(), 0.25);

    ASSERT_EQ(mController.setParamNormalized(kPlain, 0.5), kResultOk);
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "what the run posted";
    EXPECT_EQ(mHost.mRestarts.size(), 2u) << "no more after the next runs";
    for (const std::size_t restarts : {3u, 3u})
    {
        auto stream = Steinberg::owned(new Steinberg::MemoryStream);
        mController.getState(stream);
        EXPECT_EQ(mHost.mRestarts.size(), restarts) << "before a state, once";
    }
    EXPECT_EQ(reads.back(), 0.5);
}

TEST_F(HostValueTest, AHostsOwnValuesAfterALoadAreNeverReadBackAndWhatTheyMoveBesidesThemselvesIs)
{
    // A host that keeps its edits on their way and reads every value back
    // when told takes those edits back as they were: the first pass of its
    // values after a load (the start's default preset counts) has it read
    // only when the pass moved values it did not set (a macro's
    // destinations), and then reads those as they are.
    juce::MessageManager::getInstance();
    mController.AttachMessageListener();
    mController.mDependents[kPlain + 5] = {{kPlain + 6, 0.625f}};
    struct Row
    {
        const char* mName;
        std::uint32_t mSet;
        std::size_t mReadBacks;
    };
    for (const Row row : {Row{"two values alone", kPlain + 3, 0}, Row{"a value that moves another", kPlain + 5, 1}})
    {
        SCOPED_TRACE(row.mName);
        mController.SetPresetLoading(true);
        mController.SetPresetLoading(false);
        ASSERT_TRUE(Corvane::Test::RunPostedMessages(2)) << "what the load's end posted";
        mHost.mRestarts.clear();
        std::vector<double> reads;
        mHost.mOnRestart = [&] { reads.push_back(mController.getParamNormalized(kPlain + 6)); };
        std::thread host([&] {
            EXPECT_EQ(mController.setParamNormalized(row.mSet, 0.375), kResultOk);
            EXPECT_EQ(mController.setParamNormalized(kPlain + 4, 0.875), kResultOk);
        });
        host.join();
        // The posted pass of the host's values owes the read-back, which it posts in turn.
        ASSERT_TRUE(Corvane::Test::RunPostedMessages(2)) << "the host's values and what their pass posted";
        EXPECT_FLOAT_EQ(mController.Value(row.mSet), 0.375f);
        EXPECT_FLOAT_EQ(mController.Value(kPlain + 4), 0.875f);
        EXPECT_EQ(mHost.mRestarts.size(), row.mReadBacks);
        if (row.mReadBacks != 0)
        {
            ASSERT_FALSE(reads.empty());
            EXPECT_DOUBLE_EQ(reads.back(), 0.625) << "the destination as it is";
        }
        mHost.mOnRestart = nullptr;
    }
}

TEST_F(HostValueTest, HostValueFirstReleasesTheControllersDrivingIt)
{
    mController.mFakeMidi.mAssignedToParam[kPlain + 5] = {{7, 1}};
    std::vector<std::pair<std::uint32_t, float>> order;
    RecordingListener listener;
    listener.mReaction = [&](std::uint32_t id, const ParamValue& value, std::uint32_t) {
        order.emplace_back(id, value.GetFloat());
    };
    mController.GetParameterNotifier().AddListener(Helper(1, 7), &listener, false);
    mController.GetParameterNotifier().AddListener(kPlain + 5, &listener, false);

    EXPECT_EQ(mController.setParamNormalized(kPlain + 5, 0.8), kResultOk);
    EXPECT_EQ(order, (std::vector<std::pair<std::uint32_t, float>>{{Helper(1, 7), -1.0f}, {kPlain + 5, 0.8f}}));
    EXPECT_TRUE(mLog.Contains("Unassigned param id 5 cc 7 chan 1"));
}

TEST_F(HostValueTest, UnassignedControllerIsLoggedAndAccepted)
{
    EXPECT_EQ(mController.setParamNormalized(Helper(0, 1), 0.5), kResultOk);
    EXPECT_TRUE(mLog.Contains(" Param midi " + std::to_string(Helper(0, 1)) + " not assigned"));
    EXPECT_FLOAT_EQ(mController.Value(Helper(0, 1)), 0.5f) << "the helper keeps the value";
}

TEST_F(HostValueTest, AssignedControllerAppliesItsRangeWithOrWithoutAPresetDatabase)
{
    MidiAssignment assignment;
    assignment.mFound = true;
    assignment.mTargetId = kPlain + 6;
    assignment.mMin = 0.2f;
    assignment.mMax = 0.6f;
    mController.mFakeMidi.mAssignments[{1, 0}] = assignment;
    for (const bool database : {true, false})
    {
        SCOPED_TRACE(database ? "with a browser" : "no writable data folder: no database, no browser");
        if (!database)
            mController.mPresetManager->SetPresetBrowserController(nullptr);
        ASSERT_TRUE(mController.SetParamValue(2, kPlain + 6, 0.0f));
        EXPECT_EQ(mController.setParamNormalized(Helper(0, 1), 0.5), kResultOk);
        EXPECT_FLOAT_EQ(mController.Value(kPlain + 6), 0.4f);
        // Bank selects have nothing to select without a browser, and are accepted.
        EXPECT_EQ(mController.setParamNormalized(Helper(0, 0), Cc(3)), kResultOk);
        EXPECT_EQ(mController.setParamNormalized(Helper(0, 32), Cc(3)), kResultOk);
    }
    EXPECT_FALSE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
}

TEST_F(HostValueTest, RelativeAssignmentMovesAroundTheCentre)
{
    MidiAssignment assignment;
    assignment.mFound = true;
    assignment.mTargetId = kPlain + 7;
    assignment.mRelative = true;
    mController.mFakeMidi.mAssignments[{21, 0}] = assignment;
    ASSERT_TRUE(mController.SetParamValue(2, kPlain + 7, 0.5f));

    EXPECT_EQ(mController.setParamNormalized(Helper(0, 21), 0.503937), kResultOk);
    EXPECT_FLOAT_EQ(mController.Value(kPlain + 7), 0.5f);
    EXPECT_EQ(mController.setParamNormalized(Helper(0, 21), 64.0 / 127.0 + 0.1), kResultOk);
    EXPECT_NEAR(mController.Value(kPlain + 7), 0.6f, 1e-4f);
}

TEST_F(HostValueTest, MidiLearnAssignsTheSelectedParameter)
{
    // "MIDI Assign" switches learn on through the controller's own listener;
    // the audio thread sees it too.
    mController.JoinReservedParams();
    ASSERT_TRUE(mController.SetParamValue(2, kMidiAssign, 1.0f));
    EXPECT_TRUE(mController.IsMidiAssignmentActive());
    mController.mFakeMidi.mAssignedToParam[kPlain + 2] = {{9, 0}};
    ASSERT_TRUE(mController.SetParamValue(2, kMidiLearnSelection, static_cast<float>(kPlain + 1)));
    EXPECT_EQ(mController.setParamNormalized(Helper(0, 9), 0.5), kResultOk);
    // Through the publishing edit of the current configuration, so the
    // widgets of both parameters show the change.
    using Assign = std::tuple<std::uint32_t, std::int32_t, std::int32_t, std::int32_t>;
    EXPECT_EQ(mController.mFakeMidi.mCcAssignCalls,
              (std::vector<Assign>{{kPlain + 2, -1, -1, 0}, {kPlain + 1, 9, 0, 0}}));
    EXPECT_EQ(mController.mFakeMidi.mModifiedMarks, (std::vector<std::int32_t>{0, 0}));
}

// --- Encoder helpers ----------------------------------------------------------------

/** A control id no test of this process used yet: the absolute knobs' last
    values and the toggles are kept process-wide (they follow the one
    hardware controller across instances), so a test that reads them from
    their first value needs a control of its own, also when repeated. */
std::uint32_t UnusedControl()
{
    static std::uint32_t next = kPlain + 1000;
    return next++;
}

TEST_F(HostValueTest, AbsoluteKnobsStepByComparison)
{
    mController.mFakeOutput->mCurrent = "Generic MIDI Controller";
    const std::uint32_t control = UnusedControl();
    std::vector<std::int32_t> steps;
    for (const float value : {0.4f, 0.6f, 0.6f, 0.2f})
        steps.push_back(mController.mHardwareSteps.DecodeEncoderValue(control, value));
    EXPECT_EQ(steps, (std::vector<std::int32_t>{0, 1, 1, -1}));
}

TEST_F(HostValueTest, RelativeEncodersResetTheirControl)
{
    mController.mFakeOutput->mCurrent = "Some Keyboard";
    EXPECT_EQ(mController.mHardwareSteps.DecodeEncoderValue(kPlain + 4, 0.503937f), 0);
    EXPECT_EQ(mController.mHardwareSteps.DecodeEncoderValue(kPlain + 4, 0.0f), 0);
    EXPECT_EQ(mController.mHardwareSteps.DecodeEncoderValue(kPlain + 4, 70.0f / 127.0f), 1);
    EXPECT_EQ(mController.mHardwareSteps.DecodeEncoderValue(kPlain + 4, 60.0f / 127.0f), -1);
    EXPECT_FLOAT_EQ(mController.Value(kPlain + 4), 0.503937f);
}

TEST_F(HostValueTest, PocketaMk2AcceleratesByFifths)
{
    mController.mFakeOutput->mCurrent = "Pocketa mkII";
    std::vector<std::int32_t> steps;
    for (int i = 0; i < 5; ++i)
        steps.push_back(mController.mHardwareSteps.AccelerateEncoderStep(1));
    EXPECT_EQ(steps, (std::vector<std::int32_t>{0, 0, 0, 0, 1}));

    steps.clear();
    for (const std::int32_t step : {1, 1, 1, -1, 5, 1, 1, 1, 1})
        steps.push_back(mController.mHardwareSteps.AccelerateEncoderStep(step));
    EXPECT_EQ(steps, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 1}));

    mController.mFakeOutput->mCurrent = "Other";
    EXPECT_EQ(mController.mHardwareSteps.AccelerateEncoderStep(-7), -1);
}

TEST_F(HostValueTest, RelativeStepIsAtLeastOneItem)
{
    ASSERT_TRUE(mController.SetParamValue(2, kPlain + 5, 0.5f));
    mController.mHardwareSteps.ApplyRelativeStep(kPlain + 5, {1, 0.0f});
    EXPECT_NEAR(mController.Value(kPlain + 5), 0.5f + 1.0f / 127.0f, 1e-6f);
    mController.mHardwareSteps.ApplyRelativeStep(kPlain + 5, {-200, 0.0f});
    EXPECT_EQ(mController.Value(kPlain + 5), 0.0f);

    ASSERT_TRUE(mController.SetParamValue(2, kMidiChannel, 0.5f));
    mController.mHardwareSteps.ApplyRelativeStep(kMidiChannel, {1, 0.0f});
    EXPECT_NEAR(mController.Value(kMidiChannel), 0.5f + 1.0f / 17.0f, 1e-6f);
}

TEST_F(HostValueTest, ToggleOnlyForQuilletOnHostType10)
{
    mController.mFakeOutput->mCurrent = "Quillet";
    const std::uint32_t control = UnusedControl();
    EXPECT_EQ(mController.mHardwareSteps.ToggleOnPress(control, 0.3f), 0.3f);
    mController.mHostType = 10;
    EXPECT_EQ(mController.mHardwareSteps.ToggleOnPress(control, 0.3f), 1.0f);
    EXPECT_EQ(mController.mHardwareSteps.ToggleOnPress(control, 0.3f), 0.0f);
    EXPECT_EQ(mController.mHardwareSteps.ToggleOnPress(control, 0.3f), 1.0f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
