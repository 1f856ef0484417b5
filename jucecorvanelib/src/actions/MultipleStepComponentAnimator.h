#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The action "ms-component-animator": moves and scales components through
    their lists of eased steps, forward or backward, by giving each an affine
    transform onto a rectangle declared in fractions of a root component; the
    components' bounds never change. Driven by "animate", "animateVoid" and
    "interuptVoid" or a bound "Position" parameter, disabled by a "Disable"
    parameter; reports "mscompanim_isrunning", "mscompanim_ended" and
    "mscompanim_direction". A deleted root or component is dropped. Message
    thread only. */
class MultipleStepComponentAnimator : public DeclarativeUI::ISmartComponentListener,
                                      public DeclarativeUI::Slots,
                                      public DeclarativeUI::Signals,
                                      public DeclarativeUI::IViewControlled,
                                      public juce::Timer
{
public:
    static constexpr int kTickMs = 40;
    /** Monotonic nanoseconds; the steady clock unless a test sets another. */
    using Clock = std::function<std::int64_t()>;

    struct Step
    {
        double initial[4] = {0, 0, 0, 0};
        double final[4] = {0, 0, 0, 0};
        double timeMs = 0;
        int easing = 0;
        bool drawAsImage = true;
        bool toFront = false;
        bool noStart = false;
    };

    static std::unique_ptr<MultipleStepComponentAnimator> Create(XmlNode& node, const std::string& title,
                                                                 DeclarativeUI::SShared& context);

    MultipleStepComponentAnimator(const std::string& title, DeclarativeUI::SmartComponent* root,
                                  DeclarativeUI::IParameterControllerGenerator* generator,
                                  const std::vector<int>& paramIds, int disableParam, int positionParam);
    ~MultipleStepComponentAnimator() override;

    void AddStep(DeclarativeUI::SmartComponent* component, const Step& step);
    void SetInitialStep(DeclarativeUI::SmartComponent* component, int step);
    void SetOneWay(bool oneWay) { mOneWay = oneWay; }
    /** While set, every request puts the components on its end state at
        once, as when disabled. */
    void SetImmediate(bool immediate) { mImmediate = immediate; }
    bool IsImmediate() const { return mImmediate; }
    void SetClock(Clock clock) { mClock = std::move(clock); }

    /** Forward for d above 0, backward otherwise. */
    void Animate(int d);
    void Interrupt();
    /** Puts the component on the initial or final rectangle of its step i. */
    void ApplyStep(DeclarativeUI::SmartComponent* component, int i, bool useFinal);
    /** The transform that maps bounds onto a rectangle in parent coordinates. */
    static juce::AffineTransform TransformOnto(juce::Rectangle<int> bounds, double x, double y, double w, double h);

    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    int GetCurrentStep(DeclarativeUI::SmartComponent* component) const;
    bool IsDisabled() const { return mDisabled; }

private:
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;

    struct Run
    {
        int step = 0;
        int direction = 1;
        double start[4] = {0, 0, 0, 0};
        double target[4] = {0, 0, 0, 0};
        double duration = 0;
        int easing = 0;
        std::int64_t lastTick = 0;
        double elapsed = 0;
        bool running = false;
    };
    struct Animated
    {
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> component;
        std::vector<Step> steps;
        int initialStep = -1;
        int currentStep = -1;
        bool hasCurrent = false;
    };

    void AnimateComponent(DeclarativeUI::SmartComponent* component, Animated& animated, int d);
    void GoToStep(DeclarativeUI::SmartComponent* component, Animated& animated, int d, int i);
    void TickComponent(DeclarativeUI::SmartComponent* component, Animated& animated, Run& run, std::int64_t now);
    double Interpolate(const Run& run, double start, double target) const;
    void Place(DeclarativeUI::SmartComponent& component, double x, double y, double w, double h) const;
    void DropDeleted();
    bool HasRoot() const { return mRoot != nullptr; }
    std::int64_t Now() const;

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mRoot;
    DeclarativeUI::SmartComponent* mWatchedRoot = nullptr;
    int mDisableParam = -1;
    int mPositionParam = -1;
    bool mDisabled = false;
    bool mImmediate = false;
    bool mOneWay = false;
    bool mLoaded = false;
    bool mLastDirection = false;
    std::map<DeclarativeUI::SmartComponent*, Animated> mAnimated;
    std::map<DeclarativeUI::SmartComponent*, Run> mRuns;
    Clock mClock;

    boost::signals2::signal<void(int)> mIsRunning;
    boost::signals2::signal<void()> mEnded;
    boost::signals2::signal<void(int)> mDirection;
};

} // namespace Corvane::JuceCorvaneLib
