#pragma once

#include "jucecorvanelib/src/Json/PlaylistRecords.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A preset row of the playlist editor: the entry's number, name and type
    in columns over the button's own drawing. Message thread. */
class PresetsDetailComponent : public Button
{
public:
    PresetsDetailComponent(const std::string& componentName, PlaylistPresetInfo preset, juce::Colour entryTextColour);
    ~PresetsDetailComponent() override;

    void Draw(juce::Graphics& g) override;

    const PlaylistPresetInfo& GetPreset() const { return mPreset; }
    juce::Colour GetEntryTextColour() const { return mEntryTextColour; }

private:
    PlaylistPresetInfo mPreset;
    juce::Colour mEntryTextColour;
};

} // namespace Corvane::JuceCorvaneLib
