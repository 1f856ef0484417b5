/*
 * Checks the search for a component definition by title: directly in a file, inside loops, and
 * through included files, up to the refusal of files that include each other. The search reads
 * from disk, so these tests write their documents into a temporary folder first. A match holds a
 * node of a document owned by the caller's holder, together with the file name and the loop values
 * that made the title fit. A separate test covers the order in which nested elements are
 * collected.
 */
#include "jucecorvanelib/src/Utils/ComponentDefinitionMatch.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"

#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::TableShared;

TEST(ComponentDefinition, FoundDirectlyInLoopsAndThroughIncludes)
{
    Corvane::Test::TempFolder folder;
    // The include of none.xml comes first and no such file is written, so finding Shallow and Deep
    // also shows that an absent include does not end the search.
    folder.WriteFile("gui/main.xml", R"(<?xml version="1.0"?>
<rootnode syntax_version="2">
  <components>
    <panel title="Panel:main">
      <knob title="Knob 3"/>
    </panel>
    <for src="i" from="1" to="4">
      <slider title="Slider ${i}"/>
    </for>
    <xmlfile_component title="missing" filename="none.xml"/>
    <xmlfile_component title="first" filename="a.xml"/>
  </components>
</rootnode>)");
    folder.WriteFile("gui/a.xml", R"(<rootnode><components>
    <label title="Shallow"/>
    <xmlfile_component title="second" filename="b.xml"/>
  </components></rootnode>)");
    folder.WriteFile("gui/b.xml", R"(<rootnode><components><label title="Deep"/></components></rootnode>)");

    TableShared context;
    context.SetSyntaxVersion(2);
    // Owns the document that a found node belongs to. Every search shares it and may replace its
    // content, so a match has to be read before the next call of find.
    std::unique_ptr<XmlDocument> holder;
    const auto find = [&](std::string_view title) {
        return XMLUtils::FindComponentDefinition(folder.Path() + "/gui/", "main.xml", title, "components", holder,
                                                 context);
    };
    const auto titleOf = [](const ComponentDefinitionMatch& match) {
        return std::string(XMLUtils::ValueOf(*XMLUtils::FindAttribute("title", match.node, nullptr)));
    };

    ComponentDefinitionMatch direct = find("Knob 3");
    ASSERT_NE(direct.node, nullptr);
    EXPECT_EQ(XMLUtils::NameOf(*direct.node), "knob");
    EXPECT_EQ(direct.fileName, "main.xml");
    EXPECT_TRUE(direct.loopValues.empty());

    // With i running from 1 to 4, the title fits at i = 3. The node keeps its text as written, and
    // loopValues carries what is needed to expand it later.
    ComponentDefinitionMatch looped = find("Slider 3");
    ASSERT_NE(looped.node, nullptr);
    EXPECT_EQ(titleOf(looped), "Slider ${i}");
    EXPECT_EQ(looped.loopValues, (std::map<std::string, std::string>{{"i", "3"}}));
    EXPECT_TRUE(context.GetStringConstants().empty()) << "the loop variable is gone";
    EXPECT_TRUE(context.GetDoubleConstants().empty());

    // The searched title may leave out the colon and what follows it.
    EXPECT_EQ(titleOf(find("Panel")), "Panel:main");

    ComponentDefinitionMatch shallow = find("Shallow");
    EXPECT_EQ(shallow.fileName, "a.xml");

    // Two includes deep, from main.xml through a.xml to b.xml; fileName gives the innermost file
    // as the include wrote it, without the folder.
    ComponentDefinitionMatch deep = find("Deep");
    ASSERT_NE(deep.node, nullptr);
    EXPECT_EQ(deep.fileName, "b.xml");
    EXPECT_EQ(titleOf(deep), "Deep") << "the node lives in the holder's last document";
    EXPECT_NE(holder->Path().find("b.xml"), std::string::npos);

    // Not finding a title is no error: the node is null and the file name empty.
    ComponentDefinitionMatch none = find("Nowhere");
    EXPECT_EQ(none.node, nullptr);
    EXPECT_EQ(none.fileName, "");
}

TEST(ComponentDefinition, CollectsNestedElementsInDocumentOrder)
{
    // The root itself counts, and a nested element comes before its parent's next sibling. Going
    // level by level would give 1243.
    const JuceCorvaneLib::Test::XmlText xml(R"(<for n="1"><a/><for n="2"><for n="3"/></for><for n="4"/></for>)");
    std::string order;
    for (XmlNode* node : XMLUtils::CollectNodesByName(&xml.Root(), "for"))
        order += XMLUtils::ValueOf(*XMLUtils::FindAttribute("n", node, nullptr));
    EXPECT_EQ(order, "1234");
}

TEST(ComponentDefinition, FilesIncludingEachOtherAreRefusedNamingThem)
{
    Corvane::Test::TempFolder folder;
    // Neither file holds the title: the search would go round for ever.
    folder.WriteFile("gui/a.xml", "<rootnode><components><xmlfile_component filename=\"b.xml\"/></components></rootnode>");
    folder.WriteFile("gui/b.xml", "<rootnode><components><xmlfile_component filename=\"a.xml\"/></components></rootnode>");
    TableShared context;
    std::unique_ptr<XmlDocument> holder;
    // The message lists the chain of files and ends with the one met for the second time.
    EXPECT_EQ(Corvane::Test::MessageOf([&] {
                  XMLUtils::FindComponentDefinition(folder.Path() + "/gui/", "a.xml", "missing", "components", holder,
                                                    context);
              }),
              "GUI files include each other: a.xml -> b.xml -> a.xml");
}
