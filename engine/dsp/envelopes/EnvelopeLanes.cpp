// The envelope voices side by side (see EnvelopeLanes.h). Compiled once per
// vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/envelopes/EnvelopeLanes.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here once more for each further target, so the path has
// to stay this file's own. HWY_NAMESPACE differs in each pass, which keeps the several RunEnvelope
// functions apart.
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

// Goes through the lanes in chunks of kGroups vectors and picks one of three loops for each chunk:
// the bare recursion, single precision with one shared arrival test, or the mixed loop that can
// also run double-precision lanes. All three leave distance and value in the locals, and the end
// of the chunk writes them back to the arrays. onArrival must be set whenever a running lane has a
// nonzero direction.
void RunEnvelope(EnvelopeLanes& lanes, int block)
{
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype(d)> df;
    using V = hn::Vec<decltype(d)>;
    using M = hn::Mask<decltype(d)>;
    using VF = hn::Vec<decltype(df)>;
    using MF = hn::Mask<decltype(df)>;
    // df has as many floats as d has doubles, so one lane index fits both. With 4 doubles a
    // vector, a chunk is 16 lanes. Chunks are loaded and stored whole, so chunk has to divide
    // EnvelopeLanes::kLanes.
    const int step = static_cast<int>(hn::Lanes(d));
    const int chunk = step * kGroups;
    const auto zero = hn::Zero(d);
    const auto zeroFloat = hn::Zero(df);
    const auto one = hn::Set(d, 1.0);
    // Rounds to single precision but keeps the result in a double lane, so that both kinds of lane
    // can share a vector.
    auto single = [&](const V x) { return hn::PromoteTo(d, hn::DemoteTo(df, x)); };

    // Rounding down to a chunk boundary keeps the loads and stores aligned: with first = 21 and
    // chunk = 16, base is 16. Lanes of the chunk that don't run are computed as well, and their
    // output rows are overwritten.
    for (int base = lanes.first - lanes.first % chunk; base <= lanes.last; base += chunk)
    {
        // A vector whose lanes all run single-precision segments stays so for
        // the block (only attack and slope are double, and they end into
        // single ones): it runs in single precision directly.
        bool singleOnly[kGroups];
        // A single-precision vector none of whose lanes has a threshold (a
        // sustain or a hold) never arrives: it skips the test.
        bool mayArrive[kGroups];
        // A vector with no single-precision lane (all in attack or slope)
        // leaves out the rounding.
        bool doubleOnly[kGroups];
        // The double set is the current state of a vector in the mixed case, the F set that of a
        // singleOnly vector. The other set goes stale while the samples run.
        V distance[kGroups], target[kGroups], keep[kGroups], threshold[kGroups], direction[kGroups], value[kGroups];
        VF distanceF[kGroups], targetF[kGroups], keepF[kGroups], thresholdF[kGroups], valueF[kGroups];
        M running[kGroups], rounded[kGroups];
        MF aboveF[kGroups], belowF[kGroups], runningF[kGroups];
        // Takes a vector's segment from the arrays in both precisions, at the start and again
        // after each arrival. It needs runningF to be set already. singleOnly is not worked out
        // again, so an arrival in such a vector must lead to another single-precision segment.
        auto load = [&](int g) {
            const int l = base + g * step;
            distance[g] = hn::Load(d, lanes.distance.data() + l);
            target[g] = hn::Load(d, lanes.target.data() + l);
            keep[g] = hn::Load(d, lanes.keep.data() + l);
            threshold[g] = hn::Load(d, lanes.threshold.data() + l);
            direction[g] = hn::Load(d, lanes.direction.data() + l);
            rounded[g] = hn::Gt(hn::Load(d, lanes.single.data() + l), zero);
            distanceF[g] = hn::DemoteTo(df, distance[g]);
            targetF[g] = hn::DemoteTo(df, target[g]);
            keepF[g] = hn::DemoteTo(df, keep[g]);
            thresholdF[g] = hn::DemoteTo(df, threshold[g]);
            const auto directionF = hn::DemoteTo(df, direction[g]);
            aboveF[g] = hn::And(runningF[g], hn::Gt(directionF, zeroFloat));
            belowF[g] = hn::And(runningF[g], hn::Lt(directionF, zeroFloat));
            // Direction 0 falls in neither mask, so a lane without a threshold can't arrive
            // whatever its threshold entry holds.
            mayArrive[g] = !hn::AllFalse(df, hn::Or(aboveF[g], belowF[g]));
            doubleOnly[g] = hn::AllFalse(d, rounded[g]);
        };
        for (int g = 0; g < kGroups; ++g)
        {
            const int l = base + g * step;
            // Read once a block: a change that onArrival makes to running takes effect with the
            // next call.
            running[g] = hn::Gt(hn::Load(d, lanes.running.data() + l), zero);
            runningF[g] = hn::Gt(hn::DemoteTo(df, hn::Load(d, lanes.running.data() + l)), zeroFloat);
            value[g] = hn::Load(d, lanes.value.data() + l);
            valueF[g] = hn::DemoteTo(df, value[g]);
            load(g);
            // Lanes that don't run count as single-precision, so an idle lane doesn't force its
            // vector into the slower mixed loop.
            singleOnly[g] = hn::AllTrue(d, hn::Or(rounded[g], hn::Not(running[g])));
        }

        // Every vector single-precision without a threshold: nothing can
        // arrive this block, and the recursion runs alone.
        bool quiet = true;
        for (int g = 0; g < kGroups; ++g)
            quiet = quiet && singleOnly[g] && !mayArrive[g];
        if (quiet)
        {
            for (int i = 0; i < block; ++i)
            {
                float* row = lanes.output[static_cast<std::size_t>(i)].data() + base;
                for (int g = 0; g < kGroups; ++g)
                {
                    // The distance shrinks before the value is formed, so sample 0 is already one
                    // step along. With target 1, distance -1 and keep 0.9 the values are 0.1,
                    // 0.19, 0.271 and so on.
                    distanceF[g] = hn::Mul(distanceF[g], keepF[g]);
                    valueF[g] = hn::Add(targetF[g], distanceF[g]);
                    hn::Store(valueF[g], df, row + g * step);
                }
            }
        }
        // Every vector single-precision, some with a threshold: the
        // recursion runs with one test of all vectors' arrivals a sample,
        // and a sample where a lane arrives is handled vector by vector.
        bool allSingle = !quiet;
        for (int g = 0; g < kGroups; ++g)
            allSingle = allSingle && singleOnly[g];
        // The comparisons are strict: a value equal to its threshold has not arrived yet.
        auto arrivalF = [&](int g) {
            return hn::Or(hn::And(aboveF[g], hn::Gt(valueF[g], thresholdF[g])),
                          hn::And(belowF[g], hn::Lt(valueF[g], thresholdF[g])));
        };
        // The arrays get the current distance and value first, because onArrival works on the
        // arrays and not on these locals. The load afterwards brings the new segment in. Lanes
        // that did not arrive come back unchanged, since float to double and back is exact. Sample
        // i keeps the value that passed the threshold.
        auto arriveSingle = [&](int g, int i, const MF arrivedF) {
            const int l = base + g * step;
            distance[g] = hn::PromoteTo(d, distanceF[g]);
            value[g] = hn::PromoteTo(d, valueF[g]);
            hn::Store(distance[g], d, lanes.distance.data() + l);
            hn::Store(value[g], d, lanes.value.data() + l);
            alignas(64) float flags[EnvelopeLanes::kLanes];
            hn::Store(hn::IfThenElseZero(arrivedF, hn::Set(df, 1.0f)), df, flags);
            for (int k = 0; k < step; ++k)
                if (flags[k] != 0.0f)
                    lanes.onArrival(lanes.context, l + k, i);
            load(g);
        };
        // Every vector's arrived lanes at sample i, vector by vector.
        auto arriveAll = [&](int i) {
            for (int g = 0; g < kGroups; ++g)
            {
                if (!mayArrive[g])
                    continue;
                const auto arrivedF = arrivalF(g);
                if (!hn::AllFalse(df, arrivedF))
                    arriveSingle(g, i, arrivedF);
            }
        };
        if (allSingle)
        {
            // The loop's state in locals, out of the handlers' reach, so that
            // it stays in registers; the arrays take it where a lane arrives.
#if HWY_TARGET != HWY_SCALAR
            // Two vectors' single-precision lanes side by side in one of
            // twice the width.
            constexpr int kPairs = kGroups / 2;
            // df vectors fill only half a register's width, since they match the lane count of d.
            // Joining two halves the arithmetic: with 4 doubles a vector, two 8-float vectors
            // cover the 16 lanes.
            const hn::Twice<decltype(df)> dw;
            using VW = hn::Vec<decltype(dw)>;
            using MW = hn::Mask<decltype(dw)>;
            VW dist[kPairs], val[kPairs], keepW[kPairs], targetW[kPairs], thresholdW[kPairs];
            MW above[kPairs], below[kPairs];
            // Combine takes the upper half first, hence the swapped order. Lane order must match
            // the output row.
            auto wide = [&](const VF low, const VF high) { return hn::Combine(dw, high, low); };
            auto wideMask = [&](const MF low, const MF high) {
                return hn::MaskFromVec(wide(hn::VecFromMask(df, low), hn::VecFromMask(df, high)));
            };
            auto take = [&]() {
                for (int p = 0; p < kPairs; ++p)
                {
                    dist[p] = wide(distanceF[2 * p], distanceF[2 * p + 1]);
                    val[p] = wide(valueF[2 * p], valueF[2 * p + 1]);
                    keepW[p] = wide(keepF[2 * p], keepF[2 * p + 1]);
                    targetW[p] = wide(targetF[2 * p], targetF[2 * p + 1]);
                    thresholdW[p] = wide(thresholdF[2 * p], thresholdF[2 * p + 1]);
                    above[p] = wideMask(aboveF[2 * p], aboveF[2 * p + 1]);
                    below[p] = wideMask(belowF[2 * p], belowF[2 * p + 1]);
                }
            };
            // Only distances and values go back; the segment's other parts change nowhere but in
            // load.
            auto give = [&]() {
                for (int p = 0; p < kPairs; ++p)
                {
                    distanceF[2 * p] = hn::LowerHalf(df, dist[p]);
                    distanceF[2 * p + 1] = hn::UpperHalf(df, dist[p]);
                    valueF[2 * p] = hn::LowerHalf(df, val[p]);
                    valueF[2 * p + 1] = hn::UpperHalf(df, val[p]);
                }
            };
            take();
            for (int i = 0; i < block; ++i)
            {
                float* row = lanes.output[static_cast<std::size_t>(i)].data() + base;
                for (int p = 0; p < kPairs; ++p)
                {
                    dist[p] = hn::Mul(dist[p], keepW[p]);
                    val[p] = hn::Add(targetW[p], dist[p]);
                    // Pair p starts at vector 2p: with step = 4, pair 1 writes from lane 8.
                    hn::Store(val[p], dw, row + 2 * p * step);
                }
                MW any = hn::Or(hn::And(above[0], hn::Gt(val[0], thresholdW[0])),
                                hn::And(below[0], hn::Lt(val[0], thresholdW[0])));
                for (int p = 1; p < kPairs; ++p)
                    any = hn::Or(any, hn::Or(hn::And(above[p], hn::Gt(val[p], thresholdW[p])),
                                             hn::And(below[p], hn::Lt(val[p], thresholdW[p]))));
                if (hn::AllFalse(dw, any))
                    continue;
                // The order matters. arriveAll tests valueF and saves distanceF, so give must
                // refresh them first, and without take the loop would go on with the old segments.
                give();
                arriveAll(i);
                take();
            }
            // The write-back at the end of the chunk reads distanceF and valueF, which are out of
            // date until this.
            give();
#else
            for (int i = 0; i < block; ++i)
            {
                float* row = lanes.output[static_cast<std::size_t>(i)].data() + base;
                bool any = false;
                for (int g = 0; g < kGroups; ++g)
                {
                    distanceF[g] = hn::Mul(distanceF[g], keepF[g]);
                    valueF[g] = hn::Add(targetF[g], distanceF[g]);
                    hn::Store(valueF[g], df, row + g * step);
                    any = any || !hn::AllFalse(df, arrivalF(g));
                }
                if (!any)
                    continue;
                arriveAll(i);
            }
#endif
        }
        // Starts at block, and so does nothing, when one of the loops above has already run the
        // chunk.
        for (int i = quiet || allSingle ? block : 0; i < block; ++i)
        {
            float* row = lanes.output[static_cast<std::size_t>(i)].data() + base;
            for (int g = 0; g < kGroups; ++g)
            {
                if (singleOnly[g])
                {
                    distanceF[g] = hn::Mul(distanceF[g], keepF[g]);
                    valueF[g] = hn::Add(targetF[g], distanceF[g]);
                    hn::Store(valueF[g], df, row + g * step);
                    continue;
                }
                const auto shrunk = hn::Mul(distance[g], keep[g]);
                if (doubleOnly[g])
                {
                    distance[g] = shrunk;
                    value[g] = hn::Add(target[g], distance[g]);
                }
                else
                {
                    // Rounding after each operation matches float arithmetic: the product of two
                    // floats is exact in double, and a float sum rounded through double comes out
                    // the same. This holds while the lane's target, keep and distance are
                    // themselves float values.
                    distance[g] = hn::IfThenElse(rounded[g], single(shrunk), shrunk);
                    const auto sum = hn::Add(target[g], distance[g]);
                    value[g] = hn::IfThenElse(rounded[g], single(sum), sum);
                }
                hn::Store(hn::DemoteTo(df, value[g]), df, row + g * step);
            }
            for (int g = 0; g < kGroups; ++g)
            {
                const int l = base + g * step;
                if (singleOnly[g])
                {
                    if (!mayArrive[g])
                        continue;
                    const auto arrivedF = arrivalF(g);
                    if (!hn::AllFalse(df, arrivedF))
                        arriveSingle(g, i, arrivedF);
                    continue;
                }
                const auto above = hn::And(hn::Gt(direction[g], zero), hn::Gt(value[g], threshold[g]));
                const auto below = hn::And(hn::Lt(direction[g], zero), hn::Lt(value[g], threshold[g]));
                // Without the running mask, an idle lane with a leftover direction and threshold
                // could call onArrival.
                const auto arrived = hn::And(running[g], hn::Or(above, below));
                if (hn::AllFalse(d, arrived))
                    continue;
                // The module sets each arrived lane's next segment.
                hn::Store(distance[g], d, lanes.distance.data() + l);
                hn::Store(value[g], d, lanes.value.data() + l);
                alignas(64) double flags[EnvelopeLanes::kLanes];
                hn::Store(hn::IfThenElseZero(arrived, one), d, flags);
                for (int k = 0; k < step; ++k)
                    if (flags[k] != 0.0)
                        lanes.onArrival(lanes.context, l + k, i);
                // Refreshes rounded and doubleOnly too, so a lane going from attack to decay is
                // rounded from the next sample on, while its vector stays in this loop until the
                // block ends.
                load(g);
            }
        }
        for (int g = 0; g < kGroups; ++g)
        {
            const int l = base + g * step;
            if (singleOnly[g])
            {
                // singleOnly vectors advanced only their F set, so the double set still holds
                // older state here.
                distance[g] = hn::PromoteTo(d, distanceF[g]);
                value[g] = hn::PromoteTo(d, valueF[g]);
            }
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
// Built in the HWY_ONCE pass alone, so there is one entry point for all targets. As it is
// noexcept, an exception leaving onArrival would terminate the program.
void RunEnvelopeLanes(EnvelopeLanes& lanes, int block) noexcept
{
    // True after Clear, which sets first to kLanes and last to -1.
    if (lanes.last < lanes.first)
        return;
    CORVANE_VECTOR_KERNEL(RunEnvelope)(lanes, block);
}
} // namespace Corvane::Processor
#endif
