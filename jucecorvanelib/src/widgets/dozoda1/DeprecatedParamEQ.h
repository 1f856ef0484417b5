#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI

/** The older GUI files' "param-eq": a four-band EQ (low shelf, two peaks,
    high shelf) over 14 parameters. It draws the enabled bands' combined
    response over a logarithmic axis with an optional labelled grid, and a
    pin per enabled band: a drag sets frequency and gain, a right drag the
    width of a peak. Message thread only. */
class DeprecatedParamEQ : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kNbIds = 14;
    static constexpr int kGainRange = 40;
    static constexpr double kSampleRate = 44100.0;

    struct Attributes
    {
        juce::Colour colour{0x00000000u};
        int pointSize = 10;
        int minFreq = 12;
        int maxFreq = 20000;
        int dBLines = 2;
        int freqLines = 11;
        bool drawGrid = true;
        bool drawGlow = false;
        std::string pinImage;
        std::array<int, 4> bandMin{-1, -1, -1, -1};
        std::array<int, 4> bandMax{-1, -1, -1, -1};
    };

    /** Throws CException for a lone "min-freq" or "max-freq", or grid steps below 1. */
    static Attributes GetParamEQAttribute(const XmlNode& node, DeclarativeUI::SShared& context);
    static std::unique_ptr<DeprecatedParamEQ> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);
    /** "20K", "1.2K", "130.1": one decimal floored, none when whole. */
    static std::string Label(double v);

    /** Throws CException for fewer than 14 ids. */
    DeprecatedParamEQ(const std::string& name, const Attributes& attributes,
                      DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids);

    /** Normalised frequency to Hz over the axis' anchors. */
    double Frequency(double v) const;
    /** Band k's (0-3) frequency in Hz, in its own range when it has one. */
    double BandFrequency(int band, double v) const;
    int FrequencyToPixel(double f) const;
    double PixelToFrequency(double x) const;
    double PixelToBandValue(int band, double x) const;
    /** The displayed level in dB at f of the enabled bands. */
    double Level(double f) const;
    float LevelToY(double level) const;
    juce::Point<int> PinCentre(int band) const;
    bool IsOn(int band) const { return mOn[static_cast<std::size_t>(band)] != 0; }
    int GetSelectedBand() const { return mSelected; }
    std::array<int, 4> GetMargins() const { return {mLeft, mBottom, mRight, mTop}; }
    const juce::Path& GetLinePath() const { return mLinePath; }

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;

private:
    double ValueAt(int position, double fallback) const;
    void Write(int position, double value);
    void Gesture(int band, bool begin);
    void RefreshBands();
    void Design(int band);
    void RebuildCurve();
    void SetBandFromMouse(const juce::MouseEvent& e);
    void DrawGrid(juce::Graphics& g);
    int PlotWidth() const { return getWidth() - mRight - mLeft; }
    int PlotHeight() const { return getHeight() - mTop - mBottom; }

    Attributes mAttributes;
    std::vector<int> mIds;
    std::array<float, 4> mFrequency{};
    std::array<float, 4> mGain{};
    std::array<float, 2> mWidth{};
    std::array<int, 4> mOn{};
    std::array<std::array<double, 5>, 4> mCoefficients{};
    float mWidthAtPress = 0.0f;
    juce::Colour mGridColour;
    juce::Path mLinePath;
    juce::Path mFillPath;
    int mSelected = -1;
    int mLeft = 35, mBottom = 14, mRight = 10, mTop = 5;
    int mLoadHeight = 0;
    int mPinImageHeight = 0;
};

} // namespace Corvane::JuceCorvaneLib
