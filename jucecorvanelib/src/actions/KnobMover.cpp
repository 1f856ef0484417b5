/*
 * Plays a timed show or hide animation on copies of real controls: slider copies that turn and
 * component copies that fade, all children of one overlay container. Create checks the XML node,
 * hands the copies over with AddKnob and AddComponent, and calls FinishBuilding last, which
 * attaches them hidden. StartAnimation loads start and target values from the sources and starts
 * the timer; each timerCallback then moves the copies by one step until mStep reaches the end. The
 * mover owns the copies but not the container, so mContainer turns null when that is deleted, and
 * building, starting and ticking then do nothing.
 */
#include "jucecorvanelib/src/actions/KnobMover.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/FakeComponent.h"
#include "jucecorvanelib/src/actions/FakeSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"

#include "basictools/exception/CException.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<KnobMover> KnobMover::Create(XmlNode& node, const std::string& title, DeclarativeUI::SShared& context)
{
    const std::string containerName = context.GetRequiredAttribute("component", &node, nullptr, {});
    const auto container = context.components.find(containerName);
    if (container == context.components.end() || container->second == nullptr)
        CORVANE_THROW("Widget (" + containerName + ") not found on node knob-mover");
    const auto& constants = context.GetDoubleConstants();
    const int duration = XMLUtils::ReadTextInRange<int>(context.GetRequiredAttribute("time-ms", &node, nullptr, {}),
                                                        "time-ms", constants, INT_MIN, INT_MAX);
    const int steps = XMLUtils::ReadTextInRange<int>(context.GetRequiredAttribute("nb-step", &node, nullptr, {}),
                                                     "nb-step", constants, INT_MIN, INT_MAX);
    const std::string type = context.GetRequiredAttribute("type", &node, nullptr, {});
    // StartAnimation compares mType with "show" and timerCallback compares it with "hide", so the
    // two agree on these two words alone. The constructor takes the text unchecked and relies on
    // this test.
    if (type != "show" && type != "hide")
        CORVANE_THROW("Invalid type for knob mover: valid types are 'show' and 'hide'.");
    // The step count divides the duration in StartAnimation and the knob distance in
    // timerCallback, so 0 has to be stopped before a mover exists.
    if (steps < 1)
        CORVANE_THROW(title + ": nb-step must be at least 1");
    auto mover = std::make_unique<KnobMover>(title, container->second, duration, steps, type);
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string_view tag = XMLUtils::NameOf(*child);
        if (tag != "knob" && tag != "smartcomponent")
            CORVANE_THROW("[Fake Animator] Unknown node " + std::string(tag));
        const std::string name = context.GetRequiredAttribute("title", child, nullptr, {});
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("The child component " + name + " has not been found.");
        if (tag == "knob")
        {
            // A knob copy is built from a Slider, hence the cast; a "smartcomponent" child may be
            // any component.
            auto* slider = dynamic_cast<Slider*>(found->second);
            if (slider == nullptr)
                CORVANE_THROW("The child component " + name + " is not a slider.");
            mover->AddKnob(std::make_unique<FakeSlider>(*slider));
        }
        else
            mover->AddComponent(std::make_unique<FakeComponent>(*found->second));
    }
    mover->FinishBuilding();
    return mover;
}

KnobMover::KnobMover(const std::string& title, SmartComponent* container, int durationMs, int steps,
                     std::string type)
    : ISmartComponentListener(title), mContainer(container), mDuration(durationMs), mSteps(steps),
      mType(std::move(type))
{
    // Watched so that its deletion takes the copies with it.
    if (mContainer != nullptr)
        mContainer->AddListener(this);
    RegisterSlot<void()>("StartAnimation", [this] { StartAnimation(); });
    RegisterSlot<void()>("StopAnimation", [this] { StopAnimation(); });
    RegisterSignal("AnimationEnded", &mEnded);
    RegisterSignal("AnimationLastStep", &mLastStep);
}

KnobMover::~KnobMover()
{
    // The timer goes first so that no tick meets a half-destroyed mover. A null mContainer means
    // the container died earlier and there is nothing left to unregister from.
    stopTimer();
    if (mContainer != nullptr)
        mContainer->RemoveListener(this);
}

// Copies have to be added before FinishBuilding, since that is where they become children of the
// container.
void KnobMover::AddKnob(std::unique_ptr<FakeSlider> knob)
{
    mKnobs.push_back(std::move(knob));
}

void KnobMover::AddComponent(std::unique_ptr<FakeComponent> component)
{
    mComponents.push_back(std::move(component));
}

void KnobMover::FinishBuilding()
{
    if (mContainer == nullptr)
        return;
    const auto place = [this](SmartComponent& copy) {
        // The index -1 puts the copy in front of the children already there, so later copies lie
        // over earlier ones.
        mContainer->addChildComponent(copy, -1);
        copy.juce::Component::setVisible(false);
    };
    for (auto& knob : mKnobs)
    {
        knob->SyncBounds();
        place(*knob);
    }
    for (auto& component : mComponents)
    {
        component->SyncBounds();
        place(*component);
    }
    mContainer->setVisible(false);
    mComponentsFound = true;
}

void KnobMover::StartAnimation()
{
    if (mContainer == nullptr)
        return;
    if (isTimerRunning())
        stopTimer();
    const bool show = mType == "show";
    for (auto& knob : mKnobs)
    {
        // Showing runs from the middle, 0.5, to the slider's value, and hiding runs the other way.
        // For a value of 0.9, "show" goes from 0.5 to 0.9 and "hide" from 0.9 to 0.5. A copy
        // without a source stays at 0.5 throughout.
        const Slider* source = knob->GetSource();
        const float position = source != nullptr ? source->GetDisplayValue() : 0.5f;
        knob->targetValue = show ? position : 0.5f;
        knob->startValue = show ? 0.5f : position;
        knob->displayedValue = knob->startValue;
        knob->SyncBounds();
        knob->juce::Component::setVisible(true);
    }
    for (auto& component : mComponents)
    {
        component->SyncBounds();
        component->juce::Component::setVisible(true);
        component->setAlpha(show ? 0.0f : 1.0f);
    }
    mContainer->setVisible(true);
    // Integer division, at least 1 ms: 600 ms in 20 steps ticks every 30 ms, while 5 ms in 10
    // steps would give 0 and is raised to 1.
    startTimer(std::max(1, mDuration / mSteps));
}

void KnobMover::StopAnimation()
{
    if (isTimerRunning())
        stopTimer();
}

void KnobMover::timerCallback()
{
    if (mContainer == nullptr)
    {
        stopTimer();
        return;
    }
    // With 10 steps, the ticks at mStep 0 to 8 move the copies and the tenth tick, at 9, ends the
    // run. With a single step the first tick ends it at once and mLastStep is not emitted.
    if (mStep >= mSteps - 1)
    {
        stopTimer();
        for (auto& knob : mKnobs)
            knob->juce::Component::setVisible(false);
        mEnded();
        mStep = 0;
        mContainer->setVisible(false);
        return;
    }
    // Emitted on the last tick that still moves something, before the move itself.
    if (mStep == mSteps - 2)
        mLastStep();
    for (auto& knob : mKnobs)
        knob->displayedValue += (knob->targetValue - knob->startValue) / static_cast<float>(mSteps);
    const float x = static_cast<float>(mStep) / static_cast<float>(mSteps);
    const float fade = mType == "hide" ? 1.0f - x : x;
    // The fade is rounded to the 256 alpha levels so that a component already at that level is
    // left alone. When showing, step 2 of 10 gives 0.2 * 255 = 51.
    const int alpha = std::clamp(static_cast<int>(std::lround(fade * 255.0f)), 0, 255);
    for (auto& component : mComponents)
        if (static_cast<int>(std::lround(component->getAlpha() * 255.0f)) != alpha)
            component->setAlpha(static_cast<float>(alpha) / 255.0f);
    mContainer->repaint();
    ++mStep;
}

void KnobMover::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != mContainer)
        return;
    // The timer stops before the copies go, and the null pointer then keeps later slot calls and
    // the destructor away from the dead container.
    stopTimer();
    mKnobs.clear();
    mComponents.clear();
    mContainer = nullptr;
}

} // namespace Corvane::JuceCorvaneLib
