/*
 * Plays a stepped animation on one component when it is shown, hidden or toggled, or when a signal
 * asks for it. Visibility requests arrive through the listener callback and lead to Launch, which
 * resets the run and draws the first frame; the timer callback then draws each following frame and
 * schedules the next. A frame can change the alpha, show a picture from an image strip, or both.
 * When the steps are used up, the callback signals the end, carries out a postponed hide and
 * restarts a looping run. Slots cancel, disable, reverse or change the speed.
 */
#include "jucecorvanelib/src/actions/Animation.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
// Loading the strip and fetching its frames have to use the same key, otherwise no frame is found
// for the loaded file.
constexpr const char* kStripKey = "img-path";
}

std::unique_ptr<Animation> Animation::Create(XmlNode& node, const std::string& title, DeclarativeUI::SShared& context)
{
    const std::string componentName = context.GetRequiredAttribute("component", &node, nullptr, {});
    const auto found = context.components.find(componentName);
    if (found == context.components.end() || found->second == nullptr)
        CORVANE_THROW("Widget (" + componentName + ") not found on node animation");
    SmartComponent* component = found->second;

    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const std::string_view nodeName = XMLUtils::NameOf(node);
    AnimationAttributes a;
    a.timeMs = XMLUtils::GetRequiredAttributeAs<int>("time-ms", &node, style, constants, {}, INT_MAX);
    a.stepCount = XMLUtils::GetRequiredAttributeAs<int>("nb-step", &node, style, constants, {}, INT_MAX);
    // Later code divides by the step count less one and treats one step as a special case, so zero
    // and negative counts are refused here.
    if (a.stepCount < 1)
        CORVANE_THROW(title + ": nb-step must be at least 1");
    a.type = context.GetRequiredAttribute("type", &node, style, {});
    if (const XmlAttribute* path = XMLUtils::FindAttribute("img-path", &node, style))
        a.imagePath = context.ExpandConstants(XMLUtils::ValueOf(*path));
    if (!a.imagePath.empty())
        if (const XmlAttribute* extension = XMLUtils::FindAttribute("img-ext", &node, style))
        {
            a.imageExtension = context.ExpandConstants(XMLUtils::ValueOf(*extension));
            // Both "png" and ".png" are accepted and give ".png". Without the attribute, the path
            // is used as it stands.
            if (a.imageExtension.empty() || a.imageExtension.front() != '.')
                a.imageExtension = "." + a.imageExtension;
        }
    const auto readBool = [&](std::string_view name, bool& field) {
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &node, style))
            field = xml_tools::ReadBoolAttribute(attribute, nodeName, constants);
    };
    readBool("reverse", a.reverse);
    readBool("reset-step-at-end", a.resetStepAtEnd);
    readBool("alpha-fading", a.alphaFading);
    readBool("preload-images", a.preloadImages);
    readBool("draw-as-image", a.drawAsImage);
    readBool("trig-on-signal", a.triggerOnSignal);
    readBool("trig-even-on-first-time", a.triggerOnFirstTime);
    readBool("loop", a.loop);
    readBool("real-time", a.realTime);
    const bool show = a.type == "show";
    // A value of −1 means no fade, since the timer callback sets the alpha only when both ends are
    // at least 0. With "alpha-fading", "show" runs from 0 to 1 and the other types from 1 to 0.
    // Explicit "alpha-begin" and "alpha-end" values take precedence over these defaults.
    const float fadeBegin = a.alphaFading ? (show ? 0.0f : 1.0f) : -1.0f;
    const float fadeEnd = a.alphaFading ? (show ? 1.0f : 0.0f) : -1.0f;
    constexpr float kMax = std::numeric_limits<float>::max();
    a.alphaBegin = XMLUtils::GetAttribute<float>("alpha-begin", &node, style, fadeBegin, constants, kMax);
    a.alphaEnd = XMLUtils::GetAttribute<float>("alpha-end", &node, style, fadeEnd, constants, kMax);
    // Looked up on the element alone: an easing given in the style is not considered.
    if (const XmlAttribute* easing = XMLUtils::FindAttribute("easing", &node, nullptr))
        a.easing = GetEasingFromString(XMLUtils::ValueOf(*easing));

    if ((a.type == "on" || a.type == "off") && dynamic_cast<ButtonBase*>(component) == nullptr)
        CORVANE_THROW(title + " should be a button to have access to type on or off");
    if (a.type != "show" && a.type != "hide" && a.type != "on" && a.type != "off")
        CORVANE_THROW("Type not known for animation " + title + ". Enabled are show or hide");
    return std::make_unique<Animation>(title, component, std::move(a));
}

Animation::Animation(const std::string& title, SmartComponent* component, AnimationAttributes attributes)
    : ISmartComponentListener(title), AnimationAttributes(std::move(attributes)), mComponent(component)
{
    // Before any request, what is asked is what is shown.
    mRequestedVisible = component != nullptr && component->isVisible();
    if (component != nullptr)
    {
        component->AddListener(this);
        if (!imagePath.empty() && !component->SetImageFromFile(kStripKey, imagePath + imageExtension))
            CORVANE_THROW("Can't find image strip " + imagePath + " for slider " + component->getName().toStdString());
    }
    RegisterSignal("AnimationStarted", &mStarted);
    RegisterSignal("AnimationEnded", &mEnded);
    RegisterSignal("AnimationLastStep", &mLastStep);
    RegisterSlot<void()>("TrigAnimation", [this] {
        // Starts the request that onSmartComponentSetVisible put aside. Without "trig-on-signal"
        // the slot does nothing, because requests are then launched directly.
        if (triggerOnSignal)
            Launch(mPendingVisible);
    });
    RegisterSlot<void(const std::string&)>("SetImgPath", [this](const std::string& path) { SetImagePath(path); });
    // Does not stop a run in progress. The flag suppresses the next Launch, which also clears it,
    // unless ResetAnimationCancelled clears it first.
    RegisterSlot<void()>("CancelAnimation", [this] { mCancelled = true; });
    RegisterSlot<void()>("ResetAnimationCancelled", [this] { mCancelled = false; });
    RegisterSlot<void(double)>("SetRelativeSpeed", [this](double speed) { SetRelativeSpeed(speed); });
    RegisterSlot<void(int)>("SetReversed", [this](int value) { SetReversed(value); });
    RegisterSlot<void(int)>("SetEnabled", [this](int value) { mEnabled = value != 0; });
}

Animation::~Animation()
{
    stopTimer();
    // The pointer is null once the component has reported its deletion, so a dead component is not
    // touched.
    if (mComponent != nullptr)
        mComponent->RemoveListener(this);
}

std::int64_t Animation::Now() const
{
    return mClock ? mClock() : CTiming::SteadyNowNs();
}

int Animation::FrameTime() const
{
    // No interval exists for a single step or a paused run; callers raise the 0 to 1 ms. With 300
    // ms, 11 steps and speed 1 a frame lasts 30 ms, and at speed 2 it lasts 15 ms.
    if (stepCount <= 1 || mSpeed == 0.0f)
        return 0;
    return static_cast<int>(static_cast<float>(timeMs) / (static_cast<float>(stepCount - 1) * mSpeed));
}

// Returns true when the request needs no frames or there is no component, and false when a run was
// started, refused or left to the toggle handler. onSmartComponentSetVisible passes this result
// on.
bool Animation::Launch(bool visible)
{
    if (!mEnabled)
        return false;
    if (mCancelled)
    {
        mCancelled = false;
        return false;
    }
    mRequestedVisible = visible;
    if (mComponent == nullptr)
        return true;
    CLOG("gui", CLog::kNotice, "I'm visible ", visible ? 1 : 0, " :", mComponent->getName().toStdString(),
         " for animation ", GetListenerName());
    mStep = 0;
    mStartTime = Now();
    stopTimer();
    if (visible)
    {
        // The component has to be visible before the first frame. A hide is the reverse: it stays
        // visible during the run and is hidden at the end.
        mComponent->juce::Component::setVisible(true);
        if (type == "hide")
            return true;
        if (type == "on" || type == "off")
            return false;
    }
    else if (type != "hide")
        return true;
    if (preloadImages)
        PreloadImages();
    if (drawAsImage)
        mComponent->SetBufferToImage(true, true);
    mStarted();
    // Draws the first frame at once rather than one interval later. At speed 0 the run is only
    // prepared, and SetRelativeSpeed makes this call when a speed is set.
    if (mSpeed != 0.0f)
        timerCallback();
    return false;
}

void Animation::PreloadImages()
{
    for (int frame = 1; frame <= stepCount && !imagePath.empty(); ++frame)
        (void)mComponent->GetStripImage(kStripKey, static_cast<std::uint32_t>(frame));
}

void Animation::ShowFrame()
{
    // Steps count from 0 and strip images from 1. With 10 steps, step 0 shows image 1, or image 10
    // when reversed.
    const int frame = reverse ? stepCount - mStep - 1 : mStep;
    mComponent->SetSnapshotImage(mComponent->GetStripImage(kStripKey, static_cast<std::uint32_t>(frame + 1)));
}

void Animation::timerCallback()
{
    if (mComponent == nullptr)
    {
        stopTimer();
        return;
    }
    if (realTime && timeMs > 0)
    {
        // The run's clock is never restarted here: a speed scales the elapsed time.
        const double elapsedMs = static_cast<double>(Now() - mStartTime) / 1.0e6;
        // The step follows the clock, so late ticks skip frames instead of stretching the run.
        // With 500 ms, 10 steps and speed 1, a tick at 250 ms draws step 5.
        mStep = static_cast<int>(static_cast<float>(elapsedMs * mSpeed) / static_cast<float>(timeMs) *
                                 static_cast<float>(stepCount));
    }
    if (mStep < stepCount)
    {
        if (mStep == stepCount - 1)
            mLastStep();
        if (alphaBegin >= 0.0f && alphaEnd >= 0.0f)
        {
            // A single frame stands at the end of the fade.
            const float position =
                stepCount > 1 ? static_cast<float>(mStep) / static_cast<float>(stepCount - 1) : 1.0f;
            // Easing is applied to the alpha value itself, not to the position. Before easing,
            // three steps from 1 to 0 give 1, 0.5 and 0.
            const float a = ComputeEasing(position * (alphaEnd - alphaBegin) + alphaBegin, easing);
            mComponent->setAlpha(a);
        }
        if (!imagePath.empty() && !drawAsImage)
            ShowFrame();
        mComponent->repaint();
        ++mStep;
        // After a speed change the start time is moved to each frame, so SetRelativeSpeed can tell
        // how long the current frame has lasted. In real-time mode that would restart the run's
        // clock.
        if (mSpeedChanged && !realTime)
            mStartTime = Now();
        startTimer(std::max(1, FrameTime()));
        return;
    }
    mEnded();
    if (resetStepAtEnd)
        mStep = 0;
    if (drawAsImage)
        mComponent->SetBufferToImage(false, true);
    stopTimer();
    // Hidden only now, as an earlier call would have made the frames invisible.
    if (!mRequestedVisible)
        mComponent->juce::Component::setVisible(false);
    if (loop)
    {
        // The early return keeps the last frame's image from being cleared, since the new run has
        // already drawn its first frame.
        Launch(mRequestedVisible);
        return;
    }
    if (resetStepAtEnd)
    {
        mComponent->SetSnapshotImage(juce::Image());
        mComponent->repaint();
    }
}

bool Animation::onSmartComponentSetVisible(SmartComponent*, bool visible)
{
    if (!mEnabled)
        return true;
    if (!mFirstRequestSeen)
    {
        mFirstRequestSeen = true;
        // Unless configured otherwise, the first request is only recorded, so the initial display
        // is not animated.
        if (!triggerOnFirstTime)
        {
            mRequestedVisible = visible;
            return true;
        }
    }
    // Repeating the current request must not restart a run in progress.
    if (visible == mRequestedVisible)
        return false;
    if (!triggerOnSignal)
        return Launch(visible);
    // Kept for TrigAnimation. Only a request that matches the type waits for the signal; the
    // opposite one is recorded as done and returns true.
    mPendingVisible = visible;
    const bool animated = visible ? type == "show" : type == "hide";
    if (!animated)
    {
        mRequestedVisible = visible;
        return true;
    }
    return false;
}

void Animation::onSmartComponentToggled(SmartComponent* component, bool)
{
    auto* button = dynamic_cast<ButtonBase*>(component);
    if (button == nullptr)
        return;
    const bool on = button->GetToggleState();
    if ((on && type == "on") || (!on && type == "off"))
    {
        mStep = 0;
        stopTimer();
        timerCallback();
    }
}

void Animation::onSmartComponentDeleted(SmartComponent*)
{
    stopTimer();
    // The destructor, the timer callback, Launch and SetImagePath test for this null.
    mComponent = nullptr;
}

void Animation::SetImagePath(const std::string& path)
{
    imagePath = path;
    if (mComponent == nullptr)
        return;
    // The extension is appended here too, so the slot expects a path without it. A failed load is
    // only logged, whereas the constructor throws.
    if (path.empty() || !mComponent->SetImageFromFile(kStripKey, path + imageExtension))
        CLOG("gui", CLog::kError, "Can't find image strip ", path, " for slider ", mComponent->getName().toStdString());
    if (!path.empty() && !drawAsImage)
    {
        ShowFrame();
        mComponent->repaint();
    }
}

void Animation::SetRelativeSpeed(double speed)
{
    mSpeedChanged = true;
    // Speed 0 pauses: the step is kept, and the next nonzero speed continues from it.
    if (speed == 0.0)
    {
        stopTimer();
        mSpeed = 0.0f;
        return;
    }
    const float old = mSpeed;
    mSpeed = static_cast<float>(speed);
    if (old == 0.0f)
    {
        timerCallback();
        return;
    }
    const int sinceFrame = static_cast<int>((Now() - mStartTime) / 1000000);
    // The time already spent is deducted from the new interval. If frames now last 15 ms and the
    // start time lies 10 ms back, 5 ms remain; a negative remainder becomes 1 ms.
    startTimer(std::max(1, FrameTime() - sinceFrame));
}

void Animation::SetReversed(int value)
{
    const bool r = value > 0;
    if (r == reverse)
        return;
    reverse = r;
    if (isTimerRunning())
        mStep = stepCount - mStep - 1;
    else
        Launch(true);
}

} // namespace Corvane::JuceCorvaneLib
