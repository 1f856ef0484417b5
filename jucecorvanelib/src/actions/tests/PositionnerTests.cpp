// Positionners built from GUI files: layouts as fractions of the parent,
// the edges and centres, hiding, indexes out of range, the parameter-bound
// variant and its errors, and the relative positionner's rules.

#include "jucecorvanelib/src/actions/Positionner.h"
#include "jucecorvanelib/src/actions/PositionnerControlled.h"
#include "jucecorvanelib/src/actions/RelativePositionner.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Deletes the component as its parent would. */
inline void DeleteComponent(SmartComponent& component)
{
    // The component must have a parent, as the pointer is dereferenced unchecked, and that parent
    // must be a SmartComponent or the cast throws.
    dynamic_cast<SmartComponent&>(*component.getParentComponent()).DeleteNamedChild(&component);
}

constexpr int kLayoutParam = 41;
constexpr int kLevel = 42;

/** Parent P (200 × 100) holding C (40 × 20 at 12, 8) and D; siblings REF,
    IF1, IF2 and M at the root. */
const std::string kWidgets =
    "<label title=\"P\" x=\"0\" y=\"0\" w=\"200\" h=\"100\"><label title=\"C\" x=\"12\" y=\"8\" w=\"40\" h=\"20\"/>"
    "<label title=\"D\" x=\"30\" y=\"30\" w=\"10\" h=\"10\"/></label>"
    "<label title=\"REF\" x=\"0\" y=\"100\" w=\"300\" h=\"50\"/><label title=\"IF1\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
    "<label title=\"IF2\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/><label title=\"M\" x=\"7\" y=\"3\" w=\"40\" h=\"40\"/>";

class Positionners : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        // Layout has three items and starts at the first, while Level has none and so stands for a
        // parameter that is not discrete.
        Param(kLayoutParam, "Layout", 0.0f, {"a", "b", "c"});
        Param(kLevel, "Level", 0.3f);
    }
    bool Build(const std::string& actions) { return BuildActions(actions, {}, kWidgets); }
    // It returns a reference, so it can't use the ASSERT macros. A failed build is thrown with the
    // last logged error as its text, which ends the test with the cause.
    Positionner& Build3(const std::string& layouts, const std::string& attributes = {})
    {
        if (!Build("<positionner title=\"P1\" parent=\"P\" " + attributes + ">" + layouts + "</positionner>"))
            throw std::runtime_error(recording->GetLastError());
        return Action<Positionner>("P1");
    }
    void Use(Positionner& p, int index) { CallSlot<void(int)>(p, "UseLayout", index); }
    // Bounds are relative to the component's own parent: C and D are measured inside P, the others
    // from the root.
    juce::Rectangle<int> At(const std::string& name) const { return Component(name).getBounds(); }
};

// Layout a is listed twice, so indexes 0 and 2 lead to the same layout and the valid range is 0 to
// 2.
const std::string kItems = "<layouts><item name=\"a\"/><item name=\"b\"/><item name=\"a\"/></layouts>";

TEST_F(Positionners, LayoutsFollowTheParentsSizeAndReadEdgesCentresOrTheBuildPlace)
{
    Positionner& p = Build3("<layout name=\"a\"><component name=\"C\" x=\"PW/4\" y=\"25\"/>"
                            "<component name=\"D\" center-x=\"55\"/></layout>"
                            "<layout name=\"b\"><component name=\"C\" x=\"10\" center-x=\"100\"/>"
                            "<component name=\"D\" hide=\"1\"/></layout>" +
                            kItems);
    // The builder scales children with their parent; the layout keeps the size it finds.
    Component("P").setSize(400, 200);
    // Positions are kept as fractions of the 200 × 100 parent. C's PW/4 is 0.25 and becomes 100 at
    // width 400; its y of 25 becomes 50. D's centre 55 becomes 110, less half its scaled width of
    // 20 gives 100.
    Use(p, 0);
    EXPECT_EQ(At("C"), juce::Rectangle<int>(100, 50, 80, 40));
    EXPECT_EQ(At("D").getPosition(), juce::Point<int>(100, 60)) << "centre minus half the width, y kept as a fraction";

    Component("P").setSize(200, 100);
    // Had center-x won, C would be at 100 - 20 = 80. D is hidden but still placed, from the
    // position it was built with.
    Use(p, 1);
    EXPECT_EQ(At("C").getX(), 10) << "x wins over center-x";
    EXPECT_FALSE(Component("D").isVisible());
    EXPECT_EQ(At("D"), juce::Rectangle<int>(30, 30, 10, 10)) << "neither given: the build-time place";

    // Layout a has no hide attribute, so applying it has to show D again after layout b hid it.
    Use(p, 2);
    EXPECT_TRUE(Component("D").isVisible()) << "the same layout is reachable by both its indexes";
    EXPECT_EQ(At("C"), juce::Rectangle<int>(50, 25, 40, 20));
}

TEST_F(Positionners, IndexesOutsideTheOrderChangeNothing)
{
    Positionner& p = Build3("<layout name=\"a\"><component name=\"C\" x=\"100\" y=\"100\"/></layout>"
                            "<layout name=\"b\"/>" + kItems);
    // The values just below and just above the valid range 0 to 2. Layout a would move C to 100,
    // 100, so unchanged bounds prove that no layout was applied.
    for (int index : {-1, 3})
    {
        Use(p, index);
        EXPECT_EQ(At("C"), juce::Rectangle<int>(12, 8, 40, 20)) << index;
    }
}

TEST_F(Positionners, ABoundLayoutFollowsItsParameterAndTheParentsSize)
{
    Positionner& p = Build3("<layout name=\"a\"><component name=\"C\" x=\"0\" y=\"0\"/></layout>"
                            "<layout name=\"b\"><component name=\"C\" x=\"50\" y=\"20\"/></layout>"
                            "<layout name=\"c\"><component name=\"C\" x=\"100\" y=\"40\"/></layout>"
                            "<layouts><item name=\"a\"/><item name=\"b\"/><item name=\"c\"/></layouts>",
                            "param=\"Layout\"");
    // The param attribute makes the same node build the parameter-bound variant; the cast throws
    // if it did not.
    auto& bound = dynamic_cast<PositionnerControlled&>(p);
    EXPECT_EQ(At("C"), juce::Rectangle<int>(0, 0, 40, 20)) << "applied once the GUI is loaded";
    // With three items 0.9 falls in the last one, layout c.
    Edit(bound, kLayoutParam, 0.9f);
    EXPECT_EQ(At("C"), juce::Rectangle<int>(100, 40, 40, 20));
    // No index is sent here: the resize alone must apply layout c again, taking 100 of 200 to 200
    // of 400 and 40 of 100 to 80 of 200.
    Component("P").setSize(400, 200);
    EXPECT_EQ(At("C").getPosition(), juce::Point<int>(200, 80)) << "re-applied on the parent's resize";
}

TEST_F(Positionners, BuildErrorsNameThePositionner)
{
    const std::string a = "<layout name=\"a\"><component name=\"C\"/></layout>";
    // Four entries against the three items of Layout give the count error. The same list with
    // Level fails earlier, on the kind of parameter.
    const std::string four = "<layouts><item name=\"a\"/><item name=\"a\"/><item name=\"a\"/><item name=\"a\"/>"
                             "</layouts>";
    // A body starts inside the opening tag, so it supplies the closing bracket itself, after any
    // attribute it adds.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"param=\"Layout\">" + a + four, "[Positionner] P1 : expected 3 layouts children"},
        {"param=\"Level\">" + a + four, "[Positionner] P1 : associated parameter should be discrete"},
        {">" + a, "Node (layouts) required not defined "},
        {">" + a + "<layouts><item name=\"zz\"/></layouts>", "[Positionner] P1 - layout zz not found"},
        {">" + a + a + kItems, "[Positionner] P1 - layout a already found"},
        {"><layout name=\"a\"><component name=\"C\"/><component name=\"C\"/></layout>" + kItems,
         "[Positionner] P1 - layout a - component C already found"},
        {"><layout name=\"a\"><component name=\"Q\"/></layout>" + kItems, "Component Q not found for Positionner P1"},
    };
    for (const auto& [body, message] : cases)
    {
        EXPECT_FALSE(Build("<positionner title=\"P1\" parent=\"P\" " + body + "</positionner>")) << message;
        EXPECT_TRUE(FailedWith(message)) << message;
    }
    // The unknown parent is tried apart from the table, whose cases all name P as parent.
    EXPECT_FALSE(Build("<positionner title=\"P1\" parent=\"NOPE\">" + a + kItems + "</positionner>"));
    EXPECT_TRUE(FailedWith("P1: Component NOPE not found."));
}

class RelativePositionners : public Positionners
{
protected:
    // The body must contain the bracket that closes the opening tag. Each call builds the GUI
    // again, so M is back at 7, 3 and a reference obtained from an earlier call must not be used.
    RelativePositionner& Relative(const std::string& body)
    {
        if (!Build("<relative-positionner title=\"R\" comp=\"M\" " + body + "</relative-positionner>"))
            throw std::runtime_error(recording->GetLastError());
        return Action<RelativePositionner>("R");
    }
    void Reposition(RelativePositionner& r) { CallSlot<void()>(r, "reposition"); }
};

TEST_F(RelativePositionners, PlacesAboveOrBelowTheReferenceWithOffsetAndSize)
{
    Relative("reference_comp=\"REF\" direction=\"top\" offset=\"0.5\">");
    // Above REF, M's top is 100 - 40 = 60. The offset is a fraction of M's own size, 0.5 × 40 = 20
    // downwards, which gives 80, and x is left alone.
    EXPECT_EQ(At("M"), juce::Rectangle<int>(7, 100 - 40 + 20, 40, 40)) << "applied once the GUI is loaded";

    RelativePositionner& below = Relative("reference_comp=\"REF\" direction=\"bottom\" adapt_size=\"1\">");
    Reposition(below);
    // Below REF is 100 + 50 = 150. Adapting the size takes over the reference's x and width but
    // keeps M's height of 40.
    EXPECT_EQ(At("M"), juce::Rectangle<int>(0, 150, 300, 40));
    Component("REF").setTopLeftPosition(20, 10);
    EXPECT_EQ(At("M"), juce::Rectangle<int>(20, 60, 300, 40)) << "follows the reference's move";

    Relative("reference_comp=\"REF\" direction=\"right\" offset=\"0.25\">");
    // To the right, the offset runs along x: 0.25 × 40 = 10 past REF's right edge at 300.
    EXPECT_EQ(At("M"), juce::Rectangle<int>(300 + 10, 3, 40, 40));
}

TEST_F(RelativePositionners, TheFirstApplicableConditionWins)
{
    Relative("><condition if_comp=\"IF1\" reference_comp=\"REF\" direction=\"top\"/>"
             "<condition reference_comp=\"REF\" direction=\"left\"/>");
    EXPECT_EQ(At("M"), juce::Rectangle<int>(7, 60, 40, 40)) << "A applies while its condition component shows";

    // Hiding IF1 is enough to trigger a new placement. B sets x to 0 - 40 and leaves y at the 60
    // that rule A gave it.
    Component("IF1").setVisible(false);
    EXPECT_EQ(At("M"), juce::Rectangle<int>(-40, 60, 40, 40)) << "B applies once A's condition component hides";

    // A's condition visible again, M hidden with the reference: A wins, B is never looked at.
    Component("REF").setVisible(false);
    Component("M").setTopLeftPosition(5, 5);
    Component("IF1").setVisible(true);
    EXPECT_FALSE(Component("M").isVisible()) << "adapt_visibility defaults to true";
    EXPECT_EQ(At("M").getPosition(), juce::Point<int>(5, 5)) << "a hidden component is not moved";
}

TEST_F(RelativePositionners, ARuleWithoutReferenceAppliesAndChangesNothing)
{
    // The first rule holds because IF1 is visible, and it ends the search even though it has no
    // reference. Had the second one been reached, M would be at y 60.
    Relative("><condition if_comp=\"IF1\"/><condition reference_comp=\"REF\" direction=\"top\"/>");
    EXPECT_EQ(At("M"), juce::Rectangle<int>(7, 3, 40, 40));
}

TEST_F(RelativePositionners, ADeletedReferenceLeavesItInertForGood)
{
    RelativePositionner& r = Relative("reference_comp=\"REF\" direction=\"top\">");
    Component("M").setTopLeftPosition(1, 1);
    // IF2 is named in no rule, so losing it must not disable the positionner, as the next
    // reposition shows.
    DeleteComponent(Component("IF2"));
    Reposition(r);
    EXPECT_EQ(At("M").getY(), 60);
    DeleteComponent(Component("REF"));
    EXPECT_TRUE(r.IsInvalid());
    // M is moved off its computed place again, so that a reposition that still worked would be
    // noticed.
    Component("M").setTopLeftPosition(1, 1);
    Reposition(r);
    EXPECT_EQ(At("M"), juce::Rectangle<int>(1, 1, 40, 40));
}

TEST_F(RelativePositionners, BuildErrors)
{
    // Most cases break one attribute of an otherwise accepted rule. The second gives an offset
    // without any reference, which is refused here, while a condition child without one is
    // accepted.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"reference_comp=\"REF\" direction=\"up\">", "Direction up unknown for Positionner R"},
        {"offset=\"1\">", "reference_comp is mandatory for repositionner R"},
        {"reference_comp=\"XX\">", "Component XX not found for Positionner R"},
        {"reference_comp=\"REF\" adapt_size=\"yes\">",
         "Invalid argument for attribute adapt_size in node R: required one of 0, false, 1, true instead of : yes"},
    };
    for (const auto& [body, message] : cases)
    {
        EXPECT_FALSE(Build("<relative-positionner title=\"R\" comp=\"M\" " + body + "</relative-positionner>"));
        EXPECT_TRUE(FailedWith(message)) << message;
    }
    // A separate build, because the table's cases all supply comp.
    EXPECT_FALSE(Build("<relative-positionner title=\"R\"/>"));
    EXPECT_TRUE(FailedWith("Attribute (comp) required not defined"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
