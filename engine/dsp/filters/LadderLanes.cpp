// The ladder low-pass, several voices side by side (see LadderLanes.h).
// Compiled once per vector target by Highway.

#include "engine/dsp/simd/VectorKernels.h"

#include "engine/dsp/filters/LadderLanes.h"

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
/** tanh(j / 10), j = 0..49, plus one entry so a gather never reads past it. */
alignas(64) const std::array<float, 51> kTanh = [] {
    std::array<float, 51> table{};
    for (int j = 0; j < 50; ++j)
        table[static_cast<std::size_t>(j)] = static_cast<float>(std::tanh(j / 10.0));
    table[50] = table[49];
    return table;
}();
} // namespace Corvane::Processor::Ladder
#endif

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void RunLadder(LadderLanes& lanes, int block)
{
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const int step = static_cast<int>(hn::Lanes(d));
    const auto half = hn::Set(d, 0.5f);
    const auto glideCutoff = hn::Set(d, 0.08f);
    const auto glideFeedback = hn::Set(d, 0.1f);
    const auto lowest = hn::Set(d, 15.0f);
    const auto top = hn::Set(d, lanes.halfTop);
    const auto compensated = hn::Set(d, 5000.0f);
    const auto compensationBase = hn::Set(d, 1.05f);
    const auto compensationSlope = hn::Set(d, 1.0e-5f);
    const auto one = hn::Set(d, 1.0f);
    const auto radians = hn::Set(d, lanes.radiansPerHz);
    const auto c0 = hn::Set(d, 0.9892f);
    const auto c1 = hn::Set(d, -0.4342f);
    const auto c2 = hn::Set(d, 0.1381f);
    const auto c3 = hn::Set(d, 0.0202f);
    const auto feedbackScale = hn::Set(d, 0.52f);
    const auto newWeight = hn::Set(d, 0.7692308f);
    const auto oldWeight = hn::Set(d, 0.23076923f);
    const auto ten = hn::Set(d, 10.0f);
    const auto lastPosition = hn::Set(d, 48.99999f);
    const auto two = hn::Set(d, 2.0f);
    const auto zero = hn::Zero(d);
    const float* tanh = Ladder::kTanh.data();

    // A block-rate FM gives one factor per lane; a vector of lanes with any
    // per-sample FM reads every lane's row.
    bool constantFm[LadderLanes::kLanes] = {};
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

    // Sample by sample over every vector of lanes, the state kept in the
    // lanes' rows: the vectors' recursions are independent and overlap.
    for (int i = 0; i < block; ++i)
    {
        for (int l = 0; l < lanes.count; l += step)
        {
            auto k = hn::Load(d, lanes.feedbackAmount.data() + l);
            auto c = hn::Load(d, lanes.feedback.data() + l);
            auto fS = hn::Load(d, lanes.smoothedCutoff.data() + l);
            const auto fT = hn::Load(d, lanes.cutoff.data() + l);
            const auto twoQ = hn::Load(d, lanes.twoQ.data() + l);
            const auto previous = hn::Load(d, lanes.previousInput.data() + l);
            auto in0 = hn::Load(d, lanes.stageInput[0].data() + l);
            auto in1 = hn::Load(d, lanes.stageInput[1].data() + l);
            auto in2 = hn::Load(d, lanes.stageInput[2].data() + l);
            auto in3 = hn::Load(d, lanes.stageInput[3].data() + l);
            auto out0 = hn::Load(d, lanes.stageOutput[0].data() + l);
            auto out1 = hn::Load(d, lanes.stageOutput[1].data() + l);
            auto out2 = hn::Load(d, lanes.stageOutput[2].data() + l);
            auto out3 = hn::Load(d, lanes.stageOutput[3].data() + l);
            const auto x = hn::Load(d, lanes.input[static_cast<std::size_t>(i)].data() + l);
            const auto fm = hn::Load(d, lanes.fmFactor[constantFm[l] ? 0 : static_cast<std::size_t>(i)].data() + l);
            // Twice oversampled: the mean of the previous and this sample, then this sample.
            auto oversampled = [&](const auto w) {
                fS = hn::Add(fS, hn::Mul(hn::Sub(fT, fS), glideCutoff));
                auto f = hn::Mul(hn::Mul(fm, fS), half);
                f = hn::IfThenElse(hn::Gt(f, lowest), hn::Min(f, top), lowest);
                const auto compensation =
                    hn::IfThenElse(hn::Gt(f, compensated), hn::Sub(compensationBase, hn::Mul(f, compensationSlope)), one);
                k = hn::Add(k, hn::Mul(hn::Sub(twoQ, k), glideFeedback));
                const auto P = hn::Mul(f, radians);
                const auto g =
                    hn::Mul(P, hn::Add(c0, hn::Mul(P, hn::Add(c1, hn::Mul(P, hn::Sub(c2, hn::Mul(c3, P)))))));
                auto u = hn::Sub(w, hn::Mul(hn::Mul(hn::Mul(k, c), compensation), feedbackScale));
                auto stage = [&](auto& stageIn, auto& stageOut) {
                    const auto pre = hn::Add(hn::Mul(newWeight, u), hn::Mul(oldWeight, stageIn));
                    stageIn = u;
                    stageOut = hn::Add(stageOut, hn::Mul(hn::Sub(pre, stageOut), g));
                    u = stageOut;
                };
                stage(in0, out0);
                stage(in1, out1);
                stage(in2, out2);
                stage(in3, out3);

                // The feedback saturates through a 50-entry tanh table.
                auto position = hn::Mul(hn::Abs(out3), ten);
                position = hn::IfThenElse(hn::Lt(position, lastPosition), position, lastPosition);
                const auto index = hn::ConvertTo(di, position);
                const auto fraction = hn::Sub(position, hn::ConvertTo(d, index));
                // Table entries by plain loads: a few lanes load faster so than gathered.
                alignas(64) std::int32_t entry[LadderLanes::kLanes];
                alignas(64) float lows[LadderLanes::kLanes];
                alignas(64) float highs[LadderLanes::kLanes];
                hn::Store(index, di, entry);
                for (int j = 0; j < step; ++j)
                {
                    lows[j] = tanh[entry[j]];
                    highs[j] = tanh[entry[j] + 1];
                }
                const auto low = hn::Load(d, lows);
                const auto high = hn::Load(d, highs);
                const auto value = hn::Add(low, hn::Mul(hn::Sub(high, low), fraction));
                c = hn::IfThenElse(hn::Lt(out3, zero), hn::Neg(value), value);
            };
            oversampled(hn::Mul(hn::Add(previous, x), half));
            hn::Store(hn::Mul(two, out3), d, lanes.output[static_cast<std::size_t>(i)].data() + l);
            oversampled(x);

            hn::Store(k, d, lanes.feedbackAmount.data() + l);
            hn::Store(c, d, lanes.feedback.data() + l);
            hn::Store(fS, d, lanes.smoothedCutoff.data() + l);
            hn::Store(x, d, lanes.previousInput.data() + l);
            hn::Store(in0, d, lanes.stageInput[0].data() + l);
            hn::Store(in1, d, lanes.stageInput[1].data() + l);
            hn::Store(in2, d, lanes.stageInput[2].data() + l);
            hn::Store(in3, d, lanes.stageInput[3].data() + l);
            hn::Store(out0, d, lanes.stageOutput[0].data() + l);
            hn::Store(out1, d, lanes.stageOutput[1].data() + l);
            hn::Store(out2, d, lanes.stageOutput[2].data() + l);
            hn::Store(out3, d, lanes.stageOutput[3].data() + l);
        }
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
} // namespace Corvane::Processor
#endif
