#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** Engine message codes: what the parameter layer sends and
    SynthEngine::Dispatch acts on. A code that addresses numbered instances
    is the first one's; the next instances follow (kEnvelope + 1 is VCA2). */
namespace EngineCode
{
constexpr std::int32_t kEnvelope = 2;            ///< 2..9: VCA1, VCA2, AUX1..AUX6
constexpr std::int32_t kOscillatorSettings = 16; ///< instance = oscillator 0..8
constexpr std::int32_t kFilterSettings = 17;     ///< 17..20: filters 1..4
constexpr std::int32_t kMixerGain = 21;          ///< index = channel 0..15
constexpr std::int32_t kMixerAm = 22;
constexpr std::int32_t kMixerLink = 23;
constexpr std::int32_t kPolyphony = 24;
constexpr std::int32_t kSampleRate = 26; ///< the synth core's own
constexpr std::int32_t kFilterAmounts = 42; ///< 42..45: filters 1..4
constexpr std::int32_t kOscillatorFm = 46;
constexpr std::int32_t kOscillatorPwm = 47;
constexpr std::int32_t kAmplifierAm = 48;     ///< 48, 49: paths 1, 2
constexpr std::int32_t kResonatorBand = 64;   ///< 64, 65: paths 1, 2; index = band 0..13
constexpr std::int32_t kAmplifierVolume = 66; ///< 66, 67: paths 1, 2
constexpr std::int32_t kTriggerDelay = 68;
constexpr std::int32_t kNoise = 70;
constexpr std::int32_t kStereoDelayPath1 = 73;
constexpr std::int32_t kStereoDelayPath2 = 80;
constexpr std::int32_t kChorus = 81; ///< 81, 82: paths 1, 2
constexpr std::int32_t kLfo = 83;    ///< 83, 84: LFO1, LFO2
constexpr std::int32_t kSequencerStep = 85; ///< index = step 0..7
constexpr std::int32_t kSequencerClock = 86;
constexpr std::int32_t kSequencerStart = 87;
constexpr std::int32_t kSequencerStop = 88;
constexpr std::int32_t kSequencerSetStep = 89; ///< index = step 0..7
constexpr std::int32_t kSequencerSetRow = 90;  ///< index = row 0..2
constexpr std::int32_t kFilterRow = 96;        ///< 96..98: filters 1..3
constexpr std::int32_t kOscillatorRow = 100;
constexpr std::int32_t kHoldPedal = 112;
constexpr std::int32_t kFollower = 114;   ///< 114..117: followers 1..4
constexpr std::int32_t kSampleHold = 118; ///< 118, 119
constexpr std::int32_t kRingModulator = 120;
constexpr std::int32_t kVoiceDetune = 121;
constexpr std::int32_t kDrift = 128;
constexpr std::int32_t kFormantBand = 129; ///< index = formant 0..3
constexpr std::int32_t kFrequencyShifter = 130;
constexpr std::int32_t kPhaser = 131;       ///< 131, 132: paths 1, 2
constexpr std::int32_t kEffectSelect = 133;
constexpr std::int32_t kEffectSlot = 134;   ///< 134, 135: paths 1, 2
constexpr std::int32_t kFormantVowel = 137;
constexpr std::int32_t kPan = 140;          ///< 140, 141: paths 1, 2
constexpr std::int32_t kFilterBender = 142;
constexpr std::int32_t kPitchBend = 143;
constexpr std::int32_t kMasterTune = 144;
constexpr std::int32_t kVoiceCount = 145;
constexpr std::int32_t kKeyFollower = 146; ///< index = follower 0..3
constexpr std::int32_t kAllSoundsOff = 147;
constexpr std::int32_t kAllNotesOff = 148;
} // namespace EngineCode

// Message layouts: the float (f) and int (i) slots each code fills. Where a
// code goes to a module unchanged, the layout is the module's own: the
// envelopes (2..9), the LFOs (83, 84: Lfo::FloatSlot, IntSlot), the noise
// source (70), the sample-and-holds (118, 119), the sequencer (85, 86:
// StepSequencer slots), the followers (114..117: the follower time c before
// the fast mode's tenth), the choruses (81, 82), the phasers (131, 132) and
// the stereo delays (73, 80).

/** 2..9: Envelope slots (Envelope::FloatSlot, Envelope::IntSlot). */

/** 16, instance = oscillator. */
struct OscillatorSettingsSlots
{
    enum F { kTuneFactor = 0, kFineRatio = 1, kWidth = 2 };
    enum I { kLfoRange = 0, kFreeRunning = 1, kFollower = 2, kSyncMode = 3 };
};
/** 100, instance = oscillator: i[0] sequencer row 0..4 (0 none). */
/** 46 / 47, instance = oscillator: f[0..4] FM amounts, f[0..1] PWM amounts. */

/** 17..20. */
struct FilterSettingsSlots
{
    enum F { kCutoffHz = 0, kQ = 1, kRawResonance = 2, kGainDb = 3 };
    enum I { kType = 0, kKeyFollow = 1 };
};
/** 96..98: i[0] sequencer row 0..4. 42..45: f[0..4] FM1, FM2, FM3,
    resonance and gain modulation amounts. 128, 121: f[0] the detune value u. */

/** 21 (f[0] dB, i[0] inverted, i[1] clip), 22 (f[0] amount), 23 (i[0]
    linked): SuperMixer slots, index = channel. */

/** 66 / 67. */
struct VolumeSlots
{
    enum F { kVolumeDb = 0 };
    enum I { kClip = 0 };
};
/** 48 / 49: f[0] AM amount. */

/** 24 and 145. */
struct PolyphonySlots
{
    enum I { kMode = 0, kVoices = 1 };
};

/** 129, index = formant. */
struct FormantBandSlots
{
    enum F { kFrequencyHz = 0, kGainDb = 1, kQuality = 2, kFmAmount = 3, kGainModAmount = 4, kResModAmount = 5 };
};

/** 137. */
struct FormantVowelSlots
{
    enum F { kVowel = 0, kVowelModAmount = 1 };
};

/** 64 / 65, index = band. */
struct ResonatorBandSlots
{
    enum F { kRawQuality = 0, kGainDb = 1 };
    enum I { kBankOn = 0 };
};

/** 130. */
struct FrequencyShifterSlots
{
    enum F { kShiftHz = 0, kDepth = 1, kFm1 = 2, kFm2 = 3, kFm3 = 4 };
    enum I { kRange = 0 };
};

/** 120. */
struct RingModulatorSlots
{
    enum F { kFrequencyHz = 0, kDepth = 1, kFmAmount = 2, kDepthAmount = 3 };
    enum I { kOversampling = 0 };
};

/** 73 / 80: the stereo delay's slots, and the path's delay switch. */
constexpr int kStereoDelayOn = 3;

/** 68. */
struct TriggerDelaySlots
{
    enum F { kDelay1Ms = 0, kDelay2Ms = 1 };
    enum I { kMode = 0 };
};

/** 133: i[0] 1 = chorus, 0 = phaser. 134 / 135: i[0] slot on. 140 / 141:
    f[0] pan x. 142 / 143 / 144: f[0] ratio. 112: i[0] pressed.
    146, index = follower. */
struct KeyFollowerSlots
{
    enum F { kSlope = 0 };
    enum I { kStep = 0 };
};

} // namespace Corvane::Processor
