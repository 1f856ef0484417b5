// The "multisegment" editor built by the UI builder from GUI files over a
// parameter block: its configuration and roles, mouse gestures, grid and
// phase geometry, parameter synchronisation with the end rules, and the
// undo grouping of insertions and removals.

#include "jucecorvanelib/src/widgets/tests/MsegTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Editor = BasicMultiPointEnvelopEditor;
// Elements that should build start with this text because segment-color is a required attribute.
// The trailing space lets further attributes be appended directly.
const std::string kColour = "segment-color=\"ffff0000\" ";
// Snap To Grid is left out on purpose: declaring that role makes grid-size mandatory, so a test
// that needs it passes both itself.
const std::vector<std::string> kRoles{"EnvelopLastActivePointIndex", "Env Edited Point", "Env Edited X",
                                      "Env Edited Y",  "Env Added Point",  "Env Removed Point"};

class MsegEditorTest : public ::testing::Test, public MsegFixture
{
protected:
    /** Five points unless given, N = 8, the roles of kRoles plus extra. */
    Editor& MakeEditor(const std::string& attributes = "", const std::vector<float>& xs = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f},
                       const std::vector<float>& ys = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f},
                       const std::vector<std::string>& extra = {}, const std::vector<float>& ts = {})
    {
        // The extras follow kRoles, so a test can let a later name compete for a role that an
        // earlier one already matches.
        std::vector<std::string> roles = kRoles;
        roles.insert(roles.end(), extra.begin(), extra.end());
        // Parameters are declared first, then given values, and only then is the editor built, so
        // it starts out with these points instead of having to be synchronised afterwards.
        Declare(8, roles);
        SetPoints(xs, ys, ts);
        return Make(kColour + attributes);
    }
    QuietPointer pointer;
};

// -- Configuration ---------------------------------------------------------------------------

TEST_F(MsegEditorTest, ConfigurationErrorsNameTheirCause)
{
    struct Case
    {
        int maxPoints;
        std::vector<std::string> roles;
        std::string attributes;
        const char* message;
    };
    // Each row breaks one requirement and keeps the others: a snap role without grid-size, room
    // for a single point, and a missing colour. The message can therefore come from that cause
    // alone.
    const Case cases[] = {
        {8, {"Env Snap To Grid"}, kColour, "Attribute (grid-size) required not defined"},
        {1, {}, kColour, "BasicMultiPointEnvelopEditor needs at least 2 points"},
        {8, {}, "", "Attribute (segment-color) required not defined"},
    };
    for (const Case& c : cases)
    {
        // The row's roles replace kRoles here, so nothing but the row itself can influence the
        // message.
        Declare(c.maxPoints, c.roles);
        EXPECT_FALSE(Build(Element(c.attributes))) << c.message;
        EXPECT_EQ(Message(), c.message);
        // A failed build must not leave a half-configured editor behind that can still be found.
        EXPECT_EQ(Find(), nullptr);
    }
}

TEST_F(MsegEditorTest, TheBuilderMakesTheEditorFromItsBlock)
{
    // Three attributes differ from their defaults here, and index is an expression, so 1+2 has to
    // arrive as editor number 3.
    Editor& editor = MakeEditor("draw-glow=\"0\" alpha-multiplier=\"2\" index=\"1+2\"");
    EXPECT_EQ(editor.GetNbPoints(), 5);
    EXPECT_EQ(editor.PointSide(), 64);
    EXPECT_EQ(editor.GetPoint(2).getName(), "Point 2");
    EXPECT_EQ(editor.GetSegment(3).getName(), "Segment 3");
    // Point 2 has x = 0.5, and without inset the full 800 px width is used: 0.5 × 800 = 400.
    EXPECT_EQ(editor.Cx(2), 400);
    // With 64 px points in a height of 400 px the levels span 400 - 64 = 336 px, so level 1 lies
    // at 32 and level 0 at 32 + 336 = 368.
    EXPECT_EQ(editor.Cy(2), 32) << "level 1 sits half a point below the top";
    EXPECT_EQ(editor.Cy(0), 368);
    // An editor with status 3 normally glows, so the false result comes from draw-glow.
    EXPECT_FALSE(editor.IsGlowing());
    // The fill of status 3 is 0.1, doubled by alpha-multiplier.
    EXPECT_FLOAT_EQ(editor.GetFillAlpha(), 0.2f);
    EXPECT_EQ(editor.GetEditorNumber(), 3);
    EXPECT_EQ(editor.GetStatus(), 3);
    EXPECT_EQ(editor.GetSegmentColour(), juce::Colour(0xFFFF0000u));
}

TEST_F(MsegEditorTest, ParameterNamesTakeTheirRolesInTableOrder)
{
    // The extras hold deliberate near misses: a name containing two role words, two names ending
    // in RandX3, and a random amount for a ninth point when there is room for eight.
    Editor& editor = MakeEditor("", {0.0f, 1.0f}, {0.0f, 1.0f},
                                {"Edited Point Scale", "MyRandX3", "RandX3", "RandX9", "RandY2"});
    // Positions count from 0 while ids count from 1, hence the subtraction. A role without a
    // parameter has position -1.
    EXPECT_EQ(editor.RolePosition(Editor::kEditedX), Id("Env Edited X") - 1);
    // This name contains both Edited Point and Scale. It takes the edited point role over from Env
    // Edited Point and does not fill the scale role as well.
    EXPECT_EQ(editor.RolePosition(Editor::kEditedPoint), Id("Edited Point Scale") - 1);
    EXPECT_EQ(editor.RolePosition(Editor::kScale), -1);
    // Random amounts alternate between x and y for successive points: RandX3 is entry 2 × (3 - 1)
    // = 4 and RandY2 is entry 2 × (2 - 1) + 1 = 3.
    EXPECT_EQ(editor.RandomPosition(4), Id("RandX3") - 1);
    EXPECT_EQ(editor.RandomPosition(3), Id("RandY2") - 1);
    // Entry 15 is the last one for eight points. RandX9 would be entry 16 and must not spill into
    // the table.
    for (const int entry : {0, 1, 2, 5, 6, 15})
        EXPECT_EQ(editor.RandomPosition(entry), -1) << entry;
}

TEST_F(MsegEditorTest, SlotsPickGridSizeAndStatusOfTheAddressedEditor)
{
    Editor& editor = MakeEditor();
    // The last two sizes lie outside 0..1 and give the same columns as the nearest sizes inside,
    // so an out-of-range value is harmless to the grid.
    const std::pair<double, int> grids[] = {{0.1, 128}, {0.5, 64}, {0.9, 32}, {5.0, 32}, {-1.0, 128}};
    for (const auto& [size, columns] : grids)
    {
        CallSlot<double, double>(editor, "SetGridSize", size, 0.0);
        EXPECT_EQ(editor.GetGridColumns(), columns) << size;
    }

    ASSERT_TRUE(Build(Element(kColour + "index=\"3\"", "A") + Element(kColour + "index=\"2\"", "B")));
    Editor* a = Find("A");
    Editor* b = Find("B");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // Both editors receive the same two values, so the different outcomes below can only come from
    // their index attributes.
    for (Editor* e : {a, b})
        CallSlot<int, int>(*e, "Status", 2, 1);
    EXPECT_EQ(a->GetStatus(), 1);
    EXPECT_EQ(b->GetStatus(), 3);
}

TEST_F(MsegEditorTest, MagnetismIsKeptOnlyWithinHalfACell)
{
    // Magnetism is a fraction of a grid cell. Above 0.5 the pull of neighbouring lines would
    // overlap, so 0.7 is replaced by the default 0.2, as is a negative value, while 0.4 is kept.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, float>>{
             {"0.7", 0.2f}, {"-0.1", 0.2f}, {"0.4", 0.4f}})
    {
        Editor& editor = MakeEditor("magnetism=\"" + text + "\"");
        EXPECT_FLOAT_EQ(editor.GetMagnetism(), expected) << text;
    }
}

TEST_F(MsegEditorTest, StatusesSetColourFillAndWhoTakesClicks)
{
    Editor& editor = MakeEditor("hl-color=\"ff00ff00\" display-color=\"ff0000ff\"");
    struct Case
    {
        int status;
        juce::uint32 colour;
        float fill;
        bool clicks;
    };
    // Status 0 shows the highlight colour at alpha 0x33, a fifth of full opacity, status 1 the
    // display colour, status 2 the opaque highlight colour and status 3 the segment colour. Only
    // status 3 is editable.
    for (const Case c : {Case{0, 0x3300FF00u, 0.1f, false}, Case{1, 0xFF0000FFu, 0.2f, false},
                         Case{2, 0xFF00FF00u, 0.2f, false}, Case{3, 0xFFFF0000u, 0.1f, true}})
    {
        editor.SetStatus(c.status);
        EXPECT_EQ(editor.GetSegmentColour(), juce::Colour(c.colour)) << c.status;
        EXPECT_FLOAT_EQ(editor.GetFillAlpha(), c.fill) << c.status;
        bool self = false;
        bool children = false;
        // The call fills in both flags, but only the editor's own is compared.
        editor.getInterceptsMouseClicks(self, children);
        EXPECT_EQ(self, c.clicks);
        EXPECT_EQ(editor.IsInteractive(), c.clicks);
        EXPECT_EQ(editor.GetPoint(1).isVisible(), c.clicks);
        EXPECT_EQ(editor.IsGlowing(), c.status == 3);
    }
}

// -- Mouse -------------------------------------------------------------------------------------

TEST_F(MsegEditorTest, ADraggedPointStopsAtItsNeighbours)
{
    Editor& editor = MakeEditor();
    DraggablePoint& point = editor.GetPoint(2);
    // Mouse positions are local to the 64 px point, so 32, 32 presses its centre and the drags are
    // measured from there.
    point.mouseDown(Mouse(point, 32, 32, kLeft));
    // 300 px to the right would be 0.5 + 300 / 800 = 0.875, beyond point 3, so the point stops at
    // that neighbour's 0.75.
    point.mouseDrag(Mouse(point, 332, 32, kLeft, 32, 32));
    EXPECT_FLOAT_EQ(editor.GetX(2), 0.75f);
    EXPECT_FLOAT_EQ(LastWrite(XId(2)), 0.75f);
    // 332 px to the left of the press would be 68 / 800 = 0.085, so point 1 at 0.25 stops it.
    point.mouseDrag(Mouse(point, -300, 32, kLeft, 32, 32));
    EXPECT_FLOAT_EQ(editor.GetX(2), 0.25f);
    point.mouseUp(Mouse(point, -300, 32, 0, 32, 32));
}

TEST_F(MsegEditorTest, AShiftDragMovesTheFollowingPointsUpToTheEnd)
{
    // The last point starts at 0.95, short of the end, which leaves it room to be pushed. That
    // requires constrained-last-point to be off.
    Editor& editor = MakeEditor("constrained-last-point=\"0\"", {0.0f, 0.3f, 0.6f, 0.95f}, {0.0f, 0.2f, 0.4f, 0.6f});
    DraggablePoint& point = editor.GetPoint(1);
    const int shift = kLeft | juce::ModifierKeys::shiftModifier;
    point.mouseDown(Mouse(point, 32, 32, shift));
    // 80 px are 0.1 of the width. Points 1 and 2 move by the full amount, while point 3 would
    // reach 1.05 and is held at 1.
    point.mouseDrag(Mouse(point, 112, 32, shift, 32, 32));
    EXPECT_NEAR(editor.GetX(1), 0.4f, 1e-6f);
    EXPECT_NEAR(editor.GetX(2), 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(editor.GetX(3), 1.0f);
    EXPECT_FLOAT_EQ(LastWrite(XId(3)), 1.0f);
}

TEST_F(MsegEditorTest, ARightClickRemovesAPointAtReleaseButNeverTheFirst)
{
    Editor& editor = MakeEditor();
    DraggablePoint& first = editor.GetPoint(0);
    first.mouseDown(Mouse(first, 32, 32, kRight));
    first.mouseUp(Mouse(first, 32, 32, 0));
    EXPECT_EQ(editor.GetNbPoints(), 5);

    DraggablePoint& point = editor.GetPoint(2);
    // The press alone must leave the count unchanged; the removal happens on release.
    point.mouseDown(Mouse(point, 32, 32, kRight));
    EXPECT_EQ(editor.GetNbPoints(), 5);
    point.mouseUp(Mouse(point, 32, 32, 0));
    EXPECT_EQ(editor.GetNbPoints(), 4);
    EXPECT_FLOAT_EQ(editor.GetX(2), 0.75f);
    // The removed point is written as its number counted from 1, so index 2 becomes 3 of 7 steps.
    // The 3 in the next check is a different one: the last index of the four remaining points.
    EXPECT_FLOAT_EQ(LastWrite(Id("Env Removed Point")), 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(LastWrite(Id("EnvelopLastActivePointIndex")), 3.0f / 7.0f);
}

TEST_F(MsegEditorTest, ADoubleClickResetsTheLevel)
{
    // Point 2 starts at level 1, so both rows show a real change. The neutral level is 0, or the
    // middle 0.5 when the editor is bipolar.
    for (const auto& [attributes, level] :
         std::vector<std::pair<std::string, float>>{{"", 0.0f}, {"bipolar=\"1\"", 0.5f}})
    {
        Editor& editor = MakeEditor(attributes);
        editor.GetPoint(2).mouseDoubleClick(Mouse(editor.GetPoint(2), 32, 32, kLeft));
        EXPECT_FLOAT_EQ(editor.GetY(2), level) << attributes;
        EXPECT_FLOAT_EQ(LastWrite(YId(2)), level);
    }
}

TEST_F(MsegEditorTest, WithSetValueOnMouseUpADragWritesAtRelease)
{
    Editor& editor = MakeEditor("set-value-on-mouse-up=\"1\"");
    DraggablePoint& point = editor.GetPoint(2);
    point.mouseDown(Mouse(point, 32, 32, kLeft));
    // The drag goes 50 px right and 50 px down, so both coordinates have something to hold back
    // until release.
    point.mouseDrag(Mouse(point, 82, 82, kLeft, 32, 32));
    EXPECT_FALSE(Wrote(XId(2)));
    EXPECT_FALSE(Wrote(YId(2)));
    point.mouseUp(Mouse(point, 82, 82, 0, 32, 32));
    // x covers the full width, (400 + 50) / 800, whereas y covers the height less one point, so 50
    // px lower means 50 / 336 less level.
    EXPECT_FLOAT_EQ(LastWrite(XId(2)), 450.0f / 800.0f);
    EXPECT_FLOAT_EQ(LastWrite(YId(2)), 1.0f - 50.0f / 336.0f);
}

TEST_F(MsegEditorTest, InsetPointsSpanTheWidthLessHalfAPointEachSide)
{
    // As the levels span the height less half a point at top and bottom.
    Editor& editor = MakeEditor("inset-points=\"1\"");
    // The inset leaves 800 - 64 = 736 px starting at 32, so x = 0.5 lies at 32 + 368 and x = 1 at
    // 768.
    EXPECT_EQ(editor.Cx(0), 32);
    EXPECT_EQ(editor.Cx(2), 32 + 368);
    EXPECT_EQ(editor.Cx(4), 768);
    for (int i = 0; i < editor.GetNbPoints(); ++i)
        EXPECT_TRUE(editor.getLocalBounds().contains(editor.GetPoint(i).getBounds())) << i;
    DraggablePoint& point = editor.GetPoint(2);
    point.mouseDown(Mouse(point, 32, 32, kLeft));
    point.mouseDrag(Mouse(point, 82, 32, kLeft, 32, 32));
    point.mouseUp(Mouse(point, 82, 32, 0, 32, 32));
    // The drag ends at pixel 450, and the inverse mapping must subtract the inset as well: (450 -
    // 32) / 736. Dividing by 800 would make the point jump when placed again.
    EXPECT_FLOAT_EQ(LastWrite(XId(2)), 418.0f / 736.0f);
    EXPECT_EQ(editor.Cx(2), 450);
}

TEST_F(MsegEditorTest, ABackgroundClickAddsAndDragsAPointUnlessFull)
{
    Editor& editor = MakeEditor();
    // Pixel 480 is x = 0.6, between the points at 0.5 and 0.75, so the new point gets index 3.
    editor.mouseDown(Mouse(editor, 480, 200, kLeft));
    ASSERT_EQ(editor.GetNbPoints(), 6);
    EXPECT_EQ(editor.GetDraggedPoint(), 3);
    // The press landed on the editor, not on the new point, so the drag arrives here too and the
    // editor has to move the point itself.
    editor.mouseDrag(Mouse(editor, 500, 150, kLeft, 480, 200));
    EXPECT_EQ(editor.Cx(3), 500);
    // The level passes through a float and back to a whole pixel, hence the tolerance of one.
    EXPECT_NEAR(editor.Cy(3), 150, 1);
    editor.mouseUp(Mouse(editor, 500, 150, 0, 480, 200));
    EXPECT_EQ(editor.GetDraggedPoint(), -1);

    // Eight points use up the whole block, so the click must neither insert, nor start a drag, nor
    // write a parameter.
    Editor& full = MakeEditor("", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1.0f},
                              std::vector<float>(8, 0.5f));
    full.mouseDown(Mouse(full, 700, 200, kLeft));
    EXPECT_EQ(full.GetNbPoints(), 8);
    EXPECT_EQ(full.GetDraggedPoint(), -1);
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(MsegEditorTest, ATensionHandleBendsExponentially)
{
    // The 50 px upward drag changes the exponent by -1, and expm1 turns that into the tension.
    // Holding ctrl gives a tenth of the travel for fine adjustment.
    for (const auto& [mods, tension] : std::vector<std::pair<int, float>>{
             {kLeft, std::expm1(-1.0f)}, {kLeft | juce::ModifierKeys::ctrlModifier, std::expm1(-0.1f)}})
    {
        Editor& editor = MakeEditor("", {0.0f, 1.0f}, {0.0f, 1.0f});
        auto& handle = editor.GetSegment(0);
        handle.mouseDown(Mouse(handle, 13, 19, mods));
        handle.mouseDrag(Mouse(handle, 13, -31, mods, 13, 19));
        EXPECT_NEAR(handle.GetTension(), tension, 1e-4f);
        // Tension runs from -10 to 10 and is stored as 0..1: expm1(-1) is about -0.632, which
        // gives 9.368 / 20 = 0.468.
        EXPECT_NEAR(LastWrite(TId(0)), (tension + 10.0f) / 20.0f, 1e-5f);
        handle.mouseUp(Mouse(handle, 13, -31, 0, 13, 19));
    }
}

// -- Geometry ------------------------------------------------------------------------------------

TEST_F(MsegEditorTest, GridLinesAreFaintWithStrongerQuarterLines)
{
    Editor& editor = MakeEditor("grid-size=\"8\"", {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, {"Env Snap To Grid"});
    // An opaque white border makes the alpha values below depend on the grid's own factors only.
    editor.GetBorder().SetColour(juce::Colour(0xFFFFFFFFu));
    Change(editor, "Env Snap To Grid", 0.0f);
    EXPECT_EQ(editor.GetGridLineColour(1, 8).getAlpha(), 20);
    EXPECT_EQ(editor.GetGridLineColour(4, 8).getAlpha(), 56);
    EXPECT_EQ(editor.GetGridLineColour(8, 8).getAlpha(), 20) << "the right edge is no quarter line";
    // Turning snapping on strengthens both kinds of line by about the same factor, so quarter
    // lines still stand out.
    Change(editor, "Env Snap To Grid", 1.0f);
    EXPECT_EQ(editor.GetGridLineColour(1, 8).getAlpha(), 51);
    EXPECT_EQ(editor.GetGridLineColour(4, 8).getAlpha(), 143);

    // Cells of 100 px with magnetism 0.2.
    EXPECT_EQ(editor.ConstrainX(1, 115, false), 100);
    // The pull reaches 0.2 × 100 = 20 px. Pixel 115 is 15 px from the line at 100 and snaps, while
    // 130 is 30 px away and stays put.
    EXPECT_EQ(editor.ConstrainX(1, 130, false), 130);
}

TEST_F(MsegEditorTest, ThePhaseMarkerSitsOnItsSegment)
{
    Editor& editor = MakeEditor("", {0.0f, 0.25f, 0.5f, 1.0f}, {0.0f, 0.5f, 1.0f, 0.25f},
                                {"Env Feedback Current Phase", "Env Current Phase Position"});
    // Segments are counted from 1 in this parameter, so 0 means that no phase is shown and the
    // marker is empty.
    Change(editor, "Env Feedback Current Phase", 0.0f);
    EXPECT_TRUE(editor.GetPhaseMarkerBounds().isEmpty());
    // 3/8 selects the third segment, from point 2 to point 3. Position 1 is its end, so the
    // marker's centre must coincide with point 3.
    Change(editor, "Env Feedback Current Phase", 3.0f / 8.0f);
    Change(editor, "Env Current Phase Position", 1.0f);
    const juce::Point<float> centre = editor.GetPhaseMarkerBounds().getCentre();
    EXPECT_FLOAT_EQ(centre.x, static_cast<float>(editor.Cx(3)));
    EXPECT_FLOAT_EQ(centre.y, static_cast<float>(editor.Cy(3)));
}

// -- Synchronisation --------------------------------------------------------------------------

TEST_F(MsegEditorTest, AnEditedPointOutOfRangeIsWrittenBack)
{
    Editor& editor = MakeEditor("", {0.0f, 0.3f, 0.6f, 1.0f}, {0.0f, 0.3f, 0.6f, 1.0f});
    // The four points have indices 0 to 3. The value asks for 4, the editor settles on 3 and
    // writes that back, so the parameter and the view agree again.
    Change(editor, "Env Edited Point", 4.0f / 8.0f);
    EXPECT_EQ(editor.GetEditedPoint(), 3);
    EXPECT_FLOAT_EQ(LastWrite(Id("Env Edited Point")), 3.0f / 7.0f);

    Change(editor, "Env Edited Point", 1.0f / 8.0f);
    EXPECT_EQ(editor.GetEditedPoint(), 1);
    // Earlier writes are dropped so that the last check sees only the reaction to the request for
    // 7, which keeps point 1.
    TakeWrites();
    Change(editor, "Env Edited Point", 7.0f / 8.0f);
    EXPECT_EQ(editor.GetEditedPoint(), 1);
    EXPECT_FLOAT_EQ(LastWrite(Id("Env Edited Point")), 1.0f / 7.0f);
}

TEST_F(MsegEditorTest, ZeroFirstAndLastPinsTheEnds)
{
    Editor& editor = MakeEditor("zero-first-last=\"1\"", {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, {"Env Bipolar"});
    DraggablePoint& first = editor.GetPoint(0);
    first.mouseDown(Mouse(first, 32, 32, kLeft));
    // The drag pulls the first point 132 px upwards, yet a pinned end neither moves nor writes.
    first.mouseDrag(Mouse(first, 32, -100, kLeft, 32, 32));
    EXPECT_FLOAT_EQ(editor.GetY(0), 0.0f);
    EXPECT_TRUE(TakeWrites().empty());

    // Bipolar mode moves the zero level to the middle, so both pinned ends follow to 0.5 and their
    // parameters are written.
    Change(editor, "Env Bipolar", 1.0f);
    EXPECT_TRUE(editor.IsBipolar());
    EXPECT_FLOAT_EQ(editor.GetY(0), 0.5f);
    EXPECT_FLOAT_EQ(editor.GetY(2), 0.5f);
    EXPECT_FLOAT_EQ(LastWrite(YId(0)), 0.5f);
    EXPECT_FLOAT_EQ(LastWrite(YId(2)), 0.5f);
}

TEST_F(MsegEditorTest, TurningTheLinkOnCopiesTheFirstLevelAndRandomAmountToTheLast)
{
    // With invert-link-param the parameter's sense is reversed, so 0 is the value that links the
    // ends.
    for (const auto& [attributes, value] :
         std::vector<std::pair<std::string, float>>{{"", 1.0f}, {"invert-link-param=\"1\"", 0.0f}})
    {
        Declare(8, {"EnvelopLastActivePointIndex", "Env LinkFirstAndLast", "RandY1", "RandY3"});
        SetPoints({0.0f, 0.5f, 1.0f}, {0.8f, 0.1f, 0.2f});
        // The first and last random amounts differ before the link, so a copy in the wrong
        // direction would show. RandY3 belongs to the last of the three points.
        Set("RandY1", 0.3f);
        Set("RandY3", 0.0f);
        Editor& editor = Make(kColour + attributes);
        Change(editor, "Env LinkFirstAndLast", value);
        EXPECT_TRUE(editor.IsLinked()) << attributes;
        EXPECT_FLOAT_EQ(editor.GetY(2), 0.8f);
        EXPECT_FLOAT_EQ(LastWrite(YId(2)), 0.8f);
        EXPECT_FLOAT_EQ(LastWrite(Id("RandY3")), 0.3f);
        // While linked, the last point carries the first one's level and may not be removed.
        EXPECT_FALSE(editor.CanRemoveLastPoint());
    }
}

TEST_F(MsegEditorTest, AnUpdatingBlockLeavesTheEditedLevelAlone)
{
    Editor& editor = MakeEditor();
    ASSERT_EQ(editor.GetEditedPoint(), 0);
    // Env Y1 is the level of point 0, the edited point, so the change is mirrored to Env Edited Y.
    Change(editor, "Env Y1", 0.4f);
    EXPECT_FLOAT_EQ(LastWrite(Id("Env Edited Y")), 0.4f);

    // The mirrored write from above has to be cleared, or the final check would find it.
    TakeWrites();
    // From here on a block update is running: the curve still takes new levels, but they are no
    // longer mirrored.
    CallSlot<int>(editor, "UpdatingParamBlock", 1);
    Change(editor, "Env Y1", 0.6f);
    EXPECT_FLOAT_EQ(editor.GetY(0), 0.6f);
    EXPECT_FALSE(Wrote(Id("Env Edited Y")));
}

TEST_F(MsegEditorTest, AnotherCurveIsShownWithoutAWriteAndEditsGoToItOnly)
{
    Editor& editor = MakeEditor();
    // A second curve of four points, two in use: x0, y0, ..., x3, y3, count.
    constexpr int kFirst = 200;
    const std::vector<float> values{0.0f, 0.1f, 1.0f, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> curve;
    for (std::size_t k = 0; k < values.size(); ++k)
    {
        generator.params[kFirst + static_cast<int>(k)].value = values[k];
        curve.push_back(kFirst + static_cast<int>(k));
    }
    FakeParam& count = generator.params[kFirst + 8];
    // Eight items give seven steps, so 1/7 means last active index 1, that is two points. The
    // zeros after them are spare slots.
    count.items.assign(8, "i");
    count.value = 1.0f / 7.0f;
    // The count comes last in the list, after the x and y pairs.
    curve.push_back(kFirst + 8);
    TakeWrites();
    undo.calls.clear();

    editor.SetCurveParams(curve);
    EXPECT_TRUE(TakeWrites().empty()) << "showing a curve edits nothing";
    EXPECT_TRUE(undo.calls.empty());
    EXPECT_EQ(editor.GetNbPoints(), 2);
    EXPECT_FLOAT_EQ(editor.GetX(1), 1.0f);
    EXPECT_FLOAT_EQ(editor.GetY(1), 0.9f);

    // Point 1 has its x at kFirst + 2 and its y at kFirst + 3. Had the editor kept the old ids,
    // this write would change the former curve.
    editor.WritePointParams(1);
    EXPECT_TRUE(Wrote(kFirst + 2) || Wrote(kFirst + 3)) << "the point writes the new curve";
    EXPECT_FALSE(Wrote(XId(1)) || Wrote(YId(1))) << "and never the former one";
}

// -- Undo grouping ----------------------------------------------------------------------------

TEST_F(MsegEditorTest, EachInsertionAndRemovalIsOneUndoStep)
{
    Editor& editor = MakeEditor();
    editor.mouseDown(Mouse(editor, 480, 200, kLeft));
    editor.mouseUp(Mouse(editor, 480, 200, 0));
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"Begin(Env : Adding Point,false)", "End(true)"}));
    // The new point has index 3 and is written counted from 1, as 4 of 7. The last active index is
    // counted from 0, so six points give 5 of 7.
    EXPECT_FLOAT_EQ(LastWrite(Id("Env Added Point")), 4.0f / 7.0f);
    EXPECT_FLOAT_EQ(LastWrite(Id("EnvelopLastActivePointIndex")), 5.0f / 7.0f);
    // The former last point moves from index 4 to 5, so its x of 1 must be written into the next
    // slot.
    EXPECT_FLOAT_EQ(LastWrite(XId(5)), 1.0f) << "the points from the new one on";

    undo.calls.clear();
    DraggablePoint& point = editor.GetPoint(2);
    point.mouseDown(Mouse(point, 32, 32, kRight));
    point.mouseUp(Mouse(point, 32, 32, 0));
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"Begin(Env : Removing Point,false)", "End(true)"}));

    undo.calls.clear();
    // With a group already open the editor must not begin or end one, since its End would close
    // the group of the outer edit.
    undo.groupOpen = true;
    editor.mouseDown(Mouse(editor, 700, 200, kLeft));
    editor.mouseUp(Mouse(editor, 700, 200, 0));
    EXPECT_TRUE(undo.calls.empty()) << "the edit joins the open group";
    // The group is closed again because an open one would keep the call list empty and make the
    // last check meaningless.
    undo.groupOpen = false;

    // The count changes in the model first and the editor is then told to read it, the path a
    // parameter change takes without any mouse gesture.
    SetCount(3);
    editor.UpdateViewFromModel(Id("EnvelopLastActivePointIndex"));
    EXPECT_EQ(editor.GetNbPoints(), 3);
    EXPECT_TRUE(undo.calls.empty()) << "a parameter change is no user edit";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
