/*
 * Turns the points of a rope into a shaded tube and caches the drawing at two levels. RebuildPath
 * stores rounded points, fits the bounds around them and marks both caches stale; Draw renders the
 * tiles again if needed and composites them. DrawStrokes fills the tiles from stroke outlines that
 * have their own cache, so a colour change redraws pixels without rebuilding geometry. HasMoved
 * compares a rope with the points last stored, which lets the caller skip small moves.
 */
#include "jucecorvanelib/src/widgets/cables/CableStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// HasMoved and RebuildPath both round through here, so a point that has not moved compares equal
// to its drawn one. For example, 2.4 gives 2 and 2.5 gives 3.
int RoundToPixel(double value)
{
    return static_cast<int>(value + 0.5);
}
} // namespace

CableStyle::CableStyle(const std::string& name) : DeclarativeUI::SmartComponent(name)
{
    setInterceptsMouseClicks(false, false);
}

CableStyle::~CableStyle() = default;

void CableStyle::SetColour(juce::Colour colour)
{
    const std::uint8_t alpha = colour.getAlpha();
    // The light end doubles the brightness, capped at 1, and halves the saturation; the dark end
    // only halves the brightness.
    const juce::Colour light1 = juce::Colour::fromHSV(colour.getHue(), colour.getSaturation(),
                                                      std::min(2.0f * colour.getBrightness(), 1.0f), alpha);
    const juce::Colour light = juce::Colour::fromHSV(light1.getHue(), std::min(light1.getSaturation() / 2.0f, 1.0f),
                                                     light1.getBrightness(), alpha);
    const juce::Colour dark = juce::Colour::fromHSV(colour.getHue(), colour.getSaturation(),
                                                    std::min(colour.getBrightness() / 2.0f, 1.0f), alpha);
    const auto channel = [](std::uint8_t from, std::uint8_t to, float g) {
        // The subtraction is done in int, so a channel that is darker in the light colour also
        // blends correctly. From light 200 to dark 50, g = 1 gives 50 and g = 0 gives 200.
        return static_cast<std::uint8_t>(from - static_cast<int>(static_cast<float>(from - to) * g));
    };
    for (int i = 0; i < 256; ++i)
    {
        const float g = static_cast<float>(255 - i) * 0.0039215689f;
        mShades[static_cast<std::size_t>(i)] =
            juce::Colour(channel(light.getRed(), dark.getRed(), g), channel(light.getGreen(), dark.getGreen(), g),
                         channel(light.getBlue(), dark.getBlue(), g), alpha);
    }
    // The outlines stay valid, since colour does not affect their shape.
    mTilesDirty = true;
}

bool CableStyle::HasMoved(const std::vector<CableRopePoint>& points) const
{
    int sum = 0;
    const int count = std::min<int>(mPointCount, static_cast<int>(points.size()));
    for (int i = 0; i < count; ++i)
    {
        const juce::Point<double>& position = points[static_cast<std::size_t>(i)].mPosition;
        const juce::Point<int>& drawn = mDrawnPoints[static_cast<std::size_t>(i)];
        const int dx = RoundToPixel(position.x) - drawn.x;
        const int dy = RoundToPixel(position.y) - drawn.y;
        // The root is cut to an integer for each point: a move of 1 to 3 pixels adds 1, and 4
        // pixels add 2. Eleven points that each moved one pixel trigger a redraw, ten do not, and
        // a single point would have to move 121 pixels. Slow drift still adds up, because the
        // comparison is with the drawn points and not with the previous step.
        sum += static_cast<int>(std::sqrt(static_cast<double>(std::abs(dx) + std::abs(dy))));
        if (sum > 10)
            return true;
    }
    return false;
}

// Returns a single rectangle, the union over all segments, each widened by the thickness on every
// side. With thickness 5 and origin (90, 30), the segment from (100, 50) to (104, 47) gives x 5, y
// 12, width 14 and height 13.
juce::Rectangle<int> CableStyle::SegmentArea(juce::Point<int> origin) const
{
    juce::Rectangle<int> area;
    const int w = mThickness;
    for (int i = 1; i < mPointCount; ++i)
    {
        const juce::Point<int> p = mDrawnPoints[static_cast<std::size_t>(i - 1)];
        const juce::Point<int> q = mDrawnPoints[static_cast<std::size_t>(i)];
        const juce::Rectangle<int> segment(std::min(p.x, q.x) - w - origin.x, std::min(p.y, q.y) - w - origin.y,
                                           std::abs(p.x - q.x) + 2 * w, std::abs(p.y - q.y) + 2 * w);
        if (!segment.isEmpty())
            area = area.getUnion(segment);
    }
    return area;
}

void CableStyle::RebuildPath(const std::vector<CableRopePoint>& points)
{
    // Must be read before the drawn points are overwritten, or the area the cable leaves would be
    // lost.
    juce::Rectangle<int> dirty = SegmentArea(getPosition());

    const int count = std::min<int>(mPointCount, static_cast<int>(points.size()));
    for (int i = 0; i < count; ++i)
    {
        const juce::Point<double>& position = points[static_cast<std::size_t>(i)].mPosition;
        mDrawnPoints[static_cast<std::size_t>(i)] = {RoundToPixel(position.x), RoundToPixel(position.y)};
    }
    int minX = mDrawnPoints[0].x;
    int maxX = minX;
    int minY = mDrawnPoints[0].y;
    int maxY = minY;
    for (const juce::Point<int>& p : mDrawnPoints)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // With the 10-pixel margin this always holds: the bounds follow the points.
    const juce::Rectangle<int> bounds = getBounds();
    // Points spanning x 40 to 100 give a left edge of 30 and a width of 80, which leaves 10 pixels
    // on both sides.
    if (std::abs(minX - bounds.getX()) > 5 || std::abs(minY - bounds.getY()) > 5 ||
        std::abs(maxX - bounds.getWidth() - bounds.getX()) > 5 ||
        std::abs(maxY - bounds.getHeight() - bounds.getY()) > 5)
        setBounds(minX - 10, minY - 10, maxX - minX + 20, maxY - minY + 20);

    // Read after setBounds, because the path is relative to the new position.
    const juce::Point<float> origin = getPosition().toFloat();
    mOutlinesDirty = true;
    mTilesDirty = true;
    mPath.clear();
    mPath.startNewSubPath(mDrawnPoints[0].toFloat() - origin);
    for (int i = 1; i < mPointCount; ++i)
        mPath.lineTo(mDrawnPoints[static_cast<std::size_t>(i)].toFloat() - origin);

    dirty = dirty.getUnion(SegmentArea(getPosition()));
    mDirty = dirty;
    if (isVisible())
        repaint(dirty);
}

void CableStyle::Draw(juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Where the origin falls between physical pixels on the window: the
    // pieces are rendered there so that they blit without resampling.
    const juce::Point<float> onWindow =
        getTopLevelComponent()->getLocalPoint(this, juce::Point<int>()).toFloat() * scale;
    // Using floor keeps the fraction from 0 up to 1 for negative positions too. An origin at 10
    // with scale 1.25 lands on 12.5, so the offset is 0.5.
    const juce::Point<float> offset(onWindow.x - std::floor(onWindow.x), onWindow.y - std::floor(onWindow.y));
    // SetWidth only stores the thickness, so a new width is noticed here by comparing it with the
    // one last rendered.
    if (mTilesDirty || mTileThickness != mThickness || mTiles.GetScale() != scale || mTiles.GetOffset() != offset)
        RenderTiles(scale, offset);
    mTiles.Draw(g);
}

void CableStyle::RenderTiles(float scale, juce::Point<float> offset)
{
    // Every stroke lies within a third of the thickness of its segment; the
    // margin adds the antialiased edge.
    const float margin = static_cast<float>(mThickness) / 3.0f + 2.0f;
    const juce::Point<float> origin = getPosition().toFloat();
    std::vector<juce::Rectangle<float>> areas;
    areas.reserve(static_cast<std::size_t>(mPointCount));
    for (int i = 1; i < mPointCount; ++i)
    {
        const juce::Point<float> p = mDrawnPoints[static_cast<std::size_t>(i - 1)].toFloat() - origin;
        const juce::Point<float> q = mDrawnPoints[static_cast<std::size_t>(i)].toFloat() - origin;
        // One area per segment instead of one for the whole cable leaves out the empty space a
        // slanted or sagging cable spans.
        areas.push_back(juce::Rectangle<float>(p, q).expanded(margin));
    }
    if (mThickness > 0)
        mTiles.Render(scale, offset, areas, [this](juce::Graphics& g) { DrawStrokes(g); });
    else
        mTiles.Clear();
    mTilesDirty = false;
    mTileThickness = mThickness;
}

void CableStyle::visibilityChanged()
{
    DeclarativeUI::SmartComponent::visibilityChanged();
    // A cut cable keeps no pixels.
    if (!isVisible())
    {
        mTiles.Clear();
        // Without this, a cable shown again would find its tiles cleared but believe them current.
        mTilesDirty = true;
    }
}

void CableStyle::DrawStrokes(juce::Graphics& g)
{
    const float thickness = static_cast<float>(mThickness);
    if (thickness / 2.0f <= 0.0f)
        return;
    // The outlines of the strokes are what a paint costs most: they are made
    // again only when the rope, the thickness or the pixel scale changed,
    // exactly as the toolkit's own stroke would make them.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (mOutlinesDirty || mOutlineThickness != mThickness || mOutlineScale != scale)
    {
        mOutlines.clear();
        // Thickness 5 gives three strokes, 3.33, 2.33 and 1.33 pixels wide. As i stays below half
        // the thickness, the width is always positive.
        for (int i = 0; static_cast<float>(i) < thickness / 2.0f; ++i)
        {
            juce::Path outline;
            juce::PathStrokeType(thickness * 0.6666667f - static_cast<float>(i), juce::PathStrokeType::beveled,
                                 juce::PathStrokeType::rounded)
                .createStrokedPath(outline, mPath, {}, scale);
            mOutlines.push_back(std::move(outline));
        }
        mOutlinesDirty = false;
        mOutlineThickness = mThickness;
        mOutlineScale = scale;
    }
    for (std::size_t i = 0; i < mOutlines.size(); ++i)
    {
        // For thickness 5 the indices are 0, 170 and 255, the last capped from 341. A second
        // stroke exists only above thickness 2, so the divisor is never zero when it is used.
        const int index =
            i == 0 ? 0 : std::min(static_cast<int>(512.0f * static_cast<float>(i) / (thickness - 2.0f)), 255);
        juce::Colour colour = mShades[static_cast<std::size_t>(index)];
        // The rim's alpha is replaced, not scaled, so the alpha given to SetColour does not affect
        // it.
        if (i == 0)
            colour = colour.withAlpha(static_cast<std::uint8_t>(128));
        g.setColour(colour);
        g.fillPath(mOutlines[i]);
    }
}

} // namespace Corvane::JuceCorvaneLib
