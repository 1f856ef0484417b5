// The oscillator's steady voices side by side (see OscillatorLanes.h).
// Compiled once per vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/oscillators/OscillatorLanes.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/oscillators/OscillatorLanes.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void RunOscillator(OscillatorLanes& lanes, int block)
{
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype(d)> df;
    const hn::Rebind<std::int32_t, decltype(d)> di;
    const int step = static_cast<int>(hn::Lanes(d));
    const auto entries = hn::Set(d, 8192.0);
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, 1.0);
    const auto zeroFloat = hn::Zero(df);
    const float* table = lanes.sineTable;
    // A mask of the double lanes as a mask of the float lanes beside them.
    auto floatMask = [&](auto mask) { return hn::Gt(hn::DemoteTo(df, hn::IfThenElseZero(mask, one)), zeroFloat); };

    // Sample by sample over every vector of lanes, the state kept in the
    // lanes' rows: the vectors' phase recursions are independent and overlap.
    const int firstVector = lanes.first - lanes.first % step;
    for (int i = 0; i < block; ++i)
    {
        const auto row = static_cast<std::size_t>(i);
        const auto sample = hn::Set(d, static_cast<double>(i));
        for (int l = firstVector; l <= lanes.last; l += step)
        {
            const auto active = hn::Le(hn::Load(d, lanes.start.data() + l), sample);
            if (hn::AllFalse(d, active))
            {
                hn::Store(zeroFloat, df, lanes.rampRows[row].data() + l);
                hn::Store(zeroFloat, df, lanes.pulseRows[row].data() + l);
                continue;
            }
            const auto slope = hn::Load(d, lanes.slope.data() + l);
            const auto boundary = hn::Load(d, lanes.boundary.data() + l);
            const auto pulse = hn::Load(df, lanes.pulse.data() + l);
            auto ramp = hn::Load(d, lanes.ramp.data() + l);
            ramp = hn::IfThenElse(active, hn::Sub(ramp, slope), ramp);
            hn::Store(ramp, d, lanes.ramp.data() + l);
            const auto crossing = hn::And(active, hn::Le(ramp, boundary));
            const auto writes = floatMask(hn::AndNot(crossing, active));
            hn::Store(hn::IfThenElseZero(writes, hn::DemoteTo(df, ramp)), df, lanes.rampRows[row].data() + l);
            hn::Store(hn::IfThenElseZero(writes, pulse), df, lanes.pulseRows[row].data() + l);

            const auto sine = hn::And(active, hn::Gt(hn::Load(d, lanes.writesSine.data() + l), zero));
            if (!hn::AllFalse(d, sine))
            {
                const auto increment = hn::Load(d, lanes.sineIncrement.data() + l);
                auto phase = hn::Load(d, lanes.sinePhase.data() + l);
                phase = hn::IfThenElse(sine, hn::Add(phase, increment), phase);
                for (auto wrap = hn::And(sine, hn::Ge(phase, entries)); !hn::AllFalse(d, wrap);
                     wrap = hn::And(sine, hn::Ge(phase, entries)))
                    phase = hn::IfThenElse(wrap, hn::Sub(phase, entries), phase);
                phase = hn::IfThenElse(hn::AndNot(hn::Ge(phase, zero), sine), zero, phase);
                hn::Store(phase, d, lanes.sinePhase.data() + l);
                const auto index = hn::DemoteTo(di, hn::IfThenElseZero(sine, phase));
                const auto fraction = hn::DemoteTo(df, hn::Sub(phase, hn::PromoteTo(d, index)));
                // Table entries by plain loads: a few lanes load faster so than gathered.
                alignas(64) std::int32_t entry[OscillatorLanes::kLanes];
                alignas(64) float lows[OscillatorLanes::kLanes];
                alignas(64) float highs[OscillatorLanes::kLanes];
                hn::Store(index, di, entry);
                for (int k = 0; k < step; ++k)
                {
                    lows[k] = table[entry[k]];
                    highs[k] = table[entry[k] + 1];
                }
                const auto low = hn::Load(df, lows);
                const auto high = hn::Load(df, highs);
                const auto value = hn::Add(low, hn::Mul(hn::Sub(high, low), fraction));
                hn::Store(value, df, lanes.sineRows[row].data() + l);
            }

            if (!hn::AllFalse(d, crossing))
            {
                // A cycle event: the oscillator processes it for each lane that crossed.
                alignas(64) double crossed[OscillatorLanes::kLanes];
                hn::Store(hn::IfThenElseZero(crossing, one), d, crossed);
                for (int k = 0; k < step; ++k)
                    if (crossed[k] != 0.0)
                        lanes.onCrossing(lanes.context, l + k, i);
            }
        }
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
} // namespace Corvane::Processor
#endif
