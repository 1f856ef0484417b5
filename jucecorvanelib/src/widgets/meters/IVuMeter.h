#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The base of the level meter views: reads one parameter, maps it to a
    bar position ("ppm": the VU scale, "param": unchanged), and applies the
    release and peak ballistics on a 40 ms timer; the view draws and
    decides which changes are visible. Message thread only. */
class IVuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kTickMs = 40;
    enum Mapping
    {
        kPpm = 0,
        kParam = 1
    };

    IVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<int>& paramIds);
    ~IVuMeter() override;

    /** Reads the ballistics and mapping attributes. Throws CException. */
    virtual void SetVuMeterAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder);
    virtual bool NeedsRepaint(float oldValue, float newValue, bool isPeak) const = 0;
    virtual void OnLevelChanged() {}
    virtual void OnPeakChanged() {}

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;
    /** Level and peak show the value and nothing falls any more. */
    bool IsAtRest() const;

    float GetLevel() const { return mLevel; }
    float GetPeak() const { return mPeak; }
    bool IsShowingPeak() const { return mShowPeak; }
    bool IsVertical() const { return mVertical; }
    bool IsInverted() const { return mInvert; }
    int GetMapping() const { return mMapping; }
    int GetReleaseTicks() const { return mReleaseTicks; }

protected:
    void SetShowPeak(bool on) { mShowPeak = on; }
    int GetPeakHoldTicks() const { return mPeakHoldTicks; }
    float GetCursorFraction() const { return mCursorFraction; }
    bool HasPeakColour() const { return mPeakColourSet; }
    juce::Colour GetPeakColour() const { return mPeakColour; }
    /** The normalised value of a plain value under the parameter's mapping. */
    float NormalisedOfPlain(float plain) const;

private:
    void Update();
    /** Release or peak ballistics need the ticks. */
    bool HasBallistics() const;

    int mMapping = kPpm;
    bool mVertical = true;
    int mReleaseTicks = 0;
    int mPeakHoldTicks = 0;
    int mPeakReleaseTicks = 0;
    int mPeakCursorSize = 0;
    bool mInvert = false;
    float mTarget = 0.0f;
    float mLevel = 0.0f;
    float mPeak = 0.0f;
    int mPeakHoldCounter = 0;
    bool mShowPeak = false;
    float mCursorFraction = 0.1f;
    bool mInfinitePeak = false;
    juce::Colour mPeakColour;
    bool mPeakColourSet = false;
};

} // namespace Corvane::JuceCorvaneLib
