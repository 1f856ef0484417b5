// Moving samples between voice buffers and rows of voices side by side
// (see VoiceRows.h). Compiled once per vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/simd/VoiceRows.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/simd/VoiceRows.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
/** Four vectors of four lanes, transposed. */
template <class D, class V>
void Transpose4(D d, V& r0, V& r1, V& r2, V& r3)
{
    const V t0 = hn::InterleaveLower(d, r0, r1);
    const V t1 = hn::InterleaveLower(d, r2, r3);
    const V t2 = hn::InterleaveUpper(d, r0, r1);
    const V t3 = hn::InterleaveUpper(d, r2, r3);
    r0 = hn::ConcatLowerLower(d, t1, t0);
    r1 = hn::ConcatUpperUpper(d, t1, t0);
    r2 = hn::ConcatLowerLower(d, t3, t2);
    r3 = hn::ConcatUpperUpper(d, t3, t2);
}
#endif

void ToRows(const float* const* voices, int first, int last, int count, float* rows)
{
    int v = first - first % 4;
#if HWY_TARGET != HWY_SCALAR
    const hn::FixedTag<float, 4> d;
    for (; v + 4 <= last + 1 && v + 4 <= kVoiceSlots; v += 4)
    {
        int i = 0;
        for (; i + 4 <= count; i += 4)
        {
            auto r0 = hn::LoadU(d, voices[v] + i);
            auto r1 = hn::LoadU(d, voices[v + 1] + i);
            auto r2 = hn::LoadU(d, voices[v + 2] + i);
            auto r3 = hn::LoadU(d, voices[v + 3] + i);
            Transpose4(d, r0, r1, r2, r3);
            hn::StoreU(r0, d, rows + i * kVoiceSlots + v);
            hn::StoreU(r1, d, rows + (i + 1) * kVoiceSlots + v);
            hn::StoreU(r2, d, rows + (i + 2) * kVoiceSlots + v);
            hn::StoreU(r3, d, rows + (i + 3) * kVoiceSlots + v);
        }
        for (; i < count; ++i)
            for (int k = 0; k < 4; ++k)
                rows[i * kVoiceSlots + v + k] = voices[v + k][i];
    }
#endif
    for (; v <= last; ++v)
        for (int i = 0; i < count; ++i)
            rows[i * kVoiceSlots + v] = voices[v][i];
}

template <bool kAdd>
void FromRowsTo(const float* rows, float* const* voices, int first, int last, int count)
{
    int v = first - first % 4;
#if HWY_TARGET != HWY_SCALAR
    const hn::FixedTag<float, 4> d;
    auto put = [&](float* to, auto value) {
        if constexpr (kAdd)
            hn::StoreU(hn::Add(hn::LoadU(d, to), value), d, to);
        else
            hn::StoreU(value, d, to);
    };
    for (; v + 4 <= last + 1 && v + 4 <= kVoiceSlots; v += 4)
    {
        int i = 0;
        for (; i + 4 <= count; i += 4)
        {
            auto r0 = hn::LoadU(d, rows + i * kVoiceSlots + v);
            auto r1 = hn::LoadU(d, rows + (i + 1) * kVoiceSlots + v);
            auto r2 = hn::LoadU(d, rows + (i + 2) * kVoiceSlots + v);
            auto r3 = hn::LoadU(d, rows + (i + 3) * kVoiceSlots + v);
            Transpose4(d, r0, r1, r2, r3);
            put(voices[v] + i, r0);
            put(voices[v + 1] + i, r1);
            put(voices[v + 2] + i, r2);
            put(voices[v + 3] + i, r3);
        }
        for (; i < count; ++i)
            for (int k = 0; k < 4; ++k)
                voices[v + k][i] = kAdd ? voices[v + k][i] + rows[i * kVoiceSlots + v + k] : rows[i * kVoiceSlots + v + k];
    }
#endif
    for (; v <= last; ++v)
        for (int i = 0; i < count; ++i)
            voices[v][i] = kAdd ? voices[v][i] + rows[i * kVoiceSlots + v] : rows[i * kVoiceSlots + v];
}

void FromRows(const float* rows, float* const* voices, int first, int last, int count)
{
    FromRowsTo<false>(rows, voices, first, last, count);
}

void AddFromRows(const float* rows, float* const* voices, int first, int last, int count)
{
    FromRowsTo<true>(rows, voices, first, last, count);
}

} // namespace Corvane::Processor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Corvane::Processor
{
void VoicesToRows(const float* const* voices, int first, int last, int count, float* rows) noexcept
{
    if (last >= first)
        CORVANE_VECTOR_KERNEL(ToRows)(voices, first, last, count, rows);
}

void RowsToVoices(const float* rows, float* const* voices, int first, int last, int count) noexcept
{
    if (last >= first)
        CORVANE_VECTOR_KERNEL(FromRows)(rows, voices, first, last, count);
}

void AddRowsToVoices(const float* rows, float* const* voices, int first, int last, int count) noexcept
{
    if (last >= first)
        CORVANE_VECTOR_KERNEL(AddFromRows)(rows, voices, first, last, count);
}
} // namespace Corvane::Processor
#endif
