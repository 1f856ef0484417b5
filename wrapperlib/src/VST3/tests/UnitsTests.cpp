// Units and program lists: the MIDI channel units with their program lists,
// the section and group units, and the unit of the event input's channels.

#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

#include <functional>
#include <limits>

namespace Corvane::WrapperLib::Test
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

// Two sections: "Osc" with the groups "Pitch" and "Shape", "Amp" with one.
constexpr std::int32_t kSectionsInstrument = 41;
// The same sections and program-change parameters for the 16 channels.
constexpr std::int32_t kProgramsInstrument = 42;

// Registers the test description under the given id. The order of the calls fixes each parameter's
// position, and the tests count on it: 0 is Osc Tune, 1 Osc Wave, 2 Amp Level, and with
// kProgramsInstrument 3 to 18 are the program changes.
void SectionsInstrument(std::int32_t id)
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    // The registry is a singleton and outlives the single test. Two tests build
    // kProgramsInstrument, and whichever runs second finds the description in place and adds
    // nothing to it.
    if (registry.HasInstrument(id))
        return;
    registry.CreateInstrumentDesc(id);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(id);
    const auto add = [&desc](const char* name, const char* section, const char* group) {
        ParamDescriptor& d = Described(desc, name, false, 0.0f);
        d.mParentGroupName = section;
        d.mGroupName = group;
    };
    add("Osc Tune", "Osc", "Pitch");
    add("Osc Wave", "Osc", "Shape");
    add("Amp Level", "Amp", "Main");
    if (id == kProgramsInstrument)
        for (int channel = 0; channel < 16; ++channel)
        {
            ParamDescriptor& d = Described(desc, "VST_ProgramChange_" + std::to_string(channel), false, 0.0f);
            d.mVstFlags = VstFlags::kProgramChange;
            d.mFlags = 0; // in no section
        }
}

// Narrows each UTF-16 unit by a plain cast, so only ASCII text comes through unchanged; the names
// compared here are ASCII. The text must end in a zero.
std::string Text(const TChar* text)
{
    std::string narrow;
    for (; *text != 0; ++text)
        narrow.push_back(static_cast<char>(*text));
    return narrow;
}

// The fields of a UnitInfo that the tests compare, with the name as a std::string so that whole
// lists can be checked with one ==.
struct UnitRow
{
    UnitID id;
    UnitID parent;
    std::string name;
    ProgramListID list;
    bool operator==(const UnitRow& other) const
    {
        return id == other.id && parent == other.parent && name == other.name && list == other.list;
    }
};

// Reads the units as a host does, by index from 0 up to the count. The rows keep that order, so
// comparing with an expected list checks the order too.
std::vector<UnitRow> Units(IUnitInfo& info)
{
    std::vector<UnitRow> rows;
    for (int32 i = 0; i < info.getUnitCount(); ++i)
    {
        UnitInfo unit{};
        EXPECT_EQ(info.getUnitInfo(i, unit), kResultTrue);
        rows.push_back({unit.id, unit.parentUnitId, Text(unit.name), unit.programListId});
    }
    return rows;
}

class UnitsTest : public ::testing::Test
{
protected:
    // The description has to be registered first, since BuildLiveSlot gets only the id. The units
    // are built last, from the slot that is live by then.
    void Build(std::int32_t instrument)
    {
        SectionsInstrument(instrument);
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, instrument);
        mController.BuildUnitsAndProgramLists();
    }
    // The id is passed on as an index, so callers give a parameter's position in the order
    // SectionsInstrument adds them.
    UnitID UnitOf(ParamID id)
    {
        ParameterInfo info{};
        EXPECT_EQ(mController.getParameterInfo(static_cast<int32>(id), info), kResultOk);
        return info.unitId;
    }

    TestController mController;
};

TEST_F(UnitsTest, WithoutProgramChangesThereAreOnlyTheRootAndTheSections)
{
    Build(kSectionsInstrument);
    // Section ids start at 17 even with no channel units present, so a section keeps its id
    // whether or not 1 to 16 are used. A section comes directly before its groups: Osc 17, its
    // groups 18 and 19, then Amp 20.
    EXPECT_EQ(Units(mController), (std::vector<UnitRow>{{0, kNoParentUnitId, "Root", kNoProgramListId},
                                                        {17, 0, "Osc", kNoProgramListId},
                                                        {18, 17, "Pitch", kNoProgramListId},
                                                        {19, 17, "Shape", kNoProgramListId},
                                                        {20, 0, "Amp", kNoProgramListId}}));
    EXPECT_EQ(mController.getProgramListCount(), 0);
    EXPECT_EQ(UnitOf(0), 18) << "a group of a section with two groups";
    EXPECT_EQ(UnitOf(1), 19);
    EXPECT_EQ(UnitOf(2), 20) << "the only group shares its section's unit";

    // Clearing takes the root away as well, hence 0 and not 1.
    mController.ClearUnitsAndProgramLists();
    EXPECT_EQ(mController.getUnitCount(), 0);
}

TEST_F(UnitsTest, EveryChannelHasAUnitAndAListOf128Programs)
{
    Build(kProgramsInstrument);
    const auto units = Units(mController);
    // The root, 16 channel units, then Osc, Pitch, Shape and Amp: 1 + 16 + 4 = 21.
    ASSERT_EQ(units.size(), 21u);
    // With channels counted from 0, the unit id is channel + 1 and the list id is the channel
    // itself: channel 15 has unit 16, list 15 and the name "Ch16".
    EXPECT_EQ(units[1], (UnitRow{1, 0, "Program Ch1", 0}));
    EXPECT_EQ(units[16], (UnitRow{16, 0, "Program Ch16", 15}));
    EXPECT_EQ(units[17], (UnitRow{17, 0, "Osc", kNoProgramListId}));

    ASSERT_EQ(mController.getProgramListCount(), 16);
    ProgramListInfo list{};
    ASSERT_EQ(mController.getProgramListInfo(15, list), kResultTrue);
    EXPECT_EQ(list.id, 15);
    EXPECT_EQ(Text(list.name), "ProgramList Ch16");
    EXPECT_EQ(list.programCount, 128);
    String128 name{};
    // Program indexes count from 0 but the names from 1, so index 127 is "ProgramChange 128".
    ASSERT_EQ(mController.getProgramName(15, 0, name), kResultTrue);
    EXPECT_EQ(Text(name), "ProgramChange 1");
    ASSERT_EQ(mController.getProgramName(15, 127, name), kResultTrue);
    EXPECT_EQ(Text(name), "ProgramChange 128");
    // The three section parameters come first, so channel c has its program change at 3 + c:
    // position 3 belongs to unit 1 and position 18 to unit 16.
    EXPECT_EQ(UnitOf(3), 1) << "channel 1's program change";
    EXPECT_EQ(UnitOf(18), 16);
}

// Build is not called here: the mapping from channel to unit holds before any instrument is
// loaded.
TEST_F(UnitsTest, OnlyTheEventInputsChannelsHaveAUnit)
{
    struct Case
    {
        MediaType type;
        BusDirection direction;
        int32 bus;
        int32 channel;
        tresult result;
        UnitID unit;
    };
    // Each refused case departs from the accepted ones in one respect: a channel past 15, the
    // output direction, the audio type or a second bus.
    for (const Case& c : {Case{kEvent, kInput, 0, 15, kResultTrue, 16}, Case{kEvent, kInput, 0, 0, kResultTrue, 1},
                          Case{kEvent, kInput, 0, 16, kResultFalse, -7}, Case{kEvent, kOutput, 0, 1, kResultFalse, -7},
                          Case{kAudio, kInput, 0, 1, kResultFalse, -7}, Case{kEvent, kInput, 1, 1, kResultFalse, -7}})
    {
        // A value that is no unit's id, so the check below shows that a refused call leaves the
        // output untouched.
        UnitID unit = -7;
        EXPECT_EQ(mController.getUnitByBus(c.type, c.direction, c.bus, c.channel, unit), c.result);
        EXPECT_EQ(unit, c.unit);
    }
}

TEST_F(UnitsTest, IndexedHostCallsRefuseIndexesOutOfRange)
{
    Build(kProgramsInstrument);
    // With nothing built, every index would be out of range and the refusals would prove little.
    ASSERT_GT(mController.getUnitCount(), 0);
    ASSERT_GT(mController.getParameterCount(), 0);
    struct Call
    {
        const char* name;
        std::function<int32()> count;
        std::function<tresult(int32)> call;
    };
    // Each entry pairs a call with the count that bounds its index, so the loop below can derive
    // the first index past the end for each of them.
    const Call calls[] = {
        {"getParameterInfo", [&] { return mController.getParameterCount(); },
         [&](int32 i) {
             ParameterInfo info{};
             return mController.getParameterInfo(i, info);
         }},
        {"getUnitInfo", [&] { return mController.getUnitCount(); },
         [&](int32 i) {
             UnitInfo info{};
             return mController.getUnitInfo(i, info);
         }},
        {"getProgramListInfo", [&] { return mController.getProgramListCount(); },
         [&](int32 i) {
             ProgramListInfo info{};
             return mController.getProgramListInfo(i, info);
         }},
        {"getProgramName", [] { return 128; },
         [&](int32 i) {
             // List 0 exists in this instrument, so the program index alone can be the reason for
             // a refusal.
             String128 name{};
             return mController.getProgramName(0, i, name);
         }},
        {"getProgramInfo", [] { return 128; },
         [&](int32 i) {
             String128 value{};
             return mController.getProgramInfo(0, i, "Instrument", value);
         }},
        {"hasProgramPitchNames", [] { return 128; }, [&](int32 i) { return mController.hasProgramPitchNames(0, i); }},
        {"getProgramPitchName", [] { return 128; },
         [&](int32 i) {
             String128 name{};
             return mController.getProgramPitchName(0, i, 60, name);
         }},
        {"getBusInfo", [&] { return mController.getBusCount(kAudio, kOutput); },
         [&](int32 i) {
             BusInfo info{};
             return mController.getBusInfo(kAudio, kOutput, i, info);
         }},
        {"activateBus", [&] { return mController.getBusCount(kEvent, kInput); },
         [&](int32 i) { return mController.activateBus(kEvent, kInput, i, true); }},
        {"getBusArrangement", [&] { return mController.getBusCount(kAudio, kOutput); },
         [&](int32 i) {
             SpeakerArrangement arrangement = 0;
             return mController.getBusArrangement(kOutput, i, arrangement);
         }},
    };
    for (const Call& c : calls)
        for (const int32 index : {-1, c.count(), std::numeric_limits<int32>::min()})
        {
            // Starts as success, so a call that throws and assigns nothing fails the second check
            // too.
            tresult result = kResultOk;
            EXPECT_NO_THROW(result = c.call(index)) << c.name << "(" << index << ")";
            EXPECT_EQ(result, kInvalidArgument) << c.name << "(" << index << ")";
        }
    // A list the controller does not have is no valid argument either.
    String128 name{};
    // The list ids run from 0 to 15, so 16 is the first unknown one; program 0 would be valid in
    // any of them.
    EXPECT_EQ(mController.getProgramName(16, 0, name), kInvalidArgument);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
