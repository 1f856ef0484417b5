// The expression action on built GUI files: start values, result types,
// variable slots, parameters, references to other expressions and cycles,
// late sources, and the errors of the build and of evaluation.

#include "jucecorvanelib/src/actions/Expression.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using Expressions = ActionTest;

// The formula needs both a and b, and the build sets them one after the other. The single 2.5 in
// the recorder shows that evaluation waits until every start value is in place.
TEST_F(Expressions, StartsFromConstantsAndEmitsOnceAtTheEndOfTheBuild)
{
    // HALF is a build constant, so b is itself worked out at build time: HALF/2 = 3/2 = 1.5. The
    // formula then gives 1 + 1.5 = 2.5.
    ASSERT_TRUE(BuildActions("<recorder title=\"r\"/><expression title=\"e\" type=\"double\" evaluate=\"a + b\" "
                             "a=\"1\" b=\"HALF/2\" dest=\"r\" slot=\"Double\"/>",
                             "<double name=\"HALF\" value=\"3\"/>"))
        << recording->GetLastError();
    const Expression& e = Action<Expression>("e");
    EXPECT_EQ(e.GetVariables().numbers.at("a"), 1.0);
    EXPECT_EQ(e.GetVariables().numbers.at("b"), 1.5);
    // The whole vector is compared, not just its last entry, so a second emission of the same 2.5
    // would also fail the test.
    EXPECT_EQ(Action<Recorder>("r").doubles, (std::vector<double>{2.5}));
}

TEST_F(Expressions, ResultTypesConvertTheValue)
{
    struct Case
    {
        const char* type;
        const char* formula;
        int expected;
    };
    // For bool only a value above zero counts as true: 0.5 gives 1, but -3 gives 0, unlike a C++
    // cast to bool. For int the fraction is dropped towards zero, so -2.7 becomes -2 and not -3,
    // and 9.9 becomes 9 and not 10.
    const Case cases[] = {{"bool", "0.5", 1}, {"bool", "-3", 0}, {"int", "-2.7", -2}, {"int", "9.9", 9}};
    for (const Case& c : cases)
    {
        // Each case builds again with a new recorder, so the comparison below sees one value and
        // nothing left from the case before. The bool results arrive in the Int slot as well, as 1
        // or 0.
        ASSERT_TRUE(BuildActions(std::string("<recorder title=\"r\"/><expression title=\"e\" type=\"") + c.type +
                                 "\" evaluate=\"" + c.formula + "\" dest=\"r\" slot=\"Int\"/>"))
            << recording->GetLastError();
        EXPECT_EQ(Action<Recorder>("r").ints, (std::vector<int>{c.expected})) << c.type << " " << c.formula;
    }
    // The type names form a closed set. An unknown one is refused while building and does not fall
    // back to a number type.
    EXPECT_FALSE(BuildActions("<expression title=\"e\" type=\"float\" evaluate=\"1\"/>"));
    EXPECT_EQ(BuildMessage(), "[Expression] Invalid type float");
}

TEST_F(Expressions, TextVariablesHoldWhatTheirSlotsWrite)
{
    // x has no default and starts as empty text, while y takes its default from the string
    // constant S. The first emission is therefore "x= y=s", made once although there are two
    // variables.
    ASSERT_TRUE(BuildActions("<recorder title=\"r\"/><expression title=\"e\" type=\"string\" "
                             "evaluate=\"x=${x} y=${y}\" dest=\"r\" slot=\"Text\"><x/><y default=\"${S}\"/></expression>",
                             "<string name=\"S\" value=\"s\"/>"))
        << recording->GetLastError();
    Expression& e = Action<Expression>("e");
    Recorder& r = Action<Recorder>("r");
    EXPECT_EQ(r.texts, (std::vector<std::string>{"x= y=s"}));
    // A number written to a text variable is stored as text straight away: the double 0.5 becomes
    // "0.500000" with six decimals, the int 7 becomes "7". The slot's prefix selects the argument
    // type and its suffix the variable.
    CallSlot<void(double)>(e, "SetDouble_x", 0.5);
    CallSlot<void(int)>(e, "SetInt_y", 7);
    EXPECT_EQ(e.GetVariables().texts.at("x"), "0.500000");
    EXPECT_EQ(e.GetVariables().texts.at("y"), "7");
    EXPECT_EQ(r.texts.back(), "x=0.500000 y=7");
    // Replacing x leaves y at "7", since each slot writes its own variable and the formula is
    // filled again from all of them.
    CallSlot<void(const std::string&)>(e, "SetString_x", std::string("t"));
    EXPECT_EQ(r.texts.back(), "x=t y=7");
}

TEST_F(Expressions, UnchangedValuesDoNotReevaluate)
{
    ASSERT_TRUE(BuildActions("<recorder title=\"r\"/><expression title=\"e\" type=\"int\" evaluate=\"a * 10\" "
                             "a=\"1\" dest=\"r\" slot=\"Int\"/>"))
        << recording->GetLastError();
    Expression& e = Action<Expression>("e");
    Recorder& r = Action<Recorder>("r");
    // The double 1.0 and the int 1 are both equal to the number a already holds, so neither call
    // emits and the recorder still has only the 10 from the build.
    CallSlot<void(double)>(e, "SetDouble_a", 1.0);
    CallSlot<void(int)>(e, "SetInt_a", 1);
    EXPECT_EQ(r.ints, (std::vector<int>{10}));
    // A value that differs does evaluate: 2 * 10 = 20 is added after the 10.
    CallSlot<void(int)>(e, "SetInt_a", 2);
    EXPECT_EQ(r.ints, (std::vector<int>{10, 20}));
    // Nothing has changed since the 20, so this third emission can only come from the explicit
    // call, which bypasses the comparison with the old value.
    CallSlot<void()>(e, "Evaluate");
    EXPECT_EQ(r.ints.size(), 3u) << "the Evaluate slot always evaluates";

    // With evaluation on change switched off, even a new value such as 3 emits nothing, and the
    // count stays at the three emissions made so far.
    e.SetEvaluateOnChange(false);
    CallSlot<void(int)>(e, "SetInt_a", 3);
    EXPECT_EQ(r.ints.size(), 3u);
}

TEST_F(Expressions, UnknownVariablesAreLoggedAndEmitNothing)
{
    // The sink has to exist before the build, because the first evaluation, and with it the logged
    // failure, happens at the end of BuildActions.
    Corvane::Test::CapturingLogSink log;
    // q is declared nowhere. That is an error of evaluation and not of the build, so the build
    // still succeeds and the failure shows only in the log and in the recorder that stays empty.
    ASSERT_TRUE(BuildActions("<recorder title=\"r\"/><expression title=\"e1\" type=\"int\" evaluate=\"q + 1\" "
                             "dest=\"r\" slot=\"Int\"/>"))
        << recording->GetLastError();
    // Only the fixed part of the message is matched. The reason that follows comes from the
    // evaluator and is left open.
    EXPECT_TRUE(log.Contains("[Expression]e1Failed to evaluate expression q + 1. Error returned: "));
    EXPECT_TRUE(Action<Recorder>("r").ints.empty());
}

TEST_F(Expressions, ReferencedExpressionsPushTheirResults)
{
    // B refers to A, which is declared after it, so the reference can only be resolved once both
    // exist. A gives 1 * 2 = 2 and pushes it into y, and B gives 2 + 1 = 3.
    ASSERT_TRUE(BuildActions("<recorder title=\"r\"/>"
                             "<expression title=\"B\" type=\"double\" evaluate=\"y + 1\" y=\"exprVal(A)\" dest=\"r\" "
                             "slot=\"Double\"/>"
                             "<expression title=\"A\" type=\"double\" evaluate=\"x * 2\" x=\"1\"/>"))
        << recording->GetLastError();
    Recorder& r = Action<Recorder>("r");
    // Calling back() on an empty vector is undefined, so the test stops here if B never emitted.
    // How often B ran during the build is left open; only its last result matters.
    ASSERT_FALSE(r.doubles.empty());
    EXPECT_EQ(r.doubles.back(), 3.0);
    // Only A is touched, yet B emits: 5 * 2 = 10 goes into y, and 10 + 1 = 11 reaches the
    // recorder.
    CallSlot<void(double)>(Action<Expression>("A"), "SetDouble_x", 5.0);
    EXPECT_EQ(r.doubles.back(), 11.0);
}

TEST_F(Expressions, CyclesOfReferencesEndWithAWarning)
{
    // a and b start from number constants, so each expression can run first
    // and push a changed value into the other, forever without the guard.
    Corvane::Test::CapturingLogSink log;
    ASSERT_TRUE(BuildActions("<recorder title=\"r\"/>"
                             "<expression title=\"A\" type=\"int\" evaluate=\"b + 1\" b=\"exprVal(B)\"/>"
                             "<expression title=\"B\" type=\"int\" evaluate=\"a + 1\" a=\"exprVal(A)\" dest=\"r\" "
                             "slot=\"Int\"/>",
                             "<double name=\"a\" value=\"0\"/><double name=\"b\" value=\"0\"/>"))
        << recording->GetLastError();
    EXPECT_TRUE(log.Contains("[Expression] cycle through "));
    Expression& a = Action<Expression>("A");
    Expression& b = Action<Expression>("B");
    Recorder& r = Action<Recorder>("r");
    // The build has already logged a cycle warning. Without this the last check would pass on that
    // old line.
    log.Clear();
    // The value is read and not assumed, because it depends on how far the two expressions pushed
    // each other during the build. The checks below are relative to it.
    const double bInput = b.GetVariables().numbers.at("a");
    // With n as B's input, B emits n + 1 and pushes it into A's b. A then gives n + 2 and pushes
    // that back into B's a, where the guard stops the round. B keeps the new input but does not
    // run again, so for n = 2 the recorder ends with 3 and a holds 4.
    CallSlot<void()>(b, "Evaluate");
    ASSERT_FALSE(r.ints.empty());
    EXPECT_EQ(r.ints.back(), static_cast<int>(bInput) + 1);
    EXPECT_EQ(a.GetVariables().numbers.at("b"), r.ints.back()) << "the pushed value is kept";
    EXPECT_EQ(b.GetVariables().numbers.at("a"), r.ints.back() + 1) << "A ran once and pushed back into B";
    EXPECT_TRUE(log.Contains("[Expression] cycle through B"));
}

TEST_F(Expressions, SourcesBuiltLaterConnectAtTheEndAndMissingOnesFail)
{
    // The recorder "late" is declared after the expression that listens to it, so the connection
    // has to wait for the end of the build. The argument k, which is not connected, does not make
    // the build fail.
    ASSERT_TRUE(BuildActions("<recorder title=\"r\"/><expression title=\"e\" type=\"int\" evaluate=\"v * 2\" "
                             "dest=\"r\" slot=\"Int\"><v src=\"late\" signal=\"SendInt\"/><k type=\"bool\" "
                             "default=\"4\" src=\"late\" signal=\"SendInt\"/></expression><recorder title=\"late\"/>"))
        << recording->GetLastError();
    // The signal sets v to 4, which is a change and so evaluates at once: 4 * 2 = 8.
    Action<Recorder>("late").sendInt(4);
    EXPECT_EQ(Action<Recorder>("r").ints.back(), 8);
    EXPECT_EQ(Action<Expression>("e").GetVariables().numbers.at("k"), 4.0) << "a bool argument is not connected";

    // Waiting for later sources has an end: a name still unknown when everything is built stops
    // the build.
    EXPECT_FALSE(BuildActions("<expression title=\"e\" type=\"int\" evaluate=\"v\"><v src=\"S\" signal=\"SendInt\"/>"
                              "</expression>"));
    EXPECT_EQ(BuildMessage(), "[Expression] no component nor action found under the name S");
    // A variable may be given as an attribute or as a child element, but not as both, since there
    // would then be two start values for one name.
    EXPECT_FALSE(BuildActions("<expression title=\"e\" type=\"int\" evaluate=\"v\" v=\"1\"><v/></expression>"));
    EXPECT_EQ(BuildMessage(), "Argument v is already defined. Remove it from the standard value attributes");
    EXPECT_FALSE(BuildActions("<recorder title=\"r\"/><expression title=\"e\" type=\"int\" evaluate=\"1\">"
                              "<v type=\"string\" src=\"r\" signal=\"SendText\"/></expression>"));
    EXPECT_EQ(BuildMessage(), "[Expression] Cannot connect signal SendText from source r")
        << "a numeric expression has no SetString_ slot";
    // References to expressions are checked in the same way as sources: a title that no expression
    // has is a build error, not an empty value.
    EXPECT_FALSE(BuildActions("<expression title=\"e\" type=\"int\" evaluate=\"v\" v=\"exprVal(Z)\"/>"));
    EXPECT_EQ(BuildMessage(), "[Expression] Expression Z not found");
}

TEST_F(Expressions, ParameterVariablesFollowTheirParameters)
{
    // The formulas use the names on the left; the parameters are found by the ids on the right.
    // All of the parameters' state has to be set before the build, which reads the start values
    // from them.
    names = {{"CUT", 12}, {"MODE", 13}, {"PATH", 14}};
    generator.params[12].value = 0.25f;
    generator.params[12].name = "Cutoff";
    generator.params[13].items = {"a", "b", "c", "d"};
    // With four items the value 0.6 maps to index 2, the item "c". mappedVal gives that index,
    // whereas normVal gives the raw value between 0 and 1.
    generator.params[13].value = 0.6f;
    generator.params[14].data = true;
    generator.params[14].dataText = "kick.wav";
    ASSERT_TRUE(BuildActions("<recorder title=\"r\"/><expression title=\"e\" type=\"double\" "
                             "evaluate=\"p * 4 + m * 100\" p=\"normVal(CUT)\" m=\"mappedVal(MODE)\" dest=\"r\" "
                             "slot=\"Double\"/><expression title=\"t\" type=\"string\" evaluate=\"${f}\" "
                             "f=\"dataVal(PATH)\" dest=\"r\" slot=\"Text\"/>"))
        << recording->GetLastError();
    Recorder& r = Action<Recorder>("r");
    // p is the raw 0.25 and m the index 2, so 0.25 * 4 + 2 * 100 = 201. The factors keep the two
    // parts apart, which shows at once which of the two is wrong.
    EXPECT_EQ(r.doubles.back(), 201.0);
    EXPECT_EQ(r.texts.back(), "kick.wav");

    Expression& e = Action<Expression>("e");
    generator.params[12].value = 0.5f;
    // Changing the parameter alone does not reach the expression. This call makes it read
    // parameter 12 again: 0.5 * 4 + 200 = 202, with m unchanged.
    e.UpdateViewFromModel(12);
    EXPECT_EQ(r.doubles.back(), 202.0);

    // CUT exists but is not marked as data, so dataVal has no text to read. The message carries
    // the parameter's own name, "Cutoff", and not the name used in the formula.
    EXPECT_FALSE(BuildActions("<expression title=\"x\" type=\"string\" evaluate=\"${f}\" f=\"dataVal(CUT)\"/>"));
    EXPECT_EQ(BuildMessage(), "[Expression] Parameter Cutoff has been defined as a data but is not actually a data.");
    EXPECT_FALSE(BuildActions("<expression title=\"x\" type=\"int\" evaluate=\"f\" f=\"dataVal(PATH)\"/>"))
        << "outside a textual expression dataVal( is no marker, and the constant fails to evaluate";
    // A marker around an unknown parameter name is refused while building, so it never gets as far
    // as the evaluator.
    EXPECT_FALSE(BuildActions("<expression title=\"x\" type=\"int\" evaluate=\"f\" f=\"normVal(NOPE)\"/>"));
    EXPECT_EQ(BuildMessage(), "[Expression] Unknown parameter in attributenormVal(NOPE)");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
