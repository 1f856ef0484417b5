// The sound designer's parameter names and value texts from the plug-in's
// descriptor sets: display names, plain values of continuous parameters,
// the item of discrete ones by the preset's version, and unknown names.

#include "wrapperlib/src/GUI/ControllerParameterDescriptions.h"
#include "wrapperlib/src/VST3/tests/HardwareTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace Corvane::WrapperLib::Test
{
namespace
{

using Names = std::pair<std::string, std::string>;

TEST(ControllerParameterDescriptions, NamesAndValuesComeFromTheInstrumentsDescriptors)
{
    // Called for its effect: the descriptors of the fixture instrument must exist before they are
    // looked up by type.
    HardwareInstrument();
    const ControllerParameterDescriptions descriptions(nullptr);
    const VersionTriple version(1, 0, 0);
    const auto type = static_cast<std::uint32_t>(kHardwareInstrument);

    EXPECT_EQ(descriptions.GetParamDisplayName(type, "Cutoff"), "Filter Cutoff");
    EXPECT_EQ(descriptions.GetParamDisplayName(type, "Level"), "Level") << "no display name: the name";
    EXPECT_EQ(descriptions.GetParamDisplayName(type, "Nothing"), "Nothing");
    EXPECT_EQ(descriptions.GetParamDisplayName(9999, "Cutoff"), "Cutoff") << "an instrument without descriptors";

    struct Case
    {
        std::string name;
        float value;
        Names expected;
    };
    // The three take-over values pick the first, second and last items of a list. A known
    // continuous parameter has its own text format, while an unknown name keeps its name and gets
    // the raw value with six decimals.
    const Case cases[] = {
        {"Cutoff", 0.25f, {"Filter Cutoff", "0.25"}},
        {"StandaloneTempo", 0.5f, {"StandaloneTempo", "160"}},
        {"MIDITakeOverMode", 0.0f, {"MIDITakeOverMode", "Jump"}},
        {"MIDITakeOverMode", 0.3f, {"MIDITakeOverMode", "Pickup"}},
        {"MIDITakeOverMode", 1.0f, {"MIDITakeOverMode", "Off"}},
        {"Nothing", 0.25f, {"Nothing", "0.250000"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(descriptions.GetParamDisplayNameAndValue(type, c.name, c.value, version), c.expected)
            << c.name << " at " << c.value;
}

TEST(ControllerParameterDescriptions, ADiscreteParameterTakesTheListOfThePresetsVersion)
{
    // The set is taken by reference, so the mapping added below is seen by every later user of the
    // same descriptors.
    InstrumentParamDesc& set = HardwareInstrument();
    ParamDescriptor& mode = set.GetDescriptor(*set.GetParamIdFromName("MIDITakeOverMode"));
    const ItemList older{{"Old A", "Old B"}, {}, true};
    VersionedMappingEntry entry;
    entry.mVersion = VersionTriple(2, 0, 0);
    // The entry keeps a pointer to the local list, not a copy, so it must not outlive this test.
    entry.mItemList = &older;
    mode.mVersionedMappings.push_back(entry);

    const ControllerParameterDescriptions descriptions(nullptr);
    const auto type = static_cast<std::uint32_t>(kHardwareInstrument);
    // Version 2.1.0 is past the entry's 2.0.0 and takes the older list, where 0.6 falls on the
    // second of two items. Version 1.9.9 comes before it, and the same 0.6 gives "Scale" from the
    // default list.
    EXPECT_EQ(descriptions.GetParamDisplayNameAndValue(type, "MIDITakeOverMode", 0.6f, VersionTriple(2, 1, 0)).second,
              "Old B");
    EXPECT_EQ(descriptions.GetParamDisplayNameAndValue(type, "MIDITakeOverMode", 0.6f, VersionTriple(1, 9, 9)).second,
              "Scale")
        << "older than every versioned list: the default list";
    // Removes the pointer to the local list before that list goes out of scope. The checks above
    // are EXPECTs, so a failed one still reaches this line.
    mode.mVersionedMappings.pop_back();
}

} // namespace
} // namespace Corvane::WrapperLib::Test
