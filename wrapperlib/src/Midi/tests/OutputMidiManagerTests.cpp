/*
 * Drives OutputMidiManager through a ManagerRig and compares what reaches the captured ports, the
 * owner and the log. The usual path is to set definitions, select a controller, report parameter
 * changes and then run the timer by hand, since changes are queued first and sent on a tick.
 * Selecting a controller also sends its init action, so tests interested in later traffic clear
 * the log after it. Entries from the engine side enter through rings that have to be drained
 * before they have any effect. The remaining tests cover device choice, loading from a file,
 * refused ports and the binding of actions to parameters.
 */
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/Midi/tests/MidiTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace Corvane::WrapperLib
{
namespace
{

using Corvane::WrapperLib::Test::Bytes;
using Corvane::WrapperLib::Test::ManagerRig;

constexpr std::int32_t kParam = 10;

/** "K": outputs "Keys A" (input "Keys In"), one set_value action on kParam
    (item 5) with the options given, an init and an on_close action. */
ControllerDefinition Keys(bool async = false, bool onlyIfChanged = false, bool sleep = false)
{
    ControllerDefinition k;
    k.mName = "K";
    k.mOutputNames = {"Keys A"};
    k.mInputNames = {"Keys In"};
    k.mSleepBetweenMessages = sleep;
    // Items 5, 1 and 2 tell the parameter, init and close actions apart in the pairs that
    // ItemValues returns.
    OutputAction action;
    action.mParamId = kParam;
    action.mItemId = 5;
    action.mAsync = async;
    action.mOnlyIfChanged = onlyIfChanged;
    k.mParamActions.emplace(kParam, action);
    OutputAction init;
    init.mItemId = 1;
    k.mInitActions.push_back(init);
    OutputAction close;
    close.mItemId = 2;
    k.mCloseActions.push_back(close);
    return k;
}

/** Item and value bytes of the set_value messages sent. */
std::vector<std::pair<int, int>> ItemValues(Corvane::WrapperLib::Test::SentLog& log)
{
    // A set_value message here is ten bytes: F0 7D 00 00, three fixed bytes, the item, the value
    // and F7. That puts the item at index 7 and the value at index 8; messages of another length
    // are skipped.
    std::vector<std::pair<int, int>> pairs;
    for (const Bytes& m : log.Messages())
        if (m.size() == 10)
            pairs.emplace_back(m[7], m[8]);
    return pairs;
}

// Tests start from an open controller and an empty log, so what they read was caused by their own
// changes.
struct SendPolicy : ::testing::Test
{
    ManagerRig mRig;

    // A result of 1 means the output port was opened. Clearing the log removes the open event, the
    // init message and, on a second selection, the close message of the previous one. A failed
    // assertion leaves just this method, not the calling test.
    void Select(const ControllerDefinition& definition)
    {
        mRig->SetDefinitions({definition});
        ASSERT_EQ(mRig->SetCurrentController(mRig->FindController(definition.mName), mRig.mDevices, "", ""), 1);
        mRig.mLog->Clear();
    }
    // Origin 2 is one whose changes are sent; tests pass 5, 0 or 6 to get a change held back.
    void Change(float value, std::uint32_t origin = 2) { mRig->ParamChangedNotification(kParam, ParamValue(value), origin); }
    // Does nothing while the timer is stopped, as a real timer would.
    void Tick()
    {
        if (mRig->IsSendTimerRunning())
            mRig->timerCallback();
    }
};

TEST_F(SendPolicy, AsyncCoalescesAndOtherwiseEveryChangeGoesOut)
{
    Select(Keys(true));
    // Five changes before one tick leave a single message with the last value, 0.5 as 0x40.
    // Without mAsync, further down, 0.0 and 1.0 both go out in one tick and in order.
    for (const float v : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f})
        Change(v);
    Tick();
    EXPECT_EQ(ItemValues(*mRig.mLog), (std::vector<std::pair<int, int>>{{5, 0x40}}));

    mRig.mLog->Clear();
    Select(Keys(false));
    for (const float v : {0.0f, 1.0f})
        Change(v);
    Tick();
    EXPECT_EQ(ItemValues(*mRig.mLog), (std::vector<std::pair<int, int>>{{5, 0}, {5, 0x7F}}));
}

TEST_F(SendPolicy, OnlyIfChangedDropsAnEqualValue)
{
    Select(Keys(false, true));
    Change(0.5f);
    // The tick sends the first value before the equal one arrives, so the second change is
    // compared with a value already sent and not merely merged with a waiting one.
    Tick();
    Change(0.5f);
    Tick();
    EXPECT_EQ(ItemValues(*mRig.mLog).size(), 1u);
}

TEST_F(SendPolicy, SpacedControllersSendOnePerTick)
{
    Select(Keys(false, false, true));
    Change(0.1f);
    Change(0.2f);
    Change(0.3f);
    // Three changes are waiting, and the count of messages has to grow by exactly one with every
    // tick.
    for (std::size_t tick = 1; tick <= 3; ++tick)
    {
        Tick();
        EXPECT_EQ(ItemValues(*mRig.mLog).size(), tick);
    }
    // The timer may still be running after the last message, as long as nothing is left for it to
    // send.
    EXPECT_FALSE(mRig->IsSendTimerRunning() && mRig->GetPendingSendCount() > 0);
}

TEST_F(SendPolicy, AChangeFromTheControllerBlocksItsEchoForFiftyMilliseconds)
{
    Select(Keys());
    Change(0.3f, 5);
    // At 49 ms the 0.4 is still inside the block, and at 51 ms the 0.5 goes out as 0x40. The 0.4
    // never appears, so a blocked change is dropped and not delayed, and it does not restart the
    // fifty milliseconds either.
    mRig.mNow += 49'000'000;
    Change(0.4f);
    Tick();
    EXPECT_TRUE(ItemValues(*mRig.mLog).empty());
    mRig.mNow += 2'000'000;
    Change(0.5f);
    Tick();
    EXPECT_EQ(ItemValues(*mRig.mLog), (std::vector<std::pair<int, int>>{{5, 0x40}}));
}

TEST_F(SendPolicy, GesturesHostChangesAndOwnPacketsSendNothing)
{
    Select(Keys());
    mRig.mOwner.mGesture = true;
    Change(0.5f);
    // The gesture is over before the tick, so its change has to be dropped on arrival; a check
    // made when the timer fires would let it through.
    mRig.mOwner.mGesture = false;
    Change(0.5f, 0);
    Change(0.5f, 6);
    Tick();
    EXPECT_TRUE(ItemValues(*mRig.mLog).empty());
}

TEST_F(SendPolicy, WithoutAPortNothingIsSentOrRecorded)
{
    // Index 1 is "Keys A" in the rig's device list, so the one port the controller wants is
    // refused and selecting it returns 0.
    ManagerRig rig(true, 1);
    rig->SetDefinitions({Keys(false, true)});
    EXPECT_EQ(rig->SetCurrentController(rig->FindController("K"), rig.mDevices, "", ""), 0);
    rig->ParamChangedNotification(kParam, ParamValue(0.5f), 2);
    // Called directly and not through Tick, so the callback runs even if the timer was never
    // started.
    rig->timerCallback();
    EXPECT_TRUE(rig.mLog->Messages().empty());
}

TEST_F(SendPolicy, CloseActionsFollowThePendingSends)
{
    Select(Keys());
    Change(0.5f);
    // There is no tick in between: SendCloseActions itself has to send the waiting 0.5 first and
    // the close action's item 2 after it.
    mRig->SendCloseActions(mRig->FindController("K"));
    EXPECT_EQ(ItemValues(*mRig.mLog), (std::vector<std::pair<int, int>>{{5, 0x40}, {2, 0}}));
}

TEST_F(SendPolicy, EnginePacketsReachTheirActionOnTheMessageThread)
{
    Select(Keys());
    // The steps depend on each other: the packet enters the ring, draining hands it over as a
    // posted call, RunPosted plays the message thread, and the tick then sends the resulting
    // change.
    ASSERT_TRUE(mRig->AddParameterPacket(HardwareParamPacket{kParam, 0, 1.0f, 0}));
    mRig->DrainParameterQueue();
    mRig.mOwner.RunPosted();
    Tick();
    EXPECT_EQ(ItemValues(*mRig.mLog), (std::vector<std::pair<int, int>>{{5, 0x7F}}));
}

TEST_F(SendPolicy, AFailingHandlerIsLoggedAndTheNextActionStillGoes)
{
    ControllerDefinition k = Keys();
    OutputAction colour;
    colour.mType = OutputActionType::kSetLedColorString;
    colour.mVersion = 3;
    colour.mParamId = 11;
    colour.mItemId = 4;
    // The part after the comma must be a whole number, so "x" makes the handler fail when the
    // action is sent.
    colour.mValues = {"FF0000,x"};
    k.mParamActions.emplace(11, colour);
    Select(k);
    Corvane::Test::CapturingLogSink log;
    // The failing action's change is reported first, so the good one is still waiting when the
    // error occurs and must survive it.
    mRig->ParamChangedNotification(11, ParamValue(0.5f), 2);
    Change(0.5f);
    Tick();
    EXPECT_TRUE(log.Contains("OutputMidiManager: action set_led_color_string failed: set_led_color_string number is "
                             "not a whole number from -2147483648 to 2147483647: \"x\""));
    EXPECT_EQ(ItemValues(*mRig.mLog), (std::vector<std::pair<int, int>>{{5, 0x40}}));
}

// Nothing is selected in advance, so the tests see the results and port events of
// SetCurrentController itself.
struct DeviceSelection : ::testing::Test
{
    ManagerRig mRig;
};

TEST_F(DeviceSelection, TheLastMatchingDeviceWinsAndSubstringsMatchInside)
{
    ControllerDefinition k = Keys();
    mRig.mDevices = {"Keys A", "Other", "Keys A"};
    EXPECT_EQ(mRig->SetCurrentController(k, mRig.mDevices, "", ""), 1);
    EXPECT_EQ(mRig->GetOutputDeviceName(), "Keys A");
    k.mSubstringMatch = true;
    // "eys" matches in the middle of "My Keys B", so the match is not tied to the start of the
    // name.
    k.mOutputNames = {"eys"};
    mRig.mDevices = {"Other", "My Keys B"};
    EXPECT_EQ(mRig->SetCurrentController(k, mRig.mDevices, "", ""), 1);
    EXPECT_EQ(mRig->GetOutputDeviceName(), "My Keys B");
    const auto events = mRig.mLog->Events();
    // The number in the event is the position in the device list. Entry 1 is "My Keys B" in the
    // second list but "Other" in the first, so this event belongs to the second selection.
    EXPECT_NE(std::find(events.begin(), events.end(), "open 1"), events.end());
}

TEST_F(DeviceSelection, NothingToOpenGivesTwo)
{
    ControllerDefinition k = Keys();
    k.mOpenOutput = false;
    // 2 stands for nothing to open, whether the definition asks for no output or no device
    // matches, as opposed to 0 for a port that failed to open.
    EXPECT_EQ(mRig->SetCurrentController(k, mRig.mDevices, "", ""), 2);
    k.mOpenOutput = true;
    mRig.mDevices = {"Unrelated"};
    EXPECT_EQ(mRig->SetCurrentController(k, mRig.mDevices, "", ""), 2);
    // Both calls together set the browser filter mode once, to 0.
    EXPECT_EQ(mRig.mOwner.mFilterModes, (std::vector<std::int32_t>{0}));
    EXPECT_FALSE(mRig->HasOpenOutputPort());
    EXPECT_TRUE(mRig.mLog->Events().empty());
}

TEST_F(DeviceSelection, ReselectingClosesThenReopensTheSameDevice)
{
    mRig->SetDefinitions({Keys()});
    const ControllerDefinition& k = mRig->FindController("K");
    ASSERT_EQ(mRig->SetCurrentController(k, mRig.mDevices, "", ""), 1);
    mRig.mLog->Clear();
    ASSERT_EQ(mRig->SetCurrentController(k, mRig.mDevices, "", ""), 1);
    // Item 2 is the close action of the old selection and item 1 the init action of the new one,
    // so closing traffic goes out first even when the controller and device stay the same.
    EXPECT_EQ(ItemValues(*mRig.mLog), (std::vector<std::pair<int, int>>{{2, 0}, {1, 0x7F}}));
    EXPECT_EQ(mRig.mLog->Events(), (std::vector<std::string>{"close 1", "open 1"}));
}

TEST_F(DeviceSelection, ForwardingFollowsTheOpenPortOfAForwardingController)
{
    ControllerDefinition k = Keys();
    k.mForwardMode = 2;
    EXPECT_FALSE(mRig->IsEnabled());
    ASSERT_EQ(mRig->SetCurrentController(k, mRig.mDevices, "", ""), 1);
    EXPECT_TRUE(mRig->IsEnabled());
    // Looking up an unknown name still gives a definition, and selecting that one ends the
    // forwarding.
    mRig->SetCurrentController(mRig->FindController("nobody"), mRig.mDevices, "", "");
    EXPECT_FALSE(mRig->IsEnabled());
}

TEST_F(DeviceSelection, LoadingSelectsTheSavedOrDefaultController)
{
    // JUCE treats the thread that creates the MessageManager as its message thread.
    juce::MessageManager::getInstance();
    Corvane::Test::TempFolder folder;
    const std::string path = folder.WriteFile(
        "c.xml", "<rootnode><defaultcontroller name=\"K\"/><controller name=\"K\" midiname=\"Keys A\"/>"
                 "<controller name=\"L\" midiname=\"Other\"/></rootnode>");
    const auto resolve = [](const std::string&) { return -1; };
    EXPECT_TRUE(mRig->LoadMIDIControllers(path, resolve));
    EXPECT_EQ(mRig->GetCurrentControllerName(), "K");
    // The owner's saved name takes precedence over the file's default. FakeOwner overwrites mSaved
    // in OnControllerSelected, so the test sets it again before each further load.
    mRig.mOwner.mSaved = "L";
    EXPECT_TRUE(mRig->LoadMIDIControllers(path, resolve));
    EXPECT_EQ(mRig->GetCurrentControllerName(), "L");
    EXPECT_EQ(mRig->GetOutputDeviceName(), "Other");
    // A saved name the file does not know is not replaced by the default: no controller is current
    // and no port stays open.
    mRig.mOwner.mSaved = "Unknown";
    EXPECT_TRUE(mRig->LoadMIDIControllers(path, resolve));
    EXPECT_EQ(mRig->GetCurrentControllerName(), "");
    EXPECT_FALSE(mRig->HasOpenOutputPort());
}

TEST_F(DeviceSelection, TheConfigurationsRpnEntriesBecomeActionsOfTheControllerOfItsName)
{
    juce::MessageManager::getInstance();
    Corvane::Test::TempFolder folder;
    const std::string path = folder.WriteFile(
        "c.xml", "<rootnode><defaultcontroller name=\"K\"/><controller name=\"K\" midiname=\"Keys A\"/>"
                 "<controller name=\"L\" midiname=\"Other\"/></rootnode>");
    mRig.mOwner.mConfigurationName = "K";
    mRig.mOwner.mRpnActions = {{20, 7}};
    // The pairs hold a parameter id and a number. 3 + 2 * 16384 is 32771, more than fourteen bits
    // can hold, and has to arrive in mItemId unchanged.
    mRig.mOwner.mNrpnActions = {{21, 3 + 2 * 16384}};
    ASSERT_TRUE(mRig->LoadMIDIControllers(path, [](const std::string&) { return -1; }));

    const ControllerDefinition& k = mRig->FindController("K");
    ASSERT_EQ(k.mParamActions.size(), 2u);
    EXPECT_EQ(k.mParamActions.at(20).mType, OutputActionType::kRpn);
    EXPECT_EQ(k.mParamActions.at(20).mItemId, 7);
    EXPECT_EQ(k.mParamActions.at(21).mType, OutputActionType::kNrpn);
    EXPECT_EQ(k.mParamActions.at(21).mItemId, 3 + 2 * 16384);
    EXPECT_TRUE(mRig->FindController("L").mParamActions.empty()) << "another controller's configuration";
    EXPECT_EQ(mRig->CollectControllerParamIds(), (std::set<std::uint32_t>{20, 21})) << "listened to";
}

TEST(PortOpening, AFailedOpenIsReportedAndPortsOpenOnTheMessageThreadOnly)
{
    juce::MessageManager::getInstance();
    ManagerRig rig(true, 1);
    EXPECT_EQ(rig->SetCurrentController(Keys(), rig.mDevices, "", ""), 0);
    EXPECT_EQ(rig.mOwner.mFailedPorts, std::vector<std::string>{"Keys A"});

    EXPECT_FALSE(rig->OpenPort("Keys A")) << "still refused";
    EXPECT_FALSE(rig->OpenPort("Missing"));
    // The rig refuses position 1, so moving "Keys A" to position 0 makes it available.
    rig.mDevices = {"Keys A", "Other"};
    // Starts as true so that a false afterwards must come from OpenPort; the join before the check
    // makes reading it here well defined.
    bool openedElsewhere = true;
    std::thread([&rig, &openedElsewhere] { openedElsewhere = rig->OpenPort("Keys A"); }).join();
    EXPECT_FALSE(openedElsewhere);
    EXPECT_FALSE(rig->HasOpenOutputPort());
    EXPECT_TRUE(rig->OpenPort("Keys A"));
    EXPECT_TRUE(rig->HasOpenOutputPort());
    EXPECT_EQ(rig->GetOutputDeviceName(), "Keys A");
    // The one entry comes from SetCurrentController above; the refused direct calls added none.
    EXPECT_EQ(rig.mOwner.mFailedPorts.size(), 1u) << "a direct open leaves the report to its caller";
    EXPECT_EQ(rig->GetPortInUseMessage("Keys A"), "Keys A") << "the factory's text";
}

TEST(HardwareRings, AFullRingRefusesCountsAndLogsOnce)
{
    ManagerRig rig;
    // The ring takes 512 entries and refuses the next. Nothing drains it during the loop, as the
    // test does that itself further down.
    for (int i = 0; i < 512; ++i)
        ASSERT_TRUE(rig->AddParameterPacket(HardwareParamPacket{1, 0, 0.0f, 0}));
    EXPECT_FALSE(rig->AddParameterPacket(HardwareParamPacket{1, 0, 0.0f, 0}));
    Corvane::Test::CapturingLogSink log;
    rig->LogDroppedEntries();
    // The first call reports the one refused entry and resets the count, so the second has nothing
    // to log.
    rig->LogDroppedEntries();
    EXPECT_EQ(log.Count(), 1);
    EXPECT_TRUE(log.Contains("No more space available in the parameter outputqueue (1 times)"));
    rig->DrainParameterQueue();
    EXPECT_TRUE(rig->AddParameterPacket(HardwareParamPacket{1, 0, 0.0f, 0}));
}

TEST(HardwareRings, NotesAreForwardedAsChannelMessages)
{
    ManagerRig rig;
    ControllerDefinition k = Keys();
    k.mForwardMode = 2;
    ASSERT_EQ(rig->SetCurrentController(k, rig.mDevices, "", ""), 1);
    rig.mLog->Clear();
    rig->AddMidiNoteOnAudioMidiOutputQueue(60, 100, true, 2, 0); // slot 2 = part 3
    rig->SendAllNotesOffOnAudioMidiOutputQueue(1);
    rig->MIDIForward();
    // The low four bits of the status byte are the slot: 0x90 + 2 for the note and 0xB0 + 1 for
    // all notes off, which is controller 0x7B. Both leave in the order they were queued.
    EXPECT_EQ(rig.mLog->Messages(), (std::vector<Bytes>{{0x92, 60, 100}, {0xB1, 0x7B, 0x00}}));
}

} // namespace
} // namespace Corvane::WrapperLib

namespace Corvane::WrapperLib
{
namespace
{

using Corvane::WrapperLib::Test::FakeOwner;

TEST(OutputMidiSetUp, AMissingPortLibraryFallsBackAndWarnsOnlyWhenUnbound)
{
    struct Case
    {
        bool mUnbound;
        int mWarnings;
    };
    // Both exceptions lead to the fallback factory and the same log text; only PortLibraryUnbound
    // also makes the owner show its warning.
    for (const Case c : {Case{false, 0}, Case{true, 1}})
    {
        FakeOwner owner;
        OutputMidiEnvironment environment;
        environment.mMakeLibraryFactory =
            [c](std::function<void(std::uint8_t)>) -> std::unique_ptr<IMidiOutputPortFactory> {
            if (c.mUnbound)
                throw PortLibraryUnbound("Could not locate the function Portcaster_UnlockPort\n");
            throw std::runtime_error("no library");
        };
        environment.mOutputDeviceNames = [] { return std::vector<std::string>(); };
        environment.mManualTimer = true;
        // The sink must exist before the manager, whose set-up writes the text.
        Corvane::Test::CapturingLogSink log;
        OutputMidiManager manager(&owner, environment);
        // Plays posted calls before the count is read, so that a warning sent to the message
        // thread is included.
        owner.RunPosted();
        EXPECT_TRUE(log.Contains("portcaster.dll not found !"));
        EXPECT_EQ(owner.mWarnings, c.mWarnings);
        EXPECT_EQ(manager.GetPortFactory().GetPortInUseMessage("Keys"), "Couldn't open port Keys.");
    }
}

TEST(OutputMidiSetUp, WithoutAPortLibraryTheToolkitsPortsServeSilently)
{
    FakeOwner owner;
    OutputMidiEnvironment environment;
    // mMakeLibraryFactory stays empty, which selects the same fallback ports but counts as a
    // normal set-up, without log text or warning.
    environment.mOutputDeviceNames = [] { return std::vector<std::string>(); };
    environment.mManualTimer = true;
    Corvane::Test::CapturingLogSink log;
    OutputMidiManager manager(&owner, environment);
    owner.RunPosted();
    EXPECT_FALSE(log.Contains("portcaster.dll not found !"));
    EXPECT_EQ(owner.mWarnings, 0);
    EXPECT_EQ(manager.GetPortFactory().GetPortInUseMessage("Keys"), "Couldn't open port Keys.");
}

TEST(OutputMidiSetUp, ControlActionsFollowTheConfigurationsAssignments)
{
    ManagerRig rig;
    ControllerDefinition k = Keys();
    for (const std::int32_t cc : {74, 71})
    {
        OutputAction action;
        action.mCCNumber = cc;
        action.mItemId = cc;
        k.mCCActions.emplace(cc, action);
        k.mCCOrder.push_back(cc);
    }
    rig->SetDefinitions({k});
    rig->SetCurrentController(rig->FindController("K"), rig.mDevices, "", "");
    rig.mOwner.mCCParams = {{74, 33}};
    // -1 binds both control actions, while 74 further down binds just that one. Controller 74 gets
    // parameter 33 and takeover mode 4; 71 has no assignment, so it keeps -1 and gets mode 0.
    rig->BindControlActions(-1);
    const ControllerDefinition& bound = rig->FindController("K");
    EXPECT_EQ(bound.mCCActions.at(74).mParamId, 33);
    EXPECT_EQ(bound.mCCActions.at(71).mParamId, -1);
    EXPECT_EQ(rig.mOwner.mTakeovers.at({74, 15}), 4);
    EXPECT_EQ(rig.mOwner.mTakeovers.at({71, 0}), 0);
    EXPECT_EQ(rig.mOwner.mListened, (std::vector<std::uint32_t>{33}));
    rig->BindControlActions(74);
    EXPECT_EQ(rig.mOwner.mListened.size(), 1u) << "registered once";

    rig.mLog->Clear();
    rig->ParamChangedNotification(33, ParamValue(1.0f), 2);
    rig->timerCallback();
    ASSERT_EQ(rig.mLog->Messages().size(), 1u);
    EXPECT_EQ(rig.mLog->Messages()[0][7], 74) << "the CC action's item";
}

TEST(OutputMidiSetUp, RpnActionsKeepTheFilesAndSendNothing)
{
    ManagerRig rig;
    ControllerDefinition k = Keys();
    // kParam already has a set_value action, which stays as it is; parameter 12 has none and gets
    // the new one. The last argument, 1, makes it NRPN and not RPN.
    rig->AddRpnNrpnActions(k, {{kParam, 1}, {12, 3 + 2 * 16384}}, 1);
    EXPECT_EQ(k.mParamActions.at(kParam).mType, OutputActionType::kSetValue);
    EXPECT_EQ(k.mParamActions.at(12).mType, OutputActionType::kNrpn);
    EXPECT_EQ(k.mParamActions.at(12).mItemId, 3 + 2 * 16384);
    rig->SetDefinitions({k});
    ASSERT_EQ(rig->SetCurrentController(rig->FindController("K"), rig.mDevices, "", ""), 1);
    rig.mLog->Clear();
    rig->ParamChangedNotification(12, ParamValue(1.0f), 2);
    rig->timerCallback();
    EXPECT_TRUE(rig.mLog->Messages().empty());
}

TEST(OutputMidiSetUp, AnInputDeviceSelectsItsControllerAndConnectedOnesAreListed)
{
    ManagerRig rig;
    ControllerDefinition k = Keys();
    k.mOutputNames = {"Keys A"};
    k.mInputNames = {"Keys In"};
    rig->SetDefinitions({k});
    EXPECT_FALSE(rig->SelectControllerForInputDevice("Nothing"));
    // The input name finds the definition, and selecting it opens the matching output as well.
    EXPECT_TRUE(rig->SelectControllerForInputDevice("Keys In"));
    EXPECT_EQ(rig->GetCurrentControllerName(), "K");
    EXPECT_EQ(rig->GetInputName(), "Keys In");
    EXPECT_EQ(rig->GetOutputDeviceName(), "Keys A");
    EXPECT_EQ(rig->GetConnectedControllers(), (std::vector<std::string>{"K"}));
}

} // namespace
} // namespace Corvane::WrapperLib
