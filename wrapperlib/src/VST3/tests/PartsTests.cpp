// The two parts: transfer of a control while a part button is held, the part
// settings the hardware steps, and the keyboard notes.

#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

// The held buttons live in Mapping(), the shown texts in Hardware() and the spoken ones in
// mController. A test reads all three to see one edit from its different sides.
class PartsTest : public HardwareTest
{
protected:
    void SetUp() override
    {
        HardwareTest::SetUp();
        // Several tests compare mController.mAnnouncements, so announcements are switched on
        // before the test body runs.
        AnnouncementsOn();
    }
    /** Holds the buttons of the parts and moves the control. */
    void EditWhileHolding(std::initializer_list<std::uint32_t> parts, const std::string& control, float value)
    {
        // Flags are only set here, never cleared. A part named in one call therefore stays held in
        // the next until a test calls Mapping().Release.
        for (const std::uint32_t part : parts)
            Mapping().mHeld[part] = true;
        Change(Named(control), value, ParamOrigin::kFirstEditor);
    }
    // For part 1 this reads "SlotTransfer1_Cutoff"; the tests expect 1.0 for on and 0.0 for off.
    float Transfer(std::uint32_t part) { return Value(Named("SlotTransfer" + std::to_string(part) + "_Cutoff")); }
};

TEST_F(PartsTest, AHeldPartButtonTogglesAControlsTransferOncePerHold)
{
    EditWhileHolding({1}, "Cutoff", 0.6f);
    // Second change within the same hold. If each change toggled the transfer, it would be back at
    // 0 here and a second text would have been shown.
    EditWhileHolding({1}, "Cutoff", 0.7f);
    EXPECT_EQ(Transfer(1), 1.0f);
    EXPECT_EQ(Transfer(2), 0.0f);
    // Comparing the whole list, not just the last text, proves that two edits gave one message.
    EXPECT_EQ(Hardware().mTexts, (std::vector<std::string>{"Filter Cutoff:\nPart 1 On"}));
    EXPECT_EQ(Hardware().mLastText, "Filter Cutoff:\nPart 1 On");
    EXPECT_EQ(mController.mAnnouncements, (std::vector<std::string>{"Filter CutoffPart 1 On"}));
    EXPECT_TRUE(Mapping().mUsedDuringHold);
    EXPECT_EQ(Value(Named("Cutoff")), 0.7f) << "the control itself changes";

    // The release ends the hold, so the next edit may toggle again and takes the transfer from 1
    // back to 0.
    Mapping().Release(1);
    EditWhileHolding({1}, "Cutoff", 0.5f);
    EXPECT_EQ(Transfer(1), 0.0f);
    EXPECT_EQ(Hardware().mTexts.back(), "Filter Cutoff:\nPart 1 Off");
}

TEST_F(PartsTest, BothPartButtonsToggleBothTransfers)
{
    EditWhileHolding({1, 2}, "Cutoff", 0.6f);
    EXPECT_EQ(Transfer(1), 1.0f);
    EXPECT_EQ(Transfer(2), 1.0f);
    // Two transfers changed, but they share a single text that names both parts.
    EXPECT_EQ(Hardware().mTexts, (std::vector<std::string>{"Filter Cutoff:\nPart 1 & 2 : On"}));

    EditWhileHolding({2}, "Level", 0.6f);
    // Parts 1 and 2 are still held from the first call, so this edit runs with 0, 1 and 2 held
    // together.
    EditWhileHolding({0, 1}, "Cutoff", 0.2f);
    EXPECT_EQ(Hardware().mTexts.size(), 1u) << "no transfer parameter; the main button held";
    EXPECT_EQ(Transfer(1), 1.0f);
}

TEST_F(PartsTest, TranspositionStopsAtItsEndsAndShowsTheValueName)
{
    const std::uint32_t transpose = Known("Slot1_Transpose");
    // Puts the parameter at its upper end, so the step of +1 below has nowhere to go and must
    // leave 1.0 unchanged.
    Change(transpose, 1.0f, ParamOrigin::kSystem);
    mController.ShiftPartTransposition(1, 1, true);
    EXPECT_EQ(Value(transpose), 1.0f);
    mController.ShiftPartTransposition(2, -1, false);
    using Shown = std::tuple<std::uint32_t, std::string, bool, std::int32_t>;
    // A row holds the part, the value's name, the flag and the step. The first row is there
    // although the value did not move, so a step at the end of the range is still shown. The flag
    // also picks the spoken word: true gives "Transpose", false gives "Octave".
    EXPECT_EQ(Hardware().mTranspositions, (std::vector<Shown>{{1, "3", true, 1}, {2, "-1", false, -1}}));
    EXPECT_EQ(mController.mAnnouncements, (std::vector<std::string>{"Transpose Part 1 3", "Octave Part 2 -1"}));
    EXPECT_TRUE(Mapping().mUsedDuringHold);
}

TEST_F(PartsTest, ChannelAndKeyRangeStepInsideTheirLists)
{
    const std::uint32_t channel = Known("Slot2_MidiChannel");
    // The channel is already at the first entry, so stepping down keeps 0.0 and still shows that
    // entry, "All".
    mController.StepPartMidiChannel(2, -1);
    EXPECT_EQ(Value(channel), 0.0f);
    mController.StepPartMidiChannel(2, 2);
    // Index 2 of four entries: the last index is 3, so the normalised value is 2 / 3.
    EXPECT_FLOAT_EQ(Value(channel), 2.0f / 3.0f);
    mController.StepPartMidiChannel(3, 1);
    using Shown = std::pair<std::uint32_t, std::string>;
    // Both rows belong to part 2; the step for part 3 leaves no row.
    EXPECT_EQ(Hardware().mPartChannels, (std::vector<Shown>{{2, "All"}, {2, "2"}}));

    Hardware().mRangeLimit = 3;
    mController.StepPartKeyRange(-2);
    // Index 7 where the last index is 9, two below the top.
    EXPECT_FLOAT_EQ(Value(Known("Slot2_HighNote")), 7.0f / 9.0f);
    Hardware().mRangeLimit = 4;
    // The same step with a limit of 4 changes nothing: the high note stays at 7 / 9 and the
    // refresh count stays at 1.
    mController.StepPartKeyRange(-2);
    EXPECT_FLOAT_EQ(Value(Known("Slot2_HighNote")), 7.0f / 9.0f);
    EXPECT_EQ(Hardware().mRangeRefreshes, 1);
}

TEST_F(PartsTest, KeyboardNotesSwitchInsideOneGesture)
{
    // The ids of the notes follow one another and "KeyboardNote1" is the id for note 0, so note 60
    // lies 60 above it.
    const std::uint32_t note60 = Known("KeyboardNote1") + 60;
    RecordingListener writes;
    mController.RegisterListener(note60, &writes);
    mController.SetReservedParamWithEdit(60, true, false);
    EXPECT_FLOAT_EQ(Value(note60), 0.787401557f);
    mController.SetReservedParamWithEdit(60, false, true);
    // The note is already off. The third argument forces the write all the same, which makes three
    // writes: on, off, off.
    mController.SetReservedParamWithEdit(60, false, true);
    EXPECT_EQ(Value(note60), 0.0f);
    EXPECT_EQ(writes.mCalls.size(), 3u) << "a forced release writes again";
    // Counts the begin edits for this note alone; there is one for each of the three writes.
    EXPECT_EQ(std::count_if(mHost.mCalls.begin(), mHost.mCalls.end(),
                            [note60](const auto& call) { return std::get<0>(call) == 'B' && std::get<1>(call) == note60; }),
              3);

    // All notes off: only the ones still on are written.
    mController.SetReservedParamWithEdit(3, true, false);
    // Taken after note 3 went on, so that its own gesture is left out of the difference.
    const auto gestures = mHost.mCalls.size();
    // Without the forcing argument the 127 notes that are already off add no host call; note 3
    // alone accounts for the two.
    for (std::uint32_t note = 0; note < 128; ++note)
        mController.SetReservedParamWithEdit(note, false, false);
    EXPECT_EQ(mHost.mCalls.size() - gestures, 2u) << "one begin and one end edit";
    EXPECT_EQ(Value(Known("KeyboardNote1") + 3), 0.0f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
