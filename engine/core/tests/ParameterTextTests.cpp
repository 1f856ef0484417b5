#include "engine/core/TrellionProcessor.h"
#include "engine/core/tests/RecordingHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Corvane::Processor;
using P = Corvane::Processor::ParamIndex;

namespace
{
std::uint32_t IndexOf(ParamIndex parameter)
{
    return static_cast<std::uint32_t>(parameter);
}

struct TextCase
{
    std::vector<std::pair<ParamIndex, float>> setting; ///< stored before
    ParamIndex parameter;
    float value;
    const char* text;
};

class ParameterTextTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mProcessor.Init(&mHandler)); }

    std::string Text(const TextCase& c)
    {
        for (const auto& [parameter, value] : c.setting)
            mProcessor.SetParameter(IndexOf(parameter), value);
        return mProcessor.MakeParameterText(IndexOf(c.parameter), c.value);
    }

    Corvane::Processor::Test::RecordingHandler mHandler;
    TrellionProcessor mProcessor;
};
} // namespace

TEST_F(ParameterTextTest, NamesTimesTemposAndPans)
{
    const TextCase cases[] = {
        {{{P::SELECT_FILTRE1, 0.0f}}, P::TYPE_FILTRE1, 0.0f, "LowPass 12dB"},
        {{{P::SELECT_FILTRE1, 0.0f}}, P::TYPE_FILTRE1, 0.9f, "Bell 12dB"},
        {{{P::SELECT_FILTRE1, 0.0f}}, P::TYPE_FILTRE1, 0.2f, "BandPass 12dB"},
        {{{P::SELECT_FILTRE1, 0.0f}}, P::TYPE_FILTRE1, 0.3f, "Notch"},
        {{{P::SELECT_FILTRE1, 0.3f}}, P::TYPE_FILTRE1, 0.6f, "LowPass 24dB"},
        {{{P::SELECT_FILTRE1, 0.6f}}, P::TYPE_FILTRE1, 0.6f, "HighPass 24dB"},
        {{{P::TYPE_FILTRE1, 0.2f}}, P::SELECT_FILTRE1, 0.8f, "BandReject"},
        {{{P::SELECT_FILTRE2, 0.8f}}, P::TYPE_FILTRE2, 0.7f, "BandPass"},
        {{}, P::FORMANT_VOYELLE, 0.19f, "a"},
        {{}, P::FORMANT_VOYELLE, 0.2f, "e"},
        {{}, P::FORMANT_VOYELLE, 0.45f, "i"},
        {{}, P::FORMANT_VOYELLE, 0.7f, "o"},
        {{}, P::FORMANT_VOYELLE, 1.0f, "u"},
        {{}, P::MODE_TRIGG_DELAI1, 0.0f, "separate"},
        {{}, P::MODE_TRIGG_DELAI1, 0.5f, "parallel"},
        {{}, P::MODE_TRIGG_DELAI1, 1.0f, "series"},
        {{}, P::TEMPS_RELEASE_VCA1, 1.0f, "Note Hold"},
        {{}, P::TEMPS_RELEASE_AUX1, 0.2f, "2.07 s"},   // 300 ms time constant
        {{}, P::TEMPS_ATTAQUE_VCA2, 0.0f, "0.0 ms"},
        {{}, P::TEMPS_DECAY_VCA1, 0.25f, "89.7 ms"},  // 13 ms time constant
        {{{P::SYNC_TEMPO_LFO1, 1.0f}}, P::RATE_LFO1, 3.0f / 16.0f, "Tempo/5"},
        {{{P::SYNC_TEMPO_LFO1, 1.0f}}, P::RATE_LFO1, 15.0f / 16.0f, "Tempo*9"},
        {{{P::SYNC_TEMPO_LFO1, 0.5f}}, P::RATE_LFO1, 1.0f, "20.0 Hz"},
        {{{P::SYNC_TEMPO_SEQUENCEUR, 0.0f}}, P::RATE_LFO_SEQUENCEUR, 0.5f, "Tempo*2"},
        {{{P::DELAI_SYNC_TEMPO, 1.0f}}, P::DELAI_FREQ1, 0.5f, "500.0 ms"},
        {{}, P::ROUTAGE_PAN_VCA1, 0.25f, "R:0.25  L:0.75"},
        {{}, P::SUIVEUR2_TEMPS, 1.0f, "300.0 ms"},
        {{}, P::VOLUME_VCA2, 0.75f, "0.0 dB"},
        {{}, P::FREQ_FILTRE3, 0.3f, "1000.0 Hz"},
        {{}, P::GAIN_FILTRE1, 1.0f, "24.0 dB"},
        {{}, P::AMOUNT_FM2_OSC5, 0.0f, "-1.000"},
        {{}, P::BOUCLAGE_AUX2, 0.0f, "On"},
        {{}, P::CHORUS_PHASER_SELECT, 0.8f, "Phaser"},
        {{}, P::VOICE_COUNT, 1.0f, "32"},
        {{}, P::FREQ_OSC_VEXA1, 1.0f, "64.000"},
        {{}, P::IN_FM1_OSC1, 0.0f, "none"},
        {{}, P::INPUT_VCA1, 74.0f / 159.0f, "73"},
        {{}, P::RESERVED_04, 0.25f, "0.250"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Text(c), c.text) << static_cast<int>(c.parameter) << " at " << c.value;
}

TEST_F(ParameterTextTest, UnknownAndDataIndicesHaveNoText)
{
    EXPECT_EQ(mProcessor.MakeParameterText(kParameterCount, 0.5f), "");
    EXPECT_EQ(mProcessor.MakeParameterText(IndexOf(P::DATA_BLOCK), 0.5f), "");
}

TEST_F(ParameterTextTest, EveryParameterHasATextForEveryValue)
{
    for (std::uint32_t index = 0; index < kParameterCount; ++index)
    {
        if (index == IndexOf(P::DATA_BLOCK))
            continue;
        for (float value : {0.0f, 0.5f, 1.0f})
            EXPECT_FALSE(mProcessor.MakeParameterText(index, value).empty()) << index << " at " << value;
    }
}
