// The "regen-drawing_multisegment" editor: random regeneration blended by an
// amount, stamping steps and ramps into grid columns, the band delete, and
// the cursors.

#include "jucecorvanelib/src/widgets/MsegCursorImages.h"
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"
#include "jucecorvanelib/src/widgets/tests/MsegTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Feature = MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;

// Builds an editor from generated GUI text over a declared parameter block, drives it with
// synthetic mouse events and parameter changes, and reads back points, cursors and recorded
// writes. MakeTools has to run first, because it declares the parameters that SetTool and Change
// look up by name. The editor is 800 pixels wide with 8 columns, so a column spans 100 pixels or
// 0.125 in X, and a press at y 100 of 400 means level 0.75.
class MsegToolsTest : public ::testing::Test, public MsegFixture
{
protected:
    MsegToolsTest() { tag = "regen-drawing_multisegment"; }

    /** 800 × 400, grid of 8 columns (snapping off), N = 8. */
    Feature& MakeTools(const std::string& attributes = "", const std::vector<float>& xs = {0.0f, 1.0f},
                       const std::vector<float>& ys = {0.5f, 0.5f}, bool grid = true, int points = 8)
    {
        std::vector<std::string> roles{"EnvelopLastActivePointIndex", "Env Edited Point", "Regen On", "Env Regen Amount",
                                       "Drawing Tool"};
        // The snap role decides whether the editor starts with columns: without it GetGridColumns
        // gives -1, although grid-size is still 8.
        if (grid)
            roles.push_back("Env Snap To Grid");
        Declare(points, roles);
        // Declare gives item lists only to the index roles, so the four tools are added here,
        // before Make builds the editor over the block.
        generator.params[Id("Drawing Tool")].items.assign(4, "tool");
        generator.params[Id("Drawing Tool")].value = 0.0f;
        Set("Regen On", 0.0f);
        Set("Env Regen Amount", 0.0f);
        SetPoints(xs, ys);
        Make("segment-color=\"ffff0000\" grid-size=\"8\" " + attributes);
        // Make returns the base editor type, so the component is looked up again as a Feature. A
        // reference cannot be null, hence the throw when the cast fails.
        Feature* feature = Find<Feature>();
        if (feature == nullptr)
            throw std::runtime_error("no feature");
        return *feature;
    }
    // Aims at the middle of the tool's quarter of the 0 to 1 range, away from the borders where
    // rounding could pick a neighbour: tool 2 gives 2.5 / 4 = 0.625.
    void SetTool(Feature& feature, int tool) { Change(feature, "Drawing Tool", (static_cast<float>(tool) + 0.5f) / 4.0f); }
    /** The points whose X lies in [a, b] (values). */
    int PointsBetween(Feature& feature, float a, float b) const
    {
        // Both ends count, with a small tolerance, so points stamped exactly on a column's borders
        // are included.
        int n = 0;
        for (int i = 0; i < feature.GetNbPoints(); ++i)
            n += feature.GetX(i) >= a - 1e-6f && feature.GetX(i) <= b + 1e-6f ? 1 : 0;
        return n;
    }
    // Being a member of the derived class, it is installed after the fixture base is built and
    // uninstalled before that base resets the builder.
    QuietPointer pointer;
};

TEST_F(MsegToolsTest, ARisingRegenOnDrawsNewTargetsOnlyWhileVisible)
{
    for (const bool visible : {true, false})
    {
        // A fresh editor for each pass, so the regeneration count starts again.
        Feature& feature = MakeTools();
        feature.setVisible(visible);
        // Only a step from 0 to 1 counts: the second and the last value are such steps, while the
        // repeated 1 is not, which makes two.
        for (const float value : {0.0f, 1.0f, 1.0f, 0.0f, 1.0f})
            Change(feature, "Regen On", value);
        EXPECT_EQ(feature.GetRegenerationCount(), visible ? 2 : 0) << visible;
    }
}

TEST_F(MsegToolsTest, TheAmountBlendsBetweenTheStartLevelsAndTheReferenceTargets)
{
    Feature& feature = MakeTools("", {0.0f, 0.3f, 0.6f, 1.0f}, {0.2f, 0.9f, 0.5f, 0.1f});
    Change(feature, "Regen On", 1.0f);
    // Drops the writes made so far, so that LastWrite below sees only those caused by the amount.
    TakeWrites();

    // Left at its default seed, this generator repeats the feature's own draws. The comparison
    // holds only while the feature uses the same engine, seed and range and draws once per point
    // in index order.
    std::mt19937 reference;
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    const std::vector<float> start{0.2f, 0.9f, 0.5f, 0.1f};
    Change(feature, "Env Regen Amount", 1.0f);
    for (int i = 0; i < 4; ++i)
    {
        const float target = start[static_cast<std::size_t>(i)] + spread(reference);
        // The target is kept unclamped and only the level shown is limited: a start of 0.9 with a
        // draw of 0.5 would give target 1.4 and level 1.
        EXPECT_FLOAT_EQ(feature.GetTargetLevels()[static_cast<std::size_t>(i)], target) << i;
        EXPECT_FLOAT_EQ(feature.GetY(i), std::clamp(target, 0.0f, 1.0f)) << i;
        EXPECT_FLOAT_EQ(LastWrite(YId(i)), feature.GetY(i));
    }
    // Amount 0 has to give back the exact start levels, so the blend must work from stored levels
    // and not from the clamped ones on show.
    Change(feature, "Env Regen Amount", 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(feature.GetY(i), start[static_cast<std::size_t>(i)]) << i;
}

TEST_F(MsegToolsTest, LinkedEndsShareTheFirstLevel)
{
    Feature& feature = MakeTools("link-first-last=\"1\"", {0.0f, 0.5f, 1.0f}, {0.3f, 0.9f, 0.3f});
    Change(feature, "Regen On", 1.0f);
    // The last point gets no random offset of its own; its target stays at the 0.3 that both ends
    // start from.
    EXPECT_FLOAT_EQ(feature.GetTargetLevels()[2], 0.3f);
    Change(feature, "Env Regen Amount", 0.5f);
    EXPECT_FLOAT_EQ(feature.GetY(2), feature.GetY(0));
}

TEST_F(MsegToolsTest, EachToolStampsFourPointsIntoTheFirstColumn)
{
    struct Case
    {
        int tool;
        float second;
        float third;
    };
    // The press at (50, 200) lies in column 0 at level 0.5. The step holds that level on both
    // inner points, the ramp up goes from 0 to 0.5 and the ramp down from 0.5 to 0.
    for (const Case c : {Case{Feature::kStep, 0.5f, 0.5f}, Case{Feature::kRampUp, 0.0f, 0.5f},
                         Case{Feature::kRampDown, 0.5f, 0.0f}})
    {
        Feature& feature = MakeTools();
        SetTool(feature, c.tool);
        EXPECT_EQ(feature.GetTool(), c.tool);
        feature.mouseDown(Mouse(feature, 50, 200, kLeft));
        feature.mouseUp(Mouse(feature, 50, 200, 0));
        ASSERT_EQ(feature.GetCellPoints().size(), 4u);
        const std::vector<int> cell = feature.GetCellPoints();
        EXPECT_FLOAT_EQ(feature.GetX(cell[0]), 0.0f);
        EXPECT_FLOAT_EQ(feature.GetY(cell[0]), 0.0f) << "column 0 starts at level 0";
        EXPECT_FLOAT_EQ(feature.GetY(cell[1]), c.second) << c.tool;
        EXPECT_FLOAT_EQ(feature.GetY(cell[2]), c.third) << c.tool;
        // The third and fourth points share the column's right border, so the level can jump there
        // without a slope.
        EXPECT_FLOAT_EQ(feature.GetX(cell[2]), 0.125f);
        EXPECT_FLOAT_EQ(feature.GetX(cell[3]), 0.125f);
    }
}

TEST_F(MsegToolsTest, DraggingStampsEachColumnOnceAndThenReshapesItsInnerPoints)
{
    // Room for two stamped columns.
    Feature& feature = MakeTools("", {0.0f, 1.0f}, {0.5f, 0.5f}, true, 16);
    // Two end points and two stamps of four may need 10 points, more than the default block of 8
    // holds.
    SetTool(feature, Feature::kStep);
    feature.mouseDown(Mouse(feature, 150, 100, kLeft));
    // Still inside column 1, which covers x 100 to 200, so nothing is stamped again. The next drag
    // jumps to x 350 in column 3, from X 0.375 to 0.5.
    feature.mouseDrag(Mouse(feature, 160, 100, kLeft, 150, 100));
    feature.mouseDrag(Mouse(feature, 350, 300, kLeft, 150, 100));
    EXPECT_EQ(PointsBetween(feature, 0.125f, 0.25f), 4) << "column 1 keeps its shape";
    EXPECT_EQ(PointsBetween(feature, 0.375f, 0.5f), 4) << "column 3 is stamped";

    std::vector<float> before;
    for (int i = 0; i < feature.GetNbPoints(); ++i)
        before.push_back(feature.GetY(i));
    // After the jump the cell points are those of column 3. Moving to y 150 within that column
    // changes only its second and third points; the border points keep their levels.
    const std::vector<int> cell = feature.GetCellPoints();
    feature.mouseDrag(Mouse(feature, 360, 150, kLeft, 150, 100));
    for (int i = 0; i < feature.GetNbPoints(); ++i)
    {
        const bool inner = i == cell[1] || i == cell[2];
        EXPECT_EQ(feature.GetY(i) != before[static_cast<std::size_t>(i)], inner) << i;
    }
    feature.mouseUp(Mouse(feature, 360, 150, 0, 150, 100));
}

TEST_F(MsegToolsTest, WithoutGridColumnsADrawingToolEditsNothing)
{
    Feature& feature = MakeTools("", {0.0f, 1.0f}, {0.5f, 0.5f}, false);
    EXPECT_EQ(feature.GetGridColumns(), -1);
    SetTool(feature, Feature::kStep);
    TakeWrites();
    feature.mouseDown(Mouse(feature, 150, 100, kLeft));
    feature.mouseDrag(Mouse(feature, 250, 100, kLeft, 150, 100));
    feature.mouseUp(Mouse(feature, 250, 100, 0, 150, 100));
    EXPECT_EQ(feature.GetNbPoints(), 2);
    EXPECT_TRUE(TakeWrites().empty());

    // Setting a grid size through the slot gives the editor columns even though the snap role was
    // never declared.
    CallSlot<double, double>(feature, "SetGridSize", 0.9, 0.0);
    EXPECT_EQ(feature.GetGridColumns(), 32);
}

TEST_F(MsegToolsTest, ARightDragDeletesTheBandButARightClickDoesNot)
{
    // The attributes let the last point go and allow the envelope to shrink to a single point, so
    // the band can remove three of the four.
    Feature& feature = MakeTools("constrained-last-point=\"0\" min-points=\"1\"", {0.0f, 0.2f, 0.5f, 0.9f},
                                 {0.1f, 0.2f, 0.3f, 0.4f});
    feature.mouseDown(Mouse(feature, 400, 200, kRight));
    feature.mouseUp(Mouse(feature, 400, 200, 0));
    EXPECT_EQ(feature.GetNbPoints(), 4);

    feature.mouseDown(Mouse(feature, 0, 200, kRight));
    feature.mouseDrag(Mouse(feature, 800, 200, kRight, 0, 200));
    // The band takes the full height although the pointer stayed at y 200; only the X range of the
    // drag matters.
    EXPECT_EQ(feature.GetSelection(), juce::Rectangle<int>(0, 0, 800, 400));
    feature.mouseUp(Mouse(feature, 800, 200, 0, 0, 200));
    EXPECT_EQ(feature.GetNbPoints(), 1);
    EXPECT_TRUE(feature.GetSelection().isEmpty());
}

TEST_F(MsegToolsTest, AVetoOfAnotherListenerLeavesThePositionsInStep)
{
    Feature& feature = MakeTools("", {0.0f, 0.3f, 0.6f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.4f});
    RecordingEnvelopeListener veto;
    veto.veto = true;
    feature.AddEnvelopeListener(&veto);
    // The refused removal must leave the stored pixel positions alone too. If one were dropped
    // before the veto was heard, later indices would be off by one.
    feature.RemovePoint(1, true);
    EXPECT_EQ(feature.GetNbPoints(), 4);
    // The listener is a local that dies before the editor does, so it has to be detached; this
    // also lets the next removal through.
    feature.RemoveEnvelopeListener(&veto);
    feature.RemovePoint(2, true);
    feature.MovePoint(100, 100, 1, true, false);
    ASSERT_EQ(feature.GetPointPositions().size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(feature.GetPointPositions()[static_cast<std::size_t>(i)].x, feature.Cx(i)) << i;
        EXPECT_EQ(feature.GetPointPositions()[static_cast<std::size_t>(i)].y, feature.Cy(i)) << i;
    }
}

TEST_F(MsegToolsTest, CursorsArePaintedEvenWhereTheBrandFontLacksTheGlyphs)
{
    Feature& feature = MakeTools("cursor-color=\"ff00ff00\"");
    EXPECT_EQ(feature.GetCursorColour(), juce::Colour(0xFF00FF00u));
    for (const juce::Image* image : {&feature.GetDrawingCursorImage(), &feature.GetSelectionCursorImage()})
    {
        ASSERT_EQ(image->getWidth(), MsegCursorImages::kSize);
        // Counts pixels that are not fully transparent, because an image of the right size could
        // still be blank.
        int painted = 0;
        for (int y = 0; y < image->getHeight(); ++y)
            for (int x = 0; x < image->getWidth(); ++x)
                painted += image->getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        EXPECT_GT(painted, 20);
    }
    // Shows that the plain font lacks the drawing glyph; the check on 'A' proves that HasGlyph
    // does not simply answer false every time.
    EXPECT_FALSE(MsegCursorImages::HasGlyph(juce::Font(12.0f), MsegCursorImages::kDrawingGlyph));
    EXPECT_TRUE(MsegCursorImages::HasGlyph(juce::Font(12.0f), 'A'));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
