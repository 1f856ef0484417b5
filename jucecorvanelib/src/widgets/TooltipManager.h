#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ITooltipRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/Tooltip.h"

#include "basictools/log/CLog.h"

#include <juce_events/juce_events.h>

#include <map>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Keeps the help of the widget under the pointer on display. Widgets are
    registered with the object that knows their help (T); the manager
    listens to their mouse and lifetime events. Entering, clicking or
    double-clicking a widget makes it current and shows its help at once;
    while it is current the help is rebuilt every 50 ms, so a value that
    changes under a resting pointer is shown live. Leaving or deleting it
    hides the help after 50 ms. The display is a help bubble or the message
    bar; Display is the concrete manager's. A disabled manager ignores
    events.

    Message thread only. */
template <typename T>
class TooltipManager : public juce::Timer, public ISmartComponentListener, public ITooltipRegistry<T>
{
public:
    static constexpr int kRefreshMs = 50;
    static constexpr int kHideDelayMs = 50;

    explicit TooltipManager(juce::Component* display) : ISmartComponentListener("Tooltip_Listener"), mDisplay(display)
    {
    }
    ~TooltipManager() override
    {
        HideCurrent(kHideDelayMs);
        for (const auto& entry : mRegistry)
            entry.first->RemoveListener(this);
        stopTimer();
    }

    /** Registers the widget once; a second call changes nothing. */
    void Register(SmartComponent* component, T* source) override
    {
        if (component == nullptr || mRegistry.count(component) != 0)
            return;
        mRegistry.emplace(component, source);
        component->AddListener(this);
    }
    /** Forgets the component, as if it had been deleted. */
    void Unregister(SmartComponent* component) override
    {
        if (component == nullptr || mRegistry.count(component) == 0)
            return;
        component->RemoveListener(this);
        // Only its own help goes; another widget's stays on display.
        if (mCurrent == component)
            HideTooltip(kHideDelayMs);
        mRegistry.erase(component);
    }

    /** The refresh: shows the current widget's help, then runs again in
        50 ms. */
    void timerCallback() override
    {
        if (!mEnabled)
        {
            stopTimer();
            return;
        }
        if (mCurrent != nullptr)
        {
            const auto found = mRegistry.find(mCurrent);
            if (found != mRegistry.end())
                Display(found->second);
            else
                CLOG("gui", CLog::kError, "Component ", mCurrent->getName().toStdString(),
                     " not found in map, should never happen");
        }
        startTimer(kRefreshMs);
    }
    /** Shows the help of source on the display. */
    virtual void Display(T* source) = 0;
    /** Stops the refresh and hides the current widget's help after delayMs. */
    void HideTooltip(int delayMs) override { HideCurrent(delayMs); }

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&) override
    {
        if (!mEnabled)
            return;
        if (dynamic_cast<Combobox*>(component) != nullptr)
        {
            // The opening drop-down must not sit under the help.
            HideTooltip(kHideDelayMs);
            if (MessageManager* bar = GetMessageBar())
            {
                bar->HideDescription();
                bar->SetDescriptionText({});
            }
            else if (mDisplay != nullptr)
            {
                mDisplay->setVisible(false);
                mDisplay->repaint();
            }
            mCurrent = nullptr;
            return;
        }
        ShowNow(component);
    }
    void onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent&) override
    {
        if (mEnabled)
            ShowNow(component);
    }
    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent&) override
    {
        if (mEnabled)
            ShowNow(component);
    }
    void onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&) override
    {
        if (mEnabled)
            HideTooltip(kHideDelayMs);
    }
    void onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent&) override
    {
        if (!mEnabled || isTimerRunning())
            return;
        mCurrent = component;
        startTimer(kRefreshMs);
    }
    void onSmartComponentDeleted(SmartComponent* component) override
    {
        HideTooltip(kHideDelayMs);
        if (mCurrent == component)
            mCurrent = nullptr;
        mRegistry.erase(component);
    }

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    const std::map<SmartComponent*, T*>& GetRegistry() const { return mRegistry; }
    SmartComponent* GetCurrent() const { return mCurrent; }
    juce::Component* GetDisplay() const { return mDisplay.getComponent(); }
    /** The message bar the help goes to (its delegate when it has one), or
        null when the display is not a message bar. */
    MessageManager* GetMessageBar() const
    {
        auto* bar = dynamic_cast<MessageManager*>(mDisplay.getComponent());
        return bar != nullptr ? &bar->Target() : nullptr;
    }
    Tooltip* GetBubble() const { return dynamic_cast<Tooltip*>(mDisplay.getComponent()); }

protected:
    /** current := component, and the refresh runs at once. */
    void ShowNow(SmartComponent* component)
    {
        mCurrent = component;
        timerCallback();
    }
    void SetCurrent(SmartComponent* component) { mCurrent = component; }
    T* FindSource(SmartComponent* component) const
    {
        const auto found = mRegistry.find(component);
        return found != mRegistry.end() ? found->second : nullptr;
    }
    bool IsRegistered(SmartComponent* component) const { return mRegistry.count(component) != 0; }

private:
    void HideCurrent(int delayMs)
    {
        stopTimer();
        if (mCurrent == nullptr)
            return;
        if (MessageManager* bar = GetMessageBar())
            bar->HideDescription();
        else if (Tooltip* bubble = GetBubble())
            bubble->HideAfter(delayMs);
        mCurrent = nullptr;
    }

    bool mEnabled = true;
    std::map<SmartComponent*, T*> mRegistry;
    SmartComponent* mCurrent = nullptr;
    // The bar may be destroyed with the view before the manager.
    juce::Component::SafePointer<juce::Component> mDisplay;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
