// The mapping manager's model and lifecycle: naming and ownership, Init,
// clearing a slot, Term, storing mappings and the selectors' listings.

#include "wrapperlib/src/Macros/MappingNames.h"
#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/PresetParamWrapper.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"

#include <cstring>

namespace Corvane::WrapperLib::Test
{
namespace
{

// One rule with one destination is enough for Init to find definitions, so the tests write it
// before they call Init, which reads it. Init builds slot 0's index, and the swap into service
// makes that index visible through GetSlot. The tests then change it through SetMapping, ClearSlot
// or ReleaseSlots and compare three views of one mapping: the value stored in the holder
// parameter, the family's destination list and the listeners registered for the ids. Cutoff then
// stands first in DefinitionNames, which tells this configuration apart from a later one.
constexpr const char* kOneDefinition = R"(<param name="Cutoff" dest_slot="current"><dest name="Cutoff"/></param>)";

TEST(MappingNames, StemsDropTheTrailingDigitsOnly)
{
    // Only the digit run at the very end goes: Macro1_Mapped12 loses 12 but keeps the 1 in its
    // middle. A name made of digits alone, such as 12, comes back whole instead of as an empty
    // stem.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Macro1_Mapped12", "Macro1_Mapped"}, {"Macro3", "Macro"}, {"Cutoff", "Cutoff"}, {"12", "12"}, {"", ""}};
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(GetNameStem(name), stem) << name;
}

TEST(MappingNames, ASourceOwnsTheHoldersOfItsNumberRangeInItsSlot)
{
    struct Case
    {
        // Number of consecutive holders the source owns, counted from the number in its first
        // holder's name.
        std::uint64_t count;
        // With -1 the source names no slot of its own. A value of 0 or more must equal the built
        // slot for a holder to be owned.
        std::int32_t sourceSlot;
        std::uint32_t builtSlot;
        std::string holder;
        bool owned;
    };
    // Amt2 with a count of 3 covers the numbers 2, 3 and 4, so Amt1 and Amt5 fall just outside on
    // either side. Amt has no number and Bmt3 has another stem, so neither is owned although
    // Bmt3's number is in range. With a count of 1 the range is Amt2 alone.
    const std::vector<Case> cases{
        {3, -1, 0, "Amt2", true},  {3, -1, 0, "Amt3", true},  {3, -1, 0, "Amt4", true},
        {3, -1, 0, "Amt5", false}, {3, -1, 0, "Amt1", false}, {3, -1, 0, "Amt", false},
        {3, -1, 0, "Bmt3", false}, {1, -1, 0, "Amt2", true},  {1, -1, 0, "Amt3", false},
        // A slot-0 source using slot 2's mappings while slot 1 is built, then slot 2.
        {3, 2, 1, "Amt2", false},  {3, 2, 2, "Amt3", true},
    };
    for (const Case& c : cases)
    {
        // The first holder is Amt2 in each case, so a range starts at 2 and not at 1. This catches
        // code that takes the count itself for the highest number.
        SourceInfo source;
        source.mMappingParam = "Amt2";
        source.mNbMapping = c.count;
        source.mSlot = c.sourceSlot;
        EXPECT_EQ(OwnsHolder(source, c.holder, c.builtSlot), c.owned)
            << c.holder << " of Amt2 x" << c.count << " (slot " << c.sourceSlot << ", built " << c.builtSlot << ")";
    }
}

TEST_F(MacroTest, InitIndexesSlotZerosMacrosNamesAndSourcesAndLeavesOutASourceWithoutDefinition)
{
    // The configuration must be on disk before Init, because Init reads it only then.
    WriteMapping(kOneDefinition);
    ASSERT_TRUE(Init());

    const MappingSlot& slot0 = Manager().GetSlot(0);
    EXPECT_EQ(slot0.mSlotIndex, 0u);
    EXPECT_EQ(slot0.mInstrumentType, kMacroInstrument);
    // The order is part of the contract: position k here belongs to position k in mMacroNameParams
    // and mMacroNames.
    EXPECT_EQ(slot0.mMacroParams,
              (std::vector<std::uint32_t>{Id("__Macro1"), Id("__Macro2"), Id("__Macro3"), Id("__Macro4")}));
    EXPECT_EQ(slot0.mMacroNameParams, (std::vector<std::uint32_t>{Id("Macro1_Name"), Id("Macro2_Name"),
                                                                   Id("Macro3_Name"), Id("Macro4_Name")}));
    // The list already has one empty entry per macro, so an index into mMacroParams is valid here
    // before a name has been set.
    EXPECT_EQ(slot0.mMacroNames, std::vector<std::string>(4));

    // The count is asserted first because at() throws on a missing key, which would hide the plain
    // failure message.
    ASSERT_EQ(slot0.mSources.count(Id("__Macro3")), 1u);
    const SourceInfo& macro = slot0.mSources.at(Id("__Macro3"));
    ASSERT_NE(macro.mDefinition, nullptr);
    EXPECT_EQ(macro.mDefinition->mName, "Macro3_Mapped");
    EXPECT_EQ(macro.mNbMapping, 3u);
    // A macro carries no slot of its own, which is the -1 case of the ownership rule.
    EXPECT_EQ(macro.mSlot, -1);
    // The selector list exists as soon as the source is indexed, before any selector has been
    // recorded.
    EXPECT_EQ(slot0.mSelectors.count(Id("__Macro3")), 1u);

    // A source whose definition can't be found gets no entry at all, so code walking mSources
    // doesn't meet this one with a null definition. The log line is what remains of it.
    EXPECT_EQ(slot0.mSources.count(Id("Orphan")), 0u);
    EXPECT_TRUE(Logged("Couldn't find parameter Nowhere in the list of mapped parameters for instrument " +
                       JuceCorvaneLib::GetInstrumentTypeName(kMacroInstrument) + "."));
    // The exchange swaps the two indexes, so the pending side is left with the empty one that was
    // in service before.
    EXPECT_TRUE(Manager().GetPendingSlot(0).mMacroParams.empty()) << "swapped into service";
}

TEST_F(MacroTest, ASecondInitChangesNothing)
{
    WriteMapping(kOneDefinition);
    ASSERT_TRUE(Init());
    const std::vector<std::string> before = DefinitionNames();
    ASSERT_EQ(before.front(), "Cutoff");

    // The file on disk now differs, so a second read would show up as Other in the definition
    // names.
    WriteMapping(R"(<param name="Other" dest_slot="x"><dest name="Drive"/></param>)");
    RecordingPresetManager other(mController.get(), &mController->GetPresetTarget());
    // The repeated call reports success but keeps the first preset manager, so a caller can't use
    // the result to learn whether its own manager was taken.
    EXPECT_TRUE(Manager().Init(&other, kMacroInstrument));
    EXPECT_EQ(DefinitionNames(), before);
    EXPECT_EQ(Manager().GetPresetManager(), &mController->Presets());
}

TEST_F(MacroTest, MacroCountsDisagreeingWithMacroEditedOrWithTheirNamesAreLogged)
{
    WriteMapping(kOneDefinition);
    const std::string countMessage = "There is 4 macro parameters, but there is 3 parameters to give the name of these "
                                     "macros. These numbers should be equal.";
    // The text holds a line break followed by the log's own prefix, because the second sentence is
    // logged as a continuation. Both parts must match exactly.
    const std::string editedMessage =
        "The parameter Macro Edited has 0 macros, but there are actually 4 macro parameters defined in the XML.\n"
        "[LOG] ## (A macro is a param with mappable=\"1\" and nb_mapping=\"X\", X > 1)";

    // Here the names are complete and only Macro Edited disagrees, so one message must appear and
    // the other must not. Each instrument gets a new controller because a second Init on the same
    // manager changes nothing.
    MakeController(kNoMacroEditedInstrument);
    Init(kNoMacroEditedInstrument);
    EXPECT_TRUE(LoggedContaining(editedMessage));
    EXPECT_FALSE(LoggedContaining(countMessage));

    // Without clearing, messages from the previous instrument could satisfy or spoil the checks
    // that follow.
    mLog.Clear();
    MakeController(kThreeNamesInstrument);
    Init(kThreeNamesInstrument);
    EXPECT_TRUE(Logged(countMessage));
    const auto& names = Manager().GetSlot(0).mMacroNameParams;
    // Three names for four macros still give four entries. The last is filled with kNoParamId,
    // which keeps the list aligned with mMacroParams.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[2], Id("Macro3_Name", 0, kThreeNamesInstrument));
    EXPECT_EQ(names[3], kNoParamId);

    mLog.Clear();
    MakeController(kUnnamedMacrosInstrument);
    Init(kUnnamedMacrosInstrument);
    // An instrument that names none of its macros is accepted without the count message: 0 names
    // is not treated as a mismatch, while 3 of 4 is.
    EXPECT_EQ(Manager().GetSlot(0).mMacroNameParams, std::vector<std::uint32_t>(4, kNoParamId));
    EXPECT_FALSE(LoggedContaining("parameters to give the name of these macros"));
    EXPECT_FALSE(LoggedContaining("Macro Edited has"));
}

TEST_F(MacroTest, NoSourceIsAnErrorOnlyForAnInstrumentThatDeclaresMappings)
{
    // The text is the same in both cases and only the level differs, so the checks include the
    // level in front of it.
    const std::string message = "InitMappableParameters : Couldn't find any mappable parameters.";
    // Without a configuration no source of the fixture finds its definition.
    ASSERT_TRUE(Init());
    EXPECT_TRUE(LoggedContaining("| error | " + message));

    mLog.Clear();
    // A new controller is needed for the second Init to have an effect.
    MakeController(kMacroInstrument);
    // This type declares no mappings, so finding no source is expected and is reported as
    // information. Init returns true for both instruments.
    constexpr std::int32_t kInstrumentWithoutMappings = 7;
    ASSERT_TRUE(Init(kInstrumentWithoutMappings));
    EXPECT_TRUE(LoggedContaining("| info | " + message));
    EXPECT_FALSE(LoggedContaining("| error | " + message));
}

/** Slot 0's macro 1 with two mappings, and slot 1 in service with a watched
    destination, a listened holder and a selector. */
class ClearSlotTest : public MacroTest
{
protected:
    void SetUp() override
    {
        MacroTest::SetUp();
        WriteMapping(kOneDefinition);
        ASSERT_TRUE(Init());
        ParamMappingMgr& manager = Manager();
        MappingFamily& family = ParamMappingMgrTestAccess::Slot(manager, 0).mFamilies["Macro1_Mapped"];
        // The three lists run in parallel. Position 0 is Macro1_Mapped1 leading into slot 1, and
        // position 1 is Macro1_Mapped2 leading to slot 0's own Resonance, so clearing slot 1 has
        // one position to unmap and one to leave alone.
        family.mHolders = {Id("Macro1_Mapped1"), Id("Macro1_Mapped2")};
        family.mSources = {Id("__Macro1"), Id("__Macro1")};
        family.mDestinations = {Id("Cutoff", 1), Id("Resonance")};
        // The macro families store whole ids.
        Store("Macro1_Mapped1", Id("Cutoff", 1));
        // The stored values repeat what mDestinations says, since the tests check the holder
        // parameter and the list separately after clearing.
        Store("Macro1_Mapped2", Id("Resonance"));

        MappingSlot& slot1 = ParamMappingMgrTestAccess::Slot(manager, 1);
        // The subscript creates an empty family, so that the later check for an empty map proves
        // something was removed.
        slot1.mFamilies["Macro1_Mapped"];
        slot1.mMacroParams = {Id("__Macro1", 1)};
        slot1.mSelectors[Id("__Macro1", 1)] = {&mSelector};
        Watch(slot1, Id("Drive", 1));
        slot1.mHolders[Id("Macro2_Mapped1", 1)] = HolderInfo{"Macro2_Mapped", 0, 1, 1};
        // Registered like a holder in service, so that clearing has a registration to remove
        // besides the index entry.
        mController->RegisterController(Id("Macro2_Mapped1", 1), &manager);
        // Slot 0 watches a destination in slot 1 and one of its own.
        Watch(ParamMappingMgrTestAccess::Slot(manager, 0), Id("Resonance", 1));
        Watch(ParamMappingMgrTestAccess::Slot(manager, 0), Id("Drive"));

        // Added after both Store calls, so the setup's own writes are not recorded and the tests
        // count only what clearing causes.
        mController->GetParameterNotifier().AddListener(Id("Macro1_Mapped1"), &mHolderListener, false);
    }

    // Writes the destination id as the four raw bytes of a signed integer, the form
    // ReadHolderValue gives back, where -1 stands for no mapping.
    void Store(const std::string& holder, std::uint32_t destination)
    {
        const auto stored = static_cast<std::int32_t>(destination);
        ParamValue value;
        value.SetData(&stored, sizeof(stored));
        mController->SetParamValue(1, Id(holder), value);
    }
    // A watched id lives in three places: the slot's set, the manager's base values and the
    // notifier. Clearing has to undo all three, which is why the tests check the set, HasBase and
    // Listens separately.
    void Watch(MappingSlot& slot, std::uint32_t id)
    {
        slot.mWatched.insert(id);
        ParamMappingMgrTestAccess::BaseValues(Manager()).emplace_back(id, 0.5f);
        mController->RegisterController(id, &Manager());
    }
    // Asks for the manager's own registration, so another listener on the same id doesn't count.
    bool Listens(std::uint32_t id) { return mController->GetParameterNotifier().IsRegistered(id, &Manager(), false); }
    bool HasBase(std::uint32_t id)
    {
        // The base values are a list of pairs and not a map, so the id has to be searched for.
        for (const auto& [baseId, value] : Manager().GetBaseValues())
            if (baseId == id)
                return true;
        return false;
    }

    RecordingSelector mSelector;
    RecordingListener mHolderListener;
};

TEST_F(ClearSlotTest, ClearingAPartUnmapsWhatLeadsIntoItAndForgetsItsIndex)
{
    // Starting from 0 makes the later value of 1 attributable to the clearing alone.
    ASSERT_EQ(Manager().GetMappingsChanged(), 0);
    // With false as the second argument, only positions that lead into the cleared slot are
    // unmapped.
    ASSERT_TRUE(Manager().ClearSlot(1, false));

    EXPECT_EQ(Manager().ReadHolderValue(Id("Macro1_Mapped1")), -1);
    // The holder is written exactly once, and listeners hear of it with origin 2.
    ASSERT_EQ(mHolderListener.mCalls.size(), 1u);
    EXPECT_EQ(mHolderListener.mCalls[0].mOrigin, 2u);
    EXPECT_EQ(Manager().GetMappingsChanged(), 1);
    const MappingFamily& family = Manager().GetSlot(0).mFamilies.at("Macro1_Mapped");
    // The position is set to kNoParamId and not erased. Erasing it would shift Resonance to
    // position 0 and break the match with mHolders and mSources.
    EXPECT_EQ(family.mDestinations, (std::vector<std::uint32_t>{kNoParamId, Id("Resonance")}));
    EXPECT_EQ(Manager().ReadHolderValue(Id("Macro1_Mapped2")), static_cast<std::int32_t>(Id("Resonance")));

    const MappingSlot& slot1 = Manager().GetSlot(1);
    EXPECT_TRUE(slot1.mFamilies.empty());
    EXPECT_TRUE(slot1.mMacroParams.empty());
    EXPECT_TRUE(slot1.mWatched.empty());
    EXPECT_TRUE(slot1.mHolders.empty());
    EXPECT_EQ(slot1.mSelectors.count(Id("__Macro1", 1)), 1u) << "selectors stay";
    // The selector is told once, with an empty text, so its display no longer shows a mapping that
    // is gone.
    EXPECT_EQ(mSelector.mTexts, std::vector<std::string>{""});
    // Resonance of slot 1 was watched by slot 0, so the clearing has to follow the id's slot and
    // not just the cleared slot's own set.
    for (const std::uint32_t id : {Id("Drive", 1), Id("Macro2_Mapped1", 1), Id("Resonance", 1)})
        EXPECT_FALSE(Listens(id)) << id;
    EXPECT_FALSE(HasBase(Id("Drive", 1)));
    EXPECT_FALSE(HasBase(Id("Resonance", 1)));

    // Slot 0 loses the id that lies in slot 1 and keeps its own Drive, with listener and base
    // value intact.
    EXPECT_EQ(Manager().GetSlot(0).mWatched, std::set<std::uint32_t>{Id("Drive")});
    EXPECT_TRUE(Listens(Id("Drive")));
    EXPECT_TRUE(HasBase(Id("Drive")));
}

TEST_F(ClearSlotTest, ReleasingMacroDestinationsUnmapsEverySlotZeroMacroPosition)
{
    // With true as the second argument, Macro1_Mapped2 is unmapped too, although it leads to slot
    // 0 and the same call with false leaves it alone.
    ASSERT_TRUE(Manager().ClearSlot(1, true));
    EXPECT_EQ(Manager().ReadHolderValue(Id("Macro1_Mapped1")), -1);
    EXPECT_EQ(Manager().ReadHolderValue(Id("Macro1_Mapped2")), -1);
}

TEST_F(MacroTest, TermReleasesTheReservedParametersAndInitRunsAgain)
{
    WriteMapping(kOneDefinition);
    ASSERT_TRUE(Init());
    const std::uint32_t edited = *mController->GetWellKnownParamId(
        FindNameIndex(kWellKnownParamNames, "Macro Edited"), 0);
    ParameterNotifier& notifier = mController->GetParameterNotifier();
    // Establishes that Init registered the manager, since the check after the release would
    // otherwise pass without anything having been released.
    ASSERT_TRUE(notifier.IsRegistered(edited, &Manager(), false));

    // Drops the registrations and the preset manager, but the definitions already read stay in
    // memory.
    Manager().ReleaseSlots();
    EXPECT_FALSE(notifier.IsRegistered(edited, &Manager(), false));
    EXPECT_EQ(Manager().GetPresetManager(), nullptr);

    // Binding again restores the listener and the preset manager without going through the
    // configuration file.
    EXPECT_TRUE(Manager().BindToPresetManager(mController->Presets(), kMacroInstrument));
    EXPECT_TRUE(notifier.IsRegistered(edited, &Manager(), false));
    EXPECT_EQ(Manager().GetPresetManager(), &mController->Presets());
    EXPECT_EQ(DefinitionNames().front(), "Cutoff");
    EXPECT_EQ(DefinitionNames().size(), 5u) << "the configuration is not read twice";
}

TEST_F(MacroTest, AStoredMappingMarksTheMappingsEditedSoPresetsKeepTheirMacroParameters)
{
    WriteMapping(kOneDefinition);
    ASSERT_TRUE(Init());
    // The callback supplies an empty preset, so a value found in the result comes from the live
    // parameters.
    PresetParamWrapper writer(mController->GetPresetTarget(), [] { return JuceCorvaneLib::PresetData(); });
    ASSERT_FALSE(mController->GetPresetTarget().AreTargetMappingsEdited());
    // While the mappings are unedited, the macro parameter is left out of the saved preset.
    EXPECT_EQ(writer.GetPresetDataWithLiveValues({}, 0, JuceCorvaneLib::ParamSelection::kPreset).floatValues.count("MacroShape"), 0u);

    // kAnySlot takes the id as it is, without a slot check or conversion, and a null family is
    // allowed: then only the holder is written and the edited mark set.
    Manager().SetMapping(Id("Macro1_Mapped1"), MappingDefinition::kAnySlot, Id("Cutoff"), nullptr);

    EXPECT_TRUE(mController->GetPresetTarget().AreTargetMappingsEdited());
    const JuceCorvaneLib::PresetData saved = writer.GetPresetDataWithLiveValues({}, 0, JuceCorvaneLib::ParamSelection::kPreset);
    ASSERT_EQ(saved.floatValues.count("MacroShape"), 1u);
    EXPECT_FLOAT_EQ(saved.floatValues.at("MacroShape"), 0.3f);
    EXPECT_EQ(Manager().ReadHolderValue(Id("Macro1_Mapped1")), static_cast<std::int32_t>(Id("Cutoff")));
}

TEST_F(MacroTest, SetMappingStoresSlotRelativeIdsAndRefusesAnotherSlotsDestination)
{
    WriteMapping(kOneDefinition);
    ASSERT_TRUE(Init());
    // The family is a local one, which shows that SetMapping updates the family it is handed and
    // needs no entry in the manager's index.
    MappingFamily family;
    family.mHolders = {Id("Macro2_Mapped1", 1), Id("Macro2_Mapped2", 1)};
    family.mDestinations = {kNoParamId, kNoParamId};

    // No position is passed, so it follows from the holder: Macro2_Mapped2 is second in mHolders,
    // and entry 1 of mDestinations changes.
    Manager().SetMapping(Id("Macro2_Mapped2", 1), 1, Id("Drive", 1), &family);
    // The holder stores the id relative to slot 1, which equals slot 0's id for Drive, while
    // mDestinations keeps the whole id. Code that reads one must not compare it directly with the
    // other.
    EXPECT_EQ(Manager().ReadHolderValue(Id("Macro2_Mapped2", 1)), static_cast<std::int32_t>(Id("Drive")));
    EXPECT_EQ(family.mDestinations, (std::vector<std::uint32_t>{kNoParamId, Id("Drive", 1)}));

    // Two strides above slot 0's id lies in slot 2, so a mapping meant for slot 1 can't reach it.
    const std::uint32_t otherSlot = Id("Drive") + 2 * kSlotParamIdStride;
    Manager().SetMapping(Id("Macro2_Mapped1", 1), 1, otherSlot, &family, 0);
    EXPECT_TRUE(Logged("Can't set mapping: paramid " + std::to_string(otherSlot) + " doesn't belong to slot 1"));
    // The refusal comes before any write: list and holder both still say unmapped.
    EXPECT_EQ(family.mDestinations[0], kNoParamId);
    EXPECT_EQ(Manager().ReadHolderValue(Id("Macro2_Mapped1", 1)), -1);
}

TEST_F(MacroTest, SelectorsAreListedUnderTheirSourceAndRemovedEveryTime)
{
    WriteMapping(kOneDefinition);
    ASSERT_TRUE(Init());
    RecordingSelector selector;
    RecordingSelector other;
    Manager().RecordParamSelector("__Macro2", &selector);
    Manager().RecordParamSelector("__Macro2", &other);
    // The same selector is recorded a second time on purpose. Recording doesn't filter duplicates,
    // hence the size of 3 below.
    Manager().RecordParamSelector("__Macro2", &selector);
    Manager().RecordParamSelector("Cutoff", &selector); // no source: not listed
    ASSERT_EQ(Manager().GetSlot(0).mSelectors.at(Id("__Macro2")).size(), 3u);
    EXPECT_EQ(Manager().GetSlot(0).mSelectors.count(Id("Cutoff")), 0u);

    // One call removes both entries of this selector, so the number of unregister calls needn't
    // match the number of recordings.
    Manager().UnregisterParamSelector("__Macro2", &selector);
    EXPECT_EQ(Manager().GetSlot(0).mSelectors.at(Id("__Macro2")), std::vector<IMappingSelector*>{&other});

    // A name without a parameter id is logged and leaves the existing lists as they were.
    Manager().UnregisterParamSelector("X", &other);
    EXPECT_TRUE(Logged("ParamMappingMgr::RecordParamSelector : No ParamId found for parameter: X"));
    EXPECT_EQ(Manager().GetSlot(0).mSelectors.at(Id("__Macro2")).size(), 1u);
}

TEST_F(MacroTest, ASlotExchangePutsTheIndexBuiltForTheLoadedInstrumentInService)
{
    WriteMapping(kOneDefinition);
    // Calls the manager directly, because the fixture's Init also puts slot 0 in service, and that
    // step is under test here.
    ASSERT_TRUE(Manager().Init(&mController->Presets(), kMacroInstrument));
    mController->ExchangeLoadedSlots(0, false);
    EXPECT_TRUE(Manager().GetSlot(0).mMacroParams.empty()) << "no index was built for the exchange";

    // The flag tells the exchange that an index is waiting. Without it the exchange leaves the
    // mapping index alone, and with it the exchange swaps the index in and clears the flag.
    mController->GetLiveSet().GetSlot(0).mMappingExchangePending = true;
    mController->ExchangeLoadedSlots(0, false);
    EXPECT_EQ(Manager().GetSlot(0).mMacroParams.size(), 4u);
    EXPECT_FALSE(mController->GetLiveSet().GetSlot(0).mMappingExchangePending);
}

TEST_F(MacroTest, WatchedIdsOfTheCurrentSlotAndReloadsCountAsWatched)
{
    WriteMapping(kOneDefinition);
    ASSERT_TRUE(Init());
    // The ids are put into the sets directly, so the result depends on the lookup alone and not on
    // how a destination comes to be watched.
    ParamMappingMgrTestAccess::Slot(Manager(), 0).mWatched.insert(Id("Drive"));
    ParamMappingMgrTestAccess::Slot(Manager(), 1).mWatched.insert(Id("Cutoff", 1));
    EXPECT_TRUE(Manager().IsWatchedOrReloading(Id("Drive")));
    EXPECT_FALSE(Manager().IsWatchedOrReloading(Id("Cutoff", 1))) << "slot 1 is not the current slot";
    // Cutoff is watched in slot 1 only. Its slot 0 id is a different id and must not match.
    EXPECT_FALSE(Manager().IsWatchedOrReloading(Id("Cutoff")));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
