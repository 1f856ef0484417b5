#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** The look of the sound-designer panels: white scrollbars with a black
    slot, flat buttons rounded only on their free side when joined, and the
    issue groups' disclosure triangle as toggle. Each panel owns one. It
    stands on the toolkit's version-3 look, as the editor's looks do, which
    keeps the sound-designer library free of the editor's GUI library. */
class SDLookAndFeel : public juce::LookAndFeel_V3
{
public:
    SDLookAndFeel() = default;

    /** The button's fill before the pressed or hovered overlay. */
    static juce::Colour ButtonBaseColour(juce::Colour colour, bool focused, bool enabled);

    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE(SDLookAndFeel)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
