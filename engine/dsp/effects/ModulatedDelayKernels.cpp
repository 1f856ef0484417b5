// The chorus's table work across the samples of a block (see
// ModulatedDelayKernels.h). Compiled once per vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/effects/ModulatedDelayKernels.h"

#include "engine/dsp/effects/DelayLine.h"

#include <cstddef>
#include <cstdint>

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file at this path again for each further target, so the path must
// name this very file. The #undef clears a value that an earlier header may have set.
#define HWY_TARGET_INCLUDE "engine/dsp/effects/ModulatedDelayKernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/dsp/simd/TablePair-inl.h"

#ifndef CORVANE_MODULATED_DELAY_KERNELS_ONCE
#define CORVANE_MODULATED_DELAY_KERNELS_ONCE
namespace Corvane::Processor
{
namespace
{
// The plain expressions, for the samples past the last whole vector.
constexpr float kExpCentre = 4095.0f;
// The top position is 8190, so entry + 1 reaches 8191 at most, the last index of the 8192-entry
// table.
constexpr float kExpTop = 2.0f * kExpCentre;

// The cast truncates, which equals floor because phases are not negative. Phase 10.25 reads entry
// 10 plus a quarter of the step to entry 11. A phase of 8191.5 also reads table[8192], so the
// table needs one entry past its period.
inline float PlainSine(const float* table, double phase)
{
    const int i = static_cast<int>(phase);
    const float fraction = static_cast<float>(phase - i);
    return table[i] + (table[i + 1] - table[i]) * fraction;
}

// Maps x from -1..1 onto 0..8190 and interpolates: x = 0.5 gives position 6142.5, the midpoint of
// entries 6142 and 6143.
inline float PlainExp4(const float* exp4, float x)
{
    float position = x * kExpCentre + kExpCentre;
    // The negated test is also true for NaN, which therefore becomes 0 before the cast to int,
    // where NaN would be undefined.
    position = !(position > 0.0f) ? 0.0f : (position > kExpTop ? kExpTop : position);
    const int i = static_cast<int>(position);
    const float fraction = position - static_cast<float>(i);
    return exp4[i] + (exp4[i + 1] - exp4[i]) * fraction;
}

// Splits the held delay into whole samples n and a fraction: 10.25 gives n = 10 and 0.25. The
// pointer handed to ThreePoint stands at s(n), with the two older neighbours just below it.
inline float PlainRead(const float* buffer, int at, int capacity, double samplesPerMs, double readLimit, float ms)
{
    const double d = DelayLine::HeldDelay(ms * samplesPerMs, readLimit);
    const int n = static_cast<int>(d);
    return DelayLine::ThreePoint(buffer + DelayLine::Oldest(at - n, capacity) + DelayLine::kGuardSamples,
                                 static_cast<float>(d - n));
}
} // namespace
} // namespace Corvane::Processor
#endif

// Functions from here to HWY_AFTER_NAMESPACE are compiled with the current target's instructions,
// in that target's own namespace, so the passes do not collide.
HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using DD = hn::ScalableTag<double>;
using DF = hn::Rebind<float, DD>;
using DI = hn::Rebind<std::int32_t, DD>;
using VD = hn::Vec<DD>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;

void TableSines(const float* table, const double* phases, float* out, int count)
{
    const DD d;
    const DF df;
    const DI di;
    // DF and DI are rebound from DD and so have as many lanes as the doubles; sample i keeps its
    // lane through each conversion.
    const int step = static_cast<int>(hn::Lanes(d));
    int i = 0;
    for (; i + step <= count; i += step)
    {
        const VD at = hn::LoadU(d, phases + i);
        const VI entry = hn::DemoteTo(di, at);
        // The whole part is subtracted in double, as in PlainSine. Narrowing the phase to float
        // first would lose fraction bits at large phases.
        const VF fraction = hn::DemoteTo(df, hn::Sub(at, hn::PromoteTo(d, entry)));
        VF low, high;
        TablePair(table, entry, low, high);
        // Separate Mul and Add round twice, like the plain expression; a fused multiply-add could
        // differ in the last bit.
        hn::StoreU(hn::Add(low, hn::Mul(hn::Sub(high, low), fraction)), df, out + i);
    }
    // Finishes what does not fill a vector: with 4 lanes and count 10, the vector loop takes
    // samples 0 to 7 and this one 8 and 9.
    for (; i < count; ++i)
        out[i] = PlainSine(table, phases[i]);
}

void Exp4s(const float* exp4, const float* depth, const float* sines, float* out, int count)
{
    const DF df;
    const DI di;
    const int step = static_cast<int>(hn::Lanes(df));
    const VF centre = hn::Set(df, kExpCentre);
    const VF top = hn::Set(df, kExpTop);
    int i = 0;
    for (; i + step <= count; i += step)
    {
        const VF x = hn::Mul(hn::LoadU(df, depth + i), hn::LoadU(df, sines + i));
        VF position = hn::Add(hn::Mul(x, centre), centre);
        // A NaN lane fails the comparison and becomes 0, matching the negated test in PlainExp4.
        // This has to precede the conversion to integers.
        position = hn::IfThenElseZero(hn::Gt(position, hn::Zero(df)), position);
        position = hn::IfThenElse(hn::Gt(position, top), top, position);
        const VI entry = hn::ConvertTo(di, position);
        const VF fraction = hn::Sub(position, hn::ConvertTo(df, entry));
        VF low, high;
        TablePair(exp4, entry, low, high);
        hn::StoreU(hn::Add(low, hn::Mul(hn::Sub(high, low), fraction)), df, out + i);
    }
    for (; i < count; ++i)
        out[i] = PlainExp4(exp4, depth[i] * sines[i]);
}

// Needs position within the ring and count no larger than capacity, since each index is wrapped by
// a single subtraction. readLimit must leave room for the guards, as the read index is wrapped by
// a single addition.
void ThreePointReads(const float* buffer, int position, int capacity, double samplesPerMs, double readLimit,
                     const float* ms, float* out, bool add, int count)
{
    const DD d;
    const DF df;
    const DI di;
    const int step = static_cast<int>(hn::Lanes(d));
    const VD perMs = hn::Set(d, samplesPerMs);
    const VD limit = hn::Set(d, readLimit);
    const VI ring = hn::Set(di, capacity);
    const VI guards = hn::Set(di, DelayLine::kGuardSamples);
    const VF half = hn::Set(df, 0.5f);
    const VF one = hn::Set(df, 1.0f);
    int i = 0;
    for (; i + step <= count; i += step)
    {
        // Each sample's write position, from the start where the writes wrapped.
        VI at = hn::Add(hn::Iota(di, 0), hn::Set(di, position + i));
        // With capacity 1000 and position 998, four lanes become 998, 999, 0 and 1.
        at = hn::IfThenElse(hn::Lt(at, ring), at, hn::Sub(at, ring));
        VD delay = hn::Mul(hn::PromoteTo(d, hn::LoadU(df, ms + i)), perMs);
        delay = hn::IfThenElseZero(hn::Gt(delay, hn::Zero(d)), delay);
        delay = hn::IfThenElse(hn::Gt(delay, limit), limit, delay);
        const VI n = hn::DemoteTo(di, delay);
        const VF f = hn::DemoteTo(df, hn::Sub(delay, hn::PromoteTo(d, n)));
        // The oldest of the three neighbours, wrapped into the ring; the
        // guards past its end keep the three side by side.
        VI oldest = hn::Sub(hn::Sub(at, n), guards);
        // With capacity 1000 and 2 guards, a write at 5 and n = 10 give -7, wrapped to 993; s(n)
        // then lies at 995.
        oldest = hn::IfThenElse(hn::Lt(oldest, hn::Zero(di)), hn::Add(oldest, ring), oldest);
        const VI from = hn::Add(oldest, guards);
        // s(n + 2) and s(n + 1) side by side, then s(n).
        VF s2, s1;
        TablePair(buffer, oldest, s2, s1);
#if HWY_TARGET == HWY_SCALAR
        // The scalar target has one lane, so a plain indexed load does the gather's work.
        const VF s0 = hn::Set(df, buffer[hn::GetLane(from)]);
#else
        const VF s0 = hn::GatherIndex(df, buffer, from);
#endif
        const VF f2 = hn::Mul(f, f);
        // The weights of s(n + 2), s(n) and s(n + 1) sum to one: f = 0.5 gives 0.375, -0.125 and
        // 0.75. At f = 0 the read is s(n + 1) alone, at f = 1 it is s(n + 2).
        VF read = hn::Mul(hn::Mul(half, hn::Add(f, f2)), s2);
        read = hn::Add(read, hn::Mul(hn::Mul(half, hn::Sub(f2, f)), s0));
        read = hn::Add(read, hn::Mul(hn::Sub(one, f2), s1));
        hn::StoreU(add ? hn::Add(hn::LoadU(df, out + i), read) : read, df, out + i);
    }
    for (; i < count; ++i)
    {
        int at = position + i;
        at = at < capacity ? at : at - capacity;
        const float read = PlainRead(buffer, at, capacity, samplesPerMs, readLimit, ms[i]);
        out[i] = add ? out[i] + read : read;
    }
}

} // namespace Corvane::Processor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Corvane::Processor
{
// Sits under HWY_ONCE because the repeated target passes would otherwise define this function more
// than once.
void TableSinesAcross(const float* table, const double* phases, float* out, int count) noexcept
{
    CORVANE_VECTOR_KERNEL(TableSines)(table, phases, out, count);
}

void Exp4Across(const float* exp4, const float* depth, const float* sines, float* out, int count) noexcept
{
    CORVANE_VECTOR_KERNEL(Exp4s)(exp4, depth, sines, out, count);
}

// Arguments go through unchecked, so the caller must keep the ring and count limits that the
// kernel relies on.
void ThreePointReadsAcross(const float* buffer, int position, int capacity, double samplesPerMs, double readLimit,
                           const float* ms, float* out, bool add, int count) noexcept
{
    CORVANE_VECTOR_KERNEL(ThreePointReads)(buffer, position, capacity, samplesPerMs, readLimit, ms, out, add, count);
}
} // namespace Corvane::Processor
#endif
