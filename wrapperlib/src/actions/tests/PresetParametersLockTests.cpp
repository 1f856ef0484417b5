// Preset locks through the preset loader's application step: recall values
// that follow edits and snapshots, the switch strictly above 0.5, data kept
// from its current bytes, the other slots' locks for a whole-preset load,
// and the re-announcement of the loaded slot that follows.

#include "wrapperlib/src/actions/tests/BehaviourTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/PresetManager.h"
#include "wrapperlib/src/actions/ParamReseter.h"
#include "wrapperlib/src/actions/PresetParametersLock.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
// A is listed twice on purpose, to show that duplicates collapse. C is left out and serves as the
// parameter that no lock protects.
constexpr const char* kLock = R"(<preset_parameters_lock lock="Lock">
  <param name="A"/><param name="B"/><param name="Data4"/><param name="A"/>
</preset_parameters_lock>)";

class PresetLockTest : public BehaviourTest
{
protected:
    /** A preset of slot 0 storing these values. */
    static JuceCorvaneLib::PresetData Preset(std::map<std::string, float> floats,
                                             std::map<std::string, std::string> data = {})
    {
        JuceCorvaneLib::PresetData preset;
        preset.id.name = "Locked";
        preset.id.pack = "Bank";
        preset.floatValues = std::move(floats);
        preset.stringValues = std::move(data);
        return preset;
    }
    /** Applies the preset to slot 0 as a load does (0 when applied). */
    std::int32_t Apply(JuceCorvaneLib::PresetData preset, bool hostState = false)
    {
        JuceCorvaneLib::PresetLoadRequest request;
        // The loader is reached through the concrete PresetManager. The cast is unchecked, so it
        // relies on the controller really holding that type.
        auto& manager = static_cast<PresetManager&>(mController.Presets());
        // Calls the application step directly, so its result and effects can be checked as soon as
        // it returns.
        return manager.GetAsyncLoader().ApplyStep(
            preset, request,
            hostState ? JuceCorvaneLib::ParamSelection::kHostState : JuceCorvaneLib::ParamSelection::kPreset);
    }
    // The lock belongs to its slot, so the reference must not be kept across a load that empties
    // or replaces the slot's actions.
    PresetParametersLock& Lock(std::uint32_t slot = 0) { return *mController.Live(slot).mLocks.at(0); }
};

TEST_F(PresetLockTest, ASwitchedOnLockKeepsItsParametersThroughALoad)
{
    ASSERT_EQ(LoadMain(kLock), "");
    Put("Lock", 1.0f, 0);
    // Made after the lock exists, so it counts as an edit and sets the recall value to 0.3.
    Put("A", 0.3f, 0);
    // Clears the mark left by the two edits above, so that the modified state checked at the end
    // stems from the load.
    mController.Presets().SetModified(false);
    ASSERT_EQ(Apply(Preset({{"A", 0.8f}, {"B", 0.6f}, {"C", 0.7f}})), 0);
    EXPECT_FLOAT_EQ(Get("A", 0), 0.3f);
    // B was never edited: its recall value is the 0 it held at the start, and that wins over the
    // preset's 0.6.
    EXPECT_FLOAT_EQ(Get("B", 0), 0.0f);
    EXPECT_FLOAT_EQ(Get("C", 0), 0.7f) << "not lockable";
    EXPECT_TRUE(mController.Presets().IsModified());
    // The load's own changes are no edits: the recall values stay.
    EXPECT_FLOAT_EQ(Lock().GetFloatRecall().at(Id("A", 0)), 0.3f);
}

TEST_F(PresetLockTest, TheSwitchCountsOnlyAboveTheMiddle)
{
    ASSERT_EQ(LoadMain(kLock), "");
    Put("A", 0.3f, 0);
    // Exactly 0.5 is still off, so the preset's 0.8 comes through and the recall reports that it
    // wrote nothing.
    Put("Lock", 0.5f, 0);
    ASSERT_EQ(Apply(Preset({{"A", 0.8f}})), 0);
    EXPECT_FLOAT_EQ(Get("A", 0), 0.8f);
    EXPECT_FALSE(mController.RecallLockedValues(0));
    // Nothing differs from the recall values: nothing to write.
    Put("Lock", 0.51f, 0);
    EXPECT_FALSE(mController.RecallLockedValues(0));
    // A silent write moves the value but not the recall value, so the two now differ. The recall
    // value is 0.8 and no longer the edited 0.3, because moving the switch took a new snapshot
    // after the load.
    Put("A", 0.4f, 0, ParamOrigin::kSilent);
    EXPECT_TRUE(mController.RecallLockedValues(0));
    EXPECT_FLOAT_EQ(Get("A", 0), 0.8f);
}

TEST_F(PresetLockTest, RecallValuesFollowEditsAndSnapshotsButNotLoads)
{
    ASSERT_EQ(LoadMain(kLock), "");
    const PresetParametersLock& lock = Lock();
    EXPECT_EQ(lock.GetFloatRecall().size(), 2u) << "a name listed twice keeps one entry";
    // An edit from an editor reaches the recall values just like one with the default origin.
    Put("A", 0.2f, 0, ParamOrigin::kFirstEditor);
    EXPECT_FLOAT_EQ(lock.GetFloatRecall().at(Id("A", 0)), 0.2f);
    PutBytes("Data4", {5, 6, 7, 8}, 0);
    EXPECT_EQ(lock.GetDataRecall().at(Id("Data4", 0)), (std::vector<std::uint8_t>{5, 6, 7, 8}));

    // Silent writes, loads and state restores leave the recall values alone...
    Put("A", 0.5f, 0, ParamOrigin::kSilent);
    // The default origin of these writes would normally update the recall value. It is the loading
    // mark, and below it the setting-state mark, that keeps B's at 0.
    mController.SetLoadingMark(true);
    Put("B", 0.5f, 0);
    mController.SetLoadingMark(false);
    mController.SetSettingState(true);
    Put("B", 0.6f, 0);
    mController.SetSettingState(false);
    EXPECT_FLOAT_EQ(lock.GetFloatRecall().at(Id("A", 0)), 0.2f);
    EXPECT_FLOAT_EQ(lock.GetFloatRecall().at(Id("B", 0)), 0.0f);
    // ...until the switch moves, either way.
    Put("Lock", 0.0f, 0);
    EXPECT_FLOAT_EQ(lock.GetFloatRecall().at(Id("A", 0)), 0.5f);
    EXPECT_FLOAT_EQ(lock.GetFloatRecall().at(Id("B", 0)), 0.6f);
}

TEST_F(PresetLockTest, DataNeverEditedKeepsItsBytes)
{
    ASSERT_EQ(LoadMain(kLock), "");
    Put("Lock", 1.0f, 0);
    // The preset brings four bytes of 9. The lock holds Data4 at its initial 1, 2, 3, 4 although
    // no edit ever gave it a recall value.
    ASSERT_EQ(Apply(Preset({}, {{"Data4", std::string(4, '\x09')}})), 0);
    EXPECT_EQ(Bytes("Data4", 0), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(Get("A", 0), 0.0f);
}

TEST_F(PresetLockTest, AWholePresetLoadRunsTheMainLockButAHostStateRunsNone)
{
    ASSERT_EQ(LoadMain(kLock), "");
    ASSERT_EQ(LoadPart(kLock), "");
    WriteActions("Other", kLock);
    ASSERT_EQ(Load(2, "Other"), "");
    // Gives each slot's lock a recall value of 0.3 while the parameter holds 0.9, so the value
    // read later tells whether the lock ran.
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        Put("Lock", 1.0f, slot);
        Put("A", 0.3f, slot);
        Put("A", 0.9f, slot, ParamOrigin::kSilent);
    }
    mController.SetSettingState(true);
    ASSERT_EQ(Apply(Preset({}), true), 0);
    mController.SetSettingState(false);
    EXPECT_FLOAT_EQ(Get("A", 0), 0.9f) << "a host state keeps what it holds";
    // The same empty preset applied as an ordinary load does run the main lock, which brings A
    // back from 0.9 to its recall value.
    ASSERT_EQ(Apply(Preset({})), 0);
    EXPECT_FLOAT_EQ(Get("A", 0), 0.3f);
    // A single preset empties both parts, their locks with them.
    for (std::uint32_t slot = 1; slot < kSlotCount; ++slot)
        EXPECT_TRUE(mController.Live(slot).mLocks.empty()) << slot;
}

TEST_F(PresetLockTest, CreationErrors)
{
    EXPECT_EQ(LoadPart(R"(<preset_parameters_lock lock="Nope"/>)"), "[PresetParametersLock] Lock parameter not found");
    EXPECT_EQ(LoadPart(R"(<preset_parameters_lock/>)"), "Attribute (lock) required not defined");
    // One unknown name refuses the whole lock; it is not created with the remaining parameters.
    EXPECT_EQ(LoadPart(R"(<preset_parameters_lock lock="Lock"><param name="Nope"/></preset_parameters_lock>)"),
              "[PresetParametersLock] Lockable parameter not found: Nope");
    EXPECT_TRUE(mController.Live(1).mLocks.empty());
}

TEST_F(PresetLockTest, AfterALoadTheSlotsListenersHearEveryValueAgain)
{
    // A firing resetter would set C to 0.5. C is therefore put at 0.9 before the load, and the
    // preset moves the source Src2 to its second child.
    ASSERT_EQ(LoadMain(R"(<param_reseter src="Src2"><child name="one"/><child name="two"/>
                            <all><param name="C" defaultvalnorm="0.5"/></all></param_reseter>)"),
              "");
    RecordingListener watcher;
    mController.RegisterController(Id("B", 0), &watcher);
    mController.RegisterController(Id("Data3", 0), &watcher);
    Put("C", 0.9f, 0);
    ASSERT_EQ(Apply(Preset({{"B", 0.4f}, {"Src2", 1.0f}})), 0);
    // One call per watched parameter: the load's own write of B is not heard separately, only the
    // re-announcement with the refresh origin. Data3 is announced although the preset does not
    // store it.
    ASSERT_EQ(watcher.mCalls.size(), 2u);
    EXPECT_EQ(watcher.mCalls[0].mId, Id("B", 0));
    EXPECT_FLOAT_EQ(watcher.mCalls[0].mValue, 0.4f);
    EXPECT_EQ(watcher.mCalls[0].mOrigin, ParamOrigin::kRefresh);
    EXPECT_EQ(watcher.mCalls[1].mId, Id("Data3", 0));
    EXPECT_FLOAT_EQ(watcher.mCalls[1].mValue, -2.0f) << "data is announced with its bytes";
    EXPECT_FLOAT_EQ(Get("C", 0), 0.9f) << "no resetter fires";
    // The resetter does take over the new source value without acting on it, so a later change is
    // measured from 1 and not from the value before the load.
    EXPECT_FLOAT_EQ(Action<ParamReseter>(0, 0).GetLastSourceValue(), 1.0f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
