#pragma once

namespace Corvane::Processor::ParameterCurves
{

/** Conversions from a normalised parameter value (0..1) to engine units.
    Most are piecewise linear with breakpoints chosen so that each segment
    meets the next; the single-precision constants are the engine's own.
    Every function is real-time safe. */

/** -1..+1 with a dead zone around 0.5; negative at or below the centre. */
float BipolarAmount(float x);
/** -100..+12 dB. */
float Decibel(float x);
/** 10^(dB/20). */
float DecibelToLinear(float dB);
/** 20..22045 Hz. */
float FilterFrequency(float x);
/** Fine-tune ratio 0.9405..1.0595, symmetric about 0.5. */
float FineTune(float x);
/** The envelope follower's time value 2..300. */
float FollowerTime(float x);
/** 0..5000 ms (gate lengths, free delay times). */
float GateTime(float x);
/** 0..3000 ms (LFO delay, trigger delay). */
float LfoDelay(float x);
/** Ratio 1/32..32, symmetric about 0.5 (oscillator tune in the LFO range). */
float LfoRangeTune(float x);
/** 0.00625..20 Hz. */
float LfoRate(float x);
/** 2..70000 ms. */
float ReleaseTime(float x);
/** 14^(4x) - 1 ms: 0..38415 ms. */
float Time(float x);
/** Pulse width 0..0.5. */
float Width(float x);

/** Filter and formant resonance q, 0..20. */
float Resonance(float x);
/** Filter, formant and resonator gain, -60..+24 dB. */
float FilterGain(float x);
/** Ring-modulator oscillator, 0.01..5000 Hz. */
float RingModFrequency(float x);
/** Frequency-shifter shift in Hz for a range 1..5: 2..1024 Hz (range 1,
    exponential), else +-5, +-50, +-500, +-5000 Hz about the centre. */
float FrequencyShift(int range, float x);
/** Chorus base delay, 0..30 ms. */
float ChorusDelay(float x);
/** Chorus and phaser sweep rate, 0..15 Hz. */
float EffectRate(float x);
/** Chorus stereo rate, 0..1.5 Hz. */
float ChorusStereoRate(float x);

/** Semitone ratio 2^(semitones/12). */
float SemitoneRatio(float semitones);

} // namespace Corvane::Processor::ParameterCurves
