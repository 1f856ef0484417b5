#pragma once

#include <cmath>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** The fixed soft clipper every output sample passes: unity gain up to
    +8 dBFS, a quadratic knee that meets the line and the ceiling with equal
    value and slope, and a ceiling of +12 dBFS. Audio thread; no state. */
class OutputSoftClipper
{
public:
    static constexpr float kKnee = 2.5118864f;     // +8 dBFS
    static constexpr float kCeilingAt = 5.4502573f;
    static constexpr float kCeiling = 3.9810717f;  // +12 dBFS

    static float Clip(float x)
    {
        const float magnitude = std::fabs(x);
        if (!(magnitude > kKnee))
            return x;
        const float sign = x >= 0.0f ? 1.0f : -1.0f;
        if (magnitude >= kCeilingAt)
            return sign * kCeiling;
        return (1.8548568f - 0.17016234f * magnitude) * x - sign * 1.0736517f;
    }

    /** Whether any sample needs the knee: most blocks need none, and this
        branch-free scan vectorises where Clip does not. */
    static bool AnyAboveKnee(const float* channel, std::int32_t samples)
    {
        std::uint32_t above = 0;
        for (std::int32_t i = 0; i < samples; ++i)
            above |= static_cast<std::uint32_t>(std::fabs(channel[i]) > kKnee);
        return above != 0;
    }

    /** Clips `samples` samples of every channel that has a buffer. */
    static void ClipChannels(float** channels, std::int32_t channelCount, std::int32_t samples)
    {
        if (channels == nullptr)
            return;
        for (std::int32_t c = 0; c < channelCount; ++c)
        {
            float* channel = channels[c];
            if (channel == nullptr || !AnyAboveKnee(channel, samples))
                continue;
            for (std::int32_t i = 0; i < samples; ++i)
                channel[i] = Clip(channel[i]);
        }
    }
};

} // namespace Corvane::WrapperLib
