/*
 * Stores the normalised value of each parameter and translates changes into engine messages for
 * the core. Set and ApplyAll lead to Apply, which sends a cable straight to the core and looks up
 * the family of any other parameter to choose a Send method. Those methods rebuild a whole message
 * from the stored values, not just the changed field, so a value must be stored before its message
 * is built. The origin of a change separates live edits from restores, which must not fire
 * triggers. The tempo is kept beside the values and feeds the synced modules.
 */
#include "engine/core/ParameterLayer.h"

#include "engine/core/EngineCodes.h"
#include "engine/core/ParameterCurves.h"
#include "engine/core/ParameterDecoders.h"
#include "engine/core/ParameterMap.h"
#include "engine/core/ParameterTable.h"
#include "engine/dsp/effects/Chorus.h"
#include "engine/dsp/effects/Phaser.h"
#include "engine/dsp/effects/StereoDelay.h"
#include "engine/dsp/envelopes/Envelope.h"
#include "engine/dsp/modulation/EnvelopeFollower.h"
#include "engine/dsp/modulation/Lfo.h"
#include "engine/dsp/modulation/NoiseSource.h"
#include "engine/dsp/modulation/SampleHold.h"
#include "engine/dsp/modulation/StepSequencer.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{

namespace Curves = ParameterCurves;
namespace Decoders = ParameterDecoders;
namespace Map = ParameterMap;
using Map::Family;

namespace
{
EngineMessage Message(std::int32_t code, int instance = 0, int index = 0)
{
    EngineMessage message;
    message.code = code;
    message.instance = instance;
    message.index = index;
    return message;
}

// True only on the crossing itself: 0.4 to 0.5 fires, 0.6 to 0.9 does not, and the value must drop
// below 0.5 before it can fire again.
bool RisesThroughHalf(float previous, float value)
{
    return previous < 0.5f && value >= 0.5f;
}

} // namespace

ParameterLayer::ParameterLayer()
{
    ResetToDefaults();
}

// Only this object changes; no message is sent, so a core hears the defaults through ApplyAll. The
// tempo and the batch counter keep their values, which is harmless to the batch marks because zero
// never equals a running batch.
void ParameterLayer::ResetToDefaults()
{
    for (std::uint32_t i = 0; i < kParameterCount; ++i)
        mValues[i] = kParameterTable[i].mDefault;
    mRelayed.fill(false);
    mAnyRelayed = false;
    mSetInBatch.fill(0);
    mInBatch = false;
}

void ParameterLayer::Set(std::uint32_t index, float value, ISynthCore& core) noexcept
{
    // The sender knows this value: nothing to report back.
    mRelayed[index] = false;
    // Marked before the value is applied, and also when it equals the stored one, because what
    // counts is that the sender named this parameter. A controller later in the batch then leaves
    // it alone.
    if (mInBatch)
        mSetInBatch[index] = mBatch;
    Assign(index, value, Origin::Host, core);
}

// Starts a new batch by number, so the marks of the previous one become stale at once without
// clearing the array.
void ParameterLayer::BeginBatch() noexcept
{
    // Zero marks "never": a wrapped count skips it.
    if (++mBatch == 0)
    {
        mSetInBatch.fill(0);
        mBatch = 1;
    }
    mInBatch = true;
}

void ParameterLayer::Assign(std::uint32_t index, float value, Origin origin, ISynthCore& core) noexcept
{
    // The old value is read before it is overwritten: Apply needs it to detect a rise through 0.5
    // and an unchanged detune.
    const float previous = mValues[index];
    mValues[index] = value;
    Apply(index, previous, origin, core);
}

// Sends the stored state to a core in index order, leaving out data parameters. Each parameter
// passes its own value as the previous one and the Restore origin, so triggers stay quiet and the
// Vexa controllers do not overwrite their oscillators. A message built from several parameters
// goes out once for each of them.
void ParameterLayer::ApplyAll(ISynthCore& core) noexcept
{
    for (std::uint32_t i = 0; i < kParameterCount; ++i)
        if (kParameterTable[i].mKind != ParameterKind::kData)
            Apply(i, mValues[i], Origin::Restore, core);
}

void ParameterLayer::SetTempo(float bpm, ISynthCore& core) noexcept
{
    // NaN, infinity, zero and negative tempos fall back to the default, so no synced module is
    // given a tempo it cannot divide by.
    mTempo = std::isfinite(bpm) && bpm > 0.0f ? bpm : kDefaultTempo;
    // These four calls cover the builders that read mTempo; a new tempo-synced module needs its
    // own call here, or it keeps the old tempo until one of its parameters changes.
    SendLfo(0, core);
    SendLfo(1, core);
    SendSequencerClock(core);
    SendStereoDelays(core);
}

// Sends whatever the core needs after one value changed. The value is already stored, and previous
// serves only the edge and repeat tests. Some parameters touch more than one module, so a case may
// call several builders.
void ParameterLayer::Apply(std::uint32_t index, float previous, Origin origin, ISynthCore& core) noexcept
{
    if (kParameterTable[index].mKind == ParameterKind::kCable)
    {
        // A cable goes to the core as its raw value with its own index; the role table is not
        // consulted.
        core.SetCable(index, mValues[index]);
        return;
    }
    const Map::Role role = Map::kRoles[index];
    const int n = role.instance;
    // Start, stop, set and all-sounds-off act when the value rises through
    // 0.5; restoring stored values never fires them.
    const bool rises = origin == Origin::Host && RisesThroughHalf(previous, mValues[index]);
    switch (role.family)
    {
    case Family::None:
        break;
    case Family::Envelope:
        SendEnvelope(n, core);
        break;
    case Family::OscillatorSettings:
        SendOscillatorSettings(n, core);
        break;
    case Family::OscillatorRow:
        SendOscillatorRow(n, core);
        break;
    case Family::OscillatorFm:
        SendOscillatorAmounts(n, false, core);
        break;
    case Family::OscillatorPwm:
        SendOscillatorAmounts(n, true, core);
        break;
    case Family::Vexa:
        // The controller's own value is stored; on a host change it is set on
        // its three oscillators, each of which then sends its own message.
        if (origin == Origin::Host)
            for (int k = 0; k < Map::kOscillatorsPerVexa; ++k)
            {
                // The controller's number times the group size gives the first oscillator: with
                // three in a group, controller 1 drives oscillators 3, 4 and 5.
                const auto target = static_cast<std::uint32_t>(Map::VexaTarget(role.slot, n * Map::kOscillatorsPerVexa + k));
                // An oscillator's own value in the same batch wins (a state's
                // values arrive in no particular order).
                if (mInBatch && mSetInBatch[target] == mBatch)
                    continue;
                // Re-enters Apply with the Host origin, as if the host had set the oscillator's
                // parameter. It bypasses Set, so the target is not marked as set in the batch, and
                // its own value arriving later still replaces this one.
                Assign(target, mValues[index], Origin::Host, core);
                // Marks a value that changed here without the host sending it. It must follow
                // Assign's caller and not Set, which would clear the mark.
                mRelayed[target] = true;
                mAnyRelayed = true;
            }
        break;
    case Family::Lfo:
        SendLfo(n, core);
        break;
    case Family::Noise:
        SendNoise(core);
        break;
    case Family::SampleHold:
        SendSampleHold(n, core);
        break;
    case Family::SequencerClock:
        SendSequencerClock(core);
        break;
    case Family::SequencerStep:
        SendSequencerStep(n, core);
        break;
    case Family::SequencerStart:
        if (rises)
            core.Dispatch(Message(EngineCode::kSequencerStart));
        break;
    case Family::SequencerStop:
        if (rises)
            core.Dispatch(Message(EngineCode::kSequencerStop));
        break;
    case Family::SequencerSetStep:
        // There is one sequencer, so the instance stays 0 and the step travels in the index field;
        // the row message below does the same.
        if (rises)
            core.Dispatch(Message(EngineCode::kSequencerSetStep, 0, n));
        break;
    case Family::SequencerSetRow:
        if (rises)
            core.Dispatch(Message(EngineCode::kSequencerSetRow, 0, n));
        break;
    case Family::Follower:
        SendFollower(n, core);
        break;
    case Family::MixerChannel:
        SendMixerChannel(n, core);
        break;
    case Family::AmplifierVolume:
        SendVolume(n, core);
        break;
    case Family::AmplifierAm:
        SendAmplifierAm(n, core);
        break;
    case Family::ResonatorSwitch:
        // The switch changes two things: the on flag in the band messages, and the volume, which
        // includes the resonator level only while the bank is on. Leaving out either would put the
        // two out of step.
        SendResonatorBands(core);
        SendVolume(n, core);
        break;
    case Family::Pan:
        SendValue(EngineCode::kPan + n, n, mValues[index], core);
        break;
    case Family::FilterSettings:
        SendFilterSettings(n, core);
        break;
    case Family::FilterRow:
    {
        EngineMessage message = Message(EngineCode::kFilterRow + n, n);
        message.i[0] = Decoders::Bucket(mValues[index], 5);
        core.Dispatch(message);
        break;
    }
    case Family::FilterAmounts:
        SendFilterAmounts(n, core);
        break;
    case Family::FilterBender:
        // Spans two octaves either way: 0 gives a factor of 0.25, 0.5 gives 1 and 1 gives 4.
        SendValue(EngineCode::kFilterBender, 0, std::exp2(4.0f * mValues[index] - 2.0f), core);
        break;
    case Family::Detune:
        // Each application draws the voices' spread anew: a host restating
        // the value (a write-back, a restored project) must not redraw it.
        if (origin == Origin::Host && previous == mValues[index])
            break;
        // A restore reaches this point even though its previous value equals the stored one, since
        // the test above stops only host changes. Both messages carry the same raw amount.
        SendValue(EngineCode::kDrift, 0, mValues[index], core);
        SendValue(EngineCode::kVoiceDetune, 0, mValues[index], core);
        break;
    case Family::FormantBand:
        SendFormantBand(n, core);
        break;
    case Family::FormantVowel:
        SendFormantVowel(core);
        break;
    case Family::ResonatorBand:
        SendResonatorBands(core);
        break;
    case Family::ResonatorVolume:
        // One level knob serves both paths, so both volumes are sent again.
        SendVolume(0, core);
        SendVolume(1, core);
        break;
    case Family::FrequencyShifter:
        SendFrequencyShifter(core);
        break;
    case Family::RingModulator:
        SendRingModulator(core);
        break;
    case Family::Chorus:
        SendChorus(core);
        break;
    case Family::ChorusDry:
        // The dry level belongs to whichever effect the slots run.
        SendSelectedEffect(core);
        break;
    case Family::EffectSelect:
        // The parameters follow the switch because a dry level changed earlier went only to the
        // effect selected then; without this the newly chosen one could keep an outdated dry
        // level.
        SendFlag(EngineCode::kEffectSelect, 0, Decoders::OnBelowHalf(mValues[index]), core);
        SendSelectedEffect(core);
        break;
    case Family::EffectSlot:
        SendFlag(EngineCode::kEffectSlot + n, n, Decoders::OnBelowHalf(mValues[index]), core);
        break;
    case Family::Phaser:
        // Sent whichever effect is selected, so the phaser's own settings stay current while the
        // chorus runs.
        SendPhaser(core);
        break;
    case Family::StereoDelay:
        SendStereoDelays(core);
        break;
    case Family::TriggerDelay:
        SendTriggerDelay(core);
        break;
    case Family::Polyphony:
        SendPolyphony(EngineCode::kPolyphony, core);
        break;
    case Family::VoiceCount:
        SendPolyphony(EngineCode::kVoiceCount, core);
        break;
    case Family::PitchBend:
        // The bend covers two semitones each way: 0.5 gives ratio 1, and 1 gives 2^(2/12), about
        // 1.122.
        SendValue(EngineCode::kPitchBend, 0, Curves::SemitoneRatio((2.0f * mValues[index] - 1.0f) * 2.0f), core);
        break;
    case Family::MasterTune:
        // Half the reach of the bend, one semitone each way.
        SendValue(EngineCode::kMasterTune, 0, Curves::SemitoneRatio(2.0f * mValues[index] - 1.0f), core);
        break;
    case Family::HoldPedal:
        // On from 0.5 upwards, the opposite of the effect switches, which are on below it.
        SendFlag(EngineCode::kHoldPedal, 0, Decoders::OnFromHalf(mValues[index]), core);
        break;
    case Family::KeyFollower:
        SendKeyFollower(n, core);
        break;
    case Family::AllSoundsOff:
        if (rises)
            core.Dispatch(Message(EngineCode::kAllSoundsOff));
        break;
    case Family::AllNotesOff:
        if (rises)
            core.Dispatch(Message(EngineCode::kAllNotesOff));
        break;
    }
}

// Sends the full setting of one envelope. The VCA envelopes come first in the numbering, and only
// they use slope, slope level and hold.
void ParameterLayer::SendEnvelope(int envelope, ISynthCore& core) const noexcept
{
    const Map::EnvelopeParameters& p = Map::kEnvelopes[envelope];
    const bool vca = envelope < Map::kVcaEnvelopes;
    EngineMessage message = Message(EngineCode::kEnvelope + envelope, envelope);
    message.f[Envelope::kAttackMs] = Curves::Time(V(p.attack));
    message.f[Envelope::kDecayMs] = Curves::Time(V(p.decay));
    // ReleaseTime starts at 2 ms, so unlike attack and decay the release never becomes 0.
    message.f[Envelope::kReleaseMs] = Curves::ReleaseTime(V(p.release));
    message.f[Envelope::kSustainLevel] = V(p.sustain);
    // The AUX envelopes skip their slope: it converts as slope time 0 and
    // slope level 1, whatever the stored values say.
    message.f[Envelope::kSlopeMs] = Curves::Time(vca ? V(p.slope) : 0.0f);
    message.f[Envelope::kSlopeLevel] = vca ? V(p.slopeLevel) : 1.0f;
    message.i[Envelope::kLoop] = Decoders::Flag(Decoders::OnBelowHalf(V(p.loop)));
    message.i[Envelope::kRestart] = Decoders::Flag(Decoders::OnFromHalf(V(p.restart)));
    // Hold needs the release at exactly 1.0. Just below, 0.999 is still an ordinary release of
    // about 69.8 seconds.
    message.i[Envelope::kHold] = Decoders::Flag(vca && V(p.release) == 1.0f);
    core.Dispatch(message);
}

// Combines the pitch controls into one factor and a fine ratio, so a change of range or octave
// mode also reinterprets the positions of the other knobs.
void ParameterLayer::SendOscillatorSettings(int oscillator, ISynthCore& core) const noexcept
{
    using S = OscillatorSettingsSlots;
    const Map::OscillatorParameters& p = Map::kOscillators[oscillator];
    const Decoders::OscillatorRange range = Decoders::Range(V(p.range));
    const bool octaveMode = Decoders::OnBelowHalf(V(p.rangeAccord));
    const Decoders::KeyboardChoice keyboard = Decoders::Keyboard(V(p.keyboard));
    EngineMessage message = Message(EngineCode::kOscillatorSettings, oscillator);
    // The three ratios multiply: the top frequency step in octave mode (64), a centred accord (1)
    // and the LFO range (1/1024) give 0.0625.
    message.f[S::kTuneFactor] =
        Decoders::OscillatorStepRatio(V(p.freq), octaveMode) * Decoders::IntervalRatio(V(p.accord)) * range.factor;
    // The same knob has two meanings: fully up it is a ratio of 32 in the LFO range but about 1.06
    // elsewhere.
    message.f[S::kFineRatio] = range.lfoRange ? Curves::LfoRangeTune(V(p.tune)) : Curves::FineTune(V(p.tune));
    message.f[S::kWidth] = Curves::Width(V(p.width));
    message.i[S::kLfoRange] = Decoders::Flag(range.lfoRange);
    message.i[S::kFreeRunning] = Decoders::Flag(keyboard.freeRunning);
    message.i[S::kFollower] = keyboard.follower;
    message.i[S::kSyncMode] = Decoders::SyncMode(V(p.sync));
    core.Dispatch(message);
}

void ParameterLayer::SendOscillatorRow(int oscillator, ISynthCore& core) const noexcept
{
    EngineMessage message = Message(EngineCode::kOscillatorRow, oscillator);
    // Five choices, 0..4, sent apart from the settings so that a turn of another oscillator knob
    // does not repeat the row choice.
    message.i[0] = Decoders::Bucket(V(Map::kOscillators[oscillator].sequencer), 5);
    core.Dispatch(message);
}

// Fills the two pulse-width amounts or the five frequency amounts, starting at slot 0 in both
// cases; the code tells the receiver which set it has.
void ParameterLayer::SendOscillatorAmounts(int oscillator, bool pwm, ISynthCore& core) const noexcept
{
    const Map::OscillatorParameters& p = Map::kOscillators[oscillator];
    EngineMessage message = Message(pwm ? EngineCode::kOscillatorPwm : EngineCode::kOscillatorFm, oscillator);
    if (pwm)
        for (int k = 0; k < 2; ++k)
            message.f[k] = Curves::BipolarAmount(V(p.pwmAmounts[k]));
    else
        for (int k = 0; k < 5; ++k)
            message.f[k] = Curves::BipolarAmount(V(p.fmAmounts[k]));
    core.Dispatch(message);
}

// Sends every setting of one LFO, whichever clock it uses. The rate knob is decoded twice, as a
// frequency and as a tempo division, and the sync flag goes with both.
void ParameterLayer::SendLfo(int lfo, ISynthCore& core) const noexcept
{
    using S = Lfo;
    const Map::LfoParameters& p = Map::kLfos[lfo];
    const Decoders::LfoClock clock = Decoders::LfoClockMode(V(p.sync));
    const bool synced = clock == Decoders::LfoClock::Synced;
    float rate = Curves::LfoRate(V(p.rate));
    // At mid-knob the free rate of about 6.43 Hz becomes about 0.32 Hz.
    if (clock == Decoders::LfoClock::Slow)
        rate *= 0.05f;
    EngineMessage message = Message(EngineCode::kLfo + lfo, lfo);
    message.f[S::kRateHz] = rate;
    // Without sync the message carries the fixed default, so a host tempo change leaves its
    // content the same.
    message.f[S::kTempo] = synced ? mTempo : kDefaultTempo;
    message.f[S::kWidth] = Curves::Width(V(p.width));
    message.f[S::kDelayMs] = Curves::LfoDelay(V(p.delay));
    message.f[S::kFadeMs] = Curves::Time(V(p.fade));
    message.f[S::kFmAmount] = Curves::BipolarAmount(V(p.fmAmount));
    message.f[S::kPwmAmount] = Curves::BipolarAmount(V(p.pwmAmount));
    message.i[S::kTempoSync] = Decoders::Flag(synced);
    // Position 0.5 is division 2 here, while the rate field above still holds the frequency.
    message.i[S::kDivision] = Decoders::TempoDivision(V(p.rate));
    core.Dispatch(message);
}

void ParameterLayer::SendNoise(ISynthCore& core) const noexcept
{
    EngineMessage message = Message(EngineCode::kNoise);
    message.f[NoiseSource::kLowPassHz] = Curves::FilterFrequency(V(Map::kNoiseLowPass));
    message.f[NoiseSource::kHighPassHz] = Curves::FilterFrequency(V(Map::kNoiseHighPass));
    core.Dispatch(message);
}

void ParameterLayer::SendSampleHold(int instance, ISynthCore& core) const noexcept
{
    using S = SampleHold;
    const Map::SampleHoldParameters& p = Map::kSampleHolds[instance];
    EngineMessage message = Message(EngineCode::kSampleHold + instance, instance);
    // Ten times the LFO curve, so 0.0625 to 200 Hz.
    message.f[S::kRateHz] = 10.0f * Curves::LfoRate(V(p.rate));
    message.f[S::kGlideMs] = Curves::Time(V(p.glide));
    message.i[S::kTriggerMode] = Decoders::Flag(Decoders::OnBelowHalf(V(p.trigger)));
    core.Dispatch(message);
}

// Sends the settings that belong to the whole sequencer, not to a step. As with the LFOs, the rate
// knob travels both as a frequency and as a division.
void ParameterLayer::SendSequencerClock(ISynthCore& core) const noexcept
{
    using S = StepSequencer;
    const Map::SequencerParameters& p = Map::kSequencer;
    const bool synced = Decoders::OnBelowHalf(V(p.sync));
    EngineMessage message = Message(EngineCode::kSequencerClock);
    message.f[S::kRateHz] = Curves::LfoRate(V(p.rate));
    message.f[S::kTempo] = synced ? mTempo : kDefaultTempo;
    message.f[S::kFmAmount] = Curves::BipolarAmount(V(p.fmAmount));
    for (int k = 0; k < 4; ++k)
        message.f[S::kSmoothing1Ms + k] = Curves::Time(V(p.smoothing[k]));
    // A quarter of the gate curve: mid-knob is 125 ms and the longest gate 1250 ms.
    message.f[S::kGateMs] = 0.25f * Curves::GateTime(V(p.gate));
    message.i[S::kTempoSync] = Decoders::Flag(synced);
    message.i[S::kDivision] = Decoders::TempoDivision(V(p.rate));
    message.i[S::kPingPong] = Decoders::Flag(Decoders::OnFromHalf(V(p.progression)));
    message.i[S::kOutput4Mode] = Decoders::Bucket(V(p.output4Mode), 12);
    core.Dispatch(message);
}

// Sends all of one step: its three row values, wait, tie, repeat and successor. The step number is
// in the index field.
void ParameterLayer::SendSequencerStep(int step, ISynthCore& core) const noexcept
{
    using S = StepSequencer;
    const Map::SequencerStepParameters& p = Map::kSequencerSteps[step];
    EngineMessage message = Message(EngineCode::kSequencerStep, 0, step);
    for (int row = 0; row < 3; ++row)
        message.f[S::kRow1Value + row] = 2.0f * V(p.rows[row]) - 1.0f;
    // Decoded to at least 1 tick, so a step never has a wait of zero.
    message.i[S::kWait] = Decoders::SequencerWait(V(p.wait));
    message.i[S::kTie] = Decoders::Flag(Decoders::OnBelowHalf(V(p.tie)));
    message.i[S::kRepeat] = Decoders::Flag(Decoders::OnBelowHalf(V(p.repeat)));
    message.i[S::kNext] = Decoders::SequencerNext(V(p.next));
    core.Dispatch(message);
}

void ParameterLayer::SendFollower(int follower, ISynthCore& core) const noexcept
{
    using S = EnvelopeFollower;
    const Map::FollowerParameters& p = Map::kFollowers[follower];
    EngineMessage message = Message(EngineCode::kFollower + follower, follower);
    message.i[S::kMode] = Decoders::Flag(Decoders::OnFromHalf(V(p.mode)));
    message.f[S::kTimeMs] = Curves::FollowerTime(V(p.time));
    // On the decibel curve, so the threshold can be set from -100 to +12 dB.
    message.f[S::kThresholdDb] = Curves::Decibel(V(p.threshold));
    core.Dispatch(message);
}

// A channel's settings are spread over three messages, and a change to any of them sends all
// three. The channel number goes in the index field because there is one mixer.
void ParameterLayer::SendMixerChannel(int channel, ISynthCore& core) const noexcept
{
    const Map::MixerChannelParameters& p = Map::kMixerChannels[channel];
    EngineMessage gain = Message(EngineCode::kMixerGain, 0, channel);
    gain.f[0] = Curves::Decibel(V(p.gain));
    gain.i[0] = Decoders::Flag(Decoders::OnBelowHalf(V(p.invert)));
    gain.i[1] = Decoders::Flag(Decoders::OnBelowHalf(V(p.clip)));
    core.Dispatch(gain);

    EngineMessage am = Message(EngineCode::kMixerAm, 0, channel);
    am.f[0] = Curves::BipolarAmount(V(p.am));
    core.Dispatch(am);

    EngineMessage link = Message(EngineCode::kMixerLink, 0, channel);
    // The comparison with kNone must come first: a channel without a link switch then sends 0 and
    // never looks up a parameter that does not exist.
    link.i[0] = Decoders::Flag(p.link != Map::kNone && Decoders::OnBelowHalf(V(p.link)));
    core.Dispatch(link);
}

// Computes the whole output level of one path, which is why the resonator switch and the shared
// resonator volume lead here too.
void ParameterLayer::SendVolume(int path, ISynthCore& core) const noexcept
{
    const Map::PathParameters& p = Map::kPaths[path];
    float dB = Curves::Decibel(V(p.volume));
    // While the path's resonator bank is on, its level offset joins the volume.
    if (Decoders::OnBelowHalf(V(p.resonator)))
        dB += Curves::Decibel(V(Map::kResonatorVolume));
    EngineMessage message = Message(EngineCode::kAmplifierVolume + path, path);
    message.f[VolumeSlots::kVolumeDb] = dB;
    message.i[VolumeSlots::kClip] = Decoders::Flag(Decoders::OnBelowHalf(V(p.clip)));
    core.Dispatch(message);
}

void ParameterLayer::SendAmplifierAm(int path, ISynthCore& core) const noexcept
{
    SendValue(EngineCode::kAmplifierAm + path, path, Curves::BipolarAmount(V(Map::kPaths[path].am)), core);
}

// Sends every band of both banks after any change. Qualities and gains are shared by the two
// paths; only the on flag differs between them.
void ParameterLayer::SendResonatorBands(ISynthCore& core) const noexcept
{
    using S = ResonatorBandSlots;
    for (int path = 0; path < 2; ++path)
    {
        const bool bankOn = Decoders::OnBelowHalf(V(Map::kPaths[path].resonator));
        for (int band = 0; band < Map::kResonatorBands; ++band)
        {
            EngineMessage message = Message(EngineCode::kResonatorBand + path, path, band);
            // The quality is sent unconverted, unlike the gain, so the receiver gets the knob
            // position.
            message.f[S::kRawQuality] = V(Map::kResonatorQualities[band]);
            message.f[S::kGainDb] = Curves::FilterGain(V(Map::kResonatorGains[band]));
            message.i[S::kBankOn] = Decoders::Flag(bankOn);
            core.Dispatch(message);
        }
    }
}

// Sends the settings of one filter except its sequencer row and modulation amounts, which have
// messages of their own.
void ParameterLayer::SendFilterSettings(int filter, ISynthCore& core) const noexcept
{
    using S = FilterSettingsSlots;
    const Map::FilterParameters& p = Map::kFilters[filter];
    EngineMessage message = Message(EngineCode::kFilterSettings + filter, filter);
    message.f[S::kCutoffHz] = Curves::FilterFrequency(V(p.freq));
    message.f[S::kQ] = Curves::Resonance(V(p.resonance));
    // The resonance goes out twice, as a q and as the knob position: 0.5 is sent as 18 and as 0.5.
    message.f[S::kRawResonance] = V(p.resonance);
    message.f[S::kGainDb] = Curves::FilterGain(V(p.gain));
    message.i[S::kType] = Decoders::FilterTypeCode(V(p.select), V(p.type));
    message.i[S::kKeyFollow] = Decoders::Bucket(V(p.keyboard), 5);
    core.Dispatch(message);
}

void ParameterLayer::SendFilterAmounts(int filter, ISynthCore& core) const noexcept
{
    EngineMessage message = Message(EngineCode::kFilterAmounts + filter, filter);
    for (int k = 0; k < 5; ++k)
        message.f[k] = Curves::BipolarAmount(V(Map::kFilters[filter].amounts[k]));
    core.Dispatch(message);
}

void ParameterLayer::SendFormantBand(int formant, ISynthCore& core) const noexcept
{
    using S = FormantBandSlots;
    const Map::FormantParameters& p = Map::kFormants[formant];
    EngineMessage message = Message(EngineCode::kFormantBand, 0, formant);
    message.f[S::kFrequencyHz] = Curves::FilterFrequency(V(p.freq));
    message.f[S::kGainDb] = Curves::FilterGain(V(p.gain));
    // The curve gives 0 at the bottom of the knob, so positions below 0.00025 are raised to keep
    // the quality above zero.
    message.f[S::kQuality] = std::max(Curves::Resonance(V(p.resonance)), 0.01f);
    message.f[S::kFmAmount] = Curves::BipolarAmount(V(p.fmAmount));
    message.f[S::kGainModAmount] = Curves::BipolarAmount(V(p.gainModAmount));
    message.f[S::kResModAmount] = Curves::BipolarAmount(V(p.resModAmount));
    core.Dispatch(message);
}

void ParameterLayer::SendFormantVowel(ISynthCore& core) const noexcept
{
    EngineMessage message = Message(EngineCode::kFormantVowel);
    // The continuous position is sent, not one of the five decoded vowels, so settings between two
    // vowels are preserved.
    message.f[FormantVowelSlots::kVowel] = V(Map::kVowel);
    message.f[FormantVowelSlots::kVowelModAmount] = Curves::BipolarAmount(V(Map::kVowelModAmount));
    core.Dispatch(message);
}

void ParameterLayer::SendFrequencyShifter(ISynthCore& core) const noexcept
{
    using S = FrequencyShifterSlots;
    const Map::ShifterParameters& p = Map::kShifter;
    // Decoded first because it chooses the curve for the frequency knob as well as being sent.
    // With range 2, position 0.75 means +2.5 Hz; with range 5, +2500 Hz.
    const std::int32_t range = Decoders::ShiftRange(V(p.range));
    EngineMessage message = Message(EngineCode::kFrequencyShifter);
    message.f[S::kShiftHz] = Curves::FrequencyShift(range, V(p.freq));
    message.f[S::kDepth] = V(p.depth);
    for (int k = 0; k < 3; ++k)
        message.f[S::kFm1 + k] = Curves::BipolarAmount(V(p.fmAmounts[k]));
    message.i[S::kRange] = range;
    core.Dispatch(message);
}

void ParameterLayer::SendRingModulator(ISynthCore& core) const noexcept
{
    using S = RingModulatorSlots;
    const Map::RingModulatorParameters& p = Map::kRingModulator;
    EngineMessage message = Message(EngineCode::kRingModulator);
    message.f[S::kFrequencyHz] = Curves::RingModFrequency(V(p.freq));
    message.f[S::kDepth] = V(p.depth);
    message.f[S::kFmAmount] = Curves::BipolarAmount(V(p.fmAmount));
    message.f[S::kDepthAmount] = Curves::BipolarAmount(V(p.depthAmount));
    // Below 0.5 sends 1, like the other switches read through OnBelowHalf.
    message.i[S::kOversampling] = Decoders::Flag(Decoders::OnBelowHalf(V(p.oversampling)));
    core.Dispatch(message);
}

// Gives both paths' choruses identical settings; there is one set of knobs, so a change must reach
// both or the paths would sound different.
void ParameterLayer::SendChorus(ISynthCore& core) const noexcept
{
    using S = Chorus;
    const Map::ChorusParameters& p = Map::kChorus;
    for (int path = 0; path < 2; ++path)
    {
        EngineMessage message = Message(EngineCode::kChorus + path, path);
        message.f[S::kWetDb] = Curves::Decibel(V(p.wet));
        message.f[S::kDryDb] = Curves::Decibel(V(p.dry));
        message.f[S::kDelayMs] = Curves::ChorusDelay(V(p.delay));
        message.f[S::kDepth] = std::min(V(p.depth), 1.0f);
        message.f[S::kRateHz] = Curves::EffectRate(V(p.rate));
        message.f[S::kStereoRateHz] = Curves::ChorusStereoRate(V(p.stereoRate));
        // Full knob travel reaches 0.25 only.
        message.f[S::kStereoAmount] = 0.25f * V(p.stereoDepth);
        message.i[S::kType] = Decoders::Bucket(V(p.type), 3);
        core.Dispatch(message);
    }
}

void ParameterLayer::SendPhaser(ISynthCore& core) const noexcept
{
    using S = Phaser;
    const Map::PhaserParameters& p = Map::kPhaser;
    for (int path = 0; path < 2; ++path)
    {
        EngineMessage message = Message(EngineCode::kPhaser + path, path);
        message.f[S::kWetDb] = Curves::Decibel(V(p.wet));
        // The phaser has no dry knob of its own here and reads the chorus's, which is why a change
        // of that knob goes through SendSelectedEffect.
        message.f[S::kDryDb] = Curves::Decibel(V(Map::kChorus.dry));
        message.f[S::kSweepHz] = Curves::FilterFrequency(V(p.sweep));
        message.f[S::kDepth] = V(p.amount);
        message.f[S::kFeedback] = V(p.resonance);
        message.f[S::kRateHz] = Curves::EffectRate(V(p.rate));
        message.f[S::kStereo] = V(p.stereo);
        message.i[S::kStages] = Decoders::PhaserStages(V(p.type));
        core.Dispatch(message);
    }
}

// Chooses by the stored switch, so the switch must be stored before this is called.
void ParameterLayer::SendSelectedEffect(ISynthCore& core) const noexcept
{
    if (Decoders::OnBelowHalf(V(Map::kChorus.select)))
        SendChorus(core);
    else
        SendPhaser(core);
}

// Sends both paths' delays from one set of knobs; only the on flag is read for each path.
void ParameterLayer::SendStereoDelays(ISynthCore& core) const noexcept
{
    using S = StereoDelay;
    const Map::StereoDelayParameters& p = Map::kStereoDelay;
    const bool synced = Decoders::OnBelowHalf(V(p.sync));
    for (int path = 0; path < 2; ++path)
    {
        EngineMessage message =
            Message(path == 0 ? EngineCode::kStereoDelayPath1 : EngineCode::kStereoDelayPath2, path);
        // In milliseconds for free running; the same knob is also sent as a division below, so
        // position 0.5 is both 500 ms and division 2.
        message.f[S::kTimeLeftMs] = Curves::GateTime(V(p.times[0]));
        message.f[S::kTimeRightMs] = Curves::GateTime(V(p.times[1]));
        message.f[S::kFeedbackLeftDb] = Curves::Decibel(V(p.levels[0]));
        message.f[S::kFeedbackRightDb] = Curves::Decibel(V(p.levels[1]));
        message.f[S::kCrossLeftToRightDb] = Curves::Decibel(V(p.cross[0]));
        message.f[S::kCrossRightToLeftDb] = Curves::Decibel(V(p.cross[1]));
        message.f[S::kWetDb] = Curves::Decibel(V(p.wet));
        message.f[S::kDryDb] = Curves::Decibel(V(p.dry));
        message.f[S::kTempoBpm] = synced ? mTempo : kDefaultTempo;
        message.i[S::kSync] = Decoders::Flag(synced);
        message.i[S::kDivisorLeft] = Decoders::TempoDivision(V(p.times[0]));
        message.i[S::kDivisorRight] = Decoders::TempoDivision(V(p.times[1]));
        // The on flag has a slot outside the delay's own set, so its number must not collide with
        // the slots filled above.
        message.i[kStereoDelayOn] = Decoders::Flag(Decoders::OnBelowHalf(V(Map::kPaths[path].delay)));
        core.Dispatch(message);
    }
}

void ParameterLayer::SendTriggerDelay(ISynthCore& core) const noexcept
{
    using S = TriggerDelaySlots;
    const Map::TriggerDelayParameters& p = Map::kTriggerDelay;
    EngineMessage message = Message(EngineCode::kTriggerDelay);
    // Uses the LFO delay curve, so each delay spans 0 to 3000 ms and mid-knob is 800 ms.
    message.f[S::kDelay1Ms] = Curves::LfoDelay(V(p.delay1));
    message.f[S::kDelay2Ms] = Curves::LfoDelay(V(p.delay2));
    message.i[S::kMode] = Decoders::Bucket(V(p.mode), 3);
    core.Dispatch(message);
}

// Serves two codes with the same content: mode and voice count always travel together, and the
// code tells which of them was changed.
void ParameterLayer::SendPolyphony(std::int32_t code, ISynthCore& core) const noexcept
{
    EngineMessage message = Message(code);
    message.i[PolyphonySlots::kMode] = Decoders::Bucket(V(Map::kPolyphony), 3);
    message.i[PolyphonySlots::kVoices] = Decoders::VoiceCount(V(Map::kVoiceCount));
    core.Dispatch(message);
}

void ParameterLayer::SendKeyFollower(int follower, ISynthCore& core) const noexcept
{
    EngineMessage message = Message(EngineCode::kKeyFollower, 0, follower);
    // Mid-knob is a slope of 1; the range is 0 to 2.
    message.f[KeyFollowerSlots::kSlope] = 2.0f * V(Map::kKeyFollowSlopes[follower]);
    message.i[KeyFollowerSlots::kStep] = Decoders::Flag(Decoders::OnFromHalf(V(Map::kKeyFollowSteps[follower])));
    core.Dispatch(message);
}

void ParameterLayer::SendValue(std::int32_t code, int instance, float value, ISynthCore& core) const noexcept
{
    EngineMessage message = Message(code, instance);
    message.f[0] = value;
    core.Dispatch(message);
}

// Sends a switch as 1 or 0 in the first integer slot. The caller has already applied the switch's
// polarity.
void ParameterLayer::SendFlag(std::int32_t code, int instance, bool on, ISynthCore& core) const noexcept
{
    EngineMessage message = Message(code, instance);
    message.i[0] = Decoders::Flag(on);
    core.Dispatch(message);
}

} // namespace Corvane::Processor
