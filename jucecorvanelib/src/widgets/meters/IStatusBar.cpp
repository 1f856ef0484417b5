/*
 * Holds what status bars share: an own progress source, created with the bar, and a clear timer
 * whose callback ends the status through the virtual ClearStatus.
 */
#include "jucecorvanelib/src/widgets/meters/IStatusBar.h"

#include "jucecorvanelib/src/widgets/meters/Showing.h"

namespace Corvane::JuceCorvaneLib
{

IStatusBar::IStatusBar(const std::string& name)
    : SmartComponent(name), mProgress(std::make_shared<ProgressSource>(0.0))
{
}

IStatusBar::~IStatusBar()
{
    stopTimer(kClearTimer);
}

void IStatusBar::ClearStatus()
{
    stopTimer(kClearTimer);
}

void IStatusBar::SetProgress(double value)
{
    // The value goes in first because an implementation of SetStatus may read the source at once,
    // as the polling bar does.
    mProgress->Set(value);
    SetStatus(mProgress, true, {});
}

void IStatusBar::Draw(juce::Graphics& g)
{
    GetCurrentDrawable().DrawBackground(g);
}

void IStatusBar::timerCallback(int timerId)
{
    if (timerId == kClearTimer)
        ClearStatus();
}

bool IStatusBar::TryRegisterSlot(const std::string& name)
{
    if (name == "SetProgress")
    {
        RegisterSlot<void(double)>(name, [this](double v) { SetProgress(v); });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

bool IStatusBar::IsShownInTree() const
{
    return IsShownWithAncestors(*this);
}

} // namespace Corvane::JuceCorvaneLib
