// Text layout of the text drawable: one line, several lines with an
// ellipsis, or fitted into a number of lines.

#include "jucecorvanelib/src/graphics/TextDrawable.h"

#include "jucecorvanelib/src/graphics/BreakTextLines.h"

#include <cmath>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The first two bound the heights computed while shrinking text. The other two drive the fitted
// layout, which lowers the font in steps of 0.1 and takes no further step once the height is 8 or
// less.
constexpr float kMinFontHeight = 0.1f;
constexpr float kMaxFontHeight = 10000.0f;
constexpr float kFittedShrinkStep = 0.1f;
constexpr float kFittedMinHeight = 8.0f;

/** The index of the first glyph to drop so that "..." fits after the kept
    ones, or -1 when no ellipsis is to be placed. overflow is the first glyph
    below the area. */
int FindEllipsisCut(juce::GlyphArrangement& arrangement, int overflow, float maxRight)
{
    int keep = -1;
    // maxRight already has the ellipsis width taken off, so if the last glyph that fits ends
    // before it, nothing more than the overflow has to go.
    if (arrangement.getGlyph(overflow - 1).getRight() < maxRight)
    {
        keep = overflow;
    }
    else
    {
        // Otherwise the cut moves back to a whitespace glyph that ends early enough. That glyph is
        // dropped too, so the dots follow the word directly. The search may run back into earlier
        // lines, and the ellipsis then lands there.
        for (int i = overflow - 1; i >= 0; --i)
        {
            const juce::PositionedGlyph& glyph = arrangement.getGlyph(i);
            if (glyph.isWhitespace() && glyph.getRight() < maxRight)
            {
                keep = i;
                break;
            }
        }
    }
    // A cut that would keep one glyph or none is refused, and the text then stays uncut.
    return keep <= 1 ? -1 : keep;
}
} // namespace

// Callers pass text in its original case, since the conversion happens here. Glyphs are laid out
// in the coordinates of the text area, the fitted mode ignores the ellipsis, and an unknown mode
// falls back to a single line.
void TextDrawable::ArrangeGlyphs(juce::GlyphArrangement& glyphs, const std::string& text, bool ellipsisAllowed) const
{
    const juce::Font font = GetFont();
    const juce::Rectangle<float> area = GetTextArea();
    const bool ellipsis = ellipsisAllowed && GetInheritedEllipsize();
    const juce::String displayed(ApplyCase(text, GetInheritedCaseMode()));
    switch (GetInheritedLayoutMode())
    {
    case kMultiLine:
        ArrangeMultiLine(glyphs, font, displayed, area, ellipsis);
        break;
    case kFitted:
        ArrangeFitted(glyphs, font, displayed, area);
        break;
    default:
        ArrangeSingleLine(glyphs, font, displayed, area, ellipsis);
        break;
    }
}

juce::Rectangle<float> TextDrawable::GetTextBounds(const std::string& text, bool ellipsisAllowed) const
{
    if (text.empty())
        return {};
    juce::GlyphArrangement glyphs;
    ArrangeGlyphs(glyphs, text, ellipsisAllowed);
    // The range 0, -1 covers the whole arrangement, and true counts whitespace glyphs in the box.
    return glyphs.getBoundingBox(0, -1, true);
}

void TextDrawable::ArrangeSingleLine(juce::GlyphArrangement& glyphs, juce::Font font, const juce::String& text,
                                     juce::Rectangle<float> area, bool ellipsis) const
{
    if (GetInheritedAutoReduceFontSize())
    {
        const float width = font.getStringWidthFloat(text);
        // Scales the height by the ratio of widths: height 20 with text 200 wide in an area of 150
        // becomes 15. The font is a by-value copy, so the reduction stays local.
        if (width > area.getWidth())
            font.setHeight(juce::jlimit(kMinFontHeight, kMaxFontHeight, font.getHeight() * area.getWidth() / width));
    }
    if (ellipsis)
        glyphs.addCurtailedLineOfText(font, text, 0.0f, 0.0f, area.getWidth(), true);
    else
        glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    // The line was laid out at the origin; this step moves it into the area.
    glyphs.justifyGlyphs(0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                         juce::Justification(GetInheritedJustification()));
}

void TextDrawable::ArrangeMultiLine(juce::GlyphArrangement& glyphs, const juce::Font& font, const juce::String& text,
                                    juce::Rectangle<float> area, bool ellipsis) const
{
    const juce::Justification justification(GetInheritedJustification());
    // The first baseline is put at y = 0 for now, because the vertical position depends on the
    // final block height, known only after the ellipsis cut.
    glyphs.addJustifiedText(font, text, area.getX(), 0.0f, area.getWidth(),
                            justification.getOnlyHorizontalFlags());

    if (ellipsis && glyphs.getNumGlyphs() > 0)
    {
        // Measured from the top of the first glyph, as the block is not in place yet: a top of -12
        // and an area height of 40 give a limit of 28.
        const float limit = glyphs.getGlyph(0).getTop() + area.getHeight();
        int overflow = -1;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            if (glyphs.getGlyph(i).getBottom() > limit)
            {
                overflow = i;
                break;
            }
        }
        // -1 means that everything fits, and 0 that not even the first glyph does, which leaves
        // nothing to put the dots after.
        if (overflow > 0)
        {
            const float ellipsisWidth = std::ceil(font.getStringWidthFloat("..."));
            const int keep = FindEllipsisCut(glyphs, overflow, area.getRight() - ellipsisWidth);
            if (keep > 0)
            {
                // Copied by value, because removing and adding glyphs changes the storage that a
                // reference would point into.
                const juce::PositionedGlyph last = glyphs.getGlyph(keep - 1);
                glyphs.removeRangeOfGlyphs(keep, -1);
                glyphs.addLineOfText(font, "...", last.getRight(), last.getBaselineY());
            }
        }
    }

    juce::Rectangle<float> box;
    bool first = true;
    for (const juce::PositionedGlyph& glyph : glyphs)
    {
        if (glyph.getBounds().getWidth() <= 0.0f)
            continue;
        // The box starts from the first glyph with a width, so the empty rectangle at the origin
        // does not enter the union.
        box = first ? glyph.getBounds() : box.getUnion(glyph.getBounds());
        first = false;
    }
    // With the area at y = 10, height 40, and a box from -12 of height 30, top alignment shifts by
    // 22 and centring by 22 + 5 = 27.
    float shift = area.getY() - box.getY();
    if (justification.testFlags(juce::Justification::bottom))
        shift += area.getHeight() - box.getHeight();
    else if (justification.testFlags(juce::Justification::verticallyCentred))
        shift += (area.getHeight() - box.getHeight()) / 2.0f;
    glyphs.moveRangeOfGlyphs(0, -1, 0.0f, shift);
}

void TextDrawable::ArrangeFitted(juce::GlyphArrangement& glyphs, juce::Font font, const juce::String& text,
                                 juce::Rectangle<float> area) const
{
    const juce::Justification justification(GetInheritedJustification());
    const int maxLines = GetInheritedFittedMaxLines();
    const float minScale = GetInheritedFittedMinHorizontalScale();
    // A scale that is not above 0 means the toolkit's own minimum, so this estimate has a usable
    // factor.
    const float narrowest = minScale > 0.0f ? minScale : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    // Text 110 wide at a narrowest scale of 0.7 needs 77 and so counts as one line in a width of
    // 100. Text containing a line break takes the path below even when maxLines is 1.
    const bool oneLine = !text.containsAnyOf("\r\n") &&
                         (maxLines <= 1 || font.getStringWidthFloat(text.trim()) * narrowest < area.getWidth());
    if (oneLine)
    {
        glyphs.addFittedText(font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification,
                             maxLines, minScale);
        return;
    }
    // The toolkit's own breaking cuts a long word (a path) anywhere: the
    // lines break at spaces and path separators only.
    const auto breakLines = [&] {
        // The font is captured by reference, so each call measures with the height reached so far.
        return BreakTextLines(text.trim(), area.getWidth(),
                              [&](const juce::String& piece) { return font.getStringWidthFloat(piece); });
    };
    std::vector<juce::String> lines = breakLines();
    const auto tooMany = [&] {
        return static_cast<int>(lines.size()) > maxLines ||
               static_cast<float>(lines.size()) * font.getHeight() > area.getHeight();
    };
    // Smaller text can need fewer lines, hence the new break after each step. Three lines at 14
    // need 42; in an area 40 high, if they stay three, shrinking stops at about 13.3. At the
    // minimum height the loop ends even if there are still too many lines, and they are all laid
    // out.
    while (tooMany() && font.getHeight() > kFittedMinHeight)
    {
        font.setHeight(juce::jlimit(kMinFontHeight, kMaxFontHeight, font.getHeight() - kFittedShrinkStep));
        lines = breakLines();
    }
    const float lineHeight = font.getHeight();
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Two lines of 14 centred in a height of 40 start 6 below the area's top. A block taller than
    // the area starts above it when centred or bottom-aligned.
    float top = area.getY();
    if (justification.testFlags(juce::Justification::bottom))
        top += area.getHeight() - blockHeight;
    else if (!justification.testFlags(juce::Justification::top))
        top += (area.getHeight() - blockHeight) / 2.0f;
    // The block is already placed vertically, so each line is just centred within its own strip.
    const juce::Justification eachLine(justification.getOnlyHorizontalFlags() |
                                       juce::Justification::verticallyCentred);
    for (const juce::String& line : lines)
    {
        // Marks where this line's glyphs begin, so that stretching and justifying leave earlier
        // lines alone. An empty line adds no glyphs but still moves top down.
        const int first = glyphs.getNumGlyphs();
        glyphs.addLineOfText(font, line, area.getX(), top + font.getAscent());
        const int count = glyphs.getNumGlyphs() - first;
        if (count > 0)
        {
            // A piece wider than the line is narrowed, never cut.
            const float lineWidth = glyphs.getGlyph(first + count - 1).getRight() - glyphs.getGlyph(first).getLeft();
            if (lineWidth > area.getWidth() && lineWidth > 0.0f)
                glyphs.stretchRangeOfGlyphs(first, count, area.getWidth() / lineWidth);
            // Done after the narrowing, so that alignment works with the final width.
            glyphs.justifyGlyphs(first, count, area.getX(), top, area.getWidth(), lineHeight, eachLine);
        }
        top += lineHeight;
    }
}

} // namespace Corvane::JuceCorvaneLib
