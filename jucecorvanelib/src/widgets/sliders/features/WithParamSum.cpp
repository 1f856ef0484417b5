/*
 * Keeps a base, an offset and a result parameter in balance by rewriting one of them after another
 * has moved. SetAttributes turns titles into parameter indices, and UpdateViewFromModel then does
 * the arithmetic for each reported change. A moved offset rewrites the result, while a moved base
 * or result rewrites the offset. Both writes go through one helper that raises a flag for their
 * duration, and a raised flag makes UpdateViewFromModel return at once, so the two directions
 * cannot chase each other.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithParamSum.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{

/** Sums and differences of floats miss the stored value by a rounding step
    (0.5 - 0.3 is not 0.2): such a value is the same, so the host's echo of
    our own write does not write again. */
bool Differs(float computed, float current)
{
    // The comparison is strict, and a NaN compares false, so a NaN sum or offset is not written.
    return std::abs(computed - current) > 1e-6f;
}

} // namespace

void WithParamSum::SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                                 const ParametersAttributes& params)
{
    const std::vector<int> titles = FindParamTitles(params, {"sum-base", "sum-offset", "sum-result"});
    if (titles[0] < 0 || titles[1] < 0)
        CORVANE_THROW("(" + name + ") WithParamSum misses multiple-param with title \"sum-base\" or \"sum-offset\"");
    mSumBaseParamIdx = titles[0];
    mSumOffsetParamIdx = titles[1];
    // The result title is optional, unlike the other two: without it index 0, the slider's first
    // parameter, receives the sum.
    mSumResultParamIdx = titles[2] < 0 ? 0 : titles[2];
    const FeatureAttributeReader r(node, context);
    mMappedValues = r.Bool("sum-mapped-values", mMappedValues);
    // A missing or empty type keeps the current one, bipolar by default; an unknown word throws.
    const std::string type = r.Text("sum-offset-type", "");
    if (type == "positive")
        mOffsetType = static_cast<std::int32_t>(SumOffsetType::Positive);
    else if (type == "negative")
        mOffsetType = static_cast<std::int32_t>(SumOffsetType::Negative);
    else if (type == "bipolar")
        mOffsetType = static_cast<std::int32_t>(SumOffsetType::Bipolar);
    else if (!type.empty())
        CORVANE_THROW("(" + name + ") WithParamSum invalid offset type " + type);
}

float WithParamSum::ValueOf(int paramId) const
{
    const ISlider& slider = GetSlider();
    const float d = slider.GetDisplayedValue(paramId);
    return mMappedValues ? slider.GetParameterController(paramId).GetMapping().NormalizedToPlain(d) : d;
}

float WithParamSum::GetBaseValue() const
{
    return ValueOf(GetSlider().GetParamIdFromIdx(mSumBaseParamIdx));
}

void WithParamSum::Write(bool& guard, int paramId, float value)
{
    // The flag must be raised before the write and lowered on both ways out. Left raised after an
    // exception, it would make UpdateViewFromModel ignore later changes.
    guard = true;
    try
    {
        // A sum outside the range is cut here: base 0.8 plus offset 0.5 gives 1.3 and stores 1.0.
        GetSlider().SetValueFor(std::clamp(value, 0.0f, 1.0f), paramId, true, false);
    }
    catch (...)
    {
        guard = false;
        throw;
    }
    guard = false;
}

void WithParamSum::UpdateViewFromModel(int paramId)
{
    if (mUpdatingResult || mUpdatingOffset || mSumBaseParamIdx < 0 || mSumOffsetParamIdx < 0)
        return;
    ISlider& slider = GetSlider();
    const int baseId = slider.GetParamIdFromIdx(mSumBaseParamIdx);
    const int offsetId = slider.GetParamIdFromIdx(mSumOffsetParamIdx);
    const int resultId = slider.GetParamIdFromIdx(mSumResultParamIdx);
    const float base = GetBaseValue();
    const auto type = static_cast<SumOffsetType>(mOffsetType);
    if (paramId == offsetId)
    {
        float o = 0.0f;
        if (mMappedValues)
            o = ValueOf(offsetId);
        else
        {
            const float d = slider.GetDisplayedValue(offsetId);
            // A bipolar offset has its zero in the middle: 0.5 adds nothing, 0.75 adds 0.5 and
            // 0.25 subtracts 0.5. With mapped values the type is not consulted, as the plain value
            // brings its own sign.
            o = type == SumOffsetType::Positive ? d : type == SumOffsetType::Negative ? -d : 2.0f * d - 1.0f;
        }
        float sum = base + o;
        if (mMappedValues)
            sum = slider.GetParameterController(resultId).GetMapping().PlainToNormalized(sum);
        if (Differs(sum, slider.GetDisplayedValue(resultId)))
            Write(mUpdatingResult, resultId, sum);
        return;
    }
    // The offset is not derived while the main parameter's controller is busy. A moved offset has
    // been dealt with above, so it still reaches the result during that time.
    if (slider.GetParameterController(slider.GetMainParamId()).IsControllerBusy())
        return;
    if (paramId != baseId && paramId != resultId)
        return;
    // Solves the sum for the offset. With base 0.3 and result 0.5, diff is 0.2 and a bipolar
    // offset becomes 0.6, which the other branch turns back into 0.2.
    const float diff = ValueOf(resultId) - base;
    float offset = 0.0f;
    if (mMappedValues)
        offset = slider.GetParameterController(offsetId).GetMapping().PlainToNormalized(diff);
    else if (type == SumOffsetType::Positive)
        offset = diff;
    else if (type == SumOffsetType::Negative)
        offset = -diff; // the inverse of result = base - offset
    else
        offset = (diff + 1.0f) / 2.0f;
    if (Differs(offset, slider.GetDisplayedValue(offsetId)))
        Write(mUpdatingOffset, offsetId, offset);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
