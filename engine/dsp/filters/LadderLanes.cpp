// The ladder low-pass, several voices side by side (see LadderLanes.h).
// Compiled once per vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/filters/LadderLanes.h"
#include "engine/include/MultimodeFilterDesign.h"

#include <algorithm>
#include <array>
#include <cmath>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/filters/LadderLanes.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#ifndef CORVANE_LADDER_TANH_TABLE
#define CORVANE_LADDER_TANH_TABLE
namespace Corvane::Processor::Ladder
{
/** Entries of the saturator tables: the interpolation index reaches 48;
    the rest pads them to whole vectors of the widest target. */
constexpr int kTableEntries = 56;

struct TanhTables
{
    /** tanh(j / 10), j = 0..49. */
    alignas(64) std::array<float, kTableEntries> value{};
    /** value[j + 1] - value[j] in float, the interpolation's own difference. */
    alignas(64) std::array<float, kTableEntries> slope{};
};

const TanhTables kTanh = [] {
    TanhTables tables;
    for (int j = 0; j < 50; ++j)
        tables.value[static_cast<std::size_t>(j)] = static_cast<float>(std::tanh(j / 10.0));
    for (int j = 0; j < 49; ++j)
        tables.slope[static_cast<std::size_t>(j)] =
            tables.value[static_cast<std::size_t>(j + 1)] - tables.value[static_cast<std::size_t>(j)];
    return tables;
}();
} // namespace Corvane::Processor::Ladder
#endif

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using VF = hn::Vec<DF>;
using DI = hn::RebindToSigned<DF>;
using VI = hn::Vec<DI>;

/** A saturator table index decoded for the lane permutes that read the
    tables: the index within a vector, and per level of the blends the bit
    of the vector number that picks between two, moved to the sign. Both
    tables are read at one index, which is decoded once. */
struct TableIndex
{
    static constexpr int kMaxLevels = 4;
    hn::Vec<DI> index;
    hn::Vec<DI> within;
    VF upper[kMaxLevels];
};

HWY_INLINE TableIndex DecodeTableIndex(const VI index)
{
    const DF d;
    const DI di;
    TableIndex decoded;
    decoded.index = index;
    const int lanes = static_cast<int>(hn::Lanes(d));
    if (lanes < 4)
        return decoded;
    decoded.within = hn::And(index, hn::Set(di, lanes - 1));
    int shift = 0;
    for (int bit = lanes; bit > 1; bit /= 2)
        ++shift;
    const int vectors = (49 + lanes - 1) / lanes;
    int level = 0;
    for (int count = vectors; count > 1; count = (count + 1) / 2, ++level, ++shift)
        decoded.upper[level] = hn::BitCast(d, hn::ShiftLeftSame(index, 31 - shift));
    return decoded;
}

/** Entry `index` of a saturator table for every lane. The table is held in
    registers and picked by lane permutes, bit by bit of the index's vector
    number: the lookup stays off memory, where it sat on the ladder's
    feedback recursion. */
HWY_INLINE VF TableEntries(const float* table, const TableIndex& at)
{
    const DF d;
    constexpr int kMaxVectors = Ladder::kTableEntries / 4;
    const int lanes = static_cast<int>(hn::Lanes(d));
    if (lanes < 4)
        return hn::Set(d, table[hn::GetLane(at.index)]);
    const int vectors = (49 + lanes - 1) / lanes;
    const auto within = hn::IndicesFromVec(d, at.within);
    VF picked[kMaxVectors];
    int count = 0;
    for (; count < vectors; ++count)
        picked[count] = hn::TableLookupLanes(hn::Load(d, table + count * lanes), within);
    for (int level = 0; count > 1; ++level)
    {
        int next = 0;
        for (int v = 0; v < count; v += 2, ++next)
            picked[next] =
                v + 1 < count ? hn::IfNegativeThenElse(at.upper[level], picked[v + 1], picked[v]) : picked[v];
        count = next;
    }
    return picked[0];
}

namespace Design = MultimodeFilterDesign::Ladder;

/** Per-group constants of the recursion. */
struct LadderConstants
{
    VF half = hn::Set(DF(), 0.5f);
    VF glideCutoff = hn::Set(DF(), 0.08f);
    VF glideFeedback = hn::Set(DF(), 0.1f);
    VF lowest = hn::Set(DF(), Design::kLowestHz);
    VF top;
    VF compensated = hn::Set(DF(), Design::kCompensatedHz);
    VF compensationBase = hn::Set(DF(), Design::kCompensationBase);
    VF compensationSlope = hn::Set(DF(), Design::kCompensationSlope);
    VF one = hn::Set(DF(), 1.0f);
    VF radians;
    VF c0 = hn::Set(DF(), Design::kStage0);
    VF c1 = hn::Set(DF(), Design::kStage1);
    VF c2 = hn::Set(DF(), Design::kStage2);
    VF c3 = hn::Set(DF(), Design::kStage3);
    VF feedbackScale = hn::Set(DF(), Design::kFeedbackScale);
    VF newWeight = hn::Set(DF(), Design::kNewWeight);
    VF oldWeight = hn::Set(DF(), Design::kOldWeight);
    VF ten = hn::Set(DF(), 10.0f);
    VF lastPosition = hn::Set(DF(), 48.99999f);
    VF outputGain = hn::Set(DF(), Design::kOutputGain);

    LadderConstants(float halfTop, float radiansPerHz)
        : top(hn::Set(DF(), halfTop)), radians(hn::Set(DF(), radiansPerHz))
    {
    }

    /** The stage coefficient g and the feedback compensation of a cutoff fS and FM factor. */
    HWY_INLINE void Coefficients(const VF fm, const VF fS, VF& g, VF& compensation) const
    {
        auto f = hn::Mul(hn::Mul(fm, fS), half);
        f = hn::IfThenElse(hn::Gt(f, lowest), hn::Min(f, top), lowest);
        compensation = hn::IfThenElse(hn::Gt(f, compensated), hn::Sub(compensationBase, hn::Mul(f, compensationSlope)), one);
        const auto P = hn::Mul(f, radians);
        g = hn::Mul(P, hn::Add(c0, hn::Mul(P, hn::Add(c1, hn::Mul(P, hn::Sub(c2, hn::Mul(c3, P)))))));
    }
};

/** The feedback c of a last stage's output: tanh through the 50-entry
    table, interpolated linearly, the sign restored. kGather reads the
    tables with one gather each where the CPU has AVX2: fewer operations
    than the permutes of the tables' seven vectors, but a longer wait, which
    only other vectors' recursions in flight hide. Both read the same
    entries. */
template <bool kGather = false>
HWY_INLINE VF Saturate(const LadderConstants& k0, const VF out)
{
    const DF d;
    const DI di;
    auto position = hn::Mul(hn::Abs(out), k0.ten);
    position = hn::IfThenElse(hn::Lt(position, k0.lastPosition), position, k0.lastPosition);
    const auto index = hn::ConvertTo(di, position);
    const auto fraction = hn::Sub(position, hn::ConvertTo(d, index));
    VF value;
#if HWY_TARGET == HWY_AVX2
    if (kGather)
    {
        value = hn::Add(hn::GatherIndex(d, Ladder::kTanh.value.data(), index),
                        hn::Mul(hn::GatherIndex(d, Ladder::kTanh.slope.data(), index), fraction));
    }
    else
#endif
    {
        const TableIndex at = DecodeTableIndex(index);
        value = hn::Add(TableEntries(Ladder::kTanh.value.data(), at),
                        hn::Mul(TableEntries(Ladder::kTanh.slope.data(), at), fraction));
    }
    return hn::IfThenElse(hn::Lt(out, hn::Zero(d)), hn::Neg(value), value);
}

/** The state of `Groups` vectors of lanes, held in registers over a block.
    A stage's input is the stage before it's output of the value before, so
    only the first stage's input is kept. */
template <int Groups>
struct LadderGroups
{
    VF k[Groups], c[Groups], fS[Groups], fT[Groups], twoQ[Groups], previous[Groups];
    VF in[Groups], out[4][Groups];

    /** One oversampled value's coefficients of every group: the stage
        coefficient, its share of the new input, and the feedback's gain. */
    struct Coefficients
    {
        VF g[Groups], share[Groups], feedbackGain[Groups];
    };

    HWY_INLINE void Load(const LadderLanes& lanes, int first, int step)
    {
        const DF d;
        for (int n = 0; n < Groups; ++n)
        {
            const int l = first + n * step;
            k[n] = hn::Load(d, lanes.feedbackAmount.data() + l);
            c[n] = hn::Load(d, lanes.feedback.data() + l);
            fS[n] = hn::Load(d, lanes.smoothedCutoff.data() + l);
            fT[n] = hn::Load(d, lanes.cutoff.data() + l);
            twoQ[n] = hn::Load(d, lanes.twoQ.data() + l);
            previous[n] = hn::Load(d, lanes.previousInput.data() + l);
            in[n] = hn::Load(d, lanes.stageInput[0].data() + l);
            for (int s = 0; s < 4; ++s)
                out[s][n] = hn::Load(d, lanes.stageOutput[static_cast<std::size_t>(s)].data() + l);
        }
    }

    HWY_INLINE void Store(LadderLanes& lanes, int first, int step) const
    {
        const DF d;
        for (int n = 0; n < Groups; ++n)
        {
            const int l = first + n * step;
            hn::Store(k[n], d, lanes.feedbackAmount.data() + l);
            hn::Store(c[n], d, lanes.feedback.data() + l);
            hn::Store(fS[n], d, lanes.smoothedCutoff.data() + l);
            hn::Store(previous[n], d, lanes.previousInput.data() + l);
            hn::Store(in[n], d, lanes.stageInput[0].data() + l);
            for (int s = 0; s < 4; ++s)
            {
                if (s > 0)
                    hn::Store(out[s - 1][n], d, lanes.stageInput[static_cast<std::size_t>(s)].data() + l);
                hn::Store(out[s][n], d, lanes.stageOutput[static_cast<std::size_t>(s)].data() + l);
            }
        }
    }

    /** True when both glides have reached the value they stay at: the
        coefficients of a block-rate FM are then the same for the whole
        block. */
    HWY_INLINE bool Settled(const LadderConstants& k0) const
    {
        const DF d;
        bool settled = true;
        for (int n = 0; n < Groups; ++n)
        {
            const auto nextCutoff = hn::Add(fS[n], hn::Mul(hn::Sub(fT[n], fS[n]), k0.glideCutoff));
            const auto nextFeedback = hn::Add(k[n], hn::Mul(hn::Sub(twoQ[n], k[n]), k0.glideFeedback));
            settled = settled && hn::AllTrue(d, hn::And(hn::Eq(nextCutoff, fS[n]), hn::Eq(nextFeedback, k[n])));
        }
        return settled;
    }

    /** Group n's coefficients for its current cutoff and feedback under the FM factor fm. */
    HWY_INLINE void CoefficientsOf(const LadderConstants& k0, int n, const VF fm, Coefficients& out) const
    {
        VF compensation;
        k0.Coefficients(fm, fS[n], out.g[n], compensation);
        out.share[n] = hn::Mul(out.g[n], k0.newWeight);
        out.feedbackGain[n] = hn::Mul(hn::Mul(k[n], compensation), k0.feedbackScale);
    }

    /** One step of both glides of group n, then its coefficients. */
    HWY_INLINE void Glide(const LadderConstants& k0, int n, const VF fm, Coefficients& out)
    {
        fS[n] = hn::Add(fS[n], hn::Mul(hn::Sub(fT[n], fS[n]), k0.glideCutoff));
        k[n] = hn::Add(k[n], hn::Mul(hn::Sub(twoQ[n], k[n]), k0.glideFeedback));
        CoefficientsOf(k0, n, fm, out);
    }

    /** One oversampled value w of every group. The stages' parts that do
        not depend on the new input are formed first, from the state before
        the value, so that the recursion through the four stages and the
        saturator waits for two operations a stage. */
    HWY_INLINE void Oversample(const LadderConstants& k0, const VF* w, const Coefficients& at)
    {
        VF u[Groups], rest[4][Groups];
        for (int n = 0; n < Groups; ++n)
        {
            u[n] = hn::Sub(w[n], hn::Mul(c[n], at.feedbackGain[n]));
            rest[0][n] = hn::Add(out[0][n], hn::Mul(hn::Sub(hn::Mul(k0.oldWeight, in[n]), out[0][n]), at.g[n]));
            for (int s = 1; s < 4; ++s)
                rest[s][n] =
                    hn::Add(out[s][n], hn::Mul(hn::Sub(hn::Mul(k0.oldWeight, out[s - 1][n]), out[s][n]), at.g[n]));
        }
        for (int n = 0; n < Groups; ++n)
        {
            in[n] = u[n];
            for (int s = 0; s < 4; ++s)
            {
                out[s][n] = hn::Add(rest[s][n], hn::Mul(at.share[n], u[n]));
                u[n] = out[s][n];
            }
        }
        for (int n = 0; n < Groups; ++n)
            c[n] = Saturate<(Groups > 1)>(k0, out[3][n]);
    }

    /** The block's samples through the stages, each sample's two values with
        the coefficients coefficientsAt(value) gives. */
    template <typename CoefficientsAt>
    HWY_INLINE void Recur(LadderLanes& lanes, const LadderConstants& k0, int first, int step, int block,
                          const CoefficientsAt& coefficientsAt)
    {
        const DF d;
        for (int i = 0; i < block; ++i)
        {
            const auto row = static_cast<std::size_t>(i);
            VF x[Groups], mean[Groups];
            for (int n = 0; n < Groups; ++n)
            {
                x[n] = hn::Load(d, lanes.input[row].data() + first + n * step);
                // Twice oversampled: the mean of the previous and this sample, then this sample.
                mean[n] = hn::Mul(hn::Add(previous[n], x[n]), k0.half);
            }
            Oversample(k0, mean, coefficientsAt(2 * i));
            for (int n = 0; n < Groups; ++n)
                hn::Store(hn::Mul(k0.outputGain, out[3][n]), d, lanes.output[row].data() + first + n * step);
            Oversample(k0, x, coefficientsAt(2 * i + 1));
            for (int n = 0; n < Groups; ++n)
                previous[n] = x[n];
        }
    }

    /** A block whose glides move: every value's coefficients are worked out
        ahead of the recursion, which then reads them. */
    HWY_INLINE void RunGliding(LadderLanes& lanes, const LadderConstants& k0, int first, int step,
                               const std::size_t* fmStride, int block)
    {
        const DF d;
        // Row 3j + t holds coefficient t of oversampled value j, lane by lane.
        auto ahead = [&](int j, int t, int n) {
            return lanes.coefficients[static_cast<std::size_t>(3 * j + t)].data() + first + n * step;
        };
        for (int i = 0; i < block; ++i)
        {
            VF fm[Groups];
            for (int n = 0; n < Groups; ++n)
            {
                const std::size_t row = static_cast<std::size_t>(i) * fmStride[n];
                fm[n] = hn::Load(d, lanes.fmFactor[0].data() + row + first + n * step);
            }
            for (int half = 0; half < 2; ++half)
            {
                Coefficients at;
                for (int n = 0; n < Groups; ++n)
                    Glide(k0, n, fm[n], at);
                for (int n = 0; n < Groups; ++n)
                {
                    hn::Store(at.g[n], d, ahead(2 * i + half, 0, n));
                    hn::Store(at.share[n], d, ahead(2 * i + half, 1, n));
                    hn::Store(at.feedbackGain[n], d, ahead(2 * i + half, 2, n));
                }
            }
        }
        Recur(lanes, k0, first, step, block, [&](int j) {
            Coefficients at;
            for (int n = 0; n < Groups; ++n)
            {
                at.g[n] = hn::Load(d, ahead(j, 0, n));
                at.share[n] = hn::Load(d, ahead(j, 1, n));
                at.feedbackGain[n] = hn::Load(d, ahead(j, 2, n));
            }
            return at;
        });
    }

    /** A settled block-rate FM: one set of coefficients for the whole block. */
    HWY_INLINE void RunSettled(LadderLanes& lanes, const LadderConstants& k0, int first, int step, int block)
    {
        const DF d;
        Coefficients at;
        for (int n = 0; n < Groups; ++n)
            CoefficientsOf(k0, n, hn::Load(d, lanes.fmFactor[0].data() + first + n * step), at);
        Recur(lanes, k0, first, step, block, [&](int) -> const Coefficients& { return at; });
    }
};

/** The ladder of `Groups` vectors of lanes from lane `first` on, their
    recursions written side by side so that the processor overlaps them. */
template <int Groups>
HWY_INLINE void RunLadderGroups(LadderLanes& lanes, const LadderConstants& k0, int first, const bool* constantFm,
                                int block)
{
    const DF d;
    const int step = static_cast<int>(hn::Lanes(d));
    LadderGroups<Groups> groups;
    groups.Load(lanes, first, step);
    std::size_t fmStride[Groups];
    bool constant = true;
    for (int n = 0; n < Groups; ++n)
    {
        const int l = first + n * step;
        fmStride[n] = constantFm[l] ? 0 : LadderLanes::kLanes;
        constant = constant && constantFm[l];
    }
    if (constant && groups.Settled(k0))
        groups.RunSettled(lanes, k0, first, step, block);
    else
        groups.RunGliding(lanes, k0, first, step, fmStride, block);
    groups.Store(lanes, first, step);
}

void RunLadder(LadderLanes& lanes, int block)
{
    const DF d;
    const int step = static_cast<int>(hn::Lanes(d));

    // A block-rate FM gives one factor per lane; a vector of lanes with any
    // per-sample FM reads every lane's row.
    bool constantFm[LadderLanes::kLanes];
    std::fill_n(constantFm, LadderLanes::kLanes, true); // vectors of padding alone
    for (int l = 0; l < lanes.count; l += step)
    {
        bool constant = true;
        for (int k = 0; k < step && l + k < lanes.count; ++k)
            constant = constant && lanes.constantFm[static_cast<std::size_t>(l + k)] != 0.0f;
        constantFm[l] = constant;
        if (!constant)
            for (int k = 0; k < step && l + k < lanes.count; ++k)
                if (lanes.constantFm[static_cast<std::size_t>(l + k)] != 0.0f)
                    for (int i = 1; i < block; ++i)
                        lanes.fmFactor[static_cast<std::size_t>(i)][static_cast<std::size_t>(l + k)] =
                            lanes.fmFactor[0][static_cast<std::size_t>(l + k)];
    }

    // Two vectors at a time while a second one holds a lane in use.
    const LadderConstants k0(lanes.halfTop, lanes.radiansPerHz);
    int l = 0;
    for (; l + 3 * step < lanes.count && l + 4 * step <= LadderLanes::kLanes; l += 4 * step)
        RunLadderGroups<4>(lanes, k0, l, constantFm, block);
    for (; l + step < lanes.count && l + 2 * step <= LadderLanes::kLanes; l += 2 * step)
        RunLadderGroups<2>(lanes, k0, l, constantFm, block);
    for (; l < lanes.count; l += step)
        RunLadderGroups<1>(lanes, k0, l, constantFm, block);
}

void SaturateFeedback(const float* out, float* feedback, int count)
{
    const DF d;
    const LadderConstants k0(0.0f, 0.0f); // the saturator reads neither
    const int step = static_cast<int>(hn::Lanes(d));
    alignas(64) float in[LadderLanes::kLanes];
    alignas(64) float result[LadderLanes::kLanes];
    for (int first = 0; first < count; first += step)
    {
        const int n = std::min(step, count - first);
        std::fill_n(in, step, 0.0f);
        std::copy_n(out + first, n, in);
        hn::Store(Saturate<true>(k0, hn::Load(d, in)), d, result);
        std::copy_n(result, n, feedback + first);
    }
}

} // namespace Corvane::Processor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Corvane::Processor
{
void RunLadderLanes(LadderLanes& lanes, int block) noexcept
{
    CORVANE_VECTOR_KERNEL(RunLadder)(lanes, block);
}

void SaturateLadderFeedback(const float* out, float* feedback, int count) noexcept
{
    CORVANE_VECTOR_KERNEL(SaturateFeedback)(out, feedback, count);
}
} // namespace Corvane::Processor
#endif
