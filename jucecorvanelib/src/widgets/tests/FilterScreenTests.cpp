// The filter screen base: locked drags with their gestures, the frequency
// grid, the axis and the curve geometry, the shared attributes and slots.
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/SurgeonFilterScreen.h"
#include "jucecorvanelib/src/widgets/tests/FilterScreenTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using ::testing::ElementsAre;

// Params numbers titles from 1, so the cutoff target is parameter 1 and the resonance target
// parameter 2. In the tests below horizontal drags write 1 and vertical drags write 2.
const std::vector<std::string> kDragTitles{"Cutoff_Cont", "Resonance_Cont"};

/** Answers the values the test sets, whatever the frequency. */
class FixedResponseScreen : public IFilterScreen
{
public:
    FixedResponseScreen(DeclarativeUI::IParameterControllerGenerator* generator)
        : IFilterScreen("R", generator, DeclarativeUI::ParamListInfo())
    {
    }
    void ComputeResponse(const std::vector<float>&, std::vector<float>& values) override
    {
        // Stops at the shorter of the two vectors. Samples beyond the set response keep whatever
        // the caller put in values, so a test that needs exact points supplies two responses per
        // pixel of width.
        for (std::size_t i = 0; i < values.size() && i < response.size(); ++i)
            values[i] = response[i];
    }
    void OnParameterChanged(int, bool&) override {}
    std::vector<float> response;
};

// Drives the mouse handlers directly and reads the outcome from the recording generator: values
// holds the parameter writes, edits the begin and end of gestures. Positions are in the screen's
// own pixels, with y growing downwards.
class FilterScreenDragTest : public FilterScreenTest
{
protected:
    void SetUp() override
    {
        FilterScreenTest::SetUp();
        screen = Screen<MultiModeBiquadScreen>("filterscreen_multimode", kDragTitles);
        ASSERT_NE(screen, nullptr) << Error();
        // The start values are put straight into the generator, then both records are cleared, so
        // that a test sees nothing but what its own drag wrote. Cutoff starts mid-range to leave
        // room both ways; resonance starts at 0, so upward drags show their full travel.
        generator.params[1].value = 0.5f;
        generator.params[2].value = 0.0f;
        generator.values.clear();
        generator.edits.clear();
    }
    void Press(int x, int y)
    {
        screen->mouseDown(MouseAt(*screen, static_cast<float>(x), static_cast<float>(y), kLeft,
                                  static_cast<float>(x), static_cast<float>(y)));
        // Kept because later drag and release events must also carry the position where the button
        // went down.
        down = {x, y};
    }
    void Move(int x, int y)
    {
        screen->mouseDrag(MouseAt(*screen, static_cast<float>(x), static_cast<float>(y), kLeft,
                                  static_cast<float>(down.x), static_cast<float>(down.y)));
    }
    void Release(int x, int y)
    {
        screen->mouseUp(MouseAt(*screen, static_cast<float>(x), static_cast<float>(y), kLeft,
                                static_cast<float>(down.x), static_cast<float>(down.y)));
    }

    // Not owned here: the screen belongs to the component tree under root and dangles once that
    // tree deletes its named children. Tests that build another screen must reassign it, since
    // Press, Move and Release go through it.
    MultiModeBiquadScreen* screen = nullptr;
    juce::Point<int> down;
};

// The threshold applies per axis and is measured from the press. Exactly 15 pixels does not pass
// it; (85, 85) is about 21 pixels away diagonally and still takes no lock; and the 30 pixel
// vertical step from the move before it does not count either.
TEST_F(FilterScreenDragTest, MovesWithinFifteenPixelsWriteNothing)
{
    Press(100, 100);
    Move(115, 100);
    Move(100, 115);
    Move(85, 85);
    EXPECT_TRUE(generator.values.empty());
    EXPECT_FALSE(screen->GetDrag().IsHorizontalLocked());
    EXPECT_FALSE(screen->GetDrag().IsVerticalLocked());
}

// Travel is counted from the position of the lock-taking move, not from the press, so the value
// does not jump by the threshold distance. Here 120 to 140 gives 20 / 750, about 0.027, on top of
// 0.5.
TEST_F(FilterScreenDragTest, TheFirstMovePastTheThresholdOnlyTakesTheLock)
{
    Press(100, 100);
    Move(120, 100);
    EXPECT_TRUE(screen->GetDrag().IsHorizontalLocked());
    EXPECT_FLOAT_EQ(generator.Value(1), 0.5f) << "the lock-taking move leaves the value";
    Move(140, 100);
    EXPECT_NEAR(generator.Value(1), 0.5f + 20.0f / 750.0f, 1e-6f);
    EXPECT_TRUE(generator.values.back().notify);
    EXPECT_FLOAT_EQ(generator.Value(2), 0.0f);
}

// A new axis must win by a margin before the lock changes, and the margin depends on which axis
// holds it. The distances compared are those since the previous move: 3 across and 4 up in the
// first half, 5 across and 4 up in the second.
TEST_F(FilterScreenDragTest, TheLockedAxisWinsNearTies)
{
    Press(100, 100);
    Move(120, 100);
    Move(123, 96);
    EXPECT_TRUE(screen->GetDrag().IsHorizontalLocked()) << "3 is not below 4 - 1";
    // The 4 pixels of vertical travel are dropped; the locked axis alone is written.
    EXPECT_NEAR(generator.Value(1), 0.5f + 3.0f / 750.0f, 1e-6f);
    // Releasing clears the lock, so the second half can start afresh and take the vertical one.
    Release(123, 96);

    Press(100, 100);
    Move(100, 80);
    Move(105, 76);
    EXPECT_TRUE(screen->GetDrag().IsVerticalLocked()) << "5 is below 4 + 2";
    EXPECT_NEAR(generator.Value(2), 4.0f / 750.0f, 1e-6f);
}

// Upward movement lowers y yet raises the value. The lock is taken at y = 80, so full travel ends
// at y = -670, far outside the screen; a further 100 pixels leave the value clamped at 1.
TEST_F(FilterScreenDragTest, SevenHundredFiftyPixelsUpCoverTheWholeRange)
{
    Press(100, 100);
    Move(100, 80);
    Move(100, 80 - 750);
    EXPECT_FLOAT_EQ(generator.Value(2), 1.0f);
    Move(100, 80 - 850);
    EXPECT_FLOAT_EQ(generator.Value(2), 1.0f);
}

TEST_F(FilterScreenDragTest, ADragIsOneGestureAPressAloneNone)
{
    Press(100, 100);
    Move(120, 100);
    Move(140, 100);
    Move(160, 100);
    // Three moves, the lock-taking one among them, open a single gesture, and it stays open until
    // the button is released.
    EXPECT_THAT(Gestures(generator.edits), ElementsAre("begin 1"));
    Release(160, 100);
    EXPECT_THAT(Gestures(generator.edits), ElementsAre("begin 1", "end 1"));
    // The pointer is unbounded once for the whole drag, which lets it travel past the screen edge,
    // and is put back at the last drag position, not at the press.
    EXPECT_THAT(pointer.calls, ElementsAre("unbounded on", "restore 160,100"));
    EXPECT_FALSE(screen->GetDrag().IsHorizontalLocked());

    generator.edits.clear();
    Press(100, 100);
    Release(100, 100);
    EXPECT_TRUE(Gestures(generator.edits).empty());
}

// The step from (140, 100) to (140, 60) is 0 across and 40 up, so the lock changes to vertical.
// The cutoff gesture is not closed at that moment: both stay open and the release ends them in the
// order of their ids.
TEST_F(FilterScreenDragTest, ADragAlongBothAxesClosesBothGestures)
{
    Press(100, 100);
    Move(120, 100);
    Move(140, 100);
    Move(140, 60);
    Release(140, 60);
    EXPECT_THAT(Gestures(generator.edits), ElementsAre("begin 1", "begin 2", "end 1", "end 2"));
}

// A begin without its end would leave the parameter held, so the screen has to close the gesture
// itself when no usable release will come. Each round builds a new screen, because the previous
// one is hidden or gone.
TEST_F(FilterScreenDragTest, ADragCutOffByHidingOrDestroyingTheScreenEndsItsGestureOnce)
{
    for (const bool destroyed : {false, true})
    {
        SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
        screen = Screen<MultiModeBiquadScreen>("filterscreen_multimode", kDragTitles);
        ASSERT_NE(screen, nullptr) << Error();
        generator.edits.clear();
        Press(100, 100);
        Move(120, 100);
        Move(140, 100);
        ASSERT_THAT(Gestures(generator.edits), ElementsAre("begin 1"));
        if (destroyed)
        {
            // From here on the screen pointer is dangling, so the round must finish without
            // touching it; the generator outlives the screen and still holds the record.
            root.DeleteAllNamedChildren();
            EXPECT_THAT(Gestures(generator.edits), ElementsAre("begin 1", "end 1"));
            continue;
        }
        screen->setVisible(false);
        EXPECT_THAT(Gestures(generator.edits), ElementsAre("begin 1", "end 1"));
        // The toolkit still hands the hidden screen the drag and its release.
        const float before = generator.Value(1);
        // These moves pass the threshold again, measured from the old press, and would take a new
        // lock and write if hiding had not ended the drag. The release must not add a second end
        // either.
        Move(200, 100);
        Move(260, 100);
        Release(260, 100);
        EXPECT_THAT(Gestures(generator.edits), ElementsAre("begin 1", "end 1"));
        EXPECT_FLOAT_EQ(generator.Value(1), before) << "the cut-off drag writes no more";
    }
}

TEST_F(FilterScreenDragTest, AnUndeclaredTargetIsNeverWritten)
{
    // Only the resonance target: a horizontal drag must not fall back on it.
    screen = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {"Resonance_Cont"});
    // The resonance title is first in the list here and gets id 1, the id that cutoff has in the
    // other tests. A horizontal drag that fell back on it would therefore show up as a recorded
    // write.
    ASSERT_NE(screen, nullptr) << Error();
    Press(100, 100);
    Move(120, 100);
    Move(200, 100);
    Release(200, 100);
    EXPECT_TRUE(generator.values.empty());
    EXPECT_TRUE(Gestures(generator.edits).empty());
}

// The screen is built without a mode attribute. The vertical drag is tracked though nothing is
// written, which matters as soon as the mode changes in the middle of it.
TEST_F(FilterScreenDragTest, ASurgeonInLowPassModeIgnoresVerticalDrags)
{
    auto* surgeon = Screen<SurgeonFilterScreen>("filterscreen_surgeon", {"Width_Cont"});
    ASSERT_NE(surgeon, nullptr) << Error();
    generator.values.clear();
    surgeon->mouseDown(MouseAt(*surgeon, 100, 100, kLeft, 100, 100));
    surgeon->mouseDrag(MouseAt(*surgeon, 100, 80, kLeft, 100, 100));
    surgeon->mouseDrag(MouseAt(*surgeon, 100, 50, kLeft, 100, 100));
    EXPECT_TRUE(generator.values.empty());
    // The last position advances even when the move is ignored. Otherwise the first move after the
    // mode change would apply all the ignored travel at once.
    EXPECT_EQ(surgeon->GetDrag().GetLastPosition(), juce::Point<int>(100, 50));
    CallSlot(*surgeon, "SetMode", "eNotch");
    // From y = 50 to y = 20 is 30 pixels, so the width goes from 0.5 to 0.54. No new press is
    // needed.
    surgeon->mouseDrag(MouseAt(*surgeon, 100, 20, kLeft, 100, 100));
    EXPECT_NEAR(generator.Value(1), 0.5f + 30.0f / 750.0f, 1e-6f) << "notch mode drags the width";
}

class FilterScreenGeometryTest : public FilterScreenTest
{
};

// Sample i of n lies at min * (max / min)^(i / n). A width of 100 gives 200 samples, and the last
// one has i / n = 199 / 200, about 19.3 kHz, so the upper limit itself is not sampled.
TEST_F(FilterScreenGeometryTest, TwoSamplesPerPixelOnTheLogAxis)
{
    auto* screen = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {}, {}, 100, 50);
    ASSERT_NE(screen, nullptr) << Error();
    const std::vector<float>& f = screen->GetSampleFrequencies();
    ASSERT_EQ(f.size(), 200u);
    EXPECT_FLOAT_EQ(f.front(), 20.0f);
    EXPECT_NEAR(f.back(), std::pow(10.0f, std::log10(20.0f) + 199.0f / 200.0f * 3.0f), 0.05f);
    EXPECT_LT(f.back(), 20000.0f);

    auto* ranged = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {}, R"(freq-min="100" freq-max="1000")",
                                                 100, 50);
    ASSERT_NE(ranged, nullptr) << Error();
    EXPECT_FLOAT_EQ(ranged->GetSampleFrequencies().front(), 100.0f);
    // Index 100 of 200 is the middle of the log axis, which is the geometric mean of the limits,
    // about 316 Hz, and not the arithmetic 550 Hz.
    EXPECT_NEAR(ranged->GetSampleFrequencies()[100], std::sqrt(100.0f * 1000.0f), 0.01f);
}

// A minimum of 60 meets the default maximum of 60 and would leave a range of zero to divide by, so
// the default minimum of -80 stays. The second screen shows that both limits are taken when they
// form a proper range.
TEST_F(FilterScreenGeometryTest, TheDbAxisRefusesAnEmptyRange)
{
    auto* screen = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {}, R"(dB-scale-min="60")");
    ASSERT_NE(screen, nullptr) << Error();
    EXPECT_EQ(screen->GetDbMapping().GetMin(), -80.0f);
    EXPECT_EQ(screen->GetDbMapping().GetMax(), 60.0f);
    auto* ranged = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {}, R"(dB-scale-min="-30" dB-scale-max="20")");
    ASSERT_NE(ranged, nullptr) << Error();
    EXPECT_EQ(ranged->GetDbMapping().GetMin(), -30.0f);
    EXPECT_EQ(ranged->GetDbMapping().GetMax(), 20.0f);
}

// Curve points have y growing upwards from the bottom edge and x counted in samples, two per
// pixel, so a width of 2 gives x = 0 to 3. The default axis of -80 to 60 dB spans the height of
// 100.
TEST_F(FilterScreenGeometryTest, ValuesOffTheAxisLieJustOutsideTheScreen)
{
    FixedResponseScreen screen(&generator);
    screen.setSize(2, 100);
    screen.response = {70.0f, -100.0f, std::numeric_limits<float>::quiet_NaN(), -10.0f};
    screen.BuildCurve();
    const Polyline& p = screen.GetCurvePoints();
    ASSERT_EQ(p.size(), 4u);
    // 70 dB continued linearly would land at about 107. The value 110 shows that readings above
    // the axis are pinned 10 beyond the edge; those below it, and NaN, are pinned at -10, which
    // keeps non-finite numbers out of the geometry.
    EXPECT_EQ(p[0], juce::Point<float>(0.0f, 110.0f));
    EXPECT_EQ(p[1], juce::Point<float>(1.0f, -10.0f));
    EXPECT_EQ(p[2], juce::Point<float>(2.0f, -10.0f));
    EXPECT_NEAR(p[3].y, 100.0f * 70.0f / 140.0f, 1e-4f);
    EXPECT_FALSE(screen.GetCurveStrip().empty());
    EXPECT_TRUE(screen.GetGlowStrip().empty()) << "no glow asked";
    const Polyline& fill = screen.GetFillPolygon();
    // Four curve points, then the two bottom corners, then the first point again to close the
    // outline. The right corner is at x = 4, the full width in samples, one past the last point.
    ASSERT_EQ(fill.size(), 7u);
    EXPECT_EQ(fill[4], juce::Point<float>(4.0f, 0.0f));
    EXPECT_EQ(fill[5], juce::Point<float>(0.0f, 0.0f));
    EXPECT_EQ(fill[6], juce::Point<float>(0.0f, 110.0f));
}

// With the adaptive axis on, building the curve lifts the maximum to 3 dB above the highest
// response, 70 + 3 = 73, and leaves the minimum alone. That uses up the pending adaptation, so the
// later 90 dB peak changes nothing until it is set pending again, giving 93.
TEST_F(FilterScreenGeometryTest, TheAdaptiveAxisRisesAbovePeaksOnce)
{
    FixedResponseScreen screen(&generator);
    screen.setSize(2, 100);
    screen.SetAdaptiveYAxis(true);
    screen.response = {10.0f, 70.0f, 70.0f, 5.0f};
    screen.BuildCurve();
    EXPECT_EQ(screen.GetDbMapping().GetMin(), -80.0f);
    EXPECT_EQ(screen.GetDbMapping().GetMax(), 73.0f);
    screen.response = {90.0f, 0.0f, 0.0f, 0.0f};
    screen.BuildCurve();
    EXPECT_EQ(screen.GetDbMapping().GetMax(), 73.0f) << "only after a resonance change";
    screen.SetAdaptationPending();
    screen.BuildCurve();
    EXPECT_EQ(screen.GetDbMapping().GetMax(), 93.0f);
}

TEST_F(FilterScreenGeometryTest, WithoutCutoffParametersTheCutoffMappingIsExponential)
{
    auto* screen = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {"Resonance"});
    ASSERT_NE(screen, nullptr) << Error();
    const WrapperLib::ParamValueMapping& m = screen->GetCutoffMapping();
    EXPECT_FLOAT_EQ(m.NormalizedToPlain(0.0f), 20.0f);
    EXPECT_FLOAT_EQ(m.NormalizedToPlain(1.0f), 20000.0f);
    // The fraction reduces to 1 / (e^3 + 1), about 0.0474, so the middle of the control gives
    // roughly 968 Hz rather than the 10010 Hz of a linear mapping.
    EXPECT_NEAR(m.NormalizedToPlain(0.5f), 20.0f + 19980.0f * (std::exp(3.0f) - 1.0f) / (std::exp(6.0f) - 1.0f), 0.01f);
    // With no cutoff parameter bound nothing has set the cutoff, and it stays at its initial 1.
    EXPECT_EQ(screen->GetCutoff(), 1.0f);

    // Parameter 1 gets its own linear mapping of 100 to 200 before the screens are built. The
    // first follows it, giving 150 at 0.5; the forced one ignores it and reaches 20000 instead of
    // 200.
    generator.extras[1].mapping = LinearMapping(100.0f, 200.0f);
    auto* bound = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {"Cutoff"});
    ASSERT_NE(bound, nullptr) << Error();
    Set(*bound, 1, 0.5f);
    EXPECT_FLOAT_EQ(bound->GetCutoff(), 150.0f) << "the Cutoff parameter's own mapping";
    auto* forced = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {"Cutoff"}, R"(default-cutoff-mapping="1")");
    ASSERT_NE(forced, nullptr) << Error();
    EXPECT_FLOAT_EQ(forced->GetCutoffMapping().NormalizedToPlain(1.0f), 20000.0f);
}

TEST_F(FilterScreenGeometryTest, TransparentWhiteMeansTheCurveColour)
{
    const juce::Colour red(0xFFFF0000u);
    auto* screen = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {}, R"(alpha-color="00FFFFFF")");
    ASSERT_NE(screen, nullptr) << Error();
    EXPECT_EQ(screen->GetFillColour(red), red);
    CallSlot(*screen, "SetAlphaColor", "8000FF00");
    EXPECT_EQ(screen->GetFillColour(red), juce::Colour(0x8000FF00u));
    // Text that is no colour acts like transparent white and returns the fill to the curve colour;
    // the half-transparent green set before it is not kept.
    CallSlot(*screen, "SetAlphaColor", "zz");
    EXPECT_EQ(screen->GetFillColour(red), red);

    auto* tinted = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {}, R"(alpha-color="FF0000FF")");
    ASSERT_NE(tinted, nullptr) << Error();
    EXPECT_EQ(tinted->GetFillColour(red), juce::Colour(0xFF0000FFu));
}

// Flags accept both 1 and true but refuse 2, and the thickness is evaluated as an expression. A
// bad mode, flag or parameter title makes the whole build fail with a message naming it.
TEST_F(FilterScreenGeometryTest, SharedAttributesAndErrors)
{
    auto* screen = Screen<MultiModeBiquadScreen>(
        "filterscreen_multimode", {},
        R"(draw-glow="1" draw-shadows="true" line-thickness="2*3" pretty-alpha-amount="0.7")");
    ASSERT_NE(screen, nullptr) << Error();
    EXPECT_TRUE(screen->IsDrawingGlow());
    EXPECT_TRUE(screen->IsDrawingShadows());
    EXPECT_EQ(screen->GetLineThickness(), 6.0f);
    EXPECT_FLOAT_EQ(screen->GetPrettyAlphaAmount(), 0.7f);
    screen->BuildCurve();
    // The glow strip has as many vertices as the curve strip once the curve is built with glow on.
    EXPECT_EQ(screen->GetGlowStrip().size(), screen->GetCurveStrip().size());

    EXPECT_THAT(FailureOf(R"(<filterscreen_multimode title="F" x="0" y="0" w="40" h="20" mode="eLP48"/>)"),
                ::testing::HasSubstr("Unknown filter mode eLP48"));
    EXPECT_THAT(FailureOf(R"(<filterscreen_multimode title="F" x="0" y="0" w="40" h="20" draw-glow="2"/>)"),
                ::testing::HasSubstr("Invalid argument for attribute draw-glow"));
    EXPECT_THAT(FailureOf(R"(<filterscreen_phaser title="F" x="0" y="0" w="40" h="20">)"
                          R"(<multiple_params title="Slope" param="1"/></filterscreen_phaser>)"),
                ::testing::HasSubstr("unsupported parameter Slope"));
}

TEST_F(FilterScreenGeometryTest, EveryTagBuildsItsScreen)
{
    for (const char* tag : {"filterscreen_multimode", "filterscreen_statevariable", "filterscreen_sallenkey",
                            "filterscreen_surgeon", "filterscreen_phaser", "filterscreen_formant",
                            "filterscreen_cluster", "filterscreen_comb"})
    {
        // Looked up through the base class, so one loop covers the different screen types. Every
        // tag has to accept both titles, and the default width of 400 gives the 800 samples.
        auto* screen = Screen<IFilterScreen>(tag, {"Cutoff", "Resonance"});
        ASSERT_NE(screen, nullptr) << tag << ": " << Error();
        EXPECT_TRUE(screen->IsOpenGLRendered()) << tag;
        EXPECT_EQ(screen->GetSampleFrequencies().size(), 800u) << tag;
        screen->BuildCurve();
        EXPECT_EQ(screen->GetCurvePoints().size(), 800u) << tag;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
