#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A button's state images, click behaviour, per-state colours and texts
    as read from its node. Transparent white means "not set". */
struct ToggleAttributes
{
    std::string imageOn;
    std::string imageHoverOn;
    std::string imageOff;
    std::string imageDisable;
    std::string imageHoverOff;
    bool toggleable = true;
    bool triggerOnMouseDown = false;
    bool rightClickOnly = false;
    bool leftClickOnly = false;
    juce::Colour textActive{0x00FFFFFFu};
    juce::Colour textHover{0x00FFFFFFu};
    juce::Colour textHoverActive{0x00FFFFFFu};
    juce::Colour backgroundActive{0x00FFFFFFu};
    juce::Colour borderActive{0x00FFFFFFu};
    juce::Colour borderHover{0x00FFFFFFu};
    juce::Colour borderHoverActive{0x00FFFFFFu};
    juce::Colour hoverActive{0x00FFFFFFu};
    std::string activeText;
    std::string activeIconText;
    std::string hoverText;
    bool textGlowActive = false;
    /** Per effect: (enabled when off, enabled when on). */
    std::vector<std::pair<bool, bool>> effectStates;
};

} // namespace Corvane::JuceCorvaneLib
