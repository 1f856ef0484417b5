/*
 * Shows a text bubble in a temporary desktop window and fades it out on request. ShowAt lays out
 * the text and displays it; HideAfter sets a deadline that timerCallback checks on each tick
 * before it starts the fade.
 */
#include "jucecorvanelib/src/widgets/Tooltip.h"

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kFontHeight = 14.0f;
constexpr float kMaxWidth = 256.0f;
constexpr float kMaxHeight = 10000000.0f;
} // namespace

// An empty clock falls back to JUCE's millisecond counter.
Tooltip::Tooltip(Clock clock)
    : mClock(clock ? std::move(clock) : Clock([] { return juce::Time::getMillisecondCounter(); }))
{
    setAlwaysOnTop(true);
    // The bubble's default drop shadow is not part of this look.
    setComponentEffect(nullptr);
}

Tooltip::~Tooltip()
{
    stopTimer();
    juce::Desktop::getInstance().getAnimator().cancelAnimation(this, false);
}

void Tooltip::ShowAt(juce::Component* target, const std::string& text)
{
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::centred);
    attributed.append(juce::String::fromUTF8(text.c_str()), juce::Font(kFontHeight));
    // Must precede setPosition, which asks getContentSize for the size of this layout.
    mLayout.createLayoutWithBalancedLineLengths(attributed, kMaxWidth, kMaxHeight);
    if (target != nullptr)
        setPosition(target);
    toFront(false);
    if (!isOnDesktop())
        addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    setVisible(true);
    // Undoes the alpha of an earlier fade.
    setAlpha(1.0f);
    repaint();
}

void Tooltip::HideAfter(int delayMs)
{
    if (delayMs <= 0)
    {
        stopTimer();
        mHidePending = false;
        FadeOut();
        return;
    }
    mExpiry = mClock() + static_cast<std::uint32_t>(delayMs);
    mHidePending = true;
    // A running timer is left alone; a later call just moves the deadline.
    if (!isTimerRunning())
        startTimer(kTickMs);
}

void Tooltip::mouseDown(const juce::MouseEvent&)
{
    mHidePending = false;
    if (!isTimerRunning())
        startTimer(kTickMs);
}

void Tooltip::getContentSize(int& width, int& height)
{
    width = static_cast<int>(mLayout.getWidth()) + kPadding;
    height = static_cast<int>(mLayout.getHeight()) + kPadding;
}

void Tooltip::paintContent(juce::Graphics& g, int width, int height)
{
    g.setColour(findColour(juce::TooltipWindow::textColourId));
    mLayout.draw(g, juce::Rectangle<int>(0, 0, width, height).toFloat());
}

// The signed difference stays right across the rollover: a deadline set 16 ms after 4294967290 is
// stored as 10, and at 4294967295 the difference is -11, so the bubble stays.
void Tooltip::timerCallback()
{
    // Wrap-safe: the counter rolls over after about 49 days.
    if (!mHidePending || static_cast<std::int32_t>(mClock() - mExpiry) <= 0)
        return;
    stopTimer();
    mHidePending = false;
    FadeOut();
}

void Tooltip::FadeOut()
{
    juce::Desktop::getInstance().getAnimator().fadeOut(this, kFadeMs);
}

} // namespace Corvane::JuceCorvaneLib
