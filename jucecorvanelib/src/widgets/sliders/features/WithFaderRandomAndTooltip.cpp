/*
 * Paints the fader shape and a translucent marker at the generated and current values, swapping
 * the two while locked, and reports the difference in the tooltip text. Draw replaces the base
 * drawing instead of extending it, so the random band does not appear here. GeneratedValue feeds
 * both Draw and HandleMouseEvent, and the inherited UpdateViewFromModel keeps the amount,
 * deviation and lock they depend on.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandomAndTooltip.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Uses the same buckets as Quantise but returns the index: x = 0.5 with n = 4 gives 2, and x = 1
// is clamped to 3.
int IndexOf(float x, int n)
{
    return n <= 0 ? 0 : std::clamp(static_cast<int>(static_cast<float>(n) * x), 0, n - 1);
}
} // namespace

void WithFaderRandomAndTooltip::SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                                              const ParametersAttributes& params)
{
    const FeatureAttributeReader element(node, context, false);
    mIsOctave = element.Bool("is-octave", mIsOctave);
    WithFaderRandom::SetAttributes(node, name, context, params);
    // Cleared first so that reading the attributes again does not append to the earlier list.
    mDiscreteColors.clear();
    for (const std::string& item : context.GetListAttribute("discrete-colors", &node, nullptr, ","))
        mDiscreteColors.push_back(ZColour::ParseColourExpression(context, item));
    mOffColor = element.Colour("off-color", mOffColor);
    ISlider& slider = GetSlider();
    // Relies on the base SetAttributes having resolved the deviation index already.
    if (mDeviationParamIdx >= 0)
        slider.RegisterSlot<void()>("ResetDeviation", [this] { ResetDeviation(); });
    if (mOffColor != juce::Colour(0x00FFFFFFu))
        slider.RegisterSlot<void(int)>("SetOff", [this](int n) { mOff = n == 1; });
}

void WithFaderRandomAndTooltip::ResetDeviation()
{
    // A parameter value of 0.5 is the centre, which UpdateViewFromModel converts to a deviation of
    // 0.
    if (mDeviationParamIdx >= 0)
        GetSlider().SetValueFor(0.5f, ParamIdAt(mDeviationParamIdx), true, false);
}

float WithFaderRandomAndTooltip::GeneratedValue(float c) const
{
    const float e = mTriangleRandom ? TriangleDeviation(c) : mDeviation;
    return std::clamp(c + mRandAmount * e, 0.0f, 1.0f);
}

// The off colour wins over the per-value colours; a bucket beyond the end of the colour list, or a
// continuous parameter, gets the fallback.
juce::Colour WithFaderRandomAndTooltip::GetMarkerColour(float x, juce::Colour fallback) const
{
    if (mOff)
        return mOffColor;
    const ISlider& slider = GetSlider();
    const int n = slider.GetNbDiscreteValues(slider.GetPaintedParamId());
    if (n > 0)
    {
        const auto i = static_cast<std::size_t>(IndexOf(x, n));
        if (i < mDiscreteColors.size())
            return mDiscreteColors[i];
    }
    return fallback;
}

void WithFaderRandomAndTooltip::Draw(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const float s = slider.GetZoom() * EffectiveSize();
    const juce::Colour k =
        HoverVariantsApply() && mFaderHoverColor != juce::Colour(0x00000000u) ? mFaderHoverColor : mFaderColor;
    const float c = PaintedValue();
    float a = GeneratedValue(c);
    // Truncation toward zero snaps to quarters with a wide middle step: 0.3 gives trunc(0.8) = 0
    // and so 0.5, while 0.1 gives trunc(1.6) = 1 and so 0.25.
    if (mIsOctave)
        a = (2.0f - std::trunc(2.0f - 4.0f * a)) * 0.25f;
    else
        a = Quantise(a);
    const float shapeAt = mRandLock ? c : a;
    const float markerAt = mRandLock ? a : c;
    DrawShape(g, slider.GetValueMarkerBounds(shapeAt, s), GetMarkerColour(shapeAt, k));
    g.setColour(GetMarkerColour(markerAt, k).withAlpha(static_cast<juce::uint8>(51)));
    g.fillRect(slider.GetValueMarkerBounds(markerAt, s));
}

bool WithFaderRandomAndTooltip::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    if ((kind == ISlider::kPress || kind == ISlider::kRelease || kind == ISlider::kDrag) && mDeviationParamIdx >= 0
        && paramId == slider.GetPaintedParamId())
        ResetDeviation();
    const float c = PaintedValue();
    std::string text;
    if (!mRandLock)
    {
        const float a = GeneratedValue(c);
        const int n = slider.GetNbDiscreteValues(slider.GetPaintedParamId());
        if (n > 0)
        {
            int t = 0;
            int shown = 0;
            if (mIsOctave)
            {
                // Counts octaves from -2 to 2, and adding 2 makes an index comparable with the
                // current value's bucket. For a = 0.8, trunc(1.2) = 1 is shown and t is 3.
                const auto k = static_cast<int>(std::trunc(4.0f * a - 2.0f));
                t = k + 2;
                shown = k;
            }
            else
            {
                t = IndexOf(a, n);
                // The shown position is one-based, while t stays zero-based for the comparison
                // below.
                shown = t + 1;
            }
            if (t != IndexOf(c, n))
                text = "Generated: " + std::to_string(shown) + " / Initial: @";
        }
        else if (std::fabs(a - c) > 0.01f)
        {
            std::ostringstream plain;
            plain << std::fixed << std::setprecision(0)
                  << slider.GetParameterController(slider.GetMainParamId()).GetMapping().NormalizedToPlain(a);
            text = "Generated: " + plain.str() + " / Initial: @";
        }
    }
    // Written on every event, so a locked fader or a negligible difference clears any earlier
    // text.
    slider.mTooltipText = text;
    return WithFader::HandleMouseEvent(kind, event, paramId);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
