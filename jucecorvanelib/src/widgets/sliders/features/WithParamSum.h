#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

enum class SumOffsetType : std::int32_t
{
    Positive = 0,
    Negative = 1,
    Bipolar = 2
};

/** Keeps the parameter titled "sum-result" (else the first parameter) equal
    to "sum-base" plus "sum-offset"; when the result or the base moves, the
    offset follows so that the sum still holds. Draws nothing. A negative
    offset subtracts, both ways. GUI thread only. */
class WithParamSum : public SliderFeature
{
public:
    using SliderFeature::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    void UpdateViewFromModel(int paramId) override;

    std::int32_t mSumBaseParamIdx = -1;
    std::int32_t mSumOffsetParamIdx = -1;
    std::int32_t mSumResultParamIdx = 0;
    std::int32_t mOffsetType = static_cast<std::int32_t>(SumOffsetType::Bipolar);
    bool mMappedValues = false;
    bool mUpdatingResult = false;
    bool mUpdatingOffset = false;

private:
    float GetBaseValue() const;
    /** The displayed value, or the plain one with mapped values. */
    float ValueOf(int paramId) const;
    void Write(bool& guard, int paramId, float value);
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
