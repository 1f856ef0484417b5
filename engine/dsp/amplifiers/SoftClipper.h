#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <array>
#include <memory>

namespace Corvane::Processor
{

/** Arctangent soft clipper at twice the sample rate: unity slope near 0 and a
    limit of about +-1.4711. Each voice keeps its own filter lines; the
    arctangent table is shared by every clipper of the process, built once
    without a race and read-only afterwards. Process never allocates, locks
    or logs. */
class SoftClipper
{
public:
    static constexpr int kTaps = 66;
    static constexpr int kTapsPerPhase = 33;
    /** The lines keep what the filters read and no more: the 32 newest
        inputs and the 66 newest sub-samples, at powers of two for the ring
        masks. */
    static constexpr int kInputLineLength = 32;
    static constexpr int kOutputLineLength = 128;
    static constexpr int kTableEntries = 16384;

    SoftClipper() = default;
    SoftClipper(const SoftClipper&) = delete;
    SoftClipper& operator=(const SoftClipper&) = delete;

    /** Allocates zeroed lines for every voice; throws std::bad_alloc. */
    void Init();
    void Release();
    bool IsInitialised() const { return mInputLines != nullptr; }

    /** Clips count samples of one voice in place. */
    void Process(float* block, int count, int voice);
    void ClearVoice(int voice);
    void ClearAll();

    /** The 2x interpolation and decimation low-pass h[0] .. h[65]. */
    static const std::array<double, kTaps>& Filter();

private:
    float Shape(double x) const;

    std::unique_ptr<float[]> mInputLines;  ///< per voice 2 x kInputLineLength
    std::unique_ptr<float[]> mOutputLines; ///< per voice 2 x kOutputLineLength
    std::array<int, kVoiceSlots> mInputWrite{};
    std::array<int, kVoiceSlots> mOutputWrite{};
    const float* mTable = nullptr;
};

} // namespace Corvane::Processor
