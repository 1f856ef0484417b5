#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

/** Copies of shared SVG drawables with their opaque black recoloured, one
    per (name, colour). The image manager's drawables are shared by every
    widget, so they are never recoloured in place. */
class TintedSvgCache
{
public:
    /** The copy of the named drawable recoloured from black to colour; null
        when the image manager has no drawable of that name. */
    juce::Drawable* Get(const std::string& name, juce::Colour colour);
    void Clear() { mCopies.clear(); }
    std::size_t Size() const { return mCopies.size(); }

private:
    /** Beyond this many copies the cache starts again (a widget cycles a
        few colours, never many). */
    static constexpr std::size_t kMaxCopies = 8;
    std::map<std::pair<std::string, juce::uint32>, std::unique_ptr<juce::Drawable>> mCopies;
};

} // namespace Corvane::JuceCorvaneLib
