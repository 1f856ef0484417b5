#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/analyser/AnalyserAnalysis.h"

#include "basictools/mapping/ExponentialPotardMapping.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The "spectrum" element: live spectra of feedback streams, one channel
    per stream parameter. A timer pulls the streams through the analysis;
    the drawing reads a snapshot the message thread publishes under the
    widget's lock. Derived displays (EQ overlays, filter screens) reuse the
    attributes, the analysis and the axis.

    Message thread only, except GetDrawState (any thread). */
class Spectrum : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    enum DisplayMode : int
    {
        kCurve,
        kGradient,
        kPlainCurve,
        kCurveGradient,
        kPlainCurveOutlined
    };

    /** One channel's curve buffers, in pixels with y up from the bottom. */
    struct ChannelDrawing
    {
        std::vector<juce::Point<float>> curve; // (point index, height)
        std::vector<juce::Point<float>> gradient; // (point index, alpha 0..1)
        std::vector<float> strip;              // triangle strip of the line
        std::vector<float> fill;               // the curve, then (M, 0), (0, 0)
    };

    /** A dB label: its value and its box in component coordinates. */
    struct DbLabel
    {
        int value = 0;
        juce::Rectangle<int> box;
    };

    /** What the drawing needs of one moment, copied under the lock. */
    struct DrawState
    {
        std::vector<std::vector<float>> db; // per channel, M values
        std::vector<bool> drawn;            // displayed, has data, visible in the mode
        std::vector<juce::Colour> colours;
        std::vector<juce::Colour> outlineColours;
        std::vector<ChannelDrawing> curves;
        std::vector<juce::Rectangle<float>> dbLines;   // grid colour, y up
        std::vector<juce::Rectangle<float>> freqLines; // grid colour, y up
        std::vector<juce::Rectangle<float>> boldLines; // bold-lines colour, y up
        juce::Colour gridColour;
        juce::Colour boldLinesColour;
        float width = 0.0f;
        float height = 0.0f;
        DisplayMode mode = kCurve;
        bool flip = false;
        bool prettyAlpha = false;
        float minDb = -160.0f;
        float maxDb = 0.0f;
        std::uint64_t generation = 0;
    };

    Spectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<int>& streamIds, float alphaMappingOrder,
             WrapperLib::FeedbackStreamRegistry& registry = WrapperLib::FeedbackStreamRegistry::GetInstance());
    ~Spectrum() override;

    /** The "spectrum" element's widget. Throws CException. */
    static std::unique_ptr<Spectrum> Create(XmlNode& node, const std::string& name,
                                            DeclarativeUI::UIBuilder& builder);

    /** Reads the element's attributes for count channels (plain names below
        2, numbered 1..count otherwise). Throws CException. */
    virtual void SetSpectrumAttributes(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                                       std::size_t count);

    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    void timerCallback() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void Draw(juce::Graphics& g) override;
    /** Draws the snapshot; leaves its projection set. */
    void RenderOpenGL() override;

    /** Curve, gradient, strip and fill of channel c; with db-auto-scale the
        range widens to the values (bounded by -280 and 36 dB). */
    void BuildCurve(std::size_t c, ChannelDrawing& out);
    /** The dB range of the grid and labels: -220 .. -180 while the
        automatic range has seen no curve. */
    void GetGridRange(float& bottom, float& top) const;
    /** The dB labels Draw writes. */
    std::vector<DbLabel> GetDbLabels() const;
    /** The font size of the labels: 14 times the GUI scale. */
    float GetLabelFontSize() const;

    SpectrumAnalysis& GetAnalysis() { return mAnalysis; }
    const SpectrumAnalysis& GetAnalysis() const { return mAnalysis; }
    float FrequencyToX(float frequency) const { return mAnalysis.FrequencyToX(frequency); }
    const std::vector<float>& GetPointFrequencies() const { return mAnalysis.GetPointFrequencies(); }
    float GetMinFrequency() const { return mAnalysis.GetSettings().mMinFrequency; }
    float GetMaxFrequency() const { return mAnalysis.GetSettings().mMaxFrequency; }

    const std::vector<int>& GetStreamIds() const { return mStreamIds; }
    DisplayMode GetDisplayMode() const { return mDisplayMode; }
    float GetPaddingRatio() const { return mPaddingRatio; }
    int GetPullPeriodMs() const { return mPullPeriodMs; }
    float GetAlphaMappingOrder() const { return mAlphaMappingOrder; }
    float GetMinDb() const { return mMinDb; }
    float GetMaxDb() const { return mMaxDb; }
    bool IsAutoScaled() const { return mDbAutoScale; }
    int GetDbLinesInterval() const { return mDbLinesInterval; }
    const juce::Colour& GetSpectrumColour(std::size_t c) const { return mColours[c]; }
    const juce::Colour& GetOutlineColour(std::size_t c) const { return mOutlineColours[c]; }

    /** The last published snapshot. */
    DrawState GetDrawState() const;

protected:
    /** Builds the grid, and the curves unless told to keep the last ones,
        and copies them into the snapshot. */
    void PublishDrawState(bool buildCurves = true);
    /** The timer's repaint: the dB label column, or the OpenGL content. */
    void RepaintAfterFrame();
    void DrawGradientBars(const ChannelDrawing& curve, juce::Colour colour, float height) const;
    void DrawPrettyAlphaFill(juce::Colour colour, float width, float height) const;
    /** 1-based channel number to an index; false outside 1..C. */
    bool ChannelIndex(int number, std::size_t& index) const;

    WrapperLib::FeedbackStreamRegistry& mRegistry;
    SpectrumAnalysis mAnalysis;
    std::vector<int> mStreamIds;
    float mAlphaMappingOrder;
    MappingTools::ExponentialPotardMapping mAlphaMapping;

    std::vector<juce::Colour> mColours;
    std::vector<juce::Colour> mOutlineColours;
    juce::Colour mGridColour{0xFF4F4F4Fu};
    juce::Colour mGridHighlightColour{0xFF717171u};
    juce::Colour mBoldLinesColour{0xFF717171u};
    juce::Colour mAmplitudeLabelsColour{0xFF717171u};
    bool mDbAutoScale = false;
    float mMinDb = -160.0f;
    float mMaxDb = 0.0f;
    bool mExpAlphaMapping = false;
    float mPaddingRatio = 0.0f;
    DisplayMode mDisplayMode = kCurve;
    bool mFillPrettyAlpha = false;
    bool mFrequencyLabels = true;
    bool mVerticalLines = true;
    bool mAmplitudeLabels = true;
    bool mFrequencyLabelsOnTop = true;
    bool mFlipCurve = false;
    int mDbLinesInterval = 12;
    bool mClipCurveInBounds = true;
    int mPullPeriodMs = 10;
    float mCurveThickness = 4.0f;

private:
    mutable std::mutex mDrawLock;
    DrawState mDrawState;
};

} // namespace Corvane::JuceCorvaneLib
