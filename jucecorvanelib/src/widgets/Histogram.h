#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** A bar editor of harmonic levels or phases ("histogram"): bar i is bound
    to the i-th parameter and drawn with the mouse by one of four tools;
    presets fill the classic waveforms' series, restrictions lock families
    of harmonics and an animation grows the bars into place. Message thread
    only. */
class Histogram : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    enum Tool
    {
        kDraw = 0,
        kLine = 1,
        kRest = 2,
        kScale = 3,
        kByModifier = 4
    };
    static constexpr int kAnimationPeriodMs = 50;

    struct Options
    {
        bool isSigned = false;
        float shift = 0.0f;
        bool feedback = false;
        std::string tooltipLabel;
    };

    /** Throws CException when the bar and parameter counts differ. */
    Histogram(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              const std::vector<int>& paramIds, int barCount, Options options);
    ~Histogram() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    void SwitchTool(int tool) { mTool = tool; }
    void SwitchRestriction(int mode);
    void Reset();
    void Animate();
    /** The five series: "SineHarmonics", "SawtoothHarmonics", "SquareHarmonics",
        "TriangleHarmonics", "TrianglePhases". */
    void FillPreset(const std::string& name);

    const std::vector<float>& GetValues() const { return mValues; }
    bool IsLocked(int bar) const { return mLocked[static_cast<std::size_t>(bar)]; }
    float GetRestValue() const { return mRest; }
    int GetAnimationStep() const { return mStep; }
    boost::signals2::signal<void()>& GetAnimationSignal() { return mAnimationTriggered; }

private:
    struct Mapped
    {
        int bar = -1;
        float value = 0.0f;
    };
    Mapped PositionToBar(int x, int y) const;
    void SetBarValue(int bar, float value);
    float Shifted(float value, float previous) const;
    static float Rotated(float value, int count);
    void ApplyTool(int x, int y, const juce::MouseEvent& e);
    void UpdateTooltip(int x);
    void WriteAll();
    int BarCount() const { return static_cast<int>(mValues.size()); }

    Options mOptions;
    float mRest;
    std::vector<float> mValues;
    std::vector<float> mScaleBase;
    std::vector<bool> mLocked;
    std::vector<float> mTargets;
    int mStep = 0;
    int mTool = kDraw;
    int mRestriction = 0;
    bool mPressed = false;
    bool mMoved = false;
    Mapped mPress;
    Mapped mCurrent;
    float mLastY = 0.0f;
    boost::signals2::signal<void()> mAnimationTriggered;
};

} // namespace Corvane::JuceCorvaneLib
