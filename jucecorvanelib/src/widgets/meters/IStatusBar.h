#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/meters/ProgressSource.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A bar showing the progress of another component's task. The task hands
    its progress source to SetStatus; timer 0 clears the status
    (ClearStatus), started by the parameter-bound bars. The "SetProgress"
    slot pushes a value through the bar's own source. Message thread only;
    the source may be written from any thread. */
class IStatusBar : public DeclarativeUI::SmartComponent, public juce::MultiTimer
{
public:
    static constexpr int kClearTimer = 0;

    explicit IStatusBar(const std::string& name);
    ~IStatusBar() override;

    /** Ends the shown status; hides the bar with close-on-hide. */
    virtual void ClearStatus();
    virtual bool IsStatusActive() const = 0;
    /** Shows the progress of source (kept until ClearStatus), with the
        percentage or the status text. */
    virtual void SetStatus(ProgressSourcePtr source, bool showPercentage, const std::string& status) = 0;

    /** Own progress = value, shown with its percentage. */
    void SetProgress(double value);

    void Draw(juce::Graphics& g) override;
    void timerCallback(int timerId) override;
    bool TryRegisterSlot(const std::string& name) override;

    double GetProgress() const { return mProgress->Get(); }
    const std::string& GetStatusText() const { return mStatusText; }
    bool IsCloseOnHide() const { return mCloseOnHide; }
    void SetCloseOnHide(bool on) { mCloseOnHide = on; }

protected:
    const ProgressSourcePtr& OwnProgress() const { return mProgress; }
    void SetStatusText(std::string text) { mStatusText = std::move(text); }
    /** Visible with every ancestor visible; needs no window. */
    bool IsShownInTree() const;

private:
    ProgressSourcePtr mProgress;
    std::string mStatusText;
    bool mCloseOnHide = false;
};

} // namespace Corvane::JuceCorvaneLib
