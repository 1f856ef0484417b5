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

void RunEnvelope(EnvelopeLanes& lanes, int block)
{
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype(d)> df;
    const int step = static_cast<int>(hn::Lanes(d));
    const auto zero = hn::Zero(d);
    const auto one = hn::Set(d, 1.0);
    auto single = [&](const auto x) { return hn::PromoteTo(d, hn::DemoteTo(df, x)); };

    for (int l = lanes.first - lanes.first % step; l <= lanes.last; l += step)
    {
        const auto running = hn::Gt(hn::Load(d, lanes.running.data() + l), zero);
        if (hn::AllFalse(d, running))
            continue;
        auto distance = hn::Load(d, lanes.distance.data() + l);
        auto target = hn::Load(d, lanes.target.data() + l);
        auto keep = hn::Load(d, lanes.keep.data() + l);
        auto threshold = hn::Load(d, lanes.threshold.data() + l);
        auto direction = hn::Load(d, lanes.direction.data() + l);
        auto rounded = hn::Gt(hn::Load(d, lanes.single.data() + l), zero);
        auto value = hn::Load(d, lanes.value.data() + l);

        for (int i = 0; i < block; ++i)
        {
            const auto shrunk = hn::Mul(distance, keep);
            distance = hn::IfThenElse(rounded, single(shrunk), shrunk);
            const auto sum = hn::Add(target, distance);
            value = hn::IfThenElse(rounded, single(sum), sum);
            hn::Store(hn::DemoteTo(df, value), df, lanes.output[static_cast<std::size_t>(i)].data() + l);
            const auto above = hn::And(hn::Gt(direction, zero), hn::Gt(value, threshold));
            const auto below = hn::And(hn::Lt(direction, zero), hn::Lt(value, threshold));
            const auto arrived = hn::And(running, hn::Or(above, below));
            if (hn::AllFalse(d, arrived))
                continue;
            // The module sets each arrived lane's next segment.
            hn::Store(distance, d, lanes.distance.data() + l);
            hn::Store(value, d, lanes.value.data() + l);
            alignas(64) double flags[EnvelopeLanes::kLanes];
            hn::Store(hn::IfThenElseZero(arrived, one), d, flags);
            for (int k = 0; k < step; ++k)
                if (flags[k] != 0.0)
                    lanes.onArrival(lanes.context, l + k, i);
            distance = hn::Load(d, lanes.distance.data() + l);
            target = hn::Load(d, lanes.target.data() + l);
            keep = hn::Load(d, lanes.keep.data() + l);
            threshold = hn::Load(d, lanes.threshold.data() + l);
            direction = hn::Load(d, lanes.direction.data() + l);
            rounded = hn::Gt(hn::Load(d, lanes.single.data() + l), zero);
        }
        hn::Store(distance, d, lanes.distance.data() + l);
        hn::Store(value, d, lanes.value.data() + l);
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
