// Building a slot's mapping index from its instrument, and loading a slot's
// mappings after a preset load: ids of older versions, stored ids checked,
// default macros.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

// Checks a slot's mapping index in two stages: built from an instrument into the pending slot,
// then used to load the ids stored in a live slot's holder parameters. The build tests run Init,
// then InitializeSlot, and read GetPendingSlot; a swap is needed only where live content is
// compared. The load tests set the current preset, write a raw id into a holder, call
// LoadCurrentSlot and read the same holder back, so the holder is both input and result.
class SlotBuildTest : public MacroTest
{
protected:
    /** Init over the instrument, then the slot's index built from another one. */
    void Build(std::int32_t builtFrom, const std::string& mapping = kLiveDefinitions)
    {
        WriteMapping(mapping);
        ASSERT_TRUE(Manager().Init(&mController->Presets(), kMacroInstrument));
        // The slot's type stays kMacroInstrument; only the instrument the index is built from
        // varies.
        Manager().InitializeSlot(0, kMacroInstrument, builtFrom);
    }
    /** The failure's text without the place it was raised. */
    std::string BuildError(std::int32_t builtFrom, const std::string& mapping = kLiveDefinitions)
    {
        try
        {
            Build(builtFrom, mapping);
        }
        catch (const CException& e)
        {
            // Looked at while the exception is handled: a build that throws must leave the pending
            // slot without families, even those it could have finished.
            EXPECT_TRUE(Manager().GetPendingSlot(0).mFamilies.empty()) << "nothing half built";
            const std::string what = e.what();
            // The place follows the text in parentheses, so the cut is at the first "(". Without
            // one, find gives npos and the whole text is kept.
            return what.substr(0, what.find('('));
        }
        // Makes a missing exception show up as a text mismatch. A failed ASSERT in Build only
        // leaves Build, so that case ends here too, with its failure already recorded.
        return "built";
    }
};

TEST_F(SlotBuildTest, CurveParametersGoToStepsThenXThenYAndEveryListHasAPlacePerHolder)
{
    Build(kMacroInstrument);
    const MappingFamily& family = Manager().GetPendingSlot(0).mFamilies.at("Macro1_Mapped");
    EXPECT_EQ(family.mHolders, (std::vector<std::uint32_t>{Id("Macro1_Mapped1"), Id("Macro1_Mapped2"),
                                                            Id("Macro1_Mapped3")}));
    EXPECT_EQ(family.mSources, std::vector<std::uint32_t>(3, Id("__Macro1")));
    // The instrument has two amounts for three holders. The third place is filled with kNoParamId,
    // so one index means the same mapping in every list.
    EXPECT_EQ(family.mAmounts, (std::vector<std::uint32_t>{Id("Macro1_Amount1"), Id("Macro1_Amount2"), kNoParamId}));
    EXPECT_EQ(family.mMinParams, (std::vector<std::uint32_t>{Id("Macro1_Min1"), kNoParamId, kNoParamId}));
    EXPECT_EQ(family.mMaxParams, (std::vector<std::uint32_t>{Id("Macro1_Max1"), kNoParamId, kNoParamId}));
    EXPECT_EQ(family.mBaseValueParams, (std::vector<std::uint32_t>{Id("Macro1_Base1"), kNoParamId, kNoParamId}));
    EXPECT_EQ(family.mTotalValueParams, (std::vector<std::uint32_t>{Id("Macro1_Total1"), kNoParamId, kNoParamId}));
    ASSERT_EQ(family.mCurves.size(), 3u);
    // Only the first two mappings have curves. Envelope names count from 1 and points from 0:
    // mapping 0 has Macro1_Env1_Steps with Macro1_Env1_X0 to X3 and Y0 to Y3.
    for (std::size_t mapping = 0; mapping < 2; ++mapping)
    {
        const MappingCurveRef& curve = family.mCurves[mapping];
        const std::string stem = "Macro1_Env" + std::to_string(mapping + 1) + "_";
        EXPECT_EQ(curve.mStepsParam, Id(stem + "Steps"));
        EXPECT_EQ(curve.mSteps, 4u);
        for (std::size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(curve.mXParams.at(i), Id(stem + "X" + std::to_string(i)));
            EXPECT_EQ(curve.mYParams.at(i), Id(stem + "Y" + std::to_string(i)));
        }
    }
    EXPECT_EQ(family.mCurves[2].mStepsParam, kNoParamId);
    // The number of points comes from the instrument: two here, four for Macro1.
    EXPECT_EQ(Manager().GetPendingSlot(0).mFamilies.at("Macro2_Mapped").mCurves[0].mXParams.size(), 2u);
}

TEST_F(SlotBuildTest, FamiliesThatCannotBeBuiltFailTheBuildWithTheirReason)
{
    // This mapping has a rule for Cutoff only, and the build fails on the family Knob_Mapped,
    // which has none.
    EXPECT_EQ(BuildError(kMacroInstrument, R"(<param name="Cutoff" dest_slot="current"><dest name="Cutoff"/></param>)"),
              "Can't find mapping family Knob_Mapped");
    MakeController(kMacroInstrument);
    EXPECT_EQ(BuildError(kCurveWithoutAmountInstrument), "Inconsistency between macro amount and envelopes size");
    MakeController(kMacroInstrument);
    EXPECT_EQ(BuildError(kLongCurveInstrument), "Curve of mapping family Macro3_Mapped has more than 32 points");
}

TEST_F(SlotBuildTest, SlotZeroWithoutInstrumentTypeIsBuiltAsTypeTwoAndSlotsBeyondTwoAreRefused)
{
    WriteMapping(kLiveDefinitions);
    ASSERT_TRUE(Manager().Init(&mController->Presets(), kMacroInstrument));
    EXPECT_TRUE(Manager().InitializeSlot(0, 0, kMacroInstrument));
    EXPECT_EQ(Manager().GetPendingSlot(0).mInstrumentType, 2);
    EXPECT_FALSE(Manager().InitializeSlot(3, kMacroInstrument, kMacroInstrument));
}

TEST_F(SlotBuildTest, APartTakesTheMainSlotsHardwareRangeParameters)
{
    Build(kMacroInstrument);
    // Slot 0 must be live before the part is built: the hardware range parameters are compared
    // with GetSlot(0), not with the pending slot.
    Manager().SwapSlot(0);
    ASSERT_TRUE(Manager().InitializeSlot(1, kMacroInstrument, kMacroInstrument));
    const MappingSlot& part = Manager().GetPendingSlot(1);
    EXPECT_EQ(part.mFamilies.at("__HW_Mapped__").mTotalValueParams,
              Manager().GetSlot(0).mFamilies.at("__HW_Mapped__").mTotalValueParams);
    // Unlike the hardware range, the macro holders are the part's own, with ids of slot 1.
    EXPECT_EQ(part.mFamilies.at("Macro1_Mapped").mHolders.front(), Id("Macro1_Mapped1", 1));
    EXPECT_EQ(part.mMacroParams.size(), 4u);
}

/** Slot 0 in service, "Knob" mapping into slot 0 by index; the current
    preset is set per case. */
class SlotLoadTest : public LiveMappingTest
{
protected:
    std::string MappingBody() const override
    {
        return std::string(R"(<param name="Knob_Mapped" dest_slot="0"><dest name="Drive"/></param>)"
                           R"(<param name="Relay_Mapped" dest_slot="current"><dest name="Drive"/></param>)") +
               mDefaultMacros;
    }
    // Writes the id as the four raw bytes of a signed value, bypassing any check of whether it
    // names a parameter.
    void Store(const std::string& holder, std::uint32_t stored)
    {
        const auto value = static_cast<std::int32_t>(stored);
        ParamValue bytes;
        bytes.SetData(&value, sizeof(value));
        mController->SetParamValue(1, Id(holder), bytes);
    }
    void SetPreset(bool multi, const std::string& version, bool converted = false, std::uint32_t part1 = 0,
                   std::uint32_t part2 = 0)
    {
        JuceCorvaneLib::PresetData preset;
        preset.id.instrumentType = kMacroInstrument;
        preset.id.mode = multi ? JuceCorvaneLib::PresetDataId::kModeMulti : JuceCorvaneLib::PresetDataId::kModeSingle;
        preset.id.convertedToMulti = converted;
        // An empty version leaves the key out altogether. The cases below expect such a multi
        // preset to be converted like one of 5.1.9.
        if (!version.empty())
            preset.id.SetMetadata(JuceCorvaneLib::PresetDataId::kPresetPlayerLastVersionKey, version);
        preset.id.SetPartInstrument(1, part1);
        preset.id.SetPartInstrument(2, part2);
        mController->Presets().SetCurrentPreset(preset);
    }
    void Load(bool reloadMacros = false)
    {
        Manager().LoadCurrentSlot(2, false, reloadMacros, false, 0, std::nullopt);
    }
    // Holder reads a signed value; the cast turns -1 into 4294967295, so it can be compared with
    // unsigned ids.
    std::uint32_t Stored(const std::string& holder) { return static_cast<std::uint32_t>(Holder(holder)); }

    // Appended to the mapping by MappingBody; empty unless a test fills it and runs SetUp again.
    std::string mDefaultMacros;
};

TEST_F(SlotLoadTest, IdsOfOlderMultiPresetsAreConvertedByVersionAndPartType)
{
    mController->BuildLiveSlot(2, kMacroInstrument);
    const std::uint32_t macro1Part1 = Id("__Macro1", 1, kLegacyPart22Instrument);
    const std::uint32_t macro1Part2 = Id("__Macro1", 2, kLegacyMacroIndexInstrument);
    const std::uint32_t internalIndex143 = (2'000'000u + 143u) | kInternalParamBit;
    struct Case
    {
        const char* name;
        bool multi;
        std::string version;
        bool converted;
        std::uint32_t part1;
        std::uint32_t part2;
        std::string holder;
        std::uint32_t stored;
        std::uint32_t expected;
    };
    // Cases sit on both sides of each limit. 60'002 becomes Drive of part 1 at 5.1.9, while at
    // 5.2.0 a stored 2 gives Drive of slot 0. The type 77 conversion still applies at 5.8.4 and no
    // longer at 5.8.5. The part type cases use a macro family, which the general conversion leaves
    // alone.
    const std::vector<Case> cases{
        {"old numbering", true, "", false, 0, 0, "Knob_Mapped1", 60'002, Id("Drive", 1)},
        // Not converted, an old id names nothing: unmapped.
        {"converted from single", true, "", true, 0, 0, "Knob_Mapped1", 60'002, kNoParamId},
        {"single preset", false, "", false, 0, 0, "Knob_Mapped1", 60'002, kNoParamId},
        {"5.1.9", true, "5.1.9", false, 0, 0, "Knob_Mapped1", 60'002, Id("Drive", 1)},
        {"5.2.0", true, "5.2.0", false, 0, 0, "Knob_Mapped1", 2, Id("Drive")},
        {"macro family keeps whole ids", true, "", false, 0, 0, "Macro1_Mapped1", 60'002, kNoParamId},
        {"part 1 of type 22", true, "", false, 22, 0, "Macro1_Mapped1", 1'001'181, macro1Part1 + 1},
        {"part 2 of type 77, 5.8.4", true, "5.8.4", false, 0, 77, "Macro1_Mapped1", internalIndex143,
         macro1Part2 + 1},
        {"part 2 of type 77, 5.8.5", true, "5.8.5", false, 0, 77, "Macro1_Mapped1", internalIndex143, kNoParamId},
    };
    // The cases share one manager, so each sets its preset and overwrites the holder before Load;
    // nothing from the case before decides the result.
    for (const Case& c : cases)
    {
        SetPreset(c.multi, c.version, c.converted, c.part1, c.part2);
        Store(c.holder, c.stored);
        Load();
        EXPECT_EQ(Stored(c.holder), c.expected) << c.name;
    }
    // An unconverted id that names nothing of slot 0 was logged and unmapped.
    EXPECT_TRUE(Logged("Incorrect mapped id 60002 on slot 0 mapping_family Knob_Mapped idx 0"));
}

TEST_F(SlotLoadTest, StoredIdsThatNameNoOrdinaryParameterAreLoggedAndUnmapped)
{
    SetPreset(false, "");
    const std::uint32_t midiAssign = *mController->GetReservedInternalParamId(
        FindNameIndex(kReservedInternalParamNames, "MIDI Assign"), 0);
    // Existing is not enough for a destination: the reserved "MIDI Assign" and another macro's
    // amount are refused just like 3'000'000. The log text contains the id, so an earlier round's
    // entry can't satisfy a later one.
    for (const std::uint32_t stored : {3'000'000u, midiAssign, Id("Macro2_Amount1")})
    {
        Store("Macro1_Mapped1", stored);
        Load();
        EXPECT_EQ(Holder("Macro1_Mapped1"), -1) << stored;
        EXPECT_TRUE(Logged("Incorrect mapped id " + std::to_string(stored) +
                           " on slot 0 mapping_family Macro1_Mapped idx 0"))
            << stored;
    }
}

TEST_F(SlotLoadTest, AStoredMappingComesBackWithItsValueAndModulation)
{
    SetPreset(false, "");
    Store("Macro1_Mapped1", Id("Cutoff"));
    // Set before Load, so a load that recalculated the destination from the macro would be
    // noticed.
    Set("Cutoff", 0.7f);
    Load();
    MappingEntryList list;
    Manager().CollectMappingsForDestination(Id("Cutoff"), list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.7f) << "loading keeps the preset's value";
    // The step is relative to the macro's present value, so the edit is a real change.
    Edit("__Macro1", Value("__Macro1") + 0.1f);
    EXPECT_NE(Value("Cutoff"), 0.7f) << "and the macro moves it";
}

TEST_F(SlotLoadTest, DefaultMacrosRefillTheirMappingsAndAnEmptyFirstRuleClearsTheMacro)
{
    // Macros One and Two both claim Cutoff to force the conflict; Three has an empty destination
    // name, which asks for clearing.
    mDefaultMacros = R"(<defaultmappingmacro name="m"><macro name="One"><dest name="Cutoff"/></macro>)"
                     R"(<macro name="Two"><dest name="Cutoff"/></macro><macro name="Three"><dest name=""/></macro>)"
                     R"(</defaultmappingmacro>)";
    // The fixture's first SetUp ran with mDefaultMacros still empty. It runs again before the
    // preset and the holders are set, so that the mapping contains the macros.
    LiveMappingTest::SetUp();
    SetPreset(false, "");
    // Macro 3 gets both a value and a mapping, so that clearing can be seen in each; the Relay
    // mapping is the counterpart that must survive.
    Set("__Macro3", 0.8f);
    Store("Macro3_Mapped1", Id("Drive"));
    Store("Relay_Mapped1", Id("Resonance"));
    Load(true);

    EXPECT_EQ(Holder("Macro1_Mapped1"), -1) << "the older of two mappings of one destination goes";
    EXPECT_EQ(Holder("Macro2_Mapped1"), static_cast<std::int32_t>(Id("Cutoff")));
    EXPECT_TRUE(Logged("Safety handling of parameters shared between multiple macros - should never happen"));
    EXPECT_EQ(Holder("Macro3_Mapped1"), -1);
    EXPECT_FLOAT_EQ(Value("__Macro3"), 0.0f);
    EXPECT_EQ(Holder("Relay_Mapped1"), static_cast<std::int32_t>(Id("Resonance"))) << "not a macro: kept";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
