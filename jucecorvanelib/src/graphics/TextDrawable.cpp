// The text drawable's values, its case conversion, justification parser and
// drawing.

#include "jucecorvanelib/src/graphics/TextDrawable.h"

#include "jucecorvanelib/src/graphics/DrawableXml.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// The size is scaled by the drawable that holds it, not by the one asked: 12 held by a drawable
// with view scale 2 gives 24 to those inheriting it. Without a holder, the default 14 at a top
// scale of 1.5 gives 21.
float TextDrawable::GetInheritedFontSize() const
{
    if (const TextDrawable* holder = FindHolder(*this, &TextDrawable::mFontSize))
        return *holder->mFontSize * holder->GetViewScale();
    return kDefaultFontSize * TopOfChain(*this).GetViewScale();
}

juce::Font TextDrawable::GetFont() const
{
    juce::Font font = GetInheritedFont();
    font.setHeight(GetInheritedFontSize());
    const float spacing = GetInheritedCharSpacing();
    // Zero spacing leaves the font's own kerning alone. Likewise, the underline below is only ever
    // switched on, so a font that is already underlined stays so.
    if (spacing != 0.0f)
        font.setExtraKerningFactor(spacing);
    if (GetInheritedUnderline())
        font.setUnderline(true);
    return font;
}

std::string TextDrawable::GetDisplayedText() const
{
    return ApplyCase(GetInheritedText(), GetInheritedCaseMode());
}

bool TextDrawable::HasNothingToDraw() const
{
    return GetInheritedText().empty() || GetInheritedFontSize() <= 0.0f || GetInheritedTextColour().getAlpha() == 0;
}

std::string TextDrawable::ApplyCase(std::string text, int mode)
{
    // The cast to unsigned char matters: the <cctype> functions have undefined behaviour for
    // negative values other than EOF, which a signed char can hold for non-ASCII bytes.
    const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    switch (mode)
    {
    case kUpperCase:
        std::transform(text.begin(), text.end(), text.begin(), upper);
        break;
    case kLowerCase:
        std::transform(text.begin(), text.end(), text.begin(), lower);
        break;
    case kTitleCase:
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            if (space(text[i]))
                continue;
            // A letter is raised only at the start or after whitespace, and the rest are lowered:
            // "hELLO a-b" becomes "Hello A-b".
            text[i] = i == 0 || space(text[i - 1]) ? upper(text[i]) : lower(text[i]);
        }
        break;
    default:
        break;
    }
    return text;
}

int TextDrawable::GetJustificationFromAttribute(std::string_view value, std::string_view drawableName)
{
    // A number is taken as ready-made flags, without a check on which bits it sets.
    if (const std::optional<long> number = DrawableXml::ParseInteger(value))
        return static_cast<int>(*number);

    const std::string suffix = std::string(drawableName) + ": \"" + std::string(value) + "\".";
    if (value.empty() || value.size() > 2)
        CORVANE_THROW("Bad justification type for drawable " + suffix);
    int flags = 0;
    bool horizontal = false;
    bool vertical = false;
    for (const char letter : value)
    {
        int flag = 0;
        bool isHorizontal = false;
        switch (std::tolower(static_cast<unsigned char>(letter)))
        {
        case 'l':
            flag = juce::Justification::left;
            isHorizontal = true;
            break;
        case 'r':
            flag = juce::Justification::right;
            isHorizontal = true;
            break;
        case 'j':
            flag = juce::Justification::horizontallyJustified;
            isHorizontal = true;
            break;
        case 't':
            flag = juce::Justification::top;
            break;
        case 'b':
            flag = juce::Justification::bottom;
            break;
        // "c" sets no flag and claims no axis; the defaults after the loop do the centring. So "c"
        // and "cc" both give 4 | 32 = 36, and "lc" gives 1 | 32 = 33, the same as "l".
        case 'c':
            continue;
        default:
            CORVANE_THROW("Unknown justification flag '" + std::string(1, letter) + "' for drawable " + suffix);
        }
        // Each axis accepts one letter, so "lt" gives 1 | 8 = 9, while "lr" and "tb" throw.
        bool& seen = isHorizontal ? horizontal : vertical;
        if (seen)
            CORVANE_THROW(std::string(isHorizontal ? "2 horizontal" : "2 vertical") +
                          " flags in justification type for drawable " + suffix);
        seen = true;
        flags |= flag;
    }
    if (!horizontal)
        flags |= juce::Justification::horizontallyCentred;
    if (!vertical)
        flags |= juce::Justification::verticallyCentred;
    return flags;
}

void TextDrawable::Draw(juce::Graphics& g)
{
    if (HasNothingToDraw())
        return;
    // Undoes the transforms and the colour when drawing ends, so the caller's graphics context is
    // left as it was.
    const juce::Graphics::ScopedSaveState state(g);
    const juce::Rectangle<float> area = GetTextArea();
    const float rotation = GetInheritedRotation();
    if (rotation != 0.0f)
    {
        const juce::Point<float> pivot =
            GetInheritedRotationStyle() == kAboutTopLeft ? area.getTopLeft() : area.getCentre();
        g.addTransform(juce::AffineTransform::rotation(rotation, pivot.x, pivot.y));
    }
    if (GetInheritedFlipHorizontally())
        g.addTransform(juce::AffineTransform(-1.0f, 0.0f, area.getWidth(), 0.0f, 1.0f, 0.0f));

    juce::GlyphArrangement glyphs;
    // The text goes in unconverted because ArrangeGlyphs applies the case mode itself.
    ArrangeGlyphs(glyphs, GetInheritedText(), true);
    const juce::Colour colour = GetInheritedTextColour();
    if (GetInheritedGlow())
    {
        juce::Path outline;
        glyphs.createPath(outline);
        // The glow uses about a tenth of the text's alpha: 255 gives 25.5, rounded to 26. Its
        // radius is half the truncated area height, so 21.7 gives 10. It is painted before the
        // glyphs so that the text lies on top.
        const int alpha = std::min(255, static_cast<int>(std::lround(colour.getAlpha() / 10.0)));
        const int radius = static_cast<int>(area.getHeight()) / 2;
        juce::DropShadow(colour.withAlpha(static_cast<juce::uint8>(alpha)), radius, {}).drawForPath(g, outline);
    }
    g.setColour(colour);
    glyphs.draw(g);
}

} // namespace Corvane::JuceCorvaneLib
