// The parameter attributes of a widget's element (single, numbered series,
// titled child lists, tooltip attributes) and the binding by role titles.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using Corvane::JuceCorvaneLib::Test::XmlText;
using Corvane::Test::MessageOf;

// Lets a test look at what has been registered without showing anything: the null constructor
// argument and the empty Display leave the registry inherited from the base as the part under
// test.
class QuietTooltips : public ParamTooltipManager
{
public:
    QuietTooltips() : ParamTooltipManager(nullptr) {}
    void Display(IViewControlled*) override {}
};

// SmartComponent comes first in the base list because bases are built in that order, so the
// component that "this" refers to already exists when the second base's constructor receives it.
class RoleWidget : public SmartComponent, public IViewControlledWithParamList
{
public:
    RoleWidget(IParameterControllerGenerator* generator, ParamListInfo info)
        : SmartComponent("c"), IViewControlledWithParamList(generator, this, std::move(info))
    {
    }
    void UpdateViewFromModel(int) override {}
};

// The counterpart without role titles: it binds a plain list of ids, which ApplyTo can later
// replace.
class PlainWidget : public SmartComponent, public IViewControlled
{
public:
    PlainWidget(IParameterControllerGenerator* generator, const std::vector<int>& ids)
        : SmartComponent("c"), IViewControlled(generator, ids, this)
    {
    }
    void UpdateViewFromModel(int) override {}
};

/** A syntax-2 context whose resolver knows a few names. */
class ParamAttributes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context.SetSyntaxVersion(2);
        context.controllerGenerator = &generator;
        // The resolver looks names up in "known" at call time and answers -1 for a missing one. It
        // never writes its bool argument, so an "internal" result seen in these tests does not
        // come from here. The string_view is copied into a std::string because the map's default
        // comparison cannot search by view.
        context.paramIdResolver = [this](std::string_view, std::string_view text, bool&) {
            const auto found = known.find(std::string(text));
            return found == known.end() ? -1 : found->second;
        };
    }

    ParametersAttributes Read(XmlNode& node) { return ParametersAttributes(node, "c", context, "param"); }

    RecordingGenerator generator;
    SShared context;
    // B and B2 have different ids so that an override of B by B2 shows up in the resolved indices.
    std::map<std::string, int> known{{"FILTER_1_CUTOFF", 101}, {"FILTER_2_CUTOFF", 102}, {"FILTER_3_CUTOFF", 103},
                                     {"A", 1},   {"B", 2},  {"B2", 22}, {"MACRO", 500}};
};

TEST_F(ParamAttributes, NumberedSeriesExpandsParamIdxOverTheRange)
{
    const XmlText xml(R"(<r>
      <knob multi-param="FILTER_${PARAM_IDX}_CUTOFF" param-idx-min="1" param-idx-max="3"/>
      <knob multi-param="FILTER_${PARAM_IDX}_CUTOFF" param-idx-min="3" param-idx-max="1"/>
      <knob multi-param="X" param-idx-min="1"/>
    </r>)");
    XmlNode* knob = XMLUtils::FirstChildElement(xml.Root());
    // The constant must exist before a series is read, since the expansion works by rewriting it.
    // The same node is read again below, so this failure must leave it usable.
    EXPECT_EQ(MessageOf([&] { Read(*knob); }), "PARAM_IDX need to be defined as string when using multi-param");

    context.AddStringConstant("PARAM_IDX", "0", false);
    // Both ends of the range count: 1 to 3 gives three entries, with the constant set to 1, 2 and
    // 3 in turn and the resolver answering 101, 102 and 103. The single paramIndex takes the first
    // of them.
    const ParametersAttributes series = Read(*knob);
    EXPECT_EQ(series.paramIndices, (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(series.entries, (std::vector<std::string>{"FILTER_1_CUTOFF", "FILTER_2_CUTOFF", "FILTER_3_CUTOFF"}));
    EXPECT_EQ(series.paramIndex, 101);
    // Reading a series changes the context: the "0" given above is gone and the last index, 3,
    // remains.
    EXPECT_EQ(context.GetStringConstants().at("PARAM_IDX"), "3");
    EXPECT_EQ(context.GetDoubleConstants().at("PARAM_MAX"), 3.0);

    XmlNode* reversed = XMLUtils::NextSiblingElement(*knob);
    // A minimum of 3 above a maximum of 1 is not an error. It gives an empty series, and
    // paramIndex falls back to -1.
    const ParametersAttributes empty = Read(*reversed);
    EXPECT_TRUE(empty.paramIndices.empty());
    EXPECT_EQ(empty.paramIndex, -1);

    EXPECT_EQ(MessageOf([&] { Read(*XMLUtils::NextSiblingElement(*reversed)); }),
              "Attribute (param-idx-max) required not defined");
}

TEST_F(ParamAttributes, ASeriesLongerThanAnInstrumentsParametersIsRefusedBeforeItIsRead)
{
    // Without this constant the read would stop at the missing PARAM_IDX message and never reach
    // the range checks.
    context.AddStringConstant("PARAM_IDX", "0", false);
    struct Case
    {
        const char* range;
        const char* message;
    };
    // The accepted maximum depends on the minimum: starting at 1 it is 1000000, while starting at
    // 2147483000 it is 2147483646, one below the largest int, so a counter stepping one past it
    // still fits. The last row fails earlier, when "1x" is evaluated as an expression.
    for (const Case& c : {Case{R"(param-idx-min="1" param-idx-max="2000000000")",
                               "attribute param-idx-max too big: 2000000000 (max 1000000)"},
                          Case{R"(param-idx-min="2147483000" param-idx-max="2147483647")",
                               "attribute param-idx-max too big: 2147483647 (max 2147483646)"},
                          Case{R"(param-idx-min="1x" param-idx-max="3")", "Unknown character or missing operator"}})
    {
        const XmlText xml(std::string(R"(<knob multi-param="FILTER_${PARAM_IDX}_CUTOFF" )") + c.range + "/>");
        EXPECT_NE(MessageOf([&] { Read(xml.Root()); }).find(c.message), std::string::npos) << c.range;
    }
}

TEST_F(ParamAttributes, TitledChildrenOfTheNodeOverrideTheStyles)
{
    const XmlText xml(R"(<r>
      <style><multiple_params title="A" param="A"/><multiple_params title="B" param="B"/></style>
      <knob predefined-style="S"><multiple_params title="B" param="B2"/></knob>
      <knob><params><multiple_params title="B" param="B"/></params><multiple_params title="B" param="A"/></knob>
      <knob><multiple_params param="A"/><multiple_params title="T" param="B"/></knob>
      <knob><multiple_params title="T"/></knob>
    </r>)");
    // The style is held as a pointer to a node of xml, so xml has to outlive the reads that
    // follow.
    context.styles["S"] = &xml.At("style");
    XmlNode* overriding = XMLUtils::NextSiblingElement(xml.At("style"));
    // The style supplies A and B, then the knob's own child titled B replaces the style's B in
    // place: the ids become 1 and 22 and the order stays. For titled children, entries holds the
    // titles, so it shows "B" and not "B2".
    const ParametersAttributes merged = Read(*overriding);
    EXPECT_EQ(merged.entries, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(merged.paramIndices, (std::vector<int>{1, 22}));
    EXPECT_EQ(merged.paramIndex, 1);

    // Sharing a title with the style is an override, but sharing one within the same node is an
    // error, even when one of the two children sits inside a params element.
    XmlNode* twice = XMLUtils::NextSiblingElement(*overriding);
    EXPECT_EQ(MessageOf([&] { Read(*twice); }),
              "Component c : There are multiple_params nodes sharing the same title, this seems to be a typo.");
    XmlNode* mixed = XMLUtils::NextSiblingElement(*twice);
    EXPECT_EQ(MessageOf([&] { Read(*mixed); }),
              "Component c : You cannot add multiple_params with a title after multiple_params without title.");
    EXPECT_EQ(MessageOf([&] { Read(*XMLUtils::NextSiblingElement(*mixed)); }),
              "Attribute (param) required not defined");
}

TEST_F(ParamAttributes, UnknownIdsReadAsNumbersUnlessStrict)
{
    struct Case
    {
        const char* id;
        bool strict;
        int index;
        const char* message;
    };
    // A name the resolver does not know is tried as a number, and the whole text must be one: "12"
    // gives 12, while " 7xyz" and a value too large for an int give -1 without throwing. In strict
    // mode known names still resolve, but an unknown one throws.
    const Case cases[] = {{"12", false, 12, nullptr},       {" 7xyz", false, -1, nullptr},
                          {"abc", false, -1, nullptr},      {"99999999999", false, -1, nullptr},
                          {"A", true, 1, nullptr},          {"abc", true, -1, "Param id not found abc"}};
    for (const Case& c : cases)
    {
        context.strict = c.strict;
        bool internal = false;
        // A row with a message expects an exception, so its index is not compared.
        if (c.message != nullptr)
            EXPECT_EQ(MessageOf([&] { ParametersAttributes::ResolveParamIndex("c", context, c.id, internal); }),
                      c.message);
        else
            EXPECT_EQ(ParametersAttributes::ResolveParamIndex("c", context, c.id, internal), c.index) << c.id;
    }

    const XmlText xml(R"(<r><knob param="${P}" internal="1"/><knob/></r>)");
    // The last row of the table left strict switched on.
    context.strict = false;
    context.AddStringConstant("P", "B", false);
    XmlNode& knob = xml.At("knob");
    // Constants are substituted before the lookup: ${P} becomes "B", which resolves to 2.
    const ParametersAttributes single = Read(knob);
    EXPECT_EQ(single.paramId, "B");
    EXPECT_EQ(single.paramIndex, 2);
    EXPECT_TRUE(single.internal);
    EXPECT_EQ(MessageOf([&] { ParametersAttributes::ReadSingleParam(knob, "c", nullptr, context); }),
              "No parameter attribute for node c");
}

TEST_F(ParamAttributes, ApplyRebindsAndSetsMacroAndTooltipAttributes)
{
    const XmlText xml(R"(<r>
      <knob macro-param-id="MACRO" param-tooltip-name="${N}" param-tooltip-color="#FF102030"
            param-tooltip-popup="true" param-tooltip-desc="0"><multiple_params param="A"/><multiple_params param="B"/></knob>
      <knob param="A" param-tooltip="0"/>
    </r>)");
    context.AddStringConstant("N", "Tone", false);
    XmlNode& first = xml.At("knob");
    const ParametersAttributes attributes = Read(first);
    // tooltipPopup has more than two states: 1 here for "true", and 2 further down where the
    // attribute is absent.
    EXPECT_EQ(attributes.tooltipPopup, 1);
    EXPECT_FALSE(attributes.tooltipDescription);

    PlainWidget widget(&generator, {9});
    // The widget starts with the single id 9. Applying the attributes replaces that binding with A
    // and B, so its count grows to 2 and position 1 holds id 2.
    ParametersAttributes::ApplyTo(first, "c", context, attributes, widget, true);
    EXPECT_EQ(widget.GetParamCount(), 2u);
    EXPECT_EQ(widget.GetParam(1).paramId, 2);
    // A fatal assertion, because the next line dereferences the controller.
    ASSERT_NE(widget.GetMacroController(), nullptr);
    EXPECT_EQ(widget.GetMacroController()->mParamId, 500);
    EXPECT_EQ(widget.GetTooltipNameOverride(), "Tone");
    EXPECT_EQ(widget.GetTooltipColour().getARGB(), 0xFF102030u);

    QuietTooltips tooltips;
    ParametersAttributes::RegisterParamTooltip(&widget, widget, &tooltips, attributes);
    EXPECT_EQ(tooltips.GetRegistry().count(&widget), 1u);
    EXPECT_TRUE(widget.HasParamTooltipPopup());
    EXPECT_FALSE(widget.HasParamTooltipDesc());

    XmlNode* second = XMLUtils::NextSiblingElement(first);
    const ParametersAttributes silent = Read(*second);
    PlainWidget other(&generator, {1});
    // Set beforehand so that a flag left alone can be told apart from one reset to false.
    other.SetParamTooltipPopup(true);
    ParametersAttributes::ApplyTo(*second, "c", context, silent, other, true);
    // With no param-tooltip-color the colour is white with zero alpha.
    EXPECT_EQ(other.GetTooltipColour().getARGB(), 0x00FFFFFFu);
    ParametersAttributes::RegisterParamTooltip(&other, other, &tooltips, silent);
    EXPECT_EQ(tooltips.GetRegistry().count(&other), 0u) << "param-tooltip 0 is never registered";
    EXPECT_EQ(silent.tooltipPopup, 2);
    EXPECT_TRUE(other.HasParamTooltipPopup()) << "without param-tooltip-popup the flag is left as it was";
}

// names and ids are parallel lists: names[i] is bound to ids[i]. A non-null message means the call
// must throw, and expected is then ignored. The label becomes part of the test name, so it must be
// unique and alphanumeric.
struct RoleCase
{
    const char* label;
    std::vector<std::string> names;
    std::vector<int> ids;
    std::size_t count;
    std::vector<int> expected;
    const char* message;
};

class RoleTitles : public ::testing::TestWithParam<RoleCase>
{
};

TEST_P(RoleTitles, BindDeclaredNamesInTitleOrder)
{
    const RoleCase& c = GetParam();
    const std::vector<std::string> titles{"XYPad X", "XYPad Y", "XYPad Lock"};
    SmartComponent owner("c");
    if (c.message != nullptr)
        EXPECT_EQ(MessageOf([&] {
                      IViewControlledWithParamList::BuildParamList(&owner, c.count, titles, c.ids, c.names);
                  }),
                  c.message);
    else
        EXPECT_EQ(IViewControlledWithParamList::BuildParamList(&owner, c.count, titles, c.ids, c.names),
                  c.expected);
}

// The result has one slot per title, -1 where nothing was declared: "XYPad Y" with id 12 lands in
// the middle as {-1, 12, -1}. Of two ids for the same title the later wins. A name outside the
// titles throws, as does a count of 2 against three titles.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoleTitles,
    ::testing::Values(RoleCase{"OneDeclared", {"XYPad Y"}, {12}, 3, {-1, 12, -1}, nullptr},
                      RoleCase{"DeclaredTwiceKeepsTheLater", {"XYPad X", "XYPad X"}, {1, 2}, 3, {2, -1, -1}, nullptr},
                      RoleCase{"UnknownName", {"foo"}, {3}, 3, {}, "c : unsupported parameter foo"},
                      RoleCase{"CountDiffers", {}, {}, 2, {}, "c : param count and param name incompatible"}),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return info.param.label; });

TEST(RoleWidgets, UndeclaredRolesArePlaceholdersAndTheListFollowsRebinding)
{
    RecordingGenerator generator;
    const ParamListInfo declared =
        ParamListInfo({"XYPad Y"}, {12}).AddExpectedNames({"XYPad X", "XYPad Y", "XYPad Lock"});
    EXPECT_EQ(declared.titles, (std::vector<std::string>{"XYPad X", "XYPad Y", "XYPad Lock"}));
    // Undeclared roles still take a position: the widget reports three parameters, with a null
    // controller and id -1 where no id was given, so positions keep matching the titles.
    RoleWidget widget(&generator, declared);
    EXPECT_EQ(widget.ids, (std::vector<std::int32_t>{-1, 12, -1}));
    ASSERT_EQ(widget.GetParamCount(), 3u);
    EXPECT_EQ(widget.GetParam(0).controller, nullptr);
    EXPECT_TRUE(widget.GetParam(1).active);
    EXPECT_EQ(widget.GetParamIdFromIdx(2), -1);

    // Position 2 was a placeholder and now takes id 30. Position 5 lies past the end and is
    // ignored: the list neither grows nor changes.
    widget.SetParamIdAt(2, 30);
    widget.SetParamIdAt(5, 9);
    EXPECT_EQ(widget.ids, (std::vector<std::int32_t>{-1, 12, 30}));

    // A later call puts its names in front of the earlier ones, so adding "b" and then "a" yields
    // a, b.
    const ParamListInfo prefixed = ParamListInfo({}, {}).AddExpectedNames({"b"}).AddExpectedNames({"a"});
    EXPECT_EQ(prefixed.titles, (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
