// The comb filter screen's response and parameter reading on their own:
// levels at peaks and dips of both types, the gain with-q, limits, and
// the roles that change the model or the drags.

#include "jucecorvanelib/src/widgets/filterScreen/CombFilterModel.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
constexpr int kFreq = 10;
constexpr int kFreqCont = 11;
constexpr int kGain = 12;
constexpr int kGainCont = 13;
constexpr int kType = 14;

/** All nine roles declared; "Freq" maps 0..1 to 0..2000 Hz, "Gain" 0..1 linearly. */
CombFilterModel Make(bool withQ = false, bool withDrags = true)
{
    // An id of -1 marks a role that has no parameter. Without drags the two Cont roles get it, and
    // the model then offers nothing to drag.
    CombFilterModel model({-1, -1, -1, -1, kFreq, withDrags ? kFreqCont : -1, kGain, withDrags ? kGainCont : -1,
                           kType},
                          withQ);
    // With this mapping a value of 0.5 tunes the comb to 1000 Hz, which the tests below rely on
    // when they choose their frequencies.
    model.SetFrequencyMapping(WrapperLib::ParamValueMapping(MappingTools::CreatePotardMapping(1, 0.0f, 0.0f), 0.0f,
                                                            2000.0f));
    return model;
}

// The model writes the levels in dB into the vector, in the order of the given frequencies, so
// callers can index them alike.
std::vector<float> Levels(const CombFilterModel& model, const std::vector<float>& frequencies)
{
    std::vector<float> levels;
    model.ComputeResponse(frequencies, levels);
    return levels;
}

TEST(CombFilterModelTest, BothTypesPeakAtMultiplesOfTheTuningAndDipHalfway)
{
    struct Case
    {
        int type;
        float gain;
        float peak;
        float dip;
    };
    // With gain g the feed-forward comb reaches 1 + g and 1 - g: for 0.5 that is 20 * log10(1.5) =
    // 3.52 dB and 20 * log10(0.5) = -6.02 dB. The feedback comb has the inverses, 1 / (1 - g) and
    // 1 / (1 + g), so the two numbers swap places and signs. A gain of 0 leaves both flat.
    for (const Case& c : std::vector<Case>{{1, 0.5f, 3.5218f, -6.0206f},
                                           {0, 0.5f, 6.0206f, -3.5218f},
                                           {1, 0.0f, 0.0f, 0.0f},
                                           {0, 0.0f, 0.0f, 0.0f}})
    {
        CombFilterModel model = Make();
        model.OnParameter(kFreq, 0.5f, 0, false);
        model.OnParameter(kGain, c.gain, 0, false);
        // The type is read from the integer argument, while frequency and gain use the float one.
        model.OnParameter(kType, 0.0f, c.type, false);
        ASSERT_FLOAT_EQ(model.GetFrequency(), 1000.0f);
        EXPECT_EQ(model.IsFeedForward(), c.type == 1);
        // Three multiples of 1000 Hz come first, then 1500 Hz, halfway between two peaks.
        const std::vector<float> levels = Levels(model, {1000.0f, 2000.0f, 3000.0f, 1500.0f});
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(levels[i], c.peak, 1e-3f) << c.type << " " << i;
        EXPECT_NEAR(levels[3], c.dip, 1e-3f) << c.type;
    }
}

TEST(CombFilterModelTest, LevelsStayFiniteAtAZeroTuningAndAtAUnitFeedback)
{
    CombFilterModel model = Make();
    // No frequency has been sent yet, so the tuning is still 0 and the response has to come out
    // flat instead of dividing by it.
    model.OnParameter(kGain, 0.5f, 0, false);
    EXPECT_EQ(Levels(model, {100.0f, 1000.0f}), (std::vector<float>{0.0f, 0.0f})) << "F = 0";

    model.OnParameter(kFreq, 0.5f, 0, false);
    model.OnParameter(kGain, 1.0f, 0, false);
    // At a gain of 1 the feedback peak is 1 / (1 - 1), which is infinite and has to be held at the
    // limit; the dip, 1 / (1 + 1), stays finite.
    std::vector<float> levels = Levels(model, {1000.0f, 3000.0f, 1500.0f});
    EXPECT_FLOAT_EQ(levels[0], CombFilterModel::kLevelLimitDb);
    EXPECT_FLOAT_EQ(levels[1], CombFilterModel::kLevelLimitDb);
    EXPECT_TRUE(std::isfinite(levels[2]));

    model.OnParameter(kType, 0.0f, 1, false);
    levels = Levels(model, {1500.0f});
    // Here the dip is 1 - 1 = 0, whose logarithm is minus infinity, so the lower limit takes over.
    EXPECT_FLOAT_EQ(levels[0], -CombFilterModel::kLevelLimitDb) << "the feed-forward zero";

    CombFilterModel withQ = Make(true);
    withQ.OnParameter(kGain, 1.0f, 0, false);
    // In the with-q form the gain stops at 0.99, which keeps the peak at 40 dB without the limit
    // being needed.
    EXPECT_FLOAT_EQ(withQ.GetGain(), 0.99f);
    withQ.OnParameter(kFreq, 0.5f, 0, false);
    EXPECT_NEAR(Levels(withQ, {1000.0f})[0], -20.0f * std::log10(0.01f), 1e-2f) << "finite: 1 / (1 − 0.99)²";
}

TEST(CombFilterModelTest, OnlyTheCombsOwnParametersChangeItAndTheGainAsksForARange)
{
    CombFilterModel model = Make();
    // The last argument allows a range request, which comes only together with a real change of
    // the gain: the same value again asks for nothing, and neither does a new value with the
    // argument false.
    CombFilterModel::Update update = model.OnParameter(kGain, 0.3f, 0, true);
    EXPECT_TRUE(update.changed);
    EXPECT_TRUE(update.rangeRequested);
    update = model.OnParameter(kGain, 0.3f, 0, true);
    EXPECT_FALSE(update.changed) << "same gain";
    EXPECT_FALSE(update.rangeRequested);
    EXPECT_FALSE(model.OnParameter(kGain, 0.4f, 0, false).rangeRequested) << "fixed range";

    EXPECT_TRUE(model.OnParameter(kType, 0.0f, 1, false).changed);
    EXPECT_TRUE(model.IsFeedForward());
    EXPECT_TRUE(model.OnParameter(kType, 0.0f, 0, false).changed);
    EXPECT_FALSE(model.IsFeedForward());
    // The integer argument is 1, so an id wrongly taken for the type would turn the model to
    // feed-forward. The Cont ids serve only dragging and mapping, and -1 must not match the roles
    // that were left undeclared.
    for (const int other : {kFreqCont, kGainCont, 99, -1})
    {
        EXPECT_FALSE(model.OnParameter(other, 0.9f, 1, true).changed) << other;
        EXPECT_FALSE(model.IsFeedForward());
    }
    EXPECT_EQ(model.GetHorizontalDragParamId(), kFreqCont);
    EXPECT_EQ(model.GetVerticalDragParamId(), kGainCont);
    EXPECT_EQ(model.GetFrequencyMappingParamId(), kFreqCont);
    EXPECT_EQ(model.GetGainMappingParamId(), kGainCont);

    // Without Cont parameters there is nothing to drag, but the mappings fall back to the plain
    // frequency and gain.
    const CombFilterModel noDrags = Make(false, false);
    EXPECT_EQ(noDrags.GetHorizontalDragParamId(), -1);
    EXPECT_EQ(noDrags.GetVerticalDragParamId(), -1);
    EXPECT_EQ(noDrags.GetFrequencyMappingParamId(), kFreq);
    EXPECT_EQ(noDrags.GetGainMappingParamId(), kGain);
    EXPECT_EQ(CombFilterModel::Titles()[CombFilterModel::kFeedFwd], "FeedFwd");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
