// A cable's cached look against its strokes drawn directly: the same pixels
// at every pixel scale, through clips, after every change that redraws it,
// and the memory it holds.

#include "jucecorvanelib/src/graphics/CableSimulationSettings.h"
#include "jucecorvanelib/src/widgets/cables/CableRope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

CableSimulationSettings FarTilePointer()
{
    CableSimulationSettings settings;
    // Far outside the 400 by 300 parent, so the ropes hang undisturbed and come out the same in
    // each test.
    settings.mFingerPosition = {-10000.0, -10000.0};
    return settings;
}

/** An opaque background with hard edges, so blending errors show. */
void PaintBackground(juce::Image& image)
{
    juce::Graphics g(image);
    for (int y = 0; y < image.getHeight(); y += 8)
        for (int x = 0; x < image.getWidth(); x += 8)
        {
            // Squares of 8 image pixels alternate along both axes: (8, 0) gives 1 and takes the
            // light colour, (8, 8) gives 2 and takes the dark one. The squares do not grow with
            // the scale.
            g.setColour(((x + y) / 8) % 2 == 0 ? juce::Colour(0xFF203040u) : juce::Colour(0xFFC0B0A0u));
            g.fillRect(x, y, 8, 8);
        }
}

// Returns the largest difference in any one channel of any pixel, on premultiplied values, so a
// single wrong pixel is enough to fail a test. The loops follow the size of a; both images must be
// equally large.
int MaxDifference(const juce::Image& a, const juce::Image& b)
{
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const juce::PixelARGB p = a.getPixelAt(x, y).getPixelARGB();
            const juce::PixelARGB q = b.getPixelAt(x, y).getPixelARGB();
            worst = std::max({worst, std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                              std::abs(p.getBlue() - q.getBlue()), std::abs(p.getAlpha() - q.getAlpha())});
        }
    return worst;
}

/** Two hanging cables, the second crossing the first, in a window-sized
    parent at an odd offset. */
class CableCacheTest : public ::testing::Test
{
public:
    // The members are public because the table of changes below reaches them through a
    // CableCacheTest reference, which a derived test class may not do with protected members.
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;
    /** Levels per channel: compositing the strokes first and then onto the
        window rounds twice. */
    static constexpr int kTolerance = 3;

    CableCacheTest()
    {
        parent.setBounds(0, 0, kWidth, kHeight);
        const struct
        {
            double x0, y0, x1, y1;
            juce::Colour colour;
        } ends[] = {{23, 41, 371, 63, juce::Colour(0xFFE04020u)}, {47, 251, 333, 27, juce::Colour(0xFF30A0F0u)}};
        for (const auto& end : ends)
        {
            auto rope = std::make_unique<CableRope>("Cable Input " + std::to_string(ropes.size() + 1), end.x0, end.y0,
                                                    end.x1, end.y1, settings);
            // Lets the rope swing for a simulated second, so the cached shape is a curve and not a
            // straight line.
            for (std::uint32_t t = 1000; t <= 2000; t += 25)
                rope->Step(t);
            // The path has to be built from the moved points before the first paint, as the
            // component's bounds come from it.
            rope->UpdatePathIfMoved();
            rope->GetStyle().SetColour(end.colour);
            rope->GetStyle().SetWidth(21);
            parent.addAndMakeVisible(rope->GetStyle());
            ropes.push_back(std::move(rope));
        }
    }

    CableStyle& Style(std::size_t i) { return ropes[i]->GetStyle(); }

    /** The parent painted the toolkit's way, through the cables' caches. */
    juce::Image Cached(float scale, juce::Rectangle<int> clip = {0, 0, kWidth, kHeight})
    {
        // The scale is set before the clip, so callers give the clip in the parent's own units at
        // every scale.
        juce::Image image = Background(scale);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        g.reduceClipRegion(clip);
        // False means that component alpha is honoured. Direct draws without alpha, so the two
        // images can only agree while the cables' alpha is 1.
        parent.paintEntireComponent(g, false);
        return image;
    }

    /** Each visible cable's strokes filled straight onto the background. */
    juce::Image Direct(float scale, juce::Rectangle<int> clip = {0, 0, kWidth, kHeight})
    {
        juce::Image image = Background(scale);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        g.reduceClipRegion(clip);
        // The ropes are drawn in the order they were added to the parent, so the second covers the
        // first here as it does in Cached.
        for (auto& rope : ropes)
        {
            CableStyle& style = rope->GetStyle();
            // The parent does not paint hidden children, so they are left out here too.
            if (!style.isVisible())
                continue;
            // Restores clip and origin after each cable; otherwise the second would be cut to the
            // first one's box and shifted by its position.
            const juce::Graphics::ScopedSaveState state(g);
            // The bounds are in the parent's coordinates, so the clip has to be set before the
            // origin moves to the cable.
            g.reduceClipRegion(style.getBounds());
            g.setOrigin(style.getPosition());
            style.DrawStrokes(g);
        }
        return image;
    }

    static juce::Image Background(float scale)
    {
        // At 1.25 the image is 500 by 375. The software image type makes both ways of painting use
        // the same renderer on every platform.
        juce::Image image(juce::Image::ARGB, static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale),
                          true, juce::SoftwareImageType());
        PaintBackground(image);
        return image;
    }

    // Declared before the ropes because they go on reading it for as long as they live.
    CableSimulationSettings settings = FarTilePointer();
    juce::Component parent;
    // The parent keeps pointers to the cables' components, so each rope has its own allocation and
    // stays in place when the vector grows. Being declared last, the ropes are destroyed first,
    // while the parent still exists.
    std::vector<std::unique_ptr<CableRope>> ropes;
};

TEST_F(CableCacheTest, TheCachedCablesLookLikeTheirStrokesAtEveryScale)
{
    for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f})
    {
        const juce::Image direct = Direct(scale);
        // Without this check two images showing no cable at all would match and the test would
        // prove nothing.
        ASSERT_GT(MaxDifference(direct, Background(scale)), 100) << "the cables show at " << scale;
        EXPECT_LE(MaxDifference(Cached(scale), direct), kTolerance) << "scale " << scale;
    }
}

// The whole images are compared, not just the clip, so a cached paint that spilled outside the
// clip would differ from the untouched background in Direct.
TEST_F(CableCacheTest, AClippedPaintDrawsTheSamePixelsInsideTheClipOnly)
{
    // Where the two cables cross, and an area reaching past the first one's end.
    for (const juce::Rectangle<int> clip : {juce::Rectangle<int>(150, 60, 90, 120), juce::Rectangle<int>(340, 30, 60, 60)})
        for (const float scale : {1.0f, 1.5f})
            EXPECT_LE(MaxDifference(Cached(scale, clip), Direct(scale, clip)), kTolerance)
                << clip.toString() << " at " << scale;
}

TEST_F(CableCacheTest, EveryChangeOfTheLookRedrawsTheCache)
{
    // Each entry changes the fixture in place and nothing is undone, so later changes apply on top
    // of earlier ones.
    const struct
    {
        const char* change;
        std::function<void(CableCacheTest&)> apply;
    } changes[] = {
        {"colour", [](CableCacheTest& t) { t.Style(0).SetColour(juce::Colour(0xFF40F040u)); }},
        {"thickness", [](CableCacheTest& t) { t.Style(1).SetWidth(9); }},
        {"rope moved",
         [](CableCacheTest& t) {
             auto& points = t.ropes[0]->GetPoints();
             // The loop skips the first and last point, which are the rope's fixed ends. Moving
             // all the others by 30 is far more than the small sum that UpdatePathIfMoved ignores.
             for (std::size_t i = 1; i + 1 < points.size(); ++i)
                 points[i].mPosition.y += 30.0;
             t.ropes[0]->UpdatePathIfMoved();
         }},
        {"parent moved a fraction of a pixel at 125 %", [](CableCacheTest& t) { t.Style(1).setTopLeftPosition(
                                                            t.Style(1).getPosition() + juce::Point<int>(1, 3)); }},
        {"cut and patched again",
         [](CableCacheTest& t) {
             // Hiding drops the cached pixels, so the paint after showing the cable again has to
             // build them anew.
             t.Style(0).setVisible(false);
             t.Style(0).setVisible(true);
         }},
    };
    for (const auto& change : changes)
    {
        // This paint also fills the cache with the old look, so a change that failed to refresh it
        // would show up as a difference below.
        ASSERT_LE(MaxDifference(Cached(1.25f), Direct(1.25f)), kTolerance) << "before: " << change.change;
        change.apply(*this);
        EXPECT_LE(MaxDifference(Cached(1.25f), Direct(1.25f)), kTolerance) << change.change;
    }
    // A new scale, with nothing else changed.
    EXPECT_LE(MaxDifference(Cached(2.0f), Direct(2.0f)), kTolerance) << "scale";
}

TEST_F(CableCacheTest, TheCacheHoldsLittleOfTheCablesBoxAndNothingOnceCut)
{
    for (const float scale : {1.0f, 2.0f})
    {
        // The image is not needed; painting is what fills the cache.
        Cached(scale);
        const juce::Rectangle<int> box = Style(1).getBounds() * scale;
        // Four bytes per ARGB pixel, the cost of one image over the cable's whole box at this
        // scale.
        const auto boxBytes = static_cast<std::size_t>(box.getWidth() * box.getHeight() * 4);
        EXPECT_GT(Style(1).GetCachedBytes(), 0u) << scale;
        // The second cable runs from corner to corner, so most of its box is empty; staying below
        // a third shows that the empty parts are not stored.
        EXPECT_LT(Style(1).GetCachedBytes(), boxBytes / 3) << "a diagonal cable at " << scale;
    }
    // Hiding has to free the memory by itself, as no paint follows before the check.
    Style(1).setVisible(false);
    EXPECT_EQ(Style(1).GetCachedBytes(), 0u);
    EXPECT_GT(Style(0).GetCachedBytes(), 0u) << "the other cable keeps its own";
}

TEST_F(CableCacheTest, AThinOrZeroThicknessCableMatchesToo)
{
    // A lone half-opacity stroke keeps few levels of colour in premultiplied
    // pixels once cached.
    constexpr int faint = 8;
    // Zero comes last on purpose: the check after the loop looks at what the cache holds once a
    // cable of thickness 0 has been painted.
    for (const int width : {1, 2, 0})
    {
        Style(0).SetWidth(width);
        Style(1).SetWidth(width);
        EXPECT_LE(MaxDifference(Cached(1.5f), Direct(1.5f)), faint) << width;
    }
    EXPECT_EQ(Style(0).GetCachedBytes(), 0u) << "nothing drawn at thickness 0";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
