#pragma once

#include "engine/core/IModuleRack.h"
#include "engine/core/IVoiceEnvelopes.h"
#include "engine/core/KeyboardGates.h"
#include "engine/core/VoiceDetune.h"
#include "engine/dsp/contract/DspConstants.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** The engine core's voices: which voice a note takes, the keyboard gates,
    the hold pedal, the voice count, the per-voice detune and the key
    followers' pitch ratios. A voice is sounding from its note-on until the
    block render ends it (EndVoice) once its VCA envelopes have finished.

    Notes take effect between blocks; EndOfBlock clears the gates' one-block
    pulses after the render.

    Threading: the engine's thread; nothing here allocates, locks or logs. */
class VoiceManager
{
public:
    static constexpr int kKeys = 128;
    /** The key at which every key follower gives ratio 1, and its pitch. */
    static constexpr int kBaseKey = 60;
    static constexpr float kBaseKeyHz = 261.62f;
    static constexpr int kSemitoneEntries = 1017;
    static constexpr int kSemitoneCentre = 508;

    VoiceManager(IModuleRack& modules, IVoiceEnvelopes& envelopes);
    VoiceManager(const VoiceManager&) = delete;
    VoiceManager& operator=(const VoiceManager&) = delete;

    /** Starts a note (velocity 0 stops it) and returns the voice it took, or
        -1 for a note-off. */
    int NoteOn(int key, int velocity) noexcept;
    /** Gates off every voice holding the key with its gate on; while the
        hold pedal is down only marks the key up. */
    void NoteOff(int key) noexcept;
    void SetPolyPressure(int key, int pressure) noexcept;
    /** The voice count, 1..32, set in every module; voices beyond a smaller
        count get a gate-off and are never chosen again. */
    void SetPolyphony(int voices) noexcept;
    /** On release, every voice whose key is up gets a gate-off. */
    void SetHoldPedal(bool pressed) noexcept;
    /** Advances the detune map once per voice for the amount (0..1). */
    void SetVoiceDetune(float amount) noexcept;
    /** Every gate off, the hold pedal released, every voice free and every
        envelope stage Idle. */
    void AllSoundsOff() noexcept;
    /** NoteOff of every key: the voices release (while the hold pedal is
        down they only have their keys marked up). */
    void AllNotesOff() noexcept;

    // The block render's side.
    /** The voice becomes free: every envelope's stage for it Idle, and the
        free state written into the modules that keep a copy. */
    void EndVoice(int voice) noexcept;
    /** After the render: clears the gates' one-block pulses. */
    void EndOfBlock() noexcept { mGates.ClearPulses(); }

    /** A key follower's pitch ratio for a voice's key: the semitone table at
        slope * (key - 60) semitones, interpolated, or at the nearest whole
        semitone in step mode; the index stays within the table. */
    float KeyPitch(int voice, float slope, bool step) const noexcept;

    int VoiceCount() const { return mVoiceCount; }
    bool HoldPedal() const { return mHold; }
    bool IsSounding(int voice) const { return mVoices[voice].state == kVoiceSounding; }
    std::int32_t State(int voice) const { return mVoices[voice].state; }
    /** The last key the voice played, -1 before its first note. */
    int Key(int voice) const { return mVoices[voice].key; }
    bool IsKeyDown(int voice) const { return mVoices[voice].keyDown; }
    int Velocity(int voice) const { return mVoices[voice].velocity; }
    int Pressure(int voice) const { return mVoices[voice].pressure; }
    const KeyboardGates& Gates() const { return mGates; }
    const VoiceDetune& Detune() const { return mDetune; }

private:
    struct Voice
    {
        std::int32_t state = kVoiceFree;
        int key = -1;
        int velocity = 0;
        int pressure = 0;
        bool keyDown = false;
    };

    int ChooseVoice(int key) noexcept;
    /** A voice whose gate is off and whose active VCA envelopes are releasing. */
    bool IsReleased(int voice) noexcept;
    void WriteVoiceState(int voice, std::int32_t state) noexcept;

    IModuleRack& mModules;
    IVoiceEnvelopes& mEnvelopes;
    KeyboardGates mGates;
    VoiceDetune mDetune;
    std::array<Voice, kVoiceSlots> mVoices{};
    std::array<float, kSemitoneEntries> mSemitones{};
    int mVoiceCount;
    bool mHold = false;
};

} // namespace Corvane::Processor
