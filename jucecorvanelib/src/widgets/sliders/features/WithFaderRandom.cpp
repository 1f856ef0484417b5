/*
 * Derives a randomised value from the current value, an amount and a deviation, and paints it
 * underneath the ordinary fader. SetAttributes resolves the titled parameters to list indices,
 * UpdateViewFromModel turns those indices into ids and caches the incoming values, and Draw works
 * from the cached members. Derived classes reuse the deviation and snapping helpers.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithFaderRandom.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Inverts a triangular distribution that peaks at 0, where the cumulative probability is -lo /
// span; each side of that point has its own square-root branch, and both give 0 there. With lo =
// -0.25 and hi = 0.75, u = 0.25 gives 0, u = 0 gives -0.25 and u = 1 gives 0.75.
float WithFaderRandom::TriangularQuantile(float u, float lo, float hi)
{
    const float span = hi - lo;
    if (span <= 0.0f)
        return 0.0f;
    if (u >= -lo / span)
        return hi - std::sqrt((1.0f - u) * span * hi);
    return lo + std::sqrt(span * u * -lo);
}

float WithFaderRandom::TriangleDeviation(float c) const
{
    // Maps the deviation from -1..1 to a probability 0..1; the limits shrink with the room left on
    // each side, so c plus the result stays in 0..1 while the amount is at most 1.
    return TriangularQuantile((mDeviation + 1.0f) * 0.5f, -mRandAmount * c, mRandAmount * (1.0f - c));
}

float WithFaderRandom::Quantise(float g) const
{
    const ISlider& slider = GetSlider();
    const int n = slider.GetNbDiscreteValues(slider.GetPaintedParamId());
    if (n <= 0)
        return g;
    // Splits 0..1 into n equal buckets; the clamp keeps g = 1 in the last one. With n = 5, g = 0.3
    // gives bucket 1 and returns 0.25.
    const int i = std::clamp(static_cast<int>(static_cast<float>(n) * g), 0, n - 1);
    return n - 1 == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
}

int WithFaderRandom::ParamIdAt(std::int32_t index) const
{
    return index < 0 ? -1 : GetSlider().GetParamIdFromIdx(index);
}

void WithFaderRandom::SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                                    const ParametersAttributes& params)
{
    WithFader::SetAttributes(node, name, context);
    const std::vector<int> titles = FindParamTitles(params, {"rand-amount", "deviation", "rand-lock"});
    mRandAmountParamIdx = titles[0];
    mDeviationParamIdx = titles[1];
    mRandLockParamIdx = titles[2];
    const FeatureAttributeReader r(node, context);
    mRandColor = r.Colour("rand-color", mRandColor);
    // Needs the base call above to have read mFaderColor first, since the default is that colour
    // at alpha 76 of 255.
    juce::Colour faded = mFaderColor.withAlpha(static_cast<juce::uint8>(76));
    mRandFaderColor = r.Colour("rand-fader-color", faded);
    mRandAmount = r.Float("rand-default-value", mRandAmount);
    mTriangleRandom = r.Bool("triangle-random", mTriangleRandom);
    mShowRandomBackground = r.Bool("show-random-background", mShowRandomBackground);
    mScaledRandAmount = r.Bool("scaled-rand-amount", mScaledRandAmount);
    GetSlider().RegisterSlot<void(int)>("ShowRandomBackground", [this](int n) {
        mShowRandomBackground = n > 0;
        GetSlider().Repaint();
    });
}

void WithFaderRandom::UpdateViewFromModel(int paramId)
{
    ISlider& slider = GetSlider();
    // The index test matters because ParamIdAt returns -1 for an unset index, which a paramId of
    // -1 would otherwise match.
    if (mRandAmountParamIdx >= 0 && paramId == ParamIdAt(mRandAmountParamIdx))
        mRandAmount = slider.GetDisplayedValue(paramId);
    else if (mDeviationParamIdx >= 0 && paramId == ParamIdAt(mDeviationParamIdx))
        mDeviation = slider.GetDisplayedValue(paramId) * 2.0f - 1.0f;
    else if (mRandLockParamIdx >= 0 && paramId == ParamIdAt(mRandLockParamIdx))
        mRandLock = slider.GetDisplayedValue(paramId) > 0.5f;
    else
        return;
    slider.Repaint();
}

void WithFaderRandom::Draw(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const float a = mRandAmount;
    if (mRandColor != juce::Colour(0x00000000u) && a > 0.0f && !mRandLock)
    {
        const float c = PaintedValue();
        const float d = slider.GetZoom() * mFaderSize;
        if (mShowRandomBackground)
        {
            const juce::Rectangle<float> r1 = slider.GetValueMarkerBounds(std::clamp(c - a, 0.0f, 1.0f), d);
            const juce::Rectangle<float> r2 = slider.GetValueMarkerBounds(std::clamp(c + a, 0.0f, 1.0f), d);
            g.setColour(mRandColor);
            // Runs from the top of the upper marker to the bottom of the lower one, as y grows
            // downwards.
            g.fillRect(juce::Rectangle<float>(r1.getX(), r2.getY(), r1.getWidth(), r1.getBottom() - r2.getY()));
        }
        float e = mTriangleRandom ? TriangleDeviation(c) : mDeviation;
        if (mScaledRandAmount)
            e *= a;
        const float generated = Quantise(std::clamp(c + e, 0.0f, 1.0f));
        const juce::Rectangle<float> m = slider.GetValueMarkerBounds(generated, d);
        const juce::Rectangle<float> l = slider.GetValueMarkerBounds(generated, 2.0f);
        g.setColour(mRandFaderColor);
        g.fillRect(juce::Rectangle<float>(l.getWidth(), l.getHeight()).withCentre(m.getCentre()));
    }
    WithFader::Draw(g);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
