#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include "engine/include/FormantFilterDesign.h"

#include <array>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** "filterscreen_formant": four resonant peaks whose frequencies, levels
    and widths are interpolated between five vowels, shifted by a factor;
    drags move the shift (horizontal) and the quality (vertical).

    A filter with vowels of its own gives them in "vowels": one row per
    vowel (rows split by ';'), four formants a row (split by ','), each
    "<frequency Hz> <gain dB> <quality>". The screen then draws four peaking
    sections in series; "Vowel" (0..1) picks row min(floor(rows x value),
    rows - 1), and "FreqShift" and "Q", when declared, scale the row's
    frequencies and qualities.

    "engine-design" draws the engine formant filter instead: its own vowels
    and its four bands, "Band<k>_Freq", "Band<k>_Gain" and "Band<k>_Res"
    (frequency in the parameter's unit times "cutoff-scale"), set as the
    filter sets them: "Vowel" (0..1) loads the vowel's four formants when it
    changes, a band's parameters then replace its formant; the bells in
    series at 48 kHz. A screen opened on a stored sound takes the bands
    first, then the vowel, as the filter takes the sound. */
class FormantFilterScreen : public IFilterScreen
{
public:
    enum Title : int
    {
        kFreqShift = kFirstOwn,
        kFreqShiftCont,
        kQ,
        kQCont,
        kVowel,
        kFirstBand ///< per band: Freq, Gain, Res
    };
    static constexpr int kFormants = 4;
    static constexpr int kBandTitles = 3;
    static constexpr float kEngineSampleRate = 48000.0f;

    FormantFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const DeclarativeUI::ParamListInfo& info, bool engineDesign = false);

    /** A vowel table's formant. */
    struct Formant
    {
        float frequency = 0.0f;
        float gainDb = 0.0f;
        float quality = 1.0f;
    };
    using Vowel = std::array<Formant, kFormants>;

    /** Throws CException. */
    static std::unique_ptr<FormantFilterScreen> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder);
    /** The "vowels" attribute; throws CException when it is not rows of
        four formants of three numbers. */
    void SetVowelTable(const std::string& table);
    const std::vector<Vowel>& GetVowelTable() const { return mVowelTable; }

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;
    void UpdateAfterChildrenLoading() override;
    int GetHorizontalDragParam() const override { return ids[kFreqShiftCont]; }
    int GetVerticalDragParam() const override { return ids[kQCont]; }

    /** The formants of the last computation. */
    const std::array<float, kFormants>& GetFormantFrequencies() const { return mFrequencies; }
    const std::array<float, kFormants>& GetFormantQualities() const { return mQualities; }
    const std::array<float, kFormants>& GetFormantGains() const { return mGains; }
    float GetVowelPosition() const { return mVowel; }
    bool IsEngineDesign() const { return mEngineDesign; }

private:
    void ComputeTableResponse(const std::vector<float>& frequencies, std::vector<float>& values);
    void ComputeEngineResponse(const std::vector<float>& frequencies, std::vector<float>& values);
    /** The band a parameter sets, or -1. */
    int BandOf(int paramId) const;
    /** The band's settings from its parameters; whether the formants changed. */
    bool ApplyBand(int band);
    bool ApplyVowel();

    std::vector<Vowel> mVowelTable;
    bool mEngineDesign = false;
    Processor::FormantFilterDesign::FormantBank mBank;
    float mShift = 0.0f;
    float mQ = 0.0f;
    float mVowel = 0.0f;
    std::array<float, kFormants> mFrequencies{};
    std::array<float, kFormants> mQualities{};
    std::array<float, kFormants> mGains{};
    std::array<float, kFormants> mMagnitudes{};
};

} // namespace Corvane::JuceCorvaneLib
