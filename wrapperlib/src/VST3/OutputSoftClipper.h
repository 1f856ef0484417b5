#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

    /** Whether any of `samples` samples needs the knee. */
    static bool AnyAboveKnee(const float* channel, std::int32_t samples)
    {
        for (std::int32_t i = 0; i < samples; ++i)
            if (std::fabs(channel[i]) > kKnee)
                return true;
        return false;
    }

    /** Clips `samples` samples of every channel that has a buffer, a short
        run at a time: a channel that stays below 2.0 and runs that stay
        below the knee are left alone, the others go four samples at a time
        through the same arithmetic as Clip. */
    static void ClipChannels(float** channels, std::int32_t channelCount, std::int32_t samples)
    {
        constexpr std::int32_t kRun = 16;
        if (channels == nullptr)
            return;
        for (std::int32_t c = 0; c < channelCount; ++c)
        {
            float* channel = channels[c];
            if (channel == nullptr || AllBelowTwo(channel, samples))
                continue;
            for (std::int32_t start = 0; start < samples; start += kRun)
            {
                const std::int32_t count = std::min(kRun, samples - start);
                float* run = channel + start;
                if (!(count == kRun ? AnyOfSixteenAboveKnee(run) : AnyAboveKnee(run, count)))
                    continue;
                std::int32_t i = 0;
                for (; i + 4 <= count; i += 4)
                    ClipFour(run + i);
                for (; i < count; ++i)
                    run[i] = Clip(run[i]);
            }
        }
    }

private:
    using Lanes = float __attribute__((vector_size(16)));
    using LaneBits = std::int32_t __attribute__((vector_size(16)));

    /** Loads four samples and their magnitudes. */
    static void LoadFour(const float* samples, Lanes& x, Lanes& magnitude)
    {
        std::memcpy(&x, samples, sizeof x);
        LaneBits bits;
        std::memcpy(&bits, &x, sizeof bits);
        bits &= 0x7fffffff; // fabs
        std::memcpy(&magnitude, &bits, sizeof magnitude);
    }

    /** Whether every sample lies below 2.0 in magnitude, and so below the
        knee: then the bits of all, sign cleared, OR together below 2.0's
        (exponent below 1). Two operations per four samples; infinities and
        NaNs count as loud. */
    static bool AllBelowTwo(const float* samples, std::int32_t count)
    {
        constexpr std::uint32_t kTwo = 0x40000000u; // the bits of 2.0f
        LaneBits any = {0, 0, 0, 0};
        std::int32_t i = 0;
        for (; i + 16 <= count; i += 16)
        {
            LaneBits bits[4];
            std::memcpy(bits, samples + i, sizeof bits);
            any |= (bits[0] | bits[1]) | (bits[2] | bits[3]);
        }
        for (; i + 4 <= count; i += 4)
        {
            LaneBits bits;
            std::memcpy(&bits, samples + i, sizeof bits);
            any |= bits;
        }
        std::uint32_t all = static_cast<std::uint32_t>(any[0] | any[1] | any[2] | any[3]);
        for (; i < count; ++i)
        {
            std::uint32_t bits = 0;
            std::memcpy(&bits, samples + i, sizeof bits);
            all |= bits;
        }
        return (all & 0x7fffffffu) < kTwo;
    }

    /** AnyAboveKnee on 16 samples without a branch per sample. */
    static bool AnyOfSixteenAboveKnee(const float* samples)
    {
        LaneBits above = {0, 0, 0, 0};
        for (int k = 0; k < 16; k += 4)
        {
            Lanes x;
            Lanes magnitude;
            LoadFour(samples + k, x, magnitude);
            above |= magnitude > kKnee;
        }
        std::int64_t halves[2];
        std::memcpy(halves, &above, sizeof halves);
        return (halves[0] | halves[1]) != 0;
    }

    /** Clip on four samples, operation for operation (bit-identical results). */
    static void ClipFour(float* samples)
    {
        Lanes x;
        Lanes magnitude;
        LoadFour(samples, x, magnitude);
        const Lanes one = {1.0f, 1.0f, 1.0f, 1.0f};
        const Lanes sign = x >= 0.0f ? one : -one;
        const Lanes knee = (1.8548568f - 0.17016234f * magnitude) * x - sign * 1.0736517f;
        const Lanes top = sign * kCeiling;
        const Lanes above = magnitude >= kCeilingAt ? top : knee;
        const Lanes result = magnitude > kKnee ? above : x;
        std::memcpy(samples, &result, sizeof result);
    }
};

} // namespace Corvane::WrapperLib
