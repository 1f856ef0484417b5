/*
 * Renders the synthesizer block by block and applies the messages that steer it. Dispatch sorts a
 * message by its code and passes it to a module, stores it in mState, or does both. RenderBlock
 * then joins mState with the voices' keys, writes pitch and cutoff per voice into the modules,
 * runs them in a fixed order and mixes two output paths to stereo. Notes, cables and the pedal go
 * through the voice control. Init must succeed first: until then blocks are silent and a sample
 * rate is ignored.
 */
#include "engine/core/SynthEngine.h"

#include "engine/core/EngineCodes.h"
#include "engine/core/ParameterCurves.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Corvane::Processor
{

namespace
{
constexpr int kEnvelopes = 8;
// Envelopes 0 and 1 belong to the two amplifiers. They run ahead of the others and decide when a
// voice has ended.
constexpr int kVcaEnvelopes = 2;
// The filters that sequencer row and drift messages reach. The fourth filter still takes settings
// and amounts.
constexpr int kUserFilters = 3;
constexpr int kPaths = SynthCoreState::kPaths;
constexpr int kB = static_cast<int>(kBlockSize);
/** Closer than this, a smoothed pan gain takes its target. */
constexpr float kPanSettled = 1.0e-6f;

/** The index of `code` within a run of `count` consecutive codes from
    `first`, or -1. */
int InRun(std::int32_t code, std::int32_t first, int count)
{
    // With first 17 and count 4, code 19 gives 2, while 16 and 21 both give -1.
    return code >= first && code < first + count ? code - first : -1;
}
/** sum += voice * gain over a block; the buffers never overlap, which lets
    the compiler run it several samples at a time. */
void AddScaled(const float* __restrict voice, float gain, float* __restrict sum)
{
    for (int i = 0; i < kB; ++i)
        sum[i] += voice[i] * gain;
}

/** AddScaled of four voices in one pass, each sample's terms added in the
    voices' order, as four passes would. */
void AddScaledFour(const float* const* voices, const float* gains, float* __restrict sum)
{
    // sum must not overlap any of the four voices. The bracketing below is deliberate: float
    // addition is not associative, so another grouping would round differently from four AddScaled
    // passes, and the mix would depend on how voices fall into groups.
    const float* __restrict a = voices[0];
    const float* __restrict b = voices[1];
    const float* __restrict c = voices[2];
    const float* __restrict d = voices[3];
    for (int i = 0; i < kB; ++i)
        sum[i] = (((sum[i] + a[i] * gains[0]) + b[i] * gains[1]) + c[i] * gains[2]) + d[i] * gains[3];
}

/** Per-block smoothing of the oscillators' and filters' drift. */
constexpr float kDriftSmoothing = 2.0e-6f;
} // namespace

// Both interfaces refer to the engine's own members here, so an update sent through mModules
// reaches the same mRecords that RenderBlock runs.
SynthEngine::SynthEngine() : mModules(mRecords), mVoices(mVoiceControl) {}

// Dispatched messages and notes go to the given objects, which must outlive the engine. Init,
// RenderBlock and the per-voice refreshes keep working on mRecords and mVoiceManager.
SynthEngine::SynthEngine(IModuleRack& modules, IVoiceControl& voices) : mModules(modules), mVoices(voices) {}

// Calling it again after success changes nothing. Both failure paths leave mInitialised false, so
// a later call tries again from the start.
bool SynthEngine::Init()
{
    if (mInitialised)
        return true;
    try
    {
        ModuleConfig config;
        SharedTables::Process().FillConfig(config);
        if (mRecords.Init(config) != 0)
            return false;
    }
    catch (const std::exception& e)
    {
        CLOG_LOCATED("init", CLog::kError, "Engine modules cannot be initialised: ", e.what());
        return false;
    }

    // Every filter block starts as a low-pass with q 1, the first one also
    // with its cutoff and resonance; the parameters of 1..3 replace them.
    // Base key, master tune and bend factors start at their record's values.
    for (SynthCoreState::Filter& filter : mState.filters)
    {
        filter = SynthCoreState::Filter{};
        filter.cutoffTarget = 0.0f;
        filter.rawResonance = 0.0f;
    }
    mState.filters[0].cutoffTarget = 10000.0f;
    mState.filters[0].rawResonance = 1.0f;
    // Starting the glide on its target leaves VoicePass nothing to approach until a settings
    // message moves a cutoff.
    for (int f = 0; f < SynthCoreState::kFilters; ++f)
        mSmoothedCutoff[static_cast<std::size_t>(f)] = mState.filters[static_cast<std::size_t>(f)].cutoffTarget;

    // The modules start at the default rate.
    StoreRate(kDefaultSampleRate);
    mInitialised = true;
    return true;
}

// Needs a rate above zero, since it divides by it; SetSampleRate filters its argument before
// coming here.
void SynthEngine::StoreRate(float sampleRate) noexcept
{
    mSampleRate = sampleRate;
    mSamplesPerMs = sampleRate / 1000.0f;
    mSamplePeriod = 1.0f / sampleRate;
    // The exponent covers a whole block because VoicePass applies this step once per block. The
    // pan coefficient below is for one sample, since RenderPath applies it per sample: after
    // mSamplesPerMs * kPanSmoothingMs samples a gain has covered about 63% of its way at any rate.
    mCutoffGlide = 1.0f - std::exp(-kCutoffGlideRate * static_cast<float>(kB) / sampleRate);
    mPanCoefficient = 1.0f - std::exp(-1.0f / (mSamplesPerMs * kPanSmoothingMs));
}

// A change of rate ends all sounding voices, while a refused rate leaves everything running as it
// was. Init stores the default rate, so a host's rate has to be set after Init, not before.
void SynthEngine::SetSampleRate(float sampleRate)
{
    if (!mInitialised || !IsUsableSampleRate(sampleRate))
        return;
    StoreRate(sampleRate);
    mRecords.SetSampleRate(sampleRate);
    FreeAllVoices();
    mRecords.SettlingPass();
}

// Touches the phasers and nothing else; sounding voices and held notes go on. Ending those as well
// takes the all-sounds-off message or FreeAllVoices.
void SynthEngine::Reset()
{
    mModules.ResetPhasers();
}

void SynthEngine::FreeAllVoices() noexcept
{
    // Must be cleared along with the voices. The pedal message is forwarded only when it differs
    // from this flag, so a leftover true would swallow the next press.
    mState.holdPedal = false;
    mVoices.AllSoundsOff();
    for (Envelope& envelope : mRecords.envelopes)
        envelope.ResetVoices();
}

void SynthEngine::SetCable(std::uint32_t parameter, float value) noexcept
{
    mVoices.SetCable(parameter, value);
}

void SynthEngine::NoteOn(int key, int velocity) noexcept
{
    mVoices.NoteOn(key, velocity);
    // Velocity 0 is MIDI's other form of note-off, so it is passed on but does not move the traced
    // key. The clamp applies to the trace alone; the voice control gets the key as it came.
    if (velocity > 0)
        mTracedKey = std::clamp(key, 0, 127);
}

// Finds the voice playing the most recently struck key. If several slots sound that key the lowest
// one wins; -1 means no key has been struck yet or its voice has ended.
int SynthEngine::TracedVoice() const noexcept
{
    if (mTracedKey < 0)
        return -1;
    for (int v = 0; v < kVoiceSlots; ++v)
        if (mVoiceManager.IsSounding(v) && mVoiceManager.Key(v) == mTracedKey)
            return v;
    return -1;
}

// Both buffers must hold a full block. They are zeroed before any check, so an early return or an
// unpatched input still leaves defined samples in them.
void SynthEngine::TraceFollower(int follower, float* input, float* envelope) noexcept
{
    std::fill_n(input, kB, 0.0f);
    std::fill_n(envelope, kB, 0.0f);
    const int voice = TracedVoice();
    if (!mInitialised || voice < 0 || follower < 0 || follower >= static_cast<int>(mRecords.followers.size()))
        return;
    EnvelopeFollower& f = mRecords.followers[static_cast<std::size_t>(follower)];
    // The input's source runs while the cable reads it; the envelope only
    // while the follower runs (one of its outputs is patched).
    if (const ModuleVoiceState* in = f.InputBinding(EnvelopeFollower::kSignal).Read(voice);
        in != nullptr && in->data != nullptr)
        std::copy_n(in->data, kB, input);
    const ModuleVoiceState& out = f.Port(EnvelopeFollower::kFollower, voice);
    if (f.Flags().active != 0 && out.data != nullptr)
        std::copy_n(out.data, kB, envelope);
}

void SynthEngine::NoteOff(int key) noexcept
{
    mVoices.NoteOff(key);
}

void SynthEngine::SetPolyPressure(int key, int pressure) noexcept
{
    mVoices.SetPolyPressure(key, pressure);
}

// Followers are numbered from 1. Number 0, meaning none, falls out of the range check and gives
// ratio 1, so an oscillator without a follower plays the same pitch on every key.
float SynthEngine::KeyPitch(int voice, int follower) const noexcept
{
    if (follower < 1 || follower > SynthCoreState::kKeyFollowers || voice < 0 || voice >= kVoiceSlots)
        return 1.0f;
    const SynthCoreState::KeyFollower& settings = mState.keyFollowers[static_cast<std::size_t>(follower - 1)];
    return mVoiceManager.KeyPitch(voice, settings.slope, settings.step);
}

// Gives the same ratio as KeyPitch but keeps it per follower and voice. Nine oscillators on
// follower 1 holding an unchanged key cost one calculation per voice, not nine for each block.
float SynthEngine::RefreshKeyPitch(int voice, int follower) noexcept
{
    if (follower < 1 || follower > SynthCoreState::kKeyFollowers || voice < 0 || voice >= kVoiceSlots)
        return 1.0f;
    const SynthCoreState::KeyFollower& settings = mState.keyFollowers[static_cast<std::size_t>(follower - 1)];
    KeptPitch& kept = mKeptPitches[static_cast<std::size_t>(follower - 1)][static_cast<std::size_t>(voice)];
    const int key = mVoiceManager.Key(voice);
    // These are the things the ratio is recalculated for; a further setting passed to KeyPitch
    // would have to be compared here too, or the old ratio would persist. Exact float comparison
    // works because the kept slope is a plain copy of the setting.
    if (kept.key != key || kept.slope != settings.slope || kept.step != settings.step)
    {
        kept.key = key;
        kept.slope = settings.slope;
        kept.step = settings.step;
        kept.ratio = mVoiceManager.KeyPitch(voice, settings.slope, settings.step);
    }
    return kept.ratio;
}

// Rows count from 1 and the sequencer's outputs from 0, so row 1 reads output 0. Row 0 means no
// row and leaves the pitch alone with a factor of 1.
float SynthEngine::SequencerRatio(int row) const noexcept
{
    if (row < 1 || row > StepSequencer::kValueOutputs)
        return 1.0f;
    return mRecords.sequencer.PitchRatio(row - 1);
}

void SynthEngine::RenderBlock(const TimeInfo&, float* left, float* right) noexcept
{
    if (!mInitialised)
    {
        std::fill(left, left + kB, 0.0f);
        std::fill(right, right + kB, 0.0f);
        return;
    }
    // The order below decides how fresh a patched signal is. A module that runs before its source,
    // such as an LFO fed by an envelope follower, reads what that source left in the previous
    // block.
    SynthModules& m = mRecords;
    for (int l = 0; l < 2; ++l)
        Run(ModuleId::Lfo, l, [&] { m.lfos[l].Process(); });
    Run(ModuleId::StepSequencer, 0, [&] { m.sequencer.Process(); });
    Run(ModuleId::TriggerDelay, 0, [&] { m.triggerDelay.Process(); });
    // The VCA envelopes must be done before VoicePass, which reads their stages. That way a voice
    // whose envelope finishes in this block is ended in this block, before the oscillators and
    // filters are refreshed.
    for (int e = 0; e < kVcaEnvelopes; ++e)
        Run(ModuleId::Envelope, e, [&] { m.envelopes[e].ProcessOrClear(); });
    VoicePass();
    for (int e = kVcaEnvelopes; e < kEnvelopes; ++e)
        Run(ModuleId::Envelope, e, [&] { m.envelopes[e].ProcessOrClear(); });
    for (int k = 0; k < SynthCoreState::kOscillators; ++k)
        RunIfActive(ModuleId::Oscillator, k, m.oscillators[k]);
    for (int f = 0; f < SynthCoreState::kFilters; ++f)
        RunIfActive(ModuleId::MultimodeFilter, f, m.filters[f]);
    Run(ModuleId::SuperMixer, 0, [&] { m.mixer.Process(); });
    RunIfActive(ModuleId::NoiseSource, 0, m.noise);
    RunIfActive(ModuleId::FormantFilter, 0, m.formant);
    RunIfActive(ModuleId::RingModulator, 0, m.ringModulator);
    RunIfActive(ModuleId::FrequencyShifter, 0, m.shifter);
    for (int n = 0; n < 2; ++n)
        RunIfActive(ModuleId::SampleHold, n, m.sampleHolds[n]);
    for (int n = 0; n < 4; ++n)
        RunIfActive(ModuleId::EnvelopeFollower, n, m.followers[n]);
    // The amplifiers come after the modules that feed them, and RenderPath then sums their
    // finished voice outputs.
    for (int a = 0; a < kPaths; ++a)
        Run(ModuleId::OutputAmp, a, [&] { m.amplifiers[a].Process(); });

    // Path 2 joins the output after path 1's effects.
    RenderPath(0, left, right);
    // Path 2 needs buffers of its own because RenderPath overwrites left and right instead of
    // adding to them.
    PathBuffers& second = mPaths[1];
    RenderPath(1, second.left.data(), second.right.data());
    for (int i = 0; i < kB; ++i)
    {
        left[i] += second.left[i];
        right[i] += second.right[i];
    }

    if (IEngineProbe* probe = m.Probe())
        probe->OnCoreStep(CoreStep::EndOfBlock);
    // Has to stay last: both RenderPath calls still ask the voice manager which voices are
    // sounding.
    mVoiceManager.EndOfBlock();
}

// A voice ends only when neither VCA envelope is still at work on it: with envelope 0 Finished and
// envelope 1 releasing, it goes on. With both envelopes inactive there is nothing to wait for and
// the result is true.
bool SynthEngine::IsVoiceDone(int voice) noexcept
{
    // An inactive VCA envelope counts as Idle.
    for (int vca = 0; vca < kVcaEnvelopes; ++vca)
    {
        Envelope& envelope = mRecords.envelopes[static_cast<std::size_t>(vca)];
        if (envelope.Flags().active == 0)
            continue;
        const EnvelopeStage stage = envelope.Stage(voice);
        if (stage != EnvelopeStage::Finished && stage != EnvelopeStage::Idle)
            return false;
    }
    return true;
}

// Ends finished voices first, so that the refreshes below see the current set of sounding voices.
// It must run before the oscillators and filters process, because it writes the frequencies and
// cutoffs they use in this block.
void SynthEngine::VoicePass() noexcept
{
    if (IEngineProbe* probe = mRecords.Probe())
        probe->OnCoreStep(CoreStep::VoicePass);
    const int count = mVoiceManager.VoiceCount();
    // A voice beyond the voice count is no longer rendered: it ends too.
    for (int v = 0; v < kVoiceSlots; ++v)
        if (mVoiceManager.IsSounding(v) && (v >= count || IsVoiceDone(v)))
            mVoiceManager.EndVoice(v);

    // Runs for inactive filters too, so a filter patched later begins with an up-to-date cutoff.
    // With a step of 0.25, a cutoff at 200 Hz heading for 1000 Hz goes to 400, then 550.
    for (int f = 0; f < SynthCoreState::kFilters; ++f)
    {
        float& cutoff = mSmoothedCutoff[static_cast<std::size_t>(f)];
        cutoff += (mState.filters[static_cast<std::size_t>(f)].cutoffTarget - cutoff) * mCutoffGlide;
    }
    // An inactive oscillator keeps outdated voice values. That does no harm, because the first
    // block in which it is active refreshes it here before it runs.
    for (int k = 0; k < SynthCoreState::kOscillators; ++k)
        if (mRecords.oscillators[k].Flags().active != 0)
            RefreshOscillator(k);
    for (int f = 0; f < SynthCoreState::kFilters; ++f)
        if (mRecords.filters[f].Flags().active != 0)
            RefreshFilter(f);

    // The per-voice effects see each sounding voice's state (the voice
    // handling already wrote every start and end).
    struct GatedEffect
    {
        ModuleId module;
        OutputGroupFlags& flags;
        int code;
    };
    const GatedEffect effects[] = {
        {ModuleId::FormantFilter, mRecords.formant.Flags(), FormantFilter::kCodeGate},
        {ModuleId::RingModulator, mRecords.ringModulator.Flags(), RingModulator::kCodeGate},
        {ModuleId::FrequencyShifter, mRecords.shifter.Flags(), FrequencyShifter::kCodeGate},
    };
    EngineMessage gate;
    gate.i[0] = kVoiceSounding;
    for (const GatedEffect& effect : effects)
    {
        if (effect.flags.active == 0)
            continue;
        // Stopping at the voice count is enough, since the loop at the top has already ended any
        // voice beyond it.
        for (int v = 0; v < count; ++v)
        {
            if (!mVoiceManager.IsSounding(v))
                continue;
            gate.index = v;
            mRecords.Update(effect.module, 0, effect.code, gate);
        }
    }
}

// Frequency is a product of ratios: base pitch, sequencer row, tuning, key and voice detune.
// Settings shared by the voices are filled in once, and the loop changes just index, state and
// frequency in the same message.
void SynthEngine::RefreshOscillator(int oscillator) noexcept
{
    const SynthCoreState::Oscillator& s = mState.oscillators[static_cast<std::size_t>(oscillator)];
    const Oscillator& record = mRecords.oscillators[static_cast<std::size_t>(oscillator)];
    EngineMessage message;
    message.f[1] = s.width;
    message.i[1] = s.syncMode;
    message.i[2] = s.lfoRange;
    // All factors are ratios, so their order is free and 1 is neutral: a tune factor of 2 with the
    // others at 1 raises the oscillator by an octave.
    const float tuning = s.bendFactor * s.tuneFactor * s.fineRatio * mState.masterTune;
    // A free-running oscillator uses slot 0 alone and marks it sounding even with no key held.
    // Key, sequencer row and voice detune do not affect its frequency.
    if (s.freeRunning != 0)
    {
        message.index = 0;
        message.i[0] = kVoiceSounding;
        message.f[0] = kFreeRunningHz * tuning;
        mRecords.Update(ModuleId::Oscillator, oscillator, Oscillator::kCodeVoice, message);
        return;
    }
    const float base = kBaseKeyHz * SequencerRatio(s.sequencerRow) * tuning;
    const VoiceDetune& detune = mVoiceManager.Detune();
    const int count = mVoiceManager.VoiceCount();
    for (int v = 0; v < count; ++v)
    {
        // A voice that ended since the last refresh is written free once.
        const bool sounding = mVoiceManager.IsSounding(v);
        if (!sounding && record.VoiceState(v) == kVoiceFree)
            continue;
        message.index = v;
        message.i[0] = sounding ? kVoiceSounding : kVoiceFree;
        message.f[0] = base * RefreshKeyPitch(v, s.follower) * detune.Factor(v);
        mRecords.Update(ModuleId::Oscillator, oscillator, Oscillator::kCodeVoice, message);
    }
}

// Unlike the oscillators, a filter gets no message for a voice that has ended. Only the cutoff is
// smoothed; q, resonance, gain and type take effect as they stand. A smoothed 1000 Hz with a key
// ratio of 2 and the other factors at 1 gives 2000 Hz.
void SynthEngine::RefreshFilter(int filter) noexcept
{
    const SynthCoreState::Filter& s = mState.filters[static_cast<std::size_t>(filter)];
    const float base = mSmoothedCutoff[static_cast<std::size_t>(filter)] * SequencerRatio(s.sequencerRow) *
                       mState.filterBender * mState.enginePitchFactor;
    EngineMessage refresh;
    refresh.f[1] = s.q;
    refresh.f[2] = s.rawResonance;
    refresh.f[3] = s.gainDb;
    refresh.i[0] = s.type;
    EngineMessage gate;
    gate.i[0] = kVoiceSounding;
    const int count = mVoiceManager.VoiceCount();
    for (int v = 0; v < count; ++v)
    {
        if (!mVoiceManager.IsSounding(v))
            continue;
        refresh.index = v;
        refresh.f[0] = base * RefreshKeyPitch(v, s.keyFollow);
        mRecords.Update(ModuleId::MultimodeFilter, filter, MultimodeFilter::kCodeVoiceRefresh, refresh);
        // Sent after the refresh, so the voice already has this block's cutoff when it is marked
        // as sounding.
        gate.index = v;
        mRecords.Update(ModuleId::MultimodeFilter, filter, MultimodeFilter::kCodeGate, gate);
    }
}

// Sums the path's voices to mono, runs the resonators on that, pans it to stereo, then applies
// chorus or phaser and finally the delay. left and right are overwritten, and the gains reached
// are kept in the path's buffers for the next block.
void SynthEngine::RenderPath(int path, float* left, float* right) noexcept
{
    SynthModules& m = mRecords;
    const SynthCoreState::Path& s = mState.paths[static_cast<std::size_t>(path)];
    PathBuffers& buffers = mPaths[static_cast<std::size_t>(path)];
    float* mono = buffers.mono.data();

    // Cleared even when the amplifier is inactive, because the later stages still run: they then
    // work on silence and their tails can ring out.
    std::fill(mono, mono + kB, 0.0f);
    OutputAmp& amplifier = m.amplifiers[static_cast<std::size_t>(path)];
    if (amplifier.Flags().active != 0)
    {
        const VoiceDetune& detune = mVoiceManager.Detune();
        // Left uninitialised on purpose to save the fill; just the first count entries are written
        // and read.
        std::array<const float*, kVoiceSlots> voices;
        std::array<float, kVoiceSlots> gains;
        int count = 0;
        for (int v = 0; v < kVoiceSlots; ++v)
        {
            if (!mVoiceManager.IsSounding(v))
                continue;
            voices[static_cast<std::size_t>(count)] = amplifier.OutputData(v);
            gains[static_cast<std::size_t>(count)] = detune.PathGain(path, v);
            ++count;
        }
        // Seven sounding voices make one group of four, k = 0 to 3, and three single passes for k
        // = 4 to 6.
        int k = 0;
        for (; k + 4 <= count; k += 4)
            AddScaledFour(voices.data() + k, gains.data() + k, mono);
        for (; k < count; ++k)
            AddScaled(voices[static_cast<std::size_t>(k)], gains[static_cast<std::size_t>(k)], mono);
    }

    float scale = 1.0f;
    if (s.resonatorOn)
    {
        ResonatorBank& bank = m.resonators[static_cast<std::size_t>(path)];
        m.Notify(ModuleId::ResonatorBank, path, ModuleOperation::Process);
        bank.SetBlock(mono, kB);
        for (int band = 0; band < ResonatorBank::kBands; ++band)
            if (bank.IsBandEnabled(band))
                bank.ProcessBand(band);
        // The doubling goes into the gain targets instead of the samples, so switching the bank
        // glides with the pan smoothing. At pan 0.5 both targets move from 0.5 to 1.
        scale = 2.0f;
    }

    // Right gain x, left gain 1 - x, each approaching its target per sample.
    const float targetLeft = (1.0f - s.pan) * scale;
    const float targetRight = s.pan * scale;
    const float c = mPanCoefficient;
    float gainLeft = buffers.gains[0];
    float gainRight = buffers.gains[1];
    // Exact equality is reached because the end of the previous block snaps gains that are close
    // enough onto their targets.
    if (gainLeft == targetLeft && gainRight == targetRight)
    {
        // Settled gains stay where they are: the recursion is left out.
        for (int i = 0; i < kB; ++i)
        {
            left[i] = gainLeft * mono[i];
            right[i] = gainRight * mono[i];
        }
    }
    else
    {
        for (int i = 0; i < kB; ++i)
        {
            gainLeft += (targetLeft - gainLeft) * c;
            gainRight += (targetRight - gainRight) * c;
            left[i] = gainLeft * mono[i];
            right[i] = gainRight * mono[i];
        }
    }
    // The recursion by itself only creeps towards its target. Without this snap the cheaper loop
    // above might not be taken for a long time after a pan change.
    buffers.gains[0] = std::fabs(targetLeft - gainLeft) < kPanSettled ? targetLeft : gainLeft;
    buffers.gains[1] = std::fabs(targetRight - gainRight) < kPanSettled ? targetRight : gainRight;

    // Both effects get the mono signal from before the pan as well as the panned pair. The choice
    // between them is global, so the two paths cannot run different ones, though each path has its
    // own on switch.
    if (s.effectSlotOn)
    {
        if (mState.chorusSelected)
            Run(ModuleId::Chorus, path,
                [&] { m.choruses[static_cast<std::size_t>(path)].Process(mono, left, right, kB); });
        else
            Run(ModuleId::Phaser, path,
                [&] { m.phasers[static_cast<std::size_t>(path)].Process(mono, left, right, kB); });
    }
    // Runs in place with the same buffers as input and output. Coming last, it also repeats what
    // the chorus or phaser added.
    if (s.delayOn)
        Run(ModuleId::StereoDelay, path,
            [&] { m.delays[static_cast<std::size_t>(path)].Process(left, right, left, right, kB); });
}

// Codes with one number per instance are resolved here, and the offset within the run is the
// instance: with filter settings at 17 to 20, code 18 means filter 1. The first matching run wins,
// so runs must not overlap. Whatever matches none goes to DispatchCoreCode, where the message
// itself names the instance if one is needed.
void SynthEngine::Dispatch(const EngineMessage& message) noexcept
{
    const std::int32_t code = message.code;
    int n = -1;
    if ((n = InRun(code, EngineCode::kEnvelope, kEnvelopes)) >= 0)
        DispatchEnvelope(n, message);
    else if ((n = InRun(code, EngineCode::kFilterSettings, SynthCoreState::kFilters)) >= 0)
        DispatchFilter(n, message);
    else if ((n = InRun(code, EngineCode::kFilterAmounts, SynthCoreState::kFilters)) >= 0)
        DispatchFilterAmounts(n, message);
    else if ((n = InRun(code, EngineCode::kFilterRow, kUserFilters)) >= 0)
        mState.filters[static_cast<std::size_t>(n)].sequencerRow = message.i[0];
    else if ((n = InRun(code, EngineCode::kFollower, 4)) >= 0)
        mModules.Update(ModuleId::EnvelopeFollower, n, EnvelopeFollower::kCodeSettings, message);
    else if ((n = InRun(code, EngineCode::kSampleHold, 2)) >= 0)
        mModules.Update(ModuleId::SampleHold, n, SampleHold::kCodeSettings, message);
    else if ((n = InRun(code, EngineCode::kLfo, 2)) >= 0)
        mModules.Update(ModuleId::Lfo, n, Lfo::kCodeSettings, message);
    else if ((n = InRun(code, EngineCode::kAmplifierAm, kPaths)) >= 0)
        mModules.Update(ModuleId::OutputAmp, n, OutputAmp::kCodeAmAmount, message);
    else if ((n = InRun(code, EngineCode::kAmplifierVolume, kPaths)) >= 0)
        DispatchVolume(n, message);
    else if ((n = InRun(code, EngineCode::kResonatorBand, kPaths)) >= 0)
    {
        mModules.SetResonatorBand(n, message.index, message.f[ResonatorBandSlots::kRawQuality],
                                  message.f[ResonatorBandSlots::kGainDb]);
        // Every band message carries the switch for the whole bank, so the latest one decides
        // whether the path's resonators run.
        mState.paths[static_cast<std::size_t>(n)].resonatorOn = message.i[ResonatorBandSlots::kBankOn] != 0;
    }
    else if ((n = InRun(code, EngineCode::kChorus, kPaths)) >= 0)
        mModules.Update(ModuleId::Chorus, n, code, message);
    else if ((n = InRun(code, EngineCode::kPhaser, kPaths)) >= 0)
        mModules.Update(ModuleId::Phaser, n, code, message);
    else if ((n = InRun(code, EngineCode::kEffectSlot, kPaths)) >= 0)
        mState.paths[static_cast<std::size_t>(n)].effectSlotOn = message.i[0] != 0;
    else if ((n = InRun(code, EngineCode::kPan, kPaths)) >= 0)
        mState.paths[static_cast<std::size_t>(n)].pan = message.f[0];
    else
        DispatchCoreCode(message);
}

// Handles codes that stand alone. Some cases pass one message to a module under two or three
// module codes, because it carries the slots of several settings; dropping one of those calls
// would leave that part of the module at its old values.
void SynthEngine::DispatchCoreCode(const EngineMessage& message) noexcept
{
    switch (message.code)
    {
    case EngineCode::kOscillatorSettings:
        DispatchOscillator(message.instance, message);
        break;
    case EngineCode::kOscillatorFm:
        mModules.Update(ModuleId::Oscillator, message.instance, Oscillator::kCodeFmAmounts, message);
        break;
    case EngineCode::kOscillatorPwm:
        mModules.Update(ModuleId::Oscillator, message.instance, Oscillator::kCodePwmAmounts, message);
        break;
    case EngineCode::kOscillatorRow:
        DispatchOscillatorRow(message.instance, message);
        break;
    case EngineCode::kMixerGain:
        mModules.Update(ModuleId::SuperMixer, 0, SuperMixer::kCodeGain, message);
        break;
    case EngineCode::kMixerAm:
        mModules.Update(ModuleId::SuperMixer, 0, SuperMixer::kCodeAmAmount, message);
        break;
    case EngineCode::kMixerLink:
        mModules.Update(ModuleId::SuperMixer, 0, SuperMixer::kCodeLink, message);
        break;
    case EngineCode::kPolyphony:
    case EngineCode::kVoiceCount:
        DispatchPolyphony(message);
        break;
    case EngineCode::kTriggerDelay:
        mModules.Update(ModuleId::TriggerDelay, 0, TriggerDelay::kCodeSettings, message);
        break;
    case EngineCode::kNoise:
        mModules.Update(ModuleId::NoiseSource, 0, NoiseSource::kCodeFrequencies, message);
        break;
    case EngineCode::kStereoDelayPath1:
        DispatchStereoDelay(0, message);
        break;
    case EngineCode::kStereoDelayPath2:
        DispatchStereoDelay(1, message);
        break;
    case EngineCode::kSequencerStep:
        mModules.Update(ModuleId::StepSequencer, 0, StepSequencer::kCodeStep, message);
        break;
    case EngineCode::kSequencerClock:
        mModules.Update(ModuleId::StepSequencer, 0, StepSequencer::kCodeClock, message);
        break;
    case EngineCode::kSequencerStart:
        mModules.Update(ModuleId::StepSequencer, 0, StepSequencer::kCodeStart, message);
        break;
    case EngineCode::kSequencerStop:
        mModules.Update(ModuleId::StepSequencer, 0, StepSequencer::kCodeStop, message);
        break;
    case EngineCode::kSequencerSetStep:
        mModules.Update(ModuleId::StepSequencer, 0, StepSequencer::kCodeSetStep, message);
        break;
    case EngineCode::kSequencerSetRow:
        mModules.Update(ModuleId::StepSequencer, 0, StepSequencer::kCodeSetRow, message);
        break;
    case EngineCode::kHoldPedal:
    {
        const bool pressed = message.i[0] != 0;
        // Forwards changes only: a controller that repeats "pressed" reaches the voice control
        // once.
        if (pressed != mState.holdPedal)
        {
            mState.holdPedal = pressed;
            mVoices.SetHoldPedal(pressed);
        }
        break;
    }
    case EngineCode::kRingModulator:
        mModules.Update(ModuleId::RingModulator, 0, RingModulator::kCodeSettings, message);
        mModules.Update(ModuleId::RingModulator, 0, RingModulator::kCodeFmAmount, message);
        mModules.Update(ModuleId::RingModulator, 0, RingModulator::kCodeDepthAmount, message);
        break;
    case EngineCode::kVoiceDetune:
        mState.detuneAmount = message.f[0];
        mVoices.SetVoiceDetune(message.f[0]);
        break;
    case EngineCode::kDrift:
        DispatchDrift(message);
        break;
    case EngineCode::kFormantBand:
        mModules.Update(ModuleId::FormantFilter, 0, FormantFilter::kCodeFormant, message);
        mModules.Update(ModuleId::FormantFilter, 0, FormantFilter::kCodeFormantAmounts, message);
        break;
    case EngineCode::kFormantVowel:
        mModules.Update(ModuleId::FormantFilter, 0, FormantFilter::kCodeVowel, message);
        break;
    case EngineCode::kFrequencyShifter:
        mModules.Update(ModuleId::FrequencyShifter, 0, FrequencyShifter::kCodeSettings, message);
        mModules.Update(ModuleId::FrequencyShifter, 0, FrequencyShifter::kCodeAmounts, message);
        break;
    case EngineCode::kEffectSelect:
        mState.chorusSelected = message.i[0] != 0;
        break;
    case EngineCode::kFilterBender:
        mState.filterBender = message.f[0];
        break;
    case EngineCode::kPitchBend:
        mState.pitchBend = message.f[0];
        for (SynthCoreState::Oscillator& oscillator : mState.oscillators)
            oscillator.bendFactor = message.f[0];
        // enginePitchFactor is a stored product, so both cases that change a factor must rebuild
        // it. The filters read the product, while the oscillators multiply their own bend factor
        // by the master tune, so a bend has to be written to both places.
        mState.enginePitchFactor = mState.pitchBend * mState.masterTune;
        break;
    case EngineCode::kMasterTune:
        mState.masterTune = message.f[0];
        mState.enginePitchFactor = mState.pitchBend * mState.masterTune;
        break;
    case EngineCode::kKeyFollower:
        // The index comes straight from the message and would reach outside the array, so any
        // other value is ignored.
        if (message.index >= 0 && message.index < SynthCoreState::kKeyFollowers)
        {
            SynthCoreState::KeyFollower& follower = mState.keyFollowers[static_cast<std::size_t>(message.index)];
            follower.slope = message.f[KeyFollowerSlots::kSlope];
            follower.step = message.i[KeyFollowerSlots::kStep] != 0;
        }
        break;
    case EngineCode::kAllSoundsOff:
        // The voices release the pedal with everything else; no effect tail
        // survives either.
        mState.holdPedal = false;
        mVoices.AllSoundsOff();
        Reset();
        mModules.ClearEffectLines();
        break;
    case EngineCode::kAllNotesOff:
        // The releases run their course; the pedal keeps what it holds.
        mVoices.AllNotesOff();
        break;
    default: // the sample rate (26) and unknown codes belong to no module
        break;
    }
}

// A message for envelope 5 causes one update. One for envelope 1 causes nine: its own settings,
// then the hold for all eight. Both VCA envelopes write that shared hold, so the later message
// wins.
void SynthEngine::DispatchEnvelope(int envelope, const EngineMessage& message) noexcept
{
    mModules.Update(ModuleId::Envelope, envelope, Envelope::kCodeSettings, message);
    // Each VCA envelope's hold applies to all eight envelopes.
    if (envelope < kVcaEnvelopes)
        for (int e = 0; e < kEnvelopes; ++e)
            mModules.Update(ModuleId::Envelope, e, Envelope::kCodeHold, message);
}

// Tuning, width, follower and sync mode are just stored; RefreshOscillator sends them with the
// next block in which the oscillator is active. LFO range and free running also go to the module
// at once, each in a message of its own.
void SynthEngine::DispatchOscillator(int oscillator, const EngineMessage& message) noexcept
{
    using S = OscillatorSettingsSlots;
    // The instance is taken from the message, not from a code run, so nothing has checked its
    // range before this point.
    if (oscillator < 0 || oscillator >= SynthCoreState::kOscillators)
        return;
    SynthCoreState::Oscillator& state = mState.oscillators[static_cast<std::size_t>(oscillator)];
    state.tuneFactor = message.f[S::kTuneFactor];
    state.fineRatio = message.f[S::kFineRatio];
    state.width = message.f[S::kWidth];
    state.lfoRange = message.i[S::kLfoRange];
    state.freeRunning = message.i[S::kFreeRunning];
    state.follower = message.i[S::kFollower];
    state.syncMode = message.i[S::kSyncMode];

    EngineMessage update;
    update.i[0] = state.lfoRange;
    mModules.Update(ModuleId::Oscillator, oscillator, Oscillator::kCodeLfoRange, update);
    update.i[0] = state.freeRunning;
    mModules.Update(ModuleId::Oscillator, oscillator, Oscillator::kCodeFreeRunning, update);
}

void SynthEngine::DispatchOscillatorRow(int oscillator, const EngineMessage& message) noexcept
{
    if (oscillator < 0 || oscillator >= SynthCoreState::kOscillators)
        return;
    std::int32_t& row = mState.oscillators[static_cast<std::size_t>(oscillator)].sequencerRow;
    // Only a move between no row and some row changes the user count. Going from row 1 to row 3 or
    // repeating a row leaves it alone; counting each message would make the count drift upwards
    // and never return to 0.
    const bool wasUser = row != 0;
    row = message.i[0];
    const bool isUser = row != 0;
    if (isUser && !wasUser)
    {
        ++mState.sequencerUsers;
        mModules.AddSequencerUser();
    }
    else if (wasUser && !isUser)
    {
        --mState.sequencerUsers;
        mModules.ReleaseSequencerUser();
    }
}

// Stores without telling the module: the values reach it through RefreshFilter, with the cutoff
// gliding to its new target. The index came out of InRun and is in range.
void SynthEngine::DispatchFilter(int filter, const EngineMessage& message) noexcept
{
    using S = FilterSettingsSlots;
    SynthCoreState::Filter& block = mState.filters[static_cast<std::size_t>(filter)];
    block.cutoffTarget = message.f[S::kCutoffHz];
    block.q = message.f[S::kQ];
    block.rawResonance = message.f[S::kRawResonance];
    block.gainDb = message.f[S::kGainDb];
    block.type = message.i[S::kType];
    block.keyFollow = message.i[S::kKeyFollow];
}

void SynthEngine::DispatchFilterAmounts(int filter, const EngineMessage& message) noexcept
{
    SynthCoreState::Filter& block = mState.filters[static_cast<std::size_t>(filter)];
    // Takes as many leading float slots as the block has amounts, which is five.
    std::copy(message.f, message.f + block.amounts.size(), block.amounts.begin());
    mModules.Update(ModuleId::MultimodeFilter, filter, MultimodeFilter::kCodeAmounts, message);
}

void SynthEngine::DispatchPolyphony(const EngineMessage& message) noexcept
{
    mState.polyphonyMode = message.i[PolyphonySlots::kMode];
    mState.chosenVoices = message.i[PolyphonySlots::kVoices];
    // Mono overrides the chosen number without losing it: mode 0 with 8 chosen voices gives 1, and
    // a later message with mode 2 and 8 gives 8 again.
    mState.voices = mState.polyphonyMode == 0 ? 1 : mState.chosenVoices;
    mVoices.SetPolyphony(mState.voices);

    // Modes 0 and 1 run every voice in range; mode 2 only the sounding ones.
    const bool runAll = mState.polyphonyMode != 2;
    UpdateAll(ModuleId::MultimodeFilter, SynthCoreState::kFilters,
              runAll ? MultimodeFilter::kCodePolyOn : MultimodeFilter::kCodePolyOff);
    UpdateAll(ModuleId::Oscillator, SynthCoreState::kOscillators,
              runAll ? Oscillator::kCodeRunAllVoices : Oscillator::kCodeRunSoundingVoices);
    UpdateAll(ModuleId::SuperMixer, 1, runAll ? SuperMixer::kCodeRunAllVoices : SuperMixer::kCodeRunSoundingVoices);
    UpdateAll(ModuleId::OutputAmp, kPaths, runAll ? OutputAmp::kCodeRunAllVoices : OutputAmp::kCodeRunSoundingVoices);
}

// The one message holds both the volume and the clip settings, so it is sent under each code. The
// level is also noted in the path's state.
void SynthEngine::DispatchVolume(int path, const EngineMessage& message) noexcept
{
    mState.paths[static_cast<std::size_t>(path)].volumeDb = message.f[VolumeSlots::kVolumeDb];
    mModules.Update(ModuleId::OutputAmp, path, OutputAmp::kCodeVolume, message);
    mModules.Update(ModuleId::OutputAmp, path, OutputAmp::kCodeClip, message);
}

void SynthEngine::DispatchStereoDelay(int path, const EngineMessage& message) noexcept
{
    SynthCoreState::Path& state = mState.paths[static_cast<std::size_t>(path)];
    state.delayOn = message.i[kStereoDelayOn] != 0;
    // The state keeps the dry level as a linear factor, where 0 dB is 1. The module receives the
    // message unchanged, under the engine's code and not one of its own.
    state.delayDry = ParameterCurves::DecibelToLinear(message.f[StereoDelay::kDryDb]);
    mModules.Update(ModuleId::StereoDelay, path, message.code, message);
}

void SynthEngine::DispatchDrift(const EngineMessage& message) noexcept
{
    mState.driftSmoothing = kDriftSmoothing;
    // The amount is scaled by ten, so 0.5 gives a depth of 5. The smoothing is constant, and every
    // drift message sends it along to the first three filters and all nine oscillators.
    mState.driftDepth = 10.0f * message.f[0];

    EngineMessage drift;
    drift.f[0] = mState.driftSmoothing;
    drift.f[1] = mState.driftDepth;
    for (int f = 0; f < kUserFilters; ++f)
        mModules.Update(ModuleId::MultimodeFilter, f, MultimodeFilter::kCodeDrift, drift);
    for (int o = 0; o < SynthCoreState::kOscillators; ++o)
        mModules.Update(ModuleId::Oscillator, o, Oscillator::kCodeDrift, drift);
}

// The message stays at its defaults, so this suits codes whose meaning lies in the code alone,
// such as the run-all-voices switches. It reaches instances 0 to instances - 1.
void SynthEngine::UpdateAll(ModuleId module, int instances, int code) noexcept
{
    const EngineMessage message;
    for (int instance = 0; instance < instances; ++instance)
        mModules.Update(module, instance, code, message);
}

} // namespace Corvane::Processor
