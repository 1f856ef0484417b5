#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/graphics/CableRopePoint.h"
#include "jucecorvanelib/src/graphics/CableTiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Draws one patch cable as a shaded tube through the points of its rope:
    a few strokes of falling width from a dark rim to a light core. Its
    bounds follow the points with a 10-pixel margin, and only the segments
    that moved are repainted. The strokes are rasterised once into tiles at
    the paint's pixel scale and composited on later paints, until the rope
    moves, the colour, thickness or scale changes, or the cable is hidden.
    It never takes mouse clicks. GUI thread only. */
class CableStyle : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kPointCount = 40;
    static constexpr int kDefaultThickness = 5;

    explicit CableStyle(const std::string& name);
    ~CableStyle() override;

    /** Fills the 256 shades from a darker (index 0) to a lighter (index 255)
        version of the colour, all with its alpha. */
    void SetColour(juce::Colour colour);
    /** The cable's thickness in pixels; the bounds do not change. */
    void SetWidth(int width) override { mThickness = width; }
    int GetThickness() const { return mThickness; }
    juce::Colour GetShade(int index) const { return mShades[static_cast<std::size_t>(index)]; }

    /** Whether the rope's points moved enough since they were last drawn to
        draw them again. */
    bool HasMoved(const std::vector<CableRopePoint>& points) const;
    /** Takes the rope's points as the drawn ones (rounded to pixels), moves
        the bounds around them and repaints the old and new segments. */
    void RebuildPath(const std::vector<CableRopePoint>& points);
    /** Composites the cached strokes, rendering them first when stale. */
    void Draw(juce::Graphics& g) override;
    /** Strokes the path: width 2/3 of the thickness minus i for each i below
        half the thickness, shade 512 i / (thickness − 2), the first stroke at
        half opacity. */
    void DrawStrokes(juce::Graphics& g);
    /** Bytes of pixels cached for the last paint. */
    std::size_t GetCachedBytes() const { return mTiles.GetBytes(); }

    const juce::Path& GetPath() const { return mPath; }
    /** What the last RebuildPath repainted, in the style's coordinates. */
    juce::Rectangle<int> GetDirtyArea() const { return mDirty; }

private:
    void visibilityChanged() override;
    void RenderTiles(float scale, juce::Point<float> offset);
    /** One rectangle per segment of the drawn points, relative to origin. */
    juce::Rectangle<int> SegmentArea(juce::Point<int> origin) const;

    std::array<juce::Colour, 256> mShades{};
    int mThickness = kDefaultThickness;
    int mPointCount = kPointCount;
    std::array<juce::Point<int>, kPointCount> mDrawnPoints{};
    juce::Path mPath;
    /** The strokes' outlines for mPath, mOutlineThickness and mOutlineScale. */
    std::vector<juce::Path> mOutlines;
    bool mOutlinesDirty = true;
    int mOutlineThickness = 0;
    float mOutlineScale = 0.0f;
    juce::Rectangle<int> mDirty;
    CableTiles mTiles;
    bool mTilesDirty = true;
    int mTileThickness = 0;
};

} // namespace Corvane::JuceCorvaneLib
