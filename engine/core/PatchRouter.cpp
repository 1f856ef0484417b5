/*
 * Turns cable numbers into pointer bindings between module outputs and module inputs. The
 * constructor fills a source table and a destination table; after that SetCable and Connect look
 * numbers up, detach the old source and attach the new one. Attach and Detach keep the input's
 * voice pointers, mBound and the reader counts in step, and CountReader spreads each count over
 * all the places that need it. mSelected holds what was asked for and mBound what took effect, so
 * they differ after a refused connection. The tables point into the modules and keyboard gates
 * passed in, which must outlive the router.
 */
#include "engine/core/PatchRouter.h"

namespace Corvane::Processor
{

namespace S = CableSource;
namespace D = CableDestination;

PatchRouter::PatchRouter(SynthModules& modules, const KeyboardGates& keyboard) : mModules(modules)
{
    // Connect compares against mSelected and Detach against mBound, so both start at kNone. Any
    // other value in mBound would make the first Detach look for voices to unbind.
    mSelected.fill(static_cast<std::int16_t>(S::kNone));
    mBound.fill(static_cast<std::int16_t>(S::kNone));
    BuildSources(keyboard);
    BuildDestinations();
}

// portOf is called once per voice slot and the address of what it returns is kept, so it has to
// return a reference to lasting storage, not a temporary. instance and output matter only together
// with a count other than None: CountReader uses them to find the module's own counter. number
// indexes the table unchecked.
template <typename PortOf>
void PatchRouter::AddSource(int number, PortKind kind, OutputGroupFlags* flags, PortOf&& portOf, ReaderCount count,
                            int instance, int output)
{
    Source& source = mSources[static_cast<std::size_t>(number)];
    source.known = true;
    source.kind = kind;
    source.flags = flags;
    source.count = count;
    source.instance = instance;
    source.output = output;
    for (int v = 0; v < kVoiceSlots; ++v)
        source.ports[static_cast<std::size_t>(v)] = &portOf(v);
}

// Numbers that are not added here keep a null input, and that null is how Input() recognises a
// reserved destination. An amplifier of 0 or 1 makes Attach and Detach couple that amplifier's
// envelope; -1 leaves them out of it.
void PatchRouter::AddDestination(int number, CableInput& input, int amplifier)
{
    mDestinations[static_cast<std::size_t>(number)] = {&input, amplifier};
}

// A source number is a base plus stride times instance plus output: output o of oscillator 2 lands
// at kOscillator + 2 * kOscillatorOutputs + o. The lambdas capture loop variables by reference,
// which holds because AddSource has finished with them before it returns.
void PatchRouter::BuildSources(const KeyboardGates& keyboard)
{
    SynthModules& m = mModules;
    for (int k = 0; k < 9; ++k)
    {
        Oscillator& osc = m.oscillators[k];
        // Walks the enumerators by cast, so those from kRamp to kSyncEvents have to stay
        // consecutive. The gate output is left to its own number range below.
        for (int o = Oscillator::kRamp; o <= Oscillator::kSyncEvents; ++o)
        {
            const auto output = static_cast<Oscillator::Output>(o);
            AddSource(S::kOscillator + S::kOscillatorOutputs * k + o,
                      output == Oscillator::kSyncEvents ? PortKind::SyncEvents : PortKind::Signal, &osc.Flags(),
                      [&](int v) -> const ModuleVoiceState& { return osc.Port(output, v); },
                      ReaderCount::OscillatorVoice, k, o);
        }
        AddSource(S::kOscillatorGate + k, PortKind::Gate, &osc.Flags(),
                  [&](int v) -> const ModuleVoiceState& { return osc.Port(Oscillator::kGate, v); },
                  ReaderCount::OscillatorVoice, k, Oscillator::kGate);
    }
    // Filters and envelopes pass no ReaderCount, so their readers are counted on the module's
    // flags and in mReaders, with no count per output.
    for (int n = 0; n < 3; ++n)
    {
        MultimodeFilter& filter = m.filters[n];
        AddSource(S::kFilter + n, PortKind::Signal, &filter.Flags(),
                  [&](int v) -> const ModuleVoiceState& { return filter.Output(v); });
    }
    for (int e = 0; e < 8; ++e)
    {
        Envelope& envelope = m.envelopes[e];
        AddSource(S::kEnvelope + e, PortKind::Signal, &envelope.Flags(),
                  [&](int v) -> const ModuleVoiceState& { return envelope.Output(v); });
    }
    // The mixer has flags for each channel, so a cable from one channel counts as a reader of that
    // channel alone.
    for (int c = 0; c < SuperMixer::kChannels; ++c)
        AddSource(S::kMixer + c, PortKind::Signal, &m.mixer.Flags(c),
                  [&](int v) -> const ModuleVoiceState& { return m.mixer.Output(c, v); });
    // The core computes its keyboard gates every block: no flags to raise.
    AddSource(S::kKeyboardGate, PortKind::Gate, nullptr,
              [&](int v) -> const ModuleVoiceState& { return keyboard.Port(v); });
    for (int o = 0; o < NoiseSource::kOutputCount; ++o)
    {
        const auto output = static_cast<NoiseSource::Output>(o);
        AddSource(S::kNoise + o, PortKind::Signal, &m.noise.Flags(),
                  [&](int v) -> const ModuleVoiceState& { return m.noise.Port(output, v); }, ReaderCount::Noise, 0, o);
    }
    for (int l = 0; l < 2; ++l)
    {
        Lfo& lfo = m.lfos[l];
        for (int o = 0; o < Lfo::kSignalOutputCount; ++o)
        {
            const auto output = static_cast<Lfo::Output>(o);
            AddSource(S::kLfo + S::kLfoOutputs * l + o, PortKind::Signal, &lfo.Flags(),
                      [&](int v) -> const ModuleVoiceState& { return lfo.Port(output, v); }, ReaderCount::Lfo, l, o);
        }
        AddSource(S::kLfoGate + l, PortKind::Gate, &lfo.Flags(),
                  [&](int v) -> const ModuleVoiceState& { return lfo.Port(Lfo::kGate, v); }, ReaderCount::Lfo, l,
                  Lfo::kGate);
    }
    for (int o = 0; o < StepSequencer::kOutputCount; ++o)
    {
        const auto output = static_cast<StepSequencer::Output>(o);
        // The kind follows from enum order: outputs declared before kClockGate are signals, and
        // kClockGate and those after it are gates. An output inserted on the wrong side would be
        // offered to inputs as the wrong kind.
        AddSource(S::kSequencer + o, o < StepSequencer::kClockGate ? PortKind::Signal : PortKind::Gate,
                  &m.sequencer.Flags(), [&](int v) -> const ModuleVoiceState& { return m.sequencer.Port(output, v); });
    }
    AddSource(S::kFormant, PortKind::Signal, &m.formant.Flags(),
              [&](int v) -> const ModuleVoiceState& { return m.formant.Output(v); });
    AddSource(S::kRingModulator, PortKind::Signal, &m.ringModulator.Flags(),
              [&](int v) -> const ModuleVoiceState& { return m.ringModulator.Output(v); });
    for (int o = 0; o < FrequencyShifter::kOutputCount; ++o)
    {
        const auto output = static_cast<FrequencyShifter::Output>(o);
        AddSource(S::kShifter + o, PortKind::Signal, &m.shifter.Flags(),
                  [&](int v) -> const ModuleVoiceState& { return m.shifter.Port(output, v); }, ReaderCount::Shifter, 0,
                  o);
    }
    for (int o = 0; o < TriggerDelay::kOutputCount; ++o)
    {
        const auto output = static_cast<TriggerDelay::Output>(o);
        AddSource(S::kTriggerDelay + o, PortKind::Gate, &m.triggerDelay.Flags(),
                  [&](int v) -> const ModuleVoiceState& { return m.triggerDelay.Port(output, v); });
    }
    for (int n = 0; n < 4; ++n)
    {
        EnvelopeFollower& follower = m.followers[n];
        for (int o = 0; o < EnvelopeFollower::kOutputCount; ++o)
        {
            const auto output = static_cast<EnvelopeFollower::Output>(o);
            // The stride is the module's own output count, so follower n starts at kFollower + n *
            // kOutputCount. Its kFollower output is a signal and its other outputs are gates.
            AddSource(S::kFollower + EnvelopeFollower::kOutputCount * n + o,
                      output == EnvelopeFollower::kFollower ? PortKind::Signal : PortKind::Gate, &follower.Flags(),
                      [&](int v) -> const ModuleVoiceState& { return follower.Port(output, v); },
                      ReaderCount::Follower, n, o);
        }
    }
    for (int n = 0; n < 2; ++n)
    {
        SampleHold& sampleHold = m.sampleHolds[n];
        AddSource(S::kSampleHold + n, PortKind::Signal, &sampleHold.Flags(),
                  [&](int v) -> const ModuleVoiceState& { return sampleHold.Output(v); });
    }
}

// Input numbers follow the declaration order of each module's Input enum. Reordering an enum or
// inserting into it changes which input a given cable number reaches.
void PatchRouter::BuildDestinations()
{
    SynthModules& m = mModules;
    // The stride comes from the cable numbers while the loop runs to the module's input count. The
    // stride must be at least that count, or one oscillator's last inputs would overwrite the next
    // one's first.
    for (int k = 0; k < 9; ++k)
        for (int i = 0; i < Oscillator::kInputCount; ++i)
            AddDestination(D::kOscillator + D::kOscillatorInputs * k + i,
                           m.oscillators[k].InputBinding(static_cast<Oscillator::Input>(i)));
    // The fourth filter has no cable numbers.
    for (int n = 0; n < 3; ++n)
        for (int i = 0; i < MultimodeFilter::kInputCount; ++i)
            AddDestination(D::kFilter + D::kFilterInputs * n + i,
                           m.filters[n].InputBinding(static_cast<MultimodeFilter::Input>(i)));
    for (int c = 0; c < SuperMixer::kChannels; ++c)
    {
        AddDestination(D::kMixer + c, m.mixer.InputBinding(c));
        AddDestination(D::kMixerAm + c, m.mixer.AmInputBinding(c));
    }
    for (int a = 0; a < 2; ++a)
    {
        // The audio input alone carries the amplifier index, so patching the AM input neither
        // binds the VCA envelope nor counts a reader on the amplifier.
        AddDestination(D::kAmplifier + a, m.amplifiers[a].InputBinding(OutputAmp::kAudio), a);
        AddDestination(D::kAmplifierAm + a, m.amplifiers[a].InputBinding(OutputAmp::kAm));
    }
    for (int e = 0; e < 8; ++e)
        AddDestination(D::kEnvelopeTrigger + e, m.envelopes[e].TriggerInput());
    for (int i = 0; i < TriggerDelay::kInputCount; ++i)
        AddDestination(D::kTriggerDelay + i, m.triggerDelay.InputBinding(static_cast<TriggerDelay::Input>(i)));
    for (int i = 0; i < NoiseSource::kInputCount; ++i)
        AddDestination(D::kNoise + i, m.noise.InputBinding(static_cast<NoiseSource::Input>(i)));
    for (int l = 0; l < 2; ++l)
        for (int i = 0; i < Lfo::kInputCount; ++i)
            AddDestination(D::kLfo + Lfo::kInputCount * l + i, m.lfos[l].InputBinding(static_cast<Lfo::Input>(i)));
    for (int i = 0; i < StepSequencer::kInputCount; ++i)
        AddDestination(D::kSequencer + i, m.sequencer.InputBinding(static_cast<StepSequencer::Input>(i)));
    for (int n = 0; n < 4; ++n)
        for (int i = 0; i < EnvelopeFollower::kInputCount; ++i)
            AddDestination(D::kFollower + EnvelopeFollower::kInputCount * n + i,
                           m.followers[n].InputBinding(static_cast<EnvelopeFollower::Input>(i)));
    for (int n = 0; n < 2; ++n)
        for (int i = 0; i < SampleHold::kInputCount; ++i)
            AddDestination(D::kSampleHold + SampleHold::kInputCount * n + i,
                           m.sampleHolds[n].InputBinding(static_cast<SampleHold::Input>(i)));
    for (int i = 0; i < FormantFilter::kInputCount; ++i)
        AddDestination(D::kFormant + i, m.formant.InputBinding(static_cast<FormantFilter::Input>(i)));
    for (int i = 0; i < FrequencyShifter::kInputCount; ++i)
        AddDestination(D::kShifter + i, m.shifter.InputBinding(static_cast<FrequencyShifter::Input>(i)));
    for (int i = 0; i < RingModulator::kInputCount; ++i)
        AddDestination(D::kRingModulator + i, m.ringModulator.InputBinding(static_cast<RingModulator::Input>(i)));
}

// Neither number is checked here: Connect ignores a destination without an input and treats an
// unknown source as no source.
void PatchRouter::SetCable(std::uint32_t parameter, float value) noexcept
{
    Connect(CableDestinationOf(parameter), CableSourceOf(value));
}

void PatchRouter::Connect(int destination, int source) noexcept
{
    if (Input(destination) == nullptr)
        return;
    std::int16_t& selected = mSelected[static_cast<std::size_t>(destination)];
    // Compares with the source asked for, not the bound one, so repeating a source whose kind the
    // input refuses does no work either.
    if (selected == source)
        return;
    // The old source has to go first: Detach finds it through mBound, and Attach would overwrite
    // that entry, leaving the old source's reader counts raised with nothing left to lower them.
    Detach(destination);
    // An unknown number is stored as kNone. With source 5 bound, a reserved number detaches 5,
    // selects kNone, and Attach then returns at its first check, so the input ends up unbound.
    selected = static_cast<std::int16_t>(IsKnownSource(source) ? source : S::kNone);
    Attach(destination, source);
}

int PatchRouter::SelectedSource(int destination) const
{
    return Input(destination) != nullptr ? mSelected[static_cast<std::size_t>(destination)] : S::kNone;
}

int PatchRouter::BoundSource(int destination) const
{
    return Input(destination) != nullptr ? mBound[static_cast<std::size_t>(destination)] : S::kNone;
}

const CableInput* PatchRouter::Input(int destination) const
{
    if (destination < 0 || destination >= D::kCount)
        return nullptr;
    return mDestinations[static_cast<std::size_t>(destination)].input;
}

bool PatchRouter::IsKnownSource(int source) const
{
    return source >= 0 && source < S::kCount && mSources[static_cast<std::size_t>(source)].known;
}

// An unknown source also reports Signal, so a caller that must tell the two apart has to ask
// IsKnownSource.
PortKind PatchRouter::SourceKind(int source) const
{
    return IsKnownSource(source) ? mSources[static_cast<std::size_t>(source)].kind : PortKind::Signal;
}

const ModuleVoiceState* PatchRouter::SourcePort(int source, int voice) const
{
    if (!IsKnownSource(source) || voice < 0 || voice >= kVoiceSlots)
        return nullptr;
    return mSources[static_cast<std::size_t>(source)].ports[static_cast<std::size_t>(voice)];
}

// Counts voices, not cables: a source bound to one input on all 32 voices gives 32, and to two
// inputs 64. A number out of range gives 0.
int PatchRouter::Readers(int source) const
{
    return source >= 0 && source < S::kCount ? mReaders[static_cast<std::size_t>(source)] : 0;
}

// Expects a destination with an input and nothing bound to it; Connect ensures both by checking
// Input() and calling Detach first. An early return leaves mBound at kNone, so the next Detach has
// nothing to undo.
void PatchRouter::Attach(int destination, int source) noexcept
{
    if (!IsKnownSource(source))
        return;
    const Source& from = mSources[static_cast<std::size_t>(source)];
    Destination& to = mDestinations[static_cast<std::size_t>(destination)];
    // A port of a kind the input refuses (a gate or sync port without
    // samples into a signal input) would be read through a null pointer.
    if ((to.input->AcceptedKinds() & PortKindBit(from.kind)) == 0)
        return;
    bool any = false;
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        // A reader is counted only where Bind succeeds, because Detach counts down just the voices
        // that are bound. Counting a refused voice would keep the source's module marked as read
        // after the cable is gone.
        if (to.input->Bind(v, from.ports[static_cast<std::size_t>(v)]))
        {
            CountReader(source, v, true);
            any = true;
        }
    }
    if (!any)
        return;
    mBound[static_cast<std::size_t>(destination)] = static_cast<std::int16_t>(source);
    if (to.amplifier >= 0)
        CoupleEnvelope(to.amplifier, true);
}

void PatchRouter::Detach(int destination) noexcept
{
    // bound is a reference into the table and names the source whose counts must fall, so it is
    // reset to kNone only after the voice loop has used it.
    std::int16_t& bound = mBound[static_cast<std::size_t>(destination)];
    if (bound == S::kNone)
        return;
    Destination& to = mDestinations[static_cast<std::size_t>(destination)];
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        if (to.input->IsBound(v))
        {
            to.input->Unbind(v);
            CountReader(bound, v, false);
        }
    }
    if (to.amplifier >= 0)
        CoupleEnvelope(to.amplifier, false);
    bound = static_cast<std::int16_t>(S::kNone);
}

// Moves up to three counts by one for a single voice: mReaders, the module's activity flags and,
// where there is one, the count per output. Attach and Detach must call it in matching pairs for
// the same source and voice, or a module stays on unread or stops while still read.
void PatchRouter::CountReader(int source, int voice, bool add) noexcept
{
    Source& from = mSources[static_cast<std::size_t>(source)];
    mReaders[static_cast<std::size_t>(source)] += add ? 1 : -1;
    // The keyboard gate is registered without flags, so its readers show up in mReaders alone.
    if (from.flags != nullptr)
    {
        if (add)
            from.flags->AddReader();
        else
            from.flags->RemoveReader();
    }
    SynthModules& m = mModules;
    // Only the oscillators count by voice. The other modules ignore which voice it was, so an LFO
    // output bound on 32 voices has its count raised by 32.
    switch (from.count)
    {
    case ReaderCount::None:
        break;
    case ReaderCount::OscillatorVoice:
    {
        const auto output = static_cast<Oscillator::Output>(from.output);
        Oscillator& osc = m.oscillators[static_cast<std::size_t>(from.instance)];
        add ? osc.AddOutputReader(output, voice) : osc.RemoveOutputReader(output, voice);
        break;
    }
    case ReaderCount::Lfo:
    {
        const auto output = static_cast<Lfo::Output>(from.output);
        Lfo& lfo = m.lfos[static_cast<std::size_t>(from.instance)];
        add ? lfo.AddOutputReader(output) : lfo.RemoveOutputReader(output);
        break;
    }
    case ReaderCount::Noise:
    {
        const auto output = static_cast<NoiseSource::Output>(from.output);
        add ? m.noise.AddOutputReader(output) : m.noise.RemoveOutputReader(output);
        break;
    }
    case ReaderCount::Follower:
    {
        const auto output = static_cast<EnvelopeFollower::Output>(from.output);
        EnvelopeFollower& follower = m.followers[static_cast<std::size_t>(from.instance)];
        add ? follower.AddOutputReader(output) : follower.RemoveOutputReader(output);
        break;
    }
    case ReaderCount::Shifter:
    {
        const auto output = static_cast<FrequencyShifter::Output>(from.output);
        add ? m.shifter.AddOutputReader(output) : m.shifter.RemoveOutputReader(output);
        break;
    }
    }
}

// Amplifier 0 pairs with envelope 0 and amplifier 1 with envelope 1. Amplifiers have no source
// numbers, so no cable counts readers on them; the counts raised here do that, and RenderPath
// mixes no voices from an amplifier whose flags are inactive.
void PatchRouter::CoupleEnvelope(int amplifier, bool attach) noexcept
{
    OutputAmp& amp = mModules.amplifiers[static_cast<std::size_t>(amplifier)];
    Envelope& envelope = mModules.envelopes[static_cast<std::size_t>(amplifier)];
    CableInput& input = amp.InputBinding(OutputAmp::kEnvelope);
    // The core reads every voice of an amplifier with an input: it counts as
    // read once per voice, like the envelope it needs.
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        if (attach && input.Bind(v, &envelope.Output(v)))
        {
            envelope.Flags().AddReader();
            amp.Flags().AddReader();
        }
        else if (!attach && input.IsBound(v))
        {
            input.Unbind(v);
            envelope.Flags().RemoveReader();
            amp.Flags().RemoveReader();
        }
    }
}

} // namespace Corvane::Processor
