#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** What an "animation" element declares. */
struct AnimationAttributes
{
    int timeMs = 0;
    int stepCount = 1;
    int easing = 0;
    bool reverse = false;
    bool drawAsImage = false;
    std::string type;
    std::string imagePath;
    std::string imageExtension = ".png";
    float alphaBegin = -1.0f;
    float alphaEnd = -1.0f;
    bool resetStepAtEnd = true;
    bool alphaFading = false;
    bool triggerOnSignal = false;
    bool triggerOnFirstTime = false;
    bool loop = false;
    bool realTime = false;
    bool preloadImages = true;
};

/** The action "animation": plays an image strip, an opacity fade or both on
    one component when it is asked to show ("show") or hide ("hide"), or
    when a button toggles on ("on") or off ("off"). A hide run keeps the
    component visible until its last frame. Signals "AnimationStarted",
    "AnimationLastStep", "AnimationEnded"; slots "TrigAnimation",
    "SetImgPath", "CancelAnimation", "ResetAnimationCancelled",
    "SetRelativeSpeed", "SetReversed", "SetEnabled". A deleted component
    makes it inert. Message thread only. */
class Animation : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  public juce::Timer,
                  private AnimationAttributes
{
public:
    /** Monotonic nanoseconds; the steady clock unless a test sets another. */
    using Clock = std::function<std::int64_t()>;

    static std::unique_ptr<Animation> Create(XmlNode& node, const std::string& title,
                                             DeclarativeUI::SShared& context);

    Animation(const std::string& title, DeclarativeUI::SmartComponent* component, AnimationAttributes attributes);
    ~Animation() override;

    /** Starts a show or hide run; the answer to the visibility request. */
    bool Launch(bool visible);

    bool onSmartComponentSetVisible(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void timerCallback() override;

    void SetClock(Clock clock) { mClock = std::move(clock); }
    int GetStep() const { return mStep; }
    /** The frame period at the current speed, in milliseconds. */
    int FrameTime() const;

private:
    void SetImagePath(const std::string& path);
    void SetRelativeSpeed(double speed);
    void SetReversed(int value);
    void ShowFrame();
    void PreloadImages();
    std::int64_t Now() const;

    boost::signals2::signal<void()> mStarted;
    boost::signals2::signal<void()> mEnded;
    boost::signals2::signal<void()> mLastStep;
    bool mEnabled = true;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComponent;
    std::int64_t mStartTime = 0;
    float mSpeed = 1.0f;
    bool mSpeedChanged = false;
    bool mFirstRequestSeen = false;
    int mStep = 0;
    bool mRequestedVisible = false;
    bool mCancelled = false;
    bool mPendingVisible = false;
    Clock mClock;
};

} // namespace Corvane::JuceCorvaneLib
