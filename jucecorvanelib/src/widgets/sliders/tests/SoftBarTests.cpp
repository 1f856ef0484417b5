// The bar view: geometry and its checks, drawing probes, the feature
// drawing hooks, hover tracking and the slots.
#include "jucecorvanelib/src/DeclarativeUI/IMidiConfigManager.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderViewTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include "testsupport/CapturingLogSink.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
// The three opaque colours differ clearly, so a probed pixel tells which layer painted it. kNone
// has zero alpha and serves as the second colour of the drawing hooks where nothing of it should
// show.
const juce::Colour kRed(0xFFFF0000u);
const juce::Colour kBack(0xFF202020u);
const juce::Colour kBlue(0xFF0000FFu);
const juce::Colour kNone(0x00000000u);

// Tests build a bar through the helper below, paint it into an image and probe single pixels. The
// value lives in the generator rather than in the bar, so a test that needs another value changes
// the generator.
class SoftBarTest : public SliderViewTest
{
protected:
    /** A bar with a dark background and a red value span. */
    std::unique_ptr<SoftBar> Bar(const std::string& attributes, float value, int width = 100, int height = 20)
    {
        // The value goes into the generator before the bar is made, so the bar already shows it
        // when the first painting happens.
        generator.params[1].value = value;
        auto bar = Make<SoftBar>("<softbar param=\"1\" " + attributes + "/>", width, height);
        bar->GetBackground().SetColour(kBack);
        bar->GetForeground().SetColour(kRed);
        return bar;
    }
    static bool IsRed(juce::Colour c) { return Near(c, kRed); }
};

// Pixel attributes are divided by the size the bar is built with and stored as fractions. The bar
// is then centred: an inner width of 60 in 100 leaves 40, so it starts at x 20.
TEST_F(SoftBarTest, PixelSizesBecomeFractionsOfTheLoadedSize)
{
    struct Case
    {
        const char* attributes;
        juce::Rectangle<float> bar;
    };
    // A margin is the total for both sides: 10 gives 5 left and right and a width of 90. An inner
    // width of 1 means the full size, not one pixel, and 0 counts as not given, so it may stand
    // beside a margin.
    for (const Case& c : {Case{R"(horizontal="1" inner-width="60")", {20, 0, 60, 20}},
                          Case{R"(horizontal="1" margin-width="10")", {5, 0, 90, 20}},
                          Case{R"(horizontal="1" inner-width="1")", {0, 0, 100, 20}},
                          Case{R"(horizontal="1" inner-width="0" margin-width="8")", {4, 0, 92, 20}},
                          Case{R"(horizontal="1" inner-height="10")", {0, 5, 100, 10}}})
    {
        const auto bar = Bar(c.attributes, 0.0f);
        const juce::Rectangle<float> b = bar->GetBarBounds();
        // The bounds come back from a stored fraction, so they are compared with a tolerance
        // instead of exactly.
        EXPECT_NEAR(b.getX(), c.bar.getX(), 1e-4f) << c.attributes;
        EXPECT_NEAR(b.getY(), c.bar.getY(), 1e-4f) << c.attributes;
        EXPECT_NEAR(b.getWidth(), c.bar.getWidth(), 1e-4f) << c.attributes;
        EXPECT_NEAR(b.getHeight(), c.bar.getHeight(), 1e-4f) << c.attributes;
    }

    generator.params[1].value = 0.0f;
    // With a width of 0 there is nothing to divide by, and the fraction stays at 1. The later
    // resize does not go back to the 60 pixels, so the bar fills all 100.
    auto unsized = Make<SoftBar>(R"(<softbar param="1" inner-width="60"/>)", 0, 20);
    EXPECT_EQ(unsized->mInnerWidth, 1.0f) << "no division by a zero width";
    unsized->setSize(100, 20);
    EXPECT_EQ(unsized->GetBarBounds(), (juce::Rectangle<float>{0, 0, 100, 20}));
}

// An inner size and a margin on the same axis would both decide the bar's extent, so the pair is
// refused. Those messages carry the slider's name, while the shadow messages carry the tag and
// quote the refused text.
TEST_F(SoftBarTest, ContradictoryOrUnknownAttributesAreReported)
{
    EXPECT_EQ(ErrorOf(R"(<softbar param="1" inner-width="60" margin-width="10"/>)"),
              "Can't have both inner-width and margin-width for slider K");
    EXPECT_EQ(ErrorOf(R"(<softbar param="1" inner-height="10" margin-height="4"/>)"),
              "Can't have both inner-height and margin-height for slider K");
    EXPECT_EQ(ErrorOf(R"(<softbar param="1" bar-drop-shadow-position=""/>)"),
              "softbar: unknown shadow position : ''");
    EXPECT_EQ(ErrorOf(R"(<softbar param="1" bar-inner-shadow-position="top"/>)"),
              "softbar: unknown shadow position : 'top'");
}

TEST_F(SoftBarTest, TheValueSpanFollowsOrientationDirectionAndPolarity)
{
    struct Case
    {
        const char* attributes;
        float value;
        int width, height;
        std::vector<juce::Point<int>> red, notRed;
    };
    // At 0.25 the plain bar fills x 0 to 25; with reverse-bar-drawing it fills the other side of
    // the value, 25 to 100. The vertical bar grows from the bottom, y 75 to 100. Bipolar spans run
    // between the centre and the value: 50 to 75 for 0.75, 25 to 50 for 0.25.
    const std::vector<Case> cases{
        {R"(horizontal="1")", 0.25f, 100, 20, {{10, 10}}, {{40, 10}}},
        {R"(horizontal="1" reverse-bar-drawing="1")", 0.25f, 100, 20, {{40, 10}}, {{10, 10}}},
        {"", 0.25f, 20, 100, {{10, 90}}, {{10, 60}}},
        {R"(horizontal="1" bipolar="1")", 0.75f, 100, 20, {{60, 10}}, {{40, 10}, {90, 10}}},
        {R"(horizontal="1" bipolar="1")", 0.25f, 100, 20, {{40, 10}}, {{60, 10}, {10, 10}}},
    };
    for (const Case& c : cases)
    {
        // Width and height come from the case because the vertical bar needs its long axis
        // upright.
        const auto bar = Bar(c.attributes, c.value, c.width, c.height);
        const juce::Image image = PaintOf(*bar);
        for (const auto p : c.red)
            EXPECT_TRUE(IsRed(image.getPixelAt(p.x, p.y))) << c.attributes << " at " << p.toString();
        for (const auto p : c.notRed)
            EXPECT_TRUE(Near(image.getPixelAt(p.x, p.y), kBack)) << c.attributes << " at " << p.toString();
    }

    // A bipolar value at the centre has a span of no length, so not one column may turn red.
    const juce::Image middle = PaintOf(*Bar(R"(horizontal="1" bipolar="1")", 0.5f));
    for (int x = 0; x < 100; ++x)
        ASSERT_FALSE(IsRed(middle.getPixelAt(x, 10))) << x;

    // Unlike reverse-bar-drawing, reverse flips the value itself: 0.2 is painted as 0.8 would be.
    // Comparing the whole row also catches a shift of the edge by one pixel.
    const juce::Image reversed = PaintOf(*Bar(R"(horizontal="1" reverse="1")", 0.2f));
    const juce::Image direct = PaintOf(*Bar(R"(horizontal="1")", 0.8f));
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(reversed.getPixelAt(x, 10), direct.getPixelAt(x, 10)) << x;
}

TEST_F(SoftBarTest, CentreLineAndBorderColours)
{
    // The value is 0, so no span reaches x 50 and the pixel there belongs to the background or to
    // the centre line.
    EXPECT_TRUE(Near(PaintOf(*Bar(R"(horizontal="1")", 0.0f)).getPixelAt(50, 10), kBack))
        << "the unset centre colour draws nothing visible";
    EXPECT_TRUE(Near(PaintOf(*Bar(R"(horizontal="1" center-color="FF0000FF" center-thickness="2")", 0.0f)).getPixelAt(50, 10), kBlue));

    auto bar = Bar(R"(horizontal="1")", 0.0f);
    bar->SetBorderEnabled(true);
    bar->GetBorder().SetThickness(2.0f);
    bar->GetBorder().SetColour(juce::Colour(0xFF00FF00u));
    // The hover colour replaces the border's own colour while the bar is hovered, so the pointer
    // has to be on the bar before the slot's effect can be seen.
    bar->mouseMove(MouseAt(*bar, 50, 10));
    ASSERT_EQ(bar->GetHoverState(), SoftBar::HoverState::Main);
    // Colours are read as alpha, red, green, blue. FF0000 therefore becomes 00FF0000, whose alpha
    // is 0, and the background shows at y 0, inside the border of thickness 2.
    CallSlot<void(const std::string&)>(*bar, "SetBorderHoverColor", std::string("FF0000"));
    EXPECT_TRUE(Near(PaintOf(*bar).getPixelAt(50, 0), kBack)) << "six digits: a transparent red hides the border";
    CallSlot<void(const std::string&)>(*bar, "SetBorderHoverColor", std::string("FFFF0000"));
    EXPECT_TRUE(IsRed(PaintOf(*bar).getPixelAt(50, 0)));
    // Leaving the bar ends the hover, and the green set on the border itself comes back without
    // another call.
    bar->mouseExit(MouseAt(*bar, 150, 10));
    EXPECT_TRUE(Near(PaintOf(*bar).getPixelAt(50, 0), juce::Colour(0xFF00FF00u)));
}

// The shadow is drawn once in each of two passes, so its alpha builds up. The expected image is
// made the same way, by drawing one shadow twice.
TEST_F(SoftBarTest, ABackgroundDropShadowIsPaintedByBothPasses)
{
    generator.params[1].value = 0.0f;
    auto bar = Make<SoftBar>(R"(<softbar param="1" horizontal="1" inner-width="60" bar-drop-shadow="1"
                                 bar-drop-shadow-radius="6" bar-drop-shadow-position="background"/>)");
    const juce::Image painted = PaintOf(*bar);

    juce::Image expected(juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics g(expected);
        juce::Path path;
        // The same rectangle that an inner width of 60 gives in a view 100 wide, with square
        // corners.
        path.addRoundedRectangle(juce::Rectangle<float>{20, 0, 60, 20}, 0.0f);
        const juce::DropShadow shadow(juce::Colours::black, 6, {});
        DrawShadowForPath(shadow, g, path, false);
        DrawShadowForPath(shadow, g, path, false);
    }
    // The probes lie outside the bar, which spans x 20 to 80, but within the shadow's radius of 6.
    for (const int x : {14, 17, 19, 82})
    {
        // Without this check two empty images would also agree in the comparison that follows.
        EXPECT_GT(expected.getPixelAt(x, 10).getAlpha(), 0) << x;
        EXPECT_NEAR(painted.getPixelAt(x, 10).getAlpha(), expected.getPixelAt(x, 10).getAlpha(), 2) << x;
    }
}

// A good text is applied first, so that there are two stops a failed parse could lose. Its entries
// are a position and a colour, separated by semicolons.
TEST_F(SoftBarTest, ABadGradientTextIsLoggedAndKeepsTheStops)
{
    auto bar = Bar(R"(horizontal="1")", 0.5f);
    CallSlot<void(const std::string&)>(*bar, "SetForegroundGradientColor", std::string("0,FF000000;1,FFFFFFFF"));
    ASSERT_EQ(bar->GetForeground().GetInheritedGradient().stops.size(), 2u);
    // The sink is created after the good call, so what it captures comes from the bad text.
    Corvane::Test::CapturingLogSink log;
    CallSlot<void(const std::string&)>(*bar, "SetForegroundGradientColor", std::string("bad"));
    EXPECT_TRUE(log.Contains("Error on parsing gradient color bad : "));
    EXPECT_EQ(bar->GetForeground().GetInheritedGradient().stops.size(), 2u);
}

// Accepts every configuration it is asked about, so the overlay test does not depend on existing
// assignments.
class NoMidiConfig : public IMidiConfigManager
{
public:
    bool CheckConfig(int, int) const override { return true; }
};

TEST_F(SoftBarTest, TheMidiLearnOverlayCoversTheBar)
{
    auto bar = Bar(R"(horizontal="1" inner-width="60")", 0.0f);
    NoMidiConfig manager;
    MidiAssignable& assignable = bar->GetMidiAssignable(1);
    // The assignable needs its manager and the component it belongs to before the slot can be
    // marked assignable and learn mode switched on.
    assignable.Init(&manager, bar.get());
    assignable.SetAssignable(0, true);
    assignable.SetMidiLearnMode(true);
    const juce::Image image = PaintOf(*bar);
    // The value is 0, so the overlay lies on the plain background, and the expected colour is the
    // overlay blended over kBack.
    const juce::Colour expected = kBack.overlaidWith(juce::Colour(MidiAssignable::kAssignableColour));
    // The bar spans x 20 to 80: x 30 is on it, and x 10 is in the view but beside the bar.
    EXPECT_TRUE(Near(image.getPixelAt(30, 10), expected));
    EXPECT_EQ(image.getPixelAt(10, 10).getAlpha(), 0) << "only the bar";
    // The manager is declared after the bar and is therefore destroyed first. The reset comes
    // while both still exist.
    assignable.Reset();
}

TEST_F(SoftBarTest, ADisabledBarIsCoveredByItsDisableColour)
{
    // At 0.5 the red span runs from x 20 to 50, so the pixel probed at x 30 would be red if the
    // bar were enabled. Blue there shows that the cover is painted after the value.
    auto bar = Bar(R"(horizontal="1" inner-width="60")", 0.5f);
    bar->SetDisableColour(kBlue);
    bar->setEnabled(false);
    const juce::Image image = PaintOf(*bar);
    EXPECT_TRUE(Near(image.getPixelAt(30, 10), kBlue));
    EXPECT_EQ(image.getPixelAt(10, 10).getAlpha(), 0) << "only the bar";
}

// The drawing hooks are called directly, without a feature, and take positions and lengths as
// fractions of the axis. A new Canvas in each block keeps earlier drawing out of the probes.
TEST_F(SoftBarTest, SpansMarkersRangesAndRegionsForFeatures)
{
    auto bar = Bar(R"(horizontal="1" marker-size="2")", 0.0f);
    {
        Canvas c(*bar);
        bar->DrawValueSpan(c.g, 0.5f, 0.0f, kRed, kNone, false);
        EXPECT_TRUE(IsRed(c.At(50, 10))) << "a zero length draws the marker";
    }
    // A gap between spans suppresses the marker for a zero length.
    bar->mSpanGap = 4.0f;
    {
        Canvas c(*bar);
        bar->DrawValueSpan(c.g, 0.5f, 0.0f, kRed, kNone, false);
        EXPECT_EQ(c.At(50, 10).getAlpha(), 0) << "not with a gap";
    }
    bar->mSpanGap = 0.0f;
    {
        Canvas c(*bar);
        // A length of 0.001 is a tenth of a pixel here. It is raised to 0.01, one pixel of 100, so
        // a tiny amount stays visible.
        bar->DrawValueSpan(c.g, 0.5f, 0.001f, kRed, kNone, false);
        EXPECT_TRUE(IsRed(c.At(50, 10))) << "at least a hundredth of the axis";
    }
    for (const bool equal : {false, true})
    {
        bar->mBipolarEqualThickness = equal;
        Canvas c(*bar);
        // The span covers x 50 to 70 and its mirror x 30 to 50. At half thickness the mirror takes
        // the middle 10 of 20 rows, so y 10 is red in both rounds and y 2 only with equal
        // thickness.
        bar->DrawValueSpan(c.g, 0.5f, 0.2f, kRed, kNone, true);
        EXPECT_TRUE(IsRed(c.At(60, 2)));
        EXPECT_TRUE(IsRed(c.At(40, 10)));
        EXPECT_EQ(IsRed(c.At(40, 2)), equal) << "the mirror is half as thick unless equal";
    }
    {
        Canvas c(*bar);
        // The fourth and fifth numbers are the alpha at the start and at the end: 0.2 of 255 is
        // 51. An even rise gives about 0.92 of 255, or 235, at x 90, well above the limit tested.
        bar->DrawValueRange(c.g, {0.0f, 1.0f, 1.0f, 0.2f, 1.0f}, kRed, kNone, 1);
        EXPECT_NEAR(c.At(0, 10).getAlpha(), 51, 6) << "a fifth of the alpha at the start";
        EXPECT_GT(c.At(90, 10).getAlpha(), 220);
    }
    {
        Canvas c(*bar);
        // A start beyond its end is not swapped: both hooks draw nothing. They can share a canvas
        // because it has to stay blank.
        bar->DrawHighlightedRegion(c.g, 0.6f, 0.4f, kRed, kNone, {});
        bar->DrawValueRange(c.g, {0.6f, 0.4f, 0.5f, 1.0f, 1.0f}, kRed, kNone, 1);
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(c.At(x, 10).getAlpha(), 0) << x;
    }
}

// The order of precedence is the main handle first, then a feature's claim, then the bar itself.
// Outside the bar and without a claim the state is None.
TEST_F(SoftBarTest, HoverFollowsTheBarTheHandleAndFeatureClaims)
{
    generator.params[1].value = 0.5f;
    ISliderAttribute settings;
    settings.mHorizontal = 1;
    // Built from settings instead of an element, with two parameters, so that a feature can
    // redirect to 2 while 1 stays the main one.
    auto bar = std::make_unique<SoftBar>("K", settings, &generator, std::vector<int>{1, 2});
    bar->setBounds(0, 0, 100, 20);
    // The member holds a fraction, so 0.6 puts the bar at x 20 to 80. That is why x 10 is outside
    // it.
    bar->mInnerWidth = 0.6f;
    bar->mMainParamHandleSize = 6.0f;
    ASSERT_EQ(bar->GetMainParamId(), 1);
    bar->mouseMove(MouseAt(*bar, 50, 10));
    EXPECT_EQ(bar->GetHoverState(), SoftBar::HoverState::Main) << "inside the bar, no claim";
    bar->mouseMove(MouseAt(*bar, 10, 10));
    EXPECT_EQ(bar->GetHoverState(), SoftBar::HoverState::None);

    auto feature = std::make_unique<ScriptedFeature>("claims");
    // The claim redirects the mouse to parameter 2, so the main parameter's id in later checks
    // proves that the handle took precedence.
    feature->redirectTo = 2;
    bar->AddFeature(std::move(feature));
    bar->mouseMove(MouseAt(*bar, 20, 10));
    EXPECT_EQ(bar->GetHoverState(), SoftBar::HoverState::Feature);
    EXPECT_TRUE(bar->IsFeatureHovered());
    EXPECT_EQ(bar->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::LeftRightResizeCursor));

    // The handle: (100 - 6) * 0.5 = 47 up to 53.
    bar->mouseMove(MouseAt(*bar, 50, 10));
    EXPECT_EQ(bar->GetHoverState(), SoftBar::HoverState::Main);
    EXPECT_EQ(bar->mLastMouseParamId, 1);
    // The last two arguments repeat the press position in each event, since a drag is measured
    // from where it began.
    bar->mouseDown(MouseAt(*bar, 50, 10, 0, 50, 10));
    bar->mouseDrag(MouseAt(*bar, 60, 10, 0, 50, 10));
    ASSERT_FALSE(generator.values.empty());
    EXPECT_EQ(generator.values.back().paramId, 1) << "a press on the handle edits the main parameter";
    bar->mouseUp(MouseAt(*bar, 60, 10, 0, 50, 10));
    // The drag wrote a new value, and the handle moves with the value. Going back to 0.5 puts it
    // at 47 to 53 again, so that x 54 lies just beside it.
    generator.params[1].value = 0.5f;

    bar->mouseMove(MouseAt(*bar, 54, 10));
    EXPECT_EQ(bar->GetHoverState(), SoftBar::HoverState::Feature) << "the handle's right edge is outside";
    // Leaving resets the cursor as well as the state, so the resize arrow does not stay behind.
    bar->mouseExit(MouseAt(*bar, 54, 30));
    EXPECT_EQ(bar->GetHoverState(), SoftBar::HoverState::None);
    EXPECT_EQ(bar->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

// The descriptor reaches the bar without an element: a parser turns text into a stored value, and
// a setter writes such a value to the bar.
TEST_F(SoftBarTest, TheDescriptorWritesMembers)
{
    auto bar = Bar(R"(horizontal="1")", 0.0f);
    const AttributesDescription& description = bar->GetAttributesDescription();
    EXPECT_EQ(description.name, "softbar");
    description.GetAttribute("bipolar").setter(*bar, AttributeValue(true));
    EXPECT_TRUE(bar->IsBipolar());
    const AttributeDescriptor& position = description.GetAttribute("bar-drop-shadow-position");
    EXPECT_EQ(position.parser("background", "softbar").ToInt(), 2);
    // margin-width is accepted in an element but has no entry of its own in the descriptor, so
    // looking it up gives null.
    EXPECT_EQ(description.Find("margin-width"), nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
