#pragma once

#include "engine/dsp/filters/BiquadDesign.h"

namespace Corvane::Processor
{

/** One voice's biquad for a block: its input and output, its state and its
    coefficients as targets plus distances to them. A gliding lane shrinks
    each distance by keep per sample before using target + distance; a
    settled lane has every distance 0. */
struct BiquadLane
{
    const float* input = nullptr;
    float* output = nullptr;
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    BiquadCoefficients targets{};
    BiquadCoefficients distances{};
    bool gliding = false;
};

/** Runs the biquads of several voices over length samples, two voices per
    vector with SSE2 and several vectors in flight, which hides the
    recursion's latency. Every lane computes exactly what
    RunBiquadLanesScalar computes for it (the same operations in the same
    order). Allocates nothing. */
void RunBiquadLanes(BiquadLane* lanes, int count, int length, double keep);

/** One lane at a time: the reference for RunBiquadLanes and its fallback
    without SSE2. */
void RunBiquadLanesScalar(BiquadLane* lanes, int count, int length, double keep);

} // namespace Corvane::Processor
