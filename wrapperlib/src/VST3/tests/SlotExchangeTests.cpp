// Exchanging slots of the loading set with the live set, values carried over
// a background load, and the preferences mirror.

#include "wrapperlib/src/VST3/tests/HostStateTestSupport.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
constexpr std::int32_t kSlotInstrument = 36;
constexpr std::int32_t kOtherInstrument = 37;

// VST ids of kSlotInstrument: 0 kept, 1 compared, 2 mirrored when not at its
// default, 3 always mirrored.
void SlotInstruments()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    // Checking one instrument is enough, because both are registered in the same call.
    if (registry.HasInstrument(kSlotInstrument))
        return;
    registry.CreateInstrumentDesc(kSlotInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kSlotInstrument);
    Described(desc, "Kept", false, 0.0f);
    Described(desc, "Compared", false, 0.0f);
    Described(desc, "MirroredUnlessDefault", false, 0.2f, ParamFlags::kSavedInPrefFile | ParamFlags::kOptimizeSave);
    Described(desc, "Mirrored", false, 0.2f, ParamFlags::kSavedInPrefFile);
    // These lists hold descriptor indices without the slot's offset, so one description serves any
    // slot.
    desc.mKeepOnLoadParamIds = {0};
    desc.mCompareOnLoadParamIds = {1};
    // The entries hold descriptor addresses, so they are made once all four parameters have been
    // described.
    desc.mPrefFileParams = {{2, &desc.GetDescriptor(2)}, {3, &desc.GetDescriptor(3)}};

    registry.CreateInstrumentDesc(kOtherInstrument);
    InstrumentParamDesc& other = registry.GetInstrumentDesc(kOtherInstrument);
    // This instrument differs from the first in what an exchange can show: one VST parameter
    // against four, and a well-known internal parameter the first does not have.
    Described(other, "Split Mode", true, 0.0f);
    Described(other, "Only", false, 0.0f);
}

class SlotExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SlotInstruments();
        mController.MakeCollaborators();
    }

    // Fills a slot of the loading set directly, as a load would before the exchange. The slot, VST
    // container and reserved ids all come from the loading set, so the live set stays as it was;
    // the notifier is the one the live set uses too.
    void BuildLoading(std::uint32_t slot, std::int32_t instrument)
    {
        ParameterSet& set = mController.GetLoadingSet();
        // Held until the function returns, so the whole build happens under the set's write lock.
        const auto lock = set.WriteLock();
        const SlotBuildContext context{set.GetSlot(slot), set.GetVstParameters(), mController.GetParameterNotifier(),
                                       slot, true};
        BuildSlotParameters(context, set.GetReservedIds(), instrument);
    }

    // Finds a VST parameter by descriptor index in either set. Slot 0 keeps its parameters in the
    // set's container, where id and index are the same number; other slots own theirs in a list.
    // The index must exist, as the result of Find is dereferenced at once.
    static BaseParameter& Param(ParameterSet& set, std::uint32_t slot, std::uint32_t index)
    {
        if (slot == 0)
            return *set.GetVstParameters().Find(index);
        return *set.GetSlot(slot).mVstParameters.at(index);
    }

    StateController mController;
};

TEST_F(SlotExchangeTest, ExchangeSwapsParametersReservedIdsAndRegistrations)
{
    mController.BuildLiveSlot(1, kSlotInstrument);
    BuildLoading(1, kOtherInstrument);
    // Both sets have a parameter with this id, "Kept" in the live one and "Only" in the loading
    // one. The last argument of AddListener tells the registrations apart: true is the loading
    // side, false the live side.
    const std::uint32_t onlyId = kSlotParamIdStride + 0;
    RecordingListener loadingListener;
    mController.GetParameterNotifier().AddListener(onlyId, &loadingListener, true);
    const std::size_t splitMode = WellKnownIndexOf("Split Mode");
    // The live instrument has no "Split Mode", so finding its id after the exchange proves that
    // the reserved ids moved along with the parameters.
    ASSERT_FALSE(mController.GetWellKnownParamId(splitMode, 1));

    mController.GetLoadingSet().GetSlot(1).mMappingExchangePending = true;
    mController.ExchangeLoadedSlots(1, true);

    EXPECT_EQ(mController.GetLiveSet().GetSlot(1).mInstrumentId, kOtherInstrument);
    EXPECT_EQ(mController.GetLoadingSet().GetSlot(1).mInstrumentId, kSlotInstrument);
    // The counts 1 and 4 have changed places: the old live parameters are kept in the loading set,
    // not destroyed.
    EXPECT_EQ(mController.GetLiveSet().GetSlot(1).mVstParameters.size(), 1u);
    EXPECT_EQ(mController.GetLoadingSet().GetSlot(1).mVstParameters.size(), 4u);
    EXPECT_TRUE(mController.GetWellKnownParamId(splitMode, 1));
    EXPECT_FALSE(mController.GetLiveSet().GetSlot(1).mMappingExchangePending);
    // Added for the loading side, the registration is now found on the live side without the
    // listener having done anything.
    EXPECT_TRUE(mController.GetParameterNotifier().IsRegistered(onlyId, &loadingListener, false));
}

TEST_F(SlotExchangeTest, EditsDuringABackgroundLoadSurviveTheExchange)
{
    mController.BuildLiveSlot(0, kSlotInstrument);
    BuildLoading(0, kSlotInstrument);
    ParameterSet& live = mController.GetLiveSet();
    ParameterSet& loading = mController.GetLoadingSet();

    Param(live, 0, 0).SetValue(ParamValue(0.8f), ParamOrigin::kSilent, 0); // edited by the user meanwhile
    Param(live, 0, 1).SetValue(ParamValue(0.3f), ParamOrigin::kSilent, 0);
    // Setting a value marks it as pending even with the silent origin, as the assertion on the
    // loading set below shows. The live side is cleared by hand to stand for a value already dealt
    // with.
    Param(live, 0, 1).SetChangePending(false);
    Param(loading, 0, 1).SetValue(ParamValue(0.3f), ParamOrigin::kSilent, 0);
    ASSERT_TRUE(Param(loading, 0, 1).IsChangePending());

    // Index 0 is a kept parameter, so the live 0.8 replaces the loading set's default 0.0 and
    // stays pending. Index 1 is only compared: 0.3 equals 0.3, so its pending mark is dropped.
    // This has to come before the exchange, while both sets still hold their own values.
    mController.CarryOverValues(0);
    EXPECT_FALSE(Param(loading, 0, 1).IsChangePending()) << "unchanged compared value: nothing pending";
    EXPECT_EQ(Param(loading, 0, 0).GetValue().GetFloat(), 0.8f);
    EXPECT_TRUE(Param(loading, 0, 0).IsChangePending());

    mController.ExchangeLoadedSlots(0, true);
    EXPECT_FLOAT_EQ(static_cast<float>(mController.getParamNormalized(0)), 0.8f);
    // Four, not eight: the container is exchanged, not added to.
    EXPECT_EQ(mController.getParameterCount(), 4);
}

TEST_F(SlotExchangeTest, PreferencesMirrorSkipsDefaultsWhenAsked)
{
    mController.BuildLiveSlot(0, kSlotInstrument);
    // Without an index, the parameters listed for the preferences file are gone through. Both
    // stand at their default 0.2, but only index 2 has kOptimizeSave and is left out, so
    // "Mirrored" alone is stored.
    EXPECT_TRUE(mController.RefreshSlotParam(0, std::nullopt));
    // Bound by reference, so the size check further down sees the entry that the second refresh
    // adds.
    const auto& floats = mController.GetLiveSet().GetSlot(0).mPreferences.GetFloatPreferences();
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floats[0], std::make_pair(std::string("Mirrored"), 0.2f));

    EXPECT_TRUE(mController.RefreshSlotParam(0, 2u));
    EXPECT_EQ(floats.size(), 2u) << "one named parameter is always stored";
    EXPECT_TRUE(mController.RefreshSlotParam(1, std::nullopt)) << "an empty part mirrors nothing";

    std::string value;
    EXPECT_FALSE(mController.GetSlotStringValue("missing", value, 0));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
