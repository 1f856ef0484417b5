// The mixer's block loops (see MixerKernels.h). Compiled once per vector
// target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/mixer/MixerKernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/mixer/MixerKernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using VF = hn::Vec<DF>;

/** The plain loop's clamp: Min and Max return their second operand for a
    NaN first one, as the comparisons do. */
template <class V>
HWY_INLINE V Clamped(V y, V high, V low)
{
    return hn::Max(hn::Min(y, high), low);
}

inline float PlainClamp(float y, float limit)
{
    y = y < limit ? y : limit;
    return y > -limit ? y : -limit;
}

/** body(d, i) over the block: whole vectors of the widest width, then of
    four lanes, then one sample at a time (d a one-lane tag). */
template <class Body>
HWY_INLINE void ForBlock(int count, const Body& body)
{
    const DF d;
    const int step = static_cast<int>(hn::Lanes(d));
    int i = 0;
    for (; i + step <= count; i += step)
        body(d, i);
#if HWY_TARGET != HWY_SCALAR
    const hn::CappedTag<float, 4> d4;
    if (step > 4)
        for (; i + 4 <= count; i += 4)
            body(d4, i);
#endif
    const hn::CappedTag<float, 1> d1;
    for (; i < count; ++i)
        body(d1, i);
}

void Scale(float* output, const float* input, float gain, int count)
{
    ForBlock(count, [&](auto d, int i) { hn::StoreU(hn::Mul(hn::Set(d, gain), hn::LoadU(d, input + i)), d, output + i); });
}

void Clamp(float* data, float limit, int count)
{
    ForBlock(count, [&](auto d, int i) {
        hn::StoreU(Clamped(hn::LoadU(d, data + i), hn::Set(d, limit), hn::Set(d, -limit)), d, data + i);
    });
}

void ScaleClampInto(float* output, const float* input, float gain, float limit, float* sum, int count)
{
    if (sum != nullptr)
        ForBlock(count, [&](auto d, int i) {
            const auto y = Clamped(hn::Mul(hn::Set(d, gain), hn::LoadU(d, input + i)), hn::Set(d, limit),
                                   hn::Set(d, -limit));
            hn::StoreU(y, d, output + i);
            hn::StoreU(hn::Add(hn::LoadU(d, sum + i), y), d, sum + i);
        });
    else
        ForBlock(count, [&](auto d, int i) {
            hn::StoreU(Clamped(hn::Mul(hn::Set(d, gain), hn::LoadU(d, input + i)), hn::Set(d, limit),
                               hn::Set(d, -limit)),
                       d, output + i);
        });
}

void AddInto(float* sum, const float* data, int count)
{
    ForBlock(count,
             [&](auto d, int i) { hn::StoreU(hn::Add(hn::LoadU(d, sum + i), hn::LoadU(d, data + i)), d, sum + i); });
}

} // namespace Corvane::Processor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Corvane::Processor
{
MixerKernels PickMixerKernels() noexcept
{
    return {CORVANE_VECTOR_KERNEL(Scale), CORVANE_VECTOR_KERNEL(Clamp), CORVANE_VECTOR_KERNEL(ScaleClampInto),
            CORVANE_VECTOR_KERNEL(AddInto)};
}
} // namespace Corvane::Processor
#endif
