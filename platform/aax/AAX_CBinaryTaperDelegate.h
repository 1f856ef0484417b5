#pragma once

#include "platform/aax/AAX_ITaperDelegate.h"

/** Two states: normalised values from 0.5 up are the true state. */
template <typename T>
class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    T NormalizedToReal(double normalized) const override { return normalized >= 0.5 ? T(1) : T(0); }
    double RealToNormalized(T real) const override { return real != T(0) ? 1.0 : 0.0; }
};
