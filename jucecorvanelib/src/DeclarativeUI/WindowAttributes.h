#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The style of a window's title bar and close button, with the defaults
    windows start from; colours come from the look and feel's palette. */
struct WindowAttributes
{
    WindowAttributes();

    std::string title;
    int titleHeight = 26;
    bool showCloseButton = true;
    juce::Colour titleBackgroundColour;
    juce::Colour titleTextColour;
    juce::Colour closeButtonHoverColour{0x00FFFFFFu};
    juce::Colour titleSeparatorColour;
    double titleTextX = -1.0;
    int closeButtonSize = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
