/*
 * Draws a playlist entry as a button with three text columns: its number, the preset's name and
 * its type. Button::Draw runs first and the texts go on top of it, with font, justification and
 * left margin taken from the button's current text drawable.
 */
#include "jucecorvanelib/src/UserPresets/PresetsDetailComponent.h"

#include <utility>

namespace Corvane::JuceCorvaneLib
{

PresetsDetailComponent::PresetsDetailComponent(const std::string& componentName, PlaylistPresetInfo preset,
                                               juce::Colour entryTextColour)
    : Button(componentName, true), mPreset(std::move(preset)), mEntryTextColour(entryTextColour)
{
    // The columns are drawn here, not by the button's text.
    SetTextDisplay(false);
}

PresetsDetailComponent::~PresetsDetailComponent() = default;

void PresetsDetailComponent::Draw(juce::Graphics& g)
{
    Button::Draw(g);
    const TextDrawable& text = GetCurrentDrawable().GetTextDrawable();
    const juce::Font font = text.GetFont();
    // Zero means that no justification was set, and the texts are then centred.
    const int justificationFlags = text.GetInheritedJustification();
    const juce::Justification justification(justificationFlags != 0 ? justificationFlags
                                                                    : juce::Justification::centred);
    const float margin = text.GetDrawingBounds().getX();
    const float scale = GetScale();
    // Room for four digits plus a scaled gap, so names line up whatever the number.
    const float number = font.getStringWidthFloat("9999") + 20.0f * scale;
    // With a width of 320 and a margin of 10, a third is 100; if the number column takes 50, the
    // name starts at 60 and the type at 160.
    const float third = (static_cast<float>(getWidth()) - 2.0f * margin) / 3.0f;
    const float h = static_cast<float>(getHeight());
    g.setFont(font);
    g.setColour(mEntryTextColour);
    // Positions count from 0 but are shown from 1.
    g.drawText(juce::String(mPreset.idx + 1), juce::Rectangle<float>(margin, 0.0f, number, h), justification, true);
    g.setColour(text.GetInheritedTextColour());
    g.drawText(juce::String::fromUTF8(mPreset.presetName.c_str()),
               juce::Rectangle<float>(margin + number, 0.0f, third, h), justification, true);
    g.setColour(mEntryTextColour);
    g.drawText(juce::String::fromUTF8(mPreset.type.c_str()),
               juce::Rectangle<float>(margin + number + third, 0.0f, third, h), justification, true);
}

} // namespace Corvane::JuceCorvaneLib
