#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class FakeComponent;
class FakeSlider;

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** The action "knob-mover": when a group of controls shows ("show") or
    hides ("hide"), copies of them laid over an overlay container turn the
    knobs from the middle to their value (or back) and fade the other
    components in (or out), step by step; the real controls are never
    touched. Slots "StartAnimation", "StopAnimation"; signals
    "AnimationLastStep", "AnimationEnded". Deleting the container stops it
    and deletes the copies. Message thread only. */
class KnobMover : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  public juce::Timer
{
public:
    static std::unique_ptr<KnobMover> Create(XmlNode& node, const std::string& title, DeclarativeUI::SShared& context);

    KnobMover(const std::string& title, DeclarativeUI::SmartComponent* container, int durationMs, int steps,
              std::string type);
    ~KnobMover() override;

    void AddKnob(std::unique_ptr<FakeSlider> knob);
    void AddComponent(std::unique_ptr<FakeComponent> component);
    /** Places the copies hidden on the container, which is hidden too. */
    void FinishBuilding();

    void StartAnimation();
    void StopAnimation();
    void timerCallback() override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::vector<std::unique_ptr<FakeSlider>>& GetKnobs() const { return mKnobs; }
    const std::vector<std::unique_ptr<FakeComponent>>& GetComponents() const { return mComponents; }
    DeclarativeUI::SmartComponent* GetContainer() const { return mContainer; }
    int GetStep() const { return mStep; }

private:
    DeclarativeUI::SmartComponent* mContainer = nullptr;
    int mDuration = 0;
    int mSteps = 1;
    std::string mType;
    std::vector<std::unique_ptr<FakeSlider>> mKnobs;
    std::vector<std::unique_ptr<FakeComponent>> mComponents;
    bool mComponentsFound = false;
    int mStep = 0;
    boost::signals2::signal<void()> mEnded;
    boost::signals2::signal<void()> mLastStep;
};

} // namespace Corvane::JuceCorvaneLib
