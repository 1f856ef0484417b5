/*
 * Finds the screen area under a point by scanning the desktop's displays, with one shared pointer
 * through which Install swaps the lookup that later calls of Get return.
 */
#include "jucecorvanelib/src/widgets/rulers/RulerDisplays.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
const RulerDisplays*& Installed()
{
    static const RulerDisplays* displays = nullptr;
    return displays;
}
} // namespace

std::optional<juce::Rectangle<int>> RulerDisplays::FindDisplay(juce::Point<int> screenPoint) const
{
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.totalArea.contains(screenPoint))
            return display.totalArea;
    return std::nullopt;
}

const RulerDisplays& RulerDisplays::Get()
{
    // Answers whenever the pointer is null, so Get always has an object to refer to.
    static const RulerDisplays desktop;
    const RulerDisplays* installed = Installed();
    return installed != nullptr ? *installed : desktop;
}

void RulerDisplays::Install(const RulerDisplays* displays)
{
    // Only the address is kept, so the object must outlive its installation.
    Installed() = displays;
}

} // namespace Corvane::JuceCorvaneLib
