/*
 * Assigns notes to voice slots and keeps the voice records here, the keyboard gates and the
 * modules' own state copies in step. A note-on chooses a slot, opens its gate and, unless the slot
 * was still sounding, tells the modules. A gate-off only lets the voice release; the slot becomes
 * free in EndVoice, which also idles its envelopes. The choice of a slot reads envelope stages and
 * block counts, so it depends on what the render has done with earlier notes.
 */
#include "engine/core/VoiceManager.h"

#include "engine/dsp/amplifiers/OutputAmp.h"
#include "engine/dsp/contract/ModuleConfig.h"
#include "engine/dsp/effects/FormantFilter.h"
#include "engine/dsp/effects/FrequencyShifter.h"
#include "engine/dsp/effects/RingModulator.h"
#include "engine/dsp/filters/MultimodeFilter.h"
#include "engine/dsp/mixer/SuperMixer.h"
#include "engine/dsp/modulation/EnvelopeFollower.h"
#include "engine/dsp/modulation/Lfo.h"
#include "engine/dsp/modulation/NoiseSource.h"
#include "engine/dsp/modulation/SampleHold.h"
#include "engine/dsp/tables/SharedTableBuilder.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{

namespace
{
/** A module family that keeps its own copy of each voice's state, and the
    update code that writes it (voice in message.index, state in i[0]). The
    oscillators are not listed: their per-voice refresh carries the pitch
    with the state and belongs to the block render. */
struct VoiceStateCopy
{
    ModuleId module;
    int instances;
    int code;
};

// Every instance index below the listed count gets the message, so one state change of a voice
// makes 19 module updates.
constexpr VoiceStateCopy kVoiceStateCopies[] = {
    {ModuleId::Lfo, 2, Lfo::kCodeVoiceState},
    {ModuleId::NoiseSource, 1, NoiseSource::kCodeVoiceState},
    {ModuleId::SampleHold, 2, SampleHold::kCodeVoiceState},
    {ModuleId::EnvelopeFollower, 4, EnvelopeFollower::kCodeVoiceState},
    {ModuleId::SuperMixer, 1, SuperMixer::kCodeVoiceState},
    {ModuleId::OutputAmp, 2, OutputAmp::kCodeVoiceState},
    {ModuleId::MultimodeFilter, 4, MultimodeFilter::kCodeGate},
    {ModuleId::FormantFilter, 1, FormantFilter::kCodeGate},
    {ModuleId::RingModulator, 1, RingModulator::kCodeGate},
    {ModuleId::FrequencyShifter, 1, FrequencyShifter::kCodeGate},
};

constexpr int kLfos = 2;
constexpr int kVcas = 2;
} // namespace

VoiceManager::VoiceManager(IModuleRack& modules, IVoiceEnvelopes& envelopes)
    : mModules(modules), mEnvelopes(envelopes), mVoiceCount(ModuleConfig{}.voiceCount)
{
    // Build receives only a pointer, with no length to check, so the array's size is pinned here.
    static_assert(kSemitoneEntries == 1017 && kSemitoneCentre == 508, "the engine's semitone table");
    SharedTableBuilder::Build(TableKind::Semitones, mSemitones.data());
    // The initial per-voice detune, before any amount is set.
    mDetune.Apply(0.0f);
}

int VoiceManager::NoteOn(int key, int velocity) noexcept
{
    // Clamping comes before the velocity test, so a note-on with velocity 0 releases the same key
    // its earlier note-on was stored under: 200 becomes 127 both times.
    key = std::clamp(key, 0, kKeys - 1);
    if (velocity <= 0)
    {
        NoteOff(key);
        return -1;
    }
    const int v = ChooseVoice(key);
    Voice& voice = mVoices[v];
    // Read before the state is overwritten. A stolen or still releasing voice is already marked
    // sounding in the modules and needs no second write.
    const bool starting = voice.state != kVoiceSounding;
    voice.state = kVoiceSounding;
    voice.key = key;
    voice.velocity = std::min(velocity, kKeys - 1);
    voice.pressure = 0;
    voice.keyDown = true;
    mGates.GateOn(v);
    if (starting)
        WriteVoiceState(v, kVoiceSounding);

    // Each note starts the voice's LFO delay and fade afresh.
    EngineMessage restart;
    restart.index = v;
    for (int lfo = 0; lfo < kLfos; ++lfo)
        mModules.Update(ModuleId::Lfo, lfo, Lfo::kCodeVoiceRestart, restart);
    return v;
}

void VoiceManager::NoteOff(int key) noexcept
{
    // The scan goes on after a match, because a key struck again while its first voice is held
    // takes a second voice, and both must release.
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        Voice& voice = mVoices[v];
        // A released voice keeps its key number, so the gate test is what leaves earlier notes of
        // this key alone.
        if (voice.key != key || !mGates.IsOn(v))
            continue;
        voice.keyDown = false;
        if (!mHold)
            mGates.GateOff(v);
    }
}

void VoiceManager::SetPolyPressure(int key, int pressure) noexcept
{
    for (int v = 0; v < kVoiceSlots; ++v)
        if (mVoices[v].key == key && mGates.IsOn(v))
            mVoices[v].pressure = std::clamp(pressure, 0, kKeys - 1);
}

void VoiceManager::SetPolyphony(int voices) noexcept
{
    const int count = std::clamp(voices, 1, kVoiceSlots);
    const int previous = mVoiceCount;
    // The new count must be in place here and in the modules before any state is written below:
    // WriteVoiceState drops voices at or beyond mVoiceCount. Going from 8 to 16 voices writes the
    // free state to those of 8..15 that are not sounding; when the count shrinks, that last loop
    // does not run.
    mVoiceCount = count;
    mModules.SetVoiceCount(count);
    for (int v = count; v < kVoiceSlots; ++v)
        if (mGates.IsOn(v))
            mGates.GateOff(v);
    // Voices coming into range were not written while out of it.
    for (int v = previous; v < count; ++v)
        if (!IsSounding(v))
            WriteVoiceState(v, kVoiceFree);
}

void VoiceManager::SetHoldPedal(bool pressed) noexcept
{
    if (pressed == mHold)
        return;
    mHold = pressed;
    if (pressed)
        return;
    // An open gate with the key up means that only the pedal was keeping the note.
    for (int v = 0; v < kVoiceSlots; ++v)
        if (mGates.IsOn(v) && !mVoices[v].keyDown)
            mGates.GateOff(v);
}

void VoiceManager::SetVoiceDetune(float amount) noexcept
{
    // The constructor has already applied 0 once, and the map moves on even for an unchanged
    // amount, so setting the same value again gives the voices new factors and gains.
    mDetune.Apply(amount);
}

void VoiceManager::AllSoundsOff() noexcept
{
    mHold = false;
    // All slots are visited, not just those within the voice count, since voices cut off by a
    // smaller count may still be releasing. For those EndVoice frees the record and the envelopes
    // but skips the modules.
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        if (mGates.IsOn(v))
            mGates.GateOff(v);
        mVoices[v].keyDown = false;
        EndVoice(v);
    }
}

void VoiceManager::AllNotesOff() noexcept
{
    for (int v = 0; v < kVoiceSlots; ++v)
    {
        if (!mGates.IsOn(v))
            continue;
        // With the pedal down the gate stays open, and this mark lets SetHoldPedal close it when
        // the pedal comes up.
        mVoices[v].keyDown = false;
        if (!mHold)
            mGates.GateOff(v);
    }
}

void VoiceManager::EndVoice(int voice) noexcept
{
    if (voice < 0 || voice >= kVoiceSlots)
        return;
    mVoices[voice].state = kVoiceFree;
    mEnvelopes.EndVoice(voice);
    WriteVoiceState(voice, kVoiceFree);
}

float VoiceManager::KeyPitch(int voice, float slope, bool step) const noexcept
{
    // A voice that has not played yet counts as the base key, which puts it at the table's centre
    // whatever the finite slope.
    const int key = mVoices[voice].key < 0 ? kBaseKey : mVoices[voice].key;
    double position = static_cast<double>(slope) * (key - kBaseKey);
    // A NaN would pass through the clamp below and make the conversion to int undefined.
    if (!std::isfinite(position))
        position = 0.0;
    if (step)
        position = std::round(position);
    // Slope 0.5 and key 67 give position 3.5 and index 511.5, halfway between two entries; in step
    // mode 3.5 rounds to 4, which gives index 512. Halves round away from zero.
    const double index = std::clamp(kSemitoneCentre + position, 0.0, static_cast<double>(kSemitoneEntries - 1));
    // Stopping one entry short keeps low + 1 inside the table. At the top index 1016, low is 1015
    // and the fraction 1, which yields the last entry.
    const int low = std::min(static_cast<int>(index), kSemitoneEntries - 2);
    const float fraction = static_cast<float>(index - low);
    return mSemitones[low] + (mSemitones[low + 1] - mSemitones[low]) * fraction;
}

// Takes the first free slot, else the best released voice, else steals. The result is below
// mVoiceCount, so the modules can take it as a voice index.
int VoiceManager::ChooseVoice(int key) noexcept
{
    int candidates = 0;
    int best = -1;
    bool bestSameKey = false;
    int bestRelease = 0;
    int firstFree = -1;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        const Voice& voice = mVoices[v];
        if (voice.state == kVoiceFree)
        {
            // EndVoice leaves the gate alone, so a free voice can still have an open gate. Such a
            // voice is passed over here and can only be taken by the steal at the end.
            if (firstFree < 0 && !mGates.IsOn(v))
                firstFree = v;
            continue;
        }
        if (!IsReleased(v))
            continue;
        ++candidates;
        // A voice that played this key before is preferred, then the one
        // released longest.
        const bool sameKey = voice.key == key;
        const int release = mEnvelopes.BlocksInRelease(v);
        // The same key outweighs any release time: for key 60, a voice that played 60 and was
        // released 3 blocks ago beats one that played 64 and was released 50 blocks ago. On a full
        // tie the lower slot stays.
        if (best < 0 || (sameKey && !bestSameKey) || (sameKey == bestSameKey && release > bestRelease))
        {
            best = v;
            bestSameKey = sameKey;
            bestRelease = release;
        }
    }
    // A free slot wins even over a released voice of the same key, whose tail is left to ring.
    if (firstFree >= 0 && candidates < mVoiceCount)
        return firstFree;
    if (best >= 0)
        return best;

    // Every voice is held: steal the one triggered longest ago.
    int oldest = 0;
    int oldestBlocks = mEnvelopes.BlocksSinceTrigger(0);
    for (int v = 1; v < mVoiceCount; ++v)
    {
        const int blocks = mEnvelopes.BlocksSinceTrigger(v);
        if (blocks > oldestBlocks)
        {
            oldest = v;
            oldestBlocks = blocks;
        }
    }
    return oldest;
}

bool VoiceManager::IsReleased(int voice) noexcept
{
    if (mGates.IsOn(voice) || mVoices[voice].state != kVoiceSounding)
        return false;
    for (int vca = 0; vca < kVcas; ++vca)
    {
        // A VCA that is not active has no say. With neither active, a sounding voice counts as
        // released as soon as its gate is off.
        if (!mEnvelopes.IsVcaActive(vca))
            continue;
        const EnvelopeStage stage = mEnvelopes.VcaStage(vca, voice);
        if (stage != EnvelopeStage::Release && stage != EnvelopeStage::Finished)
            return false;
    }
    return true;
}

void VoiceManager::WriteVoiceState(int voice, std::int32_t state) noexcept
{
    // Modules clamp a voice index into their count: a voice beyond it would
    // overwrite another voice's state.
    if (voice >= mVoiceCount)
        return;
    EngineMessage message;
    message.index = voice;
    message.i[0] = state;
    for (const VoiceStateCopy& copy : kVoiceStateCopies)
        for (int instance = 0; instance < copy.instances; ++instance)
            mModules.Update(copy.module, instance, copy.code, message);
}

} // namespace Corvane::Processor
