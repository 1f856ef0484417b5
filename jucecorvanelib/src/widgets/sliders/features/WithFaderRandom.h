#pragma once

#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A fader that also shows a randomisation: the band of values it may reach
    around the current value and a line at the generated value (current
    value plus a deviation scaled by an amount), unless it is locked. The
    amount, deviation and lock follow the parameters titled "rand-amount",
    "deviation" and "rand-lock". GUI thread only. */
class WithFaderRandom : public WithFader
{
public:
    using WithFader::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    /** The inverse distribution of the triangle lo..0..hi (lo <= 0 <= hi). */
    static float TriangularQuantile(float u, float lo, float hi);

    std::int32_t mRandAmountParamIdx = -1;
    std::int32_t mDeviationParamIdx = -1;
    std::int32_t mRandLockParamIdx = -1;
    float mRandAmount = 0.0f;
    float mDeviation = 0.0f;
    bool mRandLock = false;
    bool mTriangleRandom = false;
    bool mShowRandomBackground = true;
    bool mScaledRandAmount = true;
    juce::Colour mRandColor{0x00000000u};
    juce::Colour mRandFaderColor{0x00000000u};

protected:
    /** The triangle deviation around the value c. */
    float TriangleDeviation(float c) const;
    /** g snapped to the painted parameter's discrete values, when it has any. */
    float Quantise(float g) const;
    /** The id at a list index; -1 when the index is not set. */
    int ParamIdAt(std::int32_t index) const;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
