#pragma once

#include "jucecorvanelib/src/widgets/Button.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A preset button of the live playlist component: the song it belongs to
    and the entry's position in that song. Message thread. */
class PresetLiveComponent : public Button
{
public:
    PresetLiveComponent(const std::string& name, int songIndex, int presetIndex)
        : Button(name, true), mSongIndex(songIndex), mPresetIndex(presetIndex)
    {
    }

    int GetSongIndex() const { return mSongIndex; }
    int GetPresetIndex() const { return mPresetIndex; }
    /** The background the button shows without a highlight. */
    juce::Colour offBackground{0};
    juce::Colour highlightColour{0};
    juce::Colour hoverColour{0};
    bool backgroundApplied = false;

private:
    int mSongIndex;
    int mPresetIndex;
};

} // namespace Corvane::JuceCorvaneLib
