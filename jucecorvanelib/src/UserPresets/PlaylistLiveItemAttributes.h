#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}
class Button;

/** The look of the live playlist views' item buttons, read once from the
    view's GUI node (or its predefined style) and laid onto every button
    the view creates. */
struct PlaylistLiveItemAttributes
{
    /** The colour that means "no hover highlight". */
    static constexpr std::uint32_t kNoHover = 0x00FFFFFFu;
    static constexpr int kDefaultItemHeight = 60;

    juce::Colour textColourActive{0};
    juce::Colour textColourInactive{0};
    juce::Colour backgroundColourActive{0};
    juce::Colour hoverColour{0};
    int itemHeight = kDefaultItemHeight;
    int textX = 0;

    /** Absent attributes leave their field as it is. */
    void Read(DeclarativeUI::UIBuilder& builder, XmlNode& node);
    void ApplyTo(Button& button, float scale) const;
};

} // namespace Corvane::JuceCorvaneLib
