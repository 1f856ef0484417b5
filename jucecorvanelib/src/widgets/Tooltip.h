#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The floating help bubble: an always-on-top desktop window pointing at a
    widget, showing a laid-out text. A hide request arms an expiry checked
    every 77 ms; when it has passed the bubble fades out over 150 ms. A click
    on the bubble cancels a pending hide. Created once per GUI and only shown
    and faded. Message thread only. */
class Tooltip : public juce::BubbleComponent, private juce::Timer
{
public:
    static constexpr int kTickMs = 77;
    static constexpr int kFadeMs = 150;
    static constexpr int kPadding = 16;

    /** Milliseconds of a monotonic counter; the toolkit's by default. */
    using Clock = std::function<std::uint32_t()>;

    explicit Tooltip(Clock clock = {});
    ~Tooltip() override;

    /** Lays the text out and shows the bubble pointing at target. */
    virtual void ShowAt(juce::Component* target, const std::string& text);
    /** Fades out once delayMs have passed; at once for 0 or less. */
    virtual void HideAfter(int delayMs);

    void mouseDown(const juce::MouseEvent& e) override;
    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics& g, int width, int height) override;

    bool IsHidePending() const { return mHidePending; }
    bool IsTicking() const { return isTimerRunning(); }
    const juce::TextLayout& GetLayout() const { return mLayout; }
    /** One tick of the hide check, as the 77 ms timer runs it. */
    void Tick() { timerCallback(); }

protected:
    /** Starts the fade through the desktop's animator. */
    virtual void FadeOut();

private:
    void timerCallback() override;

    Clock mClock;
    juce::TextLayout mLayout;
    std::uint32_t mExpiry = 0;
    bool mHidePending = false;
};

} // namespace Corvane::JuceCorvaneLib
