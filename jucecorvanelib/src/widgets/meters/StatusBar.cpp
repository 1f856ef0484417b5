/*
 * Builds a new juce::ProgressBar child for each status and destroys it on a clear. The child reads
 * mShown by reference, so that field is filled before the child is built and the copy timer
 * refreshes it from mSource. Other timer ids go on to the base class.
 */
#include "jucecorvanelib/src/widgets/meters/StatusBar.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr juce::uint32 kNoColour = 0x00FFFFFFu;
}

StatusBar::StatusBar(const std::string& name) : IStatusBar(name) {}

StatusBar::~StatusBar()
{
    stopTimer(kCopyTimer);
    // The toolkit bar goes first because it refers to mShown, which member order would destroy
    // before mBar.
    RemoveToolkitBar();
}

void StatusBar::RemoveToolkitBar()
{
    if (mBar == nullptr)
        return;
    removeChildComponent(mBar.get());
    mBar.reset();
}

void StatusBar::ClearStatus()
{
    IStatusBar::ClearStatus();
    stopTimer(kCopyTimer);
    RemoveToolkitBar();
    mSource.reset();
    if (IsCloseOnHide())
        Hide();
}

void StatusBar::SetStatus(ProgressSourcePtr source, bool showPercentage, const std::string& status)
{
    // A new status replaces the old bar without the clear's hiding: the
    // bound bar skips updates while hidden, so it would never show again.
    if (mBar != nullptr)
    {
        // A clear still pending for the old status would otherwise take the new bar away early.
        stopTimer(kClearTimer);
        RemoveToolkitBar();
    }
    mSource = std::move(source);
    mShown = mSource != nullptr ? mSource->Get() : 0.0;
    mBar = std::make_unique<juce::ProgressBar>(mShown);
    const juce::Colour foreground = GetForeground().GetInheritedColour();
    if (foreground != juce::Colour(kNoColour))
        mBar->setColour(juce::ProgressBar::foregroundColourId, foreground);
    mBar->setPercentageDisplay(showPercentage);
    if (!showPercentage)
        mBar->setTextToDisplay(juce::String(status));
    mBar->setBounds(0, 1, getWidth() - 1, getHeight() - 2);
    mBar->setVisible(true);
    addChildComponent(mBar.get(), -1);
    if (mSource != nullptr)
        startTimer(kCopyTimer, kCopyInterval);
}

void StatusBar::timerCallback(int timerId)
{
    if (timerId == kCopyTimer)
    {
        // The copy timer can still be running from an earlier status when the new one came with a
        // null source.
        if (mSource != nullptr)
            mShown = mSource->Get();
        return;
    }
    IStatusBar::timerCallback(timerId);
}

} // namespace Corvane::JuceCorvaneLib
