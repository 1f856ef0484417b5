/*
 * Links parameter indices and module families in both directions. The tables lead from a family
 * instance to the indices of its parameters, filled through I() from ParamIndex names that the
 * TRELLION macros mostly build by token pasting. BuildRoles walks those same tables and inverts
 * them into kRoles, which leads from an index back to family, instance and slot; a parameter it
 * does not visit keeps Family::None. VexaTarget adds one more step, from a three-oscillator
 * control to the matching parameter of one oscillator. Nothing here changes at run time, so no
 * order of calls is needed.
 */
#pragma once

#include "engine/core/ParameterIndex.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Where every engine parameter sits in its module family: index tables per
    family (each entry names the parameter, so a renamed or missing
    parameter fails to compile) and, per index, the family message it feeds.
    Everything here is a compile-time table. */
namespace ParameterMap
{
using Index = std::uint16_t;
// Marks a place that has no parameter. Zero could not serve, being a valid array position, while
// 0xFFFF lies far beyond the 874 values. Test for it before using an entry as an index.
constexpr Index kNone = 0xFFFF;

// Narrows an enumerator to the 16 bits the tables store. The cast makes no range check: 65536
// would wrap to 0 and 65535 would equal kNone, so the enumerators have to stay below 65535.
constexpr Index I(ParamIndex p)
{
    return static_cast<Index>(p);
}

// All members have the type Index and are filled by position, so a change of their order must be
// made in TRELLION_ENVELOPE too; two swapped entries would still compile. The same holds for the
// other parameter structs and their tables.
struct EnvelopeParameters
{
    Index attack, slope, decay, release, slopeLevel, sustain, loop, restart;
};
// The argument is pasted onto the end of each name, so TRELLION_ENVELOPE(AUX1) reads
// TEMPS_ATTAQUE_AUX1 first. The slope entries are named for all eight envelopes, so ParamIndex
// needs them for the AUX ones too.
#define TRELLION_ENVELOPE(n)                                                                                 \
    {                                                                                                        \
        I(ParamIndex::TEMPS_ATTAQUE_##n), I(ParamIndex::TEMPS_SLOP_##n), I(ParamIndex::TEMPS_DECAY_##n),     \
            I(ParamIndex::TEMPS_RELEASE_##n), I(ParamIndex::NIVEAU_SLOP_##n), I(ParamIndex::NIVEAU_SUSTAIN_##n), \
            I(ParamIndex::BOUCLAGE_##n), I(ParamIndex::RETRIGG_##n)                                           \
    }
// The position becomes the instance number in kRoles: VCA1 is 0, VCA2 is 1, and AUX1 to AUX6 are 2
// to 7. kVcaEnvelopes counts on the two VCA entries standing first.
inline constexpr EnvelopeParameters kEnvelopes[8] = {
    TRELLION_ENVELOPE(VCA1), TRELLION_ENVELOPE(VCA2), TRELLION_ENVELOPE(AUX1), TRELLION_ENVELOPE(AUX2),
    TRELLION_ENVELOPE(AUX3), TRELLION_ENVELOPE(AUX4), TRELLION_ENVELOPE(AUX5), TRELLION_ENVELOPE(AUX6)};
#undef TRELLION_ENVELOPE
/** VCA1 and VCA2 hold their voices at 1.0 of the release; the AUX ones have no slope. */
constexpr int kVcaEnvelopes = 2;

// BuildRoles splits these members over four families: the first eight feed OscillatorSettings,
// sequencer feeds OscillatorRow, and the FM and PWM amounts feed OscillatorFm and OscillatorPwm.
struct OscillatorParameters
{
    Index width, tune, freq, accord, range, rangeAccord, sync, keyboard, sequencer;
    Index fmAmounts[5];
    Index pwmAmounts[2];
    // Neither these inputs nor pwmInputs get a role in BuildRoles, so they stay Family::None,
    // unlike the amounts above. VexaTarget still reads them to resolve the VEXA input controls.
    Index fmInputs[5];
    Index pwmInputs[2];
};
#define TRELLION_OSCILLATOR(n)                                                                                  \
    {                                                                                                           \
        I(ParamIndex::WIDTH_OSC##n), I(ParamIndex::TUNE_OSC##n), I(ParamIndex::FREQ_OSC##n),                    \
            I(ParamIndex::ACCORD_OSC##n), I(ParamIndex::RANGE_OSC##n), I(ParamIndex::RANGE_ACCORD_OSC##n),      \
            I(ParamIndex::SYNC_ON_OSC##n), I(ParamIndex::CHOIX_KEYB_OSC##n), I(ParamIndex::CHOIX_SEQ_OSC##n),   \
            {I(ParamIndex::AMOUNT_FM1_OSC##n), I(ParamIndex::AMOUNT_FM2_OSC##n), I(ParamIndex::AMOUNT_FM3_OSC##n), \
             I(ParamIndex::AMOUNT_FM4_OSC##n), I(ParamIndex::AMOUNT_FM5_OSC##n)},                               \
            {I(ParamIndex::AMOUNT_PWM1_OSC##n), I(ParamIndex::AMOUNT_PWM2_OSC##n)},                             \
            {I(ParamIndex::IN_FM1_OSC##n), I(ParamIndex::IN_FM2_OSC##n), I(ParamIndex::IN_FM3_OSC##n),          \
             I(ParamIndex::IN_FM4_OSC##n), I(ParamIndex::IN_FM5_OSC##n)},                                       \
        {                                                                                                       \
            I(ParamIndex::IN_PWM1_OSC##n), I(ParamIndex::IN_PWM2_OSC##n)                                        \
        }                                                                                                       \
    }
// Entry o holds the parameters numbered o + 1: kOscillators[0] names those ending in OSC1,
// kOscillators[8] those ending in OSC9.
inline constexpr OscillatorParameters kOscillators[9] = {
    TRELLION_OSCILLATOR(1), TRELLION_OSCILLATOR(2), TRELLION_OSCILLATOR(3), TRELLION_OSCILLATOR(4),
    TRELLION_OSCILLATOR(5), TRELLION_OSCILLATOR(6), TRELLION_OSCILLATOR(7), TRELLION_OSCILLATOR(8),
    TRELLION_OSCILLATOR(9)};
#undef TRELLION_OSCILLATOR

/** The three-oscillator controllers: VEXA j sets its parameter on
    oscillators 3j .. 3j + 2. The controls of one VEXA, in this order. */
enum VexaControl
{
    // The values serve as column numbers of kVexas and as slots in kRoles, so the first must stay
    // 0 and the order must match TRELLION_VEXA.
    kVexaKeyboard,
    kVexaSequencer,
    kVexaFreq,
    kVexaRangeAccord,
    kVexaWidth,
    // This numbered run and the three below it must each stay consecutive, because VexaTarget
    // subtracts the first value of a run to get an array position.
    kVexaPwmInput1,
    kVexaPwmInput2,
    // A VEXA reaches three of an oscillator's five FM inputs, and likewise three of its five FM
    // amounts; the fourth and fifth have no control here.
    kVexaFmInput1,
    kVexaFmInput2,
    kVexaFmInput3,
    kVexaFmAmount1,
    kVexaFmAmount2,
    kVexaFmAmount3,
    kVexaPwmAmount1,
    kVexaPwmAmount2,
    // Not a control but their number, 15. It sizes the columns of kVexas and bounds the loop in
    // BuildRoles, so it must remain last.
    kVexaControls,
};
// Lists the parameters in VexaControl order. A surplus entry fails to compile, but a missing one
// leaves a trailing 0 in kVexas, and BuildRoles would then write a Vexa role to parameter index 0.
#define TRELLION_VEXA(n)                                                                                         \
    {                                                                                                            \
        I(ParamIndex::CHOIX_KEYB_OSC_VEXA##n), I(ParamIndex::CHOIX_SEQ_OSC_VEXA##n), I(ParamIndex::FREQ_OSC_VEXA##n), \
            I(ParamIndex::RANGE_ACCORD_OSC_VEXA##n), I(ParamIndex::WIDTH_OSC_VEXA##n),                           \
            I(ParamIndex::INPUT_PWM1_OSC_VEXA##n), I(ParamIndex::INPUT_PWM2_OSC_VEXA##n),                        \
            I(ParamIndex::INPUT_FM1_OSC_VEXA##n), I(ParamIndex::INPUT_FM2_OSC_VEXA##n),                          \
            I(ParamIndex::INPUT_FM3_OSC_VEXA##n), I(ParamIndex::AMOUNT_FM1_OSC_VEXA##n),                         \
            I(ParamIndex::AMOUNT_FM2_OSC_VEXA##n), I(ParamIndex::AMOUNT_FM3_OSC_VEXA##n),                        \
            I(ParamIndex::AMOUNT_PWM1_OSC_VEXA##n), I(ParamIndex::AMOUNT_PWM2_OSC_VEXA##n)                       \
    }
// The row is the VEXA, 0 to 2, and the column a VexaControl. Example: kVexas[1][kVexaWidth] is
// WIDTH_OSC_VEXA2, whose targets are oscillators 3 to 5 counted from 0, thus WIDTH_OSC4 to
// WIDTH_OSC6.
inline constexpr Index kVexas[3][kVexaControls] = {TRELLION_VEXA(1), TRELLION_VEXA(2), TRELLION_VEXA(3)};
#undef TRELLION_VEXA
// Three VEXAs of three oscillators give the nine entries of kOscillators, so no oscillator is left
// out or shared by two VEXAs.
constexpr int kOscillatorsPerVexa = 3;

/** The oscillator parameter a VEXA control sets. */
constexpr Index VexaTarget(int control, int oscillator)
{
    // The oscillator is the absolute number, 0 to 8, not the place within its VEXA, and it is not
    // range-checked. The middle oscillator of the last VEXA is 3 * 2 + 1 = 7, whose names end in
    // OSC8.
    const OscillatorParameters& o = kOscillators[oscillator];
    switch (control)
    {
    case kVexaKeyboard:
        return o.keyboard;
    case kVexaSequencer:
        return o.sequencer;
    case kVexaFreq:
        return o.freq;
    case kVexaRangeAccord:
        return o.rangeAccord;
    case kVexaWidth:
        return o.width;
    case kVexaPwmInput1:
    case kVexaPwmInput2:
        return o.pwmInputs[control - kVexaPwmInput1];
    case kVexaFmInput1:
    case kVexaFmInput2:
    case kVexaFmInput3:
        return o.fmInputs[control - kVexaFmInput1];
    case kVexaFmAmount1:
    case kVexaFmAmount2:
    case kVexaFmAmount3:
        // Example: kVexaFmAmount2 is 11 and kVexaFmAmount1 is 10, so the position is 1, and for
        // oscillator 4 the result is AMOUNT_FM2_OSC5.
        return o.fmAmounts[control - kVexaFmAmount1];
    case kVexaPwmAmount1:
    case kVexaPwmAmount2:
        return o.pwmAmounts[control - kVexaPwmAmount1];
    default:
        // Reached by kVexaControls and by numbers outside the enumeration; the caller has to
        // compare the result with kNone before indexing with it.
        return kNone;
    }
}

// All seven members feed one family, so a change to any of them leads to the same role, which
// names the LFO but not the member.
struct LfoParameters
{
    Index rate, sync, width, delay, fade, fmAmount, pwmAmount;
};
#define TRELLION_LFO(n)                                                                                     \
    {                                                                                                       \
        I(ParamIndex::RATE_LFO##n), I(ParamIndex::SYNC_TEMPO_LFO##n), I(ParamIndex::WIDTH_LFO##n),          \
            I(ParamIndex::DELAI_LFO##n), I(ParamIndex::FADE_LFO##n), I(ParamIndex::AMOUNT_FM_LFO##n),       \
            I(ParamIndex::AMOUNT_PWM_LFO##n)                                                                \
    }
inline constexpr LfoParameters kLfos[2] = {TRELLION_LFO(1), TRELLION_LFO(2)};
#undef TRELLION_LFO

// There is one noise source, so its two parameters stand without a struct and both get instance 0.
inline constexpr Index kNoiseLowPass = I(ParamIndex::FREQ_NOISE_PASSE_BAS);
inline constexpr Index kNoiseHighPass = I(ParamIndex::FREQ_NOISE_PASSE_HAUT);

struct SampleHoldParameters
{
    Index rate, glide, trigger;
};
inline constexpr SampleHoldParameters kSampleHolds[2] = {
    {I(ParamIndex::SAMPLE1_RATE), I(ParamIndex::SAMPLE1_GLIDE), I(ParamIndex::SAMPLE1_TRIGG)},
    {I(ParamIndex::SAMPLE2_RATE), I(ParamIndex::SAMPLE2_GLIDE), I(ParamIndex::SAMPLE2_TRIGG)}};

struct SequencerStepParameters
{
    // rows[r] takes the SORTIE parameter numbered r + 1. The rows share one role with wait, tie,
    // repeat and next, so the role tells the step but not which of its values changed.
    Index rows[3];
    Index wait, tie, repeat, next;
};
#define TRELLION_STEP(n)                                                                                         \
    {                                                                                                            \
        {I(ParamIndex::SORTIE1_PAS##n##_SEQUENCEUR), I(ParamIndex::SORTIE2_PAS##n##_SEQUENCEUR),                 \
         I(ParamIndex::SORTIE3_PAS##n##_SEQUENCEUR)},                                                            \
            I(ParamIndex::ATTENTE_PAS##n##_SEQUENCEUR), I(ParamIndex::LIAISON_PAS##n##_SEQUENCEUR),              \
            I(ParamIndex::REPET_PAS##n##_SEQUENCEUR), I(ParamIndex::SUIVANT_PAS##n##_SEQUENCEUR)                 \
    }
inline constexpr SequencerStepParameters kSequencerSteps[8] = {
    TRELLION_STEP(1), TRELLION_STEP(2), TRELLION_STEP(3), TRELLION_STEP(4),
    TRELLION_STEP(5), TRELLION_STEP(6), TRELLION_STEP(7), TRELLION_STEP(8)};
#undef TRELLION_STEP

// The sequencer's parameters outside the single steps. BuildRoles gives start, stop, setStep and
// setRow families of their own and puts the other members in SequencerClock, so the family alone
// tells an edge-triggered parameter from one whose value counts.
struct SequencerParameters
{
    Index rate, sync, fmAmount;
    // Four entries against three rows in a step: output 4 has a smoothing and a mode (output4Mode)
    // but no row in SequencerStepParameters.
    Index smoothing[4];
    Index gate, progression, output4Mode;
    Index start, stop;
    Index setStep[8];
    Index setRow[3];
};
// Some members differ in name from their parameter: gate takes TEMPS_SUSTAIN_SEQUENCEUR, start
// takes ON_LFO_SEQUENCEUR and stop takes OFF_LFO_SEQUENCEUR. The place in this list decides, so
// count the members when changing it.
inline constexpr SequencerParameters kSequencer = {
    I(ParamIndex::RATE_LFO_SEQUENCEUR),
    I(ParamIndex::SYNC_TEMPO_SEQUENCEUR),
    I(ParamIndex::AMOUNT_FM_LFO_SEQUENCEUR),
    {I(ParamIndex::LISSAGE1_SEQUENCEUR), I(ParamIndex::LISSAGE2_SEQUENCEUR), I(ParamIndex::LISSAGE3_SEQUENCEUR),
     I(ParamIndex::LISSAGE4_SEQUENCEUR)},
    I(ParamIndex::TEMPS_SUSTAIN_SEQUENCEUR),
    I(ParamIndex::PROGRESSION_SEQUENCEUR),
    I(ParamIndex::TYPE_SORTIE4_SEQUENCEUR),
    I(ParamIndex::ON_LFO_SEQUENCEUR),
    I(ParamIndex::OFF_LFO_SEQUENCEUR),
    {I(ParamIndex::SET_PAS1_SEQUENCEUR), I(ParamIndex::SET_PAS2_SEQUENCEUR), I(ParamIndex::SET_PAS3_SEQUENCEUR),
     I(ParamIndex::SET_PAS4_SEQUENCEUR), I(ParamIndex::SET_PAS5_SEQUENCEUR), I(ParamIndex::SET_PAS6_SEQUENCEUR),
     I(ParamIndex::SET_PAS7_SEQUENCEUR), I(ParamIndex::SET_PAS8_SEQUENCEUR)},
    {I(ParamIndex::SET_LIGNE1_SEQUENCEUR), I(ParamIndex::SET_LIGNE2_SEQUENCEUR), I(ParamIndex::SET_LIGNE3_SEQUENCEUR)}};

struct FollowerParameters
{
    Index mode, time, threshold;
};
// The number sits in the middle of the name, hence the second ##. Without it n_MODE would be read
// as one token and the argument would not be put in.
#define TRELLION_FOLLOWER(n)                                                                                   \
    {                                                                                                          \
        I(ParamIndex::SUIVEUR##n##_MODE), I(ParamIndex::SUIVEUR##n##_TEMPS), I(ParamIndex::SUIVEUR##n##_SEUIL) \
    }
inline constexpr FollowerParameters kFollowers[4] = {TRELLION_FOLLOWER(1), TRELLION_FOLLOWER(2),
                                                     TRELLION_FOLLOWER(3), TRELLION_FOLLOWER(4)};
#undef TRELLION_FOLLOWER

struct MixerChannelParameters
{
    Index gain, invert, clip, am, link; ///< channel 1 has no link
};
// The link comes in as an argument, so channel 1 can pass kNone without naming a LINK1_SUPERMIXE;
// TRELLION_LINKED_CHANNEL builds the name for channels 2 to 16.
#define TRELLION_CHANNEL(n, link)                                                                                \
    {                                                                                                            \
        I(ParamIndex::GAIN##n##_SUPERMIXE), I(ParamIndex::INV##n##_SUPERMIXE), I(ParamIndex::CLIP##n##_SUPERMIXE), \
            I(ParamIndex::GAIN_AM##n##_SUPERMIXE), link                                                          \
    }
#define TRELLION_LINKED_CHANNEL(n) TRELLION_CHANNEL(n, I(ParamIndex::LINK##n##_SUPERMIXE))
// TRELLION_LINKED_CHANNEL expands to TRELLION_CHANNEL where it is used, so both macros must stay
// defined until the table ends.
inline constexpr MixerChannelParameters kMixerChannels[16] = {
    TRELLION_CHANNEL(1, kNone),   TRELLION_LINKED_CHANNEL(2),  TRELLION_LINKED_CHANNEL(3),
    TRELLION_LINKED_CHANNEL(4),   TRELLION_LINKED_CHANNEL(5),  TRELLION_LINKED_CHANNEL(6),
    TRELLION_LINKED_CHANNEL(7),   TRELLION_LINKED_CHANNEL(8),  TRELLION_LINKED_CHANNEL(9),
    TRELLION_LINKED_CHANNEL(10),  TRELLION_LINKED_CHANNEL(11), TRELLION_LINKED_CHANNEL(12),
    TRELLION_LINKED_CHANNEL(13),  TRELLION_LINKED_CHANNEL(14), TRELLION_LINKED_CHANNEL(15),
    TRELLION_LINKED_CHANNEL(16)};
#undef TRELLION_LINKED_CHANNEL
#undef TRELLION_CHANNEL

/** An output path: its amplifier's parameters and the path's own. */
struct PathParameters
{
    // The members spread over six families: volume and clip share AmplifierVolume, delay joins the
    // StereoDelay family of kStereoDelay, and the others have one each.
    Index volume, clip, am, resonator, pan, effectSlot, delay;
};
// effectSlot is filled from CHORUS_VCA1 and CHORUS_VCA2, which exist per path and are not members
// of kChorus.
inline constexpr PathParameters kPaths[2] = {
    {I(ParamIndex::VOLUME_VCA1), I(ParamIndex::CLIP_VCA1), I(ParamIndex::AMOUNT_AM_VCA1), I(ParamIndex::RES_VCA1),
     I(ParamIndex::ROUTAGE_PAN_VCA1), I(ParamIndex::CHORUS_VCA1), I(ParamIndex::DELAI_VCA1)},
    {I(ParamIndex::VOLUME_VCA2), I(ParamIndex::CLIP_VCA2), I(ParamIndex::AMOUNT_AM_VCA2), I(ParamIndex::RES_VCA2),
     I(ParamIndex::ROUTAGE_PAN_VCA2), I(ParamIndex::CHORUS_VCA2), I(ParamIndex::DELAI_VCA2)}};

// Split in the manner of an oscillator: six members feed FilterSettings, sequencer feeds FilterRow
// and the amounts feed FilterAmounts.
struct FilterParameters
{
    Index freq, resonance, gain, type, select, keyboard, sequencer;
    Index amounts[5]; ///< FM1, FM2, FM3, resonance, gain
};
#define TRELLION_FILTER(n)                                                                                         \
    {                                                                                                              \
        I(ParamIndex::FREQ_FILTRE##n), I(ParamIndex::RES_FILTRE##n), I(ParamIndex::GAIN_FILTRE##n),                \
            I(ParamIndex::TYPE_FILTRE##n), I(ParamIndex::SELECT_FILTRE##n), I(ParamIndex::CHOIX_KEYB_FILTRE##n),   \
            I(ParamIndex::CHOIX_SEQ_FILTRE##n),                                                                    \
        {                                                                                                          \
            I(ParamIndex::AMOUNT_FM1_FILTRE##n), I(ParamIndex::AMOUNT_FM2_FILTRE##n),                              \
                I(ParamIndex::AMOUNT_FM3_FILTRE##n), I(ParamIndex::AMOUNT_RES_FILTRE##n),                          \
                I(ParamIndex::AMOUNT_GAIN_FILTRE##n)                                                               \
        }                                                                                                          \
    }
inline constexpr FilterParameters kFilters[3] = {TRELLION_FILTER(1), TRELLION_FILTER(2), TRELLION_FILTER(3)};
#undef TRELLION_FILTER
// Tied to no single filter, so it stands outside FilterParameters and has a family of its own with
// instance 0.
inline constexpr Index kFilterBender = I(ParamIndex::COARSE_BENDER_FILTRE);
inline constexpr Index kDetune = I(ParamIndex::DETUNE_VOIES);

struct FormantParameters
{
    Index freq, gain, resonance, fmAmount, gainModAmount, resModAmount;
};
#define TRELLION_FORMANT(n)                                                                                    \
    {                                                                                                          \
        I(ParamIndex::FORMANT##n##_FREQ), I(ParamIndex::FORMANT##n##_GAIN), I(ParamIndex::FORMANT##n##_RES),   \
            I(ParamIndex::FORMANT##n##_FM_AMOUNT), I(ParamIndex::FORMANT##n##_GM_AMOUNT),                      \
            I(ParamIndex::FORMANT##n##_RM_AMOUNT)                                                              \
    }
inline constexpr FormantParameters kFormants[4] = {TRELLION_FORMANT(1), TRELLION_FORMANT(2), TRELLION_FORMANT(3),
                                                   TRELLION_FORMANT(4)};
#undef TRELLION_FORMANT
// The vowel and its modulation amount are common to the four formants. They feed FormantVowel, not
// FormantBand, so their role names no band.
inline constexpr Index kVowel = I(ParamIndex::FORMANT_VOYELLE);
inline constexpr Index kVowelModAmount = I(ParamIndex::FORMANT_VM_AMOUNT);

// Sizes both band tables and bounds their loop in BuildRoles. TRELLION_BANDS spells out 14 names,
// so a larger value would leave trailing zeros in the tables, and a smaller one would not compile.
constexpr int kResonatorBands = 14;
#define TRELLION_BANDS(name)                                                                                      \
    {                                                                                                             \
        I(ParamIndex::name##1), I(ParamIndex::name##2), I(ParamIndex::name##3), I(ParamIndex::name##4),           \
            I(ParamIndex::name##5), I(ParamIndex::name##6), I(ParamIndex::name##7), I(ParamIndex::name##8),       \
            I(ParamIndex::name##9), I(ParamIndex::name##10), I(ParamIndex::name##11), I(ParamIndex::name##12),    \
            I(ParamIndex::name##13), I(ParamIndex::name##14)                                                      \
    }
// Gain and quality of a band share their position: element 4 of both tables is band 5, and both
// parameters get the role {ResonatorBand, 4}.
inline constexpr Index kResonatorGains[kResonatorBands] = TRELLION_BANDS(RES_GAIN_BANDE);
inline constexpr Index kResonatorQualities[kResonatorBands] = TRELLION_BANDS(RES_QUAL_BANDE);
#undef TRELLION_BANDS
inline constexpr Index kResonatorVolume = I(ParamIndex::RES_VOLUME);

struct ShifterParameters
{
    Index range, freq, depth;
    Index fmAmounts[3];
};
inline constexpr ShifterParameters kShifter = {
    I(ParamIndex::BODSHIFT_RANGE),
    I(ParamIndex::BODSHIFT_FREQ),
    I(ParamIndex::BODSHIFT_DEPTH),
    {I(ParamIndex::BODSHIFT_FM_AMOUNT1), I(ParamIndex::BODSHIFT_FM_AMOUNT2), I(ParamIndex::BODSHIFT_FM_AMOUNT3)}};

struct RingModulatorParameters
{
    Index freq, depth, fmAmount, depthAmount, oversampling;
};
inline constexpr RingModulatorParameters kRingModulator = {
    I(ParamIndex::RINGMOD_FREQ), I(ParamIndex::RINGMOD_DEPTH), I(ParamIndex::RINGMOD_FM_AMOUNT),
    I(ParamIndex::RINGMOD_DEPTH_AMOUNT), I(ParamIndex::RINGMOD_SURECH)};

// BuildRoles puts dry in ChorusDry and select in EffectSelect; only the other seven members feed
// the Chorus family.
struct ChorusParameters
{
    Index type, depth, delay, rate, stereoRate, stereoDepth, wet, dry, select;
};
inline constexpr ChorusParameters kChorus = {
    I(ParamIndex::CHORUS_TYPE),        I(ParamIndex::CHORUS_PROF), I(ParamIndex::CHORUS_DELAI),
    I(ParamIndex::CHORUS_RATE),        I(ParamIndex::CHORUS_STEREO_RATE), I(ParamIndex::CHORUS_STEREO_PROF),
    I(ParamIndex::CHORUS_WET),         I(ParamIndex::CHORUS_DRY),  I(ParamIndex::CHORUS_PHASER_SELECT)};

struct PhaserParameters
{
    Index type, sweep, rate, amount, resonance, stereo, wet;
};
inline constexpr PhaserParameters kPhaser = {
    I(ParamIndex::PHASER_TYPE),   I(ParamIndex::PHASER_SWEEP), I(ParamIndex::PHASER_RATE),
    I(ParamIndex::PHASER_AMOUNT), I(ParamIndex::PHASER_RES),   I(ParamIndex::PHASER_STEREO_PROF),
    I(ParamIndex::PHASER_WET)};

struct StereoDelayParameters
{
    // These pairs take parameters numbered from 0, so element 1 of times is DELAI_FREQ1, whereas
    // the other families number their parameters from 1.
    Index times[2], levels[2], cross[2];
    Index dry, wet, sync;
};
inline constexpr StereoDelayParameters kStereoDelay = {
    {I(ParamIndex::DELAI_FREQ0), I(ParamIndex::DELAI_FREQ1)},
    {I(ParamIndex::DELAI_LEVEL0), I(ParamIndex::DELAI_LEVEL1)},
    {I(ParamIndex::DELAI_CROSS0), I(ParamIndex::DELAI_CROSS1)},
    I(ParamIndex::DELAI_DRY),
    I(ParamIndex::DELAI_WET),
    I(ParamIndex::DELAI_SYNC_TEMPO)};

struct TriggerDelayParameters
{
    Index delay1, delay2, mode;
};
inline constexpr TriggerDelayParameters kTriggerDelay = {
    I(ParamIndex::TEMPS1_TRIGG_DELAI1), I(ParamIndex::TEMPS2_TRIGG_DELAI1), I(ParamIndex::MODE_TRIGG_DELAI1)};

// This and the next four are single parameters, each with a family of its own, so their instance
// and slot stay 0.
inline constexpr Index kPolyphony = I(ParamIndex::POLYPHONIE);
inline constexpr Index kPitchBend = I(ParamIndex::PITCH_BEND);
inline constexpr Index kMasterTune = I(ParamIndex::MASTER_TUNE);
inline constexpr Index kHoldPedal = I(ParamIndex::HOLD_PEDAL);
inline constexpr Index kVoiceCount = I(ParamIndex::VOICE_COUNT);
// A slope and a step at the same position belong to one key follower and share its role:
// KEYFOLLOW_SLOPE3 and KEYFOLLOW_STEP3 both get {KeyFollower, 2}.
inline constexpr Index kKeyFollowSlopes[4] = {I(ParamIndex::KEYFOLLOW_SLOPE1), I(ParamIndex::KEYFOLLOW_SLOPE2),
                                              I(ParamIndex::KEYFOLLOW_SLOPE3), I(ParamIndex::KEYFOLLOW_SLOPE4)};
inline constexpr Index kKeyFollowSteps[4] = {I(ParamIndex::KEYFOLLOW_STEP1), I(ParamIndex::KEYFOLLOW_STEP2),
                                             I(ParamIndex::KEYFOLLOW_STEP3), I(ParamIndex::KEYFOLLOW_STEP4)};
inline constexpr Index kAllSoundsOff = I(ParamIndex::ALL_SOUNDS_OFF);
inline constexpr Index kAllNotesOff = I(ParamIndex::ALL_NOTES_OFF);

/** The message family a value parameter feeds. */
enum class Family : std::uint8_t
{
    None, ///< cables, the data block and reserved entries
    Envelope,
    OscillatorSettings,
    OscillatorRow,
    OscillatorFm,
    OscillatorPwm,
    // A controller's values end up in oscillator parameters, found through VexaTarget. Those carry
    // oscillator families of their own, except the inputs, which are None.
    Vexa,
    Lfo,
    Noise,
    SampleHold,
    SequencerClock,
    SequencerStep,
    SequencerStart,
    SequencerStop,
    SequencerSetStep,
    SequencerSetRow,
    Follower,
    MixerChannel,
    AmplifierVolume,
    AmplifierAm,
    ResonatorSwitch,
    Pan,
    FilterSettings,
    FilterRow,
    FilterAmounts,
    FilterBender,
    Detune,
    FormantBand,
    FormantVowel,
    ResonatorBand,
    ResonatorVolume,
    FrequencyShifter,
    RingModulator,
    Chorus,
    ChorusDry,
    EffectSelect,
    EffectSlot,
    Phaser,
    StereoDelay,
    TriggerDelay,
    Polyphony,
    PitchBend,
    MasterTune,
    HoldPedal,
    VoiceCount,
    KeyFollower,
    AllSoundsOff,
    AllNotesOff,
};

/** A parameter's family, the family instance it belongs to (envelope,
    oscillator, path, step, band ...) and its place in that instance. */
struct Role
{
    Family family = Family::None;
    // Counted from 0 where most parameter names count from 1. The largest value is 15, for mixer
    // channel 16.
    std::uint8_t instance = 0;
    // Only the Vexa entries fill this, with their VexaControl. Elsewhere it stays 0, so it cannot
    // tell, say, an envelope's attack from its decay.
    std::uint8_t slot = 0;
};

namespace Detail
{
// Collects the roles during constant evaluation. The elements start as Family::None, so BuildRoles
// has to name only the parameters that have a family.
struct RoleBuilder
{
    std::array<Role, kParameterCount> roles{};

    constexpr void Set(Index index, Family family, int instance = 0, int slot = 0)
    {
        // A second call for the same index replaces the first without notice. An index beyond the
        // array cannot be evaluated at compile time and stops the build of kRoles. The casts keep
        // eight bits, enough for the largest instance, 15, and the largest slot, 14.
        roles[index] = Role{family, static_cast<std::uint8_t>(instance), static_cast<std::uint8_t>(slot)};
    }
};

// The order of the blocks does not matter as long as no parameter is listed twice. A new member of
// a parameter struct must be added to its list here as well, or a lookup of it yields
// Family::None.
constexpr std::array<Role, kParameterCount> BuildRoles()
{
    RoleBuilder b;
    for (int e = 0; e < 8; ++e)
    {
        const EnvelopeParameters& p = kEnvelopes[e];
        // The order within this list has no effect, because no slot is passed: all eight
        // parameters of an envelope get equal roles.
        for (Index index : {p.attack, p.slope, p.decay, p.release, p.slopeLevel, p.sustain, p.loop, p.restart})
            b.Set(index, Family::Envelope, e);
    }
    for (int o = 0; o < 9; ++o)
    {
        const OscillatorParameters& p = kOscillators[o];
        for (Index index : {p.width, p.tune, p.freq, p.accord, p.range, p.rangeAccord, p.sync, p.keyboard})
            b.Set(index, Family::OscillatorSettings, o);
        b.Set(p.sequencer, Family::OscillatorRow, o);
        for (Index index : p.fmAmounts)
            b.Set(index, Family::OscillatorFm, o);
        for (Index index : p.pwmAmounts)
            b.Set(index, Family::OscillatorPwm, o);
    }
    // Here the column is kept as the slot. Example: AMOUNT_FM2_OSC_VEXA3 gets {Vexa, 2, 11}, from
    // which VexaTarget(11, 6) to VexaTarget(11, 8) give AMOUNT_FM2_OSC7 to AMOUNT_FM2_OSC9.
    for (int v = 0; v < 3; ++v)
        for (int c = 0; c < kVexaControls; ++c)
            b.Set(kVexas[v][c], Family::Vexa, v, c);
    for (int l = 0; l < 2; ++l)
    {
        const LfoParameters& p = kLfos[l];
        for (Index index : {p.rate, p.sync, p.width, p.delay, p.fade, p.fmAmount, p.pwmAmount})
            b.Set(index, Family::Lfo, l);
    }
    b.Set(kNoiseLowPass, Family::Noise);
    b.Set(kNoiseHighPass, Family::Noise);
    for (int s = 0; s < 2; ++s)
        for (Index index : {kSampleHolds[s].rate, kSampleHolds[s].glide, kSampleHolds[s].trigger})
            b.Set(index, Family::SampleHold, s);
    for (Index index : {kSequencer.rate, kSequencer.sync, kSequencer.fmAmount, kSequencer.gate, kSequencer.progression,
                        kSequencer.output4Mode})
        b.Set(index, Family::SequencerClock);
    for (Index index : kSequencer.smoothing)
        b.Set(index, Family::SequencerClock);
    for (int s = 0; s < 8; ++s)
    {
        const SequencerStepParameters& p = kSequencerSteps[s];
        for (Index index : {p.rows[0], p.rows[1], p.rows[2], p.wait, p.tie, p.repeat, p.next})
            b.Set(index, Family::SequencerStep, s);
        // setStep lies in kSequencer, not in the step table, but has one entry per step, so the
        // same loop number serves: SET_PAS3_SEQUENCEUR gets instance 2.
        b.Set(kSequencer.setStep[s], Family::SequencerSetStep, s);
    }
    b.Set(kSequencer.start, Family::SequencerStart);
    b.Set(kSequencer.stop, Family::SequencerStop);
    for (int r = 0; r < 3; ++r)
        b.Set(kSequencer.setRow[r], Family::SequencerSetRow, r);
    for (int f = 0; f < 4; ++f)
        for (Index index : {kFollowers[f].mode, kFollowers[f].time, kFollowers[f].threshold})
            b.Set(index, Family::Follower, f);
    for (int c = 0; c < 16; ++c)
    {
        const MixerChannelParameters& p = kMixerChannels[c];
        // The link of channel 1 is kNone, and setting it would address roles[65535], outside the
        // array, so the test below leaves it out.
        for (Index index : {p.gain, p.invert, p.clip, p.am, p.link})
            if (index != kNone)
                b.Set(index, Family::MixerChannel, c);
    }
    for (int path = 0; path < 2; ++path)
    {
        const PathParameters& p = kPaths[path];
        b.Set(p.volume, Family::AmplifierVolume, path);
        b.Set(p.clip, Family::AmplifierVolume, path);
        b.Set(p.am, Family::AmplifierAm, path);
        b.Set(p.resonator, Family::ResonatorSwitch, path);
        b.Set(p.pan, Family::Pan, path);
        b.Set(p.effectSlot, Family::EffectSlot, path);
        // The delay settings further down enter the same family with the default instance 0. The
        // instance therefore does not tell DELAI_VCA1 from a delay time; only DELAI_VCA2 has
        // instance 1.
        b.Set(p.delay, Family::StereoDelay, path);
    }
    for (int f = 0; f < 3; ++f)
    {
        const FilterParameters& p = kFilters[f];
        for (Index index : {p.freq, p.resonance, p.gain, p.type, p.select, p.keyboard})
            b.Set(index, Family::FilterSettings, f);
        b.Set(p.sequencer, Family::FilterRow, f);
        for (Index index : p.amounts)
            b.Set(index, Family::FilterAmounts, f);
    }
    b.Set(kFilterBender, Family::FilterBender);
    b.Set(kDetune, Family::Detune);
    for (int f = 0; f < 4; ++f)
    {
        const FormantParameters& p = kFormants[f];
        for (Index index : {p.freq, p.gain, p.resonance, p.fmAmount, p.gainModAmount, p.resModAmount})
            b.Set(index, Family::FormantBand, f);
    }
    b.Set(kVowel, Family::FormantVowel);
    b.Set(kVowelModAmount, Family::FormantVowel);
    for (int band = 0; band < kResonatorBands; ++band)
    {
        b.Set(kResonatorGains[band], Family::ResonatorBand, band);
        b.Set(kResonatorQualities[band], Family::ResonatorBand, band);
    }
    b.Set(kResonatorVolume, Family::ResonatorVolume);
    for (Index index : {kShifter.range, kShifter.freq, kShifter.depth})
        b.Set(index, Family::FrequencyShifter);
    for (Index index : kShifter.fmAmounts)
        b.Set(index, Family::FrequencyShifter);
    for (Index index : {kRingModulator.freq, kRingModulator.depth, kRingModulator.fmAmount,
                        kRingModulator.depthAmount, kRingModulator.oversampling})
        b.Set(index, Family::RingModulator);
    for (Index index : {kChorus.type, kChorus.depth, kChorus.delay, kChorus.rate, kChorus.stereoRate,
                        kChorus.stereoDepth, kChorus.wet})
        b.Set(index, Family::Chorus);
    b.Set(kChorus.dry, Family::ChorusDry);
    b.Set(kChorus.select, Family::EffectSelect);
    for (Index index : {kPhaser.type, kPhaser.sweep, kPhaser.rate, kPhaser.amount, kPhaser.resonance,
                        kPhaser.stereo, kPhaser.wet})
        b.Set(index, Family::Phaser);
    for (Index index : {kStereoDelay.times[0], kStereoDelay.times[1], kStereoDelay.levels[0], kStereoDelay.levels[1],
                        kStereoDelay.cross[0], kStereoDelay.cross[1], kStereoDelay.dry, kStereoDelay.wet,
                        kStereoDelay.sync})
        b.Set(index, Family::StereoDelay);
    for (Index index : {kTriggerDelay.delay1, kTriggerDelay.delay2, kTriggerDelay.mode})
        b.Set(index, Family::TriggerDelay);
    b.Set(kPolyphony, Family::Polyphony);
    b.Set(kPitchBend, Family::PitchBend);
    b.Set(kMasterTune, Family::MasterTune);
    b.Set(kHoldPedal, Family::HoldPedal);
    b.Set(kVoiceCount, Family::VoiceCount);
    for (int k = 0; k < 4; ++k)
    {
        b.Set(kKeyFollowSlopes[k], Family::KeyFollower, k);
        b.Set(kKeyFollowSteps[k], Family::KeyFollower, k);
    }
    b.Set(kAllSoundsOff, Family::AllSoundsOff);
    b.Set(kAllNotesOff, Family::AllNotesOff);
    return b.roles;
}
} // namespace Detail

// Built by the compiler, so a lookup is a plain array read; valid indices run from 0 to
// kParameterCount - 1. Example: LINK2_SUPERMIXE gives {MixerChannel, 1, 0}, and the instance leads
// back to kMixerChannels[1] for the channel's other parameters.
inline constexpr std::array<Role, kParameterCount> kRoles = Detail::BuildRoles();

} // namespace ParameterMap
} // namespace Corvane::Processor
