// The biquads of several voices side by side (see BiquadLanes.h). Compiled
// once per vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/filters/BiquadLanes.h"
#include "engine/dsp/simd/VoiceRows.h"

#include <array>

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each vector target, so it must name this very
// file. The #undef before it clears any value an earlier include left behind.
#define HWY_TARGET_INCLUDE "engine/dsp/filters/BiquadLanes.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#ifndef CORVANE_BIQUAD_LANES_ONCE
#define CORVANE_BIQUAD_LANES_ONCE
namespace Corvane::Processor
{
namespace
{
template <bool Gliding>
void RunLane(BiquadLane& lane, int length, double keep)
{
    const double t0 = lane.targets[0], t1 = lane.targets[1], t2 = lane.targets[2];
    const double t3 = lane.targets[3], t4 = lane.targets[4];
    double d0 = lane.distances[0], d1 = lane.distances[1], d2 = lane.distances[2];
    double d3 = lane.distances[3], d4 = lane.distances[4];
    double x1 = lane.x1, x2 = lane.x2, y1 = lane.y1, y2 = lane.y2;
    const float* input = lane.input;
    float* output = lane.output;
    for (int i = 0; i < length; ++i)
    {
        const double x = input[i];
        double y;
        if (Gliding)
        {
            // The distance shrinks before it is used: with distance 1 and keep 0.5, the first
            // sample already runs at target + 0.5 and the second at target + 0.25.
            d0 *= keep;
            d1 *= keep;
            d2 *= keep;
            d3 *= keep;
            d4 *= keep;
            // The grouping matters because floating-point sums depend on their order, and
            // RunVectors repeats this one. The y1 term comes last, so only one multiply and one
            // subtract wait for the previous sample's result.
            y = ((t0 + d0) * x + (t1 + d1) * x1 + (t2 + d2) * x2 - (t4 + d4) * y2) - (t3 + d3) * y1;
        }
        else
        {
            y = (t0 * x + t1 * x1 + t2 * x2 - t4 * y2) - t3 * y1;
        }
        // The older value is overwritten first; the other way round, x2 would receive the new
        // sample. The output history keeps y in double, and only the stored sample is rounded to
        // float.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        output[i] = static_cast<float>(y);
    }
    lane.x1 = x1;
    lane.x2 = x2;
    lane.y1 = y1;
    lane.y2 = y2;
    // For a settled lane this writes back the distances as they were read. The gliding flag is
    // left as it is.
    lane.distances = {d0, d1, d2, d3, d4};
}
} // namespace
} // namespace Corvane::Processor
#endif

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using DD = hn::ScalableTag<double>;
using DF = hn::Rebind<float, DD>;
using VD = hn::Vec<DD>;

/** `Groups` vectors of lanes, vector n from column starts[n] on (lane
    record lanes[column]), over rows of samples read from `in` and written to
    `out` (which may be the same rows); their recursions side by side hide
    each other's latency. A lane that does not glide has distances of 0, so
    target + distance is its target. Masked: a column whose bit in `running`
    is clear passes its input through unchanged and keeps its record. */
template <int Groups, bool Gliding, bool Masked>
HWY_INLINE void RunVectors(BiquadLane* lanes, const int* starts, const float* in, float* out, int length, double keep,
                           std::uint32_t running)
{
    const DD d;
    const DF df;
    const int step = static_cast<int>(hn::Lanes(d));
    VD t[Groups][5], dist[Groups][5], x1[Groups], x2[Groups], y1[Groups], y2[Groups];
    hn::Mask<DD> pass[Groups];
    // Staging buffer between records and vectors: aligned for the aligned Load and Store, and long
    // enough only while a vector has no more than kLanes doubles.
    alignas(64) double gather[BiquadRows::kLanes];
    for (int n = 0; n < Groups; ++n)
    {
        BiquadLane* group = lanes + starts[n];
        // Collects one member from `step` consecutive records into a vector. This happens once per
        // block, so the sample loop touches no records.
        auto field = [&](auto read) {
            for (int k = 0; k < step; ++k)
                gather[k] = read(group[k]);
            return hn::Load(d, gather);
        };
        for (int j = 0; j < 5; ++j)
        {
            t[n][j] = field([j](const BiquadLane& lane) { return lane.targets[j]; });
            dist[n][j] = field([j](const BiquadLane& lane) { return lane.distances[j]; });
        }
        x1[n] = field([](const BiquadLane& lane) { return lane.x1; });
        x2[n] = field([](const BiquadLane& lane) { return lane.x2; });
        y1[n] = field([](const BiquadLane& lane) { return lane.y1; });
        y2[n] = field([](const BiquadLane& lane) { return lane.y2; });
        if (Masked)
        {
            // The mask is true where the lane runs. With running = 0b0101, start 0 and four lanes,
            // gather becomes 1, 0, 1, 0, and columns 0 and 2 take the filtered value.
            for (int k = 0; k < step; ++k)
                gather[k] = ((running >> (starts[n] + k)) & 1u) != 0 ? 1.0 : 0.0;
            pass[n] = hn::Gt(hn::Load(d, gather), hn::Zero(d));
        }
    }
    const auto k = hn::Set(d, keep);
    for (int i = 0; i < length; ++i)
    {
        // A row is kLanes floats wide whatever the lane count or vector size, so sample 2 of
        // column 4 lies at 2 * kLanes + 4.
        const std::size_t row = static_cast<std::size_t>(i) * BiquadRows::kLanes;
        for (int n = 0; n < Groups; ++n)
        {
            const std::size_t l = row + static_cast<std::size_t>(starts[n]);
            // df has as many lanes as d, so one load of floats fills one vector of doubles. The
            // load is aligned: `in`, `out` and the starts must keep every vector on its boundary.
            const auto x = hn::PromoteTo(d, hn::Load(df, in + l));
            VD c[5];
            for (int j = 0; j < 5; ++j)
            {
                if (Gliding)
                {
                    dist[n][j] = hn::Mul(dist[n][j], k);
                    c[j] = hn::Add(t[n][j], dist[n][j]);
                }
                else
                {
                    c[j] = t[n][j];
                }
            }
            // (c0 x + c1 x1 + c2 x2 - c4 y2) - c3 y1, in the plain loop's order.
            auto y = hn::Add(hn::Mul(c[0], x), hn::Mul(c[1], x1[n]));
            // Multiply and add stay separate operations: a MulAdd would round once on targets with
            // fused arithmetic and twice on others, and lanes would no longer match across
            // targets.
            y = hn::Add(y, hn::Mul(c[2], x2[n]));
            y = hn::Sub(y, hn::Mul(c[4], y2[n]));
            y = hn::Sub(y, hn::Mul(c[3], y1[n]));
            // Lanes that do not run advance in the registers too. The select at the store and the
            // bit test in `put` discard what they compute.
            x2[n] = x1[n];
            x1[n] = x;
            y2[n] = y1[n];
            y1[n] = y;
            // A float widened and narrowed again is the same float.
            hn::Store(hn::DemoteTo(df, Masked ? hn::IfThenElse(pass[n], y, x) : y), df, out + l);
        }
    }
    for (int n = 0; n < Groups; ++n)
    {
        BiquadLane* group = lanes + starts[n];
        // Scatters a vector back into the records, testing the same bits as the mask, so a lane
        // that did not run keeps its state and distances.
        auto put = [&](const VD v, auto write) {
            hn::Store(v, d, gather);
            for (int k = 0; k < step; ++k)
                if (!Masked || ((running >> (starts[n] + k)) & 1u) != 0)
                    write(group[k], gather[k]);
        };
        put(x1[n], [](BiquadLane& lane, double v) { lane.x1 = v; });
        put(x2[n], [](BiquadLane& lane, double v) { lane.x2 = v; });
        put(y1[n], [](BiquadLane& lane, double v) { lane.y1 = v; });
        put(y2[n], [](BiquadLane& lane, double v) { lane.y2 = v; });
        for (int j = 0; j < 5; ++j)
            put(dist[n][j], [j](BiquadLane& lane, double v) { lane.distances[j] = v; });
    }
}

/** The vectors of columns `starts` (Groups of them), gliding where any
    running lane glides. */
template <int Groups, bool Masked>
HWY_INLINE void RunGroup(BiquadLane* lanes, const int* starts, const float* in, float* out, int length, double keep,
                         std::uint32_t running)
{
    const int step = static_cast<int>(hn::Lanes(DD()));
    bool gliding = false;
    for (int n = 0; n < Groups; ++n)
        for (int l = starts[n]; l < starts[n] + step; ++l)
            gliding = gliding || (lanes[l].gliding && ((running >> l) & 1u) != 0);
    // One gliding lane puts the whole group on the gliding path. A settled neighbour gets the same
    // result there only because its distances are 0, so a lane with gliding unset must not carry
    // others.
    if (gliding)
        RunVectors<Groups, true, Masked>(lanes, starts, in, out, length, keep, running);
    else
        RunVectors<Groups, false, Masked>(lanes, starts, in, out, length, keep, running);
}

void RunBiquadRows(BiquadLane* lanes, int count, BiquadRows& rows, int length, double keep)
{
    const int step = static_cast<int>(hn::Lanes(DD()));
    const float* in = rows.input[0].data();
    float* out = rows.output[0].data();
    // Lanes up to the next whole vector take part; those past count are
    // padding whose results nobody reads.
    int l = 0;
    // Pairs are taken while the second vector still holds a lane below count and fits in the row.
    // With count 5 and step 2, columns 0 to 3 run as a pair and column 4 falls to the loop below.
    for (; l + step < count && l + 2 * step <= BiquadRows::kLanes; l += 2 * step)
    {
        const int starts[2] = {l, l + step};
        RunGroup<2, false>(lanes, starts, in, out, length, keep, ~0u);
    }
    // The last vector can reach past count, and its padding records are read and written as well,
    // so `lanes` must extend to the next multiple of step. &l serves as a starts array of one.
    for (; l < count; l += step)
        RunGroup<1, false>(lanes, &l, in, out, length, keep, ~0u);
}

// Each stage reads the rows the stage before has just overwritten, so stages must finish one after
// another; only vectors within a stage run side by side.
void RunBiquadStages(BiquadLane* stages, const std::uint32_t* running, int stageCount, float* rows, int length,
                     double keep)
{
    constexpr int kLanes = BiquadRows::kLanes;
    const int step = static_cast<int>(hn::Lanes(DD()));
    // One bit per lane of a vector: 0b11 for two lanes, 0b1111 for four. The guard is there
    // because shifting a 32-bit value by 32 is undefined.
    const std::uint32_t vector = step >= 32 ? ~0u : (1u << step) - 1u;
    for (int s = 0; s < stageCount; ++s)
    {
        BiquadLane* lanes = stages + s * kLanes;
        const std::uint32_t run = running[s];
        // The vectors holding a running lane, two at a time; a vector with
        // lanes that do not run passes their samples through.
        int starts[kLanes];
        int count = 0;
        bool masked = false;
        for (int l = 0; l < kLanes; l += step)
        {
            // With run = 0b00110000 and four lanes per vector, the vector at 0 gives no bits and
            // is skipped, while the one at 4 gives 0b0011 and makes the stage masked.
            const std::uint32_t bits = (run >> l) & vector;
            if (bits == 0)
                continue;
            // The starts kept need not be adjacent, so a pair may join distant columns.
            starts[count++] = l;
            // One partly running vector selects the masked path for the whole stage. Full vectors
            // have every mask bit set, so their results do not change.
            masked = masked || bits != vector;
        }
        int n = 0;
        for (; n + 2 <= count; n += 2)
        {
            if (masked)
                RunGroup<2, true>(lanes, starts + n, rows, rows, length, keep, run);
            else
                RunGroup<2, false>(lanes, starts + n, rows, rows, length, keep, run);
        }
        if (n < count)
        {
            if (masked)
                RunGroup<1, true>(lanes, starts + n, rows, rows, length, keep, run);
            else
                RunGroup<1, false>(lanes, starts + n, rows, rows, length, keep, run);
        }
    }
}

} // namespace Corvane::Processor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Corvane::Processor
{
void RunBiquadLanesScalar(BiquadLane* lanes, int count, int length, double keep)
{
    for (int l = 0; l < count; ++l)
    {
        // The choice is made once per lane, so the sample loop carries no test of the flag.
        if (lanes[l].gliding)
            RunLane<true>(lanes[l], length, keep);
        else
            RunLane<false>(lanes[l], length, keep);
    }
}

// `rows` goes straight to aligned vector loads and stores, so it needs the alignment that
// BiquadRows gives its arrays.
void RunBiquadStagesInRows(BiquadLane* stages, const std::uint32_t* running, int stageCount, float* rows, int length,
                           double keep) noexcept
{
    CORVANE_VECTOR_KERNEL(RunBiquadStages)(stages, running, stageCount, rows, length, keep);
}

void RunBiquadLanes(BiquadLane* lanes, int count, int length, double keep, BiquadRows& rows) noexcept
{
    // With no lanes, the count - 1 handed to the row conversions below would be -1.
    if (count <= 0)
        return;
    // Sized for kVoiceSlots lanes, so count must not exceed that.
    std::array<const float*, kVoiceSlots> inputs{};
    std::array<float*, kVoiceSlots> outputs{};
    for (int l = 0; l < count; ++l)
    {
        inputs[static_cast<std::size_t>(l)] = lanes[l].input;
        outputs[static_cast<std::size_t>(l)] = lanes[l].output;
    }
    VoicesToRows(inputs.data(), 0, count - 1, length, rows.input[0].data());
    CORVANE_VECTOR_KERNEL(RunBiquadRows)(lanes, count, rows, length, keep);
    // Only columns 0 to count - 1 go back to the voices; whatever the padding columns computed
    // stays in rows.output.
    RowsToVoices(rows.output[0].data(), outputs.data(), 0, count - 1, length);
}
} // namespace Corvane::Processor
#endif
