#pragma once

#include "jucecorvanelib/src/sounddesigner/ObserverSoundDesigner.h"
#include "jucecorvanelib/src/sounddesigner/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SoundDesignerModeController;

/** The sound-designer window's status line: the controller's latest message
    in the colour of its kind, a smoothed progress fill and CANCEL while a
    task runs, a fade toward the base colour after each message, and the
    end-of-task notification of the tabs. A 3 ms timer polls the controller
    from each pushed message until the fade ends. Message thread. */
class BottomInfoBar : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Timer,
                      public ISoundDesignerInfoBar
{
public:
    using Clock = std::function<std::uint32_t()>;

    static constexpr std::uint32_t kProgressColour = 0xFF03BCFA;
    static constexpr std::uint32_t kHelpColour = 0xFFDAA520;
    static constexpr int kTimerIntervalMs = 3;

    /** Registers itself as the controller's bar; the clock counts
        milliseconds (unset: the toolkit's millisecond counter). */
    explicit BottomInfoBar(SoundDesignerModeController& controller, Clock clock = {});
    ~BottomInfoBar() override;

    /** Kinds 0..4 set the text and its colour; other kinds change nothing. */
    void DisplayMessage(int kind, const std::string& text);
    void RestoreMessage(juce::Colour colour, const std::string& text);
    void ShowHelpText(const std::string& text);
    void HideHelpText();

    /** The colour of a message kind; transparent outside 0..4. */
    static juce::Colour KindColour(int kind);

    void ShowControllerMessage() override;
    void timerCallback() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    float GetFade() const { return fade; }
    double GetDisplayedProgress() const { return displayedProgress; }
    juce::Colour GetMessageColour() const { return messageColour; }
    bool IsHelpShown() const { return helpShown; }
    juce::Label& GetLabel() { return label; }
    juce::TextButton& GetCancelButton() { return cancelButton; }

private:
    void LayOutForTask(bool running);

    juce::Colour savedColour;
    std::string savedText;
    bool helpShown = false;
    SDLookAndFeel lookAndFeel;
    float fade = 0.0f;
    juce::Label label;
    SoundDesignerModeController& controller;
    juce::Font labelFont;
    juce::Colour messageColour;
    juce::TextButton cancelButton;
    double displayedProgress = 0.0;
    std::uint32_t lastTickMs = 0;
    juce::Colour progressColour{kProgressColour};
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE(BottomInfoBar)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
