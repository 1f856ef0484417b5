// The plug-in's parameters as AAX parameters: what is published, host
// values sent to both sides of the plug-in (not when equal, not while the
// plug-in's editor holds a gesture), the master bypass coupled to the
// plug-in's bypass parameter, private data, offline notifications, stem
// formats and renamed parameters.

#include "hostbridge/tests/Vst3BridgeFixture.h"

#include "testsupport/CapturingLogSink.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace Corvane::HostBridge::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;
using Strings = std::vector<std::string>;
constexpr const char* kBypass = HostBridge_Parameters::kMasterBypassID;

TEST_F(Vst3BridgeTest, PublishesTheMasterBypassThenEveryPublishedPlugInParameter)
{
    AAX_IEffectParameters& parameters = Parameters();
    // The ids keep the plug-in's numbering, gaps included: 1, 2 and 9 are not published, so "3"
    // stands at position 2 of the list. An id must therefore not be used as a position.
    EXPECT_EQ(Instance().ParameterIds(), (Strings{kBypass, "0", "3", "4", "5", "6", "7", "8", "10", "11", "12"}));

    std::string text;
    std::int32_t steps = 0;
    AAX_EParameterType type = AAX_eParameterType_Continuous;
    bool automatable = false;
    parameters.GetParameterName(kBypass, &text);
    EXPECT_EQ(text, "Master Bypass");
    parameters.GetParameterNumberOfSteps(kBypass, &steps);
    parameters.GetParameterType(kBypass, &type);
    parameters.GetParameterIsAutomatable(kBypass, &automatable);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(type, AAX_eParameterType_Discrete);
    EXPECT_TRUE(automatable);
    parameters.GetParameterValueString(kBypass, &text);
    EXPECT_EQ(text, "bypass");
    Instance().Update(kBypass, 1.0);
    parameters.GetParameterValueString(kBypass, &text);
    EXPECT_EQ(text, "on");

    parameters.GetParameterName("0", &text);
    EXPECT_EQ(text, "Gain");
    parameters.GetParameterNumberOfSteps("0", &steps);
    EXPECT_EQ(steps, 50);
    EXPECT_DOUBLE_EQ(Instance().Value("0"), 0.5);
    parameters.GetParameterValueString("0", &text);
    EXPECT_EQ(text, "0.50");
    parameters.GetParameterIsAutomatable("10", &automatable);
    EXPECT_FALSE(automatable) << "as the plug-in reports";
}

// The master bypass belongs to the bridge and not to the plug-in, so it remains when nothing is
// loaded. Any other id is refused with an error, not silently accepted.
TEST(BridgeParameters, WithoutPlugInOnlyTheMasterBypassExists)
{
    ScopedHostServices services;
    BridgeInstance bridge(TestEnvironment("au", {}));
    EXPECT_EQ(bridge.Instance().ParameterIds(), Strings{kBypass});
    EXPECT_EQ(bridge.Instance().Update("0", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
}

// Follows one host value along its two ways into the plug-in: at once to the controller, and with
// the next block to the processor.
TEST_F(Vst3BridgeTest, AHostValueReachesTheControllerAndTheNextBlockOnce)
{
    Bridge();
    // Drops the controller calls recorded during start-up, so ControllerValues lists what this
    // test causes. Bridge() has to come first, because it makes those calls.
    Record().setParamCount = 0;
    EXPECT_EQ(Instance().Update("0", 0.25), AAX_SUCCESS);
    EXPECT_EQ(ControllerValues(0), std::vector<double>{0.25});
    Block();
    EXPECT_EQ(BlockValues(0), std::vector<double>{0.25});
    EXPECT_DOUBLE_EQ(Instance().Value("0"), 0.25);

    // The step is 0.0000005, below the limit of 0.000001. The AAX parameter takes the new value,
    // while the plug-in keeps 0.25.
    EXPECT_EQ(Instance().Update("0", 0.2500005), AAX_SUCCESS);
    Block();
    EXPECT_EQ(ControllerValues(0), std::vector<double>{0.25}) << "within 0.000001: not sent again";
    // The second block carries nothing for parameter 0, which shows that the first value was not
    // queued twice either.
    EXPECT_TRUE(BlockValues(0).empty());
    EXPECT_DOUBLE_EQ(Instance().Value("0"), 0.2500005);
}

TEST_F(Vst3BridgeTest, AParameterReadingMinusOneNeverReceivesValues)
{
    // Set before Bridge(), so the fake plug-in already reports the parameter this way when the
    // bridge starts up.
    Config().unsetParameter = 5;
    Bridge();
    Record().setParamCount = 0;
    Instance().Update("5", 0.75);
    Block();
    EXPECT_TRUE(ControllerValues(5).empty());
    EXPECT_TRUE(BlockValues(5).empty());
    // The AAX side still moves, so the host sees its own value although the plug-in gets none.
    EXPECT_DOUBLE_EQ(Instance().Value("5"), 0.75);
}

TEST_F(Vst3BridgeTest, DuringTheEditorsGestureHostValuesMoveOnlyTheAAXParameter)
{
    const ScopedLogLevels levels{{"parameters", CLog::kDebug}};
    Bridge();
    AaxAutomation& automation = Instance().Automation();
    // Edit stands in for the plug-in's editor. From the begin until the matching end, parameter 0
    // belongs to the editor.
    Edit(EditKind::eBegin, 0);
    EXPECT_FALSE(Parameters().GetForwardHostChanges(0));
    EXPECT_TRUE(Parameters().GetForwardHostChanges(5)) << "the gesture holds back its own parameter only";
    Record().setParamCount = 0;
    CapturingLogSink log;
    // Automation of another parameter goes on while the editor's knob is held.
    Instance().Update("5", 0.7);
    // Reaches the AAX parameter, as the next line shows, but must not appear in the controller or
    // block values checked below.
    Instance().Update("0", 0.9);
    EXPECT_DOUBLE_EQ(Instance().Value("0"), 0.9);
    EXPECT_TRUE(log.Contains("HostBridge_Parameters::UpdateParameterNormalizedValue Parameter 0 was changed from GUI: "
                             "no need to process it."));
    // The editor's 0.6 replaces the host's 0.9 on the AAX side as well, so after the gesture both
    // sides agree on 0.6.
    Edit(EditKind::ePerform, 0, 0.6);
    // The master bypass is still coupled to the plug-in's bypass parameter.
    Instance().Update(kBypass, 1.0);
    Block();
    EXPECT_EQ(BlockValues(0), std::vector<double>{0.6}) << "the editor's own value, not the host's";
    EXPECT_EQ(BlockValues(eBypass), std::vector<double>{1.0});
    EXPECT_EQ(BlockValues(5), std::vector<double>{0.7});
    EXPECT_EQ(ControllerValues(5), std::vector<double>{0.7});
    EXPECT_EQ(ControllerValues(0), std::vector<double>{0.6}) << "set by the editor itself";
    EXPECT_DOUBLE_EQ(Instance().Value("0"), 0.6) << "the host recorded the edit";
    Edit(EditKind::eEnd, 0);
    EXPECT_TRUE(Parameters().GetForwardHostChanges(0));
    // The host's own updates leave no entry here: the automation calls hold just the editor's
    // touch, value and release, in that order.
    EXPECT_EQ(automation.Calls(), (Strings{"begin 0", "value 0 0.600000", "end 0"}));

    // Once the gesture has ended, host values flow to the processor again.
    Instance().Update("0", 0.3);
    Block();
    EXPECT_EQ(BlockValues(0), std::vector<double>{0.3});
}

TEST_F(Vst3BridgeTest, AHostValueThatLandsWhileThePlugInReportsItsValuesWinsOnBothSides)
{
    Bridge();
    AaxAutomation& automation = Instance().Automation();
    automation.ClearCalls();
    Record().setParamCount = 0;
    // The plug-in reports its values (Gain 0.5); a host value (0.25) reaches
    // it after the bridge read the report and before the host echoes it.
    Config().landingParameter = eGain;
    Config().landingValue = 0.25;
    // One restart call plays the whole race. The report of 0.5 goes to the host, 0.25 lands in the
    // plug-in meanwhile, and the bridge must notice that the echoed 0.5 is out of date.
    ASSERT_EQ(Edit(EditKind::eRestart, Steinberg::Vst::kParamValuesChanged), Steinberg::kResultOk);
    EXPECT_TRUE(ControllerValues(eGain).empty()) << "the stale report is not sent back to the plug-in";
    Block();
    EXPECT_TRUE(BlockValues(eGain).empty());
    std::string name;
    float plugIn = -1.0f;
    bool automatable = false;
    // Asks the plug-in's side directly, so that the AAX value below is compared with what the
    // plug-in holds and not with a copy in the bridge.
    Parameters().GetFakeHost()->GetParameterInfo(eGain, name, plugIn, automatable);
    EXPECT_FLOAT_EQ(plugIn, 0.25f);
    EXPECT_DOUBLE_EQ(Instance().Value("0"), 0.25) << "the host shows what the plug-in plays";
    Strings gain;
    // The report concerns the plug-in's other parameters too, so their calls are filtered out and
    // the order for Gain alone remains.
    for (const std::string& call : automation.Calls())
        if (call.rfind("value 0 ", 0) == 0)
            gain.push_back(call);
    EXPECT_EQ(gain, (Strings{"value 0 0.500000", "value 0 0.250000"})) << "reported again after the host's value";
}

TEST_F(Vst3BridgeTest, UninitialiseReleasesThePlugInBeforeTheHostsControllerGoes)
{
    Bridge();
    AaxAutomation& automation = Instance().Automation();
    // Succeeds while the handler is connected. That makes the refusal after Uninitialize
    // meaningful: the link was there and has been taken away.
    ASSERT_EQ(Edit(EditKind::ePerform, eGain, 0.6), Steinberg::kResultOk);
    const std::size_t calls = automation.Calls().size();
    EXPECT_EQ(Parameters().Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ(Record().componentTerminated, 1) << "the plug-in goes first";
    EXPECT_NE(Edit(EditKind::ePerform, eGain, 0.7), Steinberg::kResultOk) << "no handler is left to report to";
    // An edit arriving late must not reach the host's automation, whose objects may be going away
    // by then.
    EXPECT_EQ(automation.Calls().size(), calls);
}

TEST_F(Vst3BridgeTest, TheMasterBypassAndThePlugInsBypassFollowEachOther)
{
    Bridge();
    Record().setParamCount = 0;
    // Id "12" is the AAX parameter of the plug-in's own bypass. This is the first direction, from
    // the plug-in's parameter to the master; the second half of the test goes the other way.
    Instance().Update("12", 1.0);
    EXPECT_DOUBLE_EQ(Instance().Value(kBypass), 1.0);
    EXPECT_EQ(ControllerValues(eBypass).back(), 1.0);
    Block();
    EXPECT_EQ(Instance().Block().mBypass, 1) << "field 0 follows the master bypass";
    // The plug-in is still called while bypassed, since it has a bypass parameter of its own and
    // is expected to do the work.
    EXPECT_EQ(Record().processCalls, 1) << "the plug-in bypasses itself";

    Instance().Update(kBypass, 0.0);
    EXPECT_EQ(ControllerValues(eBypass).back(), 0.0);
    // The coupling ends here without bouncing back: the master's 0.0 arrives at parameter 12 and
    // stays.
    EXPECT_DOUBLE_EQ(Instance().Value("12"), 0.0) << "the AAX parameter keeps the plug-in's value";
    Block();
    EXPECT_EQ(BlockValues(eBypass), std::vector<double>{0.0});
    EXPECT_EQ(Instance().Block().mBypass, 0);
}

// With no bypass parameter to couple to, the switch must send the plug-in nothing and still set
// the flag that the processing reads.
TEST(BridgeParameters, WithoutBypassParameterTheMasterBypassReachesOnlyField0)
{
    ScopedHostServices services;
    Corvane::Test::TempFolder root;
    // An empty file is enough, because the maker supplies a fake host and the library is never
    // really loaded.
    const std::string library = root.WriteFile("plugin.so", "");
    FakeHostMaker maker;
    maker.mPrepare = [](FakePluginHost& host) { host.mParameters = {{"Volume", 0.5f}}; };
    BridgeInstance bridge(TestEnvironment("vst3", {library}, maker.Maker()));
    // Cleared after construction, so the start-up calls do not count as forwarded values.
    maker.mJournal.clear();
    bridge.Instance().Update(kBypass, 1.0);
    EXPECT_TRUE(maker.mJournal.empty());
    RunBlock(BridgeProcess(), {&bridge.Instance()});
    EXPECT_EQ(bridge.Block().mBypass, 1);
}

TEST(BridgeParameters, AnIdNamingNoParameterIsRefusedAndReported)
{
    ScopedHostServices services;
    Corvane::Test::TempFolder root;
    FakeHostMaker maker;
    maker.mPrepare = [](FakePluginHost& host) { host.mParameters = {{"Volume", 0.5f}}; };
    BridgeInstance bridge(TestEnvironment("vst3", {root.WriteFile("plugin.so", "")}, maker.Maker()));
    maker.mJournal.clear();
    // Each id fails in its own way: no number at all, a digit followed by other text that must not
    // pass as 0, a negative number, and an index beyond the single parameter.
    for (const char* id : {"abc", "0x", "-1", "7"})
    {
        EXPECT_EQ(bridge.Instance().Update(id, 0.25), AAX_ERROR_INVALID_PARAMETER_ID) << id;
        EXPECT_EQ(services.Conditions().back(), "result == 0");
    }
    EXPECT_TRUE(maker.mJournal.empty()) << "nothing forwarded";
}

// In VST 3, process mode 2 is offline and 0 is realtime. A notification the bridge does not know
// succeeds and leaves the mode as it was.
TEST_F(Vst3BridgeTest, OfflineNotificationsSwitchTheProcessMode)
{
    Bridge();
    Parameters().NotificationReceived(FourCharCode("AXof"), nullptr, 0);
    EXPECT_EQ(Record().processMode, 2);
    Parameters().NotificationReceived(FourCharCode("AXox"), nullptr, 0);
    EXPECT_EQ(Record().processMode, 0);
    EXPECT_EQ(Parameters().NotificationReceived(FourCharCode("ABCD"), nullptr, 0), AAX_SUCCESS);
    EXPECT_EQ(Record().processMode, 0);
}

// A pair of stem formats and the channel mode expected from it.
struct StemCase
{
    AAX_EStemFormat input;
    AAX_EStemFormat output;
    std::int32_t mode;
};

class StemFormats : public Vst3BridgeTest, public ::testing::WithParamInterface<StemCase>
{
};

TEST_P(StemFormats, GiveTheChannelMode)
{
    // Passing false leaves the instance uninitialised. The formats must be on the controller
    // before Initialize, which is called by hand below.
    BridgeInstance& bridge = Bridge(false);
    bridge.Instance().Controller().mInput = GetParam().input;
    bridge.Instance().Controller().mOutput = GetParam().output;
    bridge.Instance().Initialize();
    EXPECT_EQ(bridge.Parameters().GetFakeHost()->GetChannelMode(), GetParam().mode);
}

// A mono input gives 0 or 2 depending on the output, while a stereo input gives 1 even when the
// output is mono.
INSTANTIATE_TEST_SUITE_P(Layouts, StemFormats,
                         ::testing::Values(StemCase{AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, 0},
                                           StemCase{AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo, 2},
                                           StemCase{AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, 1},
                                           StemCase{AAX_eStemFormat_Stereo, AAX_eStemFormat_Mono, 1}));

TEST_F(Vst3BridgeTest, Field10LeadsToTheInstance)
{
    BridgeInstance& bridge = Bridge();
    // The processing callback receives just the context, so this pointer is its way back to the
    // parameters object.
    const auto* privateData = static_cast<const HostBridge_PrivateData*>(bridge.Instance().Context()->mPrivateData);
    EXPECT_EQ(privateData->mParameters, &bridge.Parameters());
    EXPECT_EQ(*bridge.Instance().Context()->mAuxInput, nullptr) << "fields 7 and 9 are zero-filled";
    EXPECT_EQ(*bridge.Instance().Context()->mMeter, nullptr);
    EXPECT_TRUE(mServices.Conditions().empty());

    // Four bytes are not the size of the private data, so a condition is recorded. The buffer
    // starts non-zero to show that it is cleared all the same.
    std::uint8_t small[4] = {1, 2, 3, 4};
    bridge.Parameters().ResetFieldData(eHostBridgeField_PrivateData, small, sizeof(small));
    EXPECT_EQ(mServices.Conditions(), Strings{"iDataSize == sizeof(HostBridge_PrivateData)"});
    EXPECT_EQ(std::vector<std::uint8_t>(small, small + 4), std::vector<std::uint8_t>(4, 0));
}

TEST(BridgeParameters, RenamedParametersFollowButTheirAutomatableFlagCannot)
{
    ScopedHostServices services;
    Corvane::Test::TempFolder root;
    FakeHostMaker maker;
    maker.mPrepare = [](FakePluginHost& host) { host.mParameters = {{"Volume", 0.5f, true}, {"Tone", 0.1f, false}}; };
    BridgeInstance bridge(TestEnvironment("vst3", {root.WriteFile("plugin.so", "")}, maker.Maker()));
    // Swaps the list of the host already in use, as if the plug-in had renamed its parameter and
    // changed its flag while running. Nothing changes on the AAX side until the refresh below.
    maker.mLast->mParameters = {{"Level", 0.5f, false}, {"Tone", 0.1f, false}};
    CapturingLogSink log;
    EXPECT_EQ(bridge.Parameters().RefreshParameterInfo(), AAX_SUCCESS);
    std::string name;
    bridge.Parameters().GetParameterName("0", &name);
    EXPECT_EQ(name, "Level");
    bool automatable = false;
    bridge.Parameters().GetParameterIsAutomatable("0", &automatable);
    EXPECT_TRUE(automatable);
    EXPECT_TRUE(log.Contains("Can't change status of parameter Level from automatable to non automatable"));
    // "Tone" has not changed and must log nothing, so the refused flag of "Level" gives the single
    // line.
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(Vst3BridgeTest, TheIdleCallHandsTheProcessorsValuesToTheController)
{
    Bridge();
    // The processor puts out 0.125 during this block. The recorded controller calls are dropped
    // afterwards, so the value found at the end can only have come with the idle call.
    Block();
    Record().setParamCount = 0;
    Parameters().TimerWakeup();
    EXPECT_EQ(ControllerValues(eOutput), std::vector<double>{0.125});
}

} // namespace
} // namespace Corvane::HostBridge::Test
