// A/B comparison built from GUI files: which parameters it compares, what a
// switch writes, the round trip of values and of data of any length, the
// undo steps of switch and duplicate with the view flag, notifications
// during a switch, life without undo and history steps that outlive the GUI.

#include "jucecorvanelib/src/actions/ABComparison.h"
#include "jucecorvanelib/src/actions/tests/BlockFixture.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The sum is made in unsigned arithmetic and then converted, so it cannot overflow a signed int.
// Internal(0) is the smallest int and Internal(1) is one above it.
constexpr int Internal(unsigned n)
{
    return static_cast<int>(0x80000000u + n);
}

/** Plug-in parameters 0-9 (3 not saved in presets, 4 excluded from A/B, 6
    data of 8 bytes), internal ones 0-3 (1 data, 2 not saved), "ABView" 50. */
class AB : public BlockTest
{
protected:
    static constexpr int kView = 50;
    static constexpr int kData = 6;
    static constexpr int kInternalData = Internal(1);

    void SetUp() override
    {
        BlockTest::SetUp();
        for (int id = 0; id <= 8; ++id)
        {
            FakeParam& param = Add("V" + std::to_string(id), id);
            // The start values follow the id, so parameter 1 holds 0.1 and parameter 2 holds 0.2.
            // The tests below recognise the untouched version by these numbers.
            param.value = 0.1f * static_cast<float>(id);
            param.defaultValue = 0.5f;
        }
        Add("LastVSTParam", 9);
        generator.params[3].savedInPreset = false;
        generator.params[4].excludedFromAB = true;
        generator.params[kData].data = true;
        generator.params[kData].bytes = {1, 2, 3, 4, 5, 6, 7, 8};
        for (unsigned n = 0; n <= 2; ++n)
            Add("I" + std::to_string(n), Internal(n));
        generator.params[kInternalData].data = true;
        generator.params[kInternalData].bytes = {9, 9};
        generator.params[Internal(2)].savedInPreset = false;
        Add("LastInternalParam", Internal(3));
        Add("ABView", kView);
    }
    // Builds the action with its three marker parameters, in order: last plug-in one, last
    // internal one, view. The recorder logs "StartSwitchingStates" as "switching" and its value.
    // Writes made while building are cleared, so a test sees only its own.
    bool BuildAB(const std::string& params = "<multiple_params param=\"LastVSTParam\"/><multiple_params "
                                             "param=\"LastInternalParam\"/><multiple_params param=\"ABView\"/>")
    {
        const bool built = BuildActions("<abcomparison title=\"AB\">" + params +
                                        "</abcomparison><recorder title=\"R\"/><connect src=\"AB\" "
                                        "signal=\"StartSwitchingStates\" dest=\"R\" slot=\"Log_switching\"/>");
        ClearWrites();
        return built;
    }
    ABComparison& Comparison() { return Action<ABComparison>("AB"); }
    void Switch() { CallSlot<void()>(Comparison(), "SwitchStates"); }
    void Duplicate() { CallSlot<void()>(Comparison(), "DuplicateState"); }
    // Stores the bytes first and then reports the change, since the comparison learns of an edit
    // only through the update.
    void SetBytes(int id, std::vector<std::uint8_t> bytes)
    {
        generator.params[id].bytes = std::move(bytes);
        Comparison().UpdateViewFromModel(id);
    }
    float Value(int id) { return generator.params[id].value; }
};

TEST_F(AB, ComparesThePresetSavedParametersUpToTheTwoLastOnes)
{
    ASSERT_TRUE(BuildAB()) << BuildMessage();
    // Missing are 3 and Internal(2), not saved in presets, and 4, excluded from A/B. The two last
    // parameters are compared themselves, and the view closes the list.
    EXPECT_EQ(Ids(Comparison()),
              (std::vector<int>{0, 1, 2, 5, 6, 7, 8, 9, Internal(0), Internal(1), Internal(3), kView}));

    EXPECT_FALSE(BuildAB("<multiple_params param=\"LastVSTParam\"/><multiple_params param=\"LastInternalParam\"/>"));
    EXPECT_TRUE(FailedWith(
        "[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined."));
}

// After loading both versions are equal, so no value differs and none is written. Data is written
// without that check, which is why both blocks appear.
TEST_F(AB, ASwitchRightAfterLoadingRewritesOnlyTheData)
{
    ASSERT_TRUE(BuildAB()) << BuildMessage();
    Switch();
    EXPECT_TRUE(generator.values.empty());
    ASSERT_EQ(generator.data.size(), 2u);
    EXPECT_EQ(generator.data[0].paramId, kData);
    EXPECT_EQ(generator.data[0].bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(generator.data[0].notify);
    EXPECT_EQ(generator.data[1].bytes, (std::vector<std::uint8_t>{9, 9}));
    // The signal brackets the switch: 1 before it and 0 once it is done.
    EXPECT_EQ(Action<Recorder>("R").calls, (std::vector<std::string>{"switching 1", "switching 0"}));
}

TEST_F(AB, SwitchingTwiceBringsEachVersionBack)
{
    ASSERT_TRUE(BuildAB()) << BuildMessage();
    // The edit touches the live version only; the hidden one keeps 0.1. Each switch then exchanges
    // the two.
    Outside(Comparison(), 1, 0.8f);
    Switch();
    EXPECT_FLOAT_EQ(Value(1), 0.1f);
    ASSERT_EQ(generator.values.size(), 1u) << "only what differs is written";
    EXPECT_FALSE(generator.values[0].notify);
    Switch();
    EXPECT_FLOAT_EQ(Value(1), 0.8f);

    Duplicate();
    // The log still holds the writes of the earlier switches, which would hide whether the next
    // one writes anything.
    ClearWrites();
    Switch();
    EXPECT_TRUE(generator.values.empty()) << "both versions are the live one";
    EXPECT_FLOAT_EQ(Value(1), 0.8f);
}

// One block grows from 8 to 12 bytes and the other shrinks from 6000 to 2, so a length kept from
// the wrong version would show in either direction.
TEST_F(AB, DataOfAnyLengthTravelsWhole)
{
    // Has the generator report writes back, so the switch meets its own changes as updates.
    generator.echo = true;
    // Set before building, so that the long block is already in the version taken at loading.
    generator.params[kInternalData].bytes.assign(6000, 3);
    ASSERT_TRUE(BuildAB()) << BuildMessage();
    SetBytes(kData, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    SetBytes(kInternalData, {4, 4});
    Switch();
    EXPECT_EQ(generator.params[kData].bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}))
        << "the 8-byte version, with its own length";
    EXPECT_EQ(generator.params[kInternalData].bytes, std::vector<std::uint8_t>(6000, 3));
    Switch();
    EXPECT_EQ(generator.params[kData].bytes.size(), 12u)
        << "the switch's own writes, echoed back, must not overwrite the other version";
    EXPECT_EQ(generator.params[kInternalData].bytes, (std::vector<std::uint8_t>{4, 4}));
    Switch();
    EXPECT_EQ(generator.params[kInternalData].bytes.size(), 6000u);
}

TEST_F(AB, SwitchAndDuplicateAreUndoStepsAndTheSwitchFlipsTheView)
{
    UseUndo();
    ASSERT_TRUE(BuildAB()) << BuildMessage();
    // Building alone leaves one undo step, which the later lists of names therefore begin with.
    EXPECT_EQ(undo.Names(), (std::vector<std::string>{"Duplicate A / B"})) << "both versions start equal";
    Outside(Comparison(), 1, 0.8f);
    Switch();
    // Recording is turned off for the writes and on again afterwards, so the switch is one step
    // and not one per parameter.
    EXPECT_EQ(undo.enabledChanges, (std::vector<bool>{false, true})) << "the switch's writes are not recorded";
    EXPECT_FLOAT_EQ(Value(kView), 0.0f) << "the switch itself leaves the view alone";

    // The view starts at 0 and stays there through the switch. Undo sets it to 1 along with the
    // old value, and redo brings it back to 0.
    undo.Undo();
    EXPECT_FLOAT_EQ(Value(1), 0.8f);
    EXPECT_FLOAT_EQ(Value(kView), 1.0f);
    undo.Redo();
    EXPECT_FLOAT_EQ(Value(1), 0.1f);
    EXPECT_FLOAT_EQ(Value(kView), 0.0f);
    EXPECT_EQ(undo.Names(), (std::vector<std::string>{"Duplicate A / B", "Switch A / B"}));

    // Duplicating overwrites the hidden 0.8 with the live 0.1. Undo must restore that hidden
    // version, which only a further switch makes visible.
    Duplicate();
    undo.Undo();
    Switch();
    EXPECT_FLOAT_EQ(Value(1), 0.8f) << "the undone duplicate's hidden version comes back";
    // The undone duplicate is gone from the list, because the new switch took its place.
    EXPECT_EQ(undo.Names(), (std::vector<std::string>{"Duplicate A / B", "Switch A / B", "Switch A / B"}));
}

TEST_F(AB, WorksWithoutUndoAndItsStepsOutliveTheGui)
{
    ASSERT_TRUE(BuildAB()) << BuildMessage();
    Outside(Comparison(), 2, 0.9f);
    Switch();
    Duplicate();
    // The switch brought back 0.2 and the duplicate copied it over the 0.9, so the live value does
    // not move.
    EXPECT_FLOAT_EQ(Value(2), 0.2f);

    // The undo manager is put in place before the GUI is built again, so that building records its
    // step as well.
    UseUndo();
    ASSERT_TRUE(BuildAB()) << BuildMessage();
    Switch();
    // Closes the GUI while the history still holds two steps, the one from building and the
    // switch. Both are then undone in turn, and each must report failure without reaching the
    // destroyed action.
    recording.reset();
    undo.Undo();
    EXPECT_FALSE(undo.lastResult) << "a step of a closed editor does nothing";
    undo.Undo();
    EXPECT_FALSE(undo.lastResult);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
