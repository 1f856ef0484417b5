#pragma once

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** The output's level for the editor's meters: the peak of each channel over
    windows of about 20 ms. A finished window's peaks are kept until taken;
    a level equal to the one last taken is not offered again, so a silent
    engine reports nothing.

    Threading: the audio thread; no allocation. */
class OutputMeter
{
public:
    static constexpr float kWindowSeconds = 0.02f;

    void SetSampleRate(float sampleRate);
    /** Notes a block of the output. */
    void Add(const float* left, const float* right, std::uint32_t frames) noexcept;
    /** Calls report(channel, level) for each channel whose finished level
        differs from the one taken before; levels are clamped to 0..1. */
    template <typename Report>
    void Take(Report&& report) noexcept
    {
        if (!mReady)
            return;
        mReady = false;
        for (std::size_t c = 0; c < kChannels; ++c)
            if (mFinished[c] != mTaken[c])
            {
                mTaken[c] = mFinished[c];
                report(static_cast<std::uint32_t>(c), mTaken[c]);
            }
    }
    void Reset() noexcept;

private:
    static constexpr std::size_t kChannels = 2;

    std::uint32_t mWindow = 882;
    std::uint32_t mCount = 0;
    std::array<float, kChannels> mPeak{};
    std::array<float, kChannels> mFinished{};
    std::array<float, kChannels> mTaken{};
    bool mReady = false;
};

} // namespace Corvane::Processor
