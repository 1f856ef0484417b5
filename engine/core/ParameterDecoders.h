#pragma once

#include <cstdint>

namespace Corvane::Processor::ParameterDecoders
{

/** Decoders of the discrete parameters: normalised values (0..1) to
    switches, modes, divisions and ratios. Bucket boundaries belong to the
    upper bucket ("by fifths": [0, 0.2) is 0, [0.2, 0.4) is 1, ... 1.0 is 4).
    Every function is real-time safe. */

/** The bucket of x among `count` equal parts, 0..count-1. */
int Bucket(float x, int count);

/** The switches that are on below 0.5, and those that are on from 0.5. */
inline bool OnBelowHalf(float x)
{
    return x < 0.5f;
}
inline bool OnFromHalf(float x)
{
    return x >= 0.5f;
}
inline std::int32_t Flag(bool on)
{
    return on ? 1 : 0;
}

/** Tempo division by sixteenths: -8..-2 (tempo divided), then 1..9 (multiplied). */
int TempoDivision(float x);

/** Multimode filter type code from SELECT and TYPE: the seven biquad types by
    sevenths of TYPE below SELECT 0.25, then the ladder low-pass, the cascade
    high-pass, and above 0.75 band-reject (TYPE < 0.5) or band-pass. */
std::int32_t FilterTypeCode(float select, float type);

/** FREQ_OSCn: step int(24x) as a semitone ratio, or in octave mode the
    step's entry of the 25-entry ratio table (1/64 .. 64). */
float OscillatorStepRatio(float x, bool octaveMode);
/** ACCORD_OSCn: interval ratio 2^((int(24x) - 12) / 12). */
float IntervalRatio(float x);

/** RANGE_OSCn by sixths: the LFO range (factor 1/1024), then 1/4 .. 4. */
struct OscillatorRange
{
    float factor;
    bool lfoRange;
};
OscillatorRange Range(float x);

/** CHOIX_KEYB_OSCn by sixths: free-running, keyboard with a fixed base,
    keyboard with key follower 1..4. */
struct KeyboardChoice
{
    bool freeRunning;
    std::int32_t follower; ///< 0 without follower
};
KeyboardChoice Keyboard(float x);

/** Oscillator sync mode: windowed (2) below 0.5, else hard (1). */
std::int32_t SyncMode(float x);

/** SYNC_TEMPO_LFOn by thirds. */
enum class LfoClock : std::int32_t
{
    Slow = 0,  ///< the rate curve times 0.05
    Free = 1,
    Synced = 2,
};
LfoClock LfoClockMode(float x);

/** Step sequencer: wait 1..8 ticks, and the next step (-1 stop, 0..7, 8 random). */
std::int32_t SequencerWait(float x);
std::int32_t SequencerNext(float x);

/** Frequency-shifter range 1..5 by fifths. */
std::int32_t ShiftRange(float x);
/** Phaser stages: 6 below 0.5, else 12. */
std::int32_t PhaserStages(float x);
/** The chosen polyphony: 1 + round(31u) voices. */
std::int32_t VoiceCount(float x);

/** Which of the five vowels (a e i o u) a vowel position selects. */
int Vowel(float x);

} // namespace Corvane::Processor::ParameterDecoders
