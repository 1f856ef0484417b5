#pragma once

#include "basictools/mapping/PotardMappingVariant.h"

#include <string>

namespace Corvane::WrapperLib
{

/** The conversion between a parameter's normalised value (0..1) and its plain
    value: a curve, the plain range min..max, a flip, and the display and
    fine-tune precisions of the plain value's text (−1 = automatic).

    The curve is held by value, or (kind 16) refers to a table curve owned
    elsewhere; a table curve yields plain values itself, so the range is then
    not applied. Copies and moves re-bind the curve; a moved-from mapping
    keeps the linear curve. The conversions are real-time safe. */
class ParamValueMapping
{
public:
    /** The linear curve over 0..1, automatic precisions, not inverted. */
    ParamValueMapping();
    explicit ParamValueMapping(MappingTools::PotardMappingVariant curve, float min = 0.0f, float max = 1.0f,
                               bool inverted = false);

    ParamValueMapping(const ParamValueMapping& other);
    ParamValueMapping(ParamValueMapping&& other) noexcept;
    ParamValueMapping& operator=(const ParamValueMapping& other);
    ParamValueMapping& operator=(ParamValueMapping&& other) noexcept;
    ~ParamValueMapping() = default;

    /** inverted → 1 − x; clamped to 0..1 (NaN → 0); through the curve; scaled
        to min..max unless the curve gives plain values. */
    float NormalizedToPlain(float normalized) const;
    /** Unless the curve gives plain values: clamped between min and max and
        scaled to (v − min) / (max − min) (0 when they are equal); then the
        curve's inverse; inverted → 1 − x; clamped to 0..1. */
    float PlainToNormalized(float plain) const;

    /** The text of a plain value: mode 0 with the display precision, mode 2
        with the fine-tune precision but without the trailing zeros the
        display precision does not need, any other mode with the fine-tune
        precision. */
    std::string FormatPlainValue(float plain, int mode) const;

    /** The part of a plain value below the display precision that the
        fine-tune precision keeps: the value written with the fine-tune
        precision minus the value written with the display precision, both
        read back. Throws std::invalid_argument or std::out_of_range when a
        text does not read back (only for values that are not finite). */
    float GetFineRemainder(float plain) const;

    /** Points the curve reference at the held curve (or the referenced table)
        and reads whether it gives plain values. */
    void BindCurve();

    const MappingTools::IPotardMapping& GetCurve() const { return *mCurve; }
    const MappingTools::PotardMappingVariant& GetCurveHolder() const { return mHolder; }
    MappingTools::PotardMappingVariant::Kind GetKind() const { return mHolder.GetKind(); }
    void SetCurve(MappingTools::PotardMappingVariant curve);

    float GetMin() const { return mMin; }
    float GetMax() const { return mMax; }
    /** Sets the plain range and tells the curve (a curve that refuses the
        range throws CException and the mapping keeps its range). */
    void SetRange(float min, float max);

    int GetDisplayPrecision() const { return mDisplayPrecision; }
    int GetFineTunePrecision() const { return mFineTunePrecision; }
    void SetPrecisions(int display, int fineTune);

    bool IsInverted() const { return mInverted; }
    void SetInverted(bool inverted) { mInverted = inverted; }
    bool CurveGivesPlainValues() const { return mCurveGivesPlain; }

private:
    /** Everything but the curve and what BindCurve derives from it. */
    void CopySettings(const ParamValueMapping& other);

    const MappingTools::IPotardMapping* mCurve = nullptr;
    MappingTools::PotardMappingVariant mHolder;
    float mMin = 0.0f;
    float mMax = 1.0f;
    int mDisplayPrecision = -1;
    int mFineTunePrecision = -1;
    bool mCurveGivesPlain = false;
    bool mInverted = false;
};

} // namespace Corvane::WrapperLib
