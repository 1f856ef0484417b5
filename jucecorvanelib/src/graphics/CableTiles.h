#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A cable's look rasterised once, at one pixel scale, into small ARGB
    images kept only where the cable passes: a paint then composites the
    pieces it touches instead of filling the strokes again. A hanging cable
    covers a thin curve across a large box, so pieces along the curve hold a
    small part of what one image over its bounds would: each is a run of
    cells along one row of the grid, trimmed to the pixels drawn, which keeps
    both the blended pixels and the number of blits low.

    The strokes are drawn through a scratch strip of 16 rows of cells shared
    by all cables (cleared again after each use, freed with the last cable),
    once per strip the cable crosses.

    GUI thread only. */
class CableTiles
{
public:
    /** The side of a grid cell in physical pixels. */
    static constexpr int kCellSize = 16;
    /** Rows of cells rendered at once through the scratch image. */
    static constexpr int kSlabRows = 16;

    CableTiles();
    ~CableTiles();
    CableTiles(const CableTiles&) = delete;
    CableTiles& operator=(const CableTiles&) = delete;

    /** Replaces the pieces with what draw paints (in logical coordinates)
        at the scale, within the cells the areas touch. The offset is the
        fraction of a physical pixel at which the logical origin lies on the
        window, so that the pieces blit onto whole pixels. */
    void Render(float scale, juce::Point<float> offset, const std::vector<juce::Rectangle<float>>& areas,
                const std::function<void(juce::Graphics&)>& draw);
    /** Composites the pieces within the clip, at full opacity. */
    void Draw(juce::Graphics& g) const;
    /** Frees the images. */
    void Clear();

    bool IsEmpty() const { return mTiles.empty(); }
    float GetScale() const { return mScale; }
    juce::Point<float> GetOffset() const { return mOffset; }
    std::size_t GetPieceCount() const { return mTiles.size(); }
    /** The bytes of pixels held. */
    std::size_t GetBytes() const;

private:
    struct Tile
    {
        juce::Point<int> mOrigin; ///< physical pixels from the offset logical origin
        juce::Image mImage;
    };

    /** Copies the drawn part of the run out of the scratch as one piece. */
    void TakePiece(const juce::Image::BitmapData& pixels, juce::Rectangle<int> run, juce::Point<int> origin);

    std::vector<Tile> mTiles;
    float mScale = 0.0f;
    juce::Point<float> mOffset;
};

} // namespace Corvane::JuceCorvaneLib
