/*
 * Checks the instrument lookup tables and the two text forms of a preset identity. Table lookups
 * go both ways between type numbers and names, with type 0 and the empty string standing for "not
 * found". The vocabulary tests use PresetDataId as the consumer of the built-in tables: it derives
 * a type from a subtype and drops characteristics the reference lacks. Expected values are
 * literals, so an edit to a table entry has to be matched here.
 */
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::MessageOf;

TEST(InstrumentTables, Names)
{
    // Type numbers run from 0 to 104, so 105 is the first one past the end. Lookups beyond the
    // table return an empty name or a zero entry instead of throwing, as 105 and 200 show below.
    EXPECT_EQ(InstrumentTypeTable().size(), 105u);
    EXPECT_EQ(GetInstrumentFullName(0, true), "");
    // The flag adds the major version to the name. Type 104 reads "Instrument 104" even with the
    // flag set, so an entry can go without a version suffix.
    EXPECT_EQ(GetInstrumentFullName(2, true), "Trellion 3");
    EXPECT_EQ(GetInstrumentFullName(2, false), "Trellion");
    EXPECT_EQ(GetInstrumentFullName(104, true), "Instrument 104");
    EXPECT_EQ(GetInstrumentFullName(105, true), "");
    EXPECT_EQ(GetInstrumentTypeName(2), "Trellion");
    EXPECT_EQ(GetInstrumentTypeName(0), "");
    EXPECT_EQ(GetInstrumentTypeName(105), "");

    EXPECT_EQ(GetInstrumentTypeFromFullName("Trellion 3"), 2u);
    // A full name must carry its version: "Trellion" alone finds nothing here, although
    // GetInstrumentTypeFromName maps it to 2.
    EXPECT_EQ(GetInstrumentTypeFromFullName("Trellion"), 0u);
    EXPECT_EQ(GetInstrumentTypeFromFullName("Unknown synth"), 0u);
    EXPECT_EQ(GetInstrumentTypeFromFullName(""), 0u);
    EXPECT_EQ(GetInstrumentTypeFromName("Trellion"), 2u);
    EXPECT_EQ(GetInstrumentTypeFromName("Instrument 60"), 60u);
    EXPECT_EQ(GetInstrumentTypeFromName(""), 0u);
    // A name that is no alias comes back unchanged.
    EXPECT_EQ(GetInstrumentTypeNameFromAlias("Shown name"), "Shown name");

    // The product's own presets pass the major-version check.
    EXPECT_EQ(GetInstrumentTypeEntry(kProductInstrumentType).majorVersion, 3u);
    EXPECT_EQ(GetInstrumentTypeEntry(200).majorVersion, 0u);
    EXPECT_EQ(GetProductKind(), 1);
    EXPECT_FALSE(IsPresetPlayerProduct());
    EXPECT_TRUE(GetEffectInstrumentKeys().empty());
}

TEST(InstrumentTables, Variations)
{
    EXPECT_EQ(CountInstrumentVariations({}), 1);
    // Repeated values count once: 2, 7, 2, 0 hold three distinct numbers. An empty list still
    // counts as one variation.
    EXPECT_EQ(CountInstrumentVariations({"2", "7", "2", "0"}), 3);
    EXPECT_EQ(MessageOf<std::invalid_argument>([] { CountInstrumentVariations({"2", "x"}); }),
              "invalid stoi argument");
    // 99999999999 does not fit a 32-bit int. Both conversion errors reach the caller, and their
    // texts are compared exactly.
    EXPECT_EQ(MessageOf<std::out_of_range>([] { CountInstrumentVariations({"99999999999"}); }),
              "stoi argument out of range");
    EXPECT_TRUE(GetInstrumentVariationNames(2).empty());
}

TEST(InstrumentTables, SubstitutionPairsHoldBothWays)
{
    // Instrument 28 stands in two pairs, with 16 and with 73, so one instrument can have several
    // substitutes.
    const std::pair<std::uint32_t, std::uint32_t> pairs[] = {{1, 60}, {3, 94},  {4, 72},  {6, 68},  {7, 58}, {8, 103},
                                                             {9, 88}, {16, 28}, {17, 59}, {18, 38}, {28, 73}};
    for (const auto& [a, b] : pairs)
    {
        EXPECT_TRUE(AreSubstituteInstruments(a, b)) << a << " " << b;
        EXPECT_TRUE(AreSubstituteInstruments(b, a)) << a << " " << b;
    }
    // 1 and 3 each have a partner, but not each other. An instrument is not its own substitute
    // either, as 2 with 2 shows.
    EXPECT_FALSE(AreSubstituteInstruments(1, 3));
    EXPECT_FALSE(AreSubstituteInstruments(2, 2));
    std::vector<std::uint32_t> keys;
    for (const auto& entry : PairedInstrumentKeys())
        keys.push_back(entry.first);
    // The table is keyed by the first number of each pair, in ascending order. 28 is a key because
    // of 73, while its link to 16 is stored under 16.
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{1, 3, 4, 6, 7, 8, 9, 16, 17, 18, 28}));
}

TEST(InstrumentTables, Vocabularies)
{
    const auto& types = BuiltInTypes(false);
    for (const char* type : {"Zerod", "Electric Zerod", "Organ", "Pad", "Bass", "Lead", "Sequence", "Keys", "Template"})
        EXPECT_EQ(types.count(type), 1u) << type;
    for (const char* kind : {"Characteristics", "Genres", "Styles"})
        EXPECT_EQ(BuiltInCharacteristics(false).count(kind), 1u) << kind;

    // A subtype names its type, so no subtype may belong to two types.
    std::map<std::string, std::string> typeOfSubtype;
    for (const auto& [type, subtypes] : types)
        for (const std::string& subtype : subtypes)
            EXPECT_TRUE(typeOfSubtype.emplace(subtype, type).second) << subtype << " in " << type;
    for (const auto& [subtype, type] : std::map<std::string, std::string>{
             {"Pluck", "Keys"}, {"Effect", "Sound Effects"}, {"Percussion", "Drums"}, {"Arpeggio", "Sequence"}})
    {
        PresetDataId byKind;
        byKind.instrumentType = 2;
        byKind.SetSubtype(subtype);
        // The type is never set by hand here, so GetType can only return what the subtype lookup
        // stored.
        EXPECT_TRUE(byKind.SetTypeFromSubtype()) << subtype;
        EXPECT_EQ(byKind.GetType(), type) << subtype;
    }
    const auto& characteristics = BuiltInCharacteristics(false).at("Characteristics");
    EXPECT_GE(characteristics.size(), 16u);
    // A set drops duplicates, so equal sizes prove that no characteristic is listed twice.
    EXPECT_EQ(std::set<std::string>(characteristics.begin(), characteristics.end()).size(), characteristics.size());

    PresetDataId id;
    id.instrumentType = 2;
    id.characteristics["Genres"] = {"Not in the reference"};
    // "Genres" is a known kind but its value is not. Once the value is gone the kind has nothing
    // left, and its key goes too.
    EXPECT_TRUE(id.RemoveUnauthorisedCharacteristics());
    EXPECT_TRUE(id.characteristics.empty());
    id.SetSubtype("Unknown subtype");
    // A failed lookup returns false and leaves the type empty.
    EXPECT_FALSE(id.SetTypeFromSubtype());
    EXPECT_EQ(id.GetType(), "");
}

TEST(PresetDataIdText, JsonAndLogLine)
{
    PresetDataId id;
    id.name = "Glass Pad";
    id.pack = "Factory Bank";
    id.instrumentType = 2;
    id.soundDesigner = "Ann";
    id.factory = true;
    id.mode = PresetDataId::kModeMulti;
    id.SetType("Pad");
    id.SetSubtype("Airy");
    id.characteristics = {{"Genres", {"Ambient", "Techno"}}, {"Styles", {"Dark"}}};

    // Parsed values are compared, so key order and the line break inside the raw string do not
    // matter.
    EXPECT_EQ(id.ToJson(), nlohmann::json::parse(R"({"path": "Trellion 3/Factory/Factory Bank/Glass Pad",
        "preset_name": "Glass Pad", "type_name": "Pad", "instrument_name": "Trellion 3"})"));
    EXPECT_EQ(id.ToString(), "Preset: Glass Pad | Designer: Ann | Bank: Factory Bank | Instrument: Trellion 3 | "
                             "Type: Pad | Subtype: Airy | Mode: Multi | Characteristics: Genres=Ambient,Techno; "
                             "Styles=Dark | Factory");
    id.factory = false;
    id.mode = PresetDataId::kModeSingle;
    id.characteristics.clear();
    // With no characteristics the label stays and its value is empty, which gives the two spaces
    // before the bar.
    EXPECT_EQ(id.ToString(), "Preset: Glass Pad | Designer: Ann | Bank: Factory Bank | Instrument: Trellion 3 | "
                             "Type: Pad | Subtype: Airy | Mode: Single | Characteristics:  | User");
}
