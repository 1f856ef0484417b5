/*
 * Paints a tag row in layers: the button's own drawing, then the colour dot, then in edit mode the
 * switch.
 */
#include "jucecorvanelib/src/UserPresets/TagDetailComponent.h"

#include "jucecorvanelib/src/PresetBrowser/MakeTagColourIcon.h"

namespace Corvane::JuceCorvaneLib
{

TagDetailComponent::TagDetailComponent(const std::string& componentName, const TagRow& row)
    : Button(componentName, true), tag(row)
{
    setTitle(juce::String::fromUTF8(tag.displayName.c_str()));
}

TagDetailComponent::~TagDetailComponent() = default;

void TagDetailComponent::Draw(juce::Graphics& g)
{
    Button::Draw(g);
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Without a tag colour the dot keeps the colour the graphics context already has.
    if (!tag.colour.empty())
        g.setColour(ParseTagColour(tag.colour));
    // Integer division: a height of 40 gives a 13 pixel dot starting 13 pixels down.
    const float c = static_cast<float>(getHeight() / 3);
    const float x = static_cast<float>(iconX);
    if (filled)
        g.fillEllipse(x, c, c, c);
    else
        g.drawEllipse(x, c, c, c, 1.0f);
    if (!editMode)
        return;
    const float knob = 0.47f * h - 2.0f * margin;
    g.setColour(tag.showInMenu ? switchColour : juce::Colour(kHiddenTrackColour));
    g.fillRoundedRectangle(0.8f * w, 0.3f * h, 0.12f * w, 0.47f * h, 0.25f * h);
    // At width 200, height 40 and margin 5 the track runs from 160 to 184 and the knob is 8.8
    // wide, at 170.2 when on and 165 when off.
    const float knobX = tag.showInMenu ? 0.8f * w + 0.12f * w - knob - margin : 0.8f * w + margin;
    g.setColour(juce::Colours::white);
    g.fillEllipse(knobX, 0.3f * h + margin, knob, knob);
}

} // namespace Corvane::JuceCorvaneLib
