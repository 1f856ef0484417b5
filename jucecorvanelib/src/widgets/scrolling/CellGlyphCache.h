#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

/** The glyph arrangements of a list's visible cells, laid out as
    juce::Graphics::drawText lays them out, kept from one paint to the next:
    a repaint of unchanged rows draws its text without laying it out or
    looking it up in the toolkit's shared cache, which a screen of cells
    outgrows. Message thread only. */
class CellGlyphCache
{
public:
    /** Draws the text in the area as drawText(text, area, justification,
        ellipsis) would with the font. */
    void Draw(juce::Graphics& g, int row, int column, const std::string& text, const juce::Font& font,
              juce::Rectangle<int> area, juce::Justification justification, bool ellipsis);
    /** Forgets the cells of rows outside first..last − 1. */
    void Keep(int first, int last);
    void Clear() { mCells.clear(); }
    std::size_t Size() const { return mCells.size(); }

private:
    struct Cell
    {
        std::string text;
        juce::Font font;
        juce::Rectangle<int> area;
        int justification = 0;
        bool ellipsis = false;
        juce::GlyphArrangement glyphs;
    };

    std::unordered_map<std::uint64_t, Cell> mCells;
};

} // namespace Corvane::JuceCorvaneLib
