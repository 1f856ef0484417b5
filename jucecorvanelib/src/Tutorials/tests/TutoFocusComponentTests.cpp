// The tutorial overlay built from GUI XML over an 800 x 600 editor: focus
// rectangles of its components, outlines, badges and their text colour,
// zones following the scrolling viewport, the hit test, top-level panels.

#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"
#include "jucecorvanelib/src/Tutorials/tests/TutorialTestSupport.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/CorvaneViewport.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The outer smartcomponent is left open on purpose: Build appends the overlay as its last child
// and then writes the closing tag. "Left" and "Right" touch opposite edges of the editor, "Near"
// overlaps "Left" by 10 pixels in x, and "Content" is 1000 high in a viewport of 300, so it can
// scroll.
const std::string kEditor =
    "<smartcomponent title=\"Editor\" x=\"0\" y=\"0\" w=\"800\" h=\"600\">"
    "<label title=\"Left\" x=\"0\" y=\"100\" w=\"100\" h=\"50\"/>"
    "<label title=\"Right\" x=\"700\" y=\"100\" w=\"100\" h=\"50\"/>"
    "<label title=\"Near\" x=\"90\" y=\"120\" w=\"100\" h=\"50\"/>"
    "<zoomablecomponent title=\"VP\" x=\"0\" y=\"200\" w=\"400\" h=\"300\" attached_comp=\"Content\">"
    "<smartcomponent title=\"Content\" x=\"0\" y=\"0\" w=\"400\" h=\"1000\" check-bounds=\"0\">"
    "<label title=\"Inside\" x=\"10\" y=\"150\" w=\"50\" h=\"50\"/></smartcomponent></zoomablecomponent>"
    "<toplevel title=\"Panel\" x=\"500\" y=\"300\" w=\"200\" h=\"100\"/>";

// Builds the whole editor from XML for each test and offers short helpers for the zones, tooltips
// and focus sets that are handed to the overlay.
class TutoFocusTest : public TutorialTest
{
protected:
    // Returns the overlay, or null when the XML does not build; BuildMessage then tells why. Each
    // call replaces the previous editor, so pointers and references from an earlier call must not
    // be used afterwards. Passing attributes replaces the default, so the overlay then has no
    // viewport unless it is named again.
    TutoFocusComponent* Build(const std::string& attributes = "viewport=\"VP\"")
    {
        // The editor is larger than the actions' usual root.
        const std::string path =
            Write("gui_xml/focus.xml", "<gui syntax_version=\"2\"><constants><color name=\"DARK\" value=\"#FF00008B\"/></constants>"
                                       "<components x=\"0\" y=\"0\" w=\"800\" h=\"600\">" +
                                           kEditor + "<tuto_focus_component title=\"Focus\" x=\"0\" y=\"0\" "
                                                     "w=\"800\" h=\"600\" " +
                                           attributes + "/></smartcomponent></components></gui>");
        // The old builder goes first, then the components, and only then is a new builder made on
        // the emptied root. Otherwise the new components would meet old ones with the same names.
        recording.reset();
        root.DeleteAllNamedChildren();
        recording = std::make_unique<RecordingBuilder>(presets, &midi, &root, 0, *parameters);
        if (!recording->BuildUI(path))
            return nullptr;
        auto* focus = dynamic_cast<TutoFocusComponent*>(&Component("Focus"));
        if (focus != nullptr)
        {
            // Needs the finished component tree, so it runs after BuildUI. The panel test depends
            // on it to find "Panel" among the registered components.
            focus->RegisterTopLevelComponents();
            focus->setVisible(true);
        }
        return focus;
    }
    // The set is ordered by pointer, so the order of the names has no effect and tests must not
    // expect the focus rectangles in a given order.
    void Focus(TutoFocusComponent& focus, const std::vector<std::string>& names)
    {
        std::set<SmartComponent*> components;
        for (const std::string& name : names)
            components.insert(&Component(name));
        focus.SetFocusComponents(components);
    }
    // Without a parent the rectangle is in editor coordinates; with one it is relative to that
    // component, as the scrolling test shows.
    static TutoZone MakeZone(const std::string& id, juce::Rectangle<int> rect, const std::string& parent = {})
    {
        TutoZone zone;
        zone.id = id;
        zone.rect = rect;
        zone.parent = parent;
        return zone;
    }
    static TutoTooltip MakeTooltip(const std::string& id, juce::Rectangle<int> rect)
    {
        TutoTooltip tooltip;
        tooltip.id = id;
        tooltip.rect = rect;
        tooltip.text = "Turn it";
        return tooltip;
    }
    // The cast to a reference throws if "VP" is not a zoomable component, so a broken setup fails
    // at once.
    ZoomableComponent& Viewport() { return dynamic_cast<ZoomableComponent&>(Component("VP")); }
};

TEST_F(TutoFocusTest, FocusComponentsAreClampedAndOutlinedTogetherOrApart)
{
    TutoFocusComponent* focus = Build();
    ASSERT_NE(focus, nullptr) << BuildMessage();

    Focus(*focus, {"Left", "Right"});
    ASSERT_EQ(focus->GetFocusRectangles().size(), 2u);
    // Pairs of x and width are compared as a set because the order of the two rectangles is not
    // fixed.
    const std::set<std::pair<int, int>> spans = {{focus->GetFocusRectangles()[0].getX(), focus->GetFocusRectangles()[0].getWidth()},
                                                 {focus->GetFocusRectangles()[1].getX(), focus->GetFocusRectangles()[1].getWidth()}};
    // "Left" covers 0 to 100 and becomes 4 to 100; "Right" covers 700 to 800 and becomes 700 to
    // 796. Only the side at the border moves, so both end up 96 wide.
    EXPECT_EQ(spans, (std::set<std::pair<int, int>>{{4, 96}, {700, 96}})) << "4 off the left edge, 4 off the right";
    EXPECT_EQ(focus->GetOutline().size(), 2u) << "apart: two outlines";

    Focus(*focus, {"Left", "Near"});
    EXPECT_EQ(focus->GetOutline().size(), 1u) << "overlapping: one outline";
    // The mask is what gets darkened, so no part of it may lie over a focus rectangle, not even
    // where two of them overlap.
    for (const juce::Rectangle<int>& mask : focus->GetMaskRectangles())
        for (const juce::Rectangle<int>& hole : focus->GetFocusRectangles())
            EXPECT_FALSE(mask.intersects(hole));

    // Visibility is read when the overlay is rebuilt, so the component stays in the focus set but
    // adds no rectangle.
    Component("Near").setVisible(false);
    focus->Rebuild();
    EXPECT_EQ(focus->GetFocusRectangles().size(), 1u) << "a hidden component leaves the focus";
}

TEST_F(TutoFocusTest, BadgesNeedRoomAndTheirTextContrastsWithTheHighlight)
{
    TutoFocusComponent* focus = Build();
    ASSERT_NE(focus, nullptr) << BuildMessage();
    // The first two zones differ by a single pixel in height, which pins the limit: 40 gets no
    // badge, 41 does. The third is high enough at 50 but has no id to show.
    focus->SetStepZones({MakeZone("1", {10, 10, 100, 40}), MakeZone("2", {10, 60, 100, 41}), MakeZone("", {0, 0, 50, 50})},
                        {});
    ASSERT_EQ(focus->GetBadgedZones().size(), 1u) << "40 high is not enough, an empty id has none";
    EXPECT_EQ(focus->GetBadgedZones()[0]->id, "2");

    // The empty case leaves the attribute out and so tests the default highlight. The last case
    // names a colour constant, which must resolve to the same dark blue as the case before it.
    const std::vector<std::pair<std::string, juce::Colour>> cases = {
        {"", juce::Colours::black}, {"FFFFFFFF", juce::Colours::black}, {"FF00008B", juce::Colours::white},
        {"${DARK}", juce::Colours::white}};
    for (const auto& [colour, text] : cases)
    {
        SCOPED_TRACE(colour);
        // This rebuilds the editor in each round, so the overlay from the start of the test is
        // gone from here on.
        TutoFocusComponent* coloured = Build(colour.empty() ? "" : "focus-color=\"" + colour + "\"");
        ASSERT_NE(coloured, nullptr) << BuildMessage();
        EXPECT_EQ(coloured->GetTextColour(), text);
    }
}

TEST_F(TutoFocusTest, ScrollingMovesParentlessZonesAndTooltipsWhileParentedOnesFollow)
{
    TutoFocusComponent* focus = Build();
    ASSERT_NE(focus, nullptr) << BuildMessage();
    focus->SetStepZones({MakeZone("1", {10, 300, 100, 80}), MakeZone("2", {0, 0, 60, 60}, "Right")},
                        {{"1", {MakeTooltip("1", {10, 250, 100, 1})}}});
    // Both zones are copied, not referenced, so that their old positions are still there to
    // compare after the scroll.
    const TutoFocusComponent::Zone free = focus->GetZones()[0];
    const TutoFocusComponent::Zone parented = focus->GetZones()[1];
    // The zone's own y is 0 and "Right" sits at y = 100, so the sum is 100.
    EXPECT_EQ(parented.current.getY(), 100) << "placed at its parent";
    const int tooltipY = focus->GetTooltips("1")->at(0).box.getY();

    // Scrolling down by 100 moves the content up by 100. No Rebuild is called, so the overlay must
    // follow the viewport by itself.
    Viewport().GetViewport().setViewPosition(0, 100);
    EXPECT_EQ(focus->GetZones()[0].current.getY(), free.current.getY() - 100);
    EXPECT_EQ(focus->GetTooltips("1")->at(0).box.getY(), tooltipY - 100);
    EXPECT_EQ(focus->GetZones()[1].current.getY(), 100) << "its parent did not move";

    // Moving a parent is picked up by the next Rebuild: the zone goes from 100 to 150.
    Component("Right").setTopLeftPosition(700, 150);
    focus->Rebuild();
    EXPECT_EQ(focus->GetZones()[1].current.getY(), 150);
    // Rebuild must not apply the scroll offset again, or the zone would end up 200 above its first
    // position instead of 100.
    EXPECT_EQ(focus->GetZones()[0].current.getY(), free.current.getY() - 100) << "no second scroll";
}

// When hitTest returns false, JUCE passes the mouse on to what lies beneath. False therefore means
// that the click reaches the editor, and true that the overlay swallows it.
TEST_F(TutoFocusTest, ClicksGoThroughFocusAreasAndTheScrollBarOnly)
{
    TutoFocusComponent* focus = Build();
    ASSERT_NE(focus, nullptr) << BuildMessage();
    Focus(*focus, {"Left"});
    EXPECT_FALSE(focus->hitTest(50, 120)) << "inside the focus area";
    EXPECT_TRUE(focus->hitTest(300, 50)) << "on the mask";
    CorvaneViewport& viewport = Viewport().GetViewport();
    juce::ScrollBar& bar = viewport.getVerticalScrollBar();
    ASSERT_TRUE(bar.isVisible()) << "the content is taller than the viewport";
    // The bar lies deep inside the viewport, so its centre is converted to overlay coordinates
    // before it is tested.
    const juce::Point<int> onBar = focus->getLocalPoint(&bar, bar.getLocalBounds().getCentre());
    EXPECT_FALSE(focus->hitTest(onBar.x, onBar.y));
}

TEST_F(TutoFocusTest, HoveringAZoneShowsItsTooltipsAndAnOpenPanelKeepsToTheCurrentZone)
{
    TutoFocusComponent* focus = Build();
    ASSERT_NE(focus, nullptr) << BuildMessage();
    // With noPosition set the empty rectangle is not used, and the box is placed from its zone
    // instead.
    TutoTooltip attached = MakeTooltip("1", {});
    attached.noPosition = true;
    focus->SetStepZones({MakeZone("1", {100, 20, 100, 80}), MakeZone("2", {300, 300, 100, 80})},
                        {{"1", {attached}}, {"2", {MakeTooltip("2", {300, 250, 100, 1})}}});

    // hitTest is also what tracks hovering: this call makes zone 1 current and opens its tooltips,
    // which the next checks read.
    EXPECT_FALSE(focus->hitTest(150, 50)) << "a zone is a focus area";
    ASSERT_TRUE(focus->IsShowingTooltips());
    EXPECT_EQ(focus->GetCurrentZoneId(), "1");
    const juce::Rectangle<int> box = focus->GetTooltips("1")->at(0).box;
    // The zone spans y 20 to 100. Only 20 pixels are free above it, so the box goes below, 20
    // under the zone's bottom edge, at 120.
    EXPECT_EQ(box.getY(), 20 + 80 + 20) << "no room above: below the zone";
    EXPECT_EQ(box.getX(), 100);
    EXPECT_GT(box.getHeight(), 0);
    focus->hitTest(600, 50);
    EXPECT_FALSE(focus->IsShowingTooltips()) << "leaving the zone hides them";

    // Hovers zone 1 again, because the panel must open while a zone is current for the overlay to
    // keep to it.
    focus->hitTest(150, 50);
    auto& panel = dynamic_cast<ZTopLevelComponent&>(Component("Panel"));
    ASSERT_EQ(focus->GetTopLevelComponents().count(&panel), 1u);
    panel.Show();
    focus->Rebuild();
    EXPECT_TRUE(focus->IsCurrentZoneOnly());
    // The panel's bounds are relative to whatever parent it has once shown, so they are converted
    // to the overlay's coordinates before the comparison.
    const juce::Rectangle<int> shown = focus->getLocalArea(panel.getParentComponent(), panel.getBounds());
    bool panelClear = false;
    for (const juce::Rectangle<int>& r : focus->GetFocusRectangles())
        panelClear = panelClear || r == shown;
    EXPECT_TRUE(panelClear) << "the open panel is not darkened";
    // Zone 2 is 80 high and would have its badge otherwise; it loses it only because the panel is
    // open.
    ASSERT_EQ(focus->GetBadgedZones().size(), 1u);
    EXPECT_EQ(focus->GetBadgedZones()[0]->id, "1");
    // The point lies inside zone 2, yet the current zone must not change while the panel is open.
    focus->hitTest(350, 340);
    EXPECT_EQ(focus->GetCurrentZoneId(), "1") << "another zone's tooltips stay shut";

    focus->HideTopLevelComponents();
    EXPECT_FALSE(panel.isVisible());
}

// Two cases are told apart: a name that matches no component fails the build, while a component of
// another type lets it pass and leaves the overlay without a viewport.
TEST_F(TutoFocusTest, UnknownViewportFailsTheBuild)
{
    EXPECT_EQ(Build("viewport=\"Nope\""), nullptr);
    EXPECT_NE(BuildMessage().find("Focus: viewport comp Nope not found."), std::string::npos) << BuildMessage();
    TutoFocusComponent* plain = Build("viewport=\"Left\"");
    ASSERT_NE(plain, nullptr) << BuildMessage();
    EXPECT_EQ(plain->GetViewportComponent(), nullptr) << "not a zoomable: ignored";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
