/*
 * Provides a ready controller for hardware tests, playing a made-up instrument whose parameters
 * are declared here by name. The descriptor is built once, kept in a process-wide registry and
 * shared by the tests that follow, while each test gets its own controller, host and log. The
 * fixture's SetUp registers the descriptor, builds the slot from it and joins the listeners, in
 * that order. Tests then look up ids by name, send changes through the controller and read the
 * results from the fakes.
 */
#pragma once

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/tests/ControllerTestSupport.h"
#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

// A fixture instrument with every reserved parameter the hardware handling
// reaches, and a controller that listens to them as after initialisation,
// with the hardware, MIDI output, mapping and browser fakes.
inline constexpr std::int32_t kHardwareInstrument = 40;

// Both ends are included: an empty prefix with -3 and 3 gives the seven texts "-3" to "3". A first
// number above the last gives an empty list.
inline std::vector<std::string> Numbered(const std::string& prefix, int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

inline const std::vector<std::string> kControllerItems = {"Generic MIDI Controller", "Tastera mk3",
                                                          "Tastera Essential mk3"};
// The odd count puts "0" in the middle, at index 3 of 0 to 6. The slots' transpose parameters
// below start there with a default of 0.5.
inline const std::vector<std::string> kTransposeItems = Numbered("", -3, 3);
inline const std::vector<std::string> kChannelItems = {"All", "1", "2", "3"};

/** Declares the fixture instrument's parameters in the descriptor. */
inline void DescribeHardwareParams(InstrumentParamDesc& desc)
{
    // Host-visible: two plain controls, the program changes, the keyboard
    // notes and the reserved hardware commands.
    Described(desc, "Cutoff", false, 0.5f).mDisplayName = "Filter Cutoff";
    Described(desc, "Level", false, 0.5f);
    Described(desc, "Sweep", false, 0.5f).mMappingRoles = MappingRoles::kMappable;
    // One parameter per MIDI channel, with names counted from 0 to 15. The flag is added to those
    // the descriptor already has.
    for (int channel = 0; channel < 16; ++channel)
        Described(desc, "VST_ProgramChange_" + std::to_string(channel), false, 0.0f).mVstFlags |= 0x8000;
    // Unlike the channels above, these names count from 1, so the last one is KeyboardNote128.
    for (int note = 1; note <= 128; ++note)
        Described(desc, "KeyboardNote" + std::to_string(note), false, 0.0f);
    // As the content reader makes them: kept in no state or preset, so no undo either.
    for (const std::string_view name : kReservedVstParamNames)
        if (name.rfind("MPE_", 0) != 0 && name.rfind("VST_ProgramChange", 0) != 0)
            Described(desc, std::string(name), false, 0.0f).mFlags &=
                ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset);

    // Reserved internal parameters.
    Described(desc, "MIDI Assign", true, 0.0f);
    Described(desc, "CurrentParamIdSelectedForMidiCCAssignment", true, -1.0f);
    Described(desc, "ParamIdMidiAssignmentChanged", true, Bytes(24));
    Listed(desc, "MIDI Channel", true, kChannelItems);
    Listed(desc, "GlobalInputMidiChannel", true, kChannelItems);
    Listed(desc, "MIDI Controller", true, kControllerItems);
    Described(desc, "MidiControllerName", true, Bytes(32));
    // Ten entries, "Type 0" to "Type 9".
    Listed(desc, "Hardware TasteraMk2 Filter Display", true, Numbered("Type ", 0, 9));
    Listed(desc, "MIDITakeOverMode", true, {"Jump", "Pickup", "Scale", "Off"});
    Described(desc, "EnableAccessibility", true, 0.0f);
    Described(desc, "HardwareReceiveSoftConnect", true, 0.0f);
    Described(desc, "SlotTransfer1_Cutoff", true, 0.0f);
    Described(desc, "SlotTransfer2_Cutoff", true, 0.0f);
    // An internal parameter that can still be assigned to a MIDI control, which lets tests tell
    // that flag apart from visibility to the host.
    Described(desc, "Drive", true, 0.0f).mFlags |= ParamFlags::kMidiAssignable;
    // What the hardware bridge writes.
    Described(desc, "Hardware Display", true, Bytes(64)).mFlags |= ParamFlags::kVariableSize;
    Described(desc, "HardwareSendSoftConnect", true, 0.0f);
    Listed(desc, "HardwareUndoLEDControl", true, {"Off", "On", "Pressed"});
    Listed(desc, "HardwareRedoLEDControl", true, {"Off", "On", "Pressed"});
    // The four display lights share one list of states, which has one more entry than the undo and
    // redo lights.
    for (const char* light : {"HardwareDisplayLEDControl1", "HardwareDisplayLEDControl2", "HardwareDisplayLEDControl3",
                              "HardwareDisplayLEDControl4"})
        Listed(desc, light, true, {"Off", "On", "Selected", "Bright"});

    // Well-known parameters.
    for (const char* name : {"ControllerTabSelect1", "ControllerTabSelect2", "ControllerTabSelect3", "MapControllerTab",
                             "Anti-aliasing", "MultiCore", "LatencyUpdated", "UrlAudioStreamerPlay", "MidiEvent",
                             "MIDI Controller Lock", "StandaloneTempoExternalSync", "TransposePlus", "TransposeMinus",
                             "MapAssignModeOn", "MPE_Enabled"})
        Described(desc, name, true, 0.0f);
    Listed(desc, "GUI Size", true, {"Small", "Medium", "Large"});
    Listed(desc, "FrameLimiter", true, {"0", "30", "60"});
    Listed(desc, "FirstPlayableNote", true, Numbered("", 0, 9));
    ParamDescriptor& tempo = Described(desc, "StandaloneTempo", true, 0.0f);
    // Gives the tempo a range of its own, so that its plain values run from 20 to 300 instead of 0
    // to 1.
    tempo.mMapping.SetRange(20.0f, 300.0f);
    // Both slots get the same set under their own prefix, so a test can address one slot and check
    // that the other did not move.
    for (const char* part : {"Slot1_", "Slot2_"})
    {
        Listed(desc, std::string(part) + "LowNote", true, Numbered("N", 0, 9));
        // Starts at 1.0, the last entry "N9", so the upper end of the key range is fully open by
        // default.
        Listed(desc, std::string(part) + "HighNote", true, Numbered("N", 0, 9), 1.0f);
        Listed(desc, std::string(part) + "MidiChannel", true, kChannelItems);
        // The default 0.5 picks the middle entry "0", which means no transposition.
        Listed(desc, std::string(part) + "Transpose", true, kTransposeItems, 0.5f);
        Listed(desc, std::string(part) + "TransposeOctave", true, kTransposeItems, 0.5f);
    }
}

// Returns the fixture's descriptor, declaring its parameters on the first call only. Later calls
// in the same process find it in the registry, so a test that changed it would affect the tests
// after it.
inline InstrumentParamDesc& HardwareInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kHardwareInstrument))
        return registry.GetInstrumentDesc(kHardwareInstrument);
    registry.CreateInstrumentDesc(kHardwareInstrument);
    // Taken by reference, so the parameters are added to the registered descriptor itself and not
    // to a copy.
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kHardwareInstrument);
    DescribeHardwareParams(desc);
    return desc;
}

/** A controller playing the hardware instrument, listening to its reserved
    parameters, with its collaborators' fakes and a recording host. */
class HardwareTest : public ::testing::Test
{
protected:
    // The order matters. The instrument must be registered before the slot is built from it, and
    // the slot must exist before the reserved parameters can be found and joined. The host is set
    // last, so it is not yet attached while the slot is being built.
    void SetUp() override
    {
        HardwareInstrument();
        // Lowers the threshold of these categories so that debug lines reach the captured log. The
        // logger is shared by the whole process.
        for (const char* category : {"parameters", "midi", "message", "preset"})
            CLog::GetInstance().SetCategoryLevel(category, CLog::kDebug);
        mController.AttachMessageListener();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kHardwareInstrument);
        mController.JoinReservedParams();
        mController.setComponentHandler(&mHost);
    }
    // mHost is declared after mController and is therefore destroyed first. Detaching it here
    // keeps the controller from holding a pointer to a host that is gone.
    void TearDown() override { mController.setComponentHandler(nullptr); }

    // Finds the id through the name's position in the table of reserved host-visible names, for
    // slot 0, the one built in SetUp. The name must be in that table and declared above, as the
    // result is dereferenced directly.
    std::uint32_t Vst(std::string_view name) const
    {
        return *mController.GetReservedVstParamId(FindNameIndex(kReservedVstParamNames, name), 0);
    }
    // Works like Vst(), but with the table of reserved internal names. A name from the other table
    // is not found here.
    std::uint32_t Internal(std::string_view name) const
    {
        return *mController.GetReservedInternalParamId(FindNameIndex(kReservedInternalParamNames, name), 0);
    }
    std::uint32_t Known(std::string_view name) const { return *mController.GetWellKnownParamIdByName(name, 0); }
    // Finds a parameter by its declared name in the instrument's descriptor, which also reaches
    // plain controls such as "Cutoff" or "Drive".
    std::uint32_t Named(const std::string& name) const
    {
        return *GetParamIdFromName(kHardwareInstrument, 0, name);
    }
    /** A change as its source makes it: stored, then told to the listeners. */
    void Change(std::uint32_t id, float value, std::uint32_t origin)
    {
        // The origin tells listeners who made the change, so it has to be the source the test
        // wants to imitate. ASSERT_TRUE only leaves this helper, and the calling test goes on
        // after a failure.
        ASSERT_TRUE(mController.SetParamValue(origin, id, value)) << id;
    }
    float Value(std::uint32_t id) { return mController.Value(id); }
    void AnnouncementsOn() { Change(Internal("EnableAccessibility"), 1.0f, ParamOrigin::kSystem); }
    /** The usage events recorded so far (category "HW" only). */
    std::vector<std::string> UsageEvents()
    {
        // Builds a new list on each call, in the order of recording, so a result taken earlier
        // does not grow with later events.
        std::vector<std::string> events;
        for (const auto& [category, event] : mController.Presets().mStatistics)
            if (category == "HW")
                events.push_back(event);
        return events;
    }

    FakeBrowser& Browser() { return mController.Browser(); }
    FakeOutputHW& Hardware() { return *mController.mFakeHardware; }
    FakeOutputMidi& Output() { return *mController.mFakeOutput; }
    FakeMapping& Mapping() { return mController.Mapping(); }

    // Members are built in this order and destroyed in reverse. The log sink already exists when
    // SetUp runs, so lines written during the setup are in it as well.
    TestController mController;
    RecordingComponentHandler mHost;
    Corvane::Test::CapturingLogSink mLog;
};

} // namespace Corvane::WrapperLib::Test
