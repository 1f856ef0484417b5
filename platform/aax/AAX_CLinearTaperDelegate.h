#pragma once

#include "platform/aax/AAX_ITaperDelegate.h"

#include <algorithm>
#include <cmath>

/** A straight line from a minimum to a maximum. A precision above 0 rounds
    real values to multiples of 1 / precision; 0 leaves them as they are. */
template <typename T>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CLinearTaperDelegate(T minimum = T(0), T maximum = T(1), double precision = 0.0)
        : mMinimum(minimum), mMaximum(maximum), mPrecision(precision)
    {
    }

    T NormalizedToReal(double normalized) const override
    {
        double real = static_cast<double>(mMinimum) +
                      std::clamp(normalized, 0.0, 1.0) * (static_cast<double>(mMaximum) - static_cast<double>(mMinimum));
        if (mPrecision > 0.0)
            real = std::round(real * mPrecision) / mPrecision;
        return static_cast<T>(real);
    }
    double RealToNormalized(T real) const override
    {
        const double span = static_cast<double>(mMaximum) - static_cast<double>(mMinimum);
        if (span == 0.0)
            return 0.0;
        return std::clamp((static_cast<double>(real) - static_cast<double>(mMinimum)) / span, 0.0, 1.0);
    }

private:
    T mMinimum;
    T mMaximum;
    double mPrecision;
};
