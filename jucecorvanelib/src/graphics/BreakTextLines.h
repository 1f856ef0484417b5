#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Splits the text into lines no wider than width, as measure gives the
    width of a piece: a line breaks only after a space or a path separator
    ("/" or "\") or at a line break of the text, never inside a word; a
    piece without such a place that is wider than the line keeps a line of
    its own. The spaces at a break are dropped. */
std::vector<juce::String> BreakTextLines(const juce::String& text, float width,
                                         const std::function<float(const juce::String&)>& measure);

} // namespace Corvane::JuceCorvaneLib
