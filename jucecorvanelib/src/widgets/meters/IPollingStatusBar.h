#pragma once

#include "jucecorvanelib/src/widgets/meters/IStatusBar.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A status bar that draws the progress itself and polls its source every
    poll interval (timer 1) while shown and active; a value outside 0..1
    is unknown progress and repaints every poll for its animation. */
class IPollingStatusBar : public IStatusBar
{
public:
    static constexpr int kPollTimer = 1;

    explicit IPollingStatusBar(const std::string& name);
    ~IPollingStatusBar() override;

    void ClearStatus() override;
    bool IsStatusActive() const override { return mActive; }
    void SetStatus(ProgressSourcePtr source, bool showPercentage, const std::string& status) override;
    void timerCallback(int timerId) override;
    void visibilityChanged() override;

    void SetConcatenatePercentAndStatus(bool on) { mConcatenate = on; }
    bool IsConcatenatingPercentAndStatus() const { return mConcatenate; }
    void SetPollInterval(int milliseconds) { mPollInterval = milliseconds; }

    /** prefix (status + ": " when concatenating a non-empty status) and
        the rounded percentage of p when 0 <= p <= 1. */
    static std::string PercentText(double p, const std::string& status, bool concatenate);

protected:
    /** The polled value, when a source is set. */
    bool GetPolledValue(double& value) const;
    void Poll();

private:
    ProgressSourcePtr mPolled;
    double mLastValue = 0.0;
    bool mActive = false;
    bool mShowPercentage = false;
    bool mConcatenate = false;
    int mPollInterval = 100;
};

} // namespace Corvane::JuceCorvaneLib
