#pragma once

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A row of the tag list: a toggle button that draws the tag's colour dot
    (filled for the selected tag) and, in edit mode, its show-in-menu
    switch. The list sets the drawing fields on each layout.
    Message thread. */
class TagDetailComponent : public Button
{
public:
    static constexpr juce::uint32 kHiddenTrackColour = 0xFFC4C4C4u;

    TagDetailComponent(const std::string& componentName, const TagRow& row);
    ~TagDetailComponent() override;

    /** Throws CException "Attribute color malformed <text>" for a colour
        that does not parse. */
    void Draw(juce::Graphics& g) override;

    TagRow tag;
    float margin = 0.0f;
    bool filled = false;
    int iconX = 0;
    bool editMode = false;
    juce::Colour switchColour;
};

} // namespace Corvane::JuceCorvaneLib
