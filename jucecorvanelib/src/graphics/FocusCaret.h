#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

/** The text caret of the product's look and feel. The toolkit's own caret
    blinks on a timer in every editable text box, focused or not, so an idle
    editor with a few text boxes kept waking the message thread; this one
    blinks only while its text box has the keyboard focus, and stops and hides
    when the focus leaves (the text box places its caret again on every focus
    change). Message thread only. Not copyable. */
class FocusCaret : public juce::CaretComponent
{
public:
    static constexpr int kBlinkMs = 380;

    explicit FocusCaret(juce::Component* keyFocusOwner);
    ~FocusCaret() override;

    void setCaretPosition(const juce::Rectangle<int>& characterArea) override;

    bool IsBlinking() const { return mBlink.isTimerRunning(); }
    /** One blink: the caret toggles while its owner may show it, else it
        stops and hides. */
    void Blink();

private:
    bool OwnerMayShow() const;

    struct BlinkTimer : juce::Timer
    {
        explicit BlinkTimer(FocusCaret& caret) : mCaret(caret) {}
        void timerCallback() override { mCaret.Blink(); }
        FocusCaret& mCaret;
    };

    juce::Component* mOwner;
    BlinkTimer mBlink{*this};

    JUCE_DECLARE_NON_COPYABLE(FocusCaret)
};

} // namespace Corvane::JuceCorvaneLib
