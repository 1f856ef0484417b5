// Listener registration by id and by reserved name, and the MIDI assignment
// fan-out.

#include "wrapperlib/src/VST3/tests/HostStateTestSupport.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
// Adds nothing to EditTest; the controller and the log that the cases below use come from that
// base.
class RegistrationTest : public EditTest
{
};

// The middle call names an id without a parameter. It still uses up 14, so the next valid
// registration answers 15, yet the listener ends with two registrations out of three calls. A
// returned number therefore does not prove that a registration was made.
TEST_F(RegistrationTest, NumbersStartAt13AndEveryCallUsesOne)
{
    RecordingListener listener;
    EXPECT_EQ(mController.RegisterListener(EditIds::kPlain, &listener), 13u);
    EXPECT_EQ(mController.RegisterListener(kNoParamId, &listener), 14u);
    EXPECT_EQ(mController.RegisterListener(EditIds::kTransmitted, &listener), 15u);
    EXPECT_EQ(listener.GetRegistrations().size(), 2u);
}

// Walks one listener through registering, registering again, unregistering and moving to another
// id. The notifier is asked after the steps, because the calls themselves do not tell whether an
// entry is left.
TEST_F(RegistrationTest, ControllersRegisterOnceAndMissingIdsThrowOrLog)
{
    RecordingListener listener;
    ParamInterface& param = mController.RegisterController(EditIds::kPlain, &listener);
    EXPECT_EQ(param.GetId(), EditIds::kPlain);
    mController.RegisterController(EditIds::kPlain, &listener);
    mController.SetParamValue(ParamOrigin::kSystem, EditIds::kPlain, ParamValue(0.5f));
    EXPECT_EQ(listener.mCalls.size(), 1u) << "registered twice, told once";

    // Caught by hand rather than with a throw macro so that the message can be compared. The id in
    // it is the largest unsigned 32-bit value, 4294967295, printed as unsigned.
    try
    {
        mController.RegisterController(kNoParamId, &listener);
        FAIL() << "no exception";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "ParamInterface 4294967295 not found");
    }

    // Counted before the call: an unchanged number of lines is what shows that nothing was logged.
    const std::size_t lines = mLog.Lines().size();
    RecordingListener stranger;
    mController.UnregisterController(EditIds::kPlain, &stranger);
    EXPECT_EQ(mLog.Lines().size(), lines) << "a listener that never registered: nothing";
    EXPECT_TRUE(mController.GetParameterNotifier().IsRegistered(EditIds::kPlain, &listener, false));

    mController.UnregisterController(EditIds::kPlain, &listener);
    EXPECT_FALSE(mController.GetParameterNotifier().IsRegistered(EditIds::kPlain, &listener, false));
    // No parameter has the id 5000. Unregistering it logs the failed lookup and returns, where
    // registering a missing id throws, so this call needs no try block.
    mController.UnregisterController(5000, &listener);
    EXPECT_TRUE(mLog.Contains("InternalParamIds::GetParamIndex(inParamId) = 5000"));

    // A changed registration follows the new id even without a parameter.
    mController.RegisterController(EditIds::kPlain, &listener);
    mController.ChangeRegisteredController(&listener, EditIds::kPlain, 998);
    EXPECT_FALSE(mController.GetParameterNotifier().IsRegistered(EditIds::kPlain, &listener, false));
    EXPECT_TRUE(mController.GetParameterNotifier().IsRegistered(998, &listener, false));
}

TEST_F(RegistrationTest, ReservedNamesTheInstrumentLacksGiveFalse)
{
    RecordingListener listener;
    // These are positions in the table of reserved names. The instrument has a parameter for
    // position 5 but none for 6, so the same call answers true for one and false for the other.
    constexpr std::size_t kCpu = 6;
    constexpr std::size_t kMidiChannel = 5;
    EXPECT_FALSE(mController.RegisterReservedInternalController(kCpu, 0, &listener));
    EXPECT_FALSE(mController.UnregisterReservedInternalController(kCpu, 0, &listener));
    EXPECT_FALSE(mController.RegisterWellKnownController(WellKnownIndexOf("Split Mode"), 0, &listener));
    EXPECT_TRUE(mController.RegisterReservedInternalController(kMidiChannel, 0, &listener));
    EXPECT_TRUE(mController.GetParameterNotifier().IsRegistered(EditIds::kMidiChannel, &listener, false));
    EXPECT_TRUE(mController.UnregisterReservedInternalController(kMidiChannel, 0, &listener));
    // Checked on the listener's own side, so the successful pair has to undo itself there as well,
    // and the refused calls must not have left an entry behind.
    EXPECT_TRUE(listener.GetRegistrations().empty());
}

TEST_F(RegistrationTest, AssignmentChangesReachEveryAssignmentListener)
{
    struct Listener : IMidiAssignmentListener
    {
        void OnMidiAssignmentsReloaded() override { ++mReloads; }
        void OnMidiAssignmentChanged(std::uint32_t id, std::int32_t controller, std::int32_t channel, std::int32_t x,
                                     std::int32_t y, std::int32_t z) override
        {
            // The id is cast to signed so that all six arguments fit one array and can be compared
            // at once, in the order they were passed.
            mChanges.push_back({static_cast<std::int32_t>(id), controller, channel, x, y, z});
        }
        int mReloads = 0;
        std::vector<std::array<std::int32_t, 6>> mChanges;
    } first, second;
    mController.AddMidiAssignmentListener(&first);
    mController.AddMidiAssignmentListener(&second);
    // Adding the first listener again must not make it hear twice. Two reloads are sent in all,
    // and it counts 2, not 4.
    mController.AddMidiAssignmentListener(&first);
    mController.OnMidiAssignmentsReloaded();
    mController.OnMidiAssignmentChanged(4, 74, 2, 7, 8, 9);
    // Removed between the two reloads, so the second listener counts 1 while the first, still
    // registered, counts 2.
    mController.RemoveMidiAssignmentListener(&second);
    mController.OnMidiAssignmentsReloaded();
    EXPECT_EQ(first.mReloads, 2);
    EXPECT_EQ(second.mReloads, 1);
    ASSERT_EQ(second.mChanges.size(), 1u);
    EXPECT_EQ(second.mChanges[0], (std::array<std::int32_t, 6>{4, 74, 2, 7, 8, 9}));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
