#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** The numbers of the patch-cable layer. A cable parameter's value selects a
    source number (-1 none, 0..158); the parameter itself names a destination
    number (0..206). Numbers not listed here are reserved: a reserved source
    leaves its input unbound and a reserved destination has no input. */
namespace CableSource
{
constexpr int kNone = -1;
constexpr int kCount = 159;

constexpr int kOscillator = 0;       ///< 5(k - 1) + output: Ramp, Pulse, Sine, Shaped, SyncEvents
constexpr int kOscillatorOutputs = 5;
constexpr int kFilter = 45;          ///< 45, 46, 47: multimode filters 1..3
constexpr int kEnvelope = 49;        ///< 49..56: VCA1, VCA2, AUX1..AUX6
constexpr int kMixer = 57;           ///< 57 + channel 0..15
constexpr int kKeyboardGate = 73;
constexpr int kNoise = 88;           ///< 88..93: white 1, white 2, pink 1, pink 2, low-pass, high-pass
constexpr int kLfo = 94;             ///< 94..98 LFO1, 99..103 LFO2: sine, ramp, square, triangle, random
constexpr int kLfoOutputs = 5;
constexpr int kSequencer = 104;      ///< 104..116: values 1..4, clock gate, step gates 1..8
constexpr int kFormant = 117;
constexpr int kRingModulator = 118;
constexpr int kShifter = 119;        ///< 119, 120, 121: up, down, mix
constexpr int kLfoGate = 123;        ///< 123, 124: LFO1, LFO2
constexpr int kOscillatorGate = 125; ///< 125..133: oscillators 1..9
constexpr int kTriggerDelay = 134;   ///< 134, 135: gate outputs 1, 2
constexpr int kFollower = 138;       ///< 138 + 3(n - 1) + output: follower, above gate, below gate
constexpr int kSampleHold = 150;     ///< 150, 151
} // namespace CableSource

namespace CableDestination
{
constexpr int kNone = -1;
constexpr int kCount = 207;

constexpr int kOscillator = 0;          ///< 8(k - 1) + input: FM1..FM5, PWM1, PWM2, sync
constexpr int kOscillatorInputs = 8;
constexpr int kFilter = 72;             ///< 72 + 5(n - 1) + input: audio, FM1..FM3, resonance (filters 1..3)
constexpr int kFilterInputs = 5;
constexpr int kMixer = 100;             ///< 100 + channel
constexpr int kMixerAm = 116;           ///< 116 + channel
constexpr int kAmplifier = 132;         ///< 132, 133: audio inputs of VCA1, VCA2
constexpr int kAmplifierAm = 134;       ///< 134, 135
constexpr int kEnvelopeTrigger = 136;   ///< 136..143: VCA1, VCA2, AUX1..AUX6
constexpr int kTriggerDelay = 144;      ///< 144, 145
constexpr int kNoise = 148;             ///< 148 low-pass input, 149 high-pass input
constexpr int kLfo = 150;               ///< 150 + 3(n - 1) + input: FM, PWM, trigger
constexpr int kSequencer = 156;         ///< 156..170 in the sequencer's input order
constexpr int kFollower = 171;          ///< 171 + 2(n - 1) + input: signal, control
constexpr int kSampleHold = 179;        ///< 179 + 3(n - 1) + input: signal, trigger, clock FM
constexpr int kFormant = 185;           ///< 185..198 in the formant filter's input order
constexpr int kShifter = 199;           ///< 199..202: audio, FM1..FM3
constexpr int kRingModulator = 203;     ///< 203..206: audio, carrier, FM, depth
} // namespace CableDestination

/** The destination a cable parameter (its index) addresses, or
    CableDestination::kNone for any other parameter. */
int CableDestinationOf(std::uint32_t parameter);

/** The source a cable value selects: round(159 v - 1), v clamped to 0..1;
    a value that is not a number selects none. */
int CableSourceOf(float value);

} // namespace Corvane::Processor
