/*
 * Keeps one laid-out text per row and column and repeats the layout only when an input to it has
 * changed; Keep then bounds the cache to a range of rows.
 */
#include "jucecorvanelib/src/widgets/scrolling/CellGlyphCache.h"

namespace Corvane::JuceCorvaneLib
{

void CellGlyphCache::Draw(juce::Graphics& g, int row, int column, const std::string& text, const juce::Font& font,
                          juce::Rectangle<int> area, juce::Justification justification, bool ellipsis)
{
    if (text.empty() || !g.clipRegionIntersects(area))
        return;
    // Row 2, column 5 gives 0x0000000200000005. Going through 32 unsigned bits stops a negative
    // column from spilling into the row's half.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(column);
    Cell& cell = mCells[key];
    // No glyphs marks a new cell. Colour is not compared, since drawing takes it from g.
    if (cell.glyphs.getNumGlyphs() == 0 || cell.text != text || cell.area != area ||
        cell.justification != justification.getFlags() || cell.ellipsis != ellipsis || !(cell.font == font))
    {
        cell.text = text;
        cell.font = font;
        cell.area = area;
        cell.justification = justification.getFlags();
        cell.ellipsis = ellipsis;
        // The layout of drawText, so the pixels are the same.
        const juce::Rectangle<float> box = area.toFloat();
        cell.glyphs.clear();
        cell.glyphs.addCurtailedLineOfText(font, juce::String(juce::CharPointer_UTF8(text.c_str())), 0.0f, 0.0f,
                                           box.getWidth(), ellipsis);
        cell.glyphs.justifyGlyphs(0, cell.glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(),
                                  box.getHeight(), justification);
    }
    cell.glyphs.draw(g, {});
}

void CellGlyphCache::Keep(int first, int last)
{
    for (auto it = mCells.begin(); it != mCells.end();)
    {
        const int row = static_cast<int>(static_cast<std::uint32_t>(it->first >> 32));
        // The last row is excluded, and erase returns the next valid iterator.
        it = row < first || row >= last ? mCells.erase(it) : std::next(it);
    }
}

} // namespace Corvane::JuceCorvaneLib
