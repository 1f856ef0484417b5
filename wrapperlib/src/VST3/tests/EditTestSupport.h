/*
 * Describes one larger instrument and supplies a test fixture that plays it in slot 0 of a
 * controller. EditInstrument registers the description once per process, and the constants in
 * EditIds repeat the order in which it adds parameters, so the two must change together. EditTest
 * then builds the controller's collaborators and live slot, and attaches a host that records its
 * calls and a sink that captures the log. A test acts on mController and reads the effects from
 * mHost, mLog and the fakes.
 */
#pragma once

#include "basictools/log/CLog.h"
#include "basictools/singleton/CSingleton.h"
#include "testsupport/CapturingLogSink.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/tests/DescriptorTestSupport.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

// A fixture instrument with what edits and host values reach: plain VST
// parameters, program-change channels, the all-sounds-off helper, the
// keyboard notes, data parameters, the reserved internal parameters of MIDI
// learn (selection and switch) and channel, and 2080 MIDI-CC helpers.
inline constexpr std::int32_t kEditInstrument = 20;
// Marks parameters whose edits are passed on: in the tests an edit of P1 reaches the host, and one
// of the internal Blob reaches the processor.
inline constexpr std::uint32_t kTransmittedFlag = 0x80;

namespace EditIds
{
// VST ids (slot 0): the index.
inline constexpr std::uint32_t kPlain = 0;       // 0..7 "P0".."P7", P1 and P2 transmitted
inline constexpr std::uint32_t kTransmitted = 1;
inline constexpr std::uint32_t kOtherTransmitted = 2;
inline constexpr std::uint32_t kProgramChange = 8; // 16 channels
inline constexpr std::uint32_t kBrowsePreset = 24;
inline constexpr std::uint32_t kAllSoundsOff = 25;
inline constexpr std::uint32_t kKeyboardNote = 26; // 128 notes
// Follows from what is added earlier: 8 plain + 16 program changes + 1 + 1 + 128 notes = 154.
inline constexpr std::uint32_t kFirstHelper = 154;
// Internal ids.
inline constexpr std::uint32_t kMidiLearnSelection = kInternalParamBit + 0;
// Internal ids count separately from the VST ids, in the order in which EditInstrument adds its
// internal parameters.
inline constexpr std::uint32_t kMidiChannel = kInternalParamBit + 1;
inline constexpr std::uint32_t kBlob = kInternalParamBit + 2;
inline constexpr std::uint32_t kBlobAnySize = kInternalParamBit + 3;
inline constexpr std::uint32_t kMidiAssign = kInternalParamBit + 4;

// Helpers lie channel after channel, both arguments counting from 0. Helper(0, 5) is 154 + 5 =
// 159.
constexpr std::uint32_t Helper(std::uint32_t channel, std::uint32_t controller)
{
    return kFirstHelper + channel * kMidiCcHelperControllersPerChannel + controller;
}
} // namespace EditIds

inline ParamDescriptor& Described(InstrumentParamDesc& desc, const std::string& name, bool internal,
                                  const ParamValue& defaultValue, std::uint32_t extraFlags = 0)
{
    ParamDescriptor& d = desc.GetDescriptor(AddParam(desc, name, internal));
    d.mDefaultValue = defaultValue;
    // Adds to the flags AddParam has set rather than replacing them.
    d.mFlags |= extraFlags;
    return d;
}

/** A discrete parameter over the items. */
inline ParamDescriptor& Listed(InstrumentParamDesc& desc, const std::string& name, bool internal,
                               const std::vector<std::string>& items, float defaultValue = 0.0f)
{
    ParamDescriptor& d = Described(desc, name, internal, defaultValue);
    // The description owns the list and the descriptor merely points to it, so the list must stay
    // in place as long as the descriptor is used.
    ItemList& list = desc.AppendEntry();
    list.mItems = items;
    d.mIsList = true;
    d.mItemList = &list;
    return d;
}

// A data value of the given size, filled with 'x'. Two values of the same count are equal, which
// lets tests compare against a fresh one.
inline ParamValue Bytes(std::size_t count)
{
    ParamValue value;
    const std::string bytes(count, 'x');
    value.SetData(bytes.data(), bytes.size());
    return value;
}

inline InstrumentParamDesc& EditInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    // The registry keeps the instrument between tests, and adding the parameters twice would break
    // the ids above.
    if (registry.HasInstrument(kEditInstrument))
        return registry.GetInstrumentDesc(kEditInstrument);
    registry.CreateInstrumentDesc(kEditInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kEditInstrument);
    for (int i = 0; i < 8; ++i)
        Described(desc, "P" + std::to_string(i), false, 0.0f, i == 1 || i == 2 ? kTransmittedFlag : 0);
    for (int channel = 0; channel < 16; ++channel)
        Described(desc, "VST_ProgramChange_" + std::to_string(channel), false, 0.0f).mVstFlags |= 0x8000;
    Described(desc, "Browse Preset", false, 0.5f);
    Described(desc, "VST3_CtrlAllSoundsOff", false, 0.0f);
    for (int note = 1; note <= 128; ++note)
        Described(desc, "KeyboardNote" + std::to_string(note), false, 0.0f);
    // Taken before the first helper is added, so the current count, 154, is the index that helper
    // will get.
    desc.mFirstMIDIHelper = static_cast<std::uint32_t>(desc.mVstParamDescriptors.size());
    for (std::uint32_t helper = 0; helper < kMidiCcHelperCount; ++helper)
        Described(desc, "Helper" + std::to_string(helper), false, 0.0f);

    Described(desc, "CurrentParamIdSelectedForMidiCCAssignment", true, -1.0f);
    std::vector<std::string> channels{"All"};
    for (int number = 1; number <= 16; ++number)
        channels.push_back(std::to_string(number));
    // A list of 17 items, with "All" at index 0. The assignment replaces the flags, leaving this
    // parameter marked as saved in the preferences and nothing else.
    Listed(desc, "MIDI Channel", true, channels).mFlags = ParamFlags::kSavedInPrefFile;
    // The 8 bytes of the default value set the largest size accepted later. The next parameter has
    // the same default but is exempt through its variable-size flag.
    Described(desc, "Blob", true, Bytes(8), kTransmittedFlag);
    Described(desc, "BlobAnySize", true, Bytes(8), kTransmittedFlag | ParamFlags::kVariableSize);
    Described(desc, "MIDI Assign", true, 0.0f);
    return desc;
}

/** A controller playing the fixture instrument in slot 0, with the stand-in
    collaborators, a recording host and the log captured. */
class EditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The instrument has to be registered first, as the slot is built from its id alone.
        EditInstrument();
        // Tests look for debug messages, so the levels are raised before the controller does any
        // work.
        for (const char* category : {"parameters", "midi", "message", "gui", "preset", "state"})
            CLog::GetInstance().SetCategoryLevel(category, CLog::kDebug);
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kEditInstrument);
        // Attached last, so that nothing done while building the slot can show up among the
        // recorded host calls.
        mController.setComponentHandler(&mHost);
    }

    // Counts calls by their letter: 'B' for the begin of a gesture, 'P' for a performed value, 'E'
    // for the end.
    std::uint32_t HostCalls(char kind) const
    {
        return static_cast<std::uint32_t>(std::count_if(mHost.mCalls.begin(), mHost.mCalls.end(),
                                                         [kind](const auto& call) { return std::get<0>(call) == kind; }));
    }

    TestController mController;
    RecordingComponentHandler mHost;
    Corvane::Test::CapturingLogSink mLog;
};

} // namespace Corvane::WrapperLib::Test
