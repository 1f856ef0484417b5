#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <unordered_set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** Observer of a SmartComponent's events: clicks, mouse, focus, keys,
    layout, visibility and deletion. Behaviours, tooltip managers and
    accessibility layers are listeners. A listener remembers the components
    it is registered with and leaves them all when it is destroyed.
    Message thread only. */
class ISmartComponentListener
{
public:
    explicit ISmartComponentListener(std::string name = {}) : mListenerName(std::move(name)) {}
    /** Leaves every component it still watches. */
    virtual ~ISmartComponentListener();

    ISmartComponentListener(const ISmartComponentListener&) = delete;
    ISmartComponentListener& operator=(const ISmartComponentListener&) = delete;

    virtual void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseMove(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentFocusGained(SmartComponent*) {}
    virtual void onSmartComponentFocusLost(SmartComponent*) {}
    /** Raised by toggle buttons when their state is set. */
    virtual void onSmartComponentToggled(SmartComponent*, bool) {}
    /** Raised by text boxes. */
    virtual void onSmartComponentTextChanged(SmartComponent*) {}
    virtual void onSmartComponentTextValidated(SmartComponent*, bool) {}
    /** Return pressed on a component that does not turn it into a click. */
    virtual void onSmartComponentReturnKey(SmartComponent*) {}
    /** True when the key was used. */
    virtual bool onSmartComponentEscapeKey(SmartComponent*) { return false; }
    /** Up or Down; true when the key was used. */
    virtual bool onSmartComponentArrowKey(SmartComponent*, bool /*up*/) { return false; }
    virtual void onSmartComponentResized(SmartComponent*) {}
    /** Never raised by the base; relative positioners override it. */
    virtual void onSmartComponentReserved(SmartComponent*) {}
    virtual void onSmartComponentMoved(SmartComponent*) {}
    /** Asked before a visibility change; false vetoes it. */
    virtual bool onSmartComponentSetVisible(SmartComponent*, bool /*visible*/) { return true; }
    virtual void onSmartComponentShowingChanged(SmartComponent*, bool /*showing*/) {}
    /** The component is being destroyed; it forgets this listener next. */
    virtual void onSmartComponentDeleted(SmartComponent*) {}
    /** The whole GUI is built. */
    virtual void onAllGUILoaded() {}

    const std::string& GetListenerName() const { return mListenerName; }
    void SetListenerName(std::string name) { mListenerName = std::move(name); }
    bool IsDying() const { return mDying; }
    /** The components this listener is registered with. */
    const std::unordered_set<SmartComponent*>& GetWatchedComponents() const { return mWatched; }

private:
    friend class SmartComponent;

    std::string mListenerName;
    std::unordered_set<SmartComponent*> mWatched;
    bool mDying = false;
};

/** Asked by a component for signal and slot names its base does not know
    (a behaviour that adds names to the components it drives). */
class IRegisterSignalSlotListener
{
public:
    virtual ~IRegisterSignalSlotListener() = default;
    virtual bool TryRegisterSignal(SmartComponent* component, const std::string& name) = 0;
    virtual bool TryRegisterSlot(SmartComponent* component, const std::string& name) = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
