/*
 * Fits a proposed rectangle into width and height limits and, when an aspect ratio is set, derives
 * one side from the other. It also measures how much desktop height lies below a given screen
 * position. The measuring works on a list of areas passed in, so it can run on areas from
 * DesktopAreas or from another source.
 */
#include "jucecorvanelib/src/widgets/editors/CornerSizeLimits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

juce::Rectangle<int> CornerSizeLimits::Constrain(juce::Rectangle<int> bounds, juce::Rectangle<int> current) const
{
    // The upper bound is raised to the minimum because std::clamp needs low <= high; with crossed
    // limits the minimum wins.
    int w = std::clamp(bounds.getWidth(), minWidth, std::max(minWidth, maxWidth));
    int h = std::clamp(bounds.getHeight(), minHeight, std::max(minHeight, maxHeight));
    if (w >= 1 && h >= 1 && aspect > 0.0)
    {
        const double currentRatio =
            current.getHeight() < 1 ? 0.0
                                    : std::abs(static_cast<double>(current.getWidth()) / current.getHeight());
        // With aspect 2 and current 400x200, a proposed 300x200 has ratio 1.5, so the height leads
        // and w becomes 400. A proposed 500x200 has ratio 2.5, so the width leads and h becomes
        // 250.
        if (currentRatio > std::abs(static_cast<double>(w) / h))
        {
            w = static_cast<int>(h * aspect);
            if (w < minWidth || w > maxWidth)
            {
                w = std::clamp(w, minWidth, std::max(minWidth, maxWidth));
                h = static_cast<int>(w / aspect + 0.5);
            }
        }
        else
        {
            h = static_cast<int>(w / aspect);
            if (h < minHeight || h > maxHeight)
            {
                h = std::clamp(h, minHeight, std::max(minHeight, maxHeight));
                w = static_cast<int>(h * aspect + 0.5);
            }
        }
    }
    return {bounds.getX(), bounds.getY(), w, h};
}

int CornerSizeLimits::AvailableHeight(const std::vector<juce::Rectangle<int>>& areas, int topOnScreen)
{
    if (areas.empty())
        return 0;
    juce::Rectangle<int> all = areas.front();
    for (const auto& area : areas)
        all = all.getUnion(area);
    return all.getBottom() - topOnScreen;
}

std::vector<juce::Rectangle<int>> CornerSizeLimits::DesktopAreas()
{
    std::vector<juce::Rectangle<int>> areas;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        areas.push_back(display.userArea);
    return areas;
}

} // namespace Corvane::JuceCorvaneLib
