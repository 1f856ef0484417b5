/*
 * Keeps a progress source, turns its value into text and repaints as the value changes. SetStatus
 * takes the source and reads it at once; from then on the poll timer leads to Poll, which compares
 * each reading with mLastValue. SetStatus on a hidden bar leaves the timer off, and
 * visibilityChanged starts it once the bar is shown.
 */
#include "jucecorvanelib/src/widgets/meters/IPollingStatusBar.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool IsKnown(double p)
{
    // NaN fails both comparisons and so counts as unknown; 0.0 and 1.0 are known.
    return p >= 0.0 && p <= 1.0;
}
} // namespace

IPollingStatusBar::IPollingStatusBar(const std::string& name) : IStatusBar(name) {}

IPollingStatusBar::~IPollingStatusBar()
{
    stopTimer(kPollTimer);
}

std::string IPollingStatusBar::PercentText(double p, const std::string& status, bool concatenate)
{
    // With concatenation, "Load" and 0.374 give "Load: 37%"; without it the status is dropped and
    // the result is "37%", or empty when p is unknown.
    std::string text = concatenate && !status.empty() ? status + ": " : std::string();
    if (IsKnown(p))
        text += std::to_string(std::lround(p * 100.0)) + "%";
    return text;
}

void IPollingStatusBar::ClearStatus()
{
    stopTimer(kClearTimer);
    stopTimer(kPollTimer);
    // Reset before Hide, so a visibility change caused by hiding finds the bar inactive.
    mActive = false;
    OwnProgress()->Set(0.0);
    if (IsCloseOnHide())
        Hide();
}

void IPollingStatusBar::SetStatus(ProgressSourcePtr source, bool showPercentage, const std::string& status)
{
    // Timers of the former status stop first, or a pending clear would end the new one.
    stopTimer(kClearTimer);
    stopTimer(kPollTimer);
    mPolled = std::move(source);
    mActive = true;
    mLastValue = mPolled != nullptr ? mPolled->Get() : 0.0;
    mShowPercentage = showPercentage;
    SetText(showPercentage ? PercentText(mLastValue, status, mConcatenate) : status);
    if (!IsShownInTree())
        return;
    // A value pushed through the own source is shown once; nothing to poll.
    if (!(mPolled == OwnProgress() && IsKnown(mLastValue)))
        startTimer(kPollTimer, mPollInterval);
    Repaint();
}

bool IPollingStatusBar::GetPolledValue(double& value) const
{
    if (mPolled == nullptr)
        return false;
    value = mPolled->Get();
    return true;
}

void IPollingStatusBar::Poll()
{
    double value = 0.0;
    if (GetPolledValue(value) && value != mLastValue)
    {
        mLastValue = value;
        if (mShowPercentage && IsKnown(value))
            SetText(PercentText(value, GetStatusText(), mConcatenate));
        Repaint();
    }
    else if (!IsKnown(mLastValue))
        Repaint();
}

void IPollingStatusBar::timerCallback(int timerId)
{
    if (timerId == kPollTimer)
        Poll();
    else
        IStatusBar::timerCallback(timerId);
}

void IPollingStatusBar::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (IsShownInTree() && mActive)
        startTimer(kPollTimer, mPollInterval);
    else
        stopTimer(kPollTimer);
}

} // namespace Corvane::JuceCorvaneLib
