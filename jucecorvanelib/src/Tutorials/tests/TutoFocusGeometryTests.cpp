// The overlay's geometry without a GL context, on an 800 x 600 overlay:
// clamping, outlines of touching and separate areas, the mask, the band and
// the badge text colour.

#include "jucecorvanelib/src/Tutorials/TutoFocusGeometry.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib
{
namespace
{
using juce::Rectangle;
using namespace TutoFocusGeometry;

constexpr int kW = 800;
constexpr int kH = 600;

// A margin of 4 stays free on all sides for the band drawn around a focus area. Only sides within
// that margin move: the whole overlay shrinks to 792 x 592 at (4, 4), while an inner rectangle is
// unchanged.
TEST(TutoFocusGeometryTests, ClampKeepsTheBandInsideTheOverlay)
{
    struct Case
    {
        Rectangle<int> in;
        Rectangle<int> out;
    };
    const std::vector<Case> cases{
        {{0, 100, 100, 50}, {4, 100, 96, 50}},     // left edge: moved and narrower
        {{700, 100, 100, 50}, {700, 100, 96, 50}}, // reaching x = 800
        {{0, 0, 800, 600}, {4, 4, 792, 592}},      // the whole overlay
        {{100, 100, 50, 50}, {100, 100, 50, 50}},  // inside: unchanged
    };
    for (const Case& c : cases)
    {
        std::vector<Rectangle<int>> focus;
        ClampFocusRectangle(c.in, kW, kH, focus);
        ASSERT_EQ(focus.size(), 1u);
        EXPECT_EQ(focus[0], c.out) << c.in.toString();
    }
    // The function appends to the list it is given, so one list shows that neither a zero width
    // nor a negative height adds an entry.
    std::vector<Rectangle<int>> focus;
    ClampFocusRectangle({10, 10, 0, 20}, kW, kH, focus);
    ClampFocusRectangle({10, 10, 20, -1}, kW, kH, focus);
    EXPECT_TRUE(focus.empty()) << "empty rectangles are dropped";
}

TEST(TutoFocusGeometryTests, TouchingAreasShareOneOutlineSeparateOnesGetTwo)
{
    // Each closed outline of the path becomes one polyline, so their number tells how many
    // separate areas remain after merging.
    const auto subPaths = [](const std::vector<Rectangle<int>>& rectangles) {
        PolylineList polylines;
        FlattenPathToPolylines(RectanglesToOutline(rectangles), polylines);
        return polylines.size();
    };
    EXPECT_EQ(subPaths({{10, 10, 100, 100}, {50, 50, 100, 100}}), 1u) << "overlapping";
    // The first area ends at x = 110, where the second begins. They share no pixel but must still
    // merge.
    EXPECT_EQ(subPaths({{10, 10, 100, 100}, {110, 10, 50, 50}}), 1u) << "sharing an edge";
    EXPECT_EQ(subPaths({{10, 10, 100, 100}, {10, 10, 100, 100}}), 1u) << "the same area twice";
    EXPECT_EQ(subPaths({{10, 10, 100, 100}, {300, 300, 50, 50}}), 2u);
    EXPECT_EQ(subPaths({}), 0u);

    const juce::Path outline = RectanglesToOutline({{10, 10, 100, 100}, {50, 50, 100, 100}});
    EXPECT_EQ(outline.getBounds(), (Rectangle<float>(10, 10, 140, 140)));
    // The point is inside the union's bounds but in neither rectangle: the first ends at x = 110,
    // and the second starts at y = 50.
    EXPECT_FALSE(outline.contains(140.0f, 20.0f)) << "the union's notch stays outside";
    EXPECT_TRUE(outline.contains(140.0f, 140.0f));
    EXPECT_TRUE(outline.contains(30.0f, 30.0f));
    PolylineList corners;
    FlattenPathToPolylines(outline, corners);
    ASSERT_EQ(corners.size(), 1u);
    // The start point and direction are pinned, since a strip built along the outline depends on
    // which side is outside.
    EXPECT_EQ(corners[0].front(), (juce::Point<float>(10, 110))) << "from the bottom-left corner, up the left edge";
    EXPECT_EQ(corners[0][1], (juce::Point<float>(10, 10)));

    const PolylineList rounded = RoundedOutlinePolylines({{10, 10, 100, 100}});
    ASSERT_EQ(rounded.size(), 1u);
    for (const auto& point : rounded[0])
        EXPECT_GT(point.getDistanceFrom({10.0f, 10.0f}), 1.0f) << "the corner is rounded off";
}

TEST(TutoFocusGeometryTests, MaskCoversEverythingButTheHoles)
{
    const std::vector<Rectangle<int>> mask = MaskRectangles(kW, kH, {{100, 100, 200, 100}}, {{500, 500, 10, 10}});
    // Collecting the pieces in one list keeps the checks independent of how the mask is cut into
    // rectangles.
    juce::RectangleList<int> covered;
    for (const auto& rectangle : mask)
        covered.add(rectangle);
    EXPECT_FALSE(covered.containsPoint({150, 150}));
    EXPECT_FALSE(covered.containsPoint({505, 505})) << "a tooltip box is a hole too";
    EXPECT_TRUE(covered.containsPoint({50, 50}));
    // The last pixel of the overlay, since right and bottom edges are exclusive.
    EXPECT_TRUE(covered.containsPoint({799, 599}));
    EXPECT_EQ(covered.getBounds(), (Rectangle<int>(0, 0, kW, kH)));
    EXPECT_TRUE(MaskRectangles(0, kH, {}).empty());
}

TEST(TutoFocusGeometryTests, BandLiesOutsideTheOutline)
{
    const PolylineList outlines = RoundedOutlinePolylines({{100, 100, 200, 100}});
    ASSERT_EQ(outlines.size(), 1u);
    const Polyline strip = BandStrip(outlines[0]);
    ASSERT_GE(strip.size(), 8u);
    ASSERT_EQ(strip.size() % 2, 0u);
    const Rectangle<float> area(100, 100, 200, 100);
    // The strip holds pairs: the point on the outline at the even index, its outer partner at the
    // odd one.
    for (std::size_t i = 0; i + 1 < strip.size(); i += 2)
    {
        EXPECT_NEAR(strip[i].getDistanceFrom(strip[i + 1]), kBandWidth, 1.0e-3f);
        // The area is shrunk by half a pixel so that rounding cannot make a point on the edge
        // count as inside.
        EXPECT_FALSE(area.reduced(0.5f).contains(strip[i + 1])) << "outer corner " << i;
    }
    // The last pair repeats the first; without it the band would have a gap where the outline
    // starts.
    EXPECT_EQ(strip.front(), strip[strip.size() - 2]) << "the strip closes";
    // Two points enclose no area, so there is no band to draw.
    EXPECT_TRUE(BandStrip({{0, 0}, {1, 1}}).empty());
}

TEST(TutoFocusGeometryTests, BadgeTextIsBlackOnlyOnBrightHighlights)
{
    EXPECT_EQ(BadgeTextColour(juce::Colours::white), juce::Colours::black);
    EXPECT_EQ(BadgeTextColour(juce::Colour(0xFFFFFF00)), juce::Colours::black);
    EXPECT_EQ(BadgeTextColour(juce::Colour(0xFF00008B)), juce::Colours::white);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
