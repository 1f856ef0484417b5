#pragma once

#include "engine/core/ISynthCore.h"

#include <algorithm>

namespace Corvane::Processor
{

/** A synth core without sound: parameters and notes are accepted and every
    block is exact silence. */
class SilentSynthCore final : public ISynthCore
{
public:
    void SetSampleRate(float) override {}
    void Reset() override {}

    void ApplyParameter(std::uint32_t, float) noexcept override {}
    void NoteOn(int, int) noexcept override {}
    void NoteOff(int) noexcept override {}
    void SetPolyPressure(int, int) noexcept override {}
    void RenderBlock(const TimeInfo&, float* left, float* right) noexcept override
    {
        std::fill(left, left + kBlockSize, 0.0f);
        std::fill(right, right + kBlockSize, 0.0f);
    }
};

} // namespace Corvane::Processor
