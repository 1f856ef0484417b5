/*
 * Turns the displayed value into a background colour whenever the painted parameter is updated.
 * SetAttributes checks the alpha limits and derives the range that the alpha formula divides by.
 * UpdateViewFromModel hands the value to ColourAt, stores the answer as the background and
 * repaints. In the alpha form, ColourAt starts from the colour the background has now and replaces
 * its alpha, so the hue carries over from one update to the next.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithVaryingColor.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void WithVaryingColor::SetAttributes(XmlNode& node, const std::string& name, SShared& context)
{
    const FeatureAttributeReader reader(node, context);
    const std::string prefix = "(" + name + ") WithVaryingColor: ";
    minAlpha = reader.Float("min-alpha", 0.5f);
    if (minAlpha < 0.0f || minAlpha > 1.0f)
        CORVANE_THROW(prefix + "Invalid min alpha");
    maxAlpha = reader.Float("max-alpha", 1.0f);
    // The minimum has been checked by now, so passing this test too means 0 <= min <= max <= 1.
    if (maxAlpha > 1.0f || maxAlpha < minAlpha)
        CORVANE_THROW(prefix + "Invalid max alpha");
    alphaOrigin = reader.Float("alpha-origin", 0.5f);
    if (alphaOrigin < 0.0f || alphaOrigin > 1.0f)
        CORVANE_THROW(prefix + "Invalid alpha origin");
    positiveColour = reader.Colour("positive-color", positiveColour);
    neutralColour = reader.Colour("neutral-color", neutralColour);
    negativeColour = reader.Colour("negative-color", negativeColour);
    // The larger of the two distances becomes the divisor. The defaults give max(0, 0.5) = 0.5, so
    // full alpha is reached at both 0 and 1.
    alphaRange = std::max(alphaOrigin - minAlpha, maxAlpha - alphaOrigin);
}

juce::Colour WithVaryingColor::ColourAt(float x) const
{
    // One colour that is not fully transparent is enough to choose blending; the others then take
    // part with their own alpha, even if it is 0.
    if (positiveColour.getAlpha() != 0 || neutralColour.getAlpha() != 0 || negativeColour.getAlpha() != 0)
    {
        const juce::Colour side = x >= 0.5f ? positiveColour : negativeColour;
        // d is the distance from the middle, 0 at 0.5 and 1 at either end. At x 0.75 it is 0.5,
        // half neutral and half positive. The weights need x within 0 to 1; beyond that e turns
        // negative.
        const double d = std::fabs(2.0 * x - 1.0);
        const double e = 1.0 - d;
        const auto mix = [d, e](juce::uint8 neutral, juce::uint8 end) {
            // The cast cuts the fraction off: neutral 0 and end 255 at d 0.5 give 127.
            return static_cast<juce::uint8>(neutral * e + end * d);
        };
        return juce::Colour(mix(neutralColour.getRed(), side.getRed()), mix(neutralColour.getGreen(), side.getGreen()),
                            mix(neutralColour.getBlue(), side.getBlue()),
                            mix(neutralColour.getAlpha(), side.getAlpha()));
    }
    // An empty alpha range (origin, minimum and maximum alike) gives the
    // minimum without dividing.
    const float distance = alphaRange > 0.0f ? std::clamp(std::fabs(x - alphaOrigin) / alphaRange, 0.0f, 1.0f) : 0.0f;
    // With the defaults, x 0.75 gives distance 0.5 and alpha 0.75, stored as 191.
    const float a = distance * (maxAlpha - minAlpha) + minAlpha;
    const ISlider& slider = GetSlider();
    const juce::Colour current = slider.GetCurrentDrawable().GetBackground().GetInheritedColour();
    juce::uint8 alpha = 0;
    if (a >= 1.0f)
        alpha = 255;
    else if (a > 0.0f)
        alpha = static_cast<juce::uint8>(std::nearbyint(a * 255.0f));
    return current.withAlpha(alpha);
}

void WithVaryingColor::UpdateViewFromModel(int paramId)
{
    ISlider& slider = GetSlider();
    // Updates of other parameters must not recolour the slider, as the colour belongs to the
    // painted one.
    if (paramId != slider.GetPaintedParamId())
        return;
    slider.GetCurrentDrawable().SetBackgroundColour(ColourAt(slider.GetDisplayedValue(paramId)));
    slider.Repaint();
}

void WithVaryingColor::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    AddMember(d, at, "min-alpha", AttributeType::kDouble, &WithVaryingColor::minAlpha, 0.5);
    AddMember(d, at, "max-alpha", AttributeType::kDouble, &WithVaryingColor::maxAlpha, 1.0);
    AddMember(d, at, "alpha-origin", AttributeType::kDouble, &WithVaryingColor::alphaOrigin, 0.5);
    AddMember(d, at, "positive-color", AttributeType::kColour, &WithVaryingColor::positiveColour,
              juce::Colour(0x00FFFFFFu));
    AddMember(d, at, "neutral-color", AttributeType::kColour, &WithVaryingColor::neutralColour,
              juce::Colour(0x00FFFFFFu));
    AddMember(d, at, "negative-color", AttributeType::kColour, &WithVaryingColor::negativeColour,
              juce::Colour(0x00FFFFFFu));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
