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
inline bool SumModulation(const CableInput* inputs, const float* amounts, int count, int voice, int block,
                          float* out)
{
    constexpr int kMaxInputs = 4;
    const ModuleVoiceState* ports[kMaxInputs] = {};
    bool blockRate = true;
    for (int k = 0; k < count && k < kMaxInputs; ++k)
    {
        const ModuleVoiceState* port = inputs[k].Read(voice);
        if (port != nullptr && port->data == nullptr)
            port = nullptr;
        if (port != nullptr && port->controlFlag == 0)
            blockRate = false;
        ports[k] = port;
    }
    const int samples = blockRate ? 1 : block;
    std::fill_n(out, samples, 0.0f);
    for (int k = 0; k < count && k < kMaxInputs; ++k)
    {
        if (ports[k] == nullptr)
            continue;
        const float amount = amounts[k];
        const float* data = ports[k]->data;
        for (int i = 0; i < samples; ++i)
            out[i] += amount * FiniteOrZero(data[i]);
    }
    return blockRate;
}

} // namespace Corvane::Processor
