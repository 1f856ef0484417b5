#pragma once

#include "engine/include/FilterType.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** What SynthEngine::Dispatch keeps in the core instead of handing it to a
    module: the settings the block render combines per voice (oscillator
    pitch, filter cutoff), the output paths and the global pitch and voice
    settings. A plain record; written by Dispatch, and by Init for the
    filter blocks' start. */
struct SynthCoreState
{
    static constexpr int kOscillators = 9;
    static constexpr int kFilters = 4;
    static constexpr int kPaths = 2;
    static constexpr int kKeyFollowers = 4;

    /** The per-voice values of an oscillator that the block render writes
        with the voice's frequency (code 16), and its sequencer row (100). */
    struct Oscillator
    {
        float tuneFactor = 1.0f; ///< FREQ x ACCORD x range factor
        float fineRatio = 1.0f;
        float width = 0.5f;
        std::int32_t lfoRange = 0;
        std::int32_t freeRunning = 0;
        std::int32_t follower = 1; ///< 0 keyboard without follower, 1..4
        std::int32_t syncMode = 1;
        std::int32_t sequencerRow = 0; ///< 0 none, 1..4
        float bendFactor = 1.0f;
    };

    /** A multimode filter's parameter block (codes 17..20, 42..45, 96..98). */
    struct Filter
    {
        std::int32_t type = static_cast<std::int32_t>(FilterType::LowPass);
        float q = 1.0f;
        float rawResonance = 1.0f;
        float cutoffTarget = 10000.0f;
        float gainDb = 0.0f;
        std::int32_t keyFollow = 0;   ///< 0 none, 1..4 key follower
        std::int32_t sequencerRow = 0; ///< 0 none, 1..4
        std::array<float, 5> amounts{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    };

    /** One output path (VCA1 or VCA2) with its effects. */
    struct Path
    {
        float volumeDb = 0.0f;   ///< including the resonator level while the bank is on
        float pan = 0.5f;        ///< right gain pan, left gain 1 - pan
        bool resonatorOn = false;
        bool effectSlotOn = false; ///< chorus or phaser
        bool delayOn = false;
        float delayDry = 1.0f; ///< linear
    };

    struct KeyFollower
    {
        float slope = 1.0f; ///< semitones per key
        bool step = false;
    };

    std::array<Oscillator, kOscillators> oscillators{};
    std::array<Filter, kFilters> filters{};
    std::array<Path, kPaths> paths{};
    std::array<KeyFollower, kKeyFollowers> keyFollowers{};

    bool chorusSelected = true; ///< else the phaser runs in the effect slots
    float filterBender = 1.0f;
    float pitchBend = 1.0f;
    float masterTune = 1.0f;
    /** Pitch bend times master tune. */
    float enginePitchFactor = 1.0f;

    std::int32_t polyphonyMode = 2; ///< 0 mono, 1 poly running every voice, 2 poly
    std::int32_t chosenVoices = 32;
    std::int32_t voices = 32; ///< what the voice control was last given
    bool holdPedal = false;

    float driftSmoothing = 2.0e-6f;
    float driftDepth = 0.0f;
    float detuneAmount = 0.0f;

    std::int32_t sequencerUsers = 0; ///< oscillators that follow a sequencer row
};

} // namespace Corvane::Processor
