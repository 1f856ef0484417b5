#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

/** The first component named `name` below `parent` in the toolkit's own
    tree, depth first; null when there is none. It also reaches what a
    scrolling container shows, which its owner's named children no longer
    list. */
inline juce::Component* FindDescendantNamed(juce::Component& parent, const juce::String& name)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (juce::Component* found = FindDescendantNamed(*child, name))
            return found;
    }
    return nullptr;
}

} // namespace Corvane::JuceCorvaneLib
