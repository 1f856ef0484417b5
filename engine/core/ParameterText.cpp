/*
 * Turns a raw parameter value into display text, such as a frequency, a time, a level or a switch
 * state. MakeParameterText filters by parameter kind first: data parameters get no text, cables
 * get a source number, and the rest go through a short-lived FamilyText object. Its Make picks the
 * rule by the family in the parameter's role, and the role's instance selects the row of the Map
 * tables whose members are compared with the index. The numbers come from the Curves and Decoders
 * functions, with a few scalings applied here. Some texts also depend on a neighbouring parameter,
 * such as a sync or range setting, which is read from the parameter layer.
 */
#include "engine/core/ParameterText.h"

#include "engine/core/ParameterCurves.h"
#include "engine/core/ParameterDecoders.h"
#include "engine/core/ParameterLayer.h"
#include "engine/core/ParameterMap.h"
#include "engine/core/ParameterTable.h"
#include "engine/include/FilterType.h"

#include "basictools/stl/CLocaleNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Corvane::Processor
{

namespace Curves = ParameterCurves;
namespace Decoders = ParameterDecoders;
namespace Map = ParameterMap;
using Map::Family;

namespace
{
// The text is built in a 64-byte local array, terminator included, and copied into the returned
// string. A new format has to fit that size at its widest value. The arguments must match the
// conversions in the format, which is why callers widen float to double.
template <typename... Values>
std::string Format(const char* format, Values... values)
{
    char text[64];
    SnprintfC(text, sizeof(text), format, values...);
    return text;
}

std::string Plain(float value)
{
    return Format("%.3f", static_cast<double>(value));
}
std::string Hz(float value)
{
    return Format("%.1f Hz", static_cast<double>(value));
}
std::string Db(float value)
{
    return Format("%.1f dB", static_cast<double>(value));
}
std::string Ms(float value)
{
    return Format("%.1f ms", static_cast<double>(value));
}
std::string Integer(int value)
{
    return Format("%d", value);
}
std::string Switch(bool on)
{
    return on ? "On" : "Off";
}

/** An envelope time constant shown as the time to fall by 60 dB. */
std::string EnvelopeTime(float timeConstantMs)
{
    // A 60 dB fall is an amplitude factor of 1000, and ln(1000) is about 6.9, so the decay takes
    // 6.9 time constants. A constant of 100 ms shows as "690.0 ms" and 200 ms as "1.38 s". The
    // unit is chosen before rounding, so 999.97 still prints as "1000.0 ms".
    const double ms = 6.9 * static_cast<double>(timeConstantMs);
    return ms < 1000.0 ? Format("%.1f ms", ms) : Format("%.2f s", ms / 1000.0);
}

// The sign carries the direction: a negative division divides the tempo and anything else
// multiplies it. So -4 gives "Tempo/4" and 3 gives "Tempo*3".
std::string TempoText(int division)
{
    return division < 0 ? Format("Tempo/%d", -division) : Format("Tempo*%ld", static_cast<long>(division));
}

// Takes the combined code that FilterTypeCode makes from the select and type parameters, so both
// of them show the same name. A code without a case yields an empty text.
std::string FilterTypeName(std::int32_t code)
{
    switch (static_cast<FilterType>(code))
    {
    case FilterType::Bell:
        return "Bell 12dB";
    case FilterType::HighPass:
        return "HighPass 12dB";
    case FilterType::LowPass:
        return "LowPass 12dB";
    case FilterType::BandPass:
        return "BandPass 12dB";
    case FilterType::HighShelf:
        return "HighShelf 12dB";
    case FilterType::LowShelf:
        return "LowShelf 12dB";
    case FilterType::Notch:
        return "Notch";
    case FilterType::LadderLowPass:
        return "LowPass 24dB";
    case FilterType::CascadeHighPass:
        return "HighPass 24dB";
    case FilterType::CascadeBandPass:
        return "BandPass";
    case FilterType::CascadeBandReject:
        return "BandReject";
    default:
        return "";
    }
}

// Maps 0..1 onto the whole numbers -1 to 158, where -1 means no source. A value of 0 gives "none",
// 1 gives "158", and 0.5 gives 78.5, which lround takes away from zero to "79". Rounding, not
// truncation, lets a slightly inexact stored value still land on its source.
std::string CableText(float value)
{
    const long source = std::lround(159.0f * value - 1.0f);
    return source < 0 ? std::string("none") : Format("%ld", source);
}

/** The text of a value within its family; the other parameters' stored
    values come from the parameter layer. */
class FamilyText
{
public:
    // The layer is held by reference, so it must outlive this object; MakeParameterText uses the
    // object only within one expression.
    FamilyText(std::uint32_t index, float value, const ParameterLayer& parameters)
        : mIndex(static_cast<Map::Index>(index)), mValue(value), mParameters(parameters)
    {
    }

    std::string Make(const Map::Role& role) const;

private:
    // For neighbouring parameters only. The parameter being described must be read from mValue,
    // since the caller may ask for the text of a value that is not the stored one.
    float Stored(Map::Index index) const { return mParameters.Value(index); }
    bool Is(Map::Index index) const { return mIndex == index; }

    std::string Envelope(int n) const;
    std::string OscillatorSettings(int n) const;
    std::string Lfo(int n) const;
    std::string SequencerClock() const;
    std::string SequencerStep(int n) const;
    std::string FilterSettings(int n) const;
    std::string Chorus() const;
    std::string StereoDelay() const;

    Map::Index mIndex;
    float mValue;
    const ParameterLayer& mParameters;
};

// n indexes the envelope table without a range check, so the role must carry a valid instance; the
// other per-instance methods rely on this too.
std::string FamilyText::Envelope(int n) const
{
    const Map::EnvelopeParameters& p = Map::kEnvelopes[n];
    if (Is(p.attack) || Is(p.slope) || Is(p.decay))
        return EnvelopeTime(Curves::Time(mValue));
    // Only the first kVcaEnvelopes envelopes have the hold text, and only at exactly 1.0. A value
    // just below it, or 1.0 on a later envelope, shows a release time instead.
    if (Is(p.release))
        return n < Map::kVcaEnvelopes && mValue == 1.0f ? "Note Hold" : EnvelopeTime(Curves::ReleaseTime(mValue));
    // Loop and restart use opposite polarity: loop is decoded with OnBelowHalf and restart with
    // OnFromHalf. Swapping the decoders would invert the text.
    if (Is(p.loop))
        return Switch(Decoders::OnBelowHalf(mValue));
    if (Is(p.restart))
        return Switch(Decoders::OnFromHalf(mValue));
    return Plain(mValue);
}

std::string FamilyText::OscillatorSettings(int n) const
{
    const Map::OscillatorParameters& p = Map::kOscillators[n];
    if (Is(p.width))
        return Plain(Curves::Width(mValue));
    // The same tune value has two meanings, depending on the stored range of this oscillator: the
    // LFO range uses its own curve and the others use fine tuning. A change of range therefore
    // changes this text although tune itself has not moved.
    if (Is(p.tune))
        return Plain(Decoders::Range(Stored(p.range)).lfoRange ? Curves::LfoRangeTune(mValue) : Curves::FineTune(mValue));
    // The step ratio also depends on the stored rangeAccord switch, decoded with the same polarity
    // as that switch's own text below.
    if (Is(p.freq))
        return Plain(Decoders::OscillatorStepRatio(mValue, Decoders::OnBelowHalf(Stored(p.rangeAccord))));
    if (Is(p.accord))
        return Plain(Decoders::IntervalRatio(mValue));
    if (Is(p.range))
        return Plain(Decoders::Range(mValue).factor);
    if (Is(p.rangeAccord))
        return Switch(Decoders::OnBelowHalf(mValue));
    if (Is(p.sync))
        return Integer(Decoders::SyncMode(mValue));
    return Integer(Decoders::Bucket(mValue, 6));
}

std::string FamilyText::Lfo(int n) const
{
    const Map::LfoParameters& p = Map::kLfos[n];
    if (Is(p.rate))
    {
        // The stored sync setting decides the unit: synced shows a tempo division, while the other
        // modes show Hz. Slow scales the curve by 0.05, so a curve rate of 10 Hz reads "0.5 Hz".
        const Decoders::LfoClock clock = Decoders::LfoClockMode(Stored(p.sync));
        if (clock == Decoders::LfoClock::Synced)
            return TempoText(Decoders::TempoDivision(mValue));
        return Hz(Curves::LfoRate(mValue) * (clock == Decoders::LfoClock::Slow ? 0.05f : 1.0f));
    }
    if (Is(p.sync))
        return Integer(Decoders::Bucket(mValue, 3));
    if (Is(p.width))
        return Plain(Curves::Width(mValue));
    if (Is(p.delay))
        return Ms(Curves::LfoDelay(mValue));
    if (Is(p.fade))
        return Ms(Curves::Time(mValue));
    return Plain(Curves::BipolarAmount(mValue));
}

std::string FamilyText::SequencerClock() const
{
    const Map::SequencerParameters& p = Map::kSequencer;
    // With sync on, the rate is a tempo division, otherwise a frequency. The test matches the one
    // behind the sync switch's own text.
    if (Is(p.rate))
        return Decoders::OnBelowHalf(Stored(p.sync)) ? TempoText(Decoders::TempoDivision(mValue))
                                                      : Hz(Curves::LfoRate(mValue));
    if (Is(p.sync))
        return Switch(Decoders::OnBelowHalf(mValue));
    if (Is(p.fmAmount))
        return Plain(Curves::BipolarAmount(mValue));
    // The gate shows a quarter of the shared curve, so a curve time of 400 ms reads "100.0 ms".
    // The stereo delay uses the same curve unscaled.
    if (Is(p.gate))
        return Ms(0.25f * Curves::GateTime(mValue));
    if (Is(p.progression))
        return Switch(Decoders::OnFromHalf(mValue));
    if (Is(p.output4Mode))
        return Integer(Decoders::Bucket(mValue, 12));
    return Ms(Curves::Time(mValue));
}

std::string FamilyText::SequencerStep(int n) const
{
    const Map::SequencerStepParameters& p = Map::kSequencerSteps[n];
    if (Is(p.wait))
        return Integer(Decoders::SequencerWait(mValue));
    if (Is(p.tie) || Is(p.repeat))
        return Switch(Decoders::OnBelowHalf(mValue));
    if (Is(p.next))
        return Integer(Decoders::SequencerNext(mValue));
    // Step parameters not matched above are bipolar: 0 gives -1.000, 0.5 gives 0.000 and 1 gives
    // 1.000.
    return Plain(2.0f * mValue - 1.0f);
}

std::string FamilyText::FilterSettings(int n) const
{
    const Map::FilterParameters& p = Map::kFilters[n];
    if (Is(p.freq))
        return Hz(Curves::FilterFrequency(mValue));
    if (Is(p.resonance))
        return Plain(Curves::Resonance(mValue));
    if (Is(p.gain))
        return Db(Curves::FilterGain(mValue));
    // The filter name needs both type and select. Each branch passes its own new value and the
    // stored value of the other, and the argument order stays select first, then type.
    if (Is(p.type))
        return FilterTypeName(Decoders::FilterTypeCode(Stored(p.select), mValue));
    if (Is(p.select))
        return FilterTypeName(Decoders::FilterTypeCode(mValue, Stored(p.type)));
    return Integer(Decoders::Bucket(mValue, 5));
}

std::string FamilyText::Chorus() const
{
    const Map::ChorusParameters& p = Map::kChorus;
    if (Is(p.type))
        return Integer(Decoders::Bucket(mValue, 3));
    // Caps the depth at 1 from above only; lower values pass unchanged.
    if (Is(p.depth))
        return Plain(std::min(mValue, 1.0f));
    if (Is(p.delay))
        return Ms(Curves::ChorusDelay(mValue));
    if (Is(p.rate))
        return Hz(Curves::EffectRate(mValue));
    if (Is(p.stereoRate))
        return Hz(Curves::ChorusStereoRate(mValue));
    if (Is(p.stereoDepth))
        return Plain(0.25f * mValue);
    return Db(Curves::Decibel(mValue));
}

std::string FamilyText::StereoDelay() const
{
    const Map::StereoDelayParameters& p = Map::kStereoDelay;
    // Both delay times follow the one stored sync switch, so they change together between tempo
    // divisions and milliseconds.
    if (Is(p.times[0]) || Is(p.times[1]))
        return Decoders::OnBelowHalf(Stored(p.sync)) ? TempoText(Decoders::TempoDivision(mValue))
                                                      : Ms(Curves::GateTime(mValue));
    // The delay switches of the two paths sit in the path table, not the stereo delay table, but
    // are handled here; without this test they would fall through to the decibel text.
    if (Is(p.sync) || Is(Map::kPaths[0].delay) || Is(Map::kPaths[1].delay))
        return Switch(Decoders::OnBelowHalf(mValue));
    return Db(Curves::Decibel(mValue));
}

std::string FamilyText::Make(const Map::Role& role) const
{
    // Both name tables are indexed directly by a decoder result, so Vowel must stay within 0 to 4
    // and the three-way Bucket within 0 to 2.
    static constexpr const char* kVowels[5] = {"a", "e", "i", "o", "u"};
    static constexpr const char* kRoutings[3] = {"separate", "parallel", "series"};
    const int n = role.instance;
    switch (role.family)
    {
    case Family::None:
        return Plain(mValue);
    case Family::Envelope:
        return Envelope(n);
    case Family::OscillatorSettings:
        return OscillatorSettings(n);
    case Family::OscillatorRow:
    case Family::FilterRow:
        return Integer(Decoders::Bucket(mValue, 5));
    case Family::OscillatorFm:
    case Family::OscillatorPwm:
    case Family::FilterAmounts:
    case Family::AmplifierAm:
        return Plain(Curves::BipolarAmount(mValue));
    case Family::Vexa:
        // Has no rule of its own: it finds the matching parameter of the group's first oscillator,
        // at n times kOscillatorsPerVexa, and formats the value as that one. Stored neighbours are
        // then those of that oscillator. The target must not belong to this family again, or the
        // call could recurse without end.
        return MakeParameterText(Map::VexaTarget(role.slot, n * Map::kOscillatorsPerVexa), mValue, mParameters);
    case Family::Lfo:
        return Lfo(n);
    case Family::Noise:
        return Hz(Curves::FilterFrequency(mValue));
    case Family::SampleHold:
    {
        const Map::SampleHoldParameters& p = Map::kSampleHolds[n];
        // Ten times the LFO curve: where an LFO would show 2 Hz, this shows "20.0 Hz".
        if (Is(p.rate))
            return Hz(10.0f * Curves::LfoRate(mValue));
        return Is(p.glide) ? Ms(Curves::Time(mValue)) : Switch(Decoders::OnBelowHalf(mValue));
    }
    case Family::SequencerClock:
        return SequencerClock();
    case Family::SequencerStep:
        return SequencerStep(n);
    case Family::SequencerStart:
    case Family::SequencerStop:
    case Family::SequencerSetStep:
    case Family::SequencerSetRow:
    case Family::HoldPedal:
    case Family::AllSoundsOff:
    case Family::AllNotesOff:
        return Switch(Decoders::OnFromHalf(mValue));
    case Family::Follower:
    {
        const Map::FollowerParameters& p = Map::kFollowers[n];
        if (Is(p.mode))
            return Integer(Decoders::Flag(Decoders::OnFromHalf(mValue)));
        return Is(p.time) ? Ms(Curves::FollowerTime(mValue)) : Db(Curves::Decibel(mValue));
    }
    case Family::MixerChannel:
    {
        const Map::MixerChannelParameters& p = Map::kMixerChannels[n];
        if (Is(p.gain))
            return Db(Curves::Decibel(mValue));
        return Is(p.am) ? Plain(Curves::BipolarAmount(mValue)) : Switch(Decoders::OnBelowHalf(mValue));
    }
    case Family::AmplifierVolume:
        return Is(Map::kPaths[n].volume) ? Db(Curves::Decibel(mValue)) : Switch(Decoders::OnBelowHalf(mValue));
    case Family::ResonatorSwitch:
    case Family::EffectSlot:
        return Switch(Decoders::OnBelowHalf(mValue));
    case Family::Pan:
        // The value is the right share and the left is its complement, so 0.25 reads "R:0.25
        // L:0.75".
        return Format("R:%.2f  L:%.2f", static_cast<double>(mValue), static_cast<double>(1.0f - mValue));
    case Family::FilterSettings:
        return FilterSettings(n);
    case Family::FilterBender:
        // Spans two octaves either way as a frequency factor: 0 gives 0.250, 0.5 gives 1.000 and 1
        // gives 4.000.
        return Plain(std::exp2(4.0f * mValue - 2.0f));
    case Family::Detune:
        return Plain(mValue);
    case Family::ResonatorBand:
        return Is(Map::kResonatorGains[n]) ? Db(Curves::FilterGain(mValue)) : Plain(mValue);
    case Family::FormantBand:
    {
        const Map::FormantParameters& p = Map::kFormants[n];
        if (Is(p.freq))
            return Hz(Curves::FilterFrequency(mValue));
        if (Is(p.gain))
            return Db(Curves::FilterGain(mValue));
        // The formant resonance has a floor of 0.01, which the resonance in FilterSettings does
        // not have.
        if (Is(p.resonance))
            return Plain(std::max(Curves::Resonance(mValue), 0.01f));
        return Plain(Curves::BipolarAmount(mValue));
    }
    case Family::FormantVowel:
        // The vowel the formant filter loads: fifths of the value.
        return Is(Map::kVowel) ? kVowels[Decoders::Vowel(mValue)] : Plain(Curves::BipolarAmount(mValue));
    case Family::ResonatorVolume:
    case Family::ChorusDry:
        return Db(Curves::Decibel(mValue));
    case Family::FrequencyShifter:
    {
        const Map::ShifterParameters& p = Map::kShifter;
        if (Is(p.range))
            return Integer(Decoders::ShiftRange(mValue));
        // The stored range selects the scale of the shift, so the same freq value reads
        // differently after a range change.
        if (Is(p.freq))
            return Hz(Curves::FrequencyShift(Decoders::ShiftRange(Stored(p.range)), mValue));
        return Is(p.depth) ? Plain(mValue) : Plain(Curves::BipolarAmount(mValue));
    }
    case Family::RingModulator:
    {
        const Map::RingModulatorParameters& p = Map::kRingModulator;
        if (Is(p.freq))
            return Hz(Curves::RingModFrequency(mValue));
        if (Is(p.oversampling))
            return Switch(Decoders::OnBelowHalf(mValue));
        return Is(p.depth) ? Plain(mValue) : Plain(Curves::BipolarAmount(mValue));
    }
    case Family::Chorus:
        return Chorus();
    case Family::EffectSelect:
        return Decoders::OnBelowHalf(mValue) ? "Chorus" : "Phaser";
    case Family::Phaser:
    {
        const Map::PhaserParameters& p = Map::kPhaser;
        if (Is(p.type))
            return Integer(Decoders::PhaserStages(mValue));
        if (Is(p.sweep))
            return Hz(Curves::FilterFrequency(mValue));
        if (Is(p.rate))
            return Hz(Curves::EffectRate(mValue));
        return Is(p.wet) ? Db(Curves::Decibel(mValue)) : Plain(mValue);
    }
    case Family::StereoDelay:
        return StereoDelay();
    case Family::TriggerDelay:
        return Is(Map::kTriggerDelay.mode) ? kRoutings[Decoders::Bucket(mValue, 3)] : Ms(Curves::LfoDelay(mValue));
    case Family::Polyphony:
        return Integer(Decoders::Bucket(mValue, 3));
    case Family::VoiceCount:
        return Integer(Decoders::VoiceCount(mValue));
    case Family::PitchBend:
        // The bend runs from -2 to +2 semitones with 0 at the centre value 0.5; the master tune
        // below covers only -1 to +1.
        return Plain(Curves::SemitoneRatio((2.0f * mValue - 1.0f) * 2.0f));
    case Family::MasterTune:
        return Plain(Curves::SemitoneRatio(2.0f * mValue - 1.0f));
    case Family::KeyFollower:
        return Is(Map::kKeyFollowSteps[n]) ? Switch(Decoders::OnFromHalf(mValue)) : Plain(2.0f * mValue);
    }
    // Reached only by a family value without a case. The switch has no default label, so a
    // compiler can still warn when a new family is not handled.
    return Plain(mValue);
}
} // namespace

std::string MakeParameterText(std::uint32_t index, float value, const ParameterLayer& parameters)
{
    // The bound is tested first because the table read after it would otherwise run past the end.
    // Data parameters and unknown indices both give an empty text.
    if (index >= kParameterCount || kParameterTable[index].mKind == ParameterKind::kData)
        return {};
    // Cables are settled by kind before the role is looked up, so their role's family has no
    // effect on the text.
    if (kParameterTable[index].mKind == ParameterKind::kCable)
        return CableText(value);
    return FamilyText(index, value, parameters).Make(Map::kRoles[index]);
}

} // namespace Corvane::Processor
