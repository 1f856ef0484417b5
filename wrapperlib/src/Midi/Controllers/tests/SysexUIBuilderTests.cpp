/*
 * Builds small XML files through BuildRig and checks the resulting components, or the logged text
 * when a build must fail. A table covers the faults, each with a fresh rig and log. The remaining
 * tests cover constants and control elements, common attributes, connections, the order of the
 * final OnUIBuilt pass, and the file lookup.
 */
#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{

// extra goes in front of the components, so constants given there are defined before their use.
// The opening tag is 10 characters long, which is why insert(10, ...) in the cases below puts text
// directly behind it.
std::string File(const std::string& components, const std::string& extra = "")
{
    return "<rootnode>" + extra + "<syxcomponents>" + components + "</syxcomponents></rootnode>";
}

/** A file that builds or fails with a logged text. */
struct BuildCase
{
    const char* name;
    std::string file;
    // The expected result of the build; the log text is checked separately, so a case can name
    // either or both.
    bool builds;
    const char* logged; // "" for no check
};

} // namespace

TEST(SysexUIBuilder, BuildsOrFailsWithTheTextOfItsFault)
{
    // In the first case the constant turns NAME_A into A, which then collides with the A nested in
    // P: names must be unique over the whole tree, and after expansion. The IS_OMNIRACK case fails
    // because that constant exists before the file defines any.
    const std::vector<BuildCase> cases{
        {"titles expanding to one name",
         File("<syxcomponent title=\"NAME_A\"/><syxcomponent title=\"P\"><syxcomponent title=\"A\"/></syxcomponent>",
              "<constants><string name=\"NAME_A\" value=\"A\"/></constants>"),
         false, "[SYXML] Component A already found."},
        {"built-in constant redefined", File("", "<constants><double name=\"IS_OMNIRACK\" value=\"1\"/></constants>"),
         false, "Double constant IS_OMNIRACK already exists !"},
        {"unknown action without title",
         File("<syxcomponent title=\"A\"/>") .insert(10, "<actions><nonsense/></actions>"), false,
         "Attribute (title) required not defined"},
        {"unknown action", File("").insert(10, "<actions><nonsense title=\"Z\"/></actions>"), false,
         "[SYXML] Unsupported action nonsense title = Z"},
        {"no syxcomponents", "<rootnode/>", false, "Node (syxcomponents) required not defined "},
        {"no rootnode", "<other/>", false, " Error on opening XML document test.xml"},
        {"empty syxcomponents", File(""), true, ""},
        {"screen before the browser", File("<test_screen title=\"S\"/><test_browser title=\"B\"/>"), false,
         "[SYXML] Controller browser not initialized "},
        {"unknown tag", File("<nope title=\"X\"/>"), false,
         "[SYXML] Cannot create component with tag nope: tag not recognized"},
        {"tab group on a non-button",
         File("<syxcomponent title=\"X\"/>")
             .insert(10, "<actions><tab_group title=\"T\"><controller control=\"X\"/></tab_group></actions>"),
         false, "[SYXML] Cannot point non-button component 'X' to tab group 'T'"},
        {"xmlfile constant", File("", "<constants><xmlfile name=\"x\"/></constants>"), false,
         "[SYXML] No support for xmlfile in constants node."},
        {"syntax error", "<rootnode><syxcomponents></rootnode>", false, "[SYXML] Error on parse file test.xml : "},
    };
    for (const auto& c : cases)
    {
        // Created before the rig and anew for each case, so a text logged by an earlier case
        // cannot satisfy a later one.
        Corvane::Test::CapturingLogSink log;
        BuildRig rig;
        EXPECT_EQ(rig.Build(c.file), c.builds) << c.name;
        if (*c.logged != '\0')
        {
            // On failure the last logged line is printed, which usually shows what the builder
            // complained about instead.
            EXPECT_TRUE(log.Contains(c.logged)) << c.name << "\n" << (log.Lines().empty() ? "" : log.Lines().back());
        }
    }
}

// A plain if accepts 1 but not 2. With positive_or_negative 2 is accepted as well, while 0.9 still
// is not. The inclusive loop from 0 to 2 yields three components.
TEST(SysexUIBuilder, ConstantsAndControlElements)
{
    BuildRig rig;
    ASSERT_TRUE(rig.Build(File("<if constant=\"ONE\"><syxcomponent title=\"one\"/></if>"
                               "<if constant=\"TWO\"><syxcomponent title=\"two\"/></if>"
                               "<if constant=\"TWO\" positive_or_negative=\"true\"><syxcomponent title=\"twoSigned\"/></if>"
                               "<if constant=\"0.9\" positive_or_negative=\"1\"><syxcomponent title=\"point9\"/></if>"
                               "<for src=\"IDX\" from=\"0\" to=\"2\" inclusive=\"true\"><syxcomponent title=\"cIDX\"/></for>",
                               "<constants><double name=\"IS_OMNIRACK\" value=\"5\" ignore-if-exists=\"true\"/>"
                               "<double name=\"ONE\" value=\"IS_OMNIRACK + 1\"/><double name=\"TWO\" value=\"2\"/>"
                               "<color name=\"RED\" value=\"FFFF0000\"/></constants>")));
    // ignore-if-exists keeps the built-in 0 and drops the 5 without failing the build. ONE
    // therefore becomes 0 + 1 = 1, which the first if relies on.
    EXPECT_EQ(rig.mContext->GetDoubleConstants().at("IS_OMNIRACK"), 0.0);
    std::vector<std::string> titles;
    for (const auto& [title, component] : rig.mContext->mComponents)
        titles.push_back(title);
    // The order is that of the container's keys, not of the file, where c0 to c2 come last.
    EXPECT_EQ(titles, (std::vector<std::string>{"c0", "c1", "c2", "one", "twoSigned"}));
}

TEST(SysexUIBuilder, CommonAttributesAndTheTree)
{
    BuildRig rig;
    ASSERT_TRUE(rig.Build(File("<syxcomponent title=\"A\" text=\"TXT\" color=\"RED\" hide=\"true\">"
                               "<syxcomponent title=\"B\"/></syxcomponent>",
                               "<constants><string name=\"TXT\" value=\"hello\"/>"
                               "<color name=\"RED\" value=\"FFFF0000\"/></constants>")));
    auto* a = rig.Find("A");
    auto* b = rig.Find("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The attribute names the constant TXT, and the component receives its value; the colour is
    // resolved through RED in the same way.
    EXPECT_EQ(a->GetText(), "hello");
    EXPECT_EQ(a->GetColour(), juce::Colour(0xFFFF0000u));
    EXPECT_FALSE(a->IsVisible());
    // The colour set on A is not passed down to its child.
    EXPECT_FALSE(b->HasColour());
    EXPECT_EQ(b->GetParent(), a);
    // Components at the top level of the file hang under the rig's root, so their parent is not
    // null.
    EXPECT_EQ(a->GetParent(), rig.mRoot.get());
    EXPECT_TRUE(a->IsReady());
}

// The actions stand before the components in this file, so the connect can only find A and B if
// connections are made after the components have been created.
TEST(SysexUIBuilder, ConnectionsSeeEveryComponentAndSkipSelfPairs)
{
    BuildRig rig;
    const std::string actions = "<actions>"
                                "<connect signal=\"Hidden\" src=\"A\" slot=\"SetText('hidden')\" dest=\"B\"/>"
                                "<multi_connect signal=\"Hidden\" slot=\"ResetColor\"><src name=\"B\"/>"
                                "<dest name=\"B\"/></multi_connect>"
                                "</actions>";
    ASSERT_TRUE(rig.Build("<rootnode>" + actions +
                          "<syxcomponents><syxcomponent title=\"A\"/><syxcomponent title=\"B\"/></syxcomponents>"
                          "</rootnode>"));
    // Hiding A emits Hidden, which calls SetText on B with the argument written in the slot
    // attribute.
    rig.Find("A")->SetVisible(false);
    EXPECT_EQ(rig.Find("B")->GetText(), "hidden");
    // The multi_connect lists B as both source and destination. That one pair is skipped, so B
    // ends up with no connection of its own.
    EXPECT_TRUE(rig.Find("B")->GetConnections().empty());
}

// The probes share one vector by reference and append their title when called, so it shows the
// order across components.
TEST(SysexUIBuilder, OnUIBuiltRunsPerComponentInTitleOrderThenPerAction)
{
    struct Probe : SysexComponent
    {
        Probe(std::string title, std::vector<std::string>& order) : SysexComponent(std::move(title)), mOrder(order) {}
        void OnUIBuilt(SysexShared&) override { mOrder.push_back(mTitle); }
        std::vector<std::string>& mOrder;
    };
    std::vector<std::string> order;
    BuildRig rig;
    // Must come before Build, since the builder rejects tags that it does not recognise.
    SysexTagRegistry::GetInstance().Register("probe", [&order](SysexShared&, const Corvane::XmlNode&, const std::string& title) {
        return std::make_unique<Probe>(title, order);
    });
    ASSERT_TRUE(rig.Build("<rootnode><syxcomponents><probe title=\"b\"/><probe title=\"B\"/><probe title=\"a\"/>"
                          "<test_button title=\"tab\" index=\"0\"/></syxcomponents>"
                          "<actions><tab_group title=\"T\"><controller control=\"tab\"/></tab_group></actions>"
                          "</rootnode>"));
    // The file lists b, B, a. The calls follow the sorted titles, where uppercase letters come
    // before lowercase ones. The button is missing here because only probes record themselves.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "a", "b"}));
    auto* tab = rig.Find<SysexButton>("tab");
    EXPECT_TRUE(tab->IsOn()); // the tab group's own OnUIBuilt came after
}

TEST(SysexUIBuilder, FindsTheControllersFileAmongTheResources)
{
    std::string path;
    // An unknown controller name is an ordinary negative result, reported by the return value.
    EXPECT_FALSE(SysexUIBuilder::FindUIFile("No Such Keyboard", path));
    BuildRig rig;
    // A path that cannot be opened makes the build return false rather than throw.
    EXPECT_FALSE(SysexUIBuilder::BuildSysexBrowserFromFile(*rig.mContext, "/nonexistent/Keys-generated.xml"));
}
