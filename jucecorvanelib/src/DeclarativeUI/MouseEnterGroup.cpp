/*
 * Listens to a component and its nested children, and turns their raw enter and exit events into
 * one group state. Each raw event only overwrites the pending state and schedules an update;
 * Update then reports a change if the last state differs from the reported one.
 */
#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

MouseEnterGroup::MouseEnterGroup(SmartComponent& component) : mComponent(component)
{
    mComponent.addMouseListener(&mHoverListener, true);
}

MouseEnterGroup::~MouseEnterGroup()
{
    mHoverListener.cancelPendingUpdate();
    mComponent.removeMouseListener(&mHoverListener);
}

void MouseEnterGroup::OnRawEvent(const juce::MouseEvent& e, bool over)
{
    mPendingOver = over;
    // MouseEvent has const members and cannot be assigned, so the optional is emptied and rebuilt.
    mLastEvent.reset();
    mLastEvent.emplace(e.getEventRelativeTo(&mComponent));
    mHoverListener.triggerAsyncUpdate();
}

void MouseEnterGroup::Update()
{
    if (mPendingOver == mIsOver || !mLastEvent.has_value())
        return;
    mIsOver = mPendingOver;
    const juce::MouseEvent event = *mLastEvent;
    if (mIsOver)
        OnMouseEnterGroup(event);
    else
        OnMouseExitGroup(event);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
