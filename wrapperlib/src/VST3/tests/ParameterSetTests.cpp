/*
 * Checks how a controller turns parameter ids into parameters, values and reserved ids. The
 * fixture fills two slots of the live set and the tests then ask by id: the top bit picks the
 * internal parameters, the rest divided by 1000000 gives the slot, and the remainder is the index
 * in it. An index that misses inside a filled slot leaves one message in the capturing sink, which
 * the tests count, while other absent ids stay quiet. Later tests change the slots after filling,
 * to see which answers follow the change.
 */
#include "wrapperlib/src/VST3/tests/ControllerTestSupport.h"

#include "basictools/log/CLog.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{
// Counts matches that do not overlap, as the search goes on behind the last match: "aa" in "aaaa"
// gives 2. The part must not be empty, because its length is the step forward.
std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A controller whose live set holds the main fixture instrument in slot 0 and
// the part instrument in slot 1.
class ParameterSetLookups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillSlot(controller, controller.GetLiveSet(), 0, kMainInstrument);
        FillSlot(controller, controller.GetLiveSet(), 1, kPartInstrument);
    }

    // Counts captured entries, not printed lines: a message together with all its "[LOG] ## "
    // values is a single entry, so one failed lookup adds 1.
    long NotFoundMessages() const
    {
        long count = 0;
        for (const std::string& line : log.Lines())
            count += line.find("Param not found (wrong id) ") != std::string::npos ? 1 : 0;
        return count;
    }

    BaseController controller;
    // Exists before SetUp runs, so a message caused by filling the slots would be counted as well;
    // the expected 0 covers that too.
    Corvane::Test::CapturingLogSink log;
};
} // namespace

TEST_F(ParameterSetLookups, IdsSelectSlotKindAndIndex)
{
    // 999999 / 1000000 = 0, so this is the last id of slot 0. The slot is worked out even though
    // the slot has no parameter at that index.
    EXPECT_EQ(SlotData::For(999999, controller.GetLiveSet(), nullptr, false).mSlotId, 0u);
    EXPECT_EQ(controller.GetParam(1)->GetName(), "MPE_PitchBend_0");

    const BaseParameter* slot1Vst = controller.GetParam(1000000);
    ASSERT_NE(slot1Vst, nullptr);
    EXPECT_EQ(slot1Vst->GetName(), "x");
    // Comparing addresses shows that the id leads to the slot's own object and not to a copy.
    EXPECT_EQ(slot1Vst, controller.GetLiveSet().GetSlot(1).mVstParameters[0].get());

    EXPECT_EQ(controller.GetParam(0x80000000u)->GetName(), "__Mapped__0");
    // The top bit plus 1000000 is index 0 of slot 1's internal parameters; 1000004 below is index
    // 4, the last of its 5.
    EXPECT_EQ(controller.GetParam(0x80000000u + 1000000)->GetName(), "a");
    EXPECT_EQ(controller.GetInternalParam(0x80000000u + 1000004)->GetName(), "e");
    EXPECT_EQ(NotFoundMessages(), 0);
}

TEST_F(ParameterSetLookups, InternalIndexBeyondItsSlotIsAbsentWithOneMessage)
{
    // Slot 0 has 3 internal parameters, slot 1 has 5: index 3 of slot 0
    // must not reach into slot 1.
    EXPECT_EQ(controller.GetParam(0x80000000u + 3), nullptr);
    // The search below keeps the last match, so it finds the right message just when there is
    // exactly one.
    ASSERT_EQ(NotFoundMessages(), 1);
    std::string message;
    for (const std::string& line : log.Lines())
        if (line.find("Param not found (wrong id) ") != std::string::npos)
            message = line;
    EXPECT_EQ(CountOf(message, "[LOG] ## "), 6u);
    // 0x80000000 is 2147483648, and index 3 makes it 2147483651. With a size of 3 the valid
    // indexes end at 2.
    EXPECT_NE(message.find("[LOG] ## inParamId = 2147483651"), std::string::npos);
    EXPECT_NE(message.find("[LOG] ## inSlotData.mSlot->mInternalParameters.size() = 3"), std::string::npos);
    EXPECT_NE(message.find("[LOG] ## inSlotData.mSlot->mInstrumentUI = Fixture 7"), std::string::npos);
    EXPECT_NE(message.find("[LOG] ## inSlotData.mSlotId = 0"), std::string::npos);

    EXPECT_EQ(controller.GetParam(999999), nullptr) << "a slot-0 VST id beyond the container";
    EXPECT_EQ(NotFoundMessages(), 2);
}

TEST_F(ParameterSetLookups, NoParameterAndSlotsAboveTwoAreAbsentSilently)
{
    // 3000000 leads to slot 3, with or without the top bit. kNoParamId is 4294967295: without its
    // top bit 2147483647 remains, which would be slot 2147.
    for (const std::uint32_t id : {kNoParamId, 3000000u, 3000001u, 0x80000000u + 3000000u})
        EXPECT_EQ(controller.GetParam(id), nullptr) << id;
    EXPECT_EQ(NotFoundMessages(), 0);
    // -1 means that there is no float to give, be it for a missing parameter or, as in
    // ValueReadersFollowTheValueKind, for one that holds data.
    EXPECT_EQ(controller.GetParamFloatValue(kNoParamId), -1.0f);
    EXPECT_FALSE(controller.GetParamData(kNoParamId).has_value());
}

TEST_F(ParameterSetLookups, MissingParamInterfaceThrowsOutOfRange)
{
    EXPECT_EQ(Corvane::Test::MessageOf<std::out_of_range>([&] { controller.GetParamInterface(kNoParamId); }),
              "ParamInterface 4294967295 not found");
    EXPECT_TRUE(log.Contains("paraminterface is null "));
    // All 32 bits of kNoParamId are set, the internal bit among them, so it counts as an internal
    // id here.
    EXPECT_TRUE(log.Contains("[LOG] ## InternalParamIds::IsInternalParam(inParamId) = 1"));
}

TEST_F(ParameterSetLookups, ValueReadersFollowTheValueKind)
{
    BaseParameter* internal = controller.GetParam(0x80000000u + 1);
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    ParamValue data;
    data.SetData(bytes, sizeof(bytes));
    // Internal parameter 1 now holds 6 bytes of data while parameter 0 keeps its float, which
    // gives the readers below one of either kind.
    internal->SetValue(data, 0, 0);

    EXPECT_EQ(controller.GetParamFloatValue(0x80000000u + 1), -1.0f);
    const auto view = controller.GetParamData(0x80000000u + 1);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->second, 6u);
    EXPECT_EQ(controller.GetParamDataView(0x80000000u + 1).second, 6u);
    EXPECT_EQ(controller.GetParamDataView(0x80000000u).second, 4u) << "a float gives its 4 bytes";
    EXPECT_FALSE(controller.GetParamData(0x80000000u).has_value());

    EXPECT_EQ(controller.GetFloatValue(0, controller.GetLiveSlotData(0)), 0.25f);
    EXPECT_FALSE(controller.GetFloatValue(0x80000000u + 1, controller.GetLiveSlotData(0x80000000u + 1)));

    // The outputs start with values that differ from the expected ones, so the checks pass only if
    // the call has written them.
    bool isList = true;
    std::size_t items = 9;
    std::string name;
    EXPECT_TRUE(controller.GetParamInfo(0, isList, items, name));
    EXPECT_EQ(name, "Cutoff");
    EXPECT_FALSE(isList);
    EXPECT_EQ(items, 0u);
    EXPECT_FALSE(controller.GetParamInfo(0x80000000u, isList, items, name)) << "internal";
}

TEST_F(ParameterSetLookups, ReservedTablesResolveByNamePerPart)
{
    EXPECT_EQ(controller.GetReservedVstParamId(0, 0), 1u);
    // The same table entry lies at index 1 in the main instrument and at index 2 in the part
    // instrument: 1000000 + 2 = 1000002.
    EXPECT_EQ(controller.GetReservedVstParamId(0, 1), 1000002u) << "part offset added";
    EXPECT_EQ(controller.GetWellKnownParamId(0, 0), 2u);
    EXPECT_EQ(controller.GetReservedInternalParamId(2, 0), 0x80000001u);
    EXPECT_TRUE(controller.HasReservedInternalParam(0, 0));

    // "STATE" follows the internal table: not a parameter, even when declared.
    EXPECT_FALSE(controller.GetReservedInternalParamId(25, 0));
    EXPECT_FALSE(controller.GetReservedInternalParamId(2, 3));
    EXPECT_FALSE(controller.GetReservedVstParamId(34, 0));

    // The plain helper name, then its 16 channel copies.
    EXPECT_EQ(controller.GetReservedMidiHelperParamId(0), 3u);
    // Index 0 is the plain name with id 3, and channel copy n follows at 3 + n, so 16 gives 19.
    EXPECT_EQ(controller.GetReservedMidiHelperParamId(16), 19u) << "Channel16_VST3_PitchBend";
    EXPECT_FALSE(controller.GetReservedMidiHelperParamId(17)) << "VST3_AfterTouch is not declared";

    EXPECT_FALSE(controller.HasReservedVstParam(5, 0));
    EXPECT_EQ(Corvane::Test::MessageOf<std::out_of_range>([&] { controller.GetReservedVstParamInterface(5, 0); }),
              "ParamInterface for reserved vst Browse Preset not found");
    EXPECT_EQ(
        Corvane::Test::MessageOf<std::out_of_range>([&] { controller.GetReservedInternalParamInterface(3, 1); }),
        "ParamInterface for reserved internal CurrentParamIdSelectedForMidiCCAssignment not found");
    EXPECT_EQ(controller.GetReservedVstParamInterface(0, 0).GetName(), "MPE_PitchBend_0");
    EXPECT_EQ(controller.GetWellKnownParamInterface(1, 0), nullptr);
}

TEST_F(ParameterSetLookups, EmptySlotClearsItsWholePart)
{
    ParameterSet& live = controller.GetLiveSet();
    live.GetSlot(0).mInstrumentId = 0;
    // Instrument id 0 marks the slot as empty. Resolving part 0 again then drops its entries, the
    // MIDI helper ids included.
    controller.ResolveReservedIds(live, 0);
    EXPECT_FALSE(controller.GetReservedVstParamId(0, 0));
    EXPECT_FALSE(controller.GetWellKnownParamId(0, 0));
    EXPECT_FALSE(controller.GetReservedInternalParamId(0, 0));
    EXPECT_FALSE(controller.GetReservedMidiHelperParamId(0));
    EXPECT_EQ(controller.GetReservedVstParamId(0, 1), 1000002u) << "other parts stay";
}

TEST_F(ParameterSetLookups, MidiHelperIdsFollowTheFirstHelperIndex)
{
    EXPECT_EQ(controller.GetMidiCCHelperParamId(0, 0), 10u);
    // The id is 10 + 130 * first + second: (2, 5) gives 275, and (15, 129) gives 2089, the last of
    // 16 * 130 = 2080 ids.
    EXPECT_EQ(controller.GetMidiCCHelperParamId(2, 5), 10u + 2 * 130 + 5);
    EXPECT_EQ(controller.GetMidiCCHelperParamId(15, 129), 10u + 2079);
    EXPECT_FALSE(controller.GetMidiCCHelperParamId(16, 0));
    EXPECT_TRUE(controller.IsMidiCCHelperParam(10));
    EXPECT_TRUE(controller.IsMidiCCHelperParam(10 + 2079));
    EXPECT_FALSE(controller.IsMidiCCHelperParam(10 + 2080));
    EXPECT_FALSE(controller.IsMidiCCHelperParam(9));

    FixtureInstrument(kPlainInstrument);
    controller.GetLiveSet().GetSlot(0).mInstrumentId = kPlainInstrument;
    // No resolving step lies between the change of instrument and this answer, so it depends on
    // the instrument the slot holds now.
    EXPECT_FALSE(controller.GetMidiCCHelperParamId(0, 0));
    for (const std::uint32_t id : {0u, 10u, 2089u, 0xFFFFFFFEu})
        EXPECT_FALSE(controller.IsMidiCCHelperParam(id)) << id;
}

TEST_F(ParameterSetLookups, LoadingSetServesTheLoaderThread)
{
    // Takes the place of the question whether the caller is loading; flipping the flag switches
    // sets without a second thread.
    struct Selector : ILoadingSetSelector
    {
        bool IsLoadingSetCurrent() const override { return loading; }
        bool loading = false;
    } selector;
    FillSlot(controller, controller.GetLoadingSet(), 0, kPlainInstrument);
    controller.SetLoadingSetSelector(&selector);

    EXPECT_EQ(controller.GetParam(0)->GetName(), "Cutoff");
    selector.loading = true;
    EXPECT_EQ(controller.GetParam(0)->GetName(), "Level");
    EXPECT_TRUE(controller.GetSlotData(0).mLoadingSet);
    EXPECT_FALSE(controller.GetReservedVstParamId(0, 0)) << "the loading set's own tables";
    EXPECT_FALSE(controller.GetLiveSlotData(0).mLoadingSet);
    // The selector is a local of this test while the controller belongs to the fixture and lives
    // longer, so the pointer is withdrawn before the selector goes.
    controller.SetLoadingSetSelector(nullptr);
}
