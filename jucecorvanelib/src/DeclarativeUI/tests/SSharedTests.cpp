#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/FakeParameterControllers.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"

#include "basictools/stl/StlUtils.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::FakeGenerator;
using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

TEST(SShared, RequiredComponentsAndStylesNameWhatIsMissing)
{
    SShared context;
    context.SetSyntaxVersion(2);
    EXPECT_EQ(MessageOf([&] { context.GetRequiredComponent("Knob", "", ""); }), "Mandatory component Knob not found.");
    EXPECT_EQ(MessageOf([&] { context.GetRequiredComponent("Knob", "Panel", "needed for presets"); }),
              "[Panel] Mandatory component Knob not found. needed for presets");
    context.components["Knob"] = nullptr;
    EXPECT_EQ(MessageOf([&] { context.GetRequiredComponent("Knob", "", ""); }), "Mandatory component Knob not found.");

    const XmlText xml(R"(<r>
      <style title="Dark" w="3"/>
      <knob predefined-style="${STYLE}"/>
      <knob predefined-style="Foo"/>
      <knob/>
      <list items="a,,b," empty=""/>
    </r>)");
    XmlNode& style = xml.At("style");
    XmlNode* knob = XMLUtils::FirstChildElement(xml.Root());
    knob = XMLUtils::NextSiblingElement(*knob);
    XmlNode* foo = XMLUtils::NextSiblingElement(*knob);
    XmlNode* plain = XMLUtils::NextSiblingElement(*foo);
    context.styles["Dark"] = &style;
    context.AddStringConstant("STYLE", "Dark", false);
    EXPECT_EQ(context.GetStyledNode(knob), &style);
    EXPECT_EQ(MessageOf([&] { context.GetStyledNode(foo); }), "Style Foo not existing");
    EXPECT_EQ(context.GetStyledNode(plain), nullptr);
    EXPECT_EQ(context.GetStyledNode(nullptr), nullptr);
    EXPECT_EQ(MessageOf([&] { SShared::GetPredefinedStyle(knob->first_attribute(), context.styles); }),
              "Style ${STYLE} not existing")
        << "the raw value is looked up";

    XmlNode& list = xml.At("list");
    EXPECT_EQ(context.GetListAttribute("items", &list, nullptr, ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(context.GetListAttribute("empty", &list, nullptr, ",").empty());
    EXPECT_TRUE(context.GetListAttribute("absent", &list, nullptr, ",").empty());

    EXPECT_EQ(context.GetConstStringAlias("c", "STYLE"), "Dark");
    EXPECT_EQ(MessageOf([&] { context.GetConstStringAlias("c", "Q"); }), "String constant is missing : Q");
}

TEST(SShared, PlaylistsAreUsedUnlessAConstantSaysOtherwise)
{
    const std::pair<const char*, bool> cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", false}};
    for (const auto& [value, expected] : cases)
    {
        SShared context;
        if (value != nullptr)
            context.AddDoubleConstant("IS_USING_PLAYLISTS", std::atof(value), false);
        EXPECT_EQ(context.IsUsingPlaylists(), expected) << (value != nullptr ? value : "missing");
    }
}

TEST(SShared, AnItemListTextBecomesTheParameterItems)
{
    FakeGenerator generator;
    generator.itemsByParam[7] = {"A", "B"};
    generator.itemsByParam[8] = {};
    SShared context;
    context.SetSyntaxVersion(2);
    EXPECT_EQ(context.ExpandConstants("item_list(X)"), "item_list(X)") << "no generator";

    context.controllerGenerator = &generator;
    std::vector<std::string> asked;
    context.paramIdResolver = [&asked](std::string_view component, std::string_view name, bool& writable) {
        asked.push_back(std::string(component) + ":" + std::string(name) + (writable ? ":w" : ""));
        return name == "X" ? 7 : name == "Cont" ? 8 : -1;
    };
    context.AddStringConstant("P", "X", false);
    EXPECT_EQ(context.ExpandConstants("item_list(${P})"), "A,B");
    EXPECT_EQ(context.ExpandConstants("item_list(X) "), "item_list(X) ");
    EXPECT_EQ(context.ExpandConstants("item_list()x"), "item_list()x");
    EXPECT_EQ(MessageOf([&] { context.ExpandConstants("item_list(Cont)"); }),
              "item_list(param) needs a discrete parameter. Cont is not discrete.");
    EXPECT_EQ(MessageOf([&] { context.ExpandConstants("item_list(Nobody)"); }),
              "item_list(param) needs a discrete parameter. Nobody is not discrete.");
    EXPECT_EQ(asked, (std::vector<std::string>{"with:X", "with:Cont", "with:Nobody"}));
    EXPECT_EQ(generator.created, 2);

    const XmlText xml(R"xml(<r>
      <for src="f" in="item_list(X)"><x/></for>
      <with src="L" string="item_list(X)"><y/></with>
    </r>)xml");
    std::vector<std::string> seen;
    ForEachChildNode(xml.Root(), context,
                     [&](XmlNode* node) {
                         const auto& strings = context.GetStringConstants();
                         seen.push_back(std::string(XMLUtils::NameOf(*node)) + "=" +
                                        (strings.count("f") != 0 ? strings.at("f") : strings.at("L")));
                     },
                     ExpandFlags::NumericLoopConstants);
    EXPECT_EQ(seen, (std::vector<std::string>{"x=A", "x=B", "y=A,B"}));
}
