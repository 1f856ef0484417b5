// Default macro names and mappings, repairing macro mappings, mapping by
// names, the map-assign source and the listing of a slot's mappings.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include <algorithm>

namespace Corvane::WrapperLib::Test
{
namespace
{

using DefaultsTest = LiveMappingTest;

// Passing no index names every macro that has no mapping; macro 2 is mapped first, so its entry
// stays empty. The four macros have the indices 0 to 3, which makes 4 the first one refused.
TEST_F(DefaultsTest, DefaultMacrosNameTheUnmappedMacrosAndRefuseAnIndexBeyondThem)
{
    Map("__Macro2", "Drive");
    ASSERT_TRUE(Manager().GenerateDefaultMacros(0, std::nullopt));
    const std::vector<std::string>& names = Manager().GetSlot(0).mMacroNames;
    EXPECT_EQ(names, (std::vector<std::string>{"Brightness", "", "Time", "Movement"}))
        << "a macro mapped in slot 0 keeps its name";
    // Generating names for a slot must neither switch the current slot nor touch a mapping that
    // exists.
    EXPECT_EQ(Manager().GetCurrentSlot(), 0);
    EXPECT_EQ(Holder("Macro2_Mapped1"), static_cast<std::int32_t>(Id("Drive")));

    EXPECT_FALSE(Manager().GenerateDefaultMacros(1, 4));
    EXPECT_TRUE(Logged("Trying to generate macro at 4"));
}

TEST_F(DefaultsTest, AMacroMappingWithItsRangeOutOfBoundsIsMadeAgain)
{
    // Set before the repair runs, because the checks below look for the messages it logs.
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kDebug);
    Set("Cutoff", 0.5f);
    Map("__Macro1", "Cutoff");
    // Origin 8 starts no propagation, so the minimum of -0.2 stays as written and the destination
    // does not move before the repair sees it.
    mController->SetParamValue(8, Id("Macro1_Min1"), ParamValue(-0.2f));
    EXPECT_TRUE(Manager().RepairMacroMappings(0, 0));
    EXPECT_TRUE(Logged("Unmap - remap parameter at idx 0"));
    EXPECT_EQ(Holder("Macro1_Mapped1"), static_cast<std::int32_t>(Id("Cutoff")));
    EXPECT_GE(Value("Macro1_Min1"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.5f);
    EXPECT_FALSE(LoggedContaining("Invalid fix changing value"));

    // The result tells whether anything was repaired. A second run finds the range within bounds
    // and must leave the mapping alone.
    EXPECT_FALSE(Manager().RepairMacroMappings(0, 0));
    EXPECT_TRUE(Logged("No changes."));
}

TEST_F(DefaultsTest, MappingByNamesFollowsSingleMappingsAndUnmapsForAnUnknownName)
{
    EXPECT_TRUE(Manager().MapByNames("Knob", "Drive", 0, 0));
    EXPECT_EQ(Holder("Knob_Mapped1"), static_cast<std::int32_t>(Id("Drive")));

    // Relay has exactly one destination, so mapping Knob to Relay goes on to that destination, and
    // Knob ends up holding Resonance, not Relay.
    Map("Relay", "Resonance");
    EXPECT_TRUE(Manager().MapByNames("Knob", "Relay", 0, 1));
    EXPECT_EQ(Holder("Knob_Mapped1"), static_cast<std::int32_t>(Id("Resonance")));

    // An unknown destination name fails and also removes the mapping Knob had. A caller cannot
    // take false to mean that nothing changed.
    EXPECT_FALSE(Manager().MapByNames("Knob", "Nothing", 0, 0));
    EXPECT_EQ(Holder("Knob_Mapped1"), -1);
    EXPECT_FALSE(Manager().MapByNames("Nobody", "Drive", 0, 0));
    EXPECT_FALSE(Manager().MapByNames("__Macro1", "Macro2_Amount1", 0, 0)) << "not an ordinary parameter";
    EXPECT_EQ(Holder("Macro1_Mapped1"), -1);
}

TEST_F(DefaultsTest, TheMapAssignSourceIsTheSingleSourceItselfAndItsTargetIsShown)
{
    Map("Knob", "Drive");
    EXPECT_EQ(Manager().SelectMapAssignSource(Id("Knob")), Id("Knob"));
    // The target's id is kept in a float parameter, so the expected id is cast the same way. -1
    // stands for no target.
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), static_cast<float>(Id("Drive")));
    EXPECT_EQ(Manager().SelectMapAssignSource(Id("__Macro1")), kNoParamId) << "a macro has more mappings";
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), -1.0f);
}

TEST_F(DefaultsTest, AMacroHoldingAnInternalParameterIsFound)
{
    // Mapping indices count from 0 and holder names from 1, so index 1 is Macro1_Mapped2.
    Map("__Macro1", "Cutoff", 1);
    EXPECT_FALSE(Manager().HasMappingToInternalParam()) << "host-visible destinations only";
    // A holder keeps the destination's id as 32-bit data: bit 31 marks an internal parameter.
    const std::int32_t internal = static_cast<std::int32_t>(*GetParamIdFromName(kMacroInstrument, "VST3_CtrlAllSoundsOff"));
    // An id with bit 31 set is negative as a signed number. It must also differ from -1, which
    // marks an empty holder.
    ASSERT_LT(internal, -1);
    ParamValue held;
    // Written as four raw bytes because a float has only 24 bits of precision and would lose the
    // low bits of such an id.
    held.SetData(&internal, sizeof(internal));
    mController->SetParamValue(2, Id("Macro1_Mapped2"), held);
    ASSERT_EQ(Holder("Macro1_Mapped2"), internal);
    EXPECT_TRUE(Manager().HasMappingToInternalParam());
}

TEST_F(DefaultsTest, TheSlotListingGivesEveryHolderWithItsStoredDestination)
{
    Map("__Macro1", "Cutoff", 1);
    const std::vector<ParamMappingMgr::SlotMappingRow> rows = Manager().ListSlotMappings();
    // A source has several rows, so a row is identified by its source together with its zero-based
    // index.
    const auto row = std::find_if(rows.begin(), rows.end(), [this](const ParamMappingMgr::SlotMappingRow& r) {
        return r.mSource == Id("__Macro1") && r.mIndex == 1;
    });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->mDestination, Id("Cutoff"));
    EXPECT_EQ(row->mSecondDestination, kNoParamId);
    // Macro 1 has three holders and only one is mapped, yet all three are listed. Readers of the
    // list have to expect rows without a destination.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [this](const ParamMappingMgr::SlotMappingRow& r) { return r.mSource == Id("__Macro1"); }),
              3);
}

} // namespace
} // namespace Corvane::WrapperLib::Test

namespace Corvane::WrapperLib::Test
{
namespace
{

using NamesTest = LiveMappingTest;

// The name comes from the last parameter of the chain: Knob leads to Relay and Relay to Drive, so
// Knob shows "Drive". A chain without an end has no name, and the lookup must still return.
TEST_F(NamesTest, AForwardingSourceIsNamedAfterTheEndOfItsChain)
{
    EXPECT_EQ(Manager().GetDisplayName(Id("Knob"), true), "") << "mapped to nothing";
    Map("Knob", "Relay");
    Map("Relay", "Drive");
    EXPECT_EQ(Manager().GetDisplayName(Id("Knob"), true), "Drive");
    EXPECT_EQ(Manager().GetDisplayName(kNoParamId, true), "");

    Map("Relay", "Knob"); // a cycle ends too
    EXPECT_EQ(Manager().GetDisplayName(Id("Knob"), true), "");
}

TEST_F(NamesTest, AMacroIsNamedByItsNameParameter)
{
    // Until the name parameter holds a text, the macro shows its own parameter name.
    EXPECT_EQ(Manager().GetDisplayName(Id("__Macro1"), false), "__Macro1");
    const std::string bright = "Bright";
    ParamValue text;
    text.SetData(bright.data(), bright.size());
    mController->SetParamValue(2, Id("Macro1_Name"), text);
    EXPECT_EQ(Manager().GetDisplayName(Id("__Macro1"), false), "Bright");
}

TEST_F(NamesTest, SelectorsShowWhatTheirSourceMapsTo)
{
    RecordingSelector selector;
    // The manager keeps this pointer and calls the selector whenever the mapping of Knob changes,
    // so recording has to come before the first Map.
    Manager().RecordParamSelector("Knob", &selector);
    Map("Knob", "Drive");
    ASSERT_FALSE(selector.mTexts.empty());
    EXPECT_EQ(selector.mTexts.back(), "Drive");
    Map("Knob", "");
    EXPECT_EQ(selector.mTexts.back(), "");
    // The selector is a local object, so it has to be taken out before it goes out of scope, or
    // the manager would keep a dangling pointer.
    Manager().UnregisterParamSelector("Knob", &selector);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
