// What features draw through the knob: spans, markers, regions, ranges, and
// the areas repainted for them.
#include "jucecorvanelib/src/widgets/sliders/views/tests/KnobTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The services are checked mostly through alpha, so one opaque colour is enough: full coverage
// reads 255 and a reduced opacity scales from there.
constexpr juce::uint32 kBlue = 0xFF0000FFu;

// The feature holds a raw pointer to the knob that receives it, and the knob member keeps that
// knob alive after painting. Each further PaintWith call replaces the knob, so results must be
// taken from the returned images.
class KnobServices : public KnobTest
{
protected:
    /** The knob (no track colour, value 0) painted with a feature drawing
        through it. */
    juce::Image PaintWith(const std::string& xml, std::function<void(SoftKnob&, juce::Graphics&)> draw)
    {
        // The value is set before the knob is created, so the knob starts at 0 and paints no value
        // span of its own that could be mistaken for the feature's drawing.
        generator.params[1].value = 0.0f;
        knob = Create(xml);
        SoftKnob* self = knob.get();
        knob->AddFeature(std::make_unique<DrawingFeature>([self, draw](juce::Graphics& g) { draw(*self, g); }));
        return Paint(*knob);
    }
    // Reads the middle of the ring and converts values with the default 306 degree arc, so it does
    // not suit a knob with other angles.
    static int AlphaAt(const juce::Image& image, float value) { return Probe(image, Degrees(value), 40.0f).getAlpha(); }

    std::unique_ptr<SoftKnob> knob;
};

// Start 0.5 and length 0.2 reach to 0.7 on one side and to 0.3 on the mirrored side. The probes at
// 0.69, 0.71 and 0.29 bracket these ends. A side opacity of 0.5 gives 255 × 0.5, about 128, on the
// mirrored side only.
TEST_F(KnobServices, TwoSidedSpanLeavesAGapAndMirrorsAtTheSideOpacity)
{
    const juce::Image image = PaintWith(R"(<softknob param="1" bipolar-side-opacity="0.5"/>)",
                                        [](SoftKnob& k, juce::Graphics& g) {
                                            k.DrawValueSpan(g, 0.5f, 0.2f, juce::Colour(kBlue), {}, true);
                                        });
    EXPECT_EQ(AlphaAt(image, 0.52f), 255);
    EXPECT_EQ(AlphaAt(image, 0.69f), 255);
    EXPECT_EQ(AlphaAt(image, 0.505f), 0) << "the gap around the start";
    EXPECT_EQ(AlphaAt(image, 0.71f), 0);
    EXPECT_NEAR(AlphaAt(image, 0.4f), 128, 3) << "the mirrored side";
    EXPECT_EQ(AlphaAt(image, 0.29f), 0);
    EXPECT_EQ(AlphaAt(image, 0.2f), 0) << "no outline without show-span-outline";
}

// A length of 0.005 would end at 0.505, so paint at 0.5175 shows that the arc was lengthened. A
// length of exactly 0 is not raised to the minimum: it paints nothing, whether two-sided or not.
TEST_F(KnobServices, SpanLengthLimits)
{
    const juce::Image tiny = PaintWith(R"(<softknob param="1"/>)", [](SoftKnob& k, juce::Graphics& g) {
        k.DrawValueSpan(g, 0.5f, 0.005f, juce::Colour(kBlue), {}, true);
    });
    EXPECT_GT(AlphaAt(tiny, 0.5175f), 200) << "at least 0.01 is painted";
    const juce::Image none = PaintWith(R"(<softknob param="1"/>)", [](SoftKnob& k, juce::Graphics& g) {
        k.DrawValueSpan(g, 0.5f, 0.0f, juce::Colour(kBlue), {}, true);
        k.DrawValueSpan(g, 0.5f, 0.0f, juce::Colour(kBlue), {}, false);
    });
    EXPECT_EQ(Painted(none), 0);
}

// Both probes lie outside the span from 0.5 to 0.7, so the alpha found there belongs to the
// outline. Four pixels further out it must already be gone.
TEST_F(KnobServices, SpanOutlineDrawsThinArcsOnBothSides)
{
    const juce::Image image = PaintWith(R"(<softknob param="1" show-span-outline="1"/>)",
                                        [](SoftKnob& k, juce::Graphics& g) {
                                            k.DrawValueSpan(g, 0.5f, 0.2f, juce::Colour(kBlue), {}, false);
                                        });
    EXPECT_GT(AlphaAt(image, 0.2f), 0);
    EXPECT_GT(AlphaAt(image, 0.9f), 0);
    EXPECT_EQ(Probe(image, Degrees(0.2f), 44.0f).getAlpha(), 0) << "the outline is one pixel wide";
}

// The span from 0.9 to 1.1 continues from 0 to 0.1 after the wrap, so 0.95 and 0.05 are covered
// and 0.2 is not.
TEST_F(KnobServices, FullCircleWrapsASpanPastOne)
{
    const juce::Image image = PaintWith(R"(<softknob param="1" angle="3.14159265" left-angle="3.14159265"
                                                    value-wrap="1"/>)",
                                        [](SoftKnob& k, juce::Graphics& g) {
                                            k.DrawValueSpan(g, 0.9f, 0.2f, juce::Colour(kBlue), {}, false);
                                        });
    // These angles make a full turn, so values are spread over 360 degrees here: 0.95 is at 162
    // and 0.05 at -162.
    const auto alphaAtTurn = [&](float value) { return Probe(image, value * 360.0f - 180.0f, 40.0f).getAlpha(); };
    EXPECT_EQ(alphaAtTurn(0.95f), 255);
    EXPECT_EQ(alphaAtTurn(0.05f), 255);
    EXPECT_EQ(alphaAtTurn(0.2f), 0);
}

// On the default arc the ends do not meet, so the wrapped part must start again at -153 degrees:
// 0.05 is probed at -137.7.
TEST_F(KnobServices, PartialArcWrapsWithValueWrap)
{
    const juce::Image image = PaintWith(R"(<softknob param="1" value-wrap="1"/>)", [](SoftKnob& k, juce::Graphics& g) {
        k.DrawValueSpan(g, 0.9f, 0.2f, juce::Colour(kBlue), {}, false);
    });
    EXPECT_EQ(AlphaAt(image, 0.95f), 255);
    EXPECT_EQ(AlphaAt(image, 0.05f), 255);
    EXPECT_EQ(AlphaAt(image, 0.2f), 0);
}

// The areas are computed unclipped and may start at negative coordinates. The recorded repaints
// are cut to the component, hence the intersections below. Three are expected: one for the span
// and one for each of the two markers.
TEST_F(KnobServices, RepaintAreasCoverWhatChanges)
{
    const auto k = Create(R"(<softknob param="1"/>)");
    const juce::Rectangle<int> span = k->GetValueSpanRepaintArea({0.2f, 0.8f, 0.5f}, {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(span.contains(50, 10)) << "the top point of the middle line";
    EXPECT_EQ(span.getY(), 10 - 13) << "grown by t R / 2 + 3";
    EXPECT_EQ(span.getBottom(), 65) << "51.26 (the ends' height) + 13, rounded out";
    EXPECT_LE(span.getX(), -3);
    EXPECT_GE(span.getRight(), 104);

    const auto markers = k->GetValueMarkersRepaintArea(0.5f, 0.0f);
    EXPECT_GE(markers[0].getY(), -11);
    EXPECT_LE(markers[0].getY(), -10) << "grown by t R = 20";
    EXPECT_GE(markers[0].getX(), 25);
    EXPECT_LE(markers[0].getX(), 27);
    EXPECT_TRUE(markers[1].contains(juce::Point<int>(10, 70))) << "the marker at 0, lower left";

    const auto areas = RepaintsDuring(*k, [&] {
        k->RepaintValueSpan({0.2f, 0.8f, 0.5f}, {0.5f, 0.5f, 0.5f});
        k->RepaintValueMarkers(0.5f, 0.0f);
    });
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0], span.getIntersection(k->getLocalBounds()));
    EXPECT_EQ(areas[1], markers[0].getIntersection(k->getLocalBounds()));
}

// The region from 0.4 to 0.6 covers 30.6 degrees on each side of the top, so both probes at 0
// degrees are well within its angles and differ only in radius.
TEST_F(KnobServices, HighlightedRegionAndValueRange)
{
    const juce::Image empty = PaintWith(R"(<softknob param="1"/>)", [](SoftKnob& k, juce::Graphics& g) {
        k.DrawHighlightedRegion(g, 0.6f, 0.4f, juce::Colour(kBlue), {}, {false, true});
    });
    EXPECT_EQ(Painted(empty), 0) << "to before from paints nothing";

    const juce::Image region = PaintWith(R"(<softknob param="1"/>)", [](SoftKnob& k, juce::Graphics& g) {
        k.DrawHighlightedRegion(g, 0.4f, 0.6f, juce::Colour(kBlue), {}, {});
    });
    EXPECT_EQ(Probe(region, 0.0f, 25.0f).getAlpha(), 255) << "just inside the ring";
    EXPECT_EQ(Probe(region, 0.0f, 40.0f).getAlpha(), 0);

    SliderValueRange range;
    range.from = 0.2f;
    range.to = 0.8f;
    range.value = 0.5f;
    range.startOpacityFactor = 0.25f;
    // The range is captured by reference in a feature that outlives this test body. That works
    // because painting happens only inside PaintWith, while the range still exists.
    const juce::Image ranged = PaintWith(R"(<softknob param="1"/>)", [&range](SoftKnob& k, juce::Graphics& g) {
        k.DrawValueRange(g, range, juce::Colour(kBlue), {}, 1);
    });
    // 255 × 0.25 is about 64. The probe sits just past the start of the range, and the tolerance
    // allows for the opacity changing along it.
    EXPECT_NEAR(AlphaAt(ranged, 0.205f), 64, 12) << "a quarter of the alpha at from";
    EXPECT_EQ(AlphaAt(ranged, 0.5f), 255) << "the marker at the value";
    EXPECT_EQ(AlphaAt(ranged, 0.1f), 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
