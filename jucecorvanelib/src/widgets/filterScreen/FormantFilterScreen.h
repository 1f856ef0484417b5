#pragma once

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

/** "filterscreen_formant": four resonant peaks whose frequencies, levels
    and widths are interpolated between five vowels, shifted by a factor;
    drags move the shift (horizontal) and the quality (vertical). */
class FormantFilterScreen : public IFilterScreen
{
public:
    enum Title : int
    {
        kFreqShift = kFirstOwn,
        kFreqShiftCont,
        kQ,
        kQCont,
        kVowel
    };
    static constexpr int kFormants = 4;

    FormantFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const DeclarativeUI::ParamListInfo& info);

    /** Throws CException. */
    static std::unique_ptr<FormantFilterScreen> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
    {
        return CreateScreen<FormantFilterScreen>(node, name, builder);
    }

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values) override;
    void OnParameterChanged(int paramId, bool& changed) override;
    int GetHorizontalDragParam() const override { return ids[kFreqShiftCont]; }
    int GetVerticalDragParam() const override { return ids[kQCont]; }

    /** The formants of the last computation. */
    const std::array<float, kFormants>& GetFormantFrequencies() const { return mFrequencies; }
    const std::array<float, kFormants>& GetFormantQualities() const { return mQualities; }
    const std::array<float, kFormants>& GetFormantGains() const { return mGains; }
    float GetVowelPosition() const { return mVowel; }

private:
    float mShift = 0.0f;
    float mQ = 0.0f;
    float mVowel = 0.0f;
    std::array<float, kFormants> mFrequencies{};
    std::array<float, kFormants> mQualities{};
    std::array<float, kFormants> mGains{};
    std::array<float, kFormants> mMagnitudes{};
};

} // namespace Corvane::JuceCorvaneLib
