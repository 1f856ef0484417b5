/*
 * Shows the controller's message and task progress, driven by a timer that polls the controller.
 * ShowControllerMessage restarts the fade and the timer; each tick copies the latest message, then
 * takes one of three branches: glide the progress of an active task, acknowledge a finished one,
 * or hide CANCEL and advance the fade until the timer stops. paint draws from the state the ticks
 * leave behind: displayedProgress, fade, messageColour and helpShown.
 */
#include "jucecorvanelib/src/sounddesigner/BottomInfoBar.h"

#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// At this rate a full sweep from 0 to 1 takes 1250 ms, and a 3 ms tick adds 0.0024.
constexpr double kProgressPerMs = 0.0008;
// Counted per tick, not per millisecond: reaching kFadeEnd takes about 100 ticks, or 0.3 s at the
// 3 ms interval.
constexpr float kFadeStep = 0.0075f;
constexpr float kFadeEnd = 0.75f;
// Splits the width between text and button, and also scales the progress fill, so a full bar ends
// where the button begins.
constexpr float kTaskShare = 0.75f;

/** A cancelled task runs until its worker ends: it keeps the fill and the
    button, and the fade waits, so the timer is still running to see the end. */
bool IsActive(int state)
{
    return state == SoundDesignerModeController::kRunning || state == SoundDesignerModeController::kCancelRequested;
}
} // namespace

BottomInfoBar::BottomInfoBar(SoundDesignerModeController& owner, Clock millisecondClock)
    : controller(owner), labelFont(20.0f, juce::Font::plain), clock(std::move(millisecondClock))
{
    // Calling an empty std::function throws, so the clock must be set before the first tick.
    if (!clock)
        clock = [] { return juce::Time::getMillisecondCounter(); };
    displayedProgress = std::clamp(controller.GetProgress(), 0.0, 1.0);

    label.setText("Please select a Pack and press Validate", juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    label.setFont(labelFont);
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    messageColour = juce::Colours::black;
    savedColour = juce::Colours::black;
    addAndMakeVisible(label);
    addAndMakeVisible(cancelButton);
    cancelButton.setButtonText("CANCEL");
    cancelButton.setVisible(false);
    cancelButton.setColour(juce::TextButton::buttonColourId, progressColour);
    cancelButton.setColour(juce::TextButton::buttonOnColourId, progressColour);
    cancelButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    cancelButton.setLookAndFeel(&lookAndFeel);
    cancelButton.addListener(this);
    // Registered last, when label and button are fully set up.
    controller.SetInfoBar(this);
}

BottomInfoBar::~BottomInfoBar()
{
    stopTimer();
    // Another bar may have registered since; its registration must survive this destructor.
    if (controller.infoBar == this)
        controller.SetInfoBar(nullptr);
    cancelButton.removeListener(this);
    cancelButton.setLookAndFeel(nullptr);
}

juce::Colour BottomInfoBar::KindColour(int kind)
{
    switch (kind)
    {
    case 0:
        return juce::Colours::red;
    case 1:
        return juce::Colours::green;
    case 2:
        return juce::Colours::darkorange;
    case 3:
        return juce::Colours::blue;
    case 4:
        return juce::Colour(kHelpColour);
    default:
        return juce::Colours::transparentBlack;
    }
}

void BottomInfoBar::DisplayMessage(int kind, const std::string& text)
{
    if (kind < 0 || kind > 4)
        return;
    label.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
    messageColour = KindColour(kind);
}

void BottomInfoBar::RestoreMessage(juce::Colour colour, const std::string& text)
{
    label.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
    messageColour = colour;
}

void BottomInfoBar::ShowHelpText(const std::string& text)
{
    // The message is saved before DisplayMessage overwrites it. Calls must alternate with
    // HideHelpText: a second call in a row would save the help text as the message to restore.
    savedColour = messageColour;
    savedText = label.getText().toStdString();
    DisplayMessage(4, text);
    helpShown = true;
    repaint();
}

void BottomInfoBar::HideHelpText()
{
    helpShown = false;
    RestoreMessage(savedColour, savedText);
    repaint();
}

void BottomInfoBar::LayOutForTask(bool running)
{
    const int w = getWidth();
    const int h = getHeight();
    // Both widths are truncated: 401 pixels give the label 300 and the button 100.
    const int split = static_cast<int>(static_cast<float>(w) * kTaskShare);
    if (running)
    {
        label.setBounds(0, 0, split, h);
        cancelButton.setBounds(split, 0, static_cast<int>(static_cast<float>(w) * (1.0f - kTaskShare)), h);
    }
    else
    {
        label.setBounds(0, 0, w, h);
    }
}

void BottomInfoBar::ShowControllerMessage()
{
    // Shown without asking for the task state; if no task is active, a following tick hides it
    // again and gives the label the full width.
    cancelButton.setVisible(true);
    LayOutForTask(true);
    fade = 0.0f;
    stopTimer();
    startTimer(kTimerIntervalMs);
}

void BottomInfoBar::timerCallback()
{
    const auto [text, kind] = controller.GetMessageAndKind();
    DisplayMessage(kind, text);

    const int state = controller.GetTaskState();
    if (IsActive(state))
    {
        const double target = controller.GetProgress();
        const std::uint32_t now = clock();
        // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFFE to 1 is 3 ms.
        const std::uint32_t elapsed = now - lastTickMs;
        lastTickMs = now;
        const bool inRange = displayedProgress >= 0.0 && displayedProgress < 1.0 && target >= 0.0 && target < 1.0;
        // Nothing moved, so the repaint is spared.
        if (displayedProgress == target && target >= 0.0 && target < 1.0)
            return;
        // Only a forward move inside [0, 1) glides: from 0.2 towards 0.5, a 3 ms tick gives
        // 0.2024, and min stops it at the target. A target that fell back, as when a new task
        // starts, or one at 1.0 is taken over at once.
        if (displayedProgress < target && inRange)
            displayedProgress = std::min(displayedProgress + kProgressPerMs * static_cast<double>(elapsed), target);
        else
            displayedProgress = target;
        repaint();
        return;
    }
    // The timer keeps running, so the hiding and fading below come on a later tick, once the state
    // has changed.
    if (state == SoundDesignerModeController::kFinished)
    {
        // Observers may rebuild panels here; nothing of this bar is read after.
        controller.AcknowledgeFinishedTask();
        repaint();
        return;
    }
    cancelButton.setVisible(false);
    LayOutForTask(false);
    fade += kFadeStep;
    if (fade >= kFadeEnd)
    {
        // The jump to 1 makes paint use full alpha, so the bar rests on the exact base colour and
        // not on a blend.
        fade = 1.0f;
        stopTimer();
    }
    repaint();
}

void BottomInfoBar::paint(juce::Graphics& g)
{
    if (IsActive(controller.GetTaskState()))
    {
        g.fillAll(juce::Colours::black);
        const int limit = juce::roundToInt(static_cast<float>(getWidth()) * kTaskShare);
        // A 400 pixel bar at progress 0.5 fills 150 pixels. The clamp is needed because a target
        // outside 0..1 is copied into displayedProgress unchanged.
        const int w = std::clamp(juce::roundToInt(displayedProgress * kTaskShare * getWidth()), 0, limit);
        g.setColour(progressColour);
        g.fillRect(0, 0, w, getHeight());
        return;
    }
    const juce::Colour base = helpShown ? juce::Colour(kHelpColour) : juce::Colours::black;
    const int alpha = fade <= 0.0f ? 0 : (fade >= 1.0f ? 255 : juce::roundToInt(fade * 255.0f));
    // The base colour covers the message colour more and more: alpha 0 shows the message alone,
    // fade 0.6 gives alpha 153. Help text has the same colour in both roles, so it doesn't fade.
    g.fillAll(messageColour.overlaidWith(base.withAlpha(static_cast<juce::uint8>(alpha))));
}

void BottomInfoBar::resized()
{
    LayOutForTask(IsActive(controller.GetTaskState()));
}

void BottomInfoBar::buttonClicked(juce::Button* button)
{
    if (button == &cancelButton)
        controller.RequestCancel();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
