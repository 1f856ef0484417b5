// Moving samples between voice buffers and rows of voices side by side
// (see VoiceRows.h). Compiled once per vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/simd/VoiceRows.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each further target, so the path has to
// remain this file's own.
#define HWY_TARGET_INCLUDE "engine/dsp/simd/VoiceRows.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

// Functions from here to HWY_AFTER_NAMESPACE are compiled with the current target's instructions;
// code outside them keeps the baseline.
HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
/** Four vectors of four lanes, transposed. */
template <class D, class V>
void Transpose4(D d, V& r0, V& r1, V& r2, V& r3)
{
    // Interleaving pairs up the inputs: t0 holds r0[0] r1[0] r0[1] r1[1] and t1 the same of r2 and
    // r3. Joining their lower halves gives element 0 of all four, the upper halves element 1; t2
    // and t3 give elements 2 and 3.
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

#if HWY_TARGET == HWY_AVX2
/** Eight vectors of eight lanes, transposed: pairs, then quads within each
    128-bit half, then the halves. */
template <class D, class V>
HWY_INLINE void Transpose8(D d, V* r)
{
    // Viewing two neighbouring floats as one double lets the second stage move them as a unit; the
    // bits are only recast, never converted.
    const hn::Repartition<double, D> dd;
    V t[8];
    for (int k = 0; k < 8; k += 2)
    {
        // AVX2 interleaves inside each 128-bit half, so t[0] holds elements 0 and 1 of r[0] and
        // r[1] in its low half and elements 4 and 5 in its high half.
        t[k] = hn::InterleaveLower(d, r[k], r[k + 1]);
        t[k + 1] = hn::InterleaveUpper(d, r[k], r[k + 1]);
    }
    V u[8];
    for (int k = 0; k < 8; k += 4)
        for (int j = 0; j < 2; ++j)
        {
            const auto a = hn::BitCast(dd, t[k + j]);
            const auto b = hn::BitCast(dd, t[k + j + 2]);
            // For k = 0 this leaves element m of r[0] to r[3] in the low half of u[m] and element
            // m + 4 in the high half; k = 4 does the same for r[4] to r[7].
            u[k + 2 * j] = hn::BitCast(d, hn::InterleaveLower(dd, a, b));
            u[k + 2 * j + 1] = hn::BitCast(d, hn::InterleaveUpper(dd, a, b));
        }
    for (int k = 0; k < 4; ++k)
    {
        r[k] = hn::ConcatLowerLower(d, u[k + 4], u[k]);
        r[k + 4] = hn::ConcatUpperUpper(d, u[k + 4], u[k]);
    }
}
#endif

#if HWY_TARGET != HWY_SCALAR
/** Samples i..i+3 of four voices into four rows, from the first voice's lane of `rows`. */
HWY_INLINE void FourToRows(const float* const* from, int i, float* rows)
{
    // A fixed four-lane tag keeps this a 4 by 4 block under AVX2 too, where it handles what the
    // eight-wide loops leave over.
    const hn::FixedTag<float, 4> d;
    auto r0 = hn::LoadU(d, from[0] + i);
    auto r1 = hn::LoadU(d, from[1] + i);
    auto r2 = hn::LoadU(d, from[2] + i);
    auto r3 = hn::LoadU(d, from[3] + i);
    Transpose4(d, r0, r1, r2, r3);
    hn::StoreU(r0, d, rows + i * kVoiceSlots);
    hn::StoreU(r1, d, rows + (i + 1) * kVoiceSlots);
    hn::StoreU(r2, d, rows + (i + 2) * kVoiceSlots);
    hn::StoreU(r3, d, rows + (i + 3) * kVoiceSlots);
}

/** The reverse of FourToRows, storing or adding. */
template <bool kAdd>
HWY_INLINE void FourFromRows(const float* rows, float* const* to, int i)
{
    const hn::FixedTag<float, 4> d;
    hn::Vec<decltype(d)> r[4];
    for (int k = 0; k < 4; ++k)
        r[k] = hn::LoadU(d, rows + (i + k) * kVoiceSlots);
    // Transposing is its own inverse, so the routine that made rows from voices also turns them
    // back.
    Transpose4(d, r[0], r[1], r[2], r[3]);
    for (int k = 0; k < 4; ++k)
    {
        if constexpr (kAdd)
            hn::StoreU(hn::Add(hn::LoadU(d, to[k] + i), r[k]), d, to[k] + i);
        else
            hn::StoreU(r[k], d, to[k] + i);
    }
}
#endif

// Lanes move in groups of eight, then four, then singly, and samples within a group likewise, so
// 15 samples go as 8, 4 and 3. Every target covers the same lanes, whatever its width.
void ToRows(const float* const* voices, int first, int last, int count, float* rows)
{
    // Rounding down keeps groups on multiples of four, so lanes below first may move too: first =
    // 6 starts at lane 4. The pointers of those lanes must be valid for count samples as well.
    int v = first - first % 4;
#if HWY_TARGET == HWY_AVX2
    // Eight voices by eight samples where a whole group of eight is asked for.
    const hn::FixedTag<float, 8> d8;
    // A start at lane 4 fails the multiple-of-eight test and goes to the four-wide loop. With
    // first = 0 and last = 9, lanes 0 to 7 go here and 8 and 9 singly.
    for (; v % 8 == 0 && v + 8 <= last + 1 && v + 8 <= kVoiceSlots; v += 8)
    {
        const float* from[8];
        for (int k = 0; k < 8; ++k)
            from[k] = voices[v + k];
        int i = 0;
        for (; i + 8 <= count; i += 8)
        {
            hn::Vec<decltype(d8)> r[8];
            for (int k = 0; k < 8; ++k)
                r[k] = hn::LoadU(d8, from[k] + i);
            Transpose8(d8, r);
            for (int k = 0; k < 8; ++k)
                hn::StoreU(r[k], d8, rows + (i + k) * kVoiceSlots + v);
        }
        for (; i + 4 <= count; i += 4)
        {
            FourToRows(from, i, rows + v);
            FourToRows(from + 4, i, rows + v + 4);
        }
        for (; i < count; ++i)
            for (int k = 0; k < 8; ++k)
                rows[i * kVoiceSlots + v + k] = from[k][i];
    }
#endif
#if HWY_TARGET != HWY_SCALAR
    for (; v + 4 <= last + 1 && v + 4 <= kVoiceSlots; v += 4)
    {
        int i = 0;
        for (; i + 4 <= count; i += 4)
            FourToRows(voices + v, i, rows + v);
        for (; i < count; ++i)
            for (int k = 0; k < 4; ++k)
                rows[i * kVoiceSlots + v + k] = voices[v + k][i];
    }
#endif
    // Takes the lanes after the last whole group, or all of them on the scalar target, where the
    // blocks above are not compiled.
    for (; v <= last; ++v)
        for (int i = 0; i < count; ++i)
            rows[i * kVoiceSlots + v] = voices[v][i];
}

// One body serves both storing and adding, chosen at compile time, so the lane grouping of the two
// cannot drift apart.
template <bool kAdd>
void FromRowsTo(const float* rows, float* const* voices, int first, int last, int count)
{
    // As in ToRows, the group's lanes below first are included, and here they are written: their
    // pointers must lead to buffers that may be overwritten or added to.
    int v = first - first % 4;
    auto copy = [&](float* to, int i, int lane) {
        to[i] = kAdd ? to[i] + rows[i * kVoiceSlots + lane] : rows[i * kVoiceSlots + lane];
    };
#if HWY_TARGET == HWY_AVX2
    const hn::FixedTag<float, 8> d8;
    for (; v % 8 == 0 && v + 8 <= last + 1 && v + 8 <= kVoiceSlots; v += 8)
    {
        float* to[8];
        for (int k = 0; k < 8; ++k)
            to[k] = voices[v + k];
        int i = 0;
        for (; i + 8 <= count; i += 8)
        {
            hn::Vec<decltype(d8)> r[8];
            for (int k = 0; k < 8; ++k)
                r[k] = hn::LoadU(d8, rows + (i + k) * kVoiceSlots + v);
            Transpose8(d8, r);
            for (int k = 0; k < 8; ++k)
            {
                if constexpr (kAdd)
                    hn::StoreU(hn::Add(hn::LoadU(d8, to[k] + i), r[k]), d8, to[k] + i);
                else
                    hn::StoreU(r[k], d8, to[k] + i);
            }
        }
        for (; i + 4 <= count; i += 4)
        {
            FourFromRows<kAdd>(rows + v, to, i);
            FourFromRows<kAdd>(rows + v + 4, to + 4, i);
        }
        for (; i < count; ++i)
            for (int k = 0; k < 8; ++k)
                copy(to[k], i, v + k);
    }
#endif
#if HWY_TARGET != HWY_SCALAR
    for (; v + 4 <= last + 1 && v + 4 <= kVoiceSlots; v += 4)
    {
        int i = 0;
        for (; i + 4 <= count; i += 4)
            FourFromRows<kAdd>(rows + v, voices + v, i);
        for (; i < count; ++i)
            for (int k = 0; k < 4; ++k)
                copy(voices[v + k], i, v + k);
    }
#endif
    for (; v <= last; ++v)
        for (int i = 0; i < count; ++i)
            copy(voices[v], i, v);
}

// Gives the storing mode a plain function name, which the dispatch macro needs to take the address
// of each target's copy.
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
    // An empty range has to stop here because the kernels round first down: first = 6 with last =
    // 4 would otherwise still move lane 4.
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
