#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** One period of a basic waveform (sine, triangle, rising or falling saw,
    square) picked by the "WaveForm" parameter and shifted by "Phase", drawn
    as a glowing line over a translucent fill and the axes. Display only;
    message thread only. */
class WaveformDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::uint8_t kFillAlpha = 38;

    /** Throws std::runtime_error when the lists differ in size. */
    WaveformDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& paramIds, const std::vector<std::string>& titles);

    /** Reads "wave-color", "centered" and "axis-color" on the element. */
    static std::unique_ptr<WaveformDisplay> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    /** One sample per column; empty for a waveform outside 0..4. */
    static std::vector<float> Samples(int waveform, int width, float phase, bool centered);
    /** The line through the samples (positive towards the bottom), closed
        by the caller for the fill. */
    static juce::Path BuildPath(const std::vector<float>& samples, int height);

    void SetColours(juce::Colour wave, juce::Colour axis);
    void SetCentered(bool centered) { mCentered = centered; }
    int GetWaveform() const { return mWaveform; }
    float GetPhase() const { return mPhase; }
    float GetLineThickness() const { return 6.0f * HeightScale(); }
    float GetGlowWidth() const { return 32.0f * HeightScale(); }

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;

private:
    float HeightScale() const;

    std::map<int, std::string> mTitles;
    float mPhase = 0.0f;
    int mWaveform = 0;
    juce::Colour mAxisColour{0xFF000000u};
    juce::Colour mWaveColour{0xFF7F0000u};
    bool mCentered = true;
    int mReferenceHeight = 0;
};

} // namespace Corvane::JuceCorvaneLib
