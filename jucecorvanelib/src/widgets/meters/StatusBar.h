#pragma once

#include "jucecorvanelib/src/widgets/meters/IStatusBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** A status bar showing the toolkit's progress bar as a child while a
    status is shown. The toolkit bar reads a value of this bar's own, which
    timer 1 copies from the source every 100 ms, so a source written on
    another thread is never read by the toolkit bar directly. */
class StatusBar : public IStatusBar
{
public:
    static constexpr int kCopyTimer = 1;
    static constexpr int kCopyInterval = 100;

    explicit StatusBar(const std::string& name);
    ~StatusBar() override;

    void ClearStatus() override;
    bool IsStatusActive() const override { return mBar != nullptr; }
    void SetStatus(ProgressSourcePtr source, bool showPercentage, const std::string& status) override;
    void timerCallback(int timerId) override;

    juce::ProgressBar* GetToolkitBar() const { return mBar.get(); }

private:
    void RemoveToolkitBar();

    std::unique_ptr<juce::ProgressBar> mBar;
    ProgressSourcePtr mSource;
    double mShown = 0.0;
};

} // namespace Corvane::JuceCorvaneLib
