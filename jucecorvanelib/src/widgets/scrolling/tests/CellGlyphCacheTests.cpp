// The list's kept glyph arrangements: the pixels of the toolkit's own
// drawText, and no stale text once a cell's text, font or area changes.
#include "jucecorvanelib/src/widgets/scrolling/CellGlyphCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// One paint of the cell, with the arguments that both the cache and drawText receive.
struct Text
{
    std::string text;
    juce::Font font;
    juce::Rectangle<int> area;
    juce::Justification justification;
    bool ellipsis;
};

// Both ways of drawing start from the same opaque background and text colour, so blended glyph
// edges can be compared exactly. The 200 x 40 image holds each area used in the steps.
juce::Image Paint(const std::function<void(juce::Graphics&)>& draw)
{
    juce::Image image(juce::Image::ARGB, 200, 40, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colour(0xFF101418u));
    g.setColour(juce::Colours::lightgrey);
    draw(g);
    return image;
}

// Takes its bounds from the first image, so both must have the same size, as images from Paint do.
bool SamePixels(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST(CellGlyphCache, DrawsAsDrawTextAndFollowsEveryChangeOfTheCell)
{
    const juce::Font font("DejaVu Sans", 14.0f, juce::Font::plain);
    // The second step repeats the first to draw from a kept arrangement. The later ones change the
    // text, the font height, the area with the justification, the text with the width, and finally
    // the ellipsis flag alone.
    const Text steps[] = {
        {"Warm Bass", font, {10, 5, 120, 30}, juce::Justification::centredLeft, true},
        {"Warm Bass", font, {10, 5, 120, 30}, juce::Justification::centredLeft, true},
        {"Cold Lead", font, {10, 5, 120, 30}, juce::Justification::centredLeft, true},
        {"Cold Lead", font.withHeight(18.0f), {10, 5, 120, 30}, juce::Justification::centredLeft, true},
        {"Cold Lead", font, {40, 5, 120, 30}, juce::Justification::centredRight, true},
        {"A name far too long for the cell", font, {10, 5, 90, 30}, juce::Justification::centredLeft, true},
        {"A name far too long for the cell", font, {10, 5, 90, 30}, juce::Justification::centredLeft, false},
    };
    // Shared by the steps: a fresh cache for each would have no stale arrangement to draw by
    // mistake.
    CellGlyphCache cache;
    for (const Text& step : steps)
    {
        const juce::Image kept = Paint([&](juce::Graphics& g) {
            g.setFont(step.font);
            // Row 3, column 1 stays the same in each step, so a change has to be noticed from the
            // other arguments.
            cache.Draw(g, 3, 1, step.text, step.font, step.area, step.justification, step.ellipsis);
        });
        const juce::Image drawn = Paint([&](juce::Graphics& g) {
            g.setFont(step.font);
            g.drawText(juce::String(step.text), step.area, step.justification, step.ellipsis);
        });
        EXPECT_TRUE(SamePixels(kept, drawn)) << step.text << " at " << step.area.toString();
    }
    // Seven draws of one cell replace its entry instead of adding more.
    EXPECT_EQ(cache.Size(), 1u);
}

TEST(CellGlyphCache, KeepsOnlyTheRowsStillShownAndSkipsCellsOutsideTheClip)
{
    const juce::Font font("DejaVu Sans", 14.0f, juce::Font::plain);
    CellGlyphCache cache;
    juce::Image image(juce::Image::ARGB, 200, 40, true);
    juce::Graphics g(image);
    for (int row = 0; row < 4; ++row)
        cache.Draw(g, row, 0, "Row " + std::to_string(row), font, {0, 0, 100, 20}, juce::Justification::left, true);
    // Starts at y 400, outside the 40 px high image, so it leaves no entry; nor does the empty
    // text after it.
    cache.Draw(g, 9, 0, "Below", font, {0, 400, 100, 20}, juce::Justification::left, true);
    cache.Draw(g, 8, 0, "", font, {0, 0, 100, 20}, juce::Justification::left, true);
    EXPECT_EQ(cache.Size(), 4u);
    // Two of the rows 0 to 3 remain, so the two bounds cannot both be inclusive.
    cache.Keep(1, 3);
    EXPECT_EQ(cache.Size(), 2u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
