// Resetters: which child a source value chooses, when a change counts, the
// suspensions (bypass parameter, loads, re-announcements, undo), the reset
// values of float and data parameters and the creation errors; and the
// resetter run by the preset manager's message during a load.

#include "wrapperlib/src/actions/tests/BehaviourTestSupport.h"

#include "wrapperlib/src/actions/ParamReseter.h"
#include "wrapperlib/src/actions/ParamReseterOnLoad.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
/** Resets A to 0.1, 0.2, 0.3 and 0.4 for the four values of Src4. */
constexpr const char* kByValue = R"(
  <child name="w"><param name="A" defaultvalnorm="0.1"/></child>
  <child name="x"><param name="A" defaultvalnorm="0.2"/></child>
  <child name="y"><param name="A" defaultvalnorm="0.3"/></child>
  <child name="z"><param name="A" defaultvalnorm="0.4"/></child>)";

// Loads one resetter into a part slot, moves its source and looks at what happens to the target
// parameters. Some tests read the stored resets directly instead, which checks the parsing without
// setting anything off.
class ParamReseterTest : public BehaviourTest
{
protected:
    std::string LoadReseter(const std::string& attributes, const std::string& children)
    {
        return LoadPart("<param_reseter " + attributes + ">" + children + "</param_reseter>");
    }
    /** A resetter over Src2 whose only resets are the "all" declaration. */
    std::string LoadAll(const std::string& declaration)
    {
        // The two empty children are needed, since the number of children must match the two
        // values of Src2.
        return LoadReseter(R"(src="Src2")", R"(<child name="one"/><child name="two"/><all>)" + declaration + "</all>");
    }
    // Looked up on each call because every load replaces the actions of the slot. A reference kept
    // from before a load must not be used.
    ParamReseter& Reseter() { return Action<ParamReseter>(); }
    /** Marks A so that a reset shows. */
    void MarkA() { Put("A", 0.9f); }
};

TEST_F(ParamReseterTest, TheSourceValueChoosesTheChild)
{
    ASSERT_EQ(LoadReseter(R"(src="Src4")", kByValue), "");
    // 0.49 belongs to the second child and 0.5 to the third. A source put to 1.7 still gives the
    // last child, unlike the info modifier, which ignores values above 1.
    const std::pair<float, float> cases[] = {{1.0f, 0.4f}, {0.0f, 0.1f}, {0.49f, 0.2f}, {0.5f, 0.3f}, {1.7f, 0.4f}};
    for (const auto& [source, reset] : cases)
    {
        SCOPED_TRACE(source);
        Put("Src4", source);
        EXPECT_FLOAT_EQ(Get("A"), reset);
    }
    ASSERT_EQ(LoadReseter(R"(src="Src2")",
                          R"(<child name="one"><param name="A" defaultvalnorm="0.6"/></child><child name="two"/>)"),
              "");
    Put("Src2", 0.49f);
    EXPECT_FLOAT_EQ(Get("A"), 0.6f);
}

TEST_F(ParamReseterTest, TheFirstEditCountsEvenWithTheSameValueButAReannouncementDoesNot)
{
    ASSERT_EQ(LoadReseter(R"(src="Src4")", kByValue), "");
    // 0.9 is none of the four reset values, so an unchanged A means that no reset ran.
    MarkA();
    // The resetter has seen no value yet, so even 0 counts as a change and selects the first
    // child.
    Put("Src4", 0.0f);
    EXPECT_FLOAT_EQ(Get("A"), 0.1f) << "the last value starts at -1";
    MarkA();
    Put("Src4", 0.0f);
    EXPECT_FLOAT_EQ(Get("A"), 0.9f) << "the same value again is no change";

    // A preset load moved the source silently and re-announces it: no reset,
    // and the user setting the same value afterwards is no change either.
    Put("Src4", 1.0f, 1, ParamOrigin::kSilent);
    mController.RefreshSlotListeners(1);
    EXPECT_FLOAT_EQ(Reseter().GetLastSourceValue(), 1.0f);
    EXPECT_FLOAT_EQ(Get("A"), 0.9f);
    // Without the remembered value this would look like a new edit and reset A to 0.4.
    Put("Src4", 1.0f);
    EXPECT_FLOAT_EQ(Get("A"), 0.9f);
}

TEST_F(ParamReseterTest, SuspensionsRememberTheSourceWithoutResetting)
{
    ASSERT_EQ(LoadReseter(R"(src="Src4" bypass-param="Bypass" bypass-on-undo-redo="1")", kByValue), "");
    MarkA();
    // 0.5 already suspends and 0.49 no longer does.
    Put("Bypass", 0.5f);
    EXPECT_TRUE(Reseter().IsBypassed());
    Put("Src4", 1.0f);
    Put("Bypass", 0.49f);
    EXPECT_FLOAT_EQ(Get("A"), 0.9f) << "leaving the suspension resets nothing";
    // The source moved to 1 during the suspension. Had the resetter missed that, this write would
    // count as a change and A would drop to 0.4.
    Put("Src4", 1.0f);
    EXPECT_FLOAT_EQ(Get("A"), 0.9f) << "the value reached while suspended is known";

    // Loading and restoring the state are tried one after the other, each with a different source
    // value. The last value ends at 0.5, so the source was followed through both.
    mController.SetLoadingMark(true);
    Put("Src4", 0.0f);
    mController.SetLoadingMark(false);
    mController.SetSettingState(true);
    Put("Src4", 0.5f);
    mController.SetSettingState(false);
    EXPECT_FLOAT_EQ(Get("A"), 0.9f);
    EXPECT_FLOAT_EQ(Reseter().GetLastSourceValue(), 0.5f);

    // Undoing an edit of the source resets nothing.
    UndoSystem& history = mController.GetUndoHistory();
    // The second function is the one that Undo runs, which the check on Src4 confirms. The first
    // has nothing to do here and reports success.
    history.AddLambdaChange([] { return true; },
                            [this] {
                                Put("Src4", 0.0f);
                                return true;
                            },
                            "source");
    history.Undo();
    EXPECT_FLOAT_EQ(Get("Src4"), 0.0f);
    EXPECT_FLOAT_EQ(Get("A"), 0.9f);
    // A normal edit after all the suspensions: a third selects the second of four children, and
    // the resetter works again.
    Put("Src4", 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Get("A"), 0.2f);
}

TEST_F(ParamReseterTest, ResetsCarryTheTriggeringOriginInDocumentOrder)
{
    // The "all" block comes first in the text and each block names its data parameter before the
    // float one. The expected order below differs from both, so the text order alone does not
    // decide.
    ASSERT_EQ(LoadReseter(R"(src="Src2")", R"(
        <all><param name="Data3" datainitval="7" datainitype="byte"/><param name="C"/></all>
        <child name="one"><param name="Data4" datainitval="1,1,1,1" datainitype="bytes"/><param name="B"/></child>
        <child name="two"/>)"),
              "");
    RecordingListener watcher;
    // A is watched although nothing resets it, so a stray write to it would show up as an extra
    // entry.
    for (const char* name : {"A", "B", "C", "Data3", "Data4"})
        mController.RegisterController(Id(name), &watcher);
    Put("Src2", 0.0f, 1, ParamOrigin::kFirstEditor);
    std::vector<std::uint32_t> order;
    for (const auto& call : watcher.mCalls)
    {
        order.push_back(call.mId);
        EXPECT_EQ(call.mOrigin, ParamOrigin::kFirstEditor);
    }
    // The chosen child goes before "all", and within each of them floats go before data.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{Id("B"), Id("Data4"), Id("C"), Id("Data3")}));
    // A single value of type "byte" is repeated over the whole length of the data.
    EXPECT_EQ(Bytes("Data3"), (std::vector<std::uint8_t>{7, 7, 7}));
}

TEST_F(ParamReseterTest, ResetValuesOfFloatParameters)
{
    struct Case
    {
        const char* declaration;
        std::vector<std::pair<const char*, float>> resets;
    };
    // Without a given value the parameter's own default is used, 0.25 for Dflt. A normalised 1.5
    // is stored without being limited. Item 3 of five values is 3 / 4 = 0.75, and the one item of
    // a single-valued parameter gives 0, where the same division would have 0 below the line. A
    // count of 2.9 is cut to 2 and covers A and B; zero or a negative count gives no reset and no
    // error.
    const Case cases[] = {
        {R"(<param name="A"/>)", {{"A", 0.0f}}},
        {R"(<param name="Dflt"/>)", {{"Dflt", 0.25f}}},
        {R"(<param name="A" defaultvalnorm="1.5"/>)", {{"A", 1.5f}}},
        {R"(<param name="Mapped" defaultvalmapped="25"/>)", {{"Mapped", 0.25f}}},
        {R"(<param name="Sel5" default_item="3"/>)", {{"Sel5", 0.75f}}},
        {R"(<param name="One" default_item="0"/>)", {{"One", 0.0f}}},
        {R"(<param first="A" nb="2.9" defaultvalnorm="0.5"/>)", {{"A", 0.5f}, {"B", 0.5f}}},
        {R"(<param first="A" nb="0"/>)", {}},
        {R"(<param first="A" nb="-2"/>)", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.declaration);
        ASSERT_EQ(LoadAll(c.declaration), "");
        const auto& floats = Reseter().GetAllResets().mFloats;
        // Must be fatal: the loop below uses the same index for both lists.
        ASSERT_EQ(floats.size(), c.resets.size());
        for (std::size_t i = 0; i < floats.size(); ++i)
        {
            EXPECT_EQ(floats[i].mId, Id(c.resets[i].first));
            EXPECT_FLOAT_EQ(floats[i].mValue, c.resets[i].second);
        }
    }
}

TEST_F(ParamReseterTest, ResetBytesOfDataParameters)
{
    const float half = 0.5f;
    std::uint8_t cell[4];
    // Copying the float's memory gives its bytes in the order of the machine that runs the test,
    // so the expected bytes do not assume one.
    std::memcpy(cell, &half, 4);
    struct Case
    {
        const char* declaration;
        std::vector<std::uint8_t> bytes;
    };
    // With no type or with "float", the value is repeated for each four bytes, twice in Data8. In
    // a "bytes" list empty places between commas are skipped. An unknown type is accepted and
    // fills the data with zeros.
    const Case cases[] = {
        {R"(<param name="Data8" datainitval="0.5"/>)", {cell[0], cell[1], cell[2], cell[3], cell[0], cell[1], cell[2], cell[3]}},
        {R"(<param name="Data8" datainitval="0.5" datainitype="float"/>)",
         {cell[0], cell[1], cell[2], cell[3], cell[0], cell[1], cell[2], cell[3]}},
        {R"(<param name="Data3" datainitval="255" datainitype="byte"/>)", {255, 255, 255}},
        {R"(<param name="Data3" datainitval=",1,,2,3," datainitype="bytes"/>)", {1, 2, 3}},
        {R"(<param name="Data3" datainitval="1,2,3" datainitype="other"/>)", {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.declaration);
        ASSERT_EQ(LoadAll(c.declaration), "");
        ASSERT_EQ(Reseter().GetAllResets().mData.size(), 1u);
        EXPECT_EQ(Reseter().GetAllResets().mData[0].mBytes, c.bytes);
    }
    // Written as data values.
    Put("Src2", 1.0f);
    EXPECT_EQ(Bytes("Data3"), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(ParamReseterTest, CreationErrors)
{
    struct Case
    {
        const char* attributes;
        const char* children;
        const char* message;
    };
    // The messages also fix the order of the checks: a single child named "three" is both a wrong
    // name and a wrong count, and the name is what gets reported. The unknown node likewise comes
    // before the count.
    const Case cases[] = {
        {R"(src="Nope")", "", "[ParamReseter] master param not found"},
        {"", "", "[ParamReseter] master param not found"},
        {R"(src="A")", "", "[ParamReseter] SrcParam must be discrete: A [param_reseter]"},
        {R"(src="Src2")", R"(<child name="one"/>)", "[ParamReseter] Number of child:  1 != Numbers of param values: 2"},
        {R"(src="Src2")", R"(<child name="three"/>)", "[ParamReseter] Child name:  three not in params names."},
        {R"(src="Src2")", R"(<child/>)", "Attribute (name) required not defined"},
        {R"(src="Src2")", R"(<child name="one"/><other/>)", "[ParamReseter] Unknown node other"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.children);
        EXPECT_EQ(LoadReseter(c.attributes, c.children), c.message);
    }
    // Membership and count are the only checks on the children.
    EXPECT_EQ(LoadReseter(R"(src="Src2")", R"(<child name="one"/><child name="one"/>)"), "");

    // A range needs both "first" and "nb", and neither goes together with "name". Items count from
    // 0, so Sel3 accepts 0 to 2 and refuses 3 as well as -1. Data3 has three bytes, which cannot
    // hold whole four-byte floats, and the index in the last message counts from 0 too.
    const std::pair<const char*, const char*> declarations[] = {
        {R"(<param name="A" first="B" nb="1"/>)",
         "[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" and \"nb\" attributes."},
        {R"(<param first="B"/>)",
         "[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" and \"nb\" attributes."},
        {R"(<param name="A" defaultvalnorm="0" default_item="0"/>)",
         "[ParamReseter] param A: \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive."},
        {R"(<param name="Mapped" defaultvalmapped="1" default_item="0"/>)",
         "[ParamReseter] param Mapped: \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive."},
        {R"(<param name="Sel3" default_item="3"/>)",
         "[ParamReseter] Sel3: default_item 3 invalid. Parameter has 3 discrete values."},
        {R"(<param name="Sel3" default_item="-1"/>)",
         "[ParamReseter] Sel3: default_item -1 invalid. Parameter has 3 discrete values."},
        {R"(<param name="Data3"/>)", "[ParamReseter] When using data, you must provide a data reset value."},
        {R"(<param name="Data3" datainitval="1"/>)", "When using datainitval, the datasize should be a multiple of 4"},
        {R"(<param name="Data3" datainitval="256" datainitype="byte"/>)", "byte datainitval must be between 0 and 255."},
        {R"(<param name="Data3" datainitval="1,2" datainitype="bytes"/>)",
         "bytes datainitval : you need to provide as many values as there are bytes in the data. Expected `3` but "
         "found `2`"},
        {R"(<param name="Data3" datainitval="1,-2,3" datainitype="bytes"/>)",
         "bytes datainitval must be between 0 and 255 (received token `-2` at index 1)"},
    };
    for (const auto& [declaration, message] : declarations)
    {
        SCOPED_TRACE(declaration);
        EXPECT_EQ(LoadAll(declaration), message);
    }
}

// This resetter has no source parameter: what sets it off is the message of the preset manager,
// sent by hand in the test.
class ParamReseterOnLoadTest : public BehaviourTest
{
};

TEST_F(ParamReseterOnLoadTest, ResetsOnlyWhenTheMessageComesDuringALoad)
{
    // The unknown "Nope" is accepted without an error, while the missing attribute at the end of
    // the test is not.
    ASSERT_EQ(LoadPart(R"(<param_reseter_onload param="Dflt"/><param_reseter_onload param="Nope"/>)"), "");
    JuceCorvaneLib::IPresetManager& presets = mController.Presets();
    // Dflt is moved off its default before the marks are set, so a result of 0.25 can come from
    // the message alone. Both marks are cleared before returning, so no call affects the next.
    const auto message = [&](bool loading, bool restoring) {
        Put("Dflt", 0.9f);
        mController.SetLoadingMark(loading);
        mController.SetSettingState(restoring);
        presets.NotifyCurrentPresetChanged();
        mController.SetLoadingMark(false);
        mController.SetSettingState(false);
        return Get("Dflt");
    };
    // Of the three combinations just this one resets: a load that is not part of restoring the
    // state.
    EXPECT_FLOAT_EQ(message(true, false), 0.25f);
    EXPECT_FLOAT_EQ(message(false, false), 0.9f);
    EXPECT_FLOAT_EQ(message(true, true), 0.9f);

    // Gone with its slot's actions: the preset manager forgets it.
    ASSERT_EQ(LoadPart(""), "");
    // The same call gave 0.25 while the action existed.
    EXPECT_FLOAT_EQ(message(true, false), 0.9f);
    EXPECT_EQ(LoadPart(R"(<param_reseter_onload/>)"), "Attribute (param) required not defined");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
