/*
 * Keeps the palette as a map from name to colour, filled once by the constructor and afterwards
 * changed only in its values. Reading and writing treat an unknown name differently: a read logs
 * an error and still returns a usable colour, while a write throws.
 */
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

// This list fixes the set of valid names, so a new palette colour has to be added here before
// SetColour accepts it. Entries starting with 0x00 are fully transparent.
ZColour::ZColour()
    : mColours{
          {"combobox-text", juce::Colour(0xFFFFFFFFu)},
          {"combobox-bg", juce::Colour(0xFF050505u)},
          {"popupmenu-bg", juce::Colour(0xFF2E3033u)},
          {"popupmenu-active-bg", juce::Colour(0xFF1B1C1Fu)},
          {"popupmenu-text", juce::Colour(0xFFF0F0F0u)},
          {"popupmenu-active-text", juce::Colour(0xFFFFFFFFu)},
          {"popupmenu-separator-color", juce::Colour(0xFFF0F0F0u)},
          {"popupmenu-header-color", juce::Colour(0xFFF0F0F0u)},
          {"scrollbar-bg", juce::Colour(0x00FFFFFFu)},
          {"scrollbar-thumb", juce::Colour(0xFF878584u)},
          {"label-passive", juce::Colour(0xFF7AACDEu)},
          {"label-active-blue", juce::Colour(0xFFBFDFFFu)},
          {"label-active-orange", juce::Colour(0xFFFF9900u)},
          {"bg-darkblue", juce::Colour(0xFF0F1D2Au)},
          {"flint-darkgrey", juce::Colour(0xFF1A1A1Au)},
          {"flint-grey", juce::Colour(0xFFD1D1D1u)},
          {"flint-blue", juce::Colour(0xFF008FF7u)},
          {"sc-default-text", juce::Colour(0xFF000000u)},
          {"sc-hover", juce::Colour(0x00FFFFFFu)},
          {"window-bg", juce::Colour(0xFF27272Du)},
          {"window-title-text", juce::Colour(0xFFB3B3B3u)},
          {"window-title-text-inactive", juce::Colour(0xFFB3B3B3u)},
          {"window-title-bg", juce::Colour(0xFF111015u)},
      }
{
}

ZColour::~ZColour() = default;

juce::Colour ZColour::GetColour(std::string_view name) const
{
    // The map's std::less<> comparator lets the string_view be looked up without building a
    // std::string.
    const auto found = mColours.find(name);
    if (found != mColours.end())
        return found->second;
    CLOG_LOCATED("gui", CLog::kError, "Colour ", name, " not found.");
    return juce::Colour(0xFFFF0000u);
}

void ZColour::SetColour(std::string_view name, juce::Colour colour)
{
    // Uses find rather than operator[], which would insert the unknown name.
    const auto found = mColours.find(name);
    if (found == mColours.end())
        CORVANE_THROW("Colour " + std::string(name) + " not defined.");
    found->second = colour;
}

} // namespace Corvane::JuceCorvaneLib
