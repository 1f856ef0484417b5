/*
 * Shows one parameter's value as the brightness of a lamp. Create reads the node, builds the lamp
 * with its parameter and gives it an optional image. UpdateViewFromModel then marks that a value
 * has arrived and asks for a repaint, and Draw reads the value afresh from the controller, so no
 * copy is kept here.
 */
#include "jucecorvanelib/src/widgets/buttons/Led.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

Led::Led(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this)
{
}

std::unique_ptr<Led> Led::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    // The node's own attribute only: a style's image would light every lamp of that style.
    const XmlAttribute* attribute = XMLUtils::FindAttribute("image", &node, nullptr);
    // An absent attribute gives an empty string, which skips the image and leaves Draw to paint
    // the coloured square.
    const std::string image = attribute == nullptr ? "" : context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    auto led = std::make_unique<Led>(name, &builder, params.paramIndex);
    if (!image.empty() && !led->SetImage("image", image, true))
        CORVANE_THROW("Can't find image " + image + " for Led " + name);
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *led, false);
    return led;
}

// The mark is set before the repaint because Draw paints nothing without it.
void Led::UpdateViewFromModel(int)
{
    mHasValue = true;
    Repaint();
    if (GetParamCount() != 0 && HasController())
        EmitValueChanged(GetParameterControllerAt(0).GetValue());
}

void Led::Draw(juce::Graphics& g)
{
    if (!mHasValue || GetParamCount() == 0 || !HasController())
        return;
    const float v = GetParameterControllerAt(0).GetValue();
    const int w = getWidth();
    const int h = getHeight();
    if (const juce::Image image = GetImage("image"); image.isValid())
    {
        // The base drawing goes underneath at its own strength; only the image on top fades, so
        // 0.4 shows it at 40% opacity.
        SmartComponent::Draw(g);
        g.setOpacity(std::min(v, 1.0f));
        g.drawImage(image, 0, 0, w, h, 0, 0, image.getWidth(), image.getHeight());
        return;
    }
    g.setColour(GetBackground().GetInheritedColour());
    g.fillRect(0, 0, w, h);
    // The margin comes from the width on all four sides: a 20 by 20 lamp has m = 3 and a 14 by 14
    // square.
    const float m = 0.15f * static_cast<float>(w);
    // Clamped before the narrowing to 8 bits, which would otherwise wrap. A value of 0.5 gives
    // 128.
    const int alpha = v >= 1.0f ? 255 : (v > 0.0f ? static_cast<int>(std::lround(v * 255.0f)) : 0);
    g.setColour(GetForeground().GetInheritedColour().withAlpha(static_cast<juce::uint8>(alpha)));
    g.fillRect(juce::Rectangle<float>(m, m, static_cast<float>(w) - 2.0f * m, static_cast<float>(h) - 2.0f * m));
}

} // namespace Corvane::JuceCorvaneLib
