/*
 * Pins the layout of the reserved-name tables by size and by sampled entries, so that an inserted,
 * dropped or reordered name shows up as a shifted index. Smaller tables are also checked against
 * the larger ones they share entries with. The second test pours the three large tables into one
 * set to find names used twice.
 */
#include "wrapperlib/src/Params/ReservedParamNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Corvane::WrapperLib;

TEST(ReservedParamNames, TablesAndTheirIndexViews)
{
    EXPECT_EQ(kReservedVstParamNames.size(), 34u);
    EXPECT_EQ(kReservedVstParamNames[0], "MPE_PitchBend_0");
    EXPECT_EQ(kReservedVstParamNames[25], "HardwareDisplayControl1");
    EXPECT_EQ(kReservedVstParamNames[33], "HardwareBackControl");

    // An ASSERT, because the reads below index this table and must not run when it is too short.
    ASSERT_EQ(kMidiCcHelperParamNames.size(), 14u);
    EXPECT_EQ(kMidiCcHelperParamNames[0], kReservedVstAndMidiCcHelperNames[34]) << "stored after the 34";
    EXPECT_EQ(kMidiCcHelperParamNames[0], "VST3_PitchBend");
    // Names and controllers are parallel arrays: entry 0 pairs the pitch bend name with 129, entry
    // 8 the all-notes-off name with 123.
    EXPECT_EQ(kMidiCcHelperControllers[0], 129);
    EXPECT_EQ(kMidiCcHelperParamNames[8], "VST3_CtrlAllNotesOff");
    EXPECT_EQ(kMidiCcHelperControllers[8], 123);
    EXPECT_EQ(kMidiCcHelperParamNames[13], "VST3_CtrlPolyModeOn");

    EXPECT_EQ(kReservedInternalParamNames.size(), 25u);
    EXPECT_EQ(kReservedInternalParamNames[5], "MIDI Channel");
    EXPECT_EQ(kReservedInternalParamNames[15], "PluginHostType");
    EXPECT_EQ(kReservedInternalParamNames[24], "GlobalInputMidiChannel");
    EXPECT_EQ(kReservedInternalAndStateNames[25], kStateName) << "\"STATE\" right after the 25";

    EXPECT_EQ(kWellKnownParamNames.size(), 69u);
    EXPECT_EQ(kOptionalInternalParamNames[0], "SlotTransfer");
    EXPECT_EQ(kOptionalInternalParamNames[1], "Panic");
    EXPECT_EQ(kWellKnownParamNames[0], "KeyboardNote1");
    EXPECT_EQ(kWellKnownParamNames[18], "MultiCore");
    EXPECT_EQ(kWellKnownParamNames[56], "UrlAudioStreamerPlay");
    EXPECT_EQ(kWellKnownParamNames[68], "MidiEvent");

    EXPECT_EQ(kPluginHostTypeNames[0], "Unknown Host");
    EXPECT_EQ(kPluginHostTypeNames[9], "Standalone Corvane");
    EXPECT_EQ(kPluginHostTypeNames[38], "Studio One");
    EXPECT_EQ(kPluginHostTypeNames[47], "Waveform");
}

TEST(ReservedParamNames, NamesAreUniqueAcrossTables)
{
    std::set<std::string> names;
    std::size_t count = 0;
    auto add = [&](const auto& table) {
        names.insert(table.begin(), table.end());
        count += table.size();
    };
    add(kReservedVstAndMidiCcHelperNames);
    add(kReservedInternalAndStateNames);
    add(kOptionalInternalParamNames);
    // 48 is 34 + 14, 26 is 25 plus the state name, and 71 matches 69 + 2.
    EXPECT_EQ(count, 48u + 26u + 71u);
    // The set drops repeats, so equal numbers mean that no name occurs twice, within a table or
    // between two.
    EXPECT_EQ(names.size(), count);
    EXPECT_EQ(std::set<std::string>(kPluginHostTypeNames.begin(), kPluginHostTypeNames.end()).size(), 48u);
}
