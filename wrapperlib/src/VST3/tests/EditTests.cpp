// Edits from inside the plug-in: value checks, origins, host gestures, the
// all-sounds-off pulse, the automation mark, and work moved to the message
// thread.

#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"
#include "testsupport/PostedMessages.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <juce_events/juce_events.h>

#include <sys/stat.h>

#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
using namespace EditIds;

// Origin of an edit made in the editor. The origin passed to SetParamValue decides whether a value
// is stored, shown to listeners, sent on or wrapped in a host gesture, and the tests below pin
// this down number by number.
constexpr std::uint32_t kEditorOrigin = 13;

// --- Values checked against the descriptor ------------------------------------

struct DataCase
{
    std::uint32_t id;
    ParamValue value;
    bool accepted;
    // Log text expected for a refused value. It is null for accepted cases, which do not read it.
    const char* message;
};

TEST_F(EditTest, DataValuesAreBoundByTheDefaultsSizeAndKind)
{
    mController.mProcessEntry.SetProcessingActive(true);
    // The limit is the 8 bytes of the default value: 4 and 8 bytes fit, 12 do not, unless the
    // parameter has a variable size. The last case is a number sent to a data parameter. The cases
    // share one controller, so each starts from what the one before it left.
    const DataCase cases[] = {
        {kBlob, Bytes(4), true, nullptr},
        {kBlob, Bytes(8), true, nullptr},
        {kBlob, Bytes(12), false, "parameter value size set (12) is bigger than the param data descriptor size (8)Blob"},
        {kBlobAnySize, Bytes(12), true, nullptr},
        {kBlob, ParamValue(0.5f), false, "Invalid parameter type" "Blob"},
    };
    for (const DataCase& c : cases)
    {
        SCOPED_TRACE(c.value.GetSize());
        // Pushes and log lines of the previous case would otherwise satisfy the checks of this
        // one.
        mController.ProcessData().mPushes.clear();
        mLog.Clear();
        // This must be a copy. The later reference reads the live parameter, and two references
        // would compare the value with itself.
        const ParamValue before = mController.GetParamInterface(c.id).GetValue();
        EXPECT_EQ(mController.SetParamValue(kEditorOrigin, c.id, c.value), c.accepted);
        const ParamValue& after = mController.GetParamInterface(c.id).GetValue();
        if (c.accepted)
        {
            EXPECT_EQ(after, c.value);
            // Stops the test before the index below if nothing was pushed.
            ASSERT_EQ(mController.ProcessData().mPushes.size(), 1u);
            EXPECT_EQ(mController.ProcessData().mPushes[0].mBytes.size(), c.value.GetSize());
        }
        else
        {
            EXPECT_EQ(after, before) << "nothing stored";
            EXPECT_TRUE(mController.ProcessData().mPushes.empty()) << "nothing sent";
            EXPECT_TRUE(mLog.Contains(c.message)) << c.message;
        }
    }
}

TEST_F(EditTest, RefusedOneShotEditClosesItsHostGesture)
{
    // Origin 10 opens and closes a host gesture around its single edit. A data value is the wrong
    // kind for P0, so no value is performed, but a begin without an end would leave the host
    // believing the user still holds the control.
    EXPECT_FALSE(mController.SetParamValue(10, kPlain, Bytes(4)));
    EXPECT_EQ(HostCalls('B'), 1u);
    EXPECT_EQ(HostCalls('E'), 1u);
    EXPECT_EQ(HostCalls('P'), 0u);
}

// --- Gestures -------------------------------------------------------------------

TEST_F(EditTest, GesturesOpenTogetherAndEachClosesOnItsOwn)
{
    // BeginEdit returns true when it opens a gesture. Repeating it for an open parameter returns
    // false, while another parameter may open its own beside it.
    EXPECT_TRUE(mController.BeginEdit(5));
    EXPECT_FALSE(mController.BeginEdit(5));
    EXPECT_TRUE(mController.BeginEdit(6));
    EXPECT_TRUE(mLog.Contains("[BeginEdit] Currently editing param 5 while receiving another param 6"));
    // With several gestures open, the edited parameter is the one opened last.
    EXPECT_EQ(mController.GetEditedParamId(), 6u);

    // The first one closes first: the second stays open until its own end.
    EXPECT_TRUE(mController.EndEdit(5));
    EXPECT_EQ(mController.GetEditedParamId(), 6u);
    EXPECT_TRUE(mController.IsParamEdited(6));
    EXPECT_FALSE(mController.IsParamEdited(5));
    // Parameter 7 was never opened. While some gesture is open, its end is still passed to the
    // host and reported as true, with no more than a log line to show the mismatch.
    EXPECT_TRUE(mController.EndEdit(7));
    EXPECT_TRUE(mLog.Contains("[EndEdit] Trying to end parameter 7 while the edited parameter is 6"));
    EXPECT_TRUE(mController.IsParamEdited(6)) << "an end of another parameter leaves it open";
    EXPECT_TRUE(mController.EndEdit(6));
    EXPECT_EQ(mController.GetEditedParamId(), kNoParamId);
    // With no gesture left open, an end is refused and does not reach the host.
    EXPECT_FALSE(mController.EndEdit(5)) << "nothing edited";

    using Call = std::tuple<char, Steinberg::Vst::ParamID, double>;
    // The exact order matters here. The refused second begin and the refused last end of parameter
    // 5 leave no entry, whereas the stray end of 7 does.
    EXPECT_EQ(mHost.mCalls, (std::vector<Call>{{'B', 5, 0.0}, {'B', 6, 0.0}, {'E', 5, 0.0}, {'E', 7, 0.0}, {'E', 6, 0.0}}));
}

TEST_F(EditTest, OnlySlot0VstParametersHaveHostGestures)
{
    // The VST ids of slot 0 run from 0 to 2233, so the first id lies far outside them. The second
    // is an internal parameter and the third stands for no parameter.
    for (const std::uint32_t id : {1000000u, kBlob, kNoParamId})
    {
        EXPECT_FALSE(mController.BeginEdit(id)) << id;
        EXPECT_FALSE(mController.EndEdit(id)) << id;
    }
    EXPECT_TRUE(mHost.mCalls.empty());
}

// --- Origins --------------------------------------------------------------------

TEST_F(EditTest, TakeoverPositionIsShownButNotStored)
{
    RecordingListener listener;
    mController.GetParameterNotifier().AddListener(kPlain, &listener, false);
    // False means here that the value was not stored, not that nothing happened: listeners are
    // still given 0.7 with origin 6, so a display can show the position.
    EXPECT_FALSE(mController.SetParamValue(6, kPlain, 0.7f));
    EXPECT_EQ(mController.Value(kPlain), 0.0f);
    ASSERT_EQ(listener.mCalls.size(), 1u);
    EXPECT_EQ(listener.mCalls[0].mValue, 0.7f);
    EXPECT_EQ(listener.mCalls[0].mOrigin, 6u);
    EXPECT_TRUE(mHost.mCalls.empty());
}

TEST_F(EditTest, SilentAndRefreshOriginsStoreWithoutNotifying)
{
    RecordingListener listener;
    mController.GetParameterNotifier().AddListener(kPlain, &listener, false);
    // Origins 1 and 4 both store, the second value replacing the first, but neither tells
    // listeners or marks the preset as modified.
    EXPECT_TRUE(mController.SetParamValue(1, kPlain, 0.2f));
    EXPECT_TRUE(mController.SetParamValue(4, kPlain, 0.3f));
    EXPECT_EQ(mController.Value(kPlain), 0.3f);
    EXPECT_TRUE(listener.mCalls.empty());
    EXPECT_TRUE(mController.Presets().mEdits.empty()) << "no modified mark";

    // The same parameter with the editor origin gives one notice and one modified mark, which
    // shows that the silence above came from the origins and not from the setup.
    EXPECT_TRUE(mController.SetParamValue(kEditorOrigin, kPlain, 0.4f));
    ASSERT_EQ(listener.mCalls.size(), 1u);
    ASSERT_EQ(mController.Presets().mEdits.size(), 1u);
    EXPECT_EQ(std::get<0>(mController.Presets().mEdits[0]), kPlain);
}

TEST_F(EditTest, TransmittedSlot0ParameterGoesToTheHost)
{
    // The editor origin sends the bare value, without a gesture around it. The values 0.25 and 0.5
    // are exact in float and double, so the recorded doubles can be compared for equality.
    EXPECT_TRUE(mController.SetParamValue(kEditorOrigin, kTransmitted, 0.25f));
    using Call = std::tuple<char, Steinberg::Vst::ParamID, double>;
    EXPECT_EQ(mHost.mCalls, (std::vector<Call>{{'P', kTransmitted, 0.25}}));
    EXPECT_TRUE(mLog.Contains("[performEdit] 1 P1"));

    mHost.mCalls.clear();
    // Origin 10 wraps the value in its own begin and end, in that order.
    EXPECT_TRUE(mController.SetParamValue(10, kTransmitted, 0.5f));
    EXPECT_EQ(mHost.mCalls, (std::vector<Call>{{'B', kTransmitted, 0.0}, {'P', kTransmitted, 0.5}, {'E', kTransmitted, 0.0}}));
}

TEST_F(EditTest, EditorEditOfMidiChannelPulsesAllSoundsOffAndClearsTheKeyboard)
{
    // Origin 1 stores the notes without any host call, so the gestures counted below belong to the
    // clearing. The note at offset 127 is the last of the 128 and shows that clearing reaches the
    // end of the range.
    ASSERT_TRUE(mController.SetParamValue(1, kKeyboardNote + 3, 0.8f));
    ASSERT_TRUE(mController.SetParamValue(1, kKeyboardNote + 127, 0.1f));
    RecordingListener listener;
    mController.GetParameterNotifier().AddListener(kAllSoundsOff, &listener, false);

    EXPECT_TRUE(mController.SetParamValue(kEditorOrigin, kMidiChannel, 0.5f));
    // The helper goes to 1 and back to 0, and listeners have to see both steps.
    ASSERT_EQ(listener.mCalls.size(), 2u);
    EXPECT_EQ(listener.mCalls[0].mValue, 1.0f);
    EXPECT_EQ(listener.mCalls[1].mValue, 0.0f);
    EXPECT_EQ(mController.Value(kKeyboardNote + 3), 0.0f);
    EXPECT_EQ(mController.Value(kKeyboardNote + 127), 0.0f);
    // Each cleared note in a gesture of its own; untouched notes get none.
    EXPECT_EQ(HostCalls('B'), 2u);
    EXPECT_EQ(HostCalls('E'), 2u);

    listener.mCalls.clear();
    // Origin 2 changes the same parameter, but causes no pulse.
    EXPECT_TRUE(mController.SetParamValue(2, kMidiChannel, 0.25f));
    EXPECT_TRUE(listener.mCalls.empty()) << "only editor edits pulse";
}

TEST_F(EditTest, EditorEditDuringAutomationUnderCategory7GoesToTheProcessor)
{
    // The route tested here depends on the host category, so it is set before any value arrives.
    mController.mHostCategory = 7;
    RecordingListener listener;
    // The reaction runs inside the outer SetParamValue, the time during which P0 counts as
    // automated. Its own edit goes to P2, where this listener is not registered, so it does not
    // call itself again.
    listener.mReaction = [this](std::uint32_t, const ParamValue&, std::uint32_t origin) {
        // Origin 0 is a value coming from host automation.
        if (origin == 0)
        {
            EXPECT_EQ(mController.GetAutomatedParamId(), kPlain);
            mController.SetParamValue(kEditorOrigin, kOtherTransmitted, 0.9f);
        }
    };
    mController.GetParameterNotifier().AddListener(kPlain, &listener, false);

    EXPECT_TRUE(mController.SetParamValue(0, kPlain, 0.4f));
    EXPECT_TRUE(mLog.Contains("dont performEdit 2 (P2) during parameter 0 automation. Send directly to the processor."));
    ASSERT_EQ(mController.ProcessData().mPushes.size(), 1u);
    // P2 is a transmitted parameter and would normally be performed on the host. During the
    // automation of P0 its value is pushed to the processor instead.
    EXPECT_EQ(mController.ProcessData().mPushes[0].mId, kOtherTransmitted);
    EXPECT_EQ(HostCalls('P'), 0u);
    // The mark lasts as long as the outer call. If it stayed set, later editor edits would go on
    // bypassing the host.
    EXPECT_EQ(mController.GetAutomatedParamId(), kNoParamId);
    EXPECT_TRUE(mLog.Contains("Reset mParamIdAutomation to -1"));
}

TEST_F(EditTest, WhileTheHostIsStoppedDirectValuesForTheProcessorStillReachIt)
{
    struct StoppedCase
    {
        std::uint32_t origin;
        std::uint32_t id;
        bool pushed;
    };
    // No block runs until the host starts again: a dropped value would wait
    // for the next engine binding.
    const StoppedCase cases[] = {
        {2, kMidiAssign, true},
        {kEditorOrigin, kMidiAssign, true},
        {0, kMidiAssign, false},
        {1, kMidiAssign, false},
        {2, kPlain, false},
    };
    mController.mProcessEntry.SetProcessingActive(false);
    for (const StoppedCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " id " << c.id);
        mController.ProcessData().mPushes.clear();
        mHost.mCalls.clear();
        // The call succeeds in every case, so its result does not tell whether the value was
        // pushed.
        EXPECT_TRUE(mController.SetParamValue(c.origin, c.id, 0.75f));
        ASSERT_EQ(mController.ProcessData().mPushes.size(), c.pushed ? 1u : 0u);
        if (c.pushed)
        {
            EXPECT_EQ(mController.ProcessData().mPushes[0].mId, c.id);
        }
        EXPECT_EQ(HostCalls('P'), 0u) << "nothing for the host";
    }
}

TEST_F(EditTest, ProcessorSendWithoutEngineIsLogged)
{
    // Built without MakeCollaborators, so there is no process data to push to. The edit still
    // returns true, and the log line is the sign that the processor did not get the value.
    TestController bare;
    bare.BuildLiveSlot(0, kEditInstrument);
    EXPECT_TRUE(bare.SetParamValue(kEditorOrigin, kBlob, Bytes(8)));
    // The id in the text is kBlob: 2147483648 + 2.
    EXPECT_TRUE(mLog.Contains("Processor: could not process internal paramdata (id:2147483650, name:Blob) "
                              "PluginManager or ProcessDataMgr not initialized"));
}

// --- Message thread ---------------------------------------------------------------

TEST_F(EditTest, ChangeFromAnotherThreadRunsLaterOnTheMessageThread)
{
    // The listener has to be attached before the worker posts, or there would be no one to receive
    // the change.
    mController.AttachMessageListener();
    RecordingListener listener;
    mController.GetParameterNotifier().AddListener(kPlain, &listener, false);
    bool posted = false;
    std::thread worker([&] { posted = mController.SetParamValue(kEditorOrigin, kPlain, 0.6f); });
    // Joining first makes it safe to read the flag the worker wrote, and ensures the post has been
    // made before the checks below.
    worker.join();
    // True from another thread means that the change was queued. The value is still the old one
    // until the messages are run.
    EXPECT_TRUE(posted);
    EXPECT_TRUE(listener.mCalls.empty()) << "not run on the posting thread";
    EXPECT_EQ(mController.Value(kPlain), 0.0f);

    // Runs the queue on this thread, which plays the message thread here. The thread id recorded
    // by the listener confirms that the change ran here and not on the worker.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "the change posted to the message thread";
    ASSERT_EQ(listener.mCalls.size(), 1u);
    EXPECT_EQ(listener.mCalls[0].mThread, std::this_thread::get_id());
    EXPECT_EQ(mController.Value(kPlain), 0.6f);

    // On the message thread it runs at once.
    EXPECT_TRUE(mController.SetParamValue(kEditorOrigin, kPlain, 0.7f));
    EXPECT_EQ(mController.Value(kPlain), 0.7f);
}

TEST_F(EditTest, AnyThreadSetterSkipsEqualValuesAndWrongKinds)
{
    RecordingListener listener;
    mController.GetParameterNotifier().AddListener(kPlain, &listener, false);
    // P0 already has its default 0.0, so the call succeeds without telling anyone. A value of the
    // wrong kind fails instead, and a new value of the right kind gives one notice.
    EXPECT_TRUE(mController.SetParamValueFromAnyThread(kEditorOrigin, kPlain, 0.0f));
    EXPECT_TRUE(listener.mCalls.empty());
    EXPECT_FALSE(mController.SetParamValueFromAnyThread(kEditorOrigin, kPlain, Bytes(4)));
    EXPECT_TRUE(mController.SetParamValueFromAnyThread(kEditorOrigin, kPlain, 0.3f));
    EXPECT_EQ(listener.mCalls.size(), 1u);
}

/** Records the default presets looked up and the states applied. */
class DefaultPresetController : public TestController
{
public:
    // Replaces the search for files with a look into mAvailable and records each name asked for.
    // The default preset record is filled on a hit and left as it was on a miss, as the caller may
    // go on with it either way.
    bool InitDefaultPreset(const std::string& name) override
    {
        mLookups.push_back(name);
        const bool found = mAvailable.count(name) != 0;
        if (found)
        {
            mDefaultPreset.id.name = name;
            mDefaultPreset.id.pack = "Factory Bank";
        }
        return found;
    }
    // Notes the preset name and the default flag and reports success, without changing any
    // parameter.
    bool setStateFromPresetData(const JuceCorvaneLib::PresetData& record, bool isDefault) override
    {
        mApplied.emplace_back(record.id.name, isDefault);
        return true;
    }

    std::set<std::string> mAvailable;
    std::vector<std::string> mLookups;
    std::vector<std::pair<std::string, bool>> mApplied;
};

TEST(MonoStereoDefaultPreset, StopsAtTheFirstNameFound)
{
    DefaultPresetController controller;
    controller.mAvailable = {"Stereo", "Factory"};
    // The message value selects the names to try: 0.5 starts with MonoToStereo, then Stereo.
    // Factory is available too but is never looked up, because the search ends at the first hit.
    EXPECT_TRUE(controller.PostControllerMessage(eLoadMonoStereoDefaultPreset, 0, 0.5f));
    EXPECT_EQ(controller.mLookups, (std::vector<std::string>{"MonoToStereo", "Stereo"}));
    EXPECT_EQ(controller.mApplied, (std::vector<std::pair<std::string, bool>>{{"Stereo", false}}));

    controller.mLookups.clear();
    controller.PostControllerMessage(eLoadMonoStereoDefaultPreset, 0, 1.0f);
    // The value 1.0 tries Mono and then Factory, which is found since mAvailable still holds it.
    EXPECT_EQ(controller.mLookups, (std::vector<std::string>{"Mono", "Factory"}));
}

TEST(MonoStereoDefaultPreset, GoesOnWithTheRecordWhenNothingIsFound)
{
    DefaultPresetController controller;
    controller.PostControllerMessage(eLoadMonoStereoDefaultPreset, 0, 1.0f);
    EXPECT_EQ(controller.mLookups, (std::vector<std::string>{"Mono", "Factory"}));
    // Even when every lookup misses, a state is applied once, taken from the record as it stands.
    EXPECT_EQ(controller.mApplied.size(), 1u);
}

TEST(MonoStereoDefaultPreset, ZeroOnlyOnHostCategory10)
{
    CLog::GetInstance().SetCategoryLevel("preset", CLog::kDebug);
    Corvane::Test::CapturingLogSink log;
    DefaultPresetController controller;
    controller.mAvailable = {"Stereo"};
    // Stereo is available, so the empty list of lookups shows that the value was turned down
    // before any search.
    controller.PostControllerMessage(eLoadMonoStereoDefaultPreset, 0, 0.0f);
    EXPECT_TRUE(controller.mLookups.empty());
    EXPECT_TRUE(log.Contains("Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, will not "
                             "load a default preset."));

    // On host category 10 the value 0.0 is valid and looks for Stereo right away, without trying
    // MonoToStereo.
    controller.mHostCategory = 10;
    controller.PostControllerMessage(eLoadMonoStereoDefaultPreset, 0, 0.0f);
    EXPECT_EQ(controller.mLookups, (std::vector<std::string>{"Stereo"}));
}

TEST(MonoStereoDefaultPreset, NothingAfterAHostStateAndNothingForOtherKinds)
{
    // Both levels are raised to debug so that the empty log at the end really means that nothing
    // was said, rather than that messages were filtered out.
    CLog::GetInstance().SetCategoryLevel("preset", CLog::kDebug);
    CLog::GetInstance().SetCategoryLevel("state", CLog::kDebug);
    DefaultPresetController controller;
    controller.mHostStateReceived = true;
    Corvane::Test::CapturingLogSink log;
    controller.PostControllerMessage(eLoadMonoStereoDefaultPreset, 0, 1.0f);
    // Cleared again, so that the second message is ignored for its kind alone and not because a
    // host state has arrived.
    controller.mHostStateReceived = false;
    controller.PostControllerMessage(42, 0, 1.0f);
    EXPECT_TRUE(controller.mLookups.empty());
    EXPECT_TRUE(controller.mApplied.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EditTest, HardwareDisplayFollowsThePresetManager)
{
    FakeOutputHW& hardware = *mController.mFakeHardware;
    mController.Presets().mDisplayUpdateState = true;
    // The controller hears of preset changes as a listener of the preset manager, so it must be
    // registered before the notification.
    mController.Presets().AddListener(&mController);
    mController.Presets().NotifyCurrentPresetChanged();
    EXPECT_TRUE(hardware.mDisplayUpdate);
    EXPECT_EQ(hardware.mBrowserNotes, 1);

    // A modification marks the display only when it is not marked yet.
    mController.OnCurrentPresetEdited({}, 0, -1);
    EXPECT_EQ(hardware.mBrowserNotes, 1);
    hardware.mDisplayUpdate = false;
    mController.OnCurrentPresetEdited({}, 0, -1);
    EXPECT_TRUE(hardware.mDisplayUpdate);
    EXPECT_EQ(hardware.mBrowserNotes, 2);
    // Two updates over three events, the same count as the browser notes.
    EXPECT_EQ(hardware.mModeUpdates, 2);
}

TEST_F(EditTest, StoredPreferencesApplyToTheirParameters)
{
    RecordingListener listener;
    mController.GetParameterNotifier().AddListener(kMidiChannel, &listener, false);
    auto& preferences = mController.GetLiveSet().GetSlot(0).mPreferences;
    // One entry for each case: a parameter saved in the preferences, an ordinary parameter, a name
    // the instrument does not have, and a data parameter. Just the first may take effect; the rest
    // are passed over without making the call fail.
    preferences.SetFloat("MIDI Channel", 0.3f);
    preferences.SetFloat("P3", 0.9f);
    preferences.SetFloat("Unknown", 0.5f);
    // These bytes have the accepted size but differ from the default of eight 'x', so applying
    // them by mistake would be noticed.
    preferences.SetData("Blob", "12345678", 8);
    EXPECT_TRUE(mController.ApplySlotPresetValues(0));
    EXPECT_FLOAT_EQ(mController.Value(kMidiChannel), 0.3f);
    ASSERT_EQ(listener.mCalls.size(), 1u);
    // Unlike a direct SetParamValue with origin 4 on P0, applying the stored value does reach the
    // listener, under that same origin.
    EXPECT_EQ(listener.mCalls[0].mOrigin, 4u);
    // The list has "All" at index 0 and the channel numbers after it: 0.3 * 17 = 5.1, so index 5,
    // which is channel 5.
    EXPECT_EQ(mController.GetMidiChannelFilter(), 5) << "0.3 of 17 channels";
    EXPECT_EQ(mController.Value(kPlain + 3), 0.0f) << "not kept in the preferences";
    EXPECT_EQ(mController.GetParamInterface(kBlob).GetValue(), Bytes(8)) << "not kept in the preferences";
}

TEST_F(EditTest, GuiSettingsGoToTheSlotsPreferencesFile)
{
    const Corvane::Test::TempFolder folder;
    ::mkdir((folder / "tmp").c_str(), 0777);
    // The path is set to the folder with a closing slash, and the settings end up in
    // tmp/plugin.pref.xml below it. The tmp folder is created beforehand.
    mController.GetLiveSet().GetSlot(0).mPreferences.SetFilePath(folder.Path() + "/");
    JuceCorvaneLib::IPresetManager& presets = *mController.GetPresetManager();

    float value = -1.0f;
    EXPECT_FALSE(presets.GetPreferenceValue("Pref_featured", value, 0));
    // The last argument is the slot. The same name read for slot 1 below is not found, so settings
    // are kept apart per slot.
    presets.SetPreferenceValue("Pref_featured", 1.0f, true, 0);
    EXPECT_TRUE(presets.GetPreferenceValue("Pref_featured", value, 0));
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(presets.GetPreferenceValue("Pref_featured", value, 1)) << "another slot";
    // Reads the file itself, which shows that the setting was written out at once and not just
    // held in memory.
    EXPECT_NE(Corvane::Test::TempFolder::ReadFile(folder / "tmp/plugin.pref.xml")
                  .find("<gui name=\"Pref_featured\" value=\"1.000000\"/>"),
              std::string::npos);
}

TEST(ControllerMessages, RefreshKindMarksEverySlotFirst)
{
    // This test does not use the fixture, so it has to register the instrument before the slot is
    // built from its id.
    EditInstrument();
    TestController controller;
    controller.BuildLiveSlot(0, kEditInstrument);
    RecordingListener listener;
    controller.GetParameterNotifier().AddListener(EditIds::kPlain, &listener, false);
    // The second argument, 2, arrives at the listener as the origin of the refreshed value.
    EXPECT_TRUE(controller.PostControllerMessage(eRefreshFlaggedSlots, 2, 0.0f));
    ASSERT_EQ(listener.mCalls.size(), 1u) << "slot 0 refreshed with type 2";
    EXPECT_EQ(listener.mCalls[0].mOrigin, 2u);
    EXPECT_FALSE(controller.GetLiveSet().GetSlot(0).mRefreshNeeded);
    // Slot 1 has no instrument, yet its flag is set, so the marking covers empty slots too. Slot 0
    // lost its flag when it was refreshed.
    EXPECT_TRUE(controller.GetLiveSet().GetSlot(1).mRefreshNeeded) << "an empty slot stays flagged";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
