// The message thread's propagation through the controller's edit road, and
// making, moving and removing mappings with undo.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include <algorithm>

namespace Corvane::WrapperLib::Test
{
namespace
{

/** Records the changes of some parameters with their origins. */
class OriginsTest : public LiveMappingTest
{
protected:
    // One listener serves all the names, so its calls stay in the order of the writes. Tests call
    // this after their setup, or clear the calls, to leave setup writes out.
    void Listen(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            mController->GetParameterNotifier().AddListener(Id(name), &mListener, false);
    }
    /** The origins the parameter was written with, in order. */
    std::vector<std::uint32_t> Origins(const std::string& name)
    {
        std::vector<std::uint32_t> origins;
        for (const RecordingListener::Call& call : mListener.mCalls)
            if (call.mId == Id(name))
                origins.push_back(call.mOrigin);
        return origins;
    }
    float Base(const std::string& name)
    {
        for (const auto& [id, base] : Manager().GetBaseValues())
            if (id == Id(name))
                return base;
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // a number returned. Bases may lie below 0, so the number is far from any base expected
        // here.
        ADD_FAILURE() << "no base for " << name;
        return -100.0f;
    }
    RecordingListener mListener;
};

TEST_F(OriginsTest, AMacroTurnedInTheEditorMovesItsDestinationSilentlyWithOneUndoEntry)
{
    // Cutoff is at 0.2 and the macro at 0 when they are mapped, so the mapping moves the macro to
    // 0.2 to keep Cutoff in place. The undo count is taken after that, which leaves only the edit
    // to be counted.
    Set("Cutoff", 0.2f);
    Set("__Macro1", 0.0f);
    Map("__Macro1", "Cutoff");
    ASSERT_EQ(Holder("Macro1_Mapped1"), static_cast<std::int32_t>(Id("Cutoff")));
    const std::size_t before = UndoCount();
    Listen({"__Macro1", "Cutoff"});

    Edit("__Macro1", 0.5f);

    // The fit moved the macro to 0.2 over base 0 (identity curve, full amount).
    EXPECT_FLOAT_EQ(Base("Cutoff"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.5f);
    // The macro is written once by the editor and once more with origin 8. The destination sees
    // origin 8 only; another origin could start a propagation of its own.
    EXPECT_EQ(Origins("__Macro1"), (std::vector<std::uint32_t>{kEditorOrigin, 8}));
    const std::vector<std::uint32_t> cutoff = Origins("Cutoff");
    ASSERT_FALSE(cutoff.empty());
    EXPECT_TRUE(std::all_of(cutoff.begin(), cutoff.end(), [](std::uint32_t o) { return o == 8; }));
    ASSERT_EQ(UndoCount(), before + 1);
    // Undo returns the macro to where the mapping had put it, 0.2, not to the 0 set at the start.
    mController->GetUndoHistory().Undo();
    EXPECT_FLOAT_EQ(Value("__Macro1"), 0.2f) << "the entry is the macro's";
}

TEST_F(OriginsTest, HostAutomationOfAModulatedDestinationMovesItsBaseUnclampedAndItsParametersInRange)
{
    Set("Cutoff", 0.6f);
    Set("__Macro1", 0.3f);
    Map("__Macro1", "Cutoff");
    Map("Knob", "Cutoff");
    Edit("__Macro1", 0.9f);
    const float contribution = Value("Cutoff") - Base("Cutoff");
    // A contribution above 0.3 makes sure the automation to 0.1 pushes the base below -0.2. With a
    // smaller one the base could stay in range and the test would prove nothing.
    ASSERT_GT(contribution, 0.3f);

    mController->SetParamValue(0, Id("Cutoff"), ParamValue(0.1f));

    EXPECT_NEAR(Base("Cutoff"), 0.1f - contribution, 1e-6f) << "the base keeps what is below 0";
    // A state saved now holds normalised values only: restored, it saves the same.
    EXPECT_FLOAT_EQ(Value("Macro1_Min1"), 0.0f) << "the range parameter in range";
    EXPECT_GE(Value("Macro1_Max1"), 0.0f);
    EXPECT_LE(Value("Macro1_Max1"), 1.0f);
    EXPECT_FLOAT_EQ(Value("Knob"), 0.0f) << "the direct source takes the base clamped";
    // The unclamped base plus the contribution gives 0.1 again, so the host reads back the value
    // it wrote.
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.1f);
}

/** The macro turned down to the parameter holds the destination at 0, its
    base below it. Turned part way, the saved minimum's base no longer gives
    the value; turned fully down, it gives it too (both held at 0) but not
    the range, whose maximum alone keeps the base. */
class HeldAtALimitTest : public OriginsTest, public ::testing::WithParamInterface<float>
{
};

TEST_P(HeldAtALimitTest, AStateRestoredWithItsDestinationHeldAtALimitSavesTheSameAgain)
{
    Set("Cutoff", 0.6f);
    Map("__Macro1", "Cutoff");
    Edit("__Macro1", 0.9f);
    // The automation leaves a base below 0. Turning the macro down afterwards makes base plus
    // contribution negative, and Cutoff is held at 0.
    mController->SetParamValue(0, Id("Cutoff"), ParamValue(0.1f));
    Edit("__Macro1", GetParam());
    ASSERT_FLOAT_EQ(Value("Cutoff"), 0.0f);
    const std::vector<std::string> saved{"Cutoff",       "__Macro1",     "Macro1_Min1",  "Macro1_Max1",
                                         "Macro1_Amount1", "Macro1_Base1", "Macro1_Total1"};
    std::vector<float> before;
    for (const std::string& name : saved)
        before.push_back(Value(name));
    const float base = Base("Cutoff");

    // Restored as the host restores a state: the values saved, the slot's
    // mappings loaded again over them.
    JuceCorvaneLib::PresetData state = mController->Presets().GetCurrentPreset();
    // The flag has to be in place before the slot is loaded, so that the load runs on a state
    // marked as restored.
    state.id.restoredFromHostState = true;
    mController->Presets().SetCurrentPreset(state);
    Manager().ResetForPresetLoad();
    Manager().LoadCurrentSlot(4, false, false, false, 0, std::nullopt);
    // Compared exactly, not within a tolerance: a small difference could add up over repeated
    // saving and restoring.
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(Value(saved[i]), before[i]) << saved[i];
    // In the part-way case the base need not be the one from before, only one low enough to keep
    // Cutoff at 0.
    EXPECT_LE(Base("Cutoff"), -0.04f) << "a base that holds the destination at 0";
    if (GetParam() == 0.0f)
    {
        EXPECT_NEAR(Base("Cutoff"), base, 1e-6f) << "the base the maximum kept";
    }
}

INSTANTIATE_TEST_SUITE_P(Macro, HeldAtALimitTest, ::testing::Values(0.2f, 0.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Names are spelled out because GoogleTest accepts only letters,
                             // digits and underscores in a parameter suffix, which rules out
                             // "0.2".
                             return info.param == 0.0f ? std::string("TurnedFullyDown") : std::string("TurnedPartWay");
                         });

TEST_F(OriginsTest, SilentAndTakeoverWritesNeverStartAPropagation)
{
    Set("Cutoff", 0.4f);
    Map("__Macro1", "Cutoff");
    const float base = Base("Cutoff");
    Listen({"Cutoff", "Knob"});
    Map("Knob", "Drive");
    // Mapping Knob writes parameters too, so those calls are dropped before the writes under test.
    mListener.mCalls.clear();

    // Both ends of the mapping are written with each origin. The source must not move the
    // destination, and the destination must not feed back into its base or its other source.
    for (const std::uint32_t origin : {6u, 8u, 9u})
    {
        mController->SetParamValue(origin, Id("__Macro1"), ParamValue(0.9f));
        mController->SetParamValue(origin, Id("Cutoff"), ParamValue(0.95f));
    }
    EXPECT_FLOAT_EQ(Base("Cutoff"), base) << "the destination's base is not re-derived";
    // Calls for Cutoff come from the loop's own writes and are left out. What could remain is a
    // write to Knob, the other parameter listened to.
    EXPECT_EQ(std::count_if(mListener.mCalls.begin(), mListener.mCalls.end(),
                            [this](const RecordingListener::Call& c) { return c.mId != Id("Cutoff"); }),
              0);
}

TEST_F(OriginsTest, AMinimumEditWritesTheBaseAndTheAmountOfItsRange)
{
    Set("Cutoff", 0.5f);
    Map("__Macro1", "Cutoff");
    Set("Macro1_Max1", 0.9f);
    Edit("Macro1_Min1", 0.3f);
    EXPECT_FLOAT_EQ(Value("Macro1_Base1"), 0.3f);
    // The amount stores the signed range, -1 to 1, as 0 to 1. Here 0.9 - 0.3 = 0.6 gives (0.6 + 1)
    // / 2 = 0.8; an amount of 0.5 would mean an empty range.
    EXPECT_FLOAT_EQ(Value("Macro1_Amount1"), (0.9f - 0.3f + 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(Base("Cutoff"), 0.3f);
}

TEST_F(OriginsTest, AForwardingChainCarriesTheValueToItsEnd)
{
    Map("Knob", "Relay");
    Map("Relay", "Drive");
    // Only the first source is edited. Relay is both a destination and a source, so it has to pass
    // the value on in the same edit.
    Edit("Knob", 0.7f);
    EXPECT_FLOAT_EQ(Value("Relay"), 0.7f);
    EXPECT_FLOAT_EQ(Value("Drive"), 0.7f);
}


class EditsTest : public LiveMappingTest
{
protected:
    std::string LastUndoName()
    {
        // The newest entry is looked up with the count itself, so entry numbers run up to and
        // including the count.
        UndoSystem& history = mController->GetUndoHistory();
        return history.GetTransactionName(history.GetTransactionCount());
    }
};

TEST_F(EditsTest, ARemapIsOneUndoEntryNamedAfterBothDestinationsAndUndoRestoresTheOldOne)
{
    Map("__Macro1", "Cutoff");
    const std::size_t before = UndoCount();
    Map("__Macro1", "Drive");
    ASSERT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoName(), "__Macro1 : Cutoff --> Drive");

    Map("__Macro1", "Drive");
    EXPECT_EQ(UndoCount(), before + 1) << "an unchanged destination makes no entry";

    // An undone entry still counts, since Redo needs it. The count therefore stays the same
    // through undo and redo, and a higher one would mean that the undo had recorded a mapping
    // change itself.
    mController->GetUndoHistory().Undo();
    EXPECT_EQ(Holder("Macro1_Mapped1"), static_cast<std::int32_t>(Id("Cutoff")));
    EXPECT_EQ(UndoCount(), before + 1) << "the undo step itself records nothing";
    mController->GetUndoHistory().Redo();
    EXPECT_EQ(Holder("Macro1_Mapped1"), static_cast<std::int32_t>(Id("Drive")));
}

TEST_F(EditsTest, AnUndoneRemovalGivesTheDestinationBackItsRangeAndCurve)
{
    Set("Cutoff", 0.3f);
    Map("__Macro1", "Cutoff");
    Edit("Macro1_Min1", 0.2f);
    Edit("Macro1_Max1", 0.7f);
    Edit("Macro1_Env1_Y0", 0.4f);
    // Cutoff is sampled at two macro positions, so a wrong base and a wrong slope would both show
    // after the undo. The macro is left at 0.5, which is the position saved below.
    Edit("__Macro1", 0.9f);
    const float high = Value("Cutoff");
    Edit("__Macro1", 0.5f);
    const float middle = Value("Cutoff");
    const std::vector<std::string> mapping{"__Macro1",       "Macro1_Min1",    "Macro1_Max1",
                                           "Macro1_Amount1", "Macro1_Env1_Y0", "Macro1_Env1_Y1"};
    std::vector<float> before;
    for (const std::string& name : mapping)
        before.push_back(Value(name));

    Map("__Macro1", "");
    // Without this reset the values would match after the undo even if the undo restored nothing.
    ASSERT_EQ(Value("Macro1_Min1"), 0.0f) << "the removal resets the range";
    mController->GetUndoHistory().Undo();
    ASSERT_EQ(Holder("Macro1_Mapped1"), static_cast<std::int32_t>(Id("Cutoff")));
    for (std::size_t i = 0; i < mapping.size(); ++i)
        EXPECT_FLOAT_EQ(Value(mapping[i]), before[i]) << mapping[i];
    // Equal parameters do not prove that the mapping works again, so the macro is turned to both
    // positions once more.
    Edit("__Macro1", 0.9f);
    EXPECT_NEAR(Value("Cutoff"), high, 1e-6f);
    Edit("__Macro1", 0.5f);
    EXPECT_NEAR(Value("Cutoff"), middle, 1e-6f) << "the destination follows the macro as before";
}

TEST_F(EditsTest, ADestinationBelongsToOneMacroMappingAtATime)
{
    Map("__Macro1", "Cutoff");
    // The second mapping takes the destination over: macro 1's holder is emptied, and the
    // destination's list has one entry, not two.
    Map("__Macro2", "Cutoff");
    EXPECT_EQ(Holder("Macro1_Mapped1"), -1);
    EXPECT_EQ(Holder("Macro2_Mapped1"), static_cast<std::int32_t>(Id("Cutoff")));
    MappingEntryList list;
    Manager().CollectMappingsForDestination(Id("Cutoff"), list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mSource, Id("__Macro2"));
}

TEST_F(EditsTest, UnmappingLeavesTheDestinationWhereItWas)
{
    Set("Cutoff", 0.3f);
    Map("__Macro1", "Cutoff");
    Edit("__Macro1", 0.9f);
    const float moved = Value("Cutoff");
    ASSERT_GT(moved, 0.3f);
    // Cutoff keeps the value the macro had given it and does not fall back to the 0.3 it had
    // before the mapping.
    Map("__Macro1", "");
    EXPECT_EQ(Holder("Macro1_Mapped1"), -1);
    EXPECT_FLOAT_EQ(Value("Cutoff"), moved);
    Edit("__Macro1", 0.1f);
    EXPECT_FLOAT_EQ(Value("Cutoff"), moved) << "no longer modulated";
}

TEST_F(EditsTest, AMacrosOnlyMappingKeepsTheDestinationByMovingTheMacro)
{
    Set("Cutoff", 0.6f);
    Set("__Macro1", 0.3f);
    // No other destination hangs on the macro, so the macro can move from 0.3 to 0.6 without
    // changing anything else.
    Map("__Macro1", "Cutoff");
    EXPECT_FLOAT_EQ(Value("__Macro1"), 0.6f) << "the identity curve gives 0.6 at x 0.6";
    EXPECT_FLOAT_EQ(Value("Cutoff"), 0.6f);
}

TEST_F(EditsTest, AFurtherMappingWithTheMacroAtItsEndBendsTheCurveToTheDestination)
{
    // Drive already follows the macro, so moving the macro to fit Cutoff would move Drive as well.
    // The curve's end point is lowered from 1 to 0.6 instead.
    Map("__Macro1", "Drive", 1);
    Set("__Macro1", 1.0f);
    Set("Cutoff", 0.6f);
    Map("__Macro1", "Cutoff", 0);
    EXPECT_FLOAT_EQ(Value("Macro1_Env1_X1"), 1.0f);
    EXPECT_FLOAT_EQ(Value("Macro1_Env1_Y1"), 0.6f);
    // Still one segment of four points: the end point was moved and no point was added.
    EXPECT_FLOAT_EQ(Value("Macro1_Env1_Steps"), 0.25f);
    EXPECT_FLOAT_EQ(Value("__Macro1"), 1.0f);
    EXPECT_NEAR(Value("Cutoff"), 0.6f, 1e-6f);
}

TEST_F(EditsTest, OnOffDestinationsPutTheMacroAtTheLowerEndOfTheirCommonInterval)
{
    Set("GateA", 1.0f);
    Map("__Macro1", "GateA", 0);
    // GateA is on between 0.25 and 0.75 (written silently: GateA stays on).
    const std::vector<std::pair<std::string, float>> curve{
        {"Steps", 0.75f}, {"X0", 0.0f}, {"X1", 0.25f}, {"X2", 0.75f}, {"X3", 1.0f},
        {"Y0", 0.0f},     {"Y1", 1.0f}, {"Y2", 0.0f},  {"Y3", 0.0f}};
    for (const auto& [name, value] : curve)
        mController->SetParamValue(8, Id("Macro1_Env1_" + name), ParamValue(value));
    // GateA has to stay on and GateB off, so the macro must lie where both hold. That interval
    // starts at 0.25, where GateA turns on.
    Set("GateB", 0.0f);
    Map("__Macro1", "GateB", 1);
    EXPECT_FLOAT_EQ(Value("__Macro1"), 0.25f);
}

TEST_F(EditsTest, AssigningToAMacroWhoseLastHolderIsUsedMapsNothing)
{
    // Index 2 is macro 1's last holder. With it in use the assignment is refused, although the
    // first two holders are free.
    Map("__Macro1", "Drive", 2);
    Manager().AssignMainParam(Id("Cutoff"));
    EXPECT_EQ(Holder("Macro1_Mapped1"), -1);
    EXPECT_EQ(Holder("Macro1_Mapped2"), -1);

    // Once the last holder is empty, the same call succeeds and fills the first holder.
    Map("__Macro1", "", 2);
    Manager().AssignMainParam(Id("Cutoff"));
    EXPECT_EQ(Holder("Macro1_Mapped1"), static_cast<std::int32_t>(Id("Cutoff")));
}

TEST_F(EditsTest, DestinationsThatNameNoOrdinaryParameterAreRefused)
{
    // A holder, an amount and an id that belongs to no parameter. The call goes by id, since the
    // last of them has no name to map by.
    for (const std::uint32_t refused : {Id("Macro2_Mapped1"), Id("Macro1_Amount1"), 2'999'999u})
    {
        Manager().SetParamMapping(Id("__Macro1"), refused, 0);
        EXPECT_EQ(Holder("Macro1_Mapped1"), -1) << refused;
    }
}

} // namespace
} // namespace Corvane::WrapperLib::Test
