// SmartComponent: listeners, mouse, focus and key events, visibility, and the
// Tab search through the accessibility layers.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/IAccessibilityLayer.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/MessageThreadRule.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentBaseSignals.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <unordered_set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Passes the toolkit's mouse, focus, key and visibility callbacks on to a component's base signals
// and registered listeners. Component and listener hold raw pointers to each other, in mListeners
// and mWatched, so a link has to be taken down on both sides; a dying listener does this for each
// component it still watches. Handlers and listeners may delete the component while they run,
// which is why the mouse methods hold a SafePointer and stop once it turns null. mNotifyDepth and
// mRemovedDuringWalk let a listener leave in the middle of a notification. Keys go to the
// accessibility layer first, then to the Return, arrow and Escape handling.
ISmartComponentListener::~ISmartComponentListener()
{
    mDying = true;
    const std::unordered_set<SmartComponent*> watched = mWatched;
    for (SmartComponent* component : watched)
        component->RemoveListener(this);
    mWatched.clear();
}

// -- Listeners --------------------------------------------------------------------

void SmartComponent::AddListener(ISmartComponentListener* listener)
{
    if (listener == nullptr)
        return;
    CLOG("gui", CLog::kDebug, "Add Listeners for widget ", getName().toStdString(), " : ",
         listener->GetListenerName());
    listener->mWatched.insert(this);
    // A listener that was removed and is added again within one notification still carries its
    // removal mark. Without this erase, CompactListeners would drop it later although it had just
    // been registered.
    mRemovedDuringWalk.erase(std::remove(mRemovedDuringWalk.begin(), mRemovedDuringWalk.end(), listener),
                             mRemovedDuringWalk.end());
    mListeners.insert(listener);
}

void SmartComponent::RemoveListener(ISmartComponentListener* listener)
{
    // A marked listener is still present in mListeners, so the count alone would let a second
    // removal in the same notification log and mark it again.
    if (listener != nullptr && mListeners.count(listener) != 0 && !IsRemovedDuringWalk(listener))
    {
        CLOG("gui", CLog::kDebug, "Remove Listeners for widget ", getName().toStdString(), " : ",
             listener->GetListenerName());
        // During a notification the set is being walked: mark, erase later.
        if (mNotifyDepth > 0)
            mRemovedDuringWalk.push_back(listener);
        else
            mListeners.erase(listener);
    }
    // The back link goes even if the listener was not registered here, where the erase does
    // nothing. A dying listener keeps its set until its destructor clears it.
    if (listener != nullptr && !listener->IsDying())
        listener->mWatched.erase(this);
}

bool SmartComponent::IsRemovedDuringWalk(ISmartComponentListener* listener) const
{
    return !mRemovedDuringWalk.empty() &&
           std::find(mRemovedDuringWalk.begin(), mRemovedDuringWalk.end(), listener) != mRemovedDuringWalk.end();
}

// Carries out the removals that were put off. It may run only when no walk over mListeners is in
// progress, since erasing the element being visited would invalidate the walk's iterator.
void SmartComponent::CompactListeners()
{
    for (ISmartComponentListener* listener : mRemovedDuringWalk)
        mListeners.erase(listener);
    mRemovedDuringWalk.clear();
}

void SmartComponent::LogGuiEvent(const char* eventName, const juce::MouseEvent& e) const
{
    // Checked first so that the position text and the name conversion cost nothing while this log
    // channel is off, which matters for frequent events such as moves.
    if (!CLog::GetInstance().IsEnabled("gui_event", CLog::kInfo))
        return;
    CLOG("gui_event", CLog::kInfo, eventName, " ", Describe(e.x, e.y), " on component ", getName().toStdString());
}

// -- Mouse ---------------------------------------------------------------------------

void SmartComponent::mouseDown(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    EmitBase(kMouseDown, getName().toStdString());
    EmitBase(kMouseDownVoid);
    EmitBase(kMouseClick, 1);
    if (self == nullptr)
        return;
    if ((mDebugFlags & 1u) != 0)
        CLOG("gui_event", CLog::kNotice, "Down ", Describe(e.x, e.y), " on component ", getName().toStdString());
    else
        LogGuiEvent("Down", e);
    // The signals above have already fired at this point, so a component that is not allowed to
    // react still emits them; only the link and the listener calls are held back.
    if (!IsAllowed())
        return;
    if (!mUrl.empty())
        OpenUrl(mUrl);
    const juce::MouseEvent copy = e;
    // With mClickOnMouseDown set, the click is reported on the press, ahead of the mouse-down
    // call. Otherwise mouseUp reports it on the release, ahead of its own mouse-up call.
    if (mClickOnMouseDown)
        NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentClicked(this, copy); });
    if (self == nullptr)
        return;
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentMouseDown(this, copy); });
}

void SmartComponent::mouseUp(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    EmitBase(kMouseUpVoid);
    EmitBase(kMouseClick, 0);
    if (self == nullptr)
        return;
    LogGuiEvent("Up", e);
    if (!IsAllowed())
        return;
    const juce::MouseEvent copy = e;
    if (!mClickOnMouseDown)
        NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentClicked(this, copy); });
    if (self == nullptr)
        return;
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentMouseUp(this, copy); });
}

void SmartComponent::mouseMove(const juce::MouseEvent& e)
{
    LogGuiEvent("Move", e);
    juce::Component::SafePointer<juce::Component> self(this);
    const juce::MouseEvent copy = e;
    // Only the listener call depends on IsAllowed. The debug title below is updated for a
    // component that is not allowed too.
    if (IsAllowed())
        NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentMouseMove(this, copy); });
    if (self == nullptr)
        return;
    if ((mDebugFlags & 1u) != 0)
        getTopLevelComponent()->setName(juce::String(Describe(e.x, e.y)));
}

void SmartComponent::mouseDrag(const juce::MouseEvent& e)
{
    LogGuiEvent("Drag", e);
    juce::Component::SafePointer<juce::Component> self(this);
    const juce::MouseEvent copy = e;
    if (IsAllowed())
        NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentMouseDrag(this, copy); });
    // The signal carries the vertical position within the component, not the distance dragged, and
    // is emitted whether or not the listeners were told.
    if (self != nullptr)
        EmitBase(kComponentDraggedY, e.y);
}

void SmartComponent::mouseEnter(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    EmitBase(kMouseHover, 1);
    if (self == nullptr)
        return;
    LogGuiEvent("Enter", e);
    const juce::MouseEvent copy = e;
    // Enter and exit skip the IsAllowed test that press, release, move and drag make, so listeners
    // can follow hovering over a component that does not react.
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentMouseEnter(this, copy); });
}

void SmartComponent::mouseExit(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    EmitBase(kMouseHover, 0);
    if (self == nullptr)
        return;
    LogGuiEvent("Exit", e);
    const juce::MouseEvent copy = e;
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentMouseExit(this, copy); });
}

void SmartComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    EmitBase(kMouseDoubleClickVoid);
    if (self == nullptr)
        return;
    LogGuiEvent("Double Click", e);
    const juce::MouseEvent copy = e;
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentDoubleClicked(this, copy); });
}

void SmartComponent::focusGained(FocusChangeType)
{
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentFocusGained(this); });
}

void SmartComponent::focusLost(FocusChangeType)
{
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentFocusLost(this); });
}

void SmartComponent::resized()
{
    // The children are laid out first, so that a listener reacting to the new size finds them at
    // their new bounds.
    UpdateChildrenBounds();
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentResized(this); });
}

void SmartComponent::moved()
{
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentMoved(this); });
}

void SmartComponent::enablementChanged()
{
    // The toolkit keeps the own flag private: it is exact whenever the parent
    // is enabled, and a disabled parent leaves the last known own flag.
    const juce::Component* parent = getParentComponent();
    if (parent == nullptr || parent->isEnabled())
        mOwnEnabled = isEnabled();
    EmitBase(kEnablementChanged, isEnabled() ? 1 : 0);
    Repaint();
}

juce::MouseEvent SmartComponent::DefaultMouseEvent()
{
    MouseState state;
    state.component = this;
    return MakeMouseEvent(state);
}

// Runs a whole press and release through the normal handlers, so signals, link and listeners
// behave as for a real click. Either handler may delete the component, hence the check after each.
// The simulated hover state is on only around the release, and a repaint is requested at both
// changes if the component repaints on mouse activity.
void SmartComponent::SimulateClick()
{
    juce::Component::SafePointer<juce::Component> self(this);
    mouseDown(DefaultMouseEvent());
    if (self == nullptr)
        return;
    mSimulatedHover = true;
    if (IsRepaintingOnMouseActivity())
        Repaint();
    mouseUp(DefaultMouseEvent());
    if (self == nullptr)
        return;
    mSimulatedHover = false;
    if (IsRepaintingOnMouseActivity())
        Repaint();
}

// -- Keys --------------------------------------------------------------------------

bool SmartComponent::keyPressed(const juce::KeyPress& key)
{
    // Without a layer, Tab and the layer's shortcut keys are not handled here, and Tab falls
    // through to the final false, which tells the toolkit that the key was not used.
    if (mAccessibilityLayer != nullptr)
    {
        IAccessibilityLayersManager* manager = mAccessibilityLayer->GetManager();
        if (key.getKeyCode() == juce::KeyPress::tabKey)
        {
            const bool forward = !key.getModifiers().isShiftDown();
            SmartComponent* target = FindNextFocusableComponent(this, forward);
            if (target == nullptr && manager != nullptr)
                target = manager->GetFirstOrLastComponent(true);
            if (target == nullptr)
                return false;
            target->grabKeyboardFocus();
            return true;
        }
        if (manager != nullptr)
            if (SmartComponent* target = manager->FindComponentForKey(key))
            {
                target->grabKeyboardFocus();
                return true;
            }
    }
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey)
    {
        if (mReturnKeyClicks)
        {
            SimulateClick();
            return true;
        }
        NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentReturnKey(this); });
        // Listeners are told about Return but cannot claim it: the key stays unused. Only the
        // click path above consumes it.
        return false;
    }
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        bool used = false;
        const bool up = code == juce::KeyPress::upKey;
        // The listener call stands on the left of || on purpose. With the operands swapped, the
        // first listener that used the key would keep the later ones from being called.
        NotifyListeners([&](ISmartComponentListener* l) { used = l->onSmartComponentArrowKey(this, up) || used; });
        return used;
    }
    if (code == juce::KeyPress::escapeKey)
    {
        bool used = false;
        NotifyListeners([&](ISmartComponentListener* l) { used = l->onSmartComponentEscapeKey(this) || used; });
        return used;
    }
    return false;
}

namespace
{
bool PassesTabTest(SmartComponent& candidate)
{
    if (!candidate.isShowing())
        return false;
    if (!candidate.isEnabled() && !candidate.GetReactWhenDisabled())
        return false;
    juce::AccessibilityHandler* handler = candidate.getAccessibilityHandler();
    if (handler == nullptr)
        return false;
    if (handler->getRole() == juce::AccessibilityRole::ignored || handler->getCurrentState().isIgnored())
        return false;
    // isEnabled also looks at the parents, IsOwnEnabled only at the component's own flag. A
    // component that reacts when disabled can therefore be reached under a disabled parent, but
    // not when it was disabled itself.
    return candidate.getWantsKeyboardFocus() && candidate.IsOwnEnabled();
}
} // namespace

SmartComponent* SmartComponent::FindNextFocusableComponent(SmartComponent* component, bool forward)
{
    SmartComponent* start = component;
    std::unordered_set<SmartComponent*> visited;
    while (component != nullptr && component->mAccessibilityLayer != nullptr)
    {
        SmartComponent* candidate = component->mAccessibilityLayer->GetNextComponent(forward);
        if (candidate == nullptr)
            return nullptr;
        // Tested before the loop check, so a walk that returns to the start still yields the start
        // if it passes. Tab then keeps the focus on the only focusable component.
        if (PassesTabTest(*candidate))
            return candidate;
        // The walk came back, or went round without a passing component.
        if (candidate == start || !visited.insert(candidate).second)
            return nullptr;
        // The rejected candidate's own layer is told as if the focus had reached it, and the
        // search goes on from there. The candidate may belong to a different layer than the one
        // that returned it.
        if (IAccessibilityLayer* layer = candidate->mAccessibilityLayer)
            layer->onSmartComponentFocusGained(candidate);
        component = candidate;
    }
    return nullptr;
}

std::unique_ptr<juce::AccessibilityHandler> SmartComponent::createAccessibilityHandler()
{
    return std::make_unique<SmartComponentAH>(*this);
}

// -- Visibility ------------------------------------------------------------------------

void SmartComponent::setVisible(bool shouldBeVisible)
{
    MessageThreadRule::Check("SmartComponent::setVisible");
    juce::Component::SafePointer<juce::Component> self(this);
    const bool wasVisible = isVisible();
    // Holds what the caller asked for, even if a listener refuses the change below.
    mRequestedVisible = shouldBeVisible;
    // One refusal is enough, yet each listener is asked: the call comes before && allowed, so an
    // earlier false does not skip it.
    bool allowed = true;
    NotifyListeners(
        [&](ISmartComponentListener* l) { allowed = l->onSmartComponentSetVisible(this, shouldBeVisible) && allowed; });
    if (self == nullptr)
        return;
    if (allowed)
    {
        juce::Component::setVisible(shouldBeVisible);
        NotifyVisibilityChanged(IsShownOnDesktop(*this));
        for (NamedChild& child : mNamedChildren)
            if (child.component != nullptr)
                child.component->visibilityChanged();
    }
    // From here on the signals follow the requested value. The switch signals fire only if it
    // differs from the visibility before the call: hiding a hidden component emits kIsNotVisible
    // but not kSwitchToNotVisible.
    EmitBase(kVisibilityChanged, shouldBeVisible ? 1 : 0);
    if (shouldBeVisible)
    {
        EmitBase(kIsVisible);
        if (!wasVisible)
            EmitBase(kSwitchToVisible);
    }
    else
    {
        EmitBase(kIsNotVisible);
        if (wasVisible)
            EmitBase(kSwitchToNotVisible);
    }
}

bool SmartComponent::IsShownOnDesktop(const juce::Component& component)
{
    for (const juce::Component* shown = &component; shown != nullptr; shown = shown->getParentComponent())
    {
        if (!shown->isVisible())
            return false;
        // The topmost ancestor decides: a tree that is visible throughout but not attached to a
        // desktop window does not count as shown.
        if (shown->getParentComponent() == nullptr)
            return shown->isOnDesktop();
    }
    return false;
}

void SmartComponent::NotifyVisibilityChanged(bool showing)
{
    NotifyListeners([&](ISmartComponentListener* l) { l->onSmartComponentShowingChanged(this, showing); });
    // Hidden children are skipped with their whole subtree, since a change further up does not
    // alter whether they show. Own listeners hear of the change before the children do, the own
    // signal comes after them.
    for (NamedChild& child : mNamedChildren)
        if (child.component != nullptr && child.component->isVisible())
            child.component->NotifyVisibilityChanged(showing);
    EmitBase(kIsShown, showing ? 1 : 0);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
