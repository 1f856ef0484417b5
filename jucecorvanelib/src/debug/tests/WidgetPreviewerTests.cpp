// The widget previewer: its text steps on plain strings, and previews built
// into a host through a real builder over a temporary resources tree.

#include "jucecorvanelib/src/debug/WidgetPreviewer.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/debug/IWidgetPreviewSource.h"

#include "basictools/exception/CException.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlFiles.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Debug::Test
{
namespace
{

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Keeps document order and repeated names, so comparing the result with a literal list checks the
// order of attributes as well as their values. Names and values are copied by pointer and length,
// so nothing here relies on a terminating zero. A node without attributes gives an empty list.
Attributes AttributesOf(const XmlNode& node)
{
    Attributes result;
    for (const XmlAttribute* a = node.first_attribute(); a != nullptr; a = a->next_attribute())
        result.emplace_back(std::string(a->name(), a->name_size()), std::string(a->value(), a->value_size()));
    return result;
}

// Both connector lookups answer null, so the text tests can supply a syntax version and number
// constants without any signals or slots behind them.
class Constants : public BasicShared
{
public:
    DeclarativeUI::Signals* FindConnectorSource(std::string_view) override { return nullptr; }
    DeclarativeUI::Slots* FindConnectorDestination(std::string_view) override { return nullptr; }
};

/** Parses and centres as Preview does, returning the document. */
std::unique_ptr<XmlDocument> Prepared(const std::string& component, const std::vector<std::string>& styles,
                                      const WidgetPreviewer::Aliases& aliases = {},
                                      const BasicShared* constants = nullptr)
{
    auto document =
        WidgetPreviewer::ParsePreviewXml(WidgetPreviewer::BuildPreviewXml(component, styles, aliases, constants));
    // Centring edits the parsed tree in place, so it has to follow parsing. Tests that call
    // BuildPreviewXml alone therefore see check-bounds added but x and y not yet rewritten.
    WidgetPreviewer::CentreFirstComponent(*document, *document->Root());
    return document;
}

TEST(WidgetPreviewText, KnobWithAStyleChainIsCentredAndFlattened)
{
    // In a style title the part before the colon is the style's own name and the part after it is
    // the next style to apply. Here s1 gives the color, then leads to s0, which gives the size.
    auto document = Prepared("<knob title=\"k\" x=\"10\" y=\"20\" w=\"40\" h=\"40\" predefined-style=\"s1\"/>",
                             {"<predefined-style title=\"s1:s0\" color=\"AAAAAA\"/>",
                              "<predefined-style title=\"s0\" size=\"2\"/>"});
    XmlNode* root = document->Root();
    EXPECT_EQ(std::string(root->name()), "components");
    XmlNode* knob = root->first_node();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(std::string(knob->name()), "knob");
    // The order shows how each attribute gets there: x and y are rewritten where they stood, the
    // style attributes take the place of predefined-style, and check-bounds comes last.
    EXPECT_EQ(AttributesOf(*knob), (Attributes{{"title", "k"},
                                               {"center-x", "PW/2"},
                                               {"center-y", "PH/2"},
                                               {"w", "40"},
                                               {"h", "40"},
                                               {"color", "AAAAAA"},
                                               {"size", "2"},
                                               {"check-bounds", "0"}}));
    // The preview root holds a second element after the component. The null check must stop the
    // test here, as the next lines dereference the node.
    XmlNode* background = knob->next_sibling();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(AttributesOf(*background)[0], (std::pair<std::string, std::string>{"title", "Toolbar_bottom_BG"}));
    EXPECT_EQ(AttributesOf(*background).back(), (std::pair<std::string, std::string>{"hide", "1"}));
}

TEST(WidgetPreviewText, OnlyAttributesAfterTheFirstAreCentred)
{
    // The x attribute comes first and keeps its 10, while y comes third and becomes center-y with
    // PH/2. The separate closing tag also shows that check-bounds goes into the opening tag.
    auto document = Prepared("<knob x=\"10\" title=\"k\" y=\"20\"></knob>", {});
    EXPECT_EQ(AttributesOf(*document->Root()->first_node()),
              (Attributes{{"x", "10"}, {"title", "k"}, {"center-y", "PH/2"}, {"check-bounds", "0"}}));
}

TEST(WidgetPreviewText, NumberConstantsAreSubstitutedButGeometryMacrosAreNot)
{
    Constants constants;
    constants.SetSyntaxVersion(2);
    constants.AddDoubleConstant("K", 3, false);
    // PW is given a value on purpose: w="K" must turn into 3, but h="PW" has to survive as text
    // although a constant of that name exists.
    constants.AddDoubleConstant("PW", 999, false);
    const std::string text =
        WidgetPreviewer::BuildPreviewXml("<knob title=\"k\" w=\"K\" h=\"PW\"/>", {}, {}, &constants);
    // The double 3 is written without decimals.
    EXPECT_NE(text.find("<knob title=\"k\" w=\"3\" h=\"PW\" check-bounds=\"0\"/>"), std::string::npos) << text;
    EXPECT_EQ(text.find("999"), std::string::npos);
}

TEST(WidgetPreviewText, AliasesExpandInTheFileSyntax)
{
    Constants braced;
    // Syntax version 2 marks an alias as ${A}; version 1, used further down, matches the bare name
    // A_1.
    braced.SetSyntaxVersion(2);
    EXPECT_NE(WidgetPreviewer::BuildPreviewXml("<knob title=\"${A}\"/>", {}, {{"A", "v"}}, &braced)
                  .find("title=\"v\""),
              std::string::npos);
    Constants plain;
    plain.SetSyntaxVersion(1);
    EXPECT_NE(WidgetPreviewer::BuildPreviewXml("<knob title=\"A_1\"/>", {}, {{"A_1", "v"}}, &plain)
                  .find("title=\"v\""),
              std::string::npos);
    // A braced name that the alias map lacks is an error and is not left in the text: the map
    // knows A, the component asks for B.
    EXPECT_THROW(WidgetPreviewer::BuildPreviewXml("<knob title=\"${B}\"/>", {}, {{"A", "v"}}, &braced),
                 CException);
}

TEST(WidgetPreviewText, StyleChainsEndWhereANameComesBack)
{
    // Each expected string starts with a space, since every attribute is appended with its
    // separator. For a:b and b:a, starting at a, the walk collects x, moves to b and collects y,
    // then meets a again and stops. The last case has spaces around the equals sign of the title,
    // which must still match.
    const struct
    {
        std::vector<std::string> styles;
        std::string name;
        std::string expected;
    } cases[] = {
        {{"<predefined-style title=\"s:s\" a=\"1\"/>"}, "s", " a=\"1\""},
        {{"<predefined-style title=\"a:b\" x=\"1\"/>", "<predefined-style title=\"b:a\" y=\"2\"/>"},
         "a",
         " x=\"1\" y=\"2\""},
        // A style given twice contributes twice.
        {{"<predefined-style title=\"t\" z=\"3\"/>", "<predefined-style title=\"t\" z=\"3\"/>"},
         "t",
         " z=\"3\" z=\"3\""},
        {{"<predefined-style title = \"u\" bg-color=\"FF0000\"/>"}, "u", " bg-color=\"FF0000\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidgetPreviewer::ExpandPredefinedStyle(c.name, c.styles), c.expected) << c.name;
    // A self-referring style expands once into the component.
    const std::string text = WidgetPreviewer::BuildPreviewXml("<knob title=\"k\" predefined-style=\"s\"/>",
                                                              {"<predefined-style title=\"s:s\" a=\"1\"/>"}, {},
                                                              nullptr);
    // The two spaces before a="1" are expected: one stood before predefined-style in the
    // component, the other leads the expanded text.
    EXPECT_NE(text.find("<knob title=\"k\"  a=\"1\" check-bounds=\"0\"/>"), std::string::npos) << text;
}

TEST(WidgetPreviewText, ParseErrorsNameTheString)
{
    try
    {
        // The knob tag has no closing bracket, so parsing must throw before FAIL is reached.
        WidgetPreviewer::ParsePreviewXml("<components><knob title=\"k\"</components>");
        FAIL() << "parsed";
    }
    catch (const CException& error)
    {
        // Searching backwards from position 0 is a starts-with test, leaving the rest of the
        // message free to vary.
        EXPECT_EQ(error.Message().rfind("Failed to parse file: <string>", 0), 0u) << error.Message();
    }
}

/** A plain builder per preview, as the product's factory would give. */
class BuilderSource : public IWidgetPreviewSource
{
public:
    std::unique_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(std::int32_t, DeclarativeUI::SmartComponent* root) override
    {
        // Counted before the refusal check, so refused requests count too.
        ++created;
        if (refuse)
            return nullptr;
        return std::make_unique<BasicUIBuilder>(root);
    }
    const BasicShared* GetUIBuilderData() const override { return constants; }
    const BasicShared* constants = nullptr;
    int created = 0;
    bool refuse = false;
};

class WidgetPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copied into a string because setenv may invalidate the pointer that getenv returned. An
        // unset variable is stored as empty, which TearDown turns back into unset.
        mSavedHome = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (mFolder / "home").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mFolder.Path() + "/");
        mFolder.WriteFile(Resources::GetInstance().GetModuleBaseName() + "_gui.xml",
                          "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"/></gui>");
        // The centring results depend on this size: half of it is 150 by 100.
        host.setSize(300, 200);
    }
    void TearDown() override
    {
        // The previewer goes first, while the resources folder is still set and the source and
        // host it points to are alive.
        previewer.reset();
        Resources::GetInstance().SetResourcesFolder("");
        if (mSavedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
    }

    Corvane::Test::TempFolder mFolder;
    std::string mSavedHome;
    BuilderSource source;
    DeclarativeUI::SmartComponent host{"widget-previewer"};
    // Takes the addresses of source and host, so it must stay declared after them: members are
    // built in declaration order and destroyed in reverse.
    std::unique_ptr<WidgetPreviewer> previewer = std::make_unique<WidgetPreviewer>(&source, &host);
};

TEST_F(WidgetPreviewTest, TheComponentIsBuiltCentredAndReplacedByTheNextPreview)
{
    previewer->Preview("<smartcomponent title=\"k\" x=\"10\" y=\"20\" w=\"40\" h=\"40\"/>", {}, {});
    ASSERT_NE(previewer->GetBuilder(), nullptr);
    DeclarativeUI::SmartComponent* built = previewer->GetBuilder()->FindComponent("k");
    ASSERT_NE(built, nullptr) << host.GetText();
    // The centre 150, 100 less half of the 40 by 40 size gives 130, 80; the x and y from the text
    // play no part.
    EXPECT_EQ(built->getBounds(), juce::Rectangle<int>(130, 80, 40, 40));
    // The host's text carries failure messages, so empty text means the preview succeeded.
    EXPECT_EQ(host.GetText(), "");

    previewer->Preview("<smartcomponent title=\"m\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>", {}, {});
    EXPECT_EQ(previewer->GetBuilder()->FindComponent("k"), nullptr);
    EXPECT_NE(previewer->GetBuilder()->FindComponent("m"), nullptr);
    // Every successful preview asks the source for a new builder instead of reusing the old one.
    EXPECT_EQ(source.created, 2);
}

TEST_F(WidgetPreviewTest, FailuresShowTheirMessageInTheHost)
{
    // Each case fails at a different stage: an alias missing from the map, text that does not
    // parse, and a well-formed element of an unknown kind.
    const struct
    {
        std::string component;
        std::string shownPrefix;
    } cases[] = {
        {"<smartcomponent title=\"${A}\"/>", "In string"},
        {"<smartcomponent title=\"k\"", "Failed to parse file: <string>"},
        {"<nosuchwidget title=\"z\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>", "Preview not available"},
    };
    for (const auto& c : cases)
    {
        // A good preview comes first in each round, so the failing one has a builder and
        // components to remove.
        previewer->Preview("<smartcomponent title=\"ok\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>", {}, {});
        ASSERT_NE(previewer->GetBuilder(), nullptr);
        previewer->Preview(c.component, {}, {{"B", "v"}});
        EXPECT_EQ(host.GetText().rfind(c.shownPrefix, 0), 0u) << c.component << " -> " << host.GetText();
        EXPECT_EQ(host.getNumChildComponents(), 0) << c.component;
        // The last good preview's components are gone: no builder may still
        // hand them out.
        EXPECT_EQ(previewer->GetBuilder(), nullptr) << c.component;
    }
}

TEST_F(WidgetPreviewTest, ASourceWithoutABuilderDropsTheOldOne)
{
    previewer->Preview("<smartcomponent title=\"ok\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>", {}, {});
    ASSERT_NE(previewer->GetBuilder(), nullptr);
    // The component text stays valid, so the failure can come only from the source returning null.
    source.refuse = true;
    previewer->Preview("<smartcomponent title=\"again\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>", {}, {});
    EXPECT_EQ(previewer->GetBuilder(), nullptr);
    EXPECT_EQ(host.GetText(), "Preview not available");
    EXPECT_EQ(host.getNumChildComponents(), 0);
}

TEST_F(WidgetPreviewTest, AnEmptyTextLeavesTheHostAsItWas)
{
    previewer->Preview("<smartcomponent title=\"k\" x=\"0\" y=\"0\" w=\"4\" h=\"4\"/>", {}, {});
    const int children = host.getNumChildComponents();
    // Without this check the later comparison could pass with zero children on both sides.
    ASSERT_GT(children, 0);
    // Empty text is not treated as a failure: the old components stay and the source is not asked
    // for a builder, so the count remains 1.
    previewer->Preview("", {}, {});
    EXPECT_EQ(host.getNumChildComponents(), children);
    EXPECT_EQ(source.created, 1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Debug::Test
