#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/meters/VuMeterImages.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The older level meter: a bar of its parameter on the VU scale (or the
    parameter's own mapping) that falls back to zero over "time-to-zero",
    with a held and falling peak marker, drawn in colours, from a
    foreground image or from an image strip. Ticks every 40 ms while it
    falls or shows a peak. Message thread only. */
class VuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kTickMs = 40;

    struct Settings
    {
        bool vertical = true;
        bool invert = false;
        bool goBackToZero = true;
        int timeToZero = 400;
        bool showPeak = false;
        int peakCursorSize = 3;
        int timeShowPeak = 400;
        int edgeSize = 4;
        bool useParamMapping = false;
        juce::Colour edgeColour{0x00FFFFFFu};
    };

    VuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
            const std::vector<int>& paramIds, const Settings& settings);
    ~VuMeter() override;

    /** The "vumeter" element. Throws CException. */
    static std::unique_ptr<VuMeter> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    /** Loads the images. Throws CException. */
    void SetImages(const std::string& fgName, int count, const std::string& peakName, int overlap);

    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;

    float GetLevel() const { return mLevel; }
    float GetPeak() const { return mPeak; }
    int GetFrame() const { return mFrame; }
    int GetPeakFrame() const { return mPeakFrame; }
    int GetFallTicks() const { return mFallTicks; }
    const VuMeterImages& GetImages() const { return mImages; }

private:
    void Tick(bool fromTimer);
    void UpdateLevel();
    void UpdatePeak();
    void UpdateFrame();
    float ParameterLevel() const;
    void RepaintIfShown();

    Settings mSettings;
    float mLatest = 0.0f;
    float mLevel = 0.0f;
    float mPeak = 0.0f;
    float mStep = 0.0f;
    int mFallTicks;
    int mRemainingFallTicks = 0;
    int mPeakCounter = 0;
    int mHoldTicks;
    int mFrame = 1;
    float mCursorFraction = 0.1f;
    int mPeakFrame = -1;
    int mScaledEdge = 0;
    VuMeterImages mImages;
};

} // namespace Corvane::JuceCorvaneLib
