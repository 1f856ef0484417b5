// The oscillator's steady voices side by side (see OscillatorLanes.h).
// Compiled once per vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/oscillators/OscillatorLanes.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/oscillators/OscillatorLanes.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/dsp/simd/TablePair-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using DD = hn::ScalableTag<double>;
using DF = hn::Rebind<float, DD>;
using VD = hn::Vec<DD>;
using VF = hn::Vec<DF>;

/** Table entries j and j + 1 of every lane, for its linear interpolation. */
HWY_INLINE void SinePair(const float* table, const VD phase, VF& low, VF& high)
{
    TablePair(table, hn::DemoteTo(hn::Rebind<std::int32_t, DD>(), phase), low, high);
}

/** Lanes l .. l + N - 1 over the block; with kGlides, their width glides. */
template <bool kGlides>
HWY_NOINLINE void RunVector(OscillatorLanes& lanes, int l, int block)
{
    const DD d;
    const DF df;
    const hn::Rebind<std::int32_t, DD> di;
    const auto entries = hn::Set(d, 8192.0);
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, 1.0);
    const auto zeroFloat = hn::Zero(df);
    const float* table = lanes.sineTable;
    // A mask of the double lanes as a mask of the float lanes beside them.
    auto floatMask = [&](auto mask) { return hn::Gt(hn::DemoteTo(df, hn::IfThenElseZero(mask, one)), zeroFloat); };

    const int step = static_cast<int>(hn::Lanes(d));
    const auto half = hn::Set(d, 0.5);
    const auto minusHalf = hn::Set(d, -0.5);
    const auto oversampling = hn::Set(d, lanes.oversampling);
    const auto coefficient = hn::Set(df, lanes.widthCoefficient);
    const auto settled = hn::Set(df, 0.001f);
    const auto halfWidth = hn::Set(df, 0.5f);
    // A float lane mask as a mask of the double lanes beside them.
    auto doubleMask = [&](auto mask) {
        return hn::Gt(hn::PromoteTo(d, hn::IfThenElseZero(mask, hn::Set(df, 1.0f))), zero);
    };
    {
        const auto start = hn::Load(d, lanes.start.data() + l);
        auto slope = hn::Load(d, lanes.slope.data() + l);
        const auto increment = hn::Load(d, lanes.sineIncrement.data() + l);
        const auto writesSine = hn::Gt(hn::Load(d, lanes.writesSine.data() + l), zero);
        auto boundary = hn::Load(d, lanes.boundary.data() + l);
        auto pulse = hn::Load(df, lanes.pulse.data() + l);
        auto ramp = hn::Load(d, lanes.ramp.data() + l);
        auto phase = hn::Load(d, lanes.sinePhase.data() + l);

        // The gliding lanes' width state.
        auto gliding = hn::Gt(hn::Load(d, lanes.glides.data() + l), zero);
        const auto target = hn::Load(df, lanes.widthTarget.data() + l);
        auto width = hn::Load(df, lanes.width.data() + l);
        auto segmentWidth = hn::Load(df, lanes.segmentWidth.data() + l);
        auto markedWidth = hn::Load(df, lanes.markedWidth.data() + l);
        auto marked = hn::Load(d, lanes.widthMarked.data() + l);
        auto firstSegment = hn::Load(d, lanes.firstSegment.data() + l);
        auto skipped = hn::Load(d, lanes.skippedFirst.data() + l);
        auto anyMarked = hn::Load(d, lanes.anyMarked.data() + l);

        // One sample of the width glide, before the phase moves: the
        // oscillator's per-sample width step of a voice at a steady pitch.
        auto glide = [&](const auto active) {
            const auto lanesGliding = hn::And(active, gliding);
            const auto glidingFloats = floatMask(lanesGliding);
            const auto next = hn::IfThenElse(hn::Lt(hn::Abs(hn::Sub(width, target)), settled), target,
                                             hn::Add(width, hn::Mul(hn::Sub(target, width), coefficient)));
            width = hn::IfThenElse(glidingFloats, next, width);
            const auto changedFloats = hn::And(glidingFloats, hn::Ne(width, segmentWidth));
            const auto changed = doubleMask(changedFloats);
            marked = hn::IfThenElse(changed, one, marked);
            anyMarked = hn::IfThenElse(changed, one, anyMarked);
            markedWidth = hn::IfThenElse(changedFloats, width, markedWidth);
            const auto enters = hn::And(hn::And(lanesGliding, hn::Gt(marked, zero)),
                                        hn::Or(hn::Gt(firstSegment, zero), hn::Gt(skipped, zero)));
            skipped = hn::IfThenElse(lanesGliding, zero, skipped);
            // A lane whose width has settled runs on as a steady lane: it
            // no longer glides (nor takes a skipped first segment) this block.
            const auto settledLanes = hn::AndNot(
                enters, hn::And(lanesGliding, hn::And(doubleMask(hn::Eq(width, target)), hn::Eq(marked, zero))));
            gliding = hn::AndNot(settledLanes, gliding);
            if (hn::AllFalse(d, enters))
                return;
            segmentWidth = hn::IfThenElse(floatMask(enters), width, segmentWidth);
            marked = hn::IfThenElse(enters, zero, marked);
            // The segments' ticks from the tuned period: whole ticks, halves exactly.
            const auto tuned = hn::Load(d, lanes.tunedPeriod.data() + l);
            const auto isHalf = doubleMask(hn::Eq(segmentWidth, halfWidth));
            const auto halfTicks = hn::Floor(hn::Mul(tuned, half));
            const auto period = hn::IfThenElse(isHalf, hn::Add(halfTicks, halfTicks), tuned);
            auto first = hn::IfThenElse(isHalf, halfTicks,
                                        hn::Floor(hn::Add(hn::Mul(tuned, hn::PromoteTo(d, segmentWidth)), half)));
            first = hn::Min(hn::Max(first, zero), hn::Sub(period, one));
            const auto halfFlag = hn::IfThenElseZero(isHalf, one);
            auto periodTicks = hn::Load(d, lanes.periodTicks.data() + l);
            auto firstTicks = hn::Load(d, lanes.firstTicks.data() + l);
            auto halfFlags = hn::Load(d, lanes.halfWidth.data() + l);
            auto firstJump = hn::Load(d, lanes.firstJump.data() + l);
            const auto moved = hn::And(
                enters, hn::Or(hn::Ne(period, periodTicks), hn::Or(hn::Ne(first, firstTicks), hn::Ne(halfFlag, halfFlags))));
            if (!hn::AllFalse(d, moved))
            {
                const auto segmentTicks = hn::Sub(period, first);
                const auto tickSlope = hn::Div(one, segmentTicks);
                periodTicks = hn::IfThenElse(moved, period, periodTicks);
                firstTicks = hn::IfThenElse(moved, first, firstTicks);
                halfFlags = hn::IfThenElse(moved, halfFlag, halfFlags);
                firstJump = hn::IfThenElse(moved, hn::IfThenElse(isHalf, one, hn::Mul(first, tickSlope)), firstJump);
                slope = hn::IfThenElse(moved, hn::Mul(oversampling, tickSlope), slope);
                hn::Store(periodTicks, d, lanes.periodTicks.data() + l);
                hn::Store(firstTicks, d, lanes.firstTicks.data() + l);
                hn::Store(halfFlags, d, lanes.halfWidth.data() + l);
                hn::Store(firstJump, d, lanes.firstJump.data() + l);
                hn::Store(hn::IfThenElse(moved, segmentTicks, hn::Load(d, lanes.segmentTicks.data() + l)), d,
                          lanes.segmentTicks.data() + l);
                hn::Store(hn::IfThenElse(moved, tickSlope, hn::Load(d, lanes.tickSlope.data() + l)), d,
                          lanes.tickSlope.data() + l);
            }
            boundary = hn::IfThenElse(
                enters, hn::IfThenElse(hn::Gt(firstSegment, zero), hn::Sub(half, firstJump), minusHalf), boundary);
        };

        // One sample. Once every lane runs and all or none take the sine,
        // the masks of the general step are constant and left out.
        auto sample = [&](int i, auto allActive, auto allSine, auto glides, auto rows, auto nonNegative) {
            constexpr bool kAllActive = decltype(allActive)::value;
            constexpr bool kAllSine = decltype(allSine)::value;
            constexpr bool kRows = decltype(rows)::value;
            const auto row = static_cast<std::size_t>(i);
            const auto active = kAllActive ? hn::Eq(zero, zero) : hn::Le(start, hn::Set(d, static_cast<double>(i)));
            if (!kAllActive && hn::AllFalse(d, active))
            {
                if constexpr (kRows)
                {
                    hn::Store(zeroFloat, df, lanes.rampRows[row].data() + l);
                    hn::Store(zeroFloat, df, lanes.pulseRows[row].data() + l);
                }
                return;
            }
            if constexpr (decltype(glides)::value)
                glide(active);
            ramp = kAllActive ? hn::Sub(ramp, slope) : hn::IfThenElse(active, hn::Sub(ramp, slope), ramp);
            const auto crossing = hn::And(active, hn::Le(ramp, boundary));
            const bool crossed = !hn::AllFalse(d, crossing);
            if constexpr (kRows)
            {
                if (kAllActive && !crossed)
                {
                    hn::Store(hn::DemoteTo(df, ramp), df, lanes.rampRows[row].data() + l);
                    hn::Store(pulse, df, lanes.pulseRows[row].data() + l);
                }
                else
                {
                    const auto writes = floatMask(hn::AndNot(crossing, active));
                    hn::Store(hn::IfThenElseZero(writes, hn::DemoteTo(df, ramp)), df, lanes.rampRows[row].data() + l);
                    hn::Store(hn::IfThenElseZero(writes, pulse), df, lanes.pulseRows[row].data() + l);
                }
            }

            const auto sine = kAllSine ? active : hn::And(active, writesSine);
            if ((kAllActive && kAllSine) || (!kAllActive && !hn::AllFalse(d, sine)))
            {
                phase = kAllActive ? hn::Add(phase, increment) : hn::IfThenElse(sine, hn::Add(phase, increment), phase);
                for (auto wrap = hn::And(sine, hn::Ge(phase, entries)); !hn::AllFalse(d, wrap);
                     wrap = hn::And(sine, hn::Ge(phase, entries)))
                    phase = hn::IfThenElse(wrap, hn::Sub(phase, entries), phase);
                if constexpr (!decltype(nonNegative)::value)
                    phase = hn::IfThenElse(hn::AndNot(hn::Ge(phase, zero), sine), zero, phase);
                const auto indexed = kAllActive ? phase : hn::IfThenElseZero(sine, phase);
                const auto fraction =
                    hn::DemoteTo(df, hn::Sub(phase, hn::PromoteTo(d, hn::DemoteTo(di, indexed))));
                VF low, high;
                SinePair(table, indexed, low, high);
                const auto value = hn::Add(low, hn::Mul(hn::Sub(high, low), fraction));
                hn::Store(value, df, lanes.sineRows[row].data() + l);
            }

            if (crossed)
            {
                // A cycle event: the oscillator processes it for each lane
                // that crossed, reading and setting the lane's phase.
                hn::Store(ramp, d, lanes.ramp.data() + l);
                if constexpr (decltype(glides)::value)
                {
                    // The glide moves the boundaries of the lanes that do not cross too.
                    hn::Store(boundary, d, lanes.boundary.data() + l);
                    hn::Store(slope, d, lanes.slope.data() + l);
                    hn::Store(firstSegment, d, lanes.firstSegment.data() + l);
                    hn::Store(skipped, d, lanes.skippedFirst.data() + l);
                }
                alignas(64) double marks[OscillatorLanes::kLanes];
                hn::Store(hn::IfThenElseZero(crossing, one), d, marks);
                for (int k = 0; k < step; ++k)
                    if (marks[k] != 0.0)
                        lanes.onCrossing(lanes.context, l + k, i);
                ramp = hn::Load(d, lanes.ramp.data() + l);
                pulse = hn::Load(df, lanes.pulse.data() + l);
                boundary = hn::Load(d, lanes.boundary.data() + l);
                if constexpr (decltype(glides)::value)
                {
                    firstSegment = hn::Load(d, lanes.firstSegment.data() + l);
                    skipped = hn::Load(d, lanes.skippedFirst.data() + l);
                }
            }
        };

        using Yes = std::true_type;
        using No = std::false_type;
        const double lastStart = hn::GetLane(hn::MaxOfLanes(d, start));
        const int general = lastStart > 0.0 ? static_cast<int>(std::min(std::ceil(lastStart), static_cast<double>(block))) : 0;
        // A vector none of whose lanes' ramp and pulse is read writes no rows.
        const bool rowsRead = !hn::AllFalse(d, hn::Gt(hn::Load(d, lanes.writesRows.data() + l), zero));
        // Phases from 0 on, advancing by increments from 0 on, stay at 0 or
        // above: their hold at 0 is left out (a sync restart leaves a
        // voice's phase below 0, until its next sample).
        const bool nonNegative = hn::AllTrue(d, hn::Ge(phase, zero)) && hn::AllTrue(d, hn::Ge(increment, zero));
        auto runRows = [&](auto glides, auto rows) {
            int i = 0;
            for (; i < general; ++i)
                sample(i, No{}, No{}, glides, rows, No{});
            if constexpr (!kGlides)
            {
                if (hn::AllTrue(d, writesSine) && nonNegative)
                {
                    for (; i < block; ++i)
                        sample(i, Yes{}, Yes{}, glides, rows, Yes{});
                    return;
                }
            }
            if (hn::AllTrue(d, writesSine))
                for (; i < block; ++i)
                    sample(i, Yes{}, Yes{}, glides, rows, No{});
            else if (hn::AllFalse(d, writesSine))
                for (; i < block; ++i)
                {
                    sample(i, Yes{}, No{}, glides, rows, No{});
                    if constexpr (decltype(glides)::value)
                    {
                        // Every lane's width has settled: the rest of the
                        // block is the steady lanes' (the glide would change
                        // nothing), its cycle events reading the segments
                        // from the lanes' rows, as a glide's do.
                        if (hn::AllFalse(d, gliding) && i + 1 < block)
                        {
                            hn::Store(boundary, d, lanes.boundary.data() + l);
                            hn::Store(slope, d, lanes.slope.data() + l);
                            hn::Store(firstSegment, d, lanes.firstSegment.data() + l);
                            hn::Store(skipped, d, lanes.skippedFirst.data() + l);
                            for (++i; i < block; ++i)
                                sample(i, Yes{}, No{}, No{}, rows, No{});
                            firstSegment = hn::Load(d, lanes.firstSegment.data() + l);
                            skipped = hn::Load(d, lanes.skippedFirst.data() + l);
                            break;
                        }
                    }
                }
            else
                for (; i < block; ++i)
                    sample(i, No{}, No{}, glides, rows, No{});
        };
        auto run = [&](auto glides) {
            if (rowsRead || decltype(glides)::value)
                runRows(glides, Yes{});
            else
                runRows(glides, No{});
        };
        if constexpr (kGlides)
        {
            run(Yes{});
            hn::Store(slope, d, lanes.slope.data() + l);
            hn::Store(width, df, lanes.width.data() + l);
            hn::Store(segmentWidth, df, lanes.segmentWidth.data() + l);
            hn::Store(markedWidth, df, lanes.markedWidth.data() + l);
            hn::Store(marked, d, lanes.widthMarked.data() + l);
            hn::Store(firstSegment, d, lanes.firstSegment.data() + l);
            hn::Store(skipped, d, lanes.skippedFirst.data() + l);
            hn::Store(anyMarked, d, lanes.anyMarked.data() + l);
        }
        else
        {
            run(No{});
        }
        hn::Store(ramp, d, lanes.ramp.data() + l);
        hn::Store(phase, d, lanes.sinePhase.data() + l);
    }
}

void AddStep(float* ramp, float* pulse, const float* residual, float rampHeight, float pulseHeight, int count)
{
    const hn::ScalableTag<float> d;
    const int step = static_cast<int>(hn::Lanes(d));
    const auto rampScale = hn::Set(d, rampHeight);
    const auto pulseScale = hn::Set(d, pulseHeight);
    int k = 0;
    for (; k + step <= count; k += step)
    {
        const auto r = hn::LoadU(d, residual + k);
        hn::StoreU(hn::Add(hn::LoadU(d, ramp + k), hn::Mul(rampScale, r)), d, ramp + k);
        hn::StoreU(hn::Add(hn::LoadU(d, pulse + k), hn::Mul(pulseScale, r)), d, pulse + k);
    }
    for (; k < count; ++k)
    {
        ramp[k] += rampHeight * residual[k];
        pulse[k] += pulseHeight * residual[k];
    }
}

void ClearRun(float* ramp, float* pulse, int count)
{
    const hn::ScalableTag<float> d;
    const int step = static_cast<int>(hn::Lanes(d));
    auto zero = hn::Zero(d);
    // Hidden from the optimiser, which would turn the stores of a known
    // zero back into a call or a string store.
    asm("" : "+x"(zero.raw));
    int k = 0;
    for (; k + step <= count; k += step)
    {
        hn::StoreU(zero, d, ramp + k);
        hn::StoreU(zero, d, pulse + k);
    }
    // The rest under a mask: a scalar loop here would become a call.
    if (k < count)
    {
        const auto rest = hn::FirstN(d, static_cast<std::size_t>(count - k));
        hn::BlendedStore(zero, rest, d, ramp + k);
        hn::BlendedStore(zero, rest, d, pulse + k);
    }
}

void TuneBlock(OscillatorTune& tune, int block, double ticksPerSecond, double sampleRate, double oversampling,
               float width)
{
    // Whole tick counts as doubles: truncation matches the integer casts of
    // the voice's own retune, as every value here is below 2^53.
    const DD d;
    const int step = static_cast<int>(hn::Lanes(d));
    const auto ticks = hn::Set(d, ticksPerSecond);
    const auto rate = hn::Set(d, sampleRate);
    const auto os = hn::Set(d, oversampling);
    const auto half = hn::Set(d, 0.5);
    const auto one = hn::Set(d, 1.0);
    const auto two = hn::Set(d, 2.0);
    const auto zero = hn::Zero(d);
    const auto segmentWidth = hn::Set(d, static_cast<double>(width));
    const bool halves = width == 0.5f;
    // The tune's rows hold kBlockLength samples, a whole number of vectors.
    for (int i = 0; i < block; i += step)
    {
        const auto frequency = hn::Load(d, tune.frequency.data() + i);
        const auto tuned = hn::Max(hn::Trunc(hn::Add(hn::Div(ticks, frequency), half)), two);
        hn::Store(tuned, d, tune.tunedPeriod.data() + i);
        hn::Store(hn::Div(frequency, rate), d, tune.tunedCycles.data() + i);
        auto period = tuned;
        auto first = zero;
        if (halves)
        {
            first = hn::Trunc(hn::Mul(tuned, half));
            period = hn::Add(first, first);
        }
        else
        {
            first = hn::Trunc(hn::Add(hn::Mul(tuned, segmentWidth), half));
        }
        first = hn::Min(hn::Max(first, zero), hn::Sub(period, one));
        const auto segmentTicks = hn::Sub(period, first);
        const auto tickSlope = hn::Div(one, segmentTicks);
        hn::Store(period, d, tune.periodTicks.data() + i);
        hn::Store(first, d, tune.firstTicks.data() + i);
        hn::Store(segmentTicks, d, tune.segmentTicks.data() + i);
        hn::Store(tickSlope, d, tune.tickSlope.data() + i);
        hn::Store(hn::Mul(os, tickSlope), d, tune.sampleSlope.data() + i);
        hn::Store(halves ? one : hn::Mul(first, tickSlope), d, tune.firstJump.data() + i);
    }
}

void SineBlock(const float* table, double& phase, const double* cycles, double increment, float* out, int count)
{
    // The phase chain alone: the increment stays below the table's length
    // (the rate is above the highest frequency), and so does the phase
    // before the add, so one subtraction wraps it; the loop stays for rates
    // where it does not.
    constexpr double kEntries = 8192.0;
    alignas(64) double phases[kBlockLength];
    double p = phase;
    for (int i = 0; i < count; ++i)
    {
        p += cycles != nullptr ? kEntries * cycles[i] : increment;
        p = p >= kEntries ? p - kEntries : p;
        while (p >= kEntries)
            p -= kEntries;
        p = p >= 0.0 ? p : 0.0;
        phases[i] = p;
    }
    phase = p;

    // The table across samples.
    const DD d;
    const DF df;
    const hn::Rebind<std::int32_t, DD> di;
    const int step = static_cast<int>(hn::Lanes(d));
    int i = 0;
    for (; i + step <= count; i += step)
    {
        const auto at = hn::Load(d, phases + i);
        const auto fraction = hn::DemoteTo(df, hn::Sub(at, hn::PromoteTo(d, hn::DemoteTo(di, at))));
        VF low, high;
        SinePair(table, at, low, high);
        hn::StoreU(hn::Add(low, hn::Mul(hn::Sub(high, low), fraction)), df, out + i);
    }
    for (; i < count; ++i)
    {
        const int k = static_cast<int>(phases[i]);
        const float fraction = static_cast<float>(phases[i] - k);
        out[i] = table[k] + (table[k + 1] - table[k]) * fraction;
    }
}

void RunOscillator(OscillatorLanes& lanes, int block)
{
    // Vector by vector of lanes over the block, the phases in registers; a
    // cycle event goes through the lanes' rows, from which the phases are
    // read again. Lanes are independent, so their order does not matter. A
    // vector with a gliding lane takes the glide's own copy of the loop.
    const DD d;
    const int step = static_cast<int>(hn::Lanes(d));
    for (int l = lanes.first - lanes.first % step; l <= lanes.last; l += step)
    {
        if (hn::AllFalse(d, hn::Gt(hn::Load(d, lanes.glides.data() + l), hn::Zero(d))))
            RunVector<false>(lanes, l, block);
        else
            RunVector<true>(lanes, l, block);
    }
}

} // namespace Corvane::Processor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Corvane::Processor
{
void RunOscillatorLanes(OscillatorLanes& lanes, int block) noexcept
{
    if (lanes.last < lanes.first)
        return;
    CORVANE_VECTOR_KERNEL(RunOscillator)(lanes, block);
}

void RunSineBlock(const float* table, double& phase, const double* cycles, double increment, float* out,
                  int count) noexcept
{
    CORVANE_VECTOR_KERNEL(SineBlock)(table, phase, cycles, increment, out, count);
}

void TuneOscillatorBlock(OscillatorTune& tune, int block, double ticksPerSecond, float sampleRate, int oversampling,
                         float width) noexcept
{
    tune.width = width;
    CORVANE_VECTOR_KERNEL(TuneBlock)(tune, block, ticksPerSecond, static_cast<double>(sampleRate),
                                     static_cast<double>(oversampling), width);
}

void AddStepResidual(float* ramp, float* pulse, int ringSize, int start, const float* residual, int count,
                     float rampHeight, float pulseHeight) noexcept
{
    const auto add = CORVANE_VECTOR_KERNEL(AddStep);
    const int firstRun = count < ringSize - start ? count : ringSize - start;
    add(ramp + start, pulse + start, residual, rampHeight, pulseHeight, firstRun);
    if (firstRun < count)
        add(ramp, pulse, residual + firstRun, rampHeight, pulseHeight, count - firstRun);
}

void ClearRingRun(float* ramp, float* pulse, int start, int count) noexcept
{
    CORVANE_VECTOR_KERNEL(ClearRun)(ramp + start, pulse + start, count);
}
} // namespace Corvane::Processor
#endif
