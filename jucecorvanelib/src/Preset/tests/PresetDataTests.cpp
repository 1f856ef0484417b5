/*
 * Checks how preset records change between a plain single-instrument form and a multi form, where
 * parameter keys gain a _Slot1_ or _Slot2_ prefix and the children list holds the identity of the
 * parts. Inputs mostly come from MakeSingle and MakeTwoParts, and many checks compare whole maps
 * or records, so a leftover key fails them just as a wrong value does. Refused conversions must
 * return false and leave the record equal to a copy taken beforehand. The update registry and the
 * log are shared by the process, so the fixture resets both after a test, while its sink lets the
 * tests look for logged messages.
 */
#include "jucecorvanelib/src/Preset/CompatibilityUpdates.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::CapturingLogSink;

namespace
{
using FloatMap = std::map<std::string, float>;
using StringMap = std::map<std::string, std::string>;

PresetData MakeSingle(const std::string& name, std::uint32_t type)
{
    PresetData record;
    record.id.name = name;
    record.id.pack = "Bank";
    record.id.instrumentType = type;
    record.id.instrumentVersion = "3.0.0";
    record.id.SetType("Pad");
    record.floatValues = {{"Cutoff", 0.25f}, {"__Macro1_Value", 0.5f}};
    // The explicit length of 2 keeps the zero byte. Built from the literal alone, the string would
    // end at that byte and the tests would no longer cover binary data in string values.
    record.stringValues = {{"__Macro1_Name", "Bright"}, {"Data", std::string("\0\1", 2)}};
    return record;
}

/** Part 1 holds "One" (type 2), part 2 holds "Two" (type 7). */
PresetData MakeTwoParts()
{
    // The order matters: converting first turns the type 2 record into a multi with one child, and
    // the next call then adds the second single as child two.
    PresetData record = MakeSingle("One", 2);
    // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
    // function that returns a record.
    EXPECT_TRUE(record.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti));
    EXPECT_TRUE(record.ReplaceOmnirackSlotWithPluginSingle(MakeSingle("Two", 7), 2));
    // A key without a slot prefix belongs to neither part.
    // RemoveSlotAndCopyPartTouchOnlyTheirPrefixes relies on it to show that shared values survive.
    record.floatValues["Global"] = 1.0f;
    return record;
}

class PresetDataTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Registered steps can hold references to a test's local variables, as the lambdas that
        // push into calls do. Steps left behind would run in a later test against variables that
        // are gone.
        CompatibilityUpdateRegistry::GetInstance().Clear();
        CLog::DestroyInstance();
    }

    // As a fixture member the sink is destroyed after TearDown has run, so it still exists when
    // the log instance is torn down.
    CapturingLogSink mSink;
};
} // namespace

TEST_F(PresetDataTest, SingleToPartAndBackGivesTheSamePreset)
{
    for (int part : {1, 2})
    {
        SCOPED_TRACE(part);
        const PresetData single = MakeSingle("Lead", 2);
        PresetData record = single;
        ASSERT_TRUE(record.ConvertPresetToOmnirackSlot(part, PresetDataId::kModeMulti));
        EXPECT_EQ(record.id.instrumentType, 60u);
        EXPECT_EQ(record.id.mode, PresetDataId::kModeMulti);
        EXPECT_EQ(record.id.name, "Lead");
        EXPECT_EQ(record.GetPartInstrument(part), 2u);
        EXPECT_EQ(record.id.GetPartVersion(part), "3.0.0");
        // Children are indexed by part minus one, so placing the preset in part 2 also needs an
        // empty child for part 1: one child for part 1, two for part 2.
        EXPECT_EQ(record.children.size(), static_cast<std::size_t>(part));
        const std::string prefix = GetSlotPrefix(part);
        // The prefix is put in front of the full key, including its own underscores:
        // "__Macro1_Value" in part 2 becomes "_Slot2___Macro1_Value". Comparing the whole map also
        // shows that the unprefixed keys are gone.
        EXPECT_EQ(record.floatValues, (FloatMap{{prefix + "Cutoff", 0.25f}, {prefix + "__Macro1_Value", 0.5f}}));

        ASSERT_TRUE(record.ConvertOmnirackSlotToPluginSingle(part, PresetDataId::kModeMulti));
        // Full equality requires the way back to strip the prefix and to restore type, mode,
        // metadata and child list, not just the values.
        EXPECT_EQ(record, single);
    }
}

TEST_F(PresetDataTest, FillingPartTwoKeepsPartOne)
{
    PresetData record = MakeSingle("One", 2);
    ASSERT_TRUE(record.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti));
    // Taken before part 2 is filled, so the comparison below covers the whole identity of part 1.
    const PresetData partOneOnly = record;
    ASSERT_TRUE(record.ReplaceOmnirackSlotWithPluginSingle(MakeSingle("Two", 7), 2));

    EXPECT_EQ(record.children[0], partOneOnly.children[0]);
    EXPECT_EQ(record.floatValues.at("_Slot1_Cutoff"), 0.25f);
    EXPECT_EQ(record.stringValues.at("_Slot1___Macro1_Name"), "Bright");
    EXPECT_EQ(record.GetParts(), (std::vector<std::uint32_t>{2, 7}));
    // GetInstrumentTypes puts the record's own type, 60, in front of the part types, whereas
    // GetParts lists the parts alone.
    EXPECT_EQ(record.GetInstrumentTypes(), (std::vector<std::uint32_t>{60, 2, 7}));
    EXPECT_TRUE(record.id.IsTwoPart());

    // Extraction works in place and drops the other part, so both extractions start from their own
    // copy of the two-part record.
    PresetData partOne = record;
    ASSERT_TRUE(partOne.ConvertOmnirackSlotToPluginSingle(1, PresetDataId::kModeMulti));
    EXPECT_EQ(partOne, MakeSingle("One", 2));
    PresetData partTwo = record;
    ASSERT_TRUE(partTwo.ConvertOmnirackSlotToPluginSingle(2, PresetDataId::kModeMulti));
    EXPECT_EQ(partTwo, MakeSingle("Two", 7));
}

TEST_F(PresetDataTest, MultiPartRecordsAreNotConvertedAgain)
{
    PresetData record = MakeTwoParts();
    const PresetData before = record;
    // The record already has type 60, so even the valid part 1 is refused. The next call also
    // names a part that does not exist.
    EXPECT_FALSE(record.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti));
    EXPECT_FALSE(record.ConvertPresetToOmnirackSlot(3, PresetDataId::kModeMulti));
    // The source handed over here is itself a two-part record, and a slot can take just a single
    // instrument.
    EXPECT_FALSE(record.ReplaceOmnirackSlotWithPluginSingle(before, 2));
    EXPECT_EQ(record, before);
}

TEST_F(PresetDataTest, ExtractionRefusalsChangeNothing)
{
    PresetData oneChild = MakeSingle("One", 2);
    ASSERT_TRUE(oneChild.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti));
    struct Case
    {
        const char* label;
        PresetData record;
        int part;
        std::int32_t mode;
    };
    // The rows fail for different reasons: the record has no slots, part 2 needs a second child
    // where there is one, the requested mode is not multi, and part 3 is out of range.
    const std::vector<Case> cases{
        {"single instrument", MakeSingle("Single", 2), 1, PresetDataId::kModeMulti},
        {"part 2 with one child", oneChild, 2, PresetDataId::kModeMulti},
        {"part 2 in single mode", MakeTwoParts(), 2, PresetDataId::kModeSingle},
        {"part 3", MakeTwoParts(), 3, PresetDataId::kModeMulti},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        PresetData record = c.record;
        EXPECT_FALSE(record.ConvertOmnirackSlotToPluginSingle(c.part, c.mode));
        EXPECT_EQ(record, c.record);
        EXPECT_TRUE(mSink.Contains("Trying to extract slot " + std::to_string(c.part)));
        // Two rows ask for slot 2 and expect the same message. Without clearing, the text logged
        // for the first would satisfy the check for the second.
        mSink.Clear();
    }
}

TEST_F(PresetDataTest, RemoveSlotAndCopyPartTouchOnlyTheirPrefixes)
{
    PresetData removed = MakeTwoParts();
    ASSERT_TRUE(removed.RemoveSlot(1));
    EXPECT_EQ(removed.floatValues,
              (FloatMap{{"Global", 1.0f}, {"_Slot2_Cutoff", 0.25f}, {"_Slot2___Macro1_Value", 0.5f}}));
    EXPECT_EQ(removed.stringValues.count("_Slot1___Macro1_Name"), 0u);
    EXPECT_EQ(removed.stringValues.count("_Slot2___Macro1_Name"), 1u);
    // Removing part 1 blanks its entry instead of erasing it, so "Two" stays at index 1 and is
    // still part 2. Erasing the child would shift it into part 1.
    EXPECT_EQ(removed.GetParts(), (std::vector<std::uint32_t>{0, 7}));
    EXPECT_EQ(removed.children[0], PresetDataId());
    EXPECT_EQ(removed.children[1].name, "Two");
    EXPECT_FALSE(removed.id.IsTwoPart());

    PresetData copied = MakeTwoParts();
    // This key has no counterpart in part 1. It must be gone after the copy, which shows that the
    // target's values are replaced and not merged.
    copied.floatValues["_Slot2_OnlyInTwo"] = 0.75f;
    ASSERT_TRUE(copied.ConvertPresetChildXToChildY(1, 2));
    EXPECT_EQ(copied.floatValues, (FloatMap{{"Global", 1.0f},
                                            {"_Slot1_Cutoff", 0.25f},
                                            {"_Slot1___Macro1_Value", 0.5f},
                                            {"_Slot2_Cutoff", 0.25f},
                                            {"_Slot2___Macro1_Value", 0.5f}}));
    EXPECT_EQ(copied.children[1], copied.children[0]);
    EXPECT_EQ(copied.GetParts(), (std::vector<std::uint32_t>{2, 2}));

    PresetData single = MakeSingle("Single", 2);
    // A type 2 record has no slots, so both operations are refused.
    EXPECT_FALSE(single.RemoveSlot(1));
    EXPECT_FALSE(single.ConvertPresetChildXToChildY(1, 2));
}

TEST_F(PresetDataTest, ChildPrefixAndLabel)
{
    using Result = std::pair<std::string, std::string>;
    // A pair of two empty strings, the answer for a part that has no prefix.
    const Result none;
    struct Case
    {
        std::uint32_t type;
        int part;
        Result expected;
    };
    // Types 1, 50 and 60 have slot prefixes and type 2 has none. Part 0 stands for the whole
    // record, so it gets no prefix with any type listed here.
    const Case cases[] = {
        {1, 0, none},   {1, 1, {"_Slot1_", "Part 1"}},  {1, 2, {"_Slot2_", "Part 2"}},
        {50, 0, none},  {50, 1, {"_Slot1_", "Part 1"}}, {50, 2, {"_Slot2_", "Part 2"}},
        {60, 0, none},  {60, 1, {"_Slot1_", "Part 1"}}, {60, 2, {"_Slot2_", "Part 2"}},
        {2, 0, none},   {2, 1, none},                   {2, 2, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetChildPrefixAndLabel(c.part, c.type), c.expected) << c.type << " " << c.part;
}

TEST_F(PresetDataTest, MakePresetForSave)
{
    PresetDataId saved;
    saved.name = "Saved";
    saved.pack = "User bank";

    const PresetData current = MakeSingle("Current", 2);
    // The test sets no type on saved, so the 2 expected below comes from the current record or
    // from the last argument, which agree here. Name and values have distinct sources: the name
    // from saved, the values from current.
    const PresetData whole = MakePresetForSave(saved, current, 0, 2);
    EXPECT_EQ(whole.id.name, "Saved");
    EXPECT_EQ(whole.id.instrumentType, 2u);
    EXPECT_EQ(whole.floatValues, current.floatValues);

    const PresetData part = MakePresetForSave(saved, current, 2, 2);
    EXPECT_EQ(part.id.instrumentType, 60u);
    EXPECT_EQ(part.id.mode, PresetDataId::kModeMulti);
    // An ASSERT, because the next lines index the second child and would read past the end of a
    // shorter list.
    ASSERT_EQ(part.children.size(), 2u);
    EXPECT_EQ(part.children[1].name, "Saved");
    EXPECT_EQ(part.children[1].instrumentType, 2u);
    EXPECT_EQ(part.GetPartInstrument(2), 2u);
    // Part 1 is just the empty place in front of part 2, so its instrument reads as 0.
    EXPECT_EQ(part.GetPartInstrument(1), 0u);
    EXPECT_EQ(part.floatValues.at("_Slot2_Cutoff"), 0.25f);
}

TEST_F(PresetDataTest, Macros)
{
    PresetData record = MakeTwoParts();
    // Macro 2 of part 1 gets three kinds of entry: a value, a mapping whose key lacks the double
    // underscore, and a name among the strings. The unprefixed key on part 0 is the control that
    // must survive.
    record.floatValues["_Slot1___Macro2_Amount"] = 0.1f;
    record.floatValues["_Slot1_Macro2_Mapped3"] = 0.2f;
    record.floatValues["__Macro2_Amount"] = 0.3f;
    record.stringValues["_Slot1___Macro2_Name"] = "two";
    record.stringValues["_Slot1___Macro1_Name"] = "one";

    // Macro indices count from zero while the keys count from one. Index 1 below therefore removes
    // Macro2 entries, and index 4 would mean a fifth macro, so it is refused.
    EXPECT_FALSE(record.RemoveMacrosParameters(1, 4));
    EXPECT_TRUE(mSink.Contains("Cannot remove macro at index 4"));
    ASSERT_TRUE(record.RemoveMacrosParameters(1, 1));
    EXPECT_EQ(record.floatValues.count("_Slot1___Macro2_Amount"), 0u);
    EXPECT_EQ(record.floatValues.count("_Slot1_Macro2_Mapped3"), 0u);
    EXPECT_EQ(record.stringValues.count("_Slot1___Macro2_Name"), 0u);
    EXPECT_EQ(record.floatValues.count("__Macro2_Amount"), 1u);     // part 0
    EXPECT_EQ(record.stringValues.count("_Slot1___Macro1_Name"), 1u); // macro 1
    // Without an index the call clears the part's macros in general, yet leaves its ordinary
    // parameters such as Cutoff.
    ASSERT_TRUE(record.RemoveMacrosParameters(2));
    EXPECT_EQ(record.floatValues.count("_Slot2___Macro1_Value"), 0u);
    EXPECT_EQ(record.floatValues.count("_Slot2_Cutoff"), 1u);

    // The main part of this multi record is part 1.
    record.stringValues.clear();
    ASSERT_TRUE(record.SetDefaultMacroNames());
    EXPECT_EQ(record.stringValues, (StringMap{{"_Slot1___Macro1_Name", "Brightness"},
                                              {"_Slot1___Macro2_Name", "Timbre"},
                                              {"_Slot1___Macro3_Name", "Time"},
                                              {"_Slot1___Macro4_Name", "Movement"}}));

    PresetData single = MakeSingle("Single", 2);
    single.stringValues = {{"__Macro1_Name", "fx"}, {"__Macro2_Name", "bRIGHT"}, {"__Macro3_Name", ""}};
    // With an index just that macro gets its default: 3 writes "Movement" to Macro4, and the empty
    // Macro3 name stays empty.
    ASSERT_TRUE(single.SetDefaultMacroNames(3));
    ASSERT_TRUE(single.FormatMacroNames());
    EXPECT_EQ(single.stringValues, (StringMap{{"__Macro1_Name", "FX"},
                                              {"__Macro2_Name", "Bright"},
                                              {"__Macro3_Name", ""},
                                              {"__Macro4_Name", "Movement"}}));
}

TEST_F(PresetDataTest, RemovingParametersAndReservedState)
{
    PresetData record = MakeSingle("Single", 2);
    record.stringValues["__STATE__RESERVED__MIDICONFIG"] = "<xml/>";
    record.stringValues["_Slot1___STATE__RESERVED__PL"] = "list";
    EXPECT_TRUE(record.RemoveReservedStateParameters());
    // The result tells whether something was removed. The first call took both the plain and the
    // slot-prefixed entry, so nothing is left for the second.
    EXPECT_FALSE(record.RemoveReservedStateParameters());
    EXPECT_EQ(record.stringValues.size(), 2u);

    // One hit is enough for true, so the unknown "Missing" does no harm. The next call returns
    // false because Cutoff is already gone.
    EXPECT_TRUE(record.RemoveParameters({"Cutoff", "Missing"}, {"Data"}));
    EXPECT_FALSE(record.RemoveParameters({"Cutoff"}, {"Missing"}));
    EXPECT_EQ(record.floatValues, (FloatMap{{"__Macro1_Value", 0.5f}}));
    EXPECT_EQ(record.stringValues, (StringMap{{"__Macro1_Name", "Bright"}}));
}

TEST_F(PresetDataTest, PartQueries)
{
    const PresetData record = MakeTwoParts();
    // Part 0 reads the record's own type. An unknown part gives 0 and a logged error, so a caller
    // cannot tell it from an empty part by the value alone.
    EXPECT_EQ(record.GetPartInstrument(0), 60u);
    EXPECT_EQ(record.GetPartInstrument(2), 7u);
    EXPECT_EQ(record.GetPartInstrument(3), 0u);
    EXPECT_TRUE(mSink.Contains("| preset | error | GetPartInstrument: no part 3"));
    EXPECT_EQ(record.GetMainInstrument(), std::make_pair(2u, 1));

    PresetData onlyTwo = record;
    // The child list is left as it was. The main instrument still moves to part 2, so it follows
    // the part numbers in the identity and not the children.
    onlyTwo.id.SetPartInstrument(1, 0);
    EXPECT_EQ(onlyTwo.GetMainInstrument(), std::make_pair(7u, 2));
    EXPECT_EQ(MakeSingle("Single", 2).GetMainInstrument(), std::make_pair(2u, 0));
    EXPECT_TRUE(MakeSingle("Single", 2).GetParts().empty());

    // Variations: a type without a table entry has the single variation 0.
    PresetData single = MakeSingle("Single", 2);
    // A new record does not yet hold a valid variation, not even 0. ComputeVariationIndex has to
    // run first.
    EXPECT_FALSE(single.IsVariationValid(0));
    single.ComputeVariationIndex();
    EXPECT_EQ(single.id.variationIndex, 0);
    EXPECT_TRUE(single.IsVariationValid(0));
    EXPECT_FALSE(single.IsVariationValid(1));
    PresetData multi = record;
    ASSERT_TRUE(multi.RecomputeVariation(2));
    EXPECT_TRUE(multi.IsVariationValid(2));
}

TEST_F(PresetDataTest, TwoPartTest)
{
    struct Case
    {
        std::int32_t mode;
        std::uint32_t type;
        std::uint32_t part1;
        std::uint32_t part2;
        bool twoParts;
    };
    // Two parts need mode 1 or 2, type 1 or 60, and a nonzero instrument in both parts. The row
    // {1, 60, 2, 0} fails on its empty second part alone, and type 50 fails although it has slot
    // prefixes.
    const Case cases[] = {
        {1, 60, 2, 7, true}, {1, 1, 2, 7, true},   {2, 60, 2, 7, true},  {0, 60, 2, 7, false},
        {1, 50, 2, 7, false}, {1, 2, 2, 7, false}, {1, 60, 2, 0, false}, {1, 60, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        PresetDataId id;
        id.mode = c.mode;
        id.instrumentType = c.type;
        id.SetPartInstrument(1, c.part1);
        id.SetPartInstrument(2, c.part2);
        EXPECT_EQ(id.IsTwoPart(), c.twoParts) << c.mode << " " << c.type << " " << c.part1 << " " << c.part2;
    }
    PresetDataId garbage;
    // Part instruments are stored as text in the metadata. Text that is not a number reads as 0,
    // the same as an empty part.
    garbage.metadata["InstrumentPart1"] = "seven";
    EXPECT_EQ(garbage.GetPartInstrument(1), 0u);
}

TEST_F(PresetDataTest, CompatibilityUpdatesRunInVersionOrderOnTheRecordAndEachPart)
{
    std::vector<std::string> calls;
    auto& registry = CompatibilityUpdateRegistry::GetInstance();
    auto parameters = [&](const std::string& label) {
        // The label is captured by value because it is a parameter that ends with the outer call.
        // The list is captured by reference so that the test sees what the steps append.
        return [&calls, label](PresetData&, const std::string& prefix) { calls.push_back(label + "@" + prefix); };
    };
    // Registered out of order on purpose. Steps must run by version, and the two for 1.5.0 must
    // keep the order in which they were added.
    registry.Add(CompatibilityUpdate::ForParameters("3.0.0", parameters("3.0")));
    registry.Add(CompatibilityUpdate::ForParameters("1.5.0", parameters("1.5")));
    registry.Add(
        CompatibilityUpdate::ForIdentity("2.0.0", [&](PresetDataId& id) { calls.push_back("id 2.0 " + id.name); }));
    registry.Add(CompatibilityUpdate::ForParameters("1.5.0", parameters("1.5 second")));

    PresetData record = MakeTwoParts();
    record.id.name = "Record";
    record.id.version = "1.5.0"; // steps at or below it are skipped
    record.children[0].version = "1.0.0";
    record.children[1].version = "3.0.0";
    record.ApplyCompatibilityUpdates();

    // The record at 1.5.0 runs 2.0 and 3.0 with an empty prefix. Part 1 at 1.0.0 then runs all
    // four steps with its slot prefix, and part 2 at 3.0.0 runs none.
    EXPECT_EQ(calls, (std::vector<std::string>{"id 2.0 Record", "3.0@", "1.5@_Slot1_", "1.5 second@_Slot1_",
                                               "id 2.0 One", "3.0@_Slot1_"}));

    calls.clear();
    PresetDataId identity;
    identity.name = "Identity";
    registry.ApplyToIdentity(identity); // an empty version is older than every step
    // The three parameter steps are missing from the list because an identity on its own has no
    // parameters to change.
    EXPECT_EQ(calls, (std::vector<std::string>{"id 2.0 Identity"}));
}

TEST_F(PresetDataTest, PresetPlayerStamp)
{
    PresetDataId player;
    StampPresetPlayerVersion(60, player, true);
    EXPECT_EQ(player.GetMetadata("ORVersionLast"), "3.0.0");
    EXPECT_EQ(player.GetMetadata("ORVersionFirst"), "3.0.0");

    PresetDataId older;
    // An existing first version is kept and just the last one is updated. With neither present, as
    // above, both get the same value.
    older.metadata["ORVersionFirst"] = "1.0.0";
    StampPresetPlayerVersion(60, older, true);
    EXPECT_EQ(older.GetMetadata("ORVersionFirst"), "1.0.0");
    EXPECT_EQ(older.GetMetadata("ORVersionLast"), "3.0.0");

    PresetDataId instrument;
    StampPresetPlayerVersion(2, instrument, true);
    EXPECT_TRUE(instrument.metadata.empty());
}

TEST_F(PresetDataTest, CopyAndMoveKeepEveryMember)
{
    PresetData record = MakeTwoParts();
    record.childLists = {{record.children[0]}};
    record.SetRestoredFromHostState(true);
    record.id.runtimeVersion = "2.0.0";
    record.id.convertedToMulti = true;

    // Copied before the move, since the source's contents cannot be relied on afterwards.
    const PresetData copy = record;
    EXPECT_EQ(copy, record);
    PresetData moved = std::move(record);
    EXPECT_EQ(moved, copy);
    // Asked for separately, so the check holds whether or not operator== compares this flag.
    EXPECT_TRUE(moved.IsRestoredFromHostState());

    const PresetData fromIdentity(copy.id);
    EXPECT_EQ(fromIdentity.id, copy.id);
    EXPECT_TRUE(fromIdentity.floatValues.empty());
    EXPECT_TRUE(fromIdentity.children.empty());
}
