#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/Button.h"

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

/** A clip light: lit when the level parameter reaches full scale, dark
    again after the hold time, on a click or on "ResetClip". An optional
    discrete parameter chooses the hold time. */
class VuMeterClip : public Button, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    VuMeterClip(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                const std::vector<int>& paramIds, int peakParamId, int resetModeParamId);

    /** The "vumeterclip" element's light. Throws CException. */
    static std::unique_ptr<VuMeterClip> Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder);

    void UpdateViewFromModel(int paramId) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    bool TryRegisterSlot(const std::string& name) override;
    void timerCallback() override;

    /** Timer state, for the owner's checks. */
    using juce::Timer::getTimerInterval;
    using juce::Timer::isTimerRunning;

    void SetResetTime(int milliseconds);
    void SetGlowMargins(float vertical, float horizontal);
    int GetHoldTime() const { return mHoldTime; }
    bool IsResetEnabled() const { return mResetEnabled; }
    bool IsClipped() const { return mClipped; }
    int GetPeakParamId() const { return mPeakParamId; }
    int GetResetModeParamId() const { return mResetModeParamId; }

private:
    void ResetClip();
    void ApplyResetMode(int index);

    int mPeakParamId;
    int mResetModeParamId;
    int mHoldTime = 0;
    bool mClipped = false;
    bool mResetEnabled = false;
    float mGlowMarginVertical = 0.0f;
    float mGlowMarginHorizontal = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
