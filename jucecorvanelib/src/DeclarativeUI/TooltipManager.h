#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <map>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Shows the tooltip of the component under the mouse. Components are
    registered with the object that knows their tooltip (T); the manager
    listens to their mouse and lifetime events. Entering, clicking or
    double-clicking a registered component makes it current and displays its
    tooltip at once; while it is current the timer displays it again every
    50 ms; leaving or deleting it hides the tooltip. A deleted component
    leaves the registry. Display is the concrete manager's.

    Message thread only. */
template <typename T>
class TooltipManager : public juce::Timer, public ISmartComponentListener
{
public:
    static constexpr int kRefreshMs = 50;

    explicit TooltipManager(juce::Component* display) : ISmartComponentListener("Tooltip_Listener"), mDisplay(display)
    {
    }
    ~TooltipManager() override { stopTimer(); }

    /** Registers the component once; a second call changes nothing. */
    void Register(SmartComponent* component, T* source)
    {
        if (component == nullptr || mRegistry.count(component) != 0)
            return;
        mRegistry.emplace(component, source);
        component->AddListener(this);
    }
    /** Forgets the component, as if it had been deleted. */
    void Unregister(SmartComponent* component)
    {
        if (component == nullptr || mRegistry.count(component) == 0)
            return;
        component->RemoveListener(this);
        onSmartComponentDeleted(component);
    }

    void timerCallback() override
    {
        if (mCurrent == nullptr || !mEnabled)
            return;
        const auto found = mRegistry.find(mCurrent);
        if (found != mRegistry.end())
            Display(found->second);
    }
    /** Shows the tooltip of source in the display. */
    virtual void Display(T* source) = 0;
    /** Hides what Display showed; nothing by default. */
    virtual void HideTooltip() {}

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&) override { Show(component); }
    void onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent&) override
    {
        Show(component);
    }
    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&) override { Show(component); }
    void onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent&) override { Leave(component); }
    void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(SmartComponent* component) override
    {
        Leave(component);
        mRegistry.erase(component);
    }

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    const std::map<SmartComponent*, T*>& GetRegistry() const { return mRegistry; }
    SmartComponent* GetCurrent() const { return mCurrent; }
    juce::Component* GetDisplay() const { return mDisplay; }

protected:
    void Show(SmartComponent* component)
    {
        const auto found = mRegistry.find(component);
        if (!mEnabled || found == mRegistry.end())
            return;
        mCurrent = component;
        Display(found->second);
        startTimer(kRefreshMs);
    }
    void Leave(SmartComponent* component)
    {
        if (component != mCurrent)
            return;
        stopTimer();
        mCurrent = nullptr;
        HideTooltip();
    }

private:
    bool mEnabled = true;
    std::map<SmartComponent*, T*> mRegistry;
    SmartComponent* mCurrent = nullptr;
    juce::Component* mDisplay = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
