#pragma once

#include <string>

namespace juce
{
class Component;
}

namespace Corvane::WrapperLib
{

/** Moves a part instrument's toolbar into the place the main GUI keeps for it. */
class ToolbarPlacement
{
public:
    /** The toolbar is narrowed to its named children, right-aligned in the
        place with a margin of a quarter of its height and centred
        vertically, then shown in it. False (logged with the prefix, e.g.
        "Error when loading specific toolbar - w:") when it is wider than the
        place; it is placed all the same. */
    static bool Place(juce::Component& toolbar, juce::Component& place, const std::string& errorPrefix);
};

} // namespace Corvane::WrapperLib
