#include "basictools/mapping/ParamValueMapping.h"

#include "basictools/mapping/ValueFormatting.h"
#include "basictools/stl/CLocaleNumbers.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
float ClampUnit(float x)
{
    if (!(x > 0.0f))
        return 0.0f; // NaN too
    return std::min(x, 1.0f);
}
} // namespace

ParamValueMapping::ParamValueMapping()
{
    BindCurve();
}

ParamValueMapping::ParamValueMapping(MappingTools::PotardMappingVariant curve, float min, float max, bool inverted)
    : mHolder(std::move(curve)), mMin(min), mMax(max), mInverted(inverted)
{
    BindCurve();
}

ParamValueMapping::ParamValueMapping(const ParamValueMapping& other) : mHolder(other.mHolder)
{
    CopySettings(other);
    BindCurve();
}

ParamValueMapping::ParamValueMapping(ParamValueMapping&& other) noexcept : mHolder(std::move(other.mHolder))
{
    CopySettings(other);
    BindCurve();
    other.BindCurve();
}

ParamValueMapping& ParamValueMapping::operator=(const ParamValueMapping& other)
{
    if (this != &other)
    {
        mHolder = other.mHolder;
        CopySettings(other);
        BindCurve();
    }
    return *this;
}

ParamValueMapping& ParamValueMapping::operator=(ParamValueMapping&& other) noexcept
{
    if (this != &other)
    {
        mHolder = std::move(other.mHolder);
        CopySettings(other);
        BindCurve();
        other.BindCurve();
    }
    return *this;
}

void ParamValueMapping::CopySettings(const ParamValueMapping& other)
{
    mMin = other.mMin;
    mMax = other.mMax;
    mDisplayPrecision = other.mDisplayPrecision;
    mFineTunePrecision = other.mFineTunePrecision;
    mInverted = other.mInverted;
}

void ParamValueMapping::BindCurve()
{
    mCurve = &mHolder.Get();
    mCurveGivesPlain = mCurve->GivesPlainValues();
}

void ParamValueMapping::SetCurve(MappingTools::PotardMappingVariant curve)
{
    mHolder = std::move(curve);
    BindCurve();
}

void ParamValueMapping::SetRange(float min, float max)
{
    mHolder.SetRange(min, max);
    mMin = min;
    mMax = max;
}

void ParamValueMapping::SetPrecisions(int display, int fineTune)
{
    mDisplayPrecision = display;
    mFineTunePrecision = fineTune;
}

float ParamValueMapping::NormalizedToPlain(float normalized) const
{
    if (mInverted)
        normalized = 1.0f - normalized;
    const float y = mCurve->NormalizedToPlain(ClampUnit(normalized));
    if (mCurveGivesPlain)
        return y;
    return y * (mMax - mMin) + mMin;
}

float ParamValueMapping::PlainToNormalized(float plain) const
{
    float t = plain;
    if (!mCurveGivesPlain)
    {
        const float low = std::min(mMin, mMax);
        const float high = std::max(mMin, mMax);
        const float clamped = std::clamp(plain, low, high);
        t = mMax == mMin ? 0.0f : (clamped - mMin) / (mMax - mMin);
    }
    float n = mCurve->PlainToNormalized(t);
    if (mInverted)
        n = 1.0f - n;
    return ClampUnit(n);
}

std::string ParamValueMapping::FormatPlainValue(float plain, int mode) const
{
    if (mode == 0)
        return FormatFloatWithPrecision(plain, mDisplayPrecision);
    if (mode != 2)
        return FormatFloatWithPrecision(plain, mFineTunePrecision);

    const int display = ResolvePrecision(mDisplayPrecision, plain);
    const int fine = ResolvePrecision(mFineTunePrecision, plain);
    if (display >= fine)
        return FormatFloatWithPrecision(plain, display);
    std::string text = FormatFloatWithPrecision(plain, fine);
    const std::size_t extra = static_cast<std::size_t>(fine - display);
    if (text.size() >= extra && std::all_of(text.end() - static_cast<std::ptrdiff_t>(extra), text.end(),
                                            [](char c) { return c == '0'; }))
    {
        text.resize(text.size() - extra);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

float ParamValueMapping::GetFineRemainder(float plain) const
{
    return StrtofC(FormatFloatWithPrecision(plain, mFineTunePrecision).c_str(), nullptr) -
           StrtofC(FormatFloatWithPrecision(plain, mDisplayPrecision).c_str(), nullptr);
}

} // namespace Corvane::WrapperLib
