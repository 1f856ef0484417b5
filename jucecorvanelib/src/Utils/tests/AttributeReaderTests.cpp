/*
 * Exercises the attribute readers of XMLUtils on small parsed documents, then the reading of
 * connector attributes by the constants store. The fixture parses one document with a node and a
 * style element and gives each test its own store. Tests register number constants in that store
 * and hand its map to the readers, which use it for the names in expressions. Refusals are
 * compared with their whole message through MessageOf, so rewording an error in a reader breaks a
 * test here.
 */
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <limits>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::TableShared;
using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

namespace
{
// Several attributes are placed to tell lookups apart: "a" is on both elements, "only" and "w"
// just on the style, "hover-w" on the node and "hover-h" on the style. "bad" stops after an
// operator, and c1 and c2 name constants without and with braces.
const char* const kNodes = R"(<root>
  <node a="node" f="2.9" g="-2.9" n="-1" big="12" pw="PW/2" c1="B06" c2="${B16}" bad="1 +" hover-w="3"/>
  <style a="style" only="from style" w="4" hover-h="5"/>
</root>)";

struct ReaderFixture : ::testing::Test
{
    // Must stay declared before the two pointers: members are initialised in declaration order,
    // and both point into the document that xml owns.
    XmlText xml{kNodes};
    XmlNode* node = &xml.At("node");
    XmlNode* style = &xml.At("style");
    TableShared context;
};
} // namespace

TEST_F(ReaderFixture, LookupTakesTheNodeFirstThenItsStyle)
{
    // The style is optional and is asked second, so a null style just leads to the default.
    EXPECT_EQ(XMLUtils::GetAttributeOr("a", node, style, "-"), "node");
    EXPECT_EQ(XMLUtils::GetAttributeOr("only", node, style, "-"), "from style");
    EXPECT_EQ(XMLUtils::GetAttributeOr("only", node, nullptr, "-"), "-");
    EXPECT_EQ(XMLUtils::GetAttributeOr("", node, style, "-"), "node") << "an empty name is the first attribute";
    // A null node is refused even though a style is given. HasAttributeWithPrefix below does
    // accept one and then looks at the style alone.
    EXPECT_EQ(MessageOf([&] { XMLUtils::FindAttribute("x", nullptr, style); }),
              "Node null when accessing to attribute x");
    EXPECT_EQ(MessageOf([&] { XMLUtils::GetRequiredAttribute("x", node, style, "Knob"); }),
              "Knob: Attribute (x) required not defined");

    // Prefix and name are joined, so "hover-" and "w" find hover-w. There is no fallback to the
    // bare name: "disable-" with "w" gives null although the style has w="4".
    EXPECT_EQ(XMLUtils::ValueOf(*XMLUtils::FindPrefixedAttribute("w", "hover-", node, style)), "3");
    EXPECT_EQ(XMLUtils::ValueOf(*XMLUtils::FindPrefixedAttribute("h", "hover-", node, style)), "5");
    EXPECT_EQ(XMLUtils::FindPrefixedAttribute("w", "disable-", node, style), nullptr);
    EXPECT_TRUE(XMLUtils::HasAttributeWithPrefix("hover-", nullptr, style));
    EXPECT_FALSE(XMLUtils::HasAttributeWithPrefix("disable-", node, style));

    // Strict XML forbids repeating an attribute name in one element. The parser used here has to
    // keep both, and the range gives them in document order.
    const XmlText repeated(R"(<n k="1" x="0" k="2"/>)");
    std::vector<std::string> values;
    for (const XmlAttribute* attribute : XMLUtils::AttributeRange(repeated.Root(), "k"))
        values.emplace_back(XMLUtils::ValueOf(*attribute));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2"}));
    // An empty name selects every attribute, here k, x and k.
    EXPECT_EQ(std::distance(XMLUtils::AttributeRange(repeated.Root(), "").begin(),
                            XMLUtils::AttributeRange(repeated.Root(), "").end()),
              3);
}

TEST_F(ReaderFixture, NumbersAreExpressionsConvertedAndCheckedInTheirType)
{
    // With PW at 100, the text PW/2 evaluates to 50. The reference below is to the store's own
    // map.
    context.AddDoubleConstant("PW", 100.0, false);
    const auto& variables = context.GetDoubleConstants();
    // Conversion to an integer cuts towards zero: 2.9 gives 2 and -2.9 gives -2, where rounding
    // down would give -3.
    EXPECT_EQ(XMLUtils::GetAttribute<int>("f", node, style, 0, variables, 10), 2);
    EXPECT_EQ(XMLUtils::GetAttribute<int>("g", node, style, 0, variables, 10), -2);
    EXPECT_EQ(XMLUtils::GetAttribute<std::uint8_t>("big", node, style, 0, 255), 12);
    EXPECT_FLOAT_EQ(XMLUtils::GetAttribute<float>("f", node, style, 0.0f, 3.0f), 2.9f);
    // The maximum is compared after conversion: 2.9 becomes true, which does not exceed true.
    // Compared as a number first, 2.9 would be refused.
    EXPECT_TRUE(XMLUtils::GetAttribute<bool>("f", node, style, false, true));
    EXPECT_EQ(XMLUtils::GetComputedAttribute("pw", node, style, variables, "Knob", 1000.0), 50.0);
    EXPECT_EQ(XMLUtils::GetComputedAttributeOr("absent", node, style, 500.0, variables, 10.0), 500.0)
        << "a default is not checked against the maximum";
    // The unprefixed read finds w="4" on the style; the prefixed one after it finds hover-w="3" on
    // the node.
    EXPECT_EQ(*XMLUtils::GetBoundedFloatAttribute("w", node, style, variables, 10.0f), 4.0f);
    EXPECT_EQ(*XMLUtils::GetBoundedFloatAttribute("w", "hover-", node, style, variables, 10.0f), 3.0f);
    // Absence is an empty optional for these readers, not an error, unlike the required ones in
    // the table below.
    EXPECT_FALSE(XMLUtils::GetBoundedFloatAttribute("h", node, nullptr, variables, 10.0f).has_value());
    EXPECT_FALSE(XMLUtils::EvaluateAttribute("absent", node, style).has_value());

    struct Refusal
    {
        std::function<void()> read;
        std::string message;
    };
    // Because the check follows conversion, -1 read as unsigned is 4294967295 and is refused as
    // too big. Whole types print whole numbers, doubles print six decimals. GetComputedAttribute
    // writes its context and a colon even when the context is empty, while the readers with a
    // default write neither. In expression errors the caret marks the offending position: for "1
    // +" it stands at offset 3, just past the end.
    const Refusal refusals[] = {
        {[&] { XMLUtils::GetAttribute<unsigned>("n", node, style, 0u, variables, 255u); },
         "attribute n too big: 4294967295 (max 255)"},
        {[&] { XMLUtils::GetRequiredAttributeAs<int>("big", node, style, variables, "Knob", 10); },
         "Knob: attribute big too big: 12 (max 10)"},
        {[&] { XMLUtils::GetComputedAttribute("big", node, style, variables, "", 10.0); },
         ": attribute big too big: 12.000000 (max 10.000000)"},
        {[&] { XMLUtils::GetComputedAttributeOr("big", node, style, 0.0, variables, 10.0); },
         "attribute big too big: 12.000000 (max 10.000000)"},
        {[&] { XMLUtils::GetRequiredAttributeAs<int>("absent", node, "Knob", 10); },
         "Knob: Attribute (absent) required not defined"},
        {[&] { XMLUtils::EvaluateAttribute("pw", node, style); },
         "Unknown constant: PW in expression:\nPW/2\n^\n"},
        {[&] { XMLUtils::GetAttribute<double>("bad", node, style, 0.0, variables, 10.0); },
         "Unexpected end in expression:\n1 +\n   ^\n"},
    };
    // A read that throws nothing fails too, since MessageOf then gives "no exception".
    for (const Refusal& refusal : refusals)
        EXPECT_EQ(MessageOf(refusal.read), refusal.message);
}

TEST_F(ReaderFixture, CountsAndListItemsAreCheckedAgainstBothEnds)
{
    context.AddDoubleConstant("PW", 100.0, false);
    const auto& variables = context.GetDoubleConstants();
    // The references stay valid as long as the fixture's document, so the lambdas below may
    // capture them.
    const XmlAttribute& big = *XMLUtils::FindAttribute("big", node, style);
    const XmlAttribute& negative = *XMLUtils::FindAttribute("n", node, style);
    EXPECT_EQ(XMLUtils::ReadAttributeInRange<int>(big, 12, 12), 12) << "both ends pass";
    // PW/2 is 50, exactly the upper end, so an expression result may also equal its bound.
    EXPECT_EQ(XMLUtils::ReadAttributeInRange<int>(*XMLUtils::FindAttribute("pw", node, style), variables, 0, 50), 50);
    // A leading blank is accepted, because the text is read as an expression. The name "list"
    // serves only for error messages, as there is no attribute to take one from.
    EXPECT_EQ(XMLUtils::ReadTextInRange<int>(" 7", "list", 0, 10), 7);
    EXPECT_EQ(XMLUtils::ReadTextInRange<int>("PW-1", "list", variables, 0, 100), 99);
    EXPECT_FLOAT_EQ(XMLUtils::ReadAttributeInRange<float>(*XMLUtils::FindAttribute("g", node, style), -3.0f, 0.0f),
                    -2.9f);

    struct Refusal
    {
        std::function<void()> read;
        std::string message;
    };
    // A value above the range is reported with the maximum, one below it without a bound. The fit
    // into the type is checked as well: -99999999999 is refused although the bounds are the whole
    // int range, and numbers too large for an int are printed as doubles. PW is registered in the
    // store, yet unknown in the last case, because that overload gets no variables.
    const Refusal refusals[] = {
        {[&] { XMLUtils::ReadAttributeInRange<int>(big, 0, 10); }, "attribute big too big: 12 (max 10)"},
        {[&] { XMLUtils::ReadAttributeInRange<int>(negative, 0, 10); }, "attribute n out of range: -1.000000"},
        {[&] { XMLUtils::ReadTextInRange<int>("99999999999", "list", 0, 10); },
         "attribute list too big: 99999999999.000000 (max 10)"},
        {[&] { XMLUtils::ReadTextInRange<int>("-99999999999", "list", INT_MIN, INT_MAX); },
         "attribute list out of range: -99999999999.000000"},
        {[&] { XMLUtils::ReadTextInRange<int>("2x", "list", 0, 10); },
         "Unknown character or missing operator in expression:\n2x\n ^\n"},
        {[&] { XMLUtils::ReadTextInRange<int>("PW", "list", 0, 10); }, "Unknown constant: PW in expression:\nPW\n^\n"},
    };
    for (const Refusal& refusal : refusals)
        EXPECT_EQ(MessageOf(refusal.read), refusal.message);
}

// C library number functions follow the process locale. Under a German one they could stop reading
// "2.9" at the point and write 0.5 as "0,500000", so both reading and formatting are checked.
TEST_F(ReaderFixture, NumbersKeepThePointUnderACommaLocale)
{
    // Hosts may run with a comma decimal separator.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "install locales-all";
    const auto& variables = context.GetDoubleConstants();
    EXPECT_FLOAT_EQ(XMLUtils::GetAttribute<float>("f", node, style, 0.0f, 3.0f), 2.9f);
    EXPECT_EQ(XMLUtils::GetComputedAttribute("g", node, style, variables, "", 10.0), -2.9);
    EXPECT_EQ(XMLUtils::detail::FormatDouble(0.5), "0.500000");
    EXPECT_EQ(MessageOf([&] { XMLUtils::GetComputedAttribute("big", node, style, variables, "", 10.0); }),
              ": attribute big too big: 12.000000 (max 10.000000)");
    // The locale belongs to the whole process and would leak into later tests. The checks above
    // are EXPECT ones, so a failed comparison still reaches this reset.
    std::setlocale(LC_ALL, "C");
}

TEST_F(ReaderFixture, BooleansMayNameNumberConstants)
{
    // Constants are rounded to the nearest whole number before the test for 0 or 1: 0.6 becomes 1
    // and reads as true, where cutting would give false. 1.6 becomes 2, which is refused and shown
    // as 2 in the message.
    context.AddDoubleConstant("B06", 0.6, false);
    context.AddDoubleConstant("B16", 1.6, false);
    const auto& constants = context.GetDoubleConstants();
    EXPECT_TRUE(XMLUtils::GetBoolAttributeOr("c1", node, style, false, constants));
    EXPECT_EQ(MessageOf([&] { XMLUtils::GetBoolAttributeOr("c2", node, style, false, constants); }),
              "Invalid argument for attribute c2 in node node: required one of 0, false, 1, true instead of : 2");
    EXPECT_TRUE(XMLUtils::GetBoolAttributeOr("absent", node, style, true, constants));

    // The plain reader takes no constants. Each default is the opposite of what is written, so a
    // result can only come from the attribute; for "yes" the default does not rescue the bad text,
    // it stands in for absence only.
    const XmlText plain(R"(<n on="true" off="0" odd="yes"/>)");
    EXPECT_TRUE(XMLUtils::GetXmlBoolAttributeOr("on", &plain.Root(), nullptr, false));
    EXPECT_FALSE(XMLUtils::GetXmlBoolAttributeOr("off", &plain.Root(), nullptr, true));
    EXPECT_EQ(MessageOf([&] { XMLUtils::GetXmlBoolAttributeOr("odd", &plain.Root(), nullptr, true); }),
              "Invalid argument for attribute odd in node n: required one of 0, false, 1, true instead of : yes");
}

// A connector end needs both of its attributes or neither: signal with src, slot with dest. One
// alone throws, and the message names the one present and the one lacking.
TEST(ConnectorAttributes, PairsAreAllOrNothing)
{
    DeclarativeUI::Signals knobSignals;
    DeclarativeUI::Slots labelSlots;
    TableShared context;
    // Syntax 2 is needed for the ${WHO} reference in the document below.
    context.SetSyntaxVersion(2);
    context.AddStringConstant("WHO", "Knob", false);
    // The tables hold plain pointers, so the signals and slots are declared ahead of the store and
    // outlive it.
    context.sources["Knob"] = &knobSignals;
    context.destinations["Label"] = &labelSlots;
    const XmlText xml(R"(<root>
      <connect/>
      <connect src="Knob"/>
      <connect signal="Changed"/>
      <connect signal="Changed" src="${WHO}" slot="SetText" dest="Label"/>
      <connect signal="Changed" src="Nobody" slot="SetText"/>
    </root>)");
    std::vector<XmlNode*> nodes;
    for (XmlNode* n = XMLUtils::FirstChildElement(xml.Root()); n != nullptr; n = XMLUtils::NextSiblingElement(*n))
        nodes.push_back(n);

    // Stale text shows that the outputs are emptied when the element has neither attribute.
    std::string signal = "old";
    std::string src = "old";
    EXPECT_EQ(context.ReadConnectorSource(nodes[0], signal, src), nullptr);
    EXPECT_EQ(signal + src, "");
    EXPECT_EQ(MessageOf([&] { context.ReadConnectorSource(nodes[1], signal, src); }),
              "connect: can't have attribute src without attribute signal.");
    EXPECT_EQ(MessageOf([&] { context.ReadConnectorSource(nodes[2], signal, src); }),
              "connect: can't have attribute signal without attribute src.");
    // The reference is expanded before the lookup, so the table is asked for Knob, and the caller
    // gets the expanded name too.
    EXPECT_EQ(context.ReadConnectorSource(nodes[3], signal, src), &knobSignals);
    EXPECT_EQ(signal + "/" + src, "Changed/Knob");
    std::string slot;
    std::string dest;
    EXPECT_EQ(context.ReadConnectorDestination(nodes[3], slot, dest), &labelSlots);
    // Both attributes are present here, but the table has no Nobody: an unknown name throws
    // instead of giving null.
    EXPECT_EQ(MessageOf([&] { context.ReadConnectorSource(nodes[4], signal, src); }),
              "connect: Connector src (Nobody) not found on component or listener");
    EXPECT_EQ(MessageOf([&] { context.ReadConnectorDestination(nodes[4], slot, dest); }),
              "connect: can't have attribute slot without attribute dest.");
}
