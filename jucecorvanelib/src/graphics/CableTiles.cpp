/*
 * Keeps a drawing as small images of only its painted parts. Render draws it slab by slab into a
 * scratch image shared by all instances, TakePiece copies out what was painted, and Draw later
 * places the copies at the scale and offset of that render. The scratch has to be all zero again
 * after each slab, since leftovers would show up in the next one. It has no lock, so instances
 * have to be created, rendered and destroyed on one thread.
 */
#include "jucecorvanelib/src/graphics/CableTiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Rounds towards minus infinity, where plain division rounds towards zero and would merge the
// cells on both sides of the origin. With divisor 4, -5 gives -2. The divisor must be positive.
int FloorDiv(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

/** All zero between renders; as large as the largest cable rendered. */
struct Scratch
{
    juce::Image mImage;
    // Number of live CableTiles; the image is released when the last one goes.
    int mUsers = 0;
};

Scratch& SharedScratch()
{
    static Scratch scratch;
    return scratch;
}

// Grows each side separately and never shrinks: holding 100 by 50 and asked for 80 by 60, it
// becomes 100 by 60. A new image is created cleared, which keeps the all-zero rule. The result may
// be larger than asked for.
juce::Image& ScratchOfAtLeast(int width, int height)
{
    juce::Image& image = SharedScratch().mImage;
    if (!image.isValid() || image.getWidth() < width || image.getHeight() < height)
    {
        const int w = image.isValid() ? std::max(width, image.getWidth()) : width;
        const int h = image.isValid() ? std::max(height, image.getHeight()) : height;
        image = juce::Image(juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    }
    return image;
}
} // namespace

CableTiles::CableTiles()
{
    ++SharedScratch().mUsers;
}

CableTiles::~CableTiles()
{
    if (--SharedScratch().mUsers == 0)
        SharedScratch().mImage = juce::Image();
}

void CableTiles::Render(float scale, juce::Point<float> offset, const std::vector<juce::Rectangle<float>>& areas,
                        const std::function<void(juce::Graphics&)>& draw)
{
    constexpr int side = kCellSize;
    mTiles.clear();
    mScale = scale;
    mOffset = offset;
    // Written as a negation so that NaN is refused too. The old tiles are already gone by then.
    if (!(scale > 0.0f))
        return;

    // Cells touched by each area, and their span.
    std::vector<juce::Rectangle<int>> cells;
    cells.reserve(areas.size());
    juce::Rectangle<int> span;
    for (const juce::Rectangle<float>& area : areas)
    {
        const juce::Rectangle<int> pixels = (area * scale + offset).getSmallestIntegerContainer();
        if (pixels.isEmpty())
            continue;
        const int c0 = FloorDiv(pixels.getX(), side);
        const int r0 = FloorDiv(pixels.getY(), side);
        // The right and bottom edges are exclusive, hence the -1: an area that ends exactly on a
        // cell border does not touch the next cell.
        const juce::Rectangle<int> cell(c0, r0, FloorDiv(pixels.getRight() - 1, side) - c0 + 1,
                                        FloorDiv(pixels.getBottom() - 1, side) - r0 + 1);
        span = cells.empty() ? cell : span.getUnion(cell);
        cells.push_back(cell);
    }
    if (cells.empty())
        return;
    const int columns = span.getWidth();
    // One flag per cell of the span, row by row. Overlapping areas set the same flag, so a cell is
    // copied only once.
    std::vector<std::uint8_t> used(static_cast<std::size_t>(columns * span.getHeight()), 0);
    for (const juce::Rectangle<int>& cell : cells)
        for (int r = cell.getY(); r < cell.getBottom(); ++r)
            for (int c = cell.getX(); c < cell.getRight(); ++c)
                used[static_cast<std::size_t>((r - span.getY()) * columns + c - span.getX())] = 1;

    // Runs of used cells along each row, and each row's extent, in scratch
    // pixels. The areas hold everything drawn, so clearing the extents
    // afterwards leaves the scratch clear (a clip to the extents themselves
    // would cost more than the fills).
    std::vector<juce::Rectangle<int>> runs;
    std::vector<juce::Rectangle<int>> extents;
    for (int r = 0; r < span.getHeight(); ++r)
    {
        const std::uint8_t* row = used.data() + static_cast<std::size_t>(r * columns);
        const std::size_t firstRun = runs.size();
        for (int c = 0; c < columns;)
        {
            if (row[c] == 0)
            {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && row[c] != 0)
                ++c;
            // Positions are relative to the span's corner: the flags 0 1 1 0 1 give one run of two
            // cells from column 1 and one of a single cell at column 4.
            runs.push_back({first * side, r * side, (c - first) * side, side});
        }
        if (runs.size() > firstRun)
            extents.push_back(runs[firstRun].getUnion(runs.back()));
    }

    // A slab of rows at a time: the scratch stays a strip however tall the
    // cable hangs.
    const int slabRows = std::min(span.getHeight(), kSlabRows);
    juce::Image& scratch = ScratchOfAtLeast(columns * side, slabRows * side);
    const juce::Point<int> origin = span.getPosition() * side;
    std::size_t run = 0;
    std::size_t extent = 0;
    for (int slabTop = 0; slabTop < span.getHeight() * side; slabTop += slabRows * side)
    {
        const int slabBottom = slabTop + slabRows * side;
        // Runs and extents are sorted by row, so the two indices only move forward. A slab without
        // used cells is skipped without calling draw.
        if (extent == extents.size() || extents[extent].getY() >= slabBottom)
            continue;
        {
            // The inner scope ends the Graphics before the pixels are read directly.
            juce::Graphics g(scratch);
            // The scratch can be larger than this cable needs; the clip keeps the drawing out of
            // the part that is not cleared afterwards.
            g.reduceClipRegion(0, 0, columns * side, slabRows * side);
            g.addTransform(juce::AffineTransform::scale(scale).translated(
                offset - (origin + juce::Point<int>(0, slabTop)).toFloat()));
            // Called once for each slab that has used cells, so the callback has to paint the same
            // picture every time.
            draw(g);
        }
        const juce::Image::BitmapData pixels(scratch, juce::Image::BitmapData::readWrite);
        // Runs are one cell high and slabs are whole rows of cells, so no run crosses a slab's
        // edge.
        for (; run < runs.size() && runs[run].getY() < slabBottom; ++run)
            TakePiece(pixels, runs[run].translated(0, -slabTop), origin + juce::Point<int>(0, slabTop));
        for (; extent < extents.size() && extents[extent].getY() < slabBottom; ++extent)
        {
            const juce::Rectangle<int> cleared = extents[extent].translated(0, -slabTop);
            const auto bytes = static_cast<std::size_t>(cleared.getWidth() * pixels.pixelStride);
            for (int y = cleared.getY(); y < cleared.getBottom(); ++y)
                std::memset(pixels.getPixelPointer(cleared.getX(), y), 0, bytes);
        }
    }
}

// Shrinks the run to its painted bounds before copying; a run with nothing painted adds no tile.
// The bounds start inside out, so left >= right at the end means that no pixel was found.
void CableTiles::TakePiece(const juce::Image::BitmapData& pixels, juce::Rectangle<int> run, juce::Point<int> origin)
{
    // The drawn pixels' bounds within the run.
    int left = run.getRight();
    int right = run.getX();
    int top = run.getBottom();
    int bottom = run.getY();
    for (int y = run.getY(); y < run.getBottom(); ++y)
    {
        // An ARGB pixel takes 32 bits, so one comparison with zero finds an untouched pixel.
        const auto* line = reinterpret_cast<const std::uint32_t*>(pixels.getPixelPointer(run.getX(), y));
        int x0 = 0;
        while (x0 < run.getWidth() && line[x0] == 0)
            ++x0;
        if (x0 == run.getWidth())
            continue;
        int x1 = run.getWidth() - 1;
        // Needs no bounds check: the pixel at x0 is known to be non-zero and stops the loop.
        while (line[x1] == 0)
            --x1;
        left = std::min(left, run.getX() + x0);
        right = std::max(right, run.getX() + x1 + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (left >= right)
        return;
    // Left uncleared because every line is overwritten in full just below.
    juce::Image piece(juce::Image::ARGB, right - left, bottom - top, false, juce::SoftwareImageType());
    const juce::Image::BitmapData target(piece, juce::Image::BitmapData::writeOnly);
    const auto bytes = static_cast<std::size_t>((right - left) * pixels.pixelStride);
    for (int y = top; y < bottom; ++y)
        std::memcpy(target.getLinePointer(y - top), pixels.getPixelPointer(left, y), bytes);
    mTiles.push_back({origin + juce::Point<int>(left, top), std::move(piece)});
}

void CableTiles::Draw(juce::Graphics& g) const
{
    if (mTiles.empty())
        return;
    const juce::Rectangle<float> clip = g.getClipBounds().toFloat();
    const juce::Graphics::ScopedSaveState state(g);
    // Images are drawn with the opacity of the current colour, so an opaque one is set.
    g.setColour(juce::Colours::black);
    // The pieces lie on whole physical pixels: a blit, never a resampling.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    // Tiles exist only after a render with a positive scale, so this cannot divide by zero.
    const float inverse = 1.0f / mScale;
    for (const Tile& tile : mTiles)
    {
        // Undoes the render's mapping: at scale 2 and offset 0.5, a tile at pixel 100 is placed at
        // 49.75, which the same scale and offset on the context bring back to 100.
        const juce::Point<float> origin = tile.mOrigin.toFloat() - mOffset;
        const juce::Rectangle<float> area = tile.mImage.getBounds().toFloat() + origin;
        if ((area * inverse).intersects(clip))
            g.drawImageTransformed(tile.mImage, juce::AffineTransform::translation(origin).scaled(inverse));
    }
}

void CableTiles::Clear()
{
    // Clearing alone would keep the vector's capacity, as Render does for its refill; here the
    // memory is to be given back as well.
    mTiles.clear();
    mTiles.shrink_to_fit();
}

std::size_t CableTiles::GetBytes() const
{
    // Counts four bytes for each pixel of the tiles; the shared scratch is not included.
    std::size_t bytes = 0;
    for (const Tile& tile : mTiles)
        bytes += static_cast<std::size_t>(tile.mImage.getWidth() * tile.mImage.getHeight()) * 4u;
    return bytes;
}

} // namespace Corvane::JuceCorvaneLib
