/*
 * Wraps text in two stages: Pieces cuts it at its own line breaks and after each space, tab or
 * slash, then BreakTextLines joins the pieces greedily for as long as the measured line fits.
 */
#include "jucecorvanelib/src/graphics/BreakTextLines.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool EndsAPiece(juce::juce_wchar c)
{
    return c == ' ' || c == '\t' || c == '/' || c == '\\';
}

/** The text's own lines, each cut into pieces that end where a line may break. */
std::vector<std::vector<juce::String>> Pieces(const juce::String& text)
{
    // Starting with one line and always pushing the last piece gives even an empty text one line
    // with one empty piece.
    std::vector<std::vector<juce::String>> lines(1);
    juce::String piece;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const juce::juce_wchar c = p.getAndAdvance();
        if (c == '\r' || c == '\n')
        {
            // A carriage return followed by a line feed counts as one break.
            if (c == '\r' && *p == '\n')
                ++p;
            lines.back().push_back(piece);
            piece.clear();
            lines.emplace_back();
            continue;
        }
        piece += juce::String::charToString(c);
        if (EndsAPiece(c))
        {
            lines.back().push_back(piece);
            piece.clear();
        }
    }
    lines.back().push_back(piece);
    return lines;
}
} // namespace

std::vector<juce::String> BreakTextLines(const juce::String& text, float width,
                                         const std::function<float(const juce::String&)>& measure)
{
    std::vector<juce::String> lines;
    for (const std::vector<juce::String>& pieces : Pieces(text))
    {
        juce::String line;
        for (const juce::String& piece : pieces)
        {
            const juce::String longer = line + piece;
            // Spaces at the end do not count towards the width, and a blank line takes any piece,
            // however wide. With one unit per character and width 5, "ab cd ef" becomes "ab cd"
            // and "ef".
            if (line.trim().isEmpty() || measure(longer.trimEnd()) <= width)
            {
                line = longer;
                continue;
            }
            lines.push_back(line.trimEnd());
            line = piece.trimStart();
        }
        lines.push_back(line.trimEnd());
    }
    // A text that ends with a line break has no empty line after it.
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

} // namespace Corvane::JuceCorvaneLib
