#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

class XYParameterPinTimer;

/** A pin that edits two parameters by being dragged inside its parent
    ("xyparameterpin"): X along the parent's width, Y upwards. It follows
    parameter changes, gliding there in 20 ms steps when "time-ms" is given,
    and resets to the defaults on a double click (also its parent's, with
    "reset-from-parent"). Message thread only. */
class XYParameterPin : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlledWithParamList,
                       public DeclarativeUI::ISmartComponentListener
{
public:
    /** Steady-clock nanoseconds. */
    using Clock = std::function<std::int64_t()>;

    /** glideMs 0 or below: no glide timer. */
    XYParameterPin(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   DeclarativeUI::ParamListInfo info, int glideMs, bool resetFromParent);
    ~XYParameterPin() override;

    static std::unique_ptr<XYParameterPin> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void SetClock(Clock clock) { mClock = std::move(clock); }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void parentSizeChanged() override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    juce::Point<int> GetPopupPosition() const override;
    void UpdateViewFromModel(int paramId) override;
    void AppendParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const override;

    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    /** Places the pin from the parameters, gliding there when asked and allowed. */
    void Place(bool glide);
    /** One step of the glide (the timer's tick). */
    void StepGlide();

    XYParameterPinTimer* GetGlideTimer() const { return mTimer.get(); }
    bool IsGliding() const;
    juce::Point<int> GetGlideTarget() const { return mGlideTarget; }

private:
    void FindParent();
    bool HasBothParams() const { return GetParamCount() >= 2; }

    std::unique_ptr<XYParameterPinTimer> mTimer;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    int mGlideMs = 0;
    juce::Point<int> mGlideStart;
    juce::Point<int> mGlideTarget;
    bool mPlacedOnce = false;
    std::int64_t mGlideStartNs = 0;
    juce::Point<int> mDragStart;
    bool mResetFromParent = false;
    bool mListening = false;
    Clock mClock;
};

} // namespace Corvane::JuceCorvaneLib
