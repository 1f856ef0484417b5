#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

/** Visible with every ancestor visible. Unlike the toolkit's isShowing it
    needs no window, so a tree built off screen repaints the same way. */
inline bool IsShownWithAncestors(const juce::Component& component)
{
    for (const juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

} // namespace Corvane::JuceCorvaneLib
