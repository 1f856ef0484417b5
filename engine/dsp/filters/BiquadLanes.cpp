#include "engine/dsp/filters/BiquadLanes.h"

#include "engine/dsp/contract/SimdSupport.h"

namespace Corvane::Processor
{
namespace
{
template <bool Gliding>
void RunLane(BiquadLane& lane, int length, double keep)
{
    const double t0 = lane.targets[0], t1 = lane.targets[1], t2 = lane.targets[2];
    const double t3 = lane.targets[3], t4 = lane.targets[4];
    double d0 = lane.distances[0], d1 = lane.distances[1], d2 = lane.distances[2];
    double d3 = lane.distances[3], d4 = lane.distances[4];
    double x1 = lane.x1, x2 = lane.x2, y1 = lane.y1, y2 = lane.y2;
    const float* input = lane.input;
    float* output = lane.output;
    for (int i = 0; i < length; ++i)
    {
        const double x = input[i];
        double y;
        if (Gliding)
        {
            d0 *= keep;
            d1 *= keep;
            d2 *= keep;
            d3 *= keep;
            d4 *= keep;
            y = ((t0 + d0) * x + (t1 + d1) * x1 + (t2 + d2) * x2 - (t4 + d4) * y2) - (t3 + d3) * y1;
        }
        else
        {
            y = (t0 * x + t1 * x1 + t2 * x2 - t4 * y2) - t3 * y1;
        }
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        output[i] = static_cast<float>(y);
    }
    lane.x1 = x1;
    lane.x2 = x2;
    lane.y1 = y1;
    lane.y2 = y2;
    lane.distances = {d0, d1, d2, d3, d4};
}

void RunOne(BiquadLane& lane, int length, double keep)
{
    if (lane.gliding)
        RunLane<true>(lane, length, keep);
    else
        RunLane<false>(lane, length, keep);
}

#if CORVANE_DSP_SSE2
/** Pairs voice pairs side by side; the lanes of a gliding pair that do not
    glide have distances of 0, so target + distance is their target. */
template <int Pairs, bool Gliding>
void RunPairs(BiquadLane* lanes, int length, double keep)
{
    __m128d t[Pairs][5], d[Pairs][5];
    __m128d x1[Pairs], x2[Pairs], y1[Pairs], y2[Pairs];
    const float* inA[Pairs];
    const float* inB[Pairs];
    float* outA[Pairs];
    float* outB[Pairs];
    for (int p = 0; p < Pairs; ++p)
    {
        const BiquadLane& a = lanes[2 * p];
        const BiquadLane& b = lanes[2 * p + 1];
        for (int k = 0; k < 5; ++k)
        {
            t[p][k] = _mm_set_pd(b.targets[k], a.targets[k]);
            d[p][k] = _mm_set_pd(b.distances[k], a.distances[k]);
        }
        x1[p] = _mm_set_pd(b.x1, a.x1);
        x2[p] = _mm_set_pd(b.x2, a.x2);
        y1[p] = _mm_set_pd(b.y1, a.y1);
        y2[p] = _mm_set_pd(b.y2, a.y2);
        inA[p] = a.input;
        inB[p] = b.input;
        outA[p] = a.output;
        outB[p] = b.output;
    }
    const __m128d k = _mm_set1_pd(keep);
    for (int i = 0; i < length; ++i)
    {
        for (int p = 0; p < Pairs; ++p)
        {
            const __m128d x = _mm_cvtps_pd(_mm_unpacklo_ps(_mm_load_ss(inA[p] + i), _mm_load_ss(inB[p] + i)));
            __m128d c[5];
            for (int j = 0; j < 5; ++j)
            {
                if (Gliding)
                {
                    d[p][j] = _mm_mul_pd(d[p][j], k);
                    c[j] = _mm_add_pd(t[p][j], d[p][j]);
                }
                else
                {
                    c[j] = t[p][j];
                }
            }
            // (c0 x + c1 x1 + c2 x2 - c4 y2) - c3 y1, in the scalar order.
            __m128d y = _mm_add_pd(_mm_mul_pd(c[0], x), _mm_mul_pd(c[1], x1[p]));
            y = _mm_add_pd(y, _mm_mul_pd(c[2], x2[p]));
            y = _mm_sub_pd(y, _mm_mul_pd(c[4], y2[p]));
            y = _mm_sub_pd(y, _mm_mul_pd(c[3], y1[p]));
            x2[p] = x1[p];
            x1[p] = x;
            y2[p] = y1[p];
            y1[p] = y;
            const __m128 out = _mm_cvtpd_ps(y);
            _mm_store_ss(outA[p] + i, out);
            _mm_store_ss(outB[p] + i, _mm_shuffle_ps(out, out, 1));
        }
    }
    for (int p = 0; p < Pairs; ++p)
    {
        BiquadLane* pair[2] = {&lanes[2 * p], &lanes[2 * p + 1]};
        double values[2];
        auto unpack = [&](__m128d v, double BiquadLane::*field) {
            _mm_storeu_pd(values, v);
            pair[0]->*field = values[0];
            pair[1]->*field = values[1];
        };
        unpack(x1[p], &BiquadLane::x1);
        unpack(x2[p], &BiquadLane::x2);
        unpack(y1[p], &BiquadLane::y1);
        unpack(y2[p], &BiquadLane::y2);
        for (int j = 0; j < 5; ++j)
        {
            _mm_storeu_pd(values, d[p][j]);
            pair[0]->distances[j] = values[0];
            pair[1]->distances[j] = values[1];
        }
    }
}

template <int Pairs>
void RunGroup(BiquadLane* lanes, int length, double keep)
{
    bool gliding = false;
    for (int l = 0; l < 2 * Pairs; ++l)
        gliding = gliding || lanes[l].gliding;
    if (gliding)
        RunPairs<Pairs, true>(lanes, length, keep);
    else
        RunPairs<Pairs, false>(lanes, length, keep);
}
#endif
} // namespace

void RunBiquadLanesScalar(BiquadLane* lanes, int count, int length, double keep)
{
    for (int l = 0; l < count; ++l)
        RunOne(lanes[l], length, keep);
}

void RunBiquadLanes(BiquadLane* lanes, int count, int length, double keep)
{
#if CORVANE_DSP_SSE2
    int l = 0;
    for (; l + 4 <= count; l += 4)
        RunGroup<2>(lanes + l, length, keep);
    for (; l + 2 <= count; l += 2)
        RunGroup<1>(lanes + l, length, keep);
    for (; l < count; ++l)
        RunOne(lanes[l], length, keep);
#else
    RunBiquadLanesScalar(lanes, count, length, keep);
#endif
}

} // namespace Corvane::Processor
