// Discrete converters built from GUI files: the typed values of their
// tables, the parameter-driven and the constant forms, muting, table edits,
// their connections and their build errors.

#include "jucecorvanelib/src/actions/DiscreteConstantConverter.h"
#include "jucecorvanelib/src/actions/DiscreteParamConverter.h"
#include "jucecorvanelib/src/actions/DiscreteSignalConverter.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Fixture for the converter tests. A build places two recorders ahead of the converter under test:
// "r" can act as its source and "a" is its destination, so what a converter sent is read back from
// A(). Parameter 5, "Level", has three items, and the parameter converter tests rely on that
// count.
class Converters : public ActionTest
{
protected:
    // The base set-up runs first; the parameters are added on top of it. The map ties the names
    // written in param attributes to the ids 5 and 6.
    void SetUp() override
    {
        ActionTest::SetUp();
        generator.params[5] = DiscreteParam("Level", {"Off", "Low", "High"});
        generator.params[6] = DiscreteParam("Cutoff", {});
        names = {{"Level", 5}, {"Cutoff", 6}};
    }
    // The tests that build more than once expect the recorders to start empty each time, so
    // recorded calls belong to the latest build alone.
    bool BuildConverter(const std::string& converter, const std::string& constants = {})
    {
        return BuildActions("<recorder title=\"r\"/><recorder title=\"a\"/>" + converter, constants);
    }
    // Looks the recorder up by title at each call, which is why the tests can go on using A()
    // after a rebuild.
    Recorder& A() { return Action<Recorder>("a"); }
};

// Runs one converter per table type through a valid index and two invalid ones, then checks how a
// named colour is written out.
TEST_F(Converters, TablesConvertIndexesIntoTheirTypedValues)
{
    // The type decides which attributes a row carries and which slot of the recorder can take the
    // value; colours and gradients both arrive as text.
    struct Case
    {
        std::string type;
        std::string children;
        std::string slot;
        std::string expected;
    };
    // The second row of each table is the one sent, and most second rows use a constant. With N =
    // 3, "2*N" gives 6 and "N/4" gives 0.75. Numbers and colours name a constant directly, while a
    // string needs the form ${S}.
    const Case cases[] = {
        {"color", "<child color=\"red\"/><child color=\"ACCENT\"/>", "Text", "Text(80102030)"},
        {"int", "<child int=\"4\"/><child int=\"2*N\"/>", "Int", "Int(6)"},
        {"double", "<child double=\"1\"/><child double=\"N/4\"/>", "Double", "Double(0.75)"},
        {"string_int", "<child string=\"x\" int=\"1\"/><child string=\"${S}\" int=\"2\"/>", "TextInt", "TextInt(s,2)"},
        {"int_int_int", "<child int1=\"1\" int2=\"2\" int3=\"3\"/><child int1=\"4\" int2=\"5\" int3=\"6\"/>",
         "IntIntInt", "IntIntInt(4,5,6)"},
        {"double_double", "<child double1=\"1\" double2=\"2\"/><child double1=\"0.5\" double2=\"N\"/>", "DoubleDouble",
         "DoubleDouble(0.5,3)"},
        {"gradient", "<child gradient=\"red\"/><child gradient=\"0,#FF000000;1,#FFFFFFFF\"/>", "Text",
         "Text(0.000000,ff000000;1.000000,ffffffff)"},
    };
    const std::string constants =
        "<double name=\"N\" value=\"3\"/><string name=\"S\" value=\"s\"/><color name=\"ACCENT\" value=\"#80102030\"/>";
    for (const Case& c : cases)
    {
        // A failed build ends the test here, because the calls below need the converter to exist.
        ASSERT_TRUE(BuildConverter("<discrete_signal_converter title=\"C\" type=\"" + c.type + "\" dest=\"a\" slot=\"" +
                                       c.slot + "\">" + c.children + "</discrete_signal_converter>",
                                   constants))
            << c.type << ": " << recording->GetLastError();
        // Indexes count from 0, so 1 picks the second row.
        CallSlot<void(int)>(Action<DiscreteSignalConverter>("C"), "Convert", 1);
        // With two rows, 2 is one past the end and -1 lies before the start. Neither may send
        // anything.
        CallSlot<void(int)>(Action<DiscreteSignalConverter>("C"), "Convert", 2);
        CallSlot<void(int)>(Action<DiscreteSignalConverter>("C"), "Convert", -1);
        // Comparing the whole list also checks the number of calls: one from index 1, none from
        // the other two.
        EXPECT_EQ(A().calls, (std::vector<std::string>{c.expected})) << c.type;
    }
    ASSERT_TRUE(BuildConverter("<discrete_signal_converter title=\"C\" type=\"color\" dest=\"a\" slot=\"Text\">"
                               "<child color=\"red\"/></discrete_signal_converter>"));
    CallSlot<void(int)>(Action<DiscreteSignalConverter>("C"), "Convert", 0);
    // A colour is sent with its alpha first and in upper-case digits, so opaque red becomes
    // FFFF0000. The stops of a gradient, above, come out in lower case.
    EXPECT_EQ(A().texts, (std::vector<std::string>{"FFFF0000"}));
}

// With no rows there is no range to check against: index 7 is sent as the text "7". A parameter
// converter with an empty string table sends the parameter's item names instead.
TEST_F(Converters, EmptyStringTableSendsTheIndexItself)
{
    ASSERT_TRUE(BuildConverter("<discrete_signal_converter title=\"C\" type=\"string\" dest=\"a\" slot=\"Text\"/>"))
        << recording->GetLastError();
    CallSlot<void(int)>(Action<DiscreteSignalConverter>("C"), "Convert", 7);
    EXPECT_EQ(A().texts, (std::vector<std::string>{"7"}));
}

TEST_F(Converters, MutingIgnoredRowsAndTableEdits)
{
    // The ignored row still takes up index 1; it has no value but is not dropped from the table.
    ASSERT_TRUE(BuildConverter("<discrete_signal_converter title=\"C\" type=\"string\" src=\"r\" signal=\"SendInt\" "
                               "dest=\"a\" slot=\"Text\"><child string=\"zero\"/><child ignore=\"1\"/>"
                               "</discrete_signal_converter>"))
        << recording->GetLastError();
    DiscreteSignalConverter& converter = Action<DiscreteSignalConverter>("C");
    Recorder& source = Action<Recorder>("r");
    source.sendInt(1);
    EXPECT_TRUE(A().texts.empty()) << "an ignored row sends nothing";
    // Any index arriving while the converter is muted is lost. After unmuting, the single "zero"
    // comes from the next sendInt(0), not from a replay of the muted one.
    CallSlot<void(int)>(converter, "SetDisabled", 1);
    source.sendInt(0);
    EXPECT_TRUE(A().texts.empty());
    CallSlot<void(int)>(converter, "SetDisabled", 0);
    source.sendInt(0);
    EXPECT_EQ(A().texts, (std::vector<std::string>{"zero"}));
    // The new value comes first, then the row. Row 0 becomes "nil"; row 9 is outside the two-row
    // table, and that edit must leave the result alone.
    CallSlot<void(const std::string&, int)>(converter, "ChangeChildValue", std::string("nil"), 0);
    CallSlot<void(const std::string&, int)>(converter, "ChangeChildValue", std::string("x"), 9);
    // ConvertVoid carries no index. Row 0 was the last one converted, and its edited text is what
    // arrives.
    CallSlot<void()>(converter, "ConvertVoid");
    EXPECT_EQ(A().texts.back(), "nil");
}

// Follows one parameter in both directions: its changes are sent to the recorder, and the
// converter's slots write it back. The second half switches the automatic sending off.
TEST_F(Converters, ParameterConverterFollowsItsParameterAndWritesIt)
{
    ASSERT_TRUE(BuildConverter("<discrete_param_converter title=\"C\" param=\"Level\" type=\"string\" dest=\"a\" "
                               "slot=\"Text\"/>"))
        << recording->GetLastError();
    auto& converter = Action<DiscreteParamConverter>("C");
    // No row is given, so the string table takes the parameter's items. The value still stands at
    // the first of them, "Off".
    EXPECT_EQ(A().texts, (std::vector<std::string>{"Off"})) << "the current value once the GUI is loaded";
    // The value is changed behind the converter's back, so it has to be told by hand; 1.0 is the
    // last item.
    generator.params[5].value = 1.0f;
    converter.UpdateViewFromModel(5);
    EXPECT_EQ(A().texts.back(), "High");

    // Emptied so that the sizes below count only the writes made by the next two calls.
    generator.values.clear();
    // Level has items 0 to 2, so index 5 writes nothing.
    CallSlot<void(int)>(converter, "SetParamValue", 5);
    EXPECT_TRUE(generator.values.empty());
    // The index is part of the slot's name. Item 1 is the middle of three, which is written as
    // 0.5.
    CallSlot<void()>(converter, "SetParamValue_1");
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_EQ(generator.values[0].value, 0.5f);
    EXPECT_TRUE(generator.values[0].notify);

    // With signal_on_param_changed at 0, the build itself sends nothing. The reference taken above
    // belongs to the previous build and is not used again.
    ASSERT_TRUE(BuildConverter("<discrete_param_converter title=\"C\" param=\"Level\" type=\"int\" "
                               "signal_on_param_changed=\"0\" dest=\"a\" slot=\"Int\"/>"))
        << recording->GetLastError();
    EXPECT_TRUE(A().ints.empty());
    CallSlot<void()>(Action<DiscreteParamConverter>("C"), "ConvertAndSignalParam");
    // The 1 depends on the first half of the test: the slot call left the parameter at its middle
    // item. At the earlier value of 1.0 the index would be 2.
    EXPECT_EQ(A().ints, (std::vector<int>{1})) << "an empty int table holds the item indexes";
}

// No slot is called here: connecting the destination during the build is enough to make the
// converter send row 1, which holds 20.
TEST_F(Converters, ConstantConverterSendsItsIndexToEveryNewDestination)
{
    ASSERT_TRUE(BuildConverter("<discrete_constant_converter title=\"C\" type=\"int\" constant=\"1\" dest=\"a\" "
                               "slot=\"Int\"><child int=\"10\"/><child int=\"20\"/></discrete_constant_converter>"))
        << recording->GetLastError();
    EXPECT_EQ(A().ints, (std::vector<int>{20}));

    // Two rows give indexes 0 and 1, yet 2 still builds. The upper limit is the row count itself,
    // as the "too big: 2 (max 1)" case for a one-row table also shows.
    ASSERT_TRUE(BuildConverter("<discrete_constant_converter title=\"C\" type=\"int\" constant=\"2\" dest=\"a\" "
                               "slot=\"Int\"><child int=\"10\"/><child int=\"20\"/></discrete_constant_converter>"))
        << recording->GetLastError();
    EXPECT_TRUE(A().ints.empty()) << "the row count is accepted and sends nothing";
}

// Each case must make the build return false and leave its own message. The cases cover the table,
// the constant's range, the parameter's item count and the connections.
TEST_F(Converters, BuildErrorsStopTheBuild)
{
    struct Case
    {
        std::string converter;
        std::string message;
    };
    // Two cases rest on the fixture: Level has three items, so a table with one row is refused,
    // and SendText exists on the recorder but cannot feed a converter that takes an index.
    const Case cases[] = {
        {"<discrete_signal_converter title=\"C\" type=\"string\"><child ignore=\"1\" string=\"x\"/>"
         "</discrete_signal_converter>",
         "[discrete_<signal/param>_converter] ignored child can't have a value.C"},
        {"<discrete_signal_converter title=\"C\" type=\"float\"/>", "[discrete_<signal/param>_converter] Unknown type float"},
        {"<discrete_signal_converter title=\"C\"/>", "Attribute (type) required not defined"},
        {"<discrete_signal_converter title=\"C\" type=\"int\"><child/></discrete_signal_converter>",
         "Attribute (int) required not defined"},
        {"<discrete_constant_converter title=\"C\" type=\"int\" constant=\"-1\"><child int=\"1\"/>"
         "</discrete_constant_converter>",
         "C: attribute constant must be positive."},
        {"<discrete_constant_converter title=\"C\" type=\"int\" constant=\"2\"><child int=\"1\"/>"
         "</discrete_constant_converter>",
         "C: attribute constant too big: 2 (max 1)"},
        {"<discrete_param_converter title=\"C\" param=\"Level\" type=\"int\"><child int=\"1\"/>"
         "</discrete_param_converter>",
         "IViewControlled - The parameter Level(attached to None) have 3 discrete values"},
        {"<discrete_signal_converter title=\"C\" type=\"int\" src=\"r\" signal=\"Nope\"/>",
         "this signal is not registered: Nope"},
        {"<discrete_signal_converter title=\"C\" type=\"int\" src=\"r\" signal=\"SendText\"/>",
         "Cannot connect signal SendText from component (r) to discrete converter (C)"},
        {"<discrete_signal_converter title=\"C\" type=\"int\" dest=\"a\" slot=\"Nope\"/>",
         "Cannot connect discrete converter (C) to slot Nope for component (a)"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildConverter(c.converter)) << c.converter;
        EXPECT_TRUE(FailedWith(c.message)) << c.converter;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
