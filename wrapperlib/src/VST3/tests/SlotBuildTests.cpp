// Building a slot's parameters from its instrument's descriptors.

#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
// A part instrument: two internal parameters (one reserved), three VST
// parameters, the last with a data default.
constexpr std::int32_t kPart = 21;
constexpr std::int32_t kOtherPart = 22;

// The instrument registry is one object for the whole process while the fixture is built anew for
// each test, so this runs many times but may describe an instrument just once. Descriptor order
// matters here: parameter ids are derived from it, and the tests below spell those ids out.
void MakePartInstruments()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    for (const std::int32_t id : {kPart, kOtherPart})
    {
        if (registry.HasInstrument(id))
            continue;
        registry.CreateInstrumentDesc(id);
        InstrumentParamDesc& desc = registry.GetInstrumentDesc(id);
        Described(desc, "a", true, 0.25f);
        Described(desc, "MIDI Assign", true, Bytes(6));
        Described(desc, "x", false, 0.75f);
        Described(desc, "Browse Preset", false, 0.5f);
        // Only kPart gets the data default. kOtherPart therefore has two VST parameters, the count
        // the slot 0 test expects from the host's view.
        if (id == kPart)
            Described(desc, "DataDefault", false, Bytes(4));
    }
}

class SlotBuildTest : public ::testing::Test
{
protected:
    void SetUp() override { MakePartInstruments(); }

    InstrumentSlot& Slot(std::uint32_t slot) { return mController.GetLiveSet().GetSlot(slot); }

    TestController mController;
};

TEST_F(SlotBuildTest, IdsFollowTheSlotAndTheDescriptorOrder)
{
    // The sink is in place before the build, so that a line logged while the parameters are being
    // made is counted too.
    Corvane::Test::CapturingLogSink log;
    mController.BuildLiveSlot(1, kPart);
    InstrumentSlot& slot = Slot(1);
    EXPECT_EQ(slot.mInstrumentId, kPart);
    ASSERT_EQ(slot.mInternalParameters.size(), 2u);
    ASSERT_EQ(slot.mVstParameters.size(), 3u);
    // An id is the slot times 1000000 plus the descriptor's index among its own kind, and internal
    // parameters also have the top bit set. "MIDI Assign" is internal index 1 in slot 1, hence
    // 0x80000000 + 1000001.
    EXPECT_EQ(slot.mInternalParameters[1].GetId(), 0x80000000u + 1000000u + 1u);
    EXPECT_EQ(slot.mVstParameters[2]->GetId(), 1000000u + 2u);
    EXPECT_EQ(slot.mInternalParameters[0].GetValue(), ParamValue(0.25f));
    EXPECT_EQ(slot.mInternalParameters[1].GetValue(), Bytes(6)) << "a data default is kept whole";
    EXPECT_FALSE(slot.mInternalParameters[1].IsChangePending());
    // The first argument is a position in the list of reserved names, not a descriptor index:
    // entry 2 leads to internal index 1, and VST entry 5 leads to "Browse Preset" at index 1.
    EXPECT_EQ(mController.GetReservedInternalParamId(2, 1), 0x80000000u + 1000000u + 1u);
    EXPECT_EQ(mController.GetReservedVstParamId(5, 1), 1000000u + 1u);

    // A data default gives the host value 0, logged once.
    EXPECT_EQ(slot.mVstParameters[2]->GetInfo().defaultNormalizedValue, 0.0);
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("GetFloat called on a ParamValue containing data.") !=
                                       std::string::npos;
                            }),
              1);
    EXPECT_FLOAT_EQ(static_cast<float>(slot.mVstParameters[0]->GetInfo().defaultNormalizedValue), 0.75f);
}

TEST_F(SlotBuildTest, Slot0VstParametersLiveInTheContainerTheHostReads)
{
    mController.BuildLiveSlot(0, kOtherPart);
    EXPECT_EQ(mController.getParameterCount(), 2);
    Steinberg::Vst::ParameterInfo info;
    ASSERT_EQ(mController.getParameterInfo(1, info), Steinberg::kResultOk);
    EXPECT_EQ(info.id, 1u);
    // Code that walks a slot's own VST list finds nothing for slot 0 and has to go to the shared
    // container instead.
    EXPECT_TRUE(Slot(0).mVstParameters.empty());
    EXPECT_EQ(mController.GetReservedVstParamId(5, 0), 1u);

    // Emptying slot 0 has to clear that container as well, or the host would go on listing
    // parameters of an instrument that is gone.
    mController.BuildLiveSlot(0, 0);
    EXPECT_EQ(mController.getParameterCount(), 0);
}

TEST_F(SlotBuildTest, SameInstrumentChangesNothing)
{
    mController.BuildLiveSlot(1, kPart);
    // The addresses are kept only to be compared: equal ones afterwards show that the second build
    // returned without replacing the objects.
    const InternalParam* internal = &Slot(1).mInternalParameters[0];
    const VstParam* vst = Slot(1).mVstParameters[0].get();
    // 0.1 differs from the default 0.75 of "x", so a rebuild that reset values would show.
    ASSERT_TRUE(mController.SetParamValue(1, 1000000u, 0.1f));
    mController.BuildLiveSlot(1, kPart);
    EXPECT_EQ(&Slot(1).mInternalParameters[0], internal);
    EXPECT_EQ(Slot(1).mVstParameters[0].get(), vst);
    EXPECT_EQ(mController.Value(1000000u), 0.1f);
}

TEST_F(SlotBuildTest, InstrumentZeroEmptiesTheSlotAndItsReservedIds)
{
    mController.BuildLiveSlot(1, kPart);
    mController.BuildLiveSlot(1, 0);
    EXPECT_EQ(Slot(1).mInstrumentId, 0);
    EXPECT_TRUE(Slot(1).mInternalParameters.empty());
    EXPECT_TRUE(Slot(1).mVstParameters.empty());
    // The lookup gives no id at all, rather than one that pointed into the removed instrument.
    EXPECT_FALSE(mController.GetReservedInternalParamId(2, 1));
    EXPECT_FALSE(mController.GetReservedVstParamId(5, 1));
}

TEST_F(SlotBuildTest, PartListenersForgetThatPartBeforeARebuild)
{
    mController.BuildLiveSlot(0, kOtherPart);
    mController.BuildLiveSlot(1, kPart);
    RecordingListener listener;
    ParameterNotifier& notifier = mController.GetParameterNotifier();
    notifier.AddListener(1000000u, &listener, false);
    notifier.AddListener(0u, &listener, false);

    mController.BuildLiveSlot(1, kOtherPart);
    // The registration is recorded on both sides, in the notifier and in the listener, and the two
    // must be cleared together.
    EXPECT_FALSE(notifier.IsRegistered(1000000u, &listener, false));
    EXPECT_EQ(listener.GetRegistrations().count(1000000u), 0u);
    // The slot-0 registration survives, so the listener still leaves it when destroyed.
    EXPECT_TRUE(notifier.IsRegistered(0u, &listener, false));
    EXPECT_EQ(listener.GetRegistrations().count(0u), 1u);

    // The new instrument's first VST parameter has the same id, 1000000, as the old one's. A
    // registration left behind would now report changes of an unrelated parameter.
    ASSERT_TRUE(mController.SetParamValue(2, 1000000u, 0.3f));
    EXPECT_TRUE(listener.mCalls.empty());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
