/*
 * Wires a complete set of synthesiser modules together and renders them block by block, taking
 * over the work of voice handling and patching. Notes change the keyboard gates and a per-voice
 * sounding flag; RenderBlock then runs the modulators, decides which voices go on, sends them
 * fresh settings and renders the audio modules in a fixed order. Two output paths sum the amps and
 * add effects. Oscillator and filter settings are plain stored values that reach the modules with
 * the next refresh, whereas LFO and sequencer settings are sent at once and kept for tempo
 * changes.
 */
#include "engine/dsp/tests/VoicePathHarness.h"

#include <stdexcept>

namespace Corvane::Processor::Test
{

// Each Init reports failure as a nonzero number. The numbers are added up and checked once at the
// end, so the constructor throws if the total is not zero, and no partly initialised harness is
// left to render with.
VoicePathHarness::VoicePathHarness(int voiceCount) : mVoiceCount(voiceCount)
{
    tables.Build();
    config.voiceCount = voiceCount;
    tables.FillConfig(config);
    int failures = 0;
    for (int k = 0; k < 9; ++k)
        failures += oscillators[k].Init(config, k + 1);
    // The history length comes from an initialised oscillator, so the oscillators must be set up
    // before the modules below, which receive it in their config.
    config.historyLength = oscillators[0].HistoryLength();
    for (int e = 0; e < 8; ++e)
    {
        // A copy is changed, so that the monophonic trigger choice for envelopes from kAux1 on
        // does not leak into the config the other modules get.
        ModuleConfig envelopeConfig = config;
        envelopeConfig.followMonophonicTrigger = e >= kAux1 ? 1 : 0;
        failures += envelopes[e].Init(envelopeConfig);
    }
    for (auto& filter : filters)
        failures += filter.Init(config);
    failures += mixer.Init(config);
    for (auto& amp : amps)
        failures += amp.Init(config);
    for (auto& lfo : lfos)
        failures += lfo.Init(config);
    failures += sequencer.Init(config);
    failures += noise.Init(config);
    for (auto& sampleHold : sampleHolds)
        failures += sampleHold.Init(config);
    for (auto& follower : followers)
        failures += follower.Init(config);
    failures += formant.Init(config);
    failures += ringModulator.Init(config);
    failures += frequencyShifter.Init(config);
    failures += triggerDelay.Init(config);
    for (OutputPath& path : paths)
    {
        failures += path.resonator.Init(config);
        failures += path.chorus.Init(config);
        failures += path.phaser.Init(config);
        failures += path.delay.Init(config);
    }
    if (failures != 0)
        throw std::runtime_error("module initialisation failed");
    for (int f = 0; f < 4; ++f)
    {
        EngineMessage message;
        filters[f].Update(message, MultimodeFilter::kCodeDrift); // no drift: reproducible runs
    }
}

void VoicePathHarness::SendEnvelopeSettings(int envelope, float attackMs, float decayMs, float sustain, float releaseMs)
{
    EngineMessage message;
    message.f[Envelope::kAttackMs] = attackMs;
    message.f[Envelope::kSlopeMs] = 1.0f;
    message.f[Envelope::kDecayMs] = decayMs;
    message.f[Envelope::kReleaseMs] = releaseMs;
    message.f[Envelope::kSlopeLevel] = 1.0f;
    message.f[Envelope::kSustainLevel] = sustain;
    envelopes[envelope].Update(message, Envelope::kCodeSettings);
}

// The settings are kept with the current tempo written over whatever the caller put there, which
// lets SetTempo send them again later.
void VoicePathHarness::SendLfoSettings(int lfo, const EngineMessage& settings)
{
    mLfoSettings[lfo] = settings;
    mLfoSettings[lfo].f[Lfo::kTempo] = mTempo;
    lfos[lfo].Update(mLfoSettings[lfo], Lfo::kCodeSettings);
}

void VoicePathHarness::SendSequencerClock(const EngineMessage& clock)
{
    mSequencerClock = clock;
    mSequencerClock.f[StepSequencer::kTempo] = mTempo;
    sequencer.Update(mSequencerClock, StepSequencer::kCodeClock);
}

void VoicePathHarness::SetTempo(float bpm)
{
    mTempo = bpm;
    // Only tempo-synced settings are resent. The others need no update now, because the next send
    // fills in the stored tempo anyway.
    for (int k = 0; k < 2; ++k)
        if (mLfoSettings[k].i[Lfo::kTempoSync] != 0)
            SendLfoSettings(k, mLfoSettings[k]);
    if (mSequencerClock.i[StepSequencer::kTempoSync] != 0)
        SendSequencerClock(mSequencerClock);
}

// Row 0 means that the oscillator follows no row. The sequencer's user count changes only on the
// way into or out of row 0: going from 0 to 2 adds a user, 2 to 1 changes nothing, and 1 to 0
// releases it.
void VoicePathHarness::FollowSequencerRow(int oscillator, int row)
{
    if (oscillatorSettings[oscillator].sequencerRow == 0 && row != 0)
        sequencer.AddUser();
    else if (oscillatorSettings[oscillator].sequencerRow != 0 && row == 0)
        sequencer.ReleaseUser();
    oscillatorSettings[oscillator].sequencerRow = row;
}

void VoicePathHarness::ApplyOscillatorMode(int oscillator)
{
    EngineMessage message;
    message.i[0] = oscillatorSettings[oscillator].freeRunning ? 1 : 0;
    oscillators[oscillator].Update(message, Oscillator::kCodeFreeRunning);
}

void VoicePathHarness::NoteOn(int voice, float frequency)
{
    mFrequency[voice] = frequency;
    // LFOs restart only for a voice that was silent. Pressing a key again while its voice is still
    // fading out changes the frequency and the gate but leaves the LFOs running.
    if (!mSounding[voice])
    {
        EngineMessage message;
        message.index = voice;
        for (auto& lfo : lfos)
            lfo.Update(message, Lfo::kCodeVoiceRestart);
    }
    mSounding[voice] = true;
    keyboard.GateOn(voice);
}

// Only the gate drops here. The voice keeps sounding through its release until the voice pass in
// RenderBlock finds it done and calls EndVoice.
void VoicePathHarness::NoteOff(int voice)
{
    keyboard.GateOff(voice);
}

// One message serves all these modules, since they read the same voice index and state and differ
// only in the code. Oscillators are absent because their voice message also carries pitch and
// width, which EndVoice and RefreshVoice fill in.
void VoicePathHarness::WriteVoiceState(int voice, std::int32_t state)
{
    EngineMessage message;
    message.index = voice;
    message.i[0] = state;
    mixer.Update(message, SuperMixer::kCodeVoiceState);
    for (auto& amp : amps)
        amp.Update(message, OutputAmp::kCodeVoiceState);
    for (auto& filter : filters)
        filter.Update(message, MultimodeFilter::kCodeGate);
    for (auto& lfo : lfos)
        lfo.Update(message, Lfo::kCodeVoiceState);
    noise.Update(message, NoiseSource::kCodeVoiceState);
    for (auto& sampleHold : sampleHolds)
        sampleHold.Update(message, SampleHold::kCodeVoiceState);
    for (auto& follower : followers)
        follower.Update(message, EnvelopeFollower::kCodeVoiceState);
    formant.Update(message, FormantFilter::kCodeGate);
    ringModulator.Update(message, RingModulator::kCodeGate);
    frequencyShifter.Update(message, FrequencyShifter::kCodeGate);
}

void VoicePathHarness::EndVoice(int voice)
{
    mSounding[voice] = false;
    WriteVoiceState(voice, kVoiceFree);
    for (int k = 0; k < 9; ++k)
    {
        // Free-running oscillators do not follow notes; RenderBlock drives them through voice 0,
        // so the end of a voice must not mark them free.
        if (oscillatorSettings[k].freeRunning)
            continue;
        EngineMessage message;
        message.index = voice;
        message.i[0] = kVoiceFree;
        message.f[0] = mFrequency[voice] * oscillatorSettings[k].tune;
        message.f[1] = oscillatorSettings[k].width;
        oscillators[k].Update(message, Oscillator::kCodeVoice);
    }
    for (auto& envelope : envelopes)
        envelope.EndVoice(voice);
}

// Sends a sounding voice its state and settings anew in each block, which is how edits to
// oscillatorSettings and filterSettings take effect. Inactive oscillators and filters are skipped.
void VoicePathHarness::RefreshVoice(int voice)
{
    WriteVoiceState(voice, kVoiceSounding);
    for (int k = 0; k < 9; ++k)
    {
        const OscillatorSetting& setting = oscillatorSettings[k];
        if (setting.freeRunning || oscillators[k].Flags().active == 0)
            continue;
        EngineMessage message;
        message.index = voice;
        message.i[0] = kVoiceSounding;
        // Rows are numbered from 1 in the settings and from 0 in the sequencer. A 440 Hz note with
        // tune 2 and a row ratio of 1.5 gives 1320 Hz; without a row the ratio is 1.
        const float row = setting.sequencerRow > 0 ? sequencer.PitchRatio(setting.sequencerRow - 1) : 1.0f;
        message.f[0] = mFrequency[voice] * setting.tune * row;
        message.f[1] = setting.width;
        message.i[1] = setting.syncMode;
        oscillators[k].Update(message, Oscillator::kCodeVoice);
    }
    for (int f = 0; f < 4; ++f)
    {
        if (filters[f].Flags().active == 0)
            continue;
        const FilterSetting& setting = filterSettings[f];
        EngineMessage message;
        message.index = voice;
        message.f[0] = setting.cutoff;
        message.f[1] = setting.q;
        message.f[2] = setting.rawResonance;
        message.f[3] = setting.gainDb;
        message.i[0] = static_cast<int>(setting.type);
        filters[f].Update(message, MultimodeFilter::kCodeVoiceRefresh);
    }
}

void VoicePathHarness::RenderBlock()
{
    // Modulators run first, so the voice pass below uses this block's sequencer ratio and envelope
    // stages. NoteOn merely sets the gate, so a VCA envelope has to be processed before its stage
    // can show the new note; otherwise an idle stage would end the voice at once.
    for (auto& lfo : lfos)
        lfo.Process();
    sequencer.Process();
    triggerDelay.Process();
    envelopes[kVca1].ProcessOrClear();
    envelopes[kVca2].ProcessOrClear();

    // The core's per-voice pass.
    const bool anyVca = envelopes[kVca1].Flags().active != 0 || envelopes[kVca2].Flags().active != 0;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (!mSounding[v])
            continue;
        // A voice is done unless something holds it: an active VCA envelope that is neither
        // finished nor idle, or, when no VCA envelope is active, a key that is down. An inactive
        // envelope holds nothing.
        bool done = true;
        for (int e : {kVca1, kVca2})
        {
            const EnvelopeStage stage = envelopes[e].Stage(v);
            if (envelopes[e].Flags().active != 0 && stage != EnvelopeStage::Finished && stage != EnvelopeStage::Idle)
                done = false;
        }
        // Without a VCA envelope the harness keeps a voice while its key is down.
        if (!anyVca && keyboard.Gate(v).level != 0)
            done = false;
        if (done)
            EndVoice(v);
        else
            RefreshVoice(v);
    }
    // Free-running oscillators take their pitch from a fixed 500 Hz times tune instead of a note,
    // so tune 2 gives 1000 Hz. They use voice 0 and are refreshed even when no key is down.
    for (int k = 0; k < 9; ++k)
    {
        if (!oscillatorSettings[k].freeRunning)
            continue;
        EngineMessage message;
        message.index = 0;
        message.i[0] = kVoiceSounding;
        message.f[0] = 500.0f * oscillatorSettings[k].tune;
        message.f[1] = oscillatorSettings[k].width;
        oscillators[k].Update(message, Oscillator::kCodeVoice);
    }

    // The remaining envelopes wait for the voice pass, so voices that ended there have already
    // been reset in them.
    for (int e = kAux1; e < 8; ++e)
        envelopes[e].ProcessOrClear();
    // Oscillators, filters, mixer and amps run in signal order, so a note passes through the whole
    // chain within one block.
    for (auto& oscillator : oscillators)
        if (oscillator.Flags().active != 0)
            oscillator.Process();
    for (auto& filter : filters)
        if (filter.Flags().active != 0)
            filter.Process();
    // The mixer runs before the modules below. A channel fed by noise, formant, ring modulator or
    // frequency shifter, or modulated by a follower, therefore works with what they produced in an
    // earlier block.
    mixer.Process();
    if (noise.Flags().active != 0)
        noise.Process();
    if (formant.Flags().active != 0)
        formant.Process();
    if (ringModulator.Flags().active != 0)
        ringModulator.Process();
    if (frequencyShifter.Flags().active != 0)
        frequencyShifter.Process();
    for (auto& sampleHold : sampleHolds)
        if (sampleHold.Flags().active != 0)
            sampleHold.Process();
    for (auto& follower : followers)
        if (follower.Flags().active != 0)
            follower.Process();
    for (auto& amp : amps)
        amp.Process();
    for (int p = 0; p < 2; ++p)
        RenderOutputPath(p);
    // Retrigger pulses are cleared last, since the auxiliary envelopes and other gate readers
    // above still need to see them in this block.
    keyboard.EndOfBlock();
}

void VoicePathHarness::RenderOutputPath(int p)
{
    OutputPath& path = paths[p];
    path.mono.fill(0.0f);
    // Only sounding voices are summed, so samples left in the amp buffer of an ended voice stay
    // out of the mix.
    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (!mSounding[v])
            continue;
        const float* voice = amps[p].OutputData(v);
        for (int i = 0; i < kBlockLength; ++i)
            path.mono[i] += voice[i] * pathGain;
    }
    float panScale = 1.0f;
    if (path.resonatorOn)
    {
        path.resonator.SetBlock(path.mono.data(), kBlockLength);
        for (int band = 0; band < ResonatorBank::kBands; ++band)
            if (path.resonator.IsBandEnabled(band))
                path.resonator.ProcessBand(band);
        // The pan law is linear, so a centred signal reaches each side at half level. Doubling
        // with the resonator on brings that to 0.5 * 2 = 1.
        panScale = 2.0f;
    }
    for (int i = 0; i < kBlockLength; ++i)
    {
        path.left[i] = (1.0f - path.pan) * panScale * path.mono[i];
        path.right[i] = path.pan * panScale * path.mono[i];
    }
    if (path.effectSlotOn)
    {
        // The slot runs one effect at a time, and chorusSelected decides for both output paths.
        // Each effect gets the unpanned mono signal along with the panned sides.
        if (chorusSelected)
            path.chorus.Process(path.mono.data(), path.left.data(), path.right.data(), kBlockLength);
        else
            path.phaser.Process(path.mono.data(), path.left.data(), path.right.data(), kBlockLength);
    }
    // The delay comes last and works in place: left and right are both its input and its output.
    if (path.delayOn)
        path.delay.Process(path.left.data(), path.right.data(), path.left.data(), path.right.data(), kBlockLength);
}

// Gives every module the new rate, then ends all sounding voices, resets the envelopes and runs
// one settling pass. A key still held does not bring its voice back; it takes another NoteOn.
void VoicePathHarness::SetSampleRate(float rate)
{
    for (auto& envelope : envelopes)
        envelope.SetSampleRate(rate);
    for (auto& oscillator : oscillators)
        oscillator.SetSampleRate(rate);
    for (auto& filter : filters)
        filter.SetSampleRate(rate);
    mixer.SetSampleRate(rate);
    for (auto& amp : amps)
        amp.SetSampleRate(rate);
    for (auto& lfo : lfos)
        lfo.SetSampleRate(rate);
    sequencer.SetSampleRate(rate);
    noise.SetSampleRate(rate);
    for (auto& sampleHold : sampleHolds)
        sampleHold.SetSampleRate(rate);
    for (auto& follower : followers)
        follower.SetSampleRate(rate);
    formant.SetSampleRate(rate);
    ringModulator.SetSampleRate(rate);
    frequencyShifter.SetSampleRate(rate);
    triggerDelay.SetSampleRate(rate);
    for (OutputPath& path : paths)
    {
        path.resonator.SetSampleRate(rate);
        path.chorus.SetSampleRate(rate);
        path.phaser.SetSampleRate(rate);
        path.delay.SetSampleRate(rate);
    }
    for (int v = 0; v < kVoiceSlots; ++v)
        if (mSounding[v])
            EndVoice(v);
    for (auto& envelope : envelopes)
        envelope.ResetVoices();
    SettlingPass();
}

// Processes every module once whether or not it is active, unlike RenderBlock. It has no voice
// pass, leaves the output paths alone and does not clear the keyboard's retrigger pulses.
void VoicePathHarness::SettlingPass()
{
    for (auto& lfo : lfos)
        lfo.Process();
    sequencer.Process();
    triggerDelay.Process();
    for (auto& envelope : envelopes)
        envelope.ProcessOrClear();
    for (auto& oscillator : oscillators)
        oscillator.Process();
    for (auto& filter : filters)
        filter.Process();
    mixer.Process();
    noise.Process();
    formant.Process();
    ringModulator.Process();
    frequencyShifter.Process();
    for (auto& sampleHold : sampleHolds)
        sampleHold.Process();
    for (auto& follower : followers)
        follower.Process();
    for (auto& amp : amps)
        amp.Process();
}

// An oscillator keeps two counts: Patch raises the one for the whole module, and the loop raises
// the one for this output and voice.
void VoicePathHarness::PatchOscillator(int oscillator, Oscillator::Output output, CableInput& input)
{
    Oscillator& source = oscillators[oscillator];
    Patch(source.Flags(), [&](int v) -> ModuleVoiceState& { return source.Port(output, v); }, input);
    for (int v = 0; v < kVoiceSlots; ++v)
        if (input.IsBound(v))
            source.AddOutputReader(output, v);
}

void VoicePathHarness::UnpatchOscillator(int oscillator, Oscillator::Output output, CableInput& input)
{
    Oscillator& source = oscillators[oscillator];
    // The per-voice counts must go down first, because Unpatch unbinds the input and IsBound would
    // then no longer tell which voices were counted.
    for (int v = 0; v < kVoiceSlots; ++v)
        if (input.IsBound(v))
            source.RemoveOutputReader(output, v);
    Unpatch(source.Flags(), input);
}

void VoicePathHarness::PatchFilter(int filter, CableInput& input)
{
    MultimodeFilter& source = filters[filter];
    Patch(source.Flags(), [&](int v) -> ModuleVoiceState& { return source.Output(v); }, input);
}

void VoicePathHarness::PatchMixer(int channel, CableInput& input)
{
    // Each mixer channel has its own flags, so a reader is counted for that channel alone.
    Patch(mixer.Flags(channel), [&](int v) -> ModuleVoiceState& { return mixer.Output(channel, v); }, input);
}

void VoicePathHarness::PatchFormant(CableInput& input)
{
    Patch(formant.Flags(), [&](int v) -> ModuleVoiceState& { return formant.Output(v); }, input);
}

void VoicePathHarness::PatchRingModulator(CableInput& input)
{
    Patch(ringModulator.Flags(), [&](int v) -> ModuleVoiceState& { return ringModulator.Output(v); }, input);
}

void VoicePathHarness::PatchTriggerDelay(TriggerDelay::Output output, CableInput& input)
{
    Patch(triggerDelay.Flags(), [&](int v) -> ModuleVoiceState& { return triggerDelay.Port(output, v); }, input);
}

void VoicePathHarness::PatchAmpFromMixer(int amp, int channel)
{
    OutputAmp& target = amps[amp];
    PatchMixer(channel, target.InputBinding(OutputAmp::kAudio));
    Envelope& envelope = envelopes[amp == 0 ? kVca1 : kVca2];
    Patch(envelope.Flags(), [&](int v) -> ModuleVoiceState& { return envelope.Output(v); },
          target.InputBinding(OutputAmp::kEnvelope));
    // RenderOutputPath reads the amp's output directly rather than through a cable, so the amp's
    // one reader is added by hand.
    target.Flags().AddReader();
}

void VoicePathHarness::PatchKeyboardToEnvelopes()
{
    for (auto& envelope : envelopes)
        keyboard.BindTo(envelope.TriggerInput());
}

void VoicePathHarness::PatchSequencer(StepSequencer::Output output, CableInput& input)
{
    Patch(sequencer.Flags(), [&](int v) -> ModuleVoiceState& { return sequencer.Port(output, v); }, input);
}

// Builds the basic chain: oscillator 0's ramp through filter 0 into mixer channel 0 and on to amp
// 0, shaped by the kVca1 envelope. Call it before playing notes, as the envelopes get their gates
// here.
void VoicePathHarness::BuildVoicePath(FilterType type, bool clip)
{
    PatchKeyboardToEnvelopes();
    SendEnvelopeSettings(kVca1, 2.0f, 200.0f, 0.7f, 100.0f);
    PatchOscillator(0, Oscillator::kRamp, filters[0].InputBinding(MultimodeFilter::kAudio));
    // The pulse is read too (by a channel nobody listens to).
    PatchOscillator(0, Oscillator::kPulse, mixer.InputBinding(1));
    PatchFilter(0, mixer.InputBinding(0));
    // These are stored values only; RefreshVoice passes them to the filter in the next block in
    // which a voice sounds.
    filterSettings[0].type = type;
    filterSettings[0].q = type == FilterType::LowPass ? 1.0f : 10.0f;
    PatchAmpFromMixer(0, 0);
    EngineMessage message;
    message.f[0] = 0.0f;
    amps[0].Update(message, OutputAmp::kCodeVolume);
    // The same message is reused: f[0] carried the volume and i[0] now carries the clip switch.
    message.i[0] = clip ? 1 : 0;
    amps[0].Update(message, OutputAmp::kCodeClip);
}

// Extends the basic path with LFO vibrato, a sequenced pitch row, noise in the mixer and amplitude
// modulation from a follower.
void VoicePathHarness::BuildModulatedVoicePath()
{
    BuildVoicePath();

    EngineMessage lfo;
    lfo.f[Lfo::kRateHz] = 5.0f;
    lfo.f[Lfo::kWidth] = 0.5f;
    lfo.f[Lfo::kFadeMs] = 1.0f;
    SendLfoSettings(0, lfo);
    PatchOutput(lfos[0], Lfo::kSine, oscillators[0].InputBinding(Oscillator::kFm1));
    EngineMessage amounts;
    amounts.f[0] = 0.05f;
    oscillators[0].Update(amounts, Oscillator::kCodeFmAmounts);

    EngineMessage clock;
    clock.f[StepSequencer::kRateHz] = 4.0f;
    clock.f[StepSequencer::kSmoothing1Ms] = 5.0f;
    SendSequencerClock(clock);
    for (int s = 0; s < StepSequencer::kSteps; ++s)
    {
        EngineMessage step;
        step.index = s;
        // Step 0 gets -0.5 and each later step 0.125 more. The modulo below sends the last step
        // back to step 0, so the sequence loops.
        step.f[StepSequencer::kRow1Value] = 0.125f * static_cast<float>(s) - 0.5f;
        step.i[StepSequencer::kWait] = 1;
        step.i[StepSequencer::kNext] = (s + 1) % StepSequencer::kSteps;
        sequencer.Update(step, StepSequencer::kCodeStep);
    }
    // Oscillator 0 is registered as a user before the sequencer starts; row 1 in the settings is
    // row 0 inside the sequencer.
    FollowSequencerRow(0, 1);
    sequencer.Update(EngineMessage{}, StepSequencer::kCodeStart);

    // White noise in channel 2, added into channel 1; the pulse moves on to
    // channel 3, still read by a channel nobody listens to.
    UnpatchOscillator(0, Oscillator::kPulse, mixer.InputBinding(1));
    PatchOscillator(0, Oscillator::kPulse, mixer.InputBinding(2));
    PatchOutput(noise, NoiseSource::kWhite1, mixer.InputBinding(1));
    EngineMessage link;
    link.index = 1;
    link.i[0] = 1;
    mixer.Update(link, SuperMixer::kCodeLink);

    EngineMessage follower;
    follower.f[EnvelopeFollower::kTimeMs] = 20.0f;
    follower.f[EnvelopeFollower::kThresholdDb] = -20.0f;
    followers[0].Update(follower, EnvelopeFollower::kCodeSettings);
    // The filter now has two readers, the mixer and this follower. The follower runs after the
    // mixer, so the level it measures modulates channel 0 from the next block on.
    PatchFilter(0, followers[0].InputBinding(EnvelopeFollower::kSignal));
    PatchOutput(followers[0], EnvelopeFollower::kFollower, mixer.AmInputBinding(0));
    EngineMessage am;
    am.index = 0;
    am.f[0] = 0.1f;
    mixer.Update(am, SuperMixer::kCodeAmAmount);
}

} // namespace Corvane::Processor::Test
