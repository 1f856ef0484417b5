// The output amplifiers' voices side by side (see AmplifierLanes.h).
// Compiled once per vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/amplifiers/AmplifierLanes.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here once more for each further vector target, so the
// path has to match where this file lives.
#define HWY_TARGET_INCLUDE "engine/dsp/amplifiers/AmplifierLanes.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Takes one vector of lanes at a time through the whole block, so a lane's DC tracker stays in b
// from the first sample to the last and is stored once.
void RunAmplifier(AmplifierLanes& lanes, int block)
{
    const hn::ScalableTag<float> d;
    const int step = static_cast<int>(hn::Lanes(d));
    const float p = lanes.pole;
    const auto pole = hn::Set(d, p);
    const auto rest = hn::Set(d, 1.0f - p);
    const auto p2 = hn::Set(d, p * p);
    const auto p3 = hn::Set(d, p * p * p);
    const auto p4 = hn::Set(d, (p * p) * (p * p));
    const auto volume = hn::Set(d, lanes.volume);
    auto row = [&](auto& rows, int i, int l) { return rows[static_cast<std::size_t>(i)].data() + l; };
    const float* input = lanes.inputRows != nullptr ? lanes.inputRows : lanes.input[0].data();
    const float* gain = lanes.gainRows != nullptr ? lanes.gainRows : lanes.gain[0].data();
    auto at = [](const float* rows, int i, int l) {
        return rows + static_cast<std::size_t>(i) * AmplifierLanes::kLanes + l;
    };

    // Aligned loads and stores need l to be a multiple of the vector width: with first 5 and a
    // width of 4, the loop starts at lane 4. Lanes that merely share a vector with first..last are
    // computed and stored too, so their output and dc entries carry no meaning.
    for (int l = lanes.first - lanes.first % step; l <= lanes.last; l += step)
    {
        auto b = hn::Load(d, lanes.dc.data() + l);
        // The dc passed in already includes sample x, so x - dc equals pole * (x - previous dc).
        auto out = [&](int i, const auto x, const auto dc) {
            const auto y = hn::Mul(hn::Mul(hn::Sub(x, dc), hn::Load(d, at(gain, i, l))), volume);
            hn::Store(y, d, row(lanes.output, i, l));
        };
        int i = 0;
        // Four samples per step, so that only one multiply-add per step waits for the previous one.
        for (; i + 4 <= block; i += 4)
        {
            const auto x0 = hn::Load(d, at(input, i, l));
            const auto x1 = hn::Load(d, at(input, i + 1, l));
            const auto x2 = hn::Load(d, at(input, i + 2, l));
            const auto x3 = hn::Load(d, at(input, i + 3, l));
            const auto b0 = hn::Add(hn::Mul(pole, b), hn::Mul(rest, x0));
            // Substitutes b0 into the one-sample formula. With pole 0.5, b 0 and both samples 1,
            // b0 is 0.5 and b1 is 0.5 * (0.5 + 1) = 0.75, the same as two single steps.
            const auto b1 = hn::Add(hn::Mul(p2, b), hn::Mul(rest, hn::Add(hn::Mul(pole, x0), x1)));
            const auto b2 =
                hn::Add(hn::Mul(p3, b), hn::Mul(rest, hn::Add(hn::Add(hn::Mul(p2, x0), hn::Mul(pole, x1)), x2)));
            const auto b3 = hn::Add(
                hn::Mul(p4, b),
                hn::Mul(rest, hn::Add(hn::Add(hn::Add(hn::Mul(p3, x0), hn::Mul(p2, x1)), hn::Mul(pole, x2)), x3)));
            out(i, x0, b0);
            out(i + 1, x1, b1);
            out(i + 2, x2, b2);
            out(i + 3, x3, b3);
            b = b3;
        }
        // Handles the one to three samples left when block is not a multiple of 4, continuing from
        // the last b3.
        for (; i < block; ++i)
        {
            const auto x = hn::Load(d, at(input, i, l));
            b = hn::Add(hn::Mul(x, rest), hn::Mul(b, pole));
            out(i, x, b);
        }
        hn::Store(b, d, lanes.dc.data() + l);
    }
}

} // namespace Corvane::Processor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Corvane::Processor
{
void RunAmplifierLanes(AmplifierLanes& lanes, int block) noexcept
{
    // The range is empty while no lane has called Use: first is kLanes and last is -1.
    if (lanes.last < lanes.first)
        return;
    CORVANE_VECTOR_KERNEL(RunAmplifier)(lanes, block);
}
} // namespace Corvane::Processor
#endif
