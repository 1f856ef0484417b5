/*
 * Turns the item attributes of a GUI node into colours and sizes and lays them onto buttons. Read
 * keeps the sizes unscaled, and ApplyTo takes the scale as an argument, so one set of values
 * serves a button at whatever scale it is built. ApplyTo picks colours by the button's toggle
 * state, so the panel sets that state first.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistLiveItemAttributes.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <limits>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{
namespace
{
// Left and vertically centred.
constexpr int kCentredLeft = juce::Justification::centredLeft;
} // namespace

void PlaylistLiveItemAttributes::Read(DeclarativeUI::UIBuilder& builder, XmlNode& node)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto colour = [&](std::string_view key, juce::Colour& into) {
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute(key, &node, style))
            into = ZColour::GetColourFromAttribute(attribute, context);
    };
    colour("item-text-color-active", textColourActive);
    colour("item-text-color-inactive", textColourInactive);
    colour("item-bg-color-active", backgroundColourActive);
    colour("item-hover-color", hoverColour);
    const auto& constants = context.GetDoubleConstants();
    // The field's current value goes in as the fallback, so a view without item-height keeps 60.
    // The panel multiplies by its scale later: 60 at scale 1.5 gives rows of 90.
    itemHeight = XMLUtils::GetAttribute<int>("item-height", &node, style, itemHeight, constants,
                                             std::numeric_limits<int>::max());
    textX = XMLUtils::GetAttribute<int>("item-text-x-pos", &node, style, textX, constants,
                                        std::numeric_limits<int>::max());
}

void PlaylistLiveItemAttributes::ApplyTo(Button& button, float scale) const
{
    button.SetStateTextColour(false, textColourInactive);
    button.UpdateTextColourForState(button.GetToggleState());
    button.SetStateTextColour(true, textColourActive);
    button.UpdateTextColourForState(button.GetToggleState());
    // The on colour also sets an on button's hover colour: the hover
    // highlight is decided after it.
    button.ApplyToggleColour(backgroundColourActive);
    // The whole ARGB value is compared, so just this exact transparent white switches the
    // highlight off. Mouse repaints go with it, as there is no highlight to draw.
    if (hoverColour.getARGB() == kNoHover)
    {
        button.GetHoverDrawable().GetBackground().ClearColour();
        button.SetRepaintsOnMouseActivity(false);
    }
    else
    {
        button.GetHoverDrawable().GetBackground().SetColour(hoverColour);
        button.SetRepaintsOnMouseActivity(true);
    }
    TextDrawable& text = button.GetTextDrawable();
    if (text.GetInheritedJustification() != kCentredLeft)
    {
        text.SetJustification(kCentredLeft);
        button.repaint();
    }
    button.GetBorder().SetThickness(0.0f);
    button.SetIgnoreAlphaHit(true);
    const juce::Rectangle<float> area = text.GetDrawingBounds();
    // Only x changes: a textX of 20 at scale 1.5 starts the text at 30, and the kept width moves
    // the right edge along.
    text.SetBounds(area.withX(static_cast<float>(textX) * scale));
}

} // namespace Corvane::JuceCorvaneLib
