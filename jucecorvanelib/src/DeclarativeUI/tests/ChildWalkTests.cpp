/*
 * Checks how the children of a GUI XML node are expanded before a consumer sees them: conditions,
 * scoped constants, for loops and the older replace arrays. Most tests send XML text through
 * Walk(), which lets a Recorder consume the nodes and returns one string to be compared as a
 * whole. Each part of that string is an element's title, or its name if it has none, followed by
 * the watched constants: N=2 is a string constant and N#2.7 a double. Constants live in the
 * SShared context, so tests that need some beforehand or look at what is left pass their own.
 */
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"

#include "basictools/stl/StlUtils.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::JuceCorvaneLib::Test::Recorder;
using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

namespace
{
/** Walks the children of the root of xml and gives the recorded lines
    joined with "; ", or "throws: " and the message. */
std::string Walk(SShared& context, const std::string& xml, const std::vector<std::string>& watched, int flags = 0,
                 std::string_view filter = {})
{
    // Kept in a local for the whole walk, because the nodes handed to the consumer come from it.
    const XmlText text(xml);
    // Reads the watched constants from the same context that the walk changes, so each line shows
    // their values at the moment of that visit.
    Recorder recorder(context, watched);
    try
    {
        ExpandChildNodes(text.Root(), context, filter, recorder.Consumer(), flags);
    }
    catch (const CException& e)
    {
        // Lines recorded before the exception are dropped; a failing walk gives just its message.
        return "throws: " + e.Message();
    }
    catch (const std::exception& e)
    {
        return "throws: " + std::string(e.what());
    }
    return stlutils::join("; ", recorder.lines);
}

std::string Walk(const std::string& xml, const std::vector<std::string>& watched, int flags = 0)
{
    // A fresh context for each call, so no constant carries over from one walk to the next.
    SShared context;
    context.SetSyntaxVersion(2);
    return Walk(context, xml, watched, flags);
}
} // namespace

TEST(ChildWalk, IfWalksItsChildrenWhenTheConditionHolds)
{
    struct Case
    {
        std::string attributes;
        bool walks;
    };
    // Without positive_or_negative only the value 1 holds, so 2 fails. With it, 2 holds while 0
    // and -1 still fail. The value may be an expression: with PAGE at 3, PAGE == 3 gives 1 and
    // walks the child.
    const Case cases[] = {
        {R"(constant="1")", true},
        {R"(constant="2")", false},
        {R"(constant="0")", false},
        {R"(constant="2" positive_or_negative="")", true},
        {R"(constant="0" positive_or_negative="")", false},
        {R"(constant="-1" positive_or_negative="")", false},
        {R"(constant="PAGE == 3")", true},
        {R"(constant="${PAGE} == 4")", false},
        {R"(constant="${ONE}")", true},
    };
    for (const Case& c : cases)
    {
        SShared context;
        context.SetSyntaxVersion(2);
        context.AddDoubleConstant("PAGE", 3.0, false);
        context.AddStringConstant("ONE", "1", false);
        // The y after the if has to appear in both outcomes, which shows that a failed condition
        // skips the children of the if and not its siblings.
        EXPECT_EQ(Walk(context, "<r><if " + c.attributes + "><x/></if><y/></r>", {}), c.walks ? "x; y" : "y")
            << c.attributes;
    }
    EXPECT_EQ(Walk("<r><if><x/></if></r>", {}), "throws: if: Attribute (constant) required not defined");
}

TEST(ChildWalk, WithDefinesConstantsForItsChildrenOnly)
{
    // A double makes two constants: N#2.7 keeps the value while the string N=2 loses the fraction.
    // The y outside sees neither.
    EXPECT_EQ(Walk(R"(<r><with src="N" double="2.7"><x/></with><y/></r>)", {"N"}), "x N=2 N#2.7; y");
    EXPECT_EQ(Walk(R"(<r><with src="A" string="1" src2="B" double2="3"><x/></with><y/></r>)", {"A", "B"}),
              "x A=1 B=3 B#3; y");
    // With no src2, the pair src3 and string3 is never read, so C stays undefined.
    EXPECT_EQ(Walk(R"(<r><with src="A" string="1" src3="C" string3="3"><x/></with></r>)", {"A", "C"}), "x A=1")
        << "reading stops at the first missing src";
    // The constant of the with stays visible inside a nested loop, next to the loop's own
    // variable.
    EXPECT_EQ(Walk(R"(<r><with src="A" string="a"><for src="i" from="1" to="2"><x/></for></with></r>)",
                   {"A", "i"}),
              "x A=a i=1; x A=a i=2");

    SShared context;
    context.SetSyntaxVersion(2);
    // A name that is already taken is refused, not hidden for the duration of the element.
    context.AddStringConstant("X", "old", false);
    EXPECT_EQ(Walk(context, R"(<r><with src="X" string="abc"><x/></with></r>)", {}),
              "throws: String constant X already exists !");
    // Each src takes exactly one kind of value; two kinds, or none as for src2 below, are refused.
    EXPECT_EQ(Walk(R"(<r><with src="A" string="1" double="2"/></r>)", {}),
              "throws: <with>: src can't have both string and double.");
    EXPECT_EQ(Walk(R"(<r><with src="A" double="1" color="#FF0000"/></r>)", {}),
              "throws: <with>: src can't have both double and color.");
    EXPECT_EQ(Walk(R"(<r><with src="A" string="1" src2="B"/></r>)", {}),
              "throws: <with>: src2 needs string2 or double2 or color2.");

    // Six digits get the alpha FF in front, eight digits are kept as alpha, red, green and blue,
    // and a known name works as well. Five digits, or letters that aren't hexadecimal, are
    // refused.
    const std::pair<std::string, std::string> colourCases[] = {
        {"#80FF0000", "80FF0000"},
        {"#00ff00", "FF00FF00"},
        {"red", "FFFF0000"},
        {"nope", "throws: Attribute color malformed nope"},
        {"#12345", "throws: Attribute color malformed #12345"},
        {"#GG0000", "throws: Attribute color malformed #GG0000"}};
    for (const auto& [text, expected] : colourCases)
    {
        SShared colours;
        const XmlText xml(R"(<r><with src="C" color=")" + text + R"("><x/></with></r>)");
        std::string seen;
        const std::string message = MessageOf([&] {
            // The colour has to be read inside the consumer, since the constant is gone once the
            // walk is over.
            ForEachChildNode(
                xml.Root(), colours,
                [&](XmlNode*) { seen = colours.GetColourConstants().at("C").toDisplayString(true).toStdString(); },
                0);
        });
        // MessageOf() answers "no exception" when nothing was thrown. In that case the colour seen
        // is compared, otherwise the message.
        EXPECT_EQ(message == "no exception" ? seen : "throws: " + message, expected);
        // Checked for the malformed colours too: a failed element must leave no constant behind.
        EXPECT_TRUE(colours.GetColourConstants().empty());
    }
}

TEST(ChildWalk, ControlElementsNeverReachTheConsumer)
{
    CLog& log = CLog::GetInstance();
    // The level belongs to the one shared log, so it is remembered here and put back below for the
    // tests that follow.
    const int before = log.GetCategoryLevel("gui");
    Corvane::Test::CapturingLogSink sink;
    log.SetCategoryLevel("gui", CLog::kNotice);
    SShared context;
    context.SetSyntaxVersion(2);
    context.AddStringConstant("N", "3", false);
    // The message and attribute elements are taken out by the walk, while the element named
    // template: does reach the consumer.
    EXPECT_EQ(Walk(context,
                   R"(<r><message title="T" text="${N} + 1" eval=""/><attribute name="a"/><template:/><x/></r>)",
                   {}),
              "template:; x");
    log.SetCategoryLevel("gui", CLog::kWarning);
    // UNKNOWN isn't defined anywhere, so reading the text would fail; that x is reached shows the
    // text was left alone.
    EXPECT_EQ(Walk(context, R"(<r><message title="T" text="${UNKNOWN}"/><x/></r>)", {}), "x")
        << "a message is not even read when the category is off";
    log.SetCategoryLevel("gui", before);
    // The text is replaced first and evaluated second: ${N} + 1 becomes 3 + 1 and then 4.
    EXPECT_TRUE(sink.Contains("[XML][DEBUG] Message node T: 3 + 1. Evaluated to: 4"));

    EXPECT_EQ(Walk(R"(<r><replace src="A" from="1" to="2"/><for src="i" from="1" to="2"/></r>)", {}),
              "throws: Can't mix <for> and <replace> inside the same node");
    EXPECT_EQ(Walk(R"(<r><x/><array><replace src="A" from="1" to="2"/><y/></array></r>)", {},
                   ExpandFlags::RefuseLegacyArrays),
              "throws: <array> and <replace> nodes are not supported in this context. Use <for> instead.");
    // The flag refuses a group as well, even an empty one, with the same message as for an array.
    EXPECT_EQ(Walk(R"(<r><group/></r>)", {}, ExpandFlags::RefuseLegacyArrays),
              "throws: <array> and <replace> nodes are not supported in this context. Use <for> instead.");
}

TEST(ChildWalk, TitledLoopsAreTimedWhenAsked)
{
    CLog& log = CLog::GetInstance();
    const int before = log.GetCategoryLevel("timing");
    log.SetCategoryLevel("timing", CLog::kInfo);
    Corvane::Test::CapturingLogSink sink;
    // The third loop has no title and an empty body, so it must add neither a recorded element nor
    // a timing line.
    const std::string xml = R"(<panel title="main"><for title="rows" src="i" from="1" to="2"><x/></for>)"
                            R"(<array title="cols"><replace from="1" to="1"/><y/></array><for src="j" in="a"/></panel>)";
    EXPECT_EQ(Walk(xml, {}, ExpandFlags::TimeLoops), "x; x; y");
    // The same walk without the flag. Its timing lines would land in the same sink and break the
    // exact list below.
    EXPECT_EQ(Walk(xml, {}, 0), "x; x; y");
    log.SetCategoryLevel("timing", before);
    std::vector<std::string> timed;
    for (const std::string& message : sink.Messages())
    {
        // Cuts off the measured time, which differs from run to run. The 9 is the length of
        // "parent : ", so the search starts behind it and finds the next separator, the one after
        // the parent's name.
        if (message.rfind("Build Array", 0) == 0)
            timed.push_back(message.substr(0, message.find(" : ", message.find("parent : ") + 9)));
    }
    EXPECT_EQ(timed, (std::vector<std::string>{"Build Array rows - parent : main", "Build Array cols - parent : main"}));
}

TEST(ChildWalk, ANameFilterPassesOnlyThatElementThroughLoops)
{
    SShared context;
    context.SetSyntaxVersion(2);
    // The filter goes by element name, not title: the first item is recorded as a. The for isn't
    // an item, yet it is still expanded and its children are filtered in turn.
    EXPECT_EQ(Walk(context,
                   R"(<r><item title="a"/><label/><for src="i" from="1" to="2"><item/><label/></for></r>)", {"i"},
                   0, "item"),
              "a; item i=1; item i=2");
}

TEST(ForLoop, VariablesStepTogetherAndVanishAfterTheLoop)
{
    struct Case
    {
        std::string attributes;
        std::string expected;
    };
    // Without inc the direction follows from the ends: 3 to 1 counts down. Letters take the case
    // of the start, so a to C gives a, b, c. A step of 3 from 0 to 10 gives 0, 3, 6, 9 and doesn't
    // overshoot; inclusive="0" then drops the last value reached, 9, although it is below 10. The
    // index counts from 1. Empty entries in a list are skipped, so "a,,b," gives two values.
    // Several variables step together and need equal counts: 0 to 2 gives three values, which
    // conflicts with the two in p,q.
    const Case cases[] = {
        {R"(src="i" from="1" to="3" index="n")", "x i=1 i#1 n=1 n#1; x i=2 i#2 n=2 n#2; x i=3 i#3 n=3 n#3"},
        {R"(src="i" from="3" to="1")", "x i=3 i#3; x i=2 i#2; x i=1 i#1"},
        {R"(src="i" from="0" to="10" inc="5")", "x i=0 i#0; x i=5 i#5; x i=10 i#10"},
        {R"(src="i" from="a" to="C")", "x i=a; x i=b; x i=c"},
        {R"(src="i" from="c" to="a")", "x i=c; x i=b; x i=a"},
        {R"(src="i" from="1" to="3" inclusive="0")", "x i=1 i#1; x i=2 i#2"},
        {R"(src="i" from="1" to="1")", "x i=1 i#1"},
        {R"(src="i" from="1" to="1" inclusive="0")", ""},
        {R"(src="i" in="a,,b,")", "x i=a; x i=b"},
        {R"(src="i" in="0.5,1.5")", "x i=0.5 i#0.5; x i=1.5 i#1.5"},
        {R"(src="i" in="1,-2")", "x i=1 i#1; x i=-2 i#-2"},
        {R"(src="i" in=",")", ""},
        {R"(src="i" from="1" to="2" src2="j" in2="p,q" index="n")", "x i=1 i#1 j=p n=1 n#1; x i=2 i#2 j=q n=2 n#2"},
        {R"(src="i" from="0" to="10" inc="3")", "x i=0 i#0; x i=3 i#3; x i=6 i#6; x i=9 i#9"},
        {R"(src="i" from="0" to="10" inc="3" inclusive="0")", "x i=0 i#0; x i=3 i#3; x i=6 i#6"},
        {R"(src="i" from="0" to="10" inc="0")", "throws: <for>: src needs an 'inc' above 0."},
        {R"(src="i" from="0" to="2" src2="j" from2="1" to2="3" inc2="-1")",
         "throws: <for>: src2 needs an 'inc' above 0."},
        {R"(src="x" from="0" to="2" src2="y" in2="p,q")",
         "throws: <for>: All src must have the same number of values (2 values for y conflicts with 3 for previous "
         "srcs."},
        {R"(src="i" from="1")", "throws: <for>: src needs 'from' and 'to', or 'in'."},
        {R"(src="i" from="1" to="2" src2="j" in2="a" to2="b")",
         "throws: <for>: src2 can't have both 'in2' and 'from2'/'to2' for the same src."},
        {R"(from="1" to="2")", "throws: <for>: requires at least one src."},
        {R"(src="i" in="-")", "throws: <for>: i is not a number: \"-\""},
        {R"(src="i" in="1,1-2")", "throws: <for>: i is not a number: \"1-2\""},
    };
    for (const Case& c : cases)
    {
        SShared context;
        context.SetSyntaxVersion(2);
        EXPECT_EQ(Walk(context, "<r><for " + c.attributes + "><x/></for></r>", {"i", "j", "n", "x", "y"},
                       ExpandFlags::NumericLoopConstants),
                  c.expected)
            << c.attributes;
        // After a successful walk, both the string and the double constants of the loop must be
        // gone. Rows that throw are left out of this check.
        if (c.expected.rfind("throws", 0) != 0)
        {
            EXPECT_TRUE(context.GetStringConstants().empty()) << c.attributes;
            EXPECT_TRUE(context.GetDoubleConstants().empty()) << c.attributes;
        }
    }

    SShared context;
    context.SetSyntaxVersion(2);
    // A loop doesn't borrow a constant that already exists under its variable's name; it refuses.
    context.AddStringConstant("i", "taken", false);
    EXPECT_EQ(Walk(context, R"(<r><for src="i" from="1" to="2"><x/></for></r>)", {}),
              "throws: String constant i already exists !");
    EXPECT_EQ(Walk(R"(<r><for src="i" from="1" to="2"><x/></for></r>)", {"i"}), "x i=1; x i=2")
        << "without numeric constants a loop makes strings only";
}

TEST(LegacyArray, CopiesRepeatTheChildrenWithAliasesThatStay)
{
    // A and B are defined up front because a replace only changes existing constants, as the Q
    // case below shows. The value of A after the walk is added to the result, since here, unlike
    // after a for loop, the last value stays.
    const auto walk = [](const std::string& xml, int flags = 0) {
        SShared context;
        context.SetSyntaxVersion(2);
        context.AddStringConstant("A", "0", false);
        context.AddStringConstant("B", "0", false);
        const std::string lines = Walk(context, xml, {"A", "B"}, flags);
        return lines + " | after A=" + context.GetStringConstants().at("A");
    };
    // The whole set of children is repeated for each copy: a and b with A=1, then both with 2,
    // then both with 3.
    EXPECT_EQ(walk(R"(<r><replace src="A" from="1" to="3"/><a/><b/></r>)", ExpandFlags::NumericLoopConstants),
              "a A=1 A#1 B=0; b A=1 A#1 B=0; a A=2 A#2 B=0; b A=2 A#2 B=0; a A=3 A#3 B=0; b A=3 A#3 B=0"
              " | after A=3");
    // Two replaces run one after the other and aren't nested: two copies for A, then three for B
    // while A stays at 2. That makes five, not six.
    EXPECT_EQ(walk(R"(<r><replace src="A" from="1" to="2"/><replace src="B" from="1" to="3"/><a/></r>)"),
              "a A=1 B=0; a A=2 B=0; a A=2 B=1; a A=2 B=2; a A=2 B=3 | after A=2");
    // src2 has no end of its own and steps along with A: x, y, z for 0, 1, 2.
    EXPECT_EQ(walk(R"(<r><replace src="A" from="0" to="2" src2="B" from2="x"/><a/></r>)"),
              "a A=0 B=x; a A=1 B=y; a A=2 B=z | after A=2");
    // Counts down from C and keeps the upper case of the start, although the end is written in
    // lower case.
    EXPECT_EQ(walk(R"(<r><replace src="A" from="C" to="a"/><a/></r>)"), "a A=C B=0; a A=B B=0; a A=A B=0 | after A=A");
    // Three copies starting at y would need a letter after z. The walk fails before A is changed,
    // so it still reads 0.
    EXPECT_EQ(walk(R"(<r><replace src="A" from="0" to="2" src2="B" from2="y"/><a/></r>)"),
              "throws: Can't use letters in array node because it would go after Z. | after A=0");
    // Each item makes a copy of its own, so two steps with two items give four. B is built from
    // the current A: in the first copy it is still 0, in the second ${A}b has become ab.
    EXPECT_EQ(walk(R"(<r><replace from="1" to="2"><item src="A" dest="a"/><item src="B" dest="${A}b"/></replace>)"
                   R"(<a/></r>)"),
              "a A=a B=0; a A=a B=ab; a A=a B=ab; a A=a B=ab | after A=a");
    // The values stay after the array ends, so the sibling y already sees A=2.
    EXPECT_EQ(walk(R"(<r><x/><array title="t"><replace src="A" from="1" to="2"/><a/></array><y/></r>)"),
              "x A=0 B=0; a A=1 B=0; a A=2 B=0; y A=2 B=0 | after A=2");
    // The direct children, groups included, are passed on first with the old values. The contents
    // of the groups follow, and the second group sees the A=2 left by the first.
    EXPECT_EQ(walk(R"(<r><plain/><group><replace src="A" from="1" to="2"/><a/></group><group><b/></group></r>)"),
              "plain A=0 B=0; group A=0 B=0; group A=0 B=0; a A=1 B=0; a A=2 B=0; b A=2 B=0 | after A=2");
    EXPECT_EQ(walk(R"(<r><group><a/></group><plain/></r>)"),
              "throws: Group failed in r: as soon as there is a group, we cant have different children - move it "
              "to a group wihtout replace | after A=0");
    // Q was never defined, and a replace doesn't create it.
    EXPECT_EQ(walk(R"(<r><replace src="Q" from="1" to="2"/><a/></r>)"),
              "throws: Constant Q has not been defined in string constants | after A=0");
    EXPECT_EQ(walk(R"(<r><replace from="1" to="1"><item dest="x"/></replace></r>)"),
              "throws: Attribute (src) required not defined | after A=0");
}
