#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** Shows a held peak level in decibels, "CLIP" or "-inf". An optional
    discrete parameter chooses how long a peak is held. */
class VuMeterPeakDisplay : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlled,
                           private juce::Timer
{
public:
    /** resetModeParamId is -1 or one of paramIds; the others are levels. */
    VuMeterPeakDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& paramIds, int resetModeParamId);

    /** The "vumeterpeak" element's display. Throws CException. */
    static std::unique_ptr<VuMeterPeakDisplay> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void timerCallback() override;

    using juce::Timer::getTimerInterval;
    using juce::Timer::isTimerRunning;

    /** Peak := the largest level now, at least 0; then the text. */
    void RecomputePeak();
    void UpdatePeakText();
    void SetHoldTime(int milliseconds) { mHoldTime = milliseconds; }
    void SetShowUnit(bool show) { mShowUnit = show; }
    int GetHoldTime() const { return mHoldTime; }
    bool IsResetEnabled() const { return mResetEnabled; }
    int GetResetModeParamId() const { return mResetModeParamId; }
    const std::vector<int>& GetLevelParamIds() const { return mLevelParamIds; }

private:
    void ApplyResetMode(int index);

    std::vector<int> mLevelParamIds;
    int mResetModeParamId;
    bool mResetEnabled = false;
    int mHoldTime = 1500;
    float mPeak = 0.0f;
    bool mShowUnit = true;
};

} // namespace Corvane::JuceCorvaneLib
