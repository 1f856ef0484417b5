#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The size limits a resize corner applies to its parent, with an optional
    aspect ratio, and the screen room below the parent. */
struct CornerSizeLimits
{
    static constexpr int kUnlimited = 0x3FFFFFFF;
    /** The display areas of the desktop; injected because a virtual server
        may list none. */
    using DisplayAreas = std::function<std::vector<juce::Rectangle<int>>()>;

    int minWidth = 0;
    int maxWidth = kUnlimited;
    int minHeight = 0;
    int maxHeight = kUnlimited;
    double aspect = 0.0; ///< width / height; 0 or less is free

    /** The bounds within the limits, at their x and y; the ratio is kept
        along the side the current bounds favour. */
    juce::Rectangle<int> Constrain(juce::Rectangle<int> bounds, juce::Rectangle<int> current) const;

    /** Bottom of the union of the areas minus the top on screen; 0 without areas. */
    static int AvailableHeight(const std::vector<juce::Rectangle<int>>& areas, int topOnScreen);
    /** The desktop's user areas, as the toolkit lists them. */
    static std::vector<juce::Rectangle<int>> DesktopAreas();
};

} // namespace Corvane::JuceCorvaneLib
