#pragma once

#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/Smoothing.h"

#include <algorithm>

namespace Corvane::Processor
{

/** Sums count modulation inputs, each times its amount, for one voice into
    out (an unbound input adds nothing, a non-finite sample reads as 0).
    Returns true when every bound source is block-rate (control flag 1): only
    out[0] is then computed; otherwise all block samples are. */
namespace ModulationDetail
{
/** The sum of n bound inputs in one pass over the samples, each sample's
    terms added in input order from 0, as the input-by-input passes did. */
template <int N>
void SumInto(const float* const* data, const float* amounts, int samples, float* __restrict out)
{
    for (int i = 0; i < samples; ++i)
    {
        float sum = 0.0f;
        for (int k = 0; k < N; ++k)
            sum += amounts[k] * FiniteOrZero(data[k][i]);
        out[i] = sum;
    }
}
} // namespace ModulationDetail

inline bool SumModulation(const CableInput* inputs, const float* amounts, int count, int voice, int block,
                          float* out)
{
    constexpr int kMaxInputs = 4;
    const float* data[kMaxInputs] = {};
    float bound[kMaxInputs] = {};
    int n = 0;
    bool blockRate = true;
    for (int k = 0; k < count && k < kMaxInputs; ++k)
    {
        const ModuleVoiceState* port = inputs[k].Read(voice);
        if (port == nullptr || port->data == nullptr)
            continue;
        if (port->controlFlag == 0)
            blockRate = false;
        data[n] = port->data;
        bound[n] = amounts[k];
        ++n;
    }
    const int samples = blockRate ? 1 : block;
    switch (n)
    {
    case 0:
        std::fill_n(out, samples, 0.0f);
        break;
    case 1:
        ModulationDetail::SumInto<1>(data, bound, samples, out);
        break;
    case 2:
        ModulationDetail::SumInto<2>(data, bound, samples, out);
        break;
    case 3:
        ModulationDetail::SumInto<3>(data, bound, samples, out);
        break;
    default:
        ModulationDetail::SumInto<4>(data, bound, samples, out);
        break;
    }
    return blockRate;
}

} // namespace Corvane::Processor
