/*
 * Paints a tool's cursor picture into a fresh transparent image, keeping no state between calls.
 * Make first tries the brand font and asks HasGlyph about the character. When the look and feel
 * has no brand font, fetching it throws, or the glyph is missing, control falls through to the
 * hand-drawn shapes.
 */
#include "jucecorvanelib/src/widgets/MsegCursorImages.h"

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

bool MsegCursorImages::HasGlyph(const juce::Font& font, juce::juce_wchar character)
{
    juce::Typeface::Ptr typeface = font.getTypefacePtr();
    if (typeface == nullptr)
        return false;
    // A missing character is drawn with the font's "no glyph" shape, the one
    // a character no font has gets too.
    const auto outlineOf = [&](juce::juce_wchar c) {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
        juce::Path outline;
        // A character that does not map to exactly one glyph keeps an empty outline and so counts
        // as missing, as does a blank one such as a space.
        if (glyphs.size() == 1)
            typeface->getOutlineForGlyph(glyphs[0], outline);
        return outline;
    };
    const juce::Path outline = outlineOf(character);
    return !outline.isEmpty() && outline != outlineOf(static_cast<juce::juce_wchar>(0x10FFFD));
}

juce::Image MsegCursorImages::Make(Kind kind, juce::Colour colour, juce::LookAndFeel& lookAndFeel)
{
    juce::Image image(juce::Image::ARGB, kSize, kSize, true);
    juce::Graphics g(image);
    // Full opacity is forced, so a translucent colour still gives a solid cursor.
    const juce::Colour opaque = colour.withAlpha(1.0f);
    g.setColour(opaque);
    const juce::juce_wchar character = kind == kDrawing ? kDrawingGlyph : kSelectionGlyph;

    if (auto* base = dynamic_cast<BaseLookAndFeel*>(&lookAndFeel))
    {
        try
        {
            juce::Font font = base->GetBrandFont();
            if (HasGlyph(font, character))
            {
                // The factor converts a font height to points, so dividing by it makes the point
                // size equal kSize: with a factor of 0.8 the height is 37.5, which is 30 points.
                font.setHeight(static_cast<float>(kSize) / font.getTypefacePtr()->getHeightToPointsFactor());
                g.setFont(font);
                juce::GlyphArrangement glyphs;
                glyphs.addLineOfText(font, juce::String::charToString(character), 0.0f, static_cast<float>(kSize));
                glyphs.draw(g);
                return image;
            }
        }
        catch (const CException&)
        {
            // The drawn picture below serves.
        }
    }

    const float s = static_cast<float>(kSize);
    if (kind == kDrawing)
    {
        // A pencil from the top right down to its tip at the bottom left.
        juce::Path pencil;
        // With s = 30 the tip lies at (0, 29), the bottom-left pixel where the hot spot belongs.
        pencil.startNewSubPath(0.0f, s - 1.0f);
        pencil.lineTo(3.0f, s - 9.0f);
        pencil.lineTo(s - 8.0f, 2.0f);
        pencil.lineTo(s - 2.0f, 8.0f);
        pencil.lineTo(9.0f, s - 4.0f);
        pencil.closeSubPath();
        g.fillPath(pencil);
        g.setColour(opaque.contrasting(0.6f));
        g.drawLine(3.0f, s - 9.0f, 9.0f, s - 4.0f, 1.5f);
    }
    else
    {
        juce::Path square;
        square.addRectangle(1.0f, 1.0f, s - 2.0f, s - 2.0f);
        juce::Path dashed;
        const float dashes[] = {4.0f, 3.0f};
        juce::PathStrokeType(2.0f).createDashedStroke(dashed, square, dashes, 2);
        g.fillPath(dashed);
    }
    return image;
}

} // namespace Corvane::JuceCorvaneLib
