/*
 * Implements the screen tree's shared behaviour: visibility, throttled drawing, event dispatch and
 * the way of messages to the root. Visibility changes, redraws and events travel down from parent
 * to children, while display messages travel up. A component doesn't draw, signal its visibility
 * or handle events itself until OnChildrenBuilt has marked it ready.
 */
#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

namespace Corvane::WrapperLib
{

SysexComponent::SysexComponent(std::string title) : mTitle(std::move(title))
{
    RegisterSignal("Shown", &mShown);
    RegisterSignal("Hidden", &mHidden);
    RegisterSignal("VisibilityChanged", &mVisibilityChanged);
    RegisterSlot<void(const std::string&)>("SetText", [this](const std::string& text) {
        mText = text;
        Display(true);
    });
    RegisterSlot<void(const std::string&)>("SetColor", [this](const std::string& text) {
        if (text.empty())
        {
            mHasColour = false;
            return;
        }
        mColour = JuceCorvaneLib::ZColour::ParseHexColourOrThrow(text);
        mHasColour = true;
        Display(true);
    });
    RegisterSlot<void()>("ResetColor", [this] { mHasColour = false; });
    // These two slots mirror each other, so one 0/1 signal can show one component and hide
    // another.
    RegisterSlot<void(int)>("ShowComponent", [this](int value) { SetVisible(value != 0); });
    RegisterSlot<void(int)>("HideComponent", [this](int value) { SetVisible(value == 0); });
}

SysexComponent::~SysexComponent()
{
    stopTimer(kRefreshTimer);
    stopTimer(kLongPressTimer);
}

void SysexComponent::OnUIBuilt(SysexShared&) {}

void SysexComponent::OnChildrenBuilt()
{
    mReady = true;
}

bool SysexComponent::HandleEvent(const ControllerEvent&)
{
    return false;
}

void SysexComponent::SendMessage(const DisplayMessage& message)
{
    if (mParent != nullptr)
        mParent->SendMessage(message);
}

void SysexComponent::SetVisible(bool visible)
{
    if (mVisible == visible)
        return;
    mVisible = visible;
    UpdateVisibility();
}

// A component shows when its own flag and those of its ancestors are set.
bool SysexComponent::IsShowing() const
{
    return mVisible && (mParent == nullptr || mParent->IsShowing());
}

void SysexComponent::UpdateVisibility()
{
    // A flag set before the component is ready is kept but not announced.
    if (!mReady)
        return;
    const bool showing = IsShowing();
    mVisibilityChanged(showing ? 1 : 0);
    if (showing)
        mShown();
    else
    {
        mHidden();
        // Hiding drops a draw that was still waiting; with the timer stopped, the next Display
        // after showing again can draw at once.
        stopTimer(kRefreshTimer);
    }
    for (auto& child : mChildren)
        child->UpdateVisibility();
    Display(true);
}

void SysexComponent::Display(bool recurse)
{
    CLOG("controllers", CLog::kInfo, "Display component ", mTitle);
    const bool displaysChildren = DisplaysChildren();
    if (mReady && IsShowing())
    {
        // Calls at 0, 20 and 40 ms give a draw at 0 and, through mDisplayPending, a single further
        // one at 66 ms. On-change mode uses no window: unchanged content returns here, before the
        // children are visited.
        if (isTimerRunning(kRefreshTimer))
            mDisplayPending = true;
        else if (mOnChangeMode && !mContentChanged)
            return;
        else
        {
            DisplayImpl();
            mDisplayPending = false;
            if (mOnChangeMode)
                mContentChanged = false;
            else
            {
                CLOG("controllers", CLog::kDebug, "startTimer(Refresh) in ", mTitle);
                startTimer(kRefreshTimer, kRefreshMs);
            }
        }
    }
    if (displaysChildren && recurse)
        for (auto& child : mChildren)
            child->Display(true);
}

void SysexComponent::timerCallback(int timerId)
{
    if (timerId != kRefreshTimer)
        return;
    // Visibility isn't tested here because UpdateVisibility stops this timer when the component
    // gets hidden.
    if (mDisplayPending)
    {
        CLOG("controllers", CLog::kDebug, mTitle, " DisplayImpl() in timerCallback()");
        DisplayImpl();
        mDisplayPending = false;
    }
    stopTimer(kRefreshTimer);
}

bool SysexComponent::DispatchEvent(const ControllerEvent& event)
{
    // A hidden component cuts its whole subtree off from events; one that isn't ready still passes
    // them to its children.
    if (!IsShowing())
        return false;
    if (mReady && HandleEvent(event))
        return true;
    for (auto& child : mChildren)
        if (child->DispatchEvent(event))
            return true;
    return false;
}

bool SysexComponent::AddChild(std::unique_ptr<SysexComponent> child)
{
    if (child == nullptr || child->mParent != nullptr || child.get() == this)
        return false;
    // A plain back pointer is enough, since the parent owns the child.
    child->mParent = this;
    mChildren.push_back(std::move(child));
    return true;
}

} // namespace Corvane::WrapperLib
