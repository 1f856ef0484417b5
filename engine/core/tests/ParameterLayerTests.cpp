/*
 * Checks what a parameter change sets off behind the parameter layer: engine messages, module
 * calls, voice calls and core state. In the fixture tests Set passes a value through the layer,
 * and the tap, module and voice doubles record what comes out. ClearRecords empties the recordings
 * but leaves the parameter values, so later steps of a test build on earlier ones. Many
 * expectations fix the number and order of messages as well as their contents. Two tests do
 * without the fixture: one reads the engine's own module records, the other counts allocations in
 * a whole processor.
 */
#include "engine/core/EngineCodes.h"
#include "engine/core/ParameterCurves.h"
#include "engine/core/ParameterMap.h"
#include "engine/core/ParameterTable.h"
#include "engine/core/SynthEngine.h"
#include "engine/core/TrellionProcessor.h"
#include "engine/core/tests/EngineDoubles.h"
#include "engine/core/tests/RecordingHandler.h"
#include "engine/dsp/envelopes/Envelope.h"

#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Corvane::Processor;
using Corvane::Processor::Test::LayerFixture;
using Corvane::Processor::Test::ModuleCall;
using P = Corvane::Processor::ParamIndex;

namespace
{
// The layer, the parameter table and the recorders address parameters by plain number, while the
// tests name them by enumerator.
std::uint32_t Index(ParamIndex parameter)
{
    return static_cast<std::uint32_t>(parameter);
}

// GoogleTest builds a new object for each test, so a parameter set in one test does not carry over
// to the next.
class ParameterLayerTest : public ::testing::Test, protected LayerFixture
{
};
} // namespace

TEST_F(ParameterLayerTest, MixerChannelSendsGainAmAndLinkForThatChannel)
{
    Set(P::GAIN3_SUPERMIXE, 0.0f);
    // One changed gain resends all three messages of the channel. Their index counts from 0, so
    // channel 3 appears as 2.
    EXPECT_EQ(tap.Codes(), (std::vector<std::int32_t>{21, 22, 23}));
    for (const EngineMessage& message : tap.messages)
        EXPECT_EQ(message.index, 2);
    EXPECT_FLOAT_EQ(tap.messages[0].f[0], -100.0f);

    const std::vector<ModuleCall>& calls = modules.calls;
    ASSERT_EQ(calls.size(), 3u);
    for (std::size_t k = 0; k < calls.size(); ++k)
    {
        EXPECT_EQ(calls[k].module, ModuleId::SuperMixer);
        // The module has its own numbering: messages 21, 22 and 23 arrive as calls 119, 120 and
        // 121, in the same order.
        EXPECT_EQ(calls[k].code, static_cast<int>(119 + k));
        EXPECT_EQ(calls[k].message.index, 2);
    }

    // A linked, inverted, clipped channel with full AM.
    ClearRecords();
    // These switches are on at the low end of their range, so 0.2 turns link, inversion and
    // clipping on.
    Set(P::LINK3_SUPERMIXE, 0.2f);
    Set(P::INV3_SUPERMIXE, 0.2f);
    Set(P::CLIP3_SUPERMIXE, 0.2f);
    Set(P::GAIN_AM3_SUPERMIXE, 1.0f);
    // The message is built from the stored values of the whole channel. The last one therefore
    // carries both inversion and clipping, although each was set by a separate call.
    const EngineMessage gain = tap.Messages(EngineCode::kMixerGain).back();
    EXPECT_EQ(gain.i[0], 1);
    EXPECT_EQ(gain.i[1], 1);
    EXPECT_NEAR(tap.Messages(EngineCode::kMixerAm).back().f[0], 1.0f, 1e-5f);
    EXPECT_EQ(tap.Messages(EngineCode::kMixerLink).back().i[0], 1);
}

// Uses a real engine in place of the recording doubles, to show that the messages end up in the
// module state that rendering works from.
TEST(SynthEngine, ItsOwnModuleRecordsTakeTheUpdates)
{
    SynthEngine engine;
    ParameterLayer layer;
    SynthModules& modules = engine.Modules();
    layer.Set(Index(P::GAIN_AM1_SUPERMIXE), 1.0f, engine);
    // Full AM travels as 1 in the message, while the mixer's target for it is 4.
    EXPECT_NEAR(modules.mixer.AmAmountTarget(0), 4.0f, 1e-4f);
    layer.Set(Index(P::GAIN1_SUPERMIXE), 0.0f, engine);
    // Exactly 0 is expected: -100 dB converted plainly would leave a gain of 0.00001.
    EXPECT_EQ(modules.mixer.GainTarget(0), 0.0f); // -100 dB mutes
    layer.Set(Index(P::INV2_SUPERMIXE), 0.0f, engine);
    // Inversion is kept in the sign of the gain, so an untouched 0 dB channel goes to -1.
    EXPECT_NEAR(modules.mixer.GainTarget(1), -1.0f, 1e-6f);

    layer.Set(Index(P::TEMPS2_TRIGG_DELAI1), 0.1f, engine); // 100 ms
    EXPECT_EQ(modules.triggerDelay.DelayBlocks(1), 100);
    // The count covers oscillators with a sequencer row chosen. 0.5 selects a row and adds a user;
    // 0 selects none and gives the user back.
    layer.Set(Index(P::CHOIX_SEQ_OSC5), 0.5f, engine);
    EXPECT_EQ(modules.sequencer.Users(), 1);
    layer.Set(Index(P::CHOIX_SEQ_OSC5), 0.0f, engine);
    EXPECT_EQ(modules.sequencer.Users(), 0);
}

TEST_F(ParameterLayerTest, ResonatorBandChangeSendsAllBandsToBothBanks)
{
    Set(P::RES_VCA1, 0.0f); // path 1's bank on
    ClearRecords();
    // Each of these two changes sends 14 bands to both banks. That makes 28 messages per path and
    // 56 module calls in all.
    Set(P::RES_GAIN_BANDE5, 1.0f);
    Set(P::RES_QUAL_BANDE5, 0.8f);

    const std::vector<EngineMessage> path1 = tap.Messages(EngineCode::kResonatorBand);
    const std::vector<EngineMessage> path2 = tap.Messages(EngineCode::kResonatorBand + 1);
    // ASSERT rather than EXPECT, because the loop below indexes up to entry 27.
    ASSERT_EQ(path1.size(), 28u);
    ASSERT_EQ(path2.size(), 28u);
    for (int band = 0; band < 14; ++band)
    {
        // Entries 0 to 13 come from the gain change and 14 to 27 from the quality change. Only the
        // second batch holds both new values.
        const EngineMessage& last1 = path1[14 + static_cast<std::size_t>(band)];
        const EngineMessage& last2 = path2[14 + static_cast<std::size_t>(band)];
        EXPECT_EQ(last1.index, band);
        EXPECT_EQ(last2.index, band);
        // Gain and quality are shared by the two banks, but each path's messages carry its own on
        // switch.
        EXPECT_EQ(last1.i[ResonatorBandSlots::kBankOn], 1);
        EXPECT_EQ(last2.i[ResonatorBandSlots::kBankOn], 0);
    }
    // Band 5 has index 4, so its last message is entry 18. Its quality is passed on as the raw
    // parameter value; the gain at full scale becomes 24 dB, and band 4 beside it stays at 0 dB.
    EXPECT_FLOAT_EQ(path1[14 + 4].f[ResonatorBandSlots::kRawQuality], 0.8f);
    EXPECT_NEAR(path1[14 + 4].f[ResonatorBandSlots::kGainDb], 24.0f, 1e-4f);
    EXPECT_FLOAT_EQ(path1[14 + 3].f[ResonatorBandSlots::kGainDb], 0.0f);

    ASSERT_EQ(modules.bands.size(), 56u);
    EXPECT_EQ(modules.bands.back().path, 1);
    EXPECT_EQ(modules.bands.back().band, 13);
    EXPECT_TRUE(engine.State().paths[0].resonatorOn);
    EXPECT_FALSE(engine.State().paths[1].resonatorOn);
}

TEST_F(ParameterLayerTest, VcaReleaseAtMaximumHoldsEveryEnvelope)
{
    // A release parameter at its maximum still carries its 70000 ms but also raises the hold flag,
    // which 0.5 below takes away again.
    Set(P::TEMPS_RELEASE_VCA1, 1.0f);
    ASSERT_EQ(tap.Codes(), std::vector<std::int32_t>{EngineCode::kEnvelope});
    EXPECT_EQ(tap.messages[0].i[Envelope::kHold], 1);
    EXPECT_NEAR(tap.messages[0].f[Envelope::kReleaseMs], 70000.0f, 0.1f);

    const std::vector<ModuleCall>& calls = modules.calls;
    // The single message fans out into nine calls: the settings for envelope 0, then the hold flag
    // for each of the eight envelopes.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0].code, Envelope::kCodeSettings);
    EXPECT_EQ(calls[0].instance, 0);
    for (int e = 0; e < 8; ++e)
    {
        const ModuleCall& hold = calls[1 + static_cast<std::size_t>(e)];
        EXPECT_EQ(hold.module, ModuleId::Envelope);
        EXPECT_EQ(hold.code, Envelope::kCodeHold);
        EXPECT_EQ(hold.instance, e);
        EXPECT_EQ(hold.message.i[Envelope::kHold], 1);
    }

    // The VCA envelope updated last decides hold for all eight.
    ClearRecords();
    Set(P::TEMPS_RELEASE_VCA2, 0.5f);
    const std::vector<ModuleCall> holds = modules.Calls(ModuleId::Envelope, Envelope::kCodeHold);
    ASSERT_EQ(holds.size(), 8u);
    for (const ModuleCall& hold : holds)
        EXPECT_EQ(hold.message.i[Envelope::kHold], 0);
    EXPECT_EQ(modules.Calls(ModuleId::Envelope, Envelope::kCodeSettings)[0].instance, 1);

    // AUX envelopes have no hold of their own and leave it alone.
    ClearRecords();
    Set(P::TEMPS_RELEASE_AUX1, 1.0f);
    EXPECT_TRUE(modules.Calls(ModuleId::Envelope, Envelope::kCodeHold).empty());
}

// An AUX envelope's message carries a slope of 0 ms at level 1 whatever the parameters say. The
// parameters themselves must keep their values, or reading them back would return something other
// than what was set.
TEST_F(ParameterLayerTest, AuxEnvelopeSkipsItsSlopeButKeepsTheStoredValues)
{
    Set(P::TEMPS_SLOP_AUX3, 0.7f);
    Set(P::NIVEAU_SLOP_AUX3, 0.3f);
    Set(P::TEMPS_ATTAQUE_AUX3, 0.5f);
    Set(P::BOUCLAGE_AUX3, 0.2f);
    // A reference into the recorder's vector. It must not be read after the next Set, which may
    // move the messages.
    const EngineMessage& message = tap.messages.back();
    // Envelope codes run VCA1, VCA2, AUX1 and so on, which puts AUX3 at offset 4.
    EXPECT_EQ(message.code, EngineCode::kEnvelope + 4);
    EXPECT_EQ(message.f[Envelope::kSlopeMs], 0.0f);
    EXPECT_EQ(message.f[Envelope::kSlopeLevel], 1.0f);
    EXPECT_NEAR(message.f[Envelope::kAttackMs], 195.0f, 1e-3f);
    EXPECT_EQ(message.i[Envelope::kLoop], 1);
    EXPECT_EQ(Value(P::TEMPS_SLOP_AUX3), 0.7f);
    EXPECT_EQ(Value(P::NIVEAU_SLOP_AUX3), 0.3f);

    // A VCA envelope keeps its slope.
    Set(P::NIVEAU_SLOP_VCA2, 0.3f);
    Set(P::TEMPS_SLOP_VCA2, 0.5f);
    EXPECT_NEAR(tap.messages.back().f[Envelope::kSlopeMs], 195.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tap.messages.back().f[Envelope::kSlopeLevel], 0.3f);
}

TEST_F(ParameterLayerTest, VexaControllerSetsItsThreeOscillators)
{
    // Group 2 covers oscillators 4 to 6. The checks on 3 and 7 catch a group that starts one too
    // early or ends one too late.
    Set(P::FREQ_OSC_VEXA2, 1.0f);
    for (ParamIndex target : {P::FREQ_OSC4, P::FREQ_OSC5, P::FREQ_OSC6})
        EXPECT_EQ(Value(target), 1.0f);
    EXPECT_EQ(Value(P::FREQ_OSC_VEXA2), 1.0f);
    EXPECT_EQ(Value(P::FREQ_OSC3), 0.5f);
    EXPECT_EQ(Value(P::FREQ_OSC7), 0.5f);

    const std::vector<EngineMessage> settings = tap.Messages(EngineCode::kOscillatorSettings);
    ASSERT_EQ(settings.size(), 3u);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(settings[static_cast<std::size_t>(k)].instance, 3 + k);
        // RANGE_ACCORD 0 means octave mode: the top step is 64.
        EXPECT_FLOAT_EQ(settings[static_cast<std::size_t>(k)].f[OscillatorSettingsSlots::kTuneFactor], 64.0f);
    }
    // The three oscillator messages are all there is: the group parameter sends none of its own.
    EXPECT_EQ(tap.messages.size(), 3u);
}

// Values that a group writes into oscillators are queued so that a reader can learn of them.
// Taking the queue empties it, and setting an oscillator directly removes its entry.
TEST_F(ParameterLayerTest, OscillatorValuesAGroupSetAreReportedOnceUnlessSetDirectlyAfterwards)
{
    // Drains the queue into a vector; a second call therefore shows whether anything was left
    // behind.
    const auto taken = [this] {
        std::vector<std::pair<std::uint32_t, float>> values;
        layer.TakeRelayed([&](std::uint32_t index, float value) { values.emplace_back(index, value); });
        return values;
    };
    EXPECT_TRUE(taken().empty()) << "defaults applied at start relay nothing";

    Set(P::FREQ_OSC_VEXA2, 1.0f);
    Set(P::FREQ_OSC5, 0.25f); // a full binding sends the oscillators' own values after the groups
    const std::vector<std::pair<std::uint32_t, float>> expected = {{Index(P::FREQ_OSC4), 1.0f},
                                                                   {Index(P::FREQ_OSC6), 1.0f}};
    // Oscillator 5 is absent because its direct value of 0.25 replaced what the group had set.
    EXPECT_EQ(taken(), expected);
    EXPECT_TRUE(taken().empty()) << "each value once";

    layer.ApplyAll(tap);
    EXPECT_TRUE(taken().empty()) << "restoring stored values sets no oscillator";
}

TEST_F(ParameterLayerTest, VexaCableControlReachesTheRouterForEachOscillator)
{
    // By the cable scale (source + 1) / 159 this is source 9. The group passes the value on
    // unchanged, as one cable for each of its three oscillators.
    Set(P::INPUT_FM1_OSC_VEXA1, 10.0f / 159.0f);
    ASSERT_EQ(voices.cables.size(), 3u);
    const ParamIndex targets[3] = {P::IN_FM1_OSC1, P::IN_FM1_OSC2, P::IN_FM1_OSC3};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(voices.cables[static_cast<std::size_t>(k)].first, Index(targets[k]));
        EXPECT_FLOAT_EQ(voices.cables[static_cast<std::size_t>(k)].second, 10.0f / 159.0f);
        EXPECT_FLOAT_EQ(Value(targets[k]), 10.0f / 159.0f);
    }
    // Cables go to the router and not through the message path.
    EXPECT_TRUE(tap.messages.empty());

    ClearRecords();
    Set(P::IN_SYNC_OSC9, 0.25f);
    ASSERT_EQ(voices.cables.size(), 1u);
    EXPECT_EQ(voices.cables[0].first, Index(P::IN_SYNC_OSC9));
}

TEST_F(ParameterLayerTest, OscillatorSettingsCombineTheirParameters)
{
    Set(P::RANGE_ACCORD_OSC2, 1.0f); // semitone mode
    Set(P::FREQ_OSC2, 1.0f);         // +12
    Set(P::ACCORD_OSC2, 0.0f);       // -12
    Set(P::RANGE_OSC2, 1.0f);        // x4
    Set(P::TUNE_OSC2, 1.0f);
    Set(P::CHOIX_KEYB_OSC2, 1.0f);
    Set(P::SYNC_ON_OSC2, 1.0f);
    Set(P::WIDTH_OSC2, 0.5f);
    const EngineMessage& message = tap.messages.back();
    EXPECT_EQ(message.code, EngineCode::kOscillatorSettings);
    EXPECT_EQ(message.instance, 1);
    // The factor is the product of three parameters: 2 for +12 semitones, 0.5 for -12, and 4 for
    // the range.
    EXPECT_FLOAT_EQ(message.f[OscillatorSettingsSlots::kTuneFactor], 4.0f);
    // Full tune in the audio range is one semitone, 2^(1/12).
    EXPECT_NEAR(message.f[OscillatorSettingsSlots::kFineRatio], 1.0594631f, 1e-5f);
    EXPECT_FLOAT_EQ(message.f[OscillatorSettingsSlots::kWidth], 0.25f);
    // The last sixth of the keyboard choice is follower 4, with free running off.
    EXPECT_EQ(message.i[OscillatorSettingsSlots::kFollower], 4);
    EXPECT_EQ(message.i[OscillatorSettingsSlots::kFreeRunning], 0);
    EXPECT_EQ(message.i[OscillatorSettingsSlots::kSyncMode], 1);

    // In the LFO range the tune becomes the wide ratio and the module learns both modes.
    ClearRecords();
    Set(P::RANGE_OSC2, 0.0f);
    Set(P::CHOIX_KEYB_OSC2, 0.0f);
    // The same tune value of 1 now reads from the wide curve and gives 32 instead of one semitone.
    EXPECT_NEAR(tap.messages.back().f[OscillatorSettingsSlots::kFineRatio], 32.0f, 1e-4f);
    // The two intervals still cancel, 2 times 0.5, which leaves the LFO range's own factor of
    // 1/1024.
    EXPECT_FLOAT_EQ(tap.messages.back().f[OscillatorSettingsSlots::kTuneFactor], 1.0f / 1024.0f);
    const std::vector<ModuleCall> lfoRange = modules.Calls(ModuleId::Oscillator, Oscillator::kCodeLfoRange);
    const std::vector<ModuleCall> freeRunning = modules.Calls(ModuleId::Oscillator, Oscillator::kCodeFreeRunning);
    // Each of the two changes resends the whole setting, so the range flag arrives twice even
    // though only the first change altered it.
    ASSERT_EQ(lfoRange.size(), 2u);
    EXPECT_EQ(lfoRange.back().instance, 1);
    EXPECT_EQ(lfoRange.back().message.i[0], 1);
    EXPECT_EQ(freeRunning.back().message.i[0], 1);
    EXPECT_EQ(engine.State().oscillators[1].freeRunning, 1);
    EXPECT_EQ(engine.State().oscillators[1].lfoRange, 1);

    // FM and PWM amounts go to the oscillator unchanged.
    ClearRecords();
    Set(P::AMOUNT_FM5_OSC9, 1.0f);
    Set(P::AMOUNT_PWM2_OSC9, 0.0f);
    const std::vector<ModuleCall> fm = modules.Calls(ModuleId::Oscillator, Oscillator::kCodeFmAmounts);
    const std::vector<ModuleCall> pwm = modules.Calls(ModuleId::Oscillator, Oscillator::kCodePwmAmounts);
    ASSERT_EQ(fm.size(), 1u);
    ASSERT_EQ(pwm.size(), 1u);
    EXPECT_EQ(fm[0].instance, 8);
    // Amounts are numbered from 0, so FM input 5 is slot 4. Slot 0 was never touched and stays at
    // exactly 0.
    EXPECT_NEAR(fm[0].message.f[4], 1.0f, 1e-5f);
    EXPECT_EQ(fm[0].message.f[0], 0.0f);
    EXPECT_NEAR(pwm[0].message.f[1], -1.0f, 1e-5f);
}

TEST_F(ParameterLayerTest, OscillatorRowsCountTheSequencerUsers)
{
    Set(P::CHOIX_SEQ_OSC1, 0.3f);
    Set(P::CHOIX_SEQ_OSC1, 0.7f); // another row, still one user
    Set(P::CHOIX_SEQ_OSC2, 1.0f);
    // Moving from one row to another must not count again. Otherwise the later release would leave
    // a user behind.
    EXPECT_EQ(modules.usersAdded, 2);
    EXPECT_EQ(engine.State().sequencerUsers, 2);
    EXPECT_EQ(engine.State().oscillators[0].sequencerRow, 3);
    Set(P::CHOIX_SEQ_OSC1, 0.0f);
    EXPECT_EQ(modules.usersReleased, 1);
    EXPECT_EQ(engine.State().sequencerUsers, 1);
    // 0.1 still means no row. Releasing on every such value, and not just on the change from a row
    // to none, would take the count too low.
    Set(P::CHOIX_SEQ_OSC1, 0.1f); // still none
    EXPECT_EQ(modules.usersReleased, 1);
}

TEST_F(ParameterLayerTest, EffectSelectorResendsTheChosenEffect)
{
    Set(P::CHORUS_PHASER_SELECT, 0.2f);
    // The selector's own message, 133, comes first and is followed by the chosen effect's settings
    // for both paths: 81 and 82 for the chorus, 131 and 132 for the phaser.
    EXPECT_EQ(tap.Codes(), (std::vector<std::int32_t>{133, 81, 82}));
    ClearRecords();
    Set(P::CHORUS_PHASER_SELECT, 0.8f);
    EXPECT_EQ(tap.Codes(), (std::vector<std::int32_t>{133, 131, 132}));
    EXPECT_FALSE(engine.State().chorusSelected);
    EXPECT_EQ(modules.Calls(ModuleId::Phaser).size(), 2u);

    // The dry level follows the selected effect.
    ClearRecords();
    // The dry parameter serves both effects, and its change goes to the one selected, here the
    // phaser.
    Set(P::CHORUS_DRY, 1.0f);
    EXPECT_EQ(tap.Codes(), (std::vector<std::int32_t>{131, 132}));
    EXPECT_FLOAT_EQ(tap.messages[0].f[Phaser::kDryDb], 12.0f);
    ClearRecords();
    // The wet level belongs to the chorus and is sent there even while the phaser is selected. The
    // message is built from stored values, so it also brings the dry level of 12 dB set just
    // before.
    Set(P::CHORUS_WET, 0.0f);
    EXPECT_EQ(tap.Codes(), (std::vector<std::int32_t>{81, 82}));
    EXPECT_FLOAT_EQ(tap.messages[1].f[Chorus::kDryDb], 12.0f);
    EXPECT_FLOAT_EQ(tap.messages[1].f[Chorus::kWetDb], -100.0f);
}

TEST_F(ParameterLayerTest, DetuneSendsDriftThenVoiceDetune)
{
    Set(P::DETUNE_VOIES, 0.4f);
    // The drift message has to come before the voice detune. One drift message reaches all three
    // filters and all nine oscillators.
    EXPECT_EQ(tap.Codes(), (std::vector<std::int32_t>{128, 121}));
    const std::vector<ModuleCall> filterDrift = modules.Calls(ModuleId::MultimodeFilter, MultimodeFilter::kCodeDrift);
    ASSERT_EQ(filterDrift.size(), 3u);
    EXPECT_FLOAT_EQ(filterDrift[2].message.f[0], 2.0e-6f);
    // 0.4 gives a drift depth of 4, and the core state must hold the same figure as the modules.
    EXPECT_FLOAT_EQ(filterDrift[2].message.f[1], 4.0f);
    EXPECT_EQ(modules.Calls(ModuleId::Oscillator, Oscillator::kCodeDrift).size(), 9u);
    ASSERT_EQ(voices.detune.size(), 1u);
    EXPECT_FLOAT_EQ(voices.detune[0], 0.4f);
    EXPECT_FLOAT_EQ(engine.State().driftDepth, 4.0f);

    // The same value again is no change: the voices keep their spread.
    ClearRecords();
    Set(P::DETUNE_VOIES, 0.4f);
    EXPECT_TRUE(tap.Codes().empty());
    EXPECT_TRUE(voices.detune.empty());
}

TEST_F(ParameterLayerTest, ResonatorSwitchAndLevelJoinThePathVolume)
{
    // On the stretch from -12 dB at 0.5 to 12 dB at 1, 0.9 gives -12 + 0.8 * 24 = 7.2 dB.
    Set(P::RES_VOLUME, 0.9f); // +7.2 dB, without effect while both banks are off
    ASSERT_EQ(tap.Messages(EngineCode::kAmplifierVolume).size(), 1u);
    EXPECT_FLOAT_EQ(tap.Messages(EngineCode::kAmplifierVolume)[0].f[VolumeSlots::kVolumeDb], 0.0f);

    ClearRecords();
    Set(P::RES_VCA1, 0.0f);
    const std::vector<EngineMessage> volume = tap.Messages(EngineCode::kAmplifierVolume);
    ASSERT_EQ(volume.size(), 1u);
    // The resonator level is added to the path volume once the bank is on: 0 + 7.2 dB. Switching
    // the bank therefore has to resend the volume along with the 14 bands.
    EXPECT_NEAR(volume[0].f[VolumeSlots::kVolumeDb], 7.2f, 1e-4f);
    EXPECT_EQ(tap.Messages(EngineCode::kResonatorBand).size(), 14u);
    // Path 2's bank is still off, so its volume has not changed and is not sent.
    EXPECT_TRUE(tap.Messages(EngineCode::kAmplifierVolume + 1).empty());

    // The amplifier takes the volume, then the clip switch.
    const std::vector<ModuleCall> amp = modules.Calls(ModuleId::OutputAmp);
    ASSERT_EQ(amp.size(), 2u);
    EXPECT_EQ(amp[0].code, OutputAmp::kCodeVolume);
    EXPECT_EQ(amp[1].code, OutputAmp::kCodeClip);
    EXPECT_NEAR(engine.State().paths[0].volumeDb, 7.2f, 1e-4f);

    ClearRecords();
    // The clip switch is on at 0, like the resonator switch above.
    Set(P::CLIP_VCA2, 0.0f);
    EXPECT_EQ(tap.Messages(EngineCode::kAmplifierVolume + 1).back().i[VolumeSlots::kClip], 1);
    Set(P::AMOUNT_AM_VCA2, 1.0f);
    EXPECT_EQ(modules.Calls(ModuleId::OutputAmp, OutputAmp::kCodeAmAmount).back().instance, 1);
}

TEST_F(ParameterLayerTest, EdgeParametersFireOnlyOnARisingCrossing)
{
    // The value rises through the threshold twice, at 0.6 and at 0.8. 0.7 follows a value that is
    // already high, and 0.2 only arms the next crossing.
    for (float value : {0.0f, 0.6f, 0.7f, 0.2f, 0.8f})
        Set(P::ON_LFO_SEQUENCEUR, value);
    EXPECT_EQ(tap.Messages(EngineCode::kSequencerStart).size(), 2u);
    EXPECT_EQ(modules.Calls(ModuleId::StepSequencer).size(), 2u);

    for (float value : {1.0f, 1.0f, 0.0f, 1.0f})
        Set(P::ALL_SOUNDS_OFF, value);
    EXPECT_EQ(tap.Messages(EngineCode::kAllSoundsOff).size(), 2u);
    EXPECT_EQ(voices.allSoundsOff, 2);
    // All-sounds-off also resets the phasers and empties the delay memories.
    EXPECT_EQ(modules.phaserResets, 2);
    EXPECT_EQ(modules.lineClears, 2);

    for (float value : {1.0f, 0.0f, 1.0f, 0.0f})
        Set(P::ALL_NOTES_OFF, value);
    EXPECT_EQ(voices.allNotesOff, 2);
    EXPECT_EQ(voices.allSoundsOff, 2) << "the notes are released, not cut";

    Set(P::SET_PAS6_SEQUENCEUR, 1.0f);
    // Exactly 0.5 already counts as high.
    Set(P::SET_LIGNE3_SEQUENCEUR, 0.5f);
    Set(P::OFF_LFO_SEQUENCEUR, 0.9f);
    // Steps and rows are numbered from 0: step 6 is index 5 and row 3 is index 2.
    EXPECT_EQ(tap.Messages(EngineCode::kSequencerSetStep).at(0).index, 5);
    EXPECT_EQ(tap.Messages(EngineCode::kSequencerSetRow).at(0).index, 2);
    EXPECT_EQ(tap.Messages(EngineCode::kSequencerStop).size(), 1u);
}

// Store writes a value without sending it, and ApplyAll then sends what is stored. Restoring a
// preset this way must not start the sequencer, cut notes or let a group overwrite the
// oscillators' own values.
TEST_F(ParameterLayerTest, ApplyingStoredValuesFiresNoEdgeAndNoController)
{
    for (ParamIndex edge : {P::ON_LFO_SEQUENCEUR, P::OFF_LFO_SEQUENCEUR, P::SET_PAS1_SEQUENCEUR,
                            P::SET_LIGNE2_SEQUENCEUR, P::ALL_SOUNDS_OFF, P::ALL_NOTES_OFF})
        layer.Store(Index(edge), 1.0f);
    layer.Store(Index(P::FREQ_OSC4), 0.9f);
    layer.Store(Index(P::FREQ_OSC_VEXA2), 0.1f);
    layer.ApplyAll(tap);

    // The message codes of the six edge parameters stored at 1 above.
    for (std::int32_t code : {87, 88, 89, 90, 147, 148})
        EXPECT_TRUE(tap.Messages(code).empty()) << code;
    EXPECT_EQ(voices.allSoundsOff, 0);
    EXPECT_EQ(voices.allNotesOff, 0);
    // Had the group been applied, its 0.1 would have replaced this 0.9.
    EXPECT_EQ(Value(P::FREQ_OSC4), 0.9f);
    // Everything else is sent: the cables, and the messages of every module.
    EXPECT_EQ(tap.cables, 192);
    // Eight parameters feed each oscillator's settings message and each one sends it, which makes
    // 72. Applying does not merge repeated messages.
    EXPECT_EQ(tap.Messages(EngineCode::kOscillatorSettings).size(), 9u * 8u);
}

TEST_F(ParameterLayerTest, PanPitchAndTuneAreCoreState)
{
    Set(P::ROUTAGE_PAN_VCA1, 0.25f);
    EXPECT_FLOAT_EQ(engine.State().paths[0].pan, 0.25f);
    EXPECT_FLOAT_EQ(engine.State().paths[1].pan, 0.5f);

    Set(P::PITCH_BEND, 1.0f);
    // Full bend is two semitones up, a factor of about 1.122. It is also copied into every
    // oscillator, which the loop checks.
    EXPECT_NEAR(engine.State().pitchBend, std::exp2(2.0f / 12.0f), 1e-6f);
    for (const SynthCoreState::Oscillator& oscillator : engine.State().oscillators)
        EXPECT_NEAR(oscillator.bendFactor, std::exp2(2.0f / 12.0f), 1e-6f);
    Set(P::MASTER_TUNE, 0.0f);
    EXPECT_NEAR(engine.State().masterTune, std::exp2(-1.0f / 12.0f), 1e-6f);
    // The engine's pitch factor is the inverse of the master tune: a semitone down in one is a
    // semitone up in the other.
    EXPECT_NEAR(engine.State().enginePitchFactor, std::exp2(1.0f / 12.0f), 1e-6f);

    Set(P::COARSE_BENDER_FILTRE, 1.0f);
    EXPECT_FLOAT_EQ(engine.State().filterBender, 4.0f);
    Set(P::KEYFOLLOW_SLOPE2, 0.4f);
    Set(P::KEYFOLLOW_STEP2, 0.5f);
    // The slope is twice the parameter, so 0.5 gives the plain slope of 1.
    EXPECT_FLOAT_EQ(engine.State().keyFollowers[1].slope, 0.8f);
    EXPECT_TRUE(engine.State().keyFollowers[1].step);
    EXPECT_FALSE(engine.State().keyFollowers[0].step);
    // None of these settings calls a module; they exist only in the core state.
    EXPECT_TRUE(modules.calls.empty());
}

TEST_F(ParameterLayerTest, FilterParametersFillTheFilterBlocks)
{
    Set(P::FREQ_FILTRE2, 0.3f);
    Set(P::RES_FILTRE2, 1.0f);
    Set(P::GAIN_FILTRE2, 1.0f);
    Set(P::SELECT_FILTRE2, 0.8f);
    Set(P::TYPE_FILTRE2, 0.7f);
    Set(P::CHOIX_KEYB_FILTRE2, 0.45f);
    Set(P::CHOIX_SEQ_FILTRE2, 1.0f);
    Set(P::AMOUNT_GAIN_FILTRE2, 1.0f);
    const SynthCoreState::Filter& block = engine.State().filters[1];
    EXPECT_NEAR(block.cutoffTarget, 1000.0f, 1e-2f);
    EXPECT_NEAR(block.q, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(block.rawResonance, 1.0f);
    EXPECT_NEAR(block.gainDb, 24.0f, 1e-4f);
    // Select 0.8 with type 0.7 is in the upper half of the group that splits at 0.5, hence code 14
    // and not 15.
    EXPECT_EQ(block.type, 14);
    EXPECT_EQ(block.keyFollow, 2);
    EXPECT_EQ(block.sequencerRow, 4);
    // The gain amount is the fifth entry, index 4, of the filter's modulation amounts.
    EXPECT_NEAR(block.amounts[4], 1.0f, 1e-5f);
    EXPECT_EQ(engine.State().filters[0].type, 6);

    // Only the amounts reach the module; the rest waits for the per-voice refresh.
    ASSERT_EQ(modules.calls.size(), 1u);
    EXPECT_EQ(modules.calls[0].module, ModuleId::MultimodeFilter);
    EXPECT_EQ(modules.calls[0].instance, 1);
    EXPECT_EQ(modules.calls[0].code, MultimodeFilter::kCodeAmounts);
}

TEST_F(ParameterLayerTest, PolyphonyAndVoiceCountSetEveryModule)
{
    Set(P::VOICE_COUNT, 0.5f); // 1 + round(15.5) = 17 voices
    Set(P::POLYPHONIE, 0.0f);  // mono
    // The layer keeps the voice count apart from the mode. Mono reports 1 voice to the voices
    // without losing the 17, which come back below when the mode changes.
    EXPECT_EQ(voices.polyphony, (std::vector<int>{17, 1}));
    // The voice count was set while mode 2 was still active, and that change already sent the
    // filters their poly-off calls.
    EXPECT_EQ(modules.Calls(ModuleId::MultimodeFilter, MultimodeFilter::kCodePolyOff).size(), 4u); // mode 2 first
    EXPECT_EQ(modules.Calls(ModuleId::MultimodeFilter, MultimodeFilter::kCodePolyOn).size(), 4u);
    EXPECT_EQ(modules.Calls(ModuleId::Oscillator, Oscillator::kCodeRunAllVoices).size(), 9u);
    EXPECT_EQ(modules.Calls(ModuleId::SuperMixer, SuperMixer::kCodeRunAllVoices).size(), 1u);
    EXPECT_EQ(modules.Calls(ModuleId::OutputAmp, OutputAmp::kCodeRunAllVoices).size(), 2u);

    ClearRecords();
    Set(P::POLYPHONIE, 1.0f);
    EXPECT_EQ(voices.polyphony, std::vector<int>{17});
    EXPECT_EQ(modules.Calls(ModuleId::MultimodeFilter, MultimodeFilter::kCodePolyOff).size(), 4u);
    EXPECT_EQ(modules.Calls(ModuleId::Oscillator, Oscillator::kCodeRunSoundingVoices).size(), 9u);
    EXPECT_EQ(modules.Calls(ModuleId::SuperMixer, SuperMixer::kCodeRunSoundingVoices).size(), 1u);
    EXPECT_EQ(modules.Calls(ModuleId::OutputAmp, OutputAmp::kCodeRunSoundingVoices).size(), 2u);
    EXPECT_EQ(engine.State().polyphonyMode, 2);
}

TEST_F(ParameterLayerTest, HoldPedalReachesTheVoicesWhenItChanges)
{
    for (float value : {0.6f, 0.7f, 0.2f, 0.1f})
        Set(P::HOLD_PEDAL, value);
    // Every change sends a message, but the voices hear only of a change of state: down at 0.6 and
    // up at 0.2.
    EXPECT_EQ(tap.Messages(EngineCode::kHoldPedal).size(), 4u);
    EXPECT_EQ(voices.hold, (std::vector<bool>{true, false}));
}

TEST_F(ParameterLayerTest, TempoResendsTheTempoCarryingMessages)
{
    // The switches differ in direction: the LFOs sync at the upper end, the sequencer and the
    // delay at 0.
    Set(P::SYNC_TEMPO_LFO1, 1.0f);
    Set(P::SYNC_TEMPO_LFO2, 0.7f);
    Set(P::SYNC_TEMPO_SEQUENCEUR, 0.0f);
    Set(P::DELAI_SYNC_TEMPO, 0.0f);
    ClearRecords();

    layer.SetTempo(140.0f, tap);
    // Both LFOs, the sequencer and the delay of each path, in this order. Nothing else is resent
    // when the tempo changes.
    EXPECT_EQ(tap.Codes(), (std::vector<std::int32_t>{83, 84, 86, 73, 80}));
    EXPECT_EQ(tap.messages[0].f[Lfo::kTempo], 140.0f);
    EXPECT_EQ(tap.messages[1].f[Lfo::kTempo], 140.0f);
    EXPECT_EQ(tap.messages[2].f[StepSequencer::kTempo], 140.0f);
    EXPECT_EQ(tap.messages[3].f[StereoDelay::kTempoBpm], 140.0f);
    EXPECT_EQ(tap.messages[4].f[StereoDelay::kTempoBpm], 140.0f);
    EXPECT_EQ(modules.Calls(ModuleId::Lfo).size(), 2u);
    EXPECT_EQ(modules.Calls(ModuleId::StereoDelay).size(), 2u);

    // NaN is listed because it is not less than or equal to 0, so a check written that way would
    // let it through. All three values fall back to 120.
    for (float bad : {0.0f, -3.0f, std::nanf("")})
    {
        ClearRecords();
        layer.SetTempo(bad, tap);
        EXPECT_EQ(tap.messages.at(0).f[Lfo::kTempo], 120.0f);
        EXPECT_EQ(layer.Tempo(), 120.0f);
    }

    // Without sync the messages carry 120 whatever the host plays.
    Set(P::SYNC_TEMPO_LFO1, 0.5f);
    ClearRecords();
    layer.SetTempo(90.0f, tap);
    EXPECT_EQ(tap.messages[0].f[Lfo::kTempo], 120.0f);
    EXPECT_EQ(tap.messages[0].i[Lfo::kTempoSync], 0);
    EXPECT_EQ(tap.messages[1].f[Lfo::kTempo], 90.0f);
}

TEST_F(ParameterLayerTest, ModulationSourcesConvertTheirSettings)
{
    Set(P::SYNC_TEMPO_LFO2, 0.0f); // slow: a twentieth of the rate
    Set(P::RATE_LFO2, 1.0f);
    Set(P::DELAI_LFO2, 1.0f);
    Set(P::WIDTH_LFO2, 0.5f);
    // Taken as a copy, since the recorder grows with the Sets that follow.
    EngineMessage lfo = tap.Messages(EngineCode::kLfo + 1).back();
    // The slow range divides the top rate by 20: 20 Hz becomes 1 Hz.
    EXPECT_NEAR(lfo.f[Lfo::kRateHz], 1.0f, 1e-5f);
    EXPECT_NEAR(lfo.f[Lfo::kDelayMs], 3000.0f, 1e-2f);
    EXPECT_FLOAT_EQ(lfo.f[Lfo::kWidth], 0.25f);
    // The rate parameter also supplies the tempo division. Full scale is the last bucket, 9, and
    // it is sent even though sync is off.
    EXPECT_EQ(lfo.i[Lfo::kDivision], 9);

    Set(P::SAMPLE2_RATE, 1.0f);
    Set(P::SAMPLE2_TRIGG, 0.0f);
    const EngineMessage sampleHold = tap.Messages(EngineCode::kSampleHold + 1).back();
    // The sample-and-hold clock runs at ten times the LFO curve: 10 * 20 = 200 Hz.
    EXPECT_NEAR(sampleHold.f[SampleHold::kRateHz], 200.0f, 1e-3f);
    EXPECT_EQ(sampleHold.i[SampleHold::kTriggerMode], 1);
    EXPECT_EQ(modules.Calls(ModuleId::SampleHold).back().instance, 1);

    Set(P::SUIVEUR4_TEMPS, 1.0f);
    EXPECT_NEAR(tap.messages.back().f[EnvelopeFollower::kTimeMs], 300.0f, 1e-3f);
    EXPECT_EQ(tap.messages.back().i[EnvelopeFollower::kMode], 0);
    Set(P::SUIVEUR4_MODE, 1.0f);
    EXPECT_EQ(tap.messages.back().i[EnvelopeFollower::kMode], 1);
    EXPECT_EQ(tap.messages.back().code, EngineCode::kFollower + 3);

    Set(P::ATTENTE_PAS3_SEQUENCEUR, 1.0f);
    Set(P::SORTIE2_PAS3_SEQUENCEUR, 0.0f);
    Set(P::SUIVANT_PAS3_SEQUENCEUR, 0.05f);
    const EngineMessage step = tap.messages.back();
    EXPECT_EQ(step.code, EngineCode::kSequencerStep);
    // A step message is built from all of the step's parameters, so this last one also holds the
    // wait and output value set before. 0.05 lies in the first tenth, which means stop.
    EXPECT_EQ(step.index, 2);
    EXPECT_EQ(step.i[StepSequencer::kWait], 8);
    EXPECT_EQ(step.i[StepSequencer::kNext], -1);
    // Output 2 is the second row slot. Its parameter spans -1 to 1, so 0 gives -1.
    EXPECT_FLOAT_EQ(step.f[StepSequencer::kRow1Value + 1], -1.0f);

    Set(P::FREQ_NOISE_PASSE_HAUT, 1.0f);
    EXPECT_NEAR(tap.messages.back().f[NoiseSource::kHighPassHz], 22045.0f, 0.1f);
    EXPECT_NEAR(tap.messages.back().f[NoiseSource::kLowPassHz], 20.0f, 1e-4f);
}

TEST_F(ParameterLayerTest, EffectsCarryAllTheirValues)
{
    Set(P::BODSHIFT_RANGE, 1.0f);
    Set(P::BODSHIFT_FREQ, 1.0f);
    const EngineMessage shifter = tap.messages.back();
    EXPECT_EQ(shifter.i[FrequencyShifterSlots::kRange], 5);
    EXPECT_NEAR(shifter.f[FrequencyShifterSlots::kShiftHz], 5000.0f, 1e-2f);
    const std::vector<ModuleCall> shifterCalls = modules.Calls(ModuleId::FrequencyShifter);
    // Each of the two changes makes two calls, codes 34 and 37. Entries 2 and 3 belong to the
    // frequency change.
    ASSERT_EQ(shifterCalls.size(), 4u);
    EXPECT_EQ(shifterCalls[2].code, 34);
    EXPECT_EQ(shifterCalls[3].code, 37);

    Set(P::RINGMOD_SURECH, 0.0f);
    const std::vector<ModuleCall> ring = modules.Calls(ModuleId::RingModulator);
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring[0].code, 34);
    EXPECT_EQ(ring[1].code, 37);
    EXPECT_EQ(ring[2].code, 38);
    // The oversampling switch is on at 0.
    EXPECT_EQ(ring[0].message.i[RingModulatorSlots::kOversampling], 1);

    Set(P::FORMANT3_RES, 0.0f);
    const EngineMessage formant = tap.messages.back();
    EXPECT_EQ(formant.code, EngineCode::kFormantBand);
    EXPECT_EQ(formant.index, 2);
    // The quality has a floor of 0.01, so a parameter at 0 does not send a quality of 0.
    EXPECT_FLOAT_EQ(formant.f[FormantBandSlots::kQuality], 0.01f);
    Set(P::FORMANT_VOYELLE, 0.45f);
    EXPECT_EQ(modules.Calls(ModuleId::FormantFilter, 137).size(), 1u);
    EXPECT_EQ(modules.Calls(ModuleId::FormantFilter, 135).size(), 1u);
    EXPECT_EQ(modules.Calls(ModuleId::FormantFilter, 136).size(), 1u);

    Set(P::DELAI_VCA2, 0.0f);
    const std::vector<EngineMessage> delay1 = tap.Messages(EngineCode::kStereoDelayPath1);
    const std::vector<EngineMessage> delay2 = tap.Messages(EngineCode::kStereoDelayPath2);
    // Switching path 2 resends the delay of both paths, and each message must keep its own on
    // flag.
    ASSERT_EQ(delay1.size(), 1u);
    EXPECT_EQ(delay1[0].i[kStereoDelayOn], 0);
    EXPECT_EQ(delay2[0].i[kStereoDelayOn], 1);
    EXPECT_TRUE(engine.State().paths[1].delayOn);
    EXPECT_NEAR(engine.State().paths[1].delayDry, 1.0f, 1e-5f);

    Set(P::CHORUS_VCA2, 0.0f);
    EXPECT_TRUE(engine.State().paths[1].effectSlotOn);
    EXPECT_FALSE(engine.State().paths[0].effectSlotOn);

    Set(P::MODE_TRIGG_DELAI1, 1.0f);
    Set(P::TEMPS2_TRIGG_DELAI1, 0.7f);
    EXPECT_EQ(tap.messages.back().i[TriggerDelaySlots::kMode], 2);
    // Trigger delays use the LFO delay curve, where 0.7 is 1000 ms.
    EXPECT_NEAR(tap.messages.back().f[TriggerDelaySlots::kDelay2Ms], 1000.0f, 1e-2f);
    EXPECT_EQ(modules.Calls(ModuleId::TriggerDelay, 130).size(), 2u);
}

// Walks the whole parameter table, so a new entry without a role or a handler fails here under its
// own name.
TEST_F(ParameterLayerTest, EveryParameterTakesEffectOrIsReserved)
{
    for (std::uint32_t index = 0; index < kParameterCount; ++index)
    {
        const ParameterKind kind = kParameterTable[index].mKind;
        if (kind == ParameterKind::kData)
            continue;
        SCOPED_TRACE(kParameterTable[index].mName);
        ClearRecords();
        // Two values on opposite sides of 0.5 are needed: an edge parameter fires only when it
        // rises, and a value equal to the stored one may send nothing.
        layer.Set(index, 0.3f, tap);
        layer.Set(index, 0.8f, tap);
        const bool effect = !tap.messages.empty() || tap.cables > 0;
        EXPECT_EQ(effect, kind != ParameterKind::kReserved);
        // A role family belongs to kValue parameters and to no other kind. The map and the table
        // have to agree on this for every index.
        EXPECT_EQ(ParameterMap::kRoles[index].family == ParameterMap::Family::None, kind != ParameterKind::kValue);
    }
}

TEST(TrellionProcessor, SetParameterAfterInitNeverAllocates)
{
    Corvane::Processor::Test::RecordingHandler handler;
    TrellionProcessor processor;
    ASSERT_TRUE(processor.Init(&handler));

    // A fixed seed repeats the same changes on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20240517);
    std::uniform_int_distribution<std::uint32_t> pickIndex(0, kParameterCount - 1);
    std::uniform_real_distribution<float> pickValue(0.0f, 1.0f);
    // The changes are drawn before counting starts; filling this vector inside the counted part
    // would show up as an allocation.
    std::vector<std::pair<std::uint32_t, float>> changes(10000);
    int cables = 0;
    for (auto& change : changes)
    {
        change = {pickIndex(random), pickValue(random)};
        cables += kParameterTable[change.first].mKind == ParameterKind::kCable ? 1 : 0;
    }
    // Makes sure that the cable path is well exercised: more than a tenth of the 10000 changes
    // must be cables.
    ASSERT_GT(cables, 1000);

    // Counting begins only after Init, so whatever Init allocates is not held against
    // SetParameter.
    Corvane::Test::ScopedCountingThread counting;
    for (const auto& [index, value] : changes)
        processor.SetParameter(index, value);
    processor.SetTempo(133.0f);
    EXPECT_EQ(counting.Allocations(), 0);
    // Locks can be counted only in some builds; elsewhere the test covers allocations alone.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(counting.Locks(), 0);
    }
}
