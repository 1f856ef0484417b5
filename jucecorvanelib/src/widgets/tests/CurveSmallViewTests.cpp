// The curve picture over recording parameter controllers holding data
// blocks: quantised steps, heights, trails, tracking ages and their
// gradient, the Active gate, and the errors of bad declarations or data.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/tests/DisplayTestSupport.h"

#include "basictools/exception/CException.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <set>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::PaintOf;
using DeclarativeUI::Test::RecordingGenerator;

// These are parameter ids, used as keys into the generator. CurveSmallView::kCurve, used in the
// last test, names a role of the view and is a different thing.
constexpr int kCurve = 1;
constexpr int kRemanence = 2;
constexpr int kQuantization = 3;
constexpr int kTracking = 4;
constexpr int kActive = 5;
constexpr std::uint32_t kRed = 0xFFFF0000u;

// A test fills the generator's parameters, calls Make to build and load the view, then calls
// UpdateViewFromModel with the id that changed and inspects the resulting paths, ages or pixels.
// The view takes the data sizes at loading, so a block resized after Make counts as an error.
class CurveSmallViewTest : public ::testing::Test
{
protected:
    CurveSmallViewTest()
    {
        generator.params[kCurve].name = "Curve";
        generator.params[kCurve].data = true;
        generator.params[kRemanence].name = "Remanence";
        generator.params[kQuantization].items = {"off", "16", "12", "8", "6", "4", "3", "2"};
    }

    /** A 100 × 40 view over the roles given, loaded. */
    CurveSmallView& Make(const std::vector<std::pair<int, std::string>>& roles, juce::Colour colour = juce::Colour(kRed))
    {
        // Ids and titles go in as two parallel lists. The title, not the id, decides which role a
        // parameter plays.
        std::vector<int> ids;
        std::vector<std::string> titles;
        for (const auto& [id, title] : roles)
        {
            ids.push_back(id);
            titles.push_back(title);
        }
        // Replaces the view of an earlier Make, so references into that one are no longer valid.
        view = std::make_unique<CurveSmallView>("curve", ids, titles, colour, &generator);
        view->setSize(100, 40);
        view->UpdateAfterChildrenLoading();
        return *view;
    }
    // Changes the stored bytes alone; the view does not notice until it is loaded or updated.
    void SetCurve(const std::vector<float>& values) { generator.params[kCurve].bytes = FloatBytes(values); }
    /** One active trace (the others inactive) of entries per trace. */
    void SetTrace(const std::vector<float>& trace, std::size_t entries)
    {
        // The traces lie one after another, each with the same number of entries. The first is
        // filled and the others stay 0, which marks them inactive. The trace must not be longer
        // than the whole block.
        std::vector<float> all(entries * CurveSmallView::kTraceCount, 0.0f);
        std::copy(trace.begin(), trace.end(), all.begin());
        generator.params[kRemanence].bytes = FloatBytes(all);
    }
    void Track(float value)
    {
        // Tracking is read as a plain value, not one scaled to 0..1, since its offset of plus or
        // minus 100 carries the direction.
        generator.params[kTracking].plainValue = value;
        view->UpdateViewFromModel(kTracking);
    }

    RecordingGenerator generator;
    // Declared after the generator, so it is destroyed before the controllers it points to.
    std::unique_ptr<CurveSmallView> view;
};

TEST_F(CurveSmallViewTest, QuantisationHoldsTheCurveInFlatSteps)
{
    std::vector<float> ramp(48);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -1.0f + static_cast<float>(i) / 24.0f;
    SetCurve(ramp);
    // The middle of the second of eight equal slots, away from the borders where rounding could
    // pick a neighbour; the second item is "16".
    generator.params[kQuantization].value = 1.5f / 8.0f;
    Make({{kCurve, "Curve"}, {kQuantization, "Quantization"}}).UpdateViewFromModel(kQuantization);
    EXPECT_EQ(view->GetQuantisationSteps(), 16);

    const std::vector<PathElement> points = ElementsOf(view->GetCurvePath());
    ASSERT_EQ(points.size(), 49u) << "a move and a line per point";
    std::vector<int> runs;
    // Counts points of equal height in a row. Element 0 is the opening move, so the first run
    // starts at element 1. Exact comparison works because the points of one step share one held
    // value.
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        if (i > 1 && points[i].y == points[i - 1].y)
            ++runs.back();
        else
            runs.push_back(1);
    }
    // 48 points in 16 steps make runs of 3.
    EXPECT_EQ(runs, std::vector<int>(16, 3));
    // Point i lies at i * width / count, so the last one is at 97.9 and not at the right edge.
    EXPECT_FLOAT_EQ(points.back().x, 47.0f * 100.0f / 48.0f) << "scaled to the width";
}

TEST_F(CurveSmallViewTest, ValuesMapFromTopToBottomAndAreClampedToTheWidget)
{
    SetCurve({1.0f, -1.0f, 0.0f, 1.5f});
    Make({{kCurve, "Curve"}}).UpdateViewFromModel(kCurve);
    const std::vector<PathElement> points = ElementsOf(view->GetCurvePath());
    ASSERT_EQ(points.size(), 5u);
    // The height is (1 - v) / 2 * 40. The value 1.5 would give -10, above the widget, and is
    // limited to 0.
    const std::vector<float> expected{0.0f, 40.0f, 20.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(points[i + 1].y, expected[i]) << i;
}

TEST(CurveSmallViewColours, TheTrailColourIsALighterCurveColour)
{
    // A channel at 0 is raised to 0x48 and a full one stays full, so white does not change.
    EXPECT_EQ(CurveSmallView::TrailColourOf(juce::Colour(0xFF000000u)), juce::Colour(0xFF484848u));
    EXPECT_EQ(CurveSmallView::TrailColourOf(juce::Colour(0xFFFFFFFFu)), juce::Colour(0xFFFFFFFFu));
    EXPECT_EQ(CurveSmallView::TrailColourOf(juce::Colour(0x80FF0000u)), juce::Colour(0x80FF4848u)) << "alpha kept";
    // Each step back in time keeps 0.8 of the alpha before it: 255, 204, 163.2, 130.56, with the
    // fraction dropped at the end.
    const std::vector<int> alphas{255, 204, 163, 130};
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ(CurveSmallView::TrailAlpha(l), alphas[static_cast<std::size_t>(l)]) << l;
}

TEST_F(CurveSmallViewTest, TrailsRunAlongTheCurveFromNewerToOlderPositions)
{
    struct Case
    {
        std::vector<float> trace;
        float path1;
        float path2;
        const char* what;
    };
    // A flat curve at mid height, 10 points over 100 px: one point is 10 px.
    const std::vector<Case> cases{
        {{5, 3, 1}, 20.0f, 20.0f, "segments 5 to 3 and 3 to 1"},
        {{7, 9, 9}, 0.0f, 0.0f, "a wrap draws nothing"},
        {{0, 4, 2}, 0.0f, 0.0f, "a newest entry of 0 is inactive"},
        {{5, -1, 2}, 0.0f, 0.0f, "an entry outside the curve ends the trace"},
        {{10, 3, 1}, 0.0f, 0.0f, "a newest entry past the curve skips it"},
        {{5, 3, 12}, 20.0f, 0.0f, "an older entry past the curve ends it"},
    };
    // Path i holds the stretch from entry i - 1 to entry i, so path 0 stays empty. From 5 to 3 is
    // two points, 20 pixels. A step to a higher position, such as 7 to 9, counts as a wrap.
    for (const Case& c : cases)
    {
        SetCurve(std::vector<float>(10, 0.0f));
        SetTrace(c.trace, 3);
        Make({{kCurve, "Curve"}, {kRemanence, "Remanence"}}).UpdateViewFromModel(kRemanence);
        ASSERT_EQ(view->GetTrailPaths().size(), 3u) << c.what;
        EXPECT_FLOAT_EQ(DrawnLength(view->GetTrailPaths()[0]), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(DrawnLength(view->GetTrailPaths()[1]), c.path1) << c.what;
        EXPECT_FLOAT_EQ(DrawnLength(view->GetTrailPaths()[2]), c.path2) << c.what;
    }
    // Looks at the last case, whose one valid stretch runs from point 3 to point 5, so it begins
    // at 3 * 10 = 30.
    EXPECT_EQ(view->GetTrailPaths()[1].getBounds().getX(), 30.0f);
}

TEST_F(CurveSmallViewTest, ARemanenceBlockThatShrankIsNotReadPastItsEnd)
{
    SetCurve(std::vector<float>(10, 0.0f));
    SetTrace({5, 3, 1}, 3);
    Make({{kCurve, "Curve"}, {kRemanence, "Remanence"}});
    // Cut to four floats after loading, when the view already expects the full size. The update
    // must notice this before it reads any entry.
    generator.params[kRemanence].bytes.resize(16);
    // Created after loading, so the message checked below comes from the update.
    Corvane::Test::CapturingLogSink sink;
    view->UpdateViewFromModel(kRemanence);
    EXPECT_TRUE(sink.Contains("Data number incorrectRemanence"));
    for (const juce::Path& path : view->GetTrailPaths())
        EXPECT_FLOAT_EQ(DrawnLength(path), 0.0f);
}

TEST_F(CurveSmallViewTest, TrackingLightsThePointsJustPassedAndTheyFadeWithin100Updates)
{
    SetCurve(std::vector<float>(48, 0.0f));
    Make({{kCurve, "Curve"}, {kTracking, "Tracking"}});
    // Forward (above 50) positions 2, 4, ..., 40: p = (v + 1) × 23.5.
    const auto forwardTo = [this](int point) { Track(100.0f + static_cast<float>(point) / 23.5f - 1.0f); };
    for (int point = 2; point <= 40; point += 2)
        forwardTo(point);
    EXPECT_EQ(view->GetPosition(), 40);
    EXPECT_EQ(view->GetDirection(), 1);
    const std::vector<int>& ages = view->GetAges();
    EXPECT_EQ(ages[40], 0);
    // A step lights the points it jumped over as well as the one it lands on, so fast movement
    // leaves no gaps.
    EXPECT_EQ(ages[39], 0) << "passed by the last step";
    EXPECT_EQ(ages[37], 1);
    // Lit by the first of the twenty updates, and one older with each of the nineteen since.
    EXPECT_EQ(ages[1], 19);
    EXPECT_EQ(view->GetTrackingGradient().getColourAtPosition(40.0 / 48.0).getAlpha(), 255);
    EXPECT_LT(view->GetTrackingGradient().getColourAtPosition(2.0 / 48.0).getAlpha(), 215);

    // Updates that stay in place still age the points left behind, while the current one is kept
    // at 0.
    for (int i = 0; i < 100; ++i)
        forwardTo(40);
    // Point 10 was 15 updates old before this loop and would now be 115; ages stop at 100, where
    // the alpha has reached 0.
    EXPECT_EQ(view->GetAges()[10], 100);
    EXPECT_EQ(view->GetAges()[40], 0);
    EXPECT_EQ(CurveSmallView::AgeAlpha(view->GetAges()[10]), 0);
    EXPECT_EQ(view->GetTrackingGradient().getColourAtPosition(10.0 / 48.0).getAlpha(), 0);
    EXPECT_EQ(view->GetTrackingGradient().getColourAtPosition(40.0 / 48.0).getAlpha(), 255);
}

TEST_F(CurveSmallViewTest, BackwardTrackingLightsThePointsJustPassedFromTheRight)
{
    SetCurve(std::vector<float>(48, 0.0f));
    Make({{kCurve, "Curve"}, {kTracking, "Tracking"}});
    // Backward (below −50) positions 45, 43, ..., 7.
    for (int point = 45; point >= 7; point -= 2)
        Track(-100.0f + static_cast<float>(point) / 23.5f - 1.0f);
    EXPECT_EQ(view->GetPosition(), 7);
    EXPECT_EQ(view->GetDirection(), -1);
    EXPECT_EQ(view->GetAges()[7], 0);
    // The last step, from 9 to 7, also covers the point it started from; 11 belongs to the step
    // before it.
    EXPECT_EQ(view->GetAges()[9], 0);
    EXPECT_EQ(view->GetAges()[11], 1);
    EXPECT_EQ(view->GetTrackingGradient().getColourAtPosition(7.0 / 48.0).getAlpha(), 255);
    EXPECT_LT(view->GetTrackingGradient().getColourAtPosition(44.0 / 48.0).getAlpha(),
              view->GetTrackingGradient().getColourAtPosition(20.0 / 48.0).getAlpha())
        << "older towards the right";
}

TEST_F(CurveSmallViewTest, TrackingWithoutDirectionKeepsTheWholeCurveOpaque)
{
    SetCurve(std::vector<float>(48, 0.0f));
    Make({{kCurve, "Curve"}, {kTracking, "Tracking"}});
    // The limits themselves, -50 and 50, still count as no direction; a value has to pass them.
    for (const float v : {-50.0f, 0.3f, 50.0f})
    {
        Track(v);
        EXPECT_EQ(view->GetDirection(), 0) << v;
        // With all ages at 0 the gradient is one flat colour, so the curve shows no fading at all.
        for (const int age : view->GetAges())
            ASSERT_EQ(age, 0) << v;
        for (const double x : {0.0, 0.5, 1.0})
            EXPECT_EQ(view->GetTrackingGradient().getColourAtPosition(x), juce::Colour(kRed)) << v;
    }
}

TEST_F(CurveSmallViewTest, APositionBeyondTheCurveIsLimitedToItsLastPoint)
{
    SetCurve(std::vector<float>(48, 0.0f));
    Make({{kCurve, "Curve"}, {kTracking, "Tracking"}});
    // Far outside the encoded range. The position is used to index the ages, so it has to be
    // limited before it is used.
    Track(3000.9f);
    EXPECT_EQ(view->GetPosition(), 47);
    // One age per curve point; an excessive position must not make the list grow.
    EXPECT_EQ(view->GetAges().size(), 48u);
    Track(-3000.9f);
    EXPECT_EQ(view->GetPosition(), 0);
}

TEST_F(CurveSmallViewTest, AnInactiveViewDrawsOnlyItsTrails)
{
    SetCurve(std::vector<float>(10, 0.0f));
    SetTrace({5, 3}, 2);
    generator.params[kActive].value = 0.0f;
    Make({{kCurve, "Curve"}, {kRemanence, "Remanence"}, {kTracking, "Tracking"}, {kActive, "Active"}});
    view->UpdateViewFromModel(kActive);
    EXPECT_FALSE(view->IsActive());
    juce::Image image = PaintOf(*view);
    // The trail runs from point 5 back to point 3, x = 50 to 30, so pixel 40 lies on it and pixel
    // 80 can be reached by the curve alone.
    EXPECT_GT(image.getPixelAt(40, 20).getAlpha(), 0) << "the trail";
    EXPECT_EQ(image.getPixelAt(80, 20).getAlpha(), 0) << "no curve";

    // The same view is switched back on, which shows that the inactive state did not discard the
    // curve.
    generator.params[kActive].value = 1.0f;
    view->UpdateViewFromModel(kActive);
    image = PaintOf(*view);
    EXPECT_GT(image.getPixelAt(80, 20).getAlpha(), 0);
}

TEST_F(CurveSmallViewTest, BadDeclarationsAndDataAreReported)
{
    // The inner catch checks the message and rethrows, so that the outer macro still sees the
    // exception and also fails when none is thrown.
    EXPECT_THROW(
        {
            try
            {
                Make({{kRemanence, "Remanence"}});
            }
            catch (const CException& e)
            {
                EXPECT_EQ(e.Message(), "Not curve param id for curve-small-view curve");
                throw;
            }
        },
        CException);

    SetCurve(std::vector<float>(8, 0.5f));
    Make({{kCurve, "Curve"}}).UpdateViewFromModel(kCurve);
    EXPECT_FALSE(view->GetCurvePath().isEmpty());
    // Nine points for a view loaded with eight. The update logs the mismatch and empties the path,
    // so the old curve is not left on display.
    SetCurve(std::vector<float>(9, 0.5f));
    Corvane::Test::CapturingLogSink sink;
    view->UpdateViewFromModel(kCurve);
    EXPECT_TRUE(sink.Contains("Data number incorrectCurve"));
    EXPECT_TRUE(view->GetCurvePath().isEmpty());

    // "Curves" does not match the role's name. The constructor logs this and does not throw, and
    // the role stays without a parameter, which the lookup reports as -1.
    const CurveSmallView misnamed("curve", {kCurve}, {"Curves"}, juce::Colour(kRed), &generator);
    EXPECT_TRUE(sink.Contains("Invalid param name for curve view"));
    EXPECT_EQ(misnamed.GetParamIdForRole(CurveSmallView::kCurve), -1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
