// The envelope voices side by side (see EnvelopeLanes.h). Compiled once per
// vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/envelopes/EnvelopeLanes.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/envelopes/EnvelopeLanes.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Several vectors of voices go through each sample together, so that one
// vector's recursion hides the latency of the others'.
constexpr int kGroups = 4;

void RunEnvelope(EnvelopeLanes& lanes, int block)
{
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype(d)> df;
    using V = hn::Vec<decltype(d)>;
    using M = hn::Mask<decltype(d)>;
    const int step = static_cast<int>(hn::Lanes(d));
    const int chunk = step * kGroups;
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, 1.0);
    auto single = [&](const V x) { return hn::PromoteTo(d, hn::DemoteTo(df, x)); };

    for (int base = lanes.first - lanes.first % chunk; base <= lanes.last; base += chunk)
    {
        V distance[kGroups], target[kGroups], keep[kGroups], threshold[kGroups], direction[kGroups], value[kGroups];
        M running[kGroups], rounded[kGroups];
        auto load = [&](int g) {
            const int l = base + g * step;
            distance[g] = hn::Load(d, lanes.distance.data() + l);
            target[g] = hn::Load(d, lanes.target.data() + l);
            keep[g] = hn::Load(d, lanes.keep.data() + l);
            threshold[g] = hn::Load(d, lanes.threshold.data() + l);
            direction[g] = hn::Load(d, lanes.direction.data() + l);
            rounded[g] = hn::Gt(hn::Load(d, lanes.single.data() + l), zero);
        };
        for (int g = 0; g < kGroups; ++g)
        {
            const int l = base + g * step;
            running[g] = hn::Gt(hn::Load(d, lanes.running.data() + l), zero);
            value[g] = hn::Load(d, lanes.value.data() + l);
            load(g);
        }

        for (int i = 0; i < block; ++i)
        {
            float* row = lanes.output[static_cast<std::size_t>(i)].data() + base;
            for (int g = 0; g < kGroups; ++g)
            {
                const auto shrunk = hn::Mul(distance[g], keep[g]);
                distance[g] = hn::IfThenElse(rounded[g], single(shrunk), shrunk);
                const auto sum = hn::Add(target[g], distance[g]);
                value[g] = hn::IfThenElse(rounded[g], single(sum), sum);
                hn::Store(hn::DemoteTo(df, value[g]), df, row + g * step);
            }
            for (int g = 0; g < kGroups; ++g)
            {
                const auto above = hn::And(hn::Gt(direction[g], zero), hn::Gt(value[g], threshold[g]));
                const auto below = hn::And(hn::Lt(direction[g], zero), hn::Lt(value[g], threshold[g]));
                const auto arrived = hn::And(running[g], hn::Or(above, below));
                if (hn::AllFalse(d, arrived))
                    continue;
                // The module sets each arrived lane's next segment.
                const int l = base + g * step;
                hn::Store(distance[g], d, lanes.distance.data() + l);
                hn::Store(value[g], d, lanes.value.data() + l);
                alignas(64) double flags[EnvelopeLanes::kLanes];
                hn::Store(hn::IfThenElseZero(arrived, one), d, flags);
                for (int k = 0; k < step; ++k)
                    if (flags[k] != 0.0)
                        lanes.onArrival(lanes.context, l + k, i);
                load(g);
            }
        }
        for (int g = 0; g < kGroups; ++g)
        {
            const int l = base + g * step;
            hn::Store(distance[g], d, lanes.distance.data() + l);
            hn::Store(value[g], d, lanes.value.data() + l);
        }
    }
}

} // namespace Corvane::Processor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Corvane::Processor
{
void RunEnvelopeLanes(EnvelopeLanes& lanes, int block) noexcept
{
    if (lanes.last < lanes.first)
        return;
    CORVANE_VECTOR_KERNEL(RunEnvelope)(lanes, block);
}
} // namespace Corvane::Processor
#endif
