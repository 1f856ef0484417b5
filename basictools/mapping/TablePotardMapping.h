#pragma once

#include "basictools/mapping/IPotardMapping.h"

#include <vector>

namespace Corvane::MappingTools
{

/** A curve given by n strictly increasing plain values at the normalised
    positions i / (n - 1), interpolated linearly. Its output is the plain value
    itself. A copy of the last value is stored after the n values, so that
    x = 1 reads a valid neighbour. A one-value table maps every x to that
    value and every value to 0. */
class TablePotardMapping final : public IPotardMapping
{
public:
    /** Throws std::invalid_argument for an empty table or one that is not
        strictly increasing. */
    explicit TablePotardMapping(std::vector<float>&& values);

    float NormalizedToPlain(float normalized) const override;
    float PlainToNormalized(float plain) const override;
    bool GivesPlainValues() const override { return true; }
    float GetFirstParameter() const override { return mValues.front(); }
    float GetSecondParameter() const override { return mValues.back(); }

    /** The stored values: the table followed by the copy of its last value. */
    const std::vector<float>& GetValues() const { return mValues; }

private:
    std::vector<float> mValues;
};

} // namespace Corvane::MappingTools
