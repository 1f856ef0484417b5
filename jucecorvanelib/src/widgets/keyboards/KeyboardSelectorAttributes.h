#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{
struct NodeReader;

/** What a "keyboardselector" element declares about its keys and colours. */
struct KeyboardSelectorAttributes
{
    std::uint8_t nbKeys = 0;
    std::uint8_t firstKey = 0;
    float blackHeight = 0.5f;
    float blackWidth = 0.7f;
    std::uint8_t blackHeightReduction = 1;
    bool fillBlackNotes = true;
    bool blackActiveContour = true;
    juce::Colour whiteInactive;
    juce::Colour whiteActive;
    juce::Colour blackInactive;
    juce::Colour blackActive;
    juce::Colour whitePressedInactive;
    juce::Colour whitePressedActive;
    juce::Colour blackPressedInactive;
    juce::Colour blackPressedActive;
    juce::Colour rootInactive;
    juce::Colour rootActive;
    /** 0 draws no C borders. */
    juce::Colour cBorder{0u};
    juce::Colour fading{0x00FFFFFFu};
    juce::Colour fadingBar{0x00FFFFFFu};
    bool realKeyboard = false;
    bool hideWhenWholeRangeAvailable = false;
    bool mouseInteraction = true;
    bool constantSpacedNotes = false;

    /** Throws CException for a missing colour, a value out of its range, a
        black first or last key, or keys beyond note 127. */
    static KeyboardSelectorAttributes Read(const NodeReader& reader, const std::string& name);

    int LastKey() const { return firstKey + nbKeys - 1; }
};

} // namespace Corvane::JuceCorvaneLib
