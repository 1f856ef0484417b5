// The zone overlay built from GUI XML over a zoomable view: zones drawn,
// moved, resized and numbered with synthetic mouse events, their menus
// answered from a queue, and the overlay painted into an image.

#include "jucecorvanelib/src/Tutorials/tests/TutoZoneEditorSupport.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using P = juce::Point<float>;

TEST_F(TutoZoneEditorTest, TheBuilderKeepsTheOverlayBoundToTheNamedZoomableView)
{
    TutoZoneSelection* overlay = BuildOverlay();
    ASSERT_NE(overlay, nullptr) << BuildMessage();
    EXPECT_EQ(recording->tutorialZoneSelection, overlay);
    EXPECT_EQ(overlay->GetZoomable(), &Viewport());
    EXPECT_TRUE(overlay->IsOpenGLRendered());
    EXPECT_FALSE(overlay->isVisible()) << "hidden until zones are edited";

    EXPECT_EQ(BuildOverlay("viewport=\"Nope\""), nullptr);
    EXPECT_TRUE(FailedWith("Zones: viewport comp Nope not found."));

    TutoZoneSelection* unbound = BuildOverlay("viewport=\"Plain\"");
    ASSERT_NE(unbound, nullptr) << BuildMessage();
    EXPECT_EQ(unbound->GetZoomable(), nullptr);
    EXPECT_EQ(unbound->GetViewOffset(), 0);
    EXPECT_TRUE(log.Contains("The main viewport of this plugin is not a zoomable component."));
}

TEST_F(TutoZoneEditorTest, ADragOutsideTheZonesDrawsAZoneInContentCoordinates)
{
    TutoZoneSelection* overlay = BuildOverlay();
    ASSERT_NE(overlay, nullptr) << BuildMessage();
    Viewport().GetViewport().setViewPosition(0, 100);
    ASSERT_EQ(overlay->GetViewOffset(), 100);

    Drag(*overlay, {60, 80}, {{30, 60}, {10, 50}});
    ASSERT_EQ(overlay->zones.size(), 1u);
    EXPECT_EQ(overlay->zones[0].rect, juce::Rectangle<int>(10, 150, 50, 30)) << "either drag direction";
    EXPECT_EQ(overlay->zones[0].scaledRect, juce::Rectangle<int>(10, 150, 50, 30));
    EXPECT_TRUE(overlay->zones[0].id.empty());
    for (const juce::Rectangle<int>& tint : overlay->GetTintRectangles())
        EXPECT_FALSE(tint.intersects(juce::Rectangle<int>(10, 50, 50, 30))) << "drawn at y 50 while the view stays";

    Drag(*overlay, {200, 200}, {{200, 200}});
    EXPECT_EQ(overlay->zones.size(), 1u) << "a release at the press point draws nothing";
    Drag(*overlay, {200, 200}, {{250, 200}});
    ASSERT_EQ(overlay->zones.size(), 2u);
    EXPECT_EQ(overlay->zones[1].rect, juce::Rectangle<int>(200, 300, 50, 0)) << "along x only: height 0";
}

TEST_F(TutoZoneEditorTest, EdgesAndBodiesDragTheFirstZoneThatHoldsThePress)
{
    TutoZoneSelection* overlay = BuildOverlay();
    ASSERT_NE(overlay, nullptr) << BuildMessage();
    overlay->zones = {MakeEditorZone({100, 100, 50, 40})};

    // The top edge taken 30 below the bottom edge: no height, y with the mouse.
    overlay->mouseDown(At(*overlay, {120, 100}, {120, 100}, kLeft));
    EXPECT_EQ(overlay->GetDragMode(), ZoneDragMode::TopEdge);
    overlay->mouseDrag(At(*overlay, {120, 170}, {120, 100}, kLeft));
    EXPECT_EQ(overlay->zones[0].scaledRect, juce::Rectangle<int>(120 - 20, 170, 50, 0));
    overlay->mouseDrag(At(*overlay, {120, 175}, {120, 100}, kLeft));
    EXPECT_EQ(overlay->zones[0].scaledRect, juce::Rectangle<int>(100, 175, 50, 0));
    overlay->mouseUp(At(*overlay, {120, 175}, {120, 100}, kLeft));
    EXPECT_EQ(overlay->GetDragMode(), ZoneDragMode::None);
    EXPECT_EQ(overlay->zones.size(), 1u) << "a drag never draws a zone";

    const struct
    {
        juce::Rectangle<int> zone;
        P from, to;
        juce::Rectangle<int> result;
    } cases[] = {
        {{100, 100, 50, 40}, {152, 120}, {162.4f, 130}, {100, 100, 60, 40}},  // right edge, rounded distance
        {{100, 100, 50, 40}, {152, 120}, {40, 120}, {100, 100, 0, 40}},       // right edge left of the left one
        {{100, 100, 50, 40}, {120, 139}, {120, 149}, {100, 100, 50, 50}},     // bottom edge
        {{100, 100, 50, 40}, {98, 120}, {88, 120}, {90, 100, 60, 40}},        // left edge
        {{100, 100, 50, 40}, {120, 120}, {130, 125}, {110, 105, 50, 40}},     // body
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.result.toString());
        overlay->zones = {MakeEditorZone(c.zone)};
        Drag(*overlay, c.from, {c.to});
        EXPECT_EQ(overlay->zones[0].scaledRect, c.result);
        EXPECT_EQ(overlay->zones[0].rect, c.zone) << "dragging edits the scaled rectangle only";
    }

    overlay->zones = {MakeEditorZone({0, 0, 100, 100}), MakeEditorZone({50, 50, 100, 100})};
    Drag(*overlay, {70, 70}, {{80, 70}});
    EXPECT_EQ(overlay->zones[0].scaledRect.getX(), 10) << "the first in list order moves";
    EXPECT_EQ(overlay->zones[1].scaledRect.getX(), 50);
}

TEST_F(TutoZoneEditorTest, TheCornerShowsTheLeftCursorButDragsTheTopEdge)
{
    TutoZoneSelection* overlay = BuildOverlay();
    ASSERT_NE(overlay, nullptr) << BuildMessage();
    overlay->zones = {MakeEditorZone({100, 100, 50, 40})};

    overlay->mouseMove(At(*overlay, {102, 101}, {102, 101}, 0));
    EXPECT_EQ(overlay->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::LeftEdgeResizeCursor));
    overlay->mouseDown(At(*overlay, {102, 101}, {102, 101}, kLeft));
    EXPECT_EQ(overlay->GetDragMode(), ZoneDragMode::TopEdge);
    EXPECT_EQ(overlay->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::TopEdgeResizeCursor));
    overlay->mouseUp(At(*overlay, {102, 101}, {102, 101}, kLeft));
    EXPECT_EQ(overlay->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));

    overlay->mouseMove(At(*overlay, {120, 120}, {120, 120}, 0));
    EXPECT_EQ(overlay->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
    overlay->mouseMove(At(*overlay, {300, 250}, {300, 250}, 0));
    EXPECT_EQ(overlay->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

TEST_F(TutoZoneEditorTest, TheZoneMenuDeletesOrNumbersTheZoneUnderThePointer)
{
    TutoZoneSelection* overlay = BuildOverlay();
    ASSERT_NE(overlay, nullptr) << BuildMessage();
    MenuAnswers menus;

    overlay->zones = {MakeEditorZone({0, 0, 50, 50}, "7"), MakeEditorZone({100, 100, 50, 50}, "7")};
    menus.answers = {5};
    RightClick(*overlay, {120, 120});
    EXPECT_EQ(overlay->zones[1].id, "3");
    EXPECT_EQ(overlay->zones[0].id, "7");
    menus.answers = {2};
    RightClick(*overlay, {120, 120});
    EXPECT_EQ(overlay->zones[1].id, "") << "None: no id";
    menus.answers = {1};
    RightClick(*overlay, {20, 20});
    ASSERT_EQ(overlay->zones.size(), 1u);
    EXPECT_EQ(overlay->zones[0].scaledRect.getX(), 100) << "the later zone moves up";

    const int before = menus.shown;
    RightClick(*overlay, {300, 250});
    EXPECT_EQ(menus.shown, before) << "no body under the pointer: no menu";
    EXPECT_EQ(overlay->zones.size(), 1u);
}

TEST_F(TutoZoneEditorTest, ADismissedMenuPassesToTheNextZoneUnderThePointer)
{
    TutoZoneSelection* overlay = BuildOverlay();
    ASSERT_NE(overlay, nullptr) << BuildMessage();
    MenuAnswers menus;
    overlay->zones = {MakeEditorZone({0, 0, 100, 100}), MakeEditorZone({300, 0, 50, 50}),
                      MakeEditorZone({50, 50, 100, 100})};
    menus.answers = {0, 1};
    RightClick(*overlay, {70, 70});
    EXPECT_EQ(menus.shown, 2);
    ASSERT_EQ(overlay->zones.size(), 2u);
    EXPECT_EQ(overlay->zones[0].scaledRect.getX(), 0) << "the dismissed zone is untouched";
    EXPECT_EQ(overlay->zones[1].scaledRect.getX(), 300);

    menus.answers = {0};
    RightClick(*overlay, {70, 70});
    EXPECT_EQ(menus.shown, 3) << "one zone left under the pointer: one menu";
}

TEST_F(TutoZoneEditorTest, AtScaleZeroADrawnZoneIsEmptyAndAtOneAndAHalfItIsScaledBack)
{
    TutoZoneSelection* overlay = BuildOverlay();
    ASSERT_NE(overlay, nullptr) << BuildMessage();
    JuceCorvaneLib::Test::ScaleState zero(0.0f);
    overlay->SetScaleSource(&zero);
    Drag(*overlay, {10, 10}, {{60, 60}});
    ASSERT_EQ(overlay->zones.size(), 1u);
    EXPECT_TRUE(overlay->zones[0].rect.isEmpty());
    EXPECT_EQ(overlay->zones[0].scaledRect, juce::Rectangle<int>());

    JuceCorvaneLib::Test::ScaleState half(1.5f);
    overlay->SetScaleSource(&half);
    Drag(*overlay, {10, 10}, {{40, 25}});
    ASSERT_EQ(overlay->zones.size(), 2u);
    EXPECT_EQ(overlay->zones[1].rect, juce::Rectangle<int>(6, 6, 21, 11)) << "the box of the drawn one / 1.5";
    EXPECT_EQ(overlay->zones[1].scaledRect, juce::Rectangle<int>(9, 9, 32, 17)) << "the box of rect x 1.5";
    overlay->SetScaleSource(nullptr);
}

TEST_F(TutoZoneEditorTest, TheWheelOverTheOverlayScrollsTheBoundView)
{
    TutoZoneSelection* overlay = BuildOverlay();
    ASSERT_NE(overlay, nullptr) << BuildMessage();
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = -1.0f;
    overlay->mouseWheelMove(At(*overlay, {100, 100}, {100, 100}, 0), wheel);
    EXPECT_GT(Viewport().GetViewport().getViewPositionY(), 0);
    EXPECT_EQ(overlay->GetViewOffset(), Viewport().GetViewport().getViewPositionY());
}

TEST_F(TutoZoneEditorTest, PaintingDarkensAllButTheZonesAndTheLabelStaysWhileTheViewScrolls)
{
    TutoZoneSelection* overlay = BuildOverlay();
    ASSERT_NE(overlay, nullptr) << BuildMessage();
    overlay->zones = {MakeEditorZone({200, 120, 100, 100}, "4"), MakeEditorZone({20, 20, 60, 60})};
    const auto paint = [overlay] {
        juce::Image image(juce::Image::ARGB, overlay->getWidth(), overlay->getHeight(), true);
        juce::Graphics g(image);
        overlay->Draw(g);
        return image;
    };

    juce::Image image = paint();
    EXPECT_EQ(image.getPixelAt(50, 50).getAlpha(), 0) << "inside a zone without id: clear";
    EXPECT_EQ(image.getPixelAt(350, 10).getAlpha(), 125) << "outside: the tint";
    EXPECT_EQ(image.getPixelAt(205, 125), juce::Colour(0xFFFF0000u)) << "the id's red square";
    EXPECT_EQ(image.getPixelAt(280, 200).getAlpha(), 0);

    Viewport().GetViewport().setViewPosition(0, 100);
    image = paint();
    EXPECT_EQ(image.getPixelAt(280, 100).getAlpha(), 0) << "the hole follows the view";
    EXPECT_EQ(image.getPixelAt(280, 200).getAlpha(), 125);
    EXPECT_EQ(image.getPixelAt(205, 125), juce::Colour(0xFFFF0000u)) << "the label stays at its stored place";
    for (const juce::Rectangle<int>& tint : overlay->GetTintRectangles())
        EXPECT_FALSE(tint.intersects(juce::Rectangle<int>(200, 20, 100, 100)));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
