#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

/** The pictures of the envelope drawing tools' mouse cursors: a glyph of
    the brand font in the cursor colour, or, where the font lacks it, a
    pencil or a dashed selection square drawn here. Message thread only. */
class MsegCursorImages
{
public:
    enum Kind : int
    {
        kDrawing,
        kSelection
    };
    static constexpr int kSize = 30;
    static constexpr juce::juce_wchar kDrawingGlyph = 0xE9FE;
    static constexpr juce::juce_wchar kSelectionGlyph = 0xE9F1;

    /** A kSize × kSize ARGB image; the hot spot belongs at its bottom-left pixel. */
    static juce::Image Make(Kind kind, juce::Colour colour, juce::LookAndFeel& lookAndFeel);
    /** Whether the font has a glyph of its own for the character. */
    static bool HasGlyph(const juce::Font& font, juce::juce_wchar character);
};

} // namespace Corvane::JuceCorvaneLib
