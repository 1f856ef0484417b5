// The cable rope's simulation with times given by the test, and the cable's
// drawing: strokes, shades and path rebuilding.

#include "jucecorvanelib/src/graphics/CableSimulationSettings.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/RecordingContext.h"
#include "jucecorvanelib/src/widgets/cables/CableRope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** The cable manager's defaults with the pointer far from every cable. */
CableSimulationSettings FarPointer()
{
    // A position 10000 away from ropes that lie within a few hundred pixels of the origin keeps
    // the pointer out of the simulation; a test that wants the pointer near a cable overwrites
    // mFingerPosition.
    CableSimulationSettings settings;
    settings.mFingerPosition = {-10000.0, -10000.0};
    return settings;
}

// Compares exactly, without a tolerance, which works because both ropes run the same arithmetic
// from the same start. The loop follows the size of a, so b must have at least as many points.
bool SamePoints(const CableRope& a, const CableRope& b)
{
    for (std::size_t i = 0; i < a.GetPoints().size(); ++i)
        if (a.GetPoints()[i].mPosition != b.GetPoints()[i].mPosition)
            return false;
    return true;
}

// Two equal ropes are compared: one gets the whole gap in a single call, the other gets the
// expected number of calls 1 ms apart. A gap of 35 ms gives 35 / 10 = 3 steps, 5 ms and 0 ms are
// raised to one step, and 5000 ms would give 500 but is cut to 100.
TEST(CableRopeTest, OneStepRunsPerTenMillisecondsAtLeastOneAtMostAHundred)
{
    const CableSimulationSettings settings = FarPointer();
    struct Case
    {
        std::uint32_t gap;
        int steps;
    };
    for (const Case c : {Case{5, 1}, Case{35, 3}, Case{5000, 100}, Case{0, 1}})
    {
        CableRope timed("Cable Input 1", 0, 0, 390, 0, settings);
        CableRope stepped("Cable Input 2", 0, 0, 390, 0, settings);
        // The first call gives both ropes the same last time, so the gaps below are measured from
        // 100000 and whatever this call does is the same for both.
        timed.Step(100000);
        stepped.Step(100000);
        timed.Step(100000 + c.gap);
        for (int i = 1; i <= c.steps; ++i)
            stepped.Step(100000 + static_cast<std::uint32_t>(i)); // 1 ms apart: one step each
        EXPECT_TRUE(SamePoints(timed, stepped)) << c.gap << " ms";
        // One further step must make the ropes differ. This shows that the count was exact, and
        // that the rope was still moving, since two ropes at rest would match after any number of
        // steps.
        stepped.Step(100000 + static_cast<std::uint32_t>(c.steps) + 1);
        EXPECT_FALSE(SamePoints(timed, stepped)) << c.gap << " ms: not one step more";
    }
}

TEST(CableRopeTest, ARopeHangsBetweenItsFixedEnds)
{
    const CableSimulationSettings settings = FarPointer();
    CableRope rope("Current Cable", 0, 0, 390, 0, settings);
    const auto& points = rope.GetPoints();
    // A length of 390 is cut into 39 segments of 10, hence 40 points with point i starting at x =
    // 10 * i.
    ASSERT_EQ(points.size(), 40u);
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_DOUBLE_EQ(points[i].mPosition.x, 10.0 * static_cast<double>(i));
    EXPECT_FALSE(points.front().mIsMovable);
    EXPECT_FALSE(points.back().mIsMovable);
    EXPECT_DOUBLE_EQ(points[5].mInverseMass, 100.0);

    // Calls 25 ms apart run two steps each, so two simulated seconds pass without reaching the cap
    // of 100 steps per call.
    for (std::uint32_t t = 1000; t <= 3000; t += 25)
        rope.Step(t);
    EXPECT_EQ(points.front().mPosition, juce::Point<double>(0, 0));
    EXPECT_EQ(points.back().mPosition, juce::Point<double>(390, 0));
    // Y grows downwards, so a sagging point has a larger y than the ends at 0.
    EXPECT_GT(points[20].mPosition.y, 1.0) << "the middle sags";
    EXPECT_GT(points[20].mPosition.y, points[5].mPosition.y);
    // Points 10 and 29 mirror each other because the indices run from 0 to 39 and 10 + 29 = 39.
    // The small tolerance allows for rounding.
    EXPECT_NEAR(points[10].mPosition.y, points[29].mPosition.y, 1e-6) << "symmetric";
}

// The pointer sits at x = 195, midway between points 19 and 20, and 5 pixels above the line, so it
// pushes the middle down.
TEST(CableRopeTest, APushingPointerMovesThePointsAwayAndLeavesTheAlpha)
{
    CableSimulationSettings settings = FarPointer();
    CableRope free("Cable Input 1", 0, 0, 390, 0, settings);
    // A rope keeps reading the settings object it was built with, as the fading test below relies
    // on, so the pushed rope needs an object of its own or the free one would be pushed too.
    CableSimulationSettings pushing = settings;
    pushing.mFingerPosition = {195.0, -5.0};
    CableRope pushed("Cable Input 2", 0, 0, 390, 0, pushing);
    for (std::uint32_t t = 1000; t <= 1200; t += 25)
    {
        free.Step(t);
        pushed.Step(t);
    }
    // The free rope sags as well, so the push is measured against it and not against the starting
    // line.
    EXPECT_GT(pushed.GetPoints()[19].mPosition.y, free.GetPoints()[19].mPosition.y + 1.0) << "pushed down";
    EXPECT_FLOAT_EQ(pushed.GetStyle().getAlpha(), 1.0f);
}

TEST(CableRopeTest, APointerRestingOverTheCableFadesItStepByStep)
{
    CableSimulationSettings settings = FarPointer();
    // With the finger inactive the pointer fades the cable; in the test above the setting keeps
    // its default and the alpha stays at 1.
    settings.mFingerActive = false;
    CableRope rope("Cable Input 1", 0, 0, 390, 0, settings);
    // Component alpha is kept in 8 bits, so a value can be off by about 0.002 after rounding; the
    // tolerance of 0.003 covers that but not a missed step of 0.1.
    const auto alpha = [&rope] { return rope.GetStyle().getAlpha(); };
    rope.Step(1000);
    EXPECT_NEAR(alpha(), 0.8f, 0.003f) << "a new cable settles at 0.8";

    // Near the middle, far from the ends.
    settings.mFingerPosition = rope.GetPoints()[20].mPosition + juce::Point<double>(0.0, 5.0);
    // The pointer was last seen away at 1000, so the calls from 1025 to 1300 end exactly 300 ms
    // later. The alpha has not moved by then; the call at 1325 is the first to lower it.
    std::uint32_t t = 1025;
    for (; t <= 1300; t += 25) // 300 ms after the pointer was last seen away
        rope.Step(t);
    EXPECT_NEAR(alpha(), 0.8f, 0.003f) << "not yet resting for 300 ms";
    float previous = alpha();
    // Six calls of 0.1 take the alpha from 0.8 to 0.2. Each call lowers it once, although 25 ms
    // runs two simulation steps.
    for (int call = 0; call < 6; ++call, t += 25)
    {
        rope.Step(t);
        EXPECT_NEAR(alpha(), std::max(previous - 0.1f, 0.2f), 0.003f) << "call " << call;
        previous = alpha();
    }
    rope.Step(t += 25);
    EXPECT_NEAR(alpha(), 0.2f, 0.003f) << "never below 0.2";

    // While pressed, the alpha stays as it is even though the pointer has left; the way back
    // starts with the first call after the release.
    rope.SetPressed(true);
    settings.mFingerPosition = {-10000.0, -10000.0};
    rope.Step(t += 25);
    EXPECT_NEAR(alpha(), 0.2f, 0.003f) << "not while a button is down";
    rope.SetPressed(false);
    // Unlike fading out, coming back needs no 300 ms wait: this single call already adds 0.1.
    rope.Step(t += 25);
    EXPECT_NEAR(alpha(), 0.3f, 0.003f) << "away: back by 0.1 per call";

    settings.mFingerPosition = {5.0, 5.0}; // within 20 pixels of an end
    // Near an end the pointer counts as away although it almost touches the cable. Five calls lead
    // from 0.3 to 0.8, and the other three show that the alpha stops there.
    for (int call = 0; call < 8; ++call)
        rope.Step(t += 25);
    EXPECT_NEAR(alpha(), 0.8f, 0.003f);
}

/** A rope drawn with the default thickness over opaque mid-grey shades. */
class CableDrawingTest : public ::testing::Test
{
protected:
    // The rope is built with zero length and gets its real ends from Reset. UpdatePathIfMoved must
    // follow, since the strokes and the bounds come from the path it builds.
    CableDrawingTest()
    {
        rope.Reset(20, 50, 200, 50);
        rope.GetStyle().SetColour(juce::Colour(0xFF808080u));
        rope.UpdatePathIfMoved();
    }

    // Draws into a recording context and returns the path fills it noted, in drawing order, so
    // widths and colours can be checked without reading pixels.
    std::vector<RecordingContext::PathFill> Strokes()
    {
        juce::Image image(juce::Image::ARGB, 300, 100, true);
        RecordingContext context(image);
        juce::Graphics g(context);
        rope.GetStyle().DrawStrokes(g);
        return context.pathFills;
    }

    // Must be declared before the rope, whose initialiser takes it; members are constructed in the
    // order of declaration.
    CableSimulationSettings settings = FarPointer();
    CableRope rope{"Cable Input 1", 0, 0, 0, 0, settings};
};

TEST_F(CableDrawingTest, ThePathFollowsThePointsWithATenPixelMargin)
{
    // The ends at x = 20 and 200 span 180, and 10 on each side makes 200; the flat line gets a
    // height of 0 + 2 * 10 = 20. Inside the component the path therefore starts at (10, 10).
    EXPECT_EQ(rope.GetStyle().getBounds(), juce::Rectangle<int>(10, 40, 200, 20));
    EXPECT_EQ(rope.GetStyle().GetPath().getBounds(), juce::Rectangle<float>(10, 10, 180, 0));
    // Both flags start as true so that a call that left them untouched would fail the check.
    bool clicks = true;
    bool childClicks = true;
    rope.GetStyle().getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks) << "cables never catch the mouse";
}

TEST_F(CableDrawingTest, ATubeIsAFewStrokesFromADarkRimToALightCore)
{
    const CableStyle& style = rope.GetStyle();
    struct Stroke
    {
        float width;
        int shade;
        std::uint8_t alpha;
    };
    // The ASSERT leaves only this lambda when the counts differ, which keeps the loop from
    // indexing past the recorded strokes.
    const auto check = [&](const std::vector<Stroke>& expected) {
        const std::vector<RecordingContext::PathFill> strokes = Strokes();
        ASSERT_EQ(strokes.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            // A horizontal stroke with round caps is as high as it is wide.
            EXPECT_NEAR(strokes[i].bounds.getHeight(), expected[i].width, 0.01f) << i;
            EXPECT_EQ(strokes[i].fill.colour, style.GetShade(expected[i].shade).withAlpha(expected[i].alpha)) << i;
        }
    };
    // The rim is two thirds as wide as the thickness and half transparent; each further stroke is
    // 1 narrower, lighter and opaque. A thickness of 1 gives a rim of 0.667, which leaves no room
    // for a second stroke.
    check({{3.3333335f, 0, 128}, {2.3333335f, 170, 255}, {1.3333335f, 255, 255}});
    rope.GetStyle().SetWidth(1);
    check({{0.6666667f, 0, 128}});
    rope.GetStyle().SetWidth(0);
    check({});

    rope.GetStyle().SetWidth(5);
    juce::Image image(juce::Image::ARGB, 200, 20, true);
    {
        // The inner scope ends the Graphics before the pixels are read.
        juce::Graphics g(image);
        rope.GetStyle().Draw(g);
    }
    // The line runs at y = 10, and the 2.33 wide opaque stroke covers 8.83 to 11.17, so pixel row
    // 10 is fully covered. Row 15 lies beyond the rim, which ends at 11.67.
    EXPECT_EQ(image.getPixelAt(100, 10).getAlpha(), 255) << "on the line";
    EXPECT_EQ(image.getPixelAt(100, 15).getAlpha(), 0) << "off the line";
}

TEST_F(CableDrawingTest, SmallMovementsDoNotRebuildThePath)
{
    const juce::Rectangle<float> drawn = rope.GetStyle().GetPath().getBounds();
    auto& points = rope.GetPoints();
    // Ten points moved by 1 each give a sum of 10, which is still not enough for a rebuild.
    for (std::size_t i = 1; i <= 10; ++i)
        points[i].mPosition.y += 1.0;
    rope.UpdatePathIfMoved();
    EXPECT_EQ(rope.GetStyle().GetPath().getBounds(), drawn) << "a sum of 10";
    // This call adds only 1. The path is rebuilt because movement is summed against the points as
    // last drawn, not as last checked, so slow drifting cannot go unseen.
    points[11].mPosition.y += 1.0;
    rope.UpdatePathIfMoved();
    EXPECT_NE(rope.GetStyle().GetPath().getBounds(), drawn) << "a sum of 11";
}

TEST(CableStyleTest, TheShadesOfMidGreyRunFromDarkerToLighterAllOpaque)
{
    CableStyle style("Cable");
    EXPECT_EQ(style.GetShade(100), juce::Colour()) << "transparent black before a colour";
    style.SetColour(juce::Colour(0xFF808080u));
    for (int i = 0; i < 256; ++i)
    {
        const juce::Colour shade = style.GetShade(i);
        EXPECT_EQ(shade.getAlpha(), 255) << i;
        EXPECT_EQ(shade.getRed(), shade.getGreen()) << "still grey at " << i;
        if (i > 0)
        {
            // Red can stand for all three channels because the line above has shown the shade to
            // be grey.
            EXPECT_GE(shade.getRed(), style.GetShade(i - 1).getRed()) << i;
        }
    }
    EXPECT_LT(style.GetShade(0).getRed(), 0x80);
    EXPECT_GT(style.GetShade(255).getRed(), 0x80);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
