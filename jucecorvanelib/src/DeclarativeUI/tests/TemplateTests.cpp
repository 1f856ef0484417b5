/*
 * Reads template definitions from XML into a build context, instantiates them and compares what
 * the consumer of the expanded nodes sees. The fixture reads one shared set of templates in its
 * constructor; Build() then wraps instances in a root node, walks them and returns either the
 * recorded lines or the error text. Parameters live as constants of the context only while their
 * template is expanded, so the tests look at them from inside the walk and check afterwards that
 * the context is as it was. Malformed definitions are read into a fresh context for each case.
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
// An id such as Big:Button defines Big on the base Button. The second Button near the end does not
// replace the first: instances still give btn, not other. Self calls itself, and PingA and PingB
// call each other, for the recursion errors.
const char* const kTemplates = R"(<rootnode>
  <predefined-styles>
    <style title="Narrow" width="10" label="from style"/>
  </predefined-styles>
  <templates>
    <template id="Button">
      <attribute name="label" type="string"/>
      <attribute name="width" type="double" default="100"/>
      <btn/>
    </template>
    <template id="Big:Button" width="200" colour="red"/>
    <template id="Sized"><attribute name="size" type="double"/><box/></template>
    <template id="Idx"><attribute name="k" type="index"/><cell/></template>
    <template id="Tint"><attribute name="tint" type="color" default="#FF00FF00"/><swatch/></template>
    <template id="Wrap"><template:Button label="inner"/><after/></template>
    <template id="Self"><template:Self/></template>
    <template id="PingA"><template:PingB/></template>
    <template id="PingB"><x/><template:PingA/></template>
    <template id="Button"><other/></template>
    <template-xml-file filename="more.xml"/>
  </templates>
</rootnode>)";

/** A build context with the fixture's styles and templates read, in the
    braced syntax. */
struct TemplateFixture : ::testing::Test
{
    TemplateFixture()
    {
        context.SetSyntaxVersion(2);
        // The table holds the address of a node inside xml, so the document has to outlive the
        // context.
        context.styles["Narrow"] = &xml.At("predefined-styles/style");
        // The callback gets the template-xml-file elements; only the file name is noted and
        // nothing is loaded.
        ReadTemplatesNode(xml.At("templates"), context,
                          [this](XmlNode& element) { includes.emplace_back(XMLUtils::ValueOf(*element.first_attribute())); });
    }

    /** The lines an instance list gives, or what it threw. */
    std::string Build(const std::string& instances)
    {
        const XmlText body("<r>" + instances + "</r>");
        // In the recorded lines # marks a number constant, as in width#100, and = a string
        // constant.
        Recorder recorder(context, {"label", "width", "size", "k"});
        const std::string message = MessageOf([&] { ForEachChildNode(body.Root(), context, recorder.Consumer(), 0); });
        // A throw drops the lines recorded before it and gives only the message.
        return message == "no exception" ? stlutils::join("; ", recorder.lines) : "throws: " + message;
    }

    // Declared first so that it already captures while the constructor body reads the templates;
    // the first test looks for a message logged there.
    Corvane::Test::CapturingLogSink log;
    XmlText xml{kTemplates};
    SShared context;
    std::vector<std::string> includes;
};
} // namespace

TEST_F(TemplateFixture, ParametersTakeArgumentsStylesAndDefaults)
{
    EXPECT_EQ(includes, std::vector<std::string>{"more.xml"});
    EXPECT_TRUE(log.Contains("Inherited template defines an attribute \"colour\" but this attribute is not defined in "
                             "the base template."));

    struct Case
    {
        std::string instance;
        std::string expected;
    };
    // For width the instance's own argument wins (20), then the predefined style (10), then the
    // default (100, or 200 through Big). A string parameter left out without a default is empty,
    // while a double left out throws, and so does an argument written as an empty string. An index
    // is cut to a whole number, 2.9 to 2, and is there both as string and as number.
    const Case cases[] = {
        {R"(<template:Button label="OK"/>)", "btn label=OK width#100"},
        {R"(<template:Button/>)", "btn label= width#100"},
        {R"(<template:Button label="a" predefined-style="Narrow"/>)", "btn label=a width#10"},
        {R"(<template:Button label="b" width="20" predefined-style="Narrow"/>)", "btn label=b width#20"},
        {R"(<template:Big label="c"/>)", "btn label=c width#200"},
        {R"(<template:Big label="c" width="50"/>)", "btn label=c width#50"},
        {R"(<template:Button label="d" ignored="1"><child/></template:Button>)", "btn label=d width#100"},
        {R"(<template:Idx k="2.9"/>)", "cell k=2 k#2"},
        {R"(<template:Sized/>)", "throws: template:: attribute size must be defined or have a default value"},
        {R"(<template:Button label=""/>)", "throws: template:: attribute has no value"},
        {R"(<template:Nope/>)", "throws: template: invalid id: 'Nope' not found in the component template map"},
        {R"(<template:Self/>)", "throws: template: recursive instantiation of 'Self'"},
        {R"(<template:PingA/>)", "throws: template: recursive instantiation of 'PingA'"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Build(c.instance), c.expected) << c.instance;
        // Holds after a throw as well: the recursion cases must not leave their ids on the stack,
        // or later cases would start inside a template.
        EXPECT_FALSE(context.isExpandingTemplate);
        EXPECT_TRUE(context.GetTemplateStack().empty());
        if (c.expected.rfind("throws", 0) != 0)
        {
            EXPECT_TRUE(context.GetStringConstants().empty()) << c.instance;
            EXPECT_TRUE(context.GetDoubleConstants().empty()) << c.instance;
        }
    }
}

TEST_F(TemplateFixture, AParameterHidesAGlobalOnlyInsideAnotherTemplate)
{
    context.AddDoubleConstant("width", 1.0, false);
    // At the top level a parameter may not share its name with a global constant, so width
    // collides with the 1.0 added above.
    EXPECT_EQ(Build(R"(<template:Button label="top"/>)"),
              "throws: template:: attribute width is already defined in the map, probably declared twice in the "
              "definition node");
    // Removes a label the failed build may have left, so that the next one starts with the global
    // width alone.
    context.GetStringConstants().clear();
    // Inside Wrap the button's width of 100 hides the global 1, which is back for the nodes that
    // follow.
    EXPECT_EQ(Build(R"(<template:Wrap/><after-wrap/>)"), "btn label=inner width#100; after width#1; after-wrap width#1");

    SShared colours;
    colours.SetSyntaxVersion(2);
    // Takes over the definitions already read, without the global width of the fixture's context.
    colours.templates = context.templates;
    const XmlText body("<r><template:Tint/></r>");
    std::string seen;
    // The colour is copied out during the walk, since the table is empty again once the walk ends.
    ForEachChildNode(body.Root(), colours,
                     [&](XmlNode*) { seen = colours.GetColourConstants().at("tint").toDisplayString(true).toStdString(); },
                     0);
    EXPECT_EQ(seen, "FF00FF00");
    EXPECT_TRUE(colours.GetColourConstants().empty());
}

TEST_F(TemplateFixture, StringParametersUseTheKeyOfSyntaxOne)
{
    // The templates were read under syntax 2; the switch affects the instantiation, where the
    // constant's key becomes ${label} rather than label.
    context.SetSyntaxVersion(1);
    const XmlText body(R"(<r><template:Button label="OK"/></r>)");
    std::vector<std::string> keys;
    ForEachChildNode(body.Root(), context,
                     [&](XmlNode*) {
                         // Expanding the key between square brackets shows that it is replaced as
                         // it stands: [${label}] gives [OK].
                         for (const auto& entry : context.GetStringConstants())
                             keys.push_back(entry.first + "=" + context.ExpandConstants("[" + entry.first + "]"));
                     },
                     0);
    EXPECT_EQ(keys, std::vector<std::string>{"${label}=[OK]"});
    EXPECT_TRUE(context.GetStringConstants().empty());
}

TEST(TemplateDefinitions, MalformedDefinitionsAreRefused)
{
    struct Case
    {
        std::string templates;
        std::string message;
    };
    const Case cases[] = {
        {R"(<template id="A"><attribute name="x" type="float"/></template>)",
         "<attribute>: type float is not supported. Supported types: 'double', 'string', 'color'"},
        {R"(<template id="A"><attribute name="predefined-style" type="string"/></template>)",
         "Template: attribute name 'predefined-style' is not allowed."},
        {R"(<template id="A"><attribute type="string"/></template>)", "template: Attribute (name) required not defined"},
        {R"(<template id="B:A"/>)", "template: trying to inherit from undefined template \"A\""},
        {R"(<template id="A"/><template id="B:A"><x/></template>)",
         "Template: defining extra XML nodes is not supported when inheriting from a base template."},
        {R"(<other/>)", "templates can only have template children"},
    };
    for (const Case& c : cases)
    {
        const XmlText xml("<templates>" + c.templates + "</templates>");
        SShared context;
        // The callback does nothing because none of the cases includes a file.
        EXPECT_EQ(MessageOf([&] { ReadTemplatesNode(xml.Root(), context, [](XmlNode&) {}); }), c.message)
            << c.templates;
    }
}
