/*
 * Shows a blinking caret while its owner holds the focus: setCaretPosition starts or stops the
 * timer, and each tick checks the owner again.
 */
#include "jucecorvanelib/src/graphics/FocusCaret.h"

namespace Corvane::JuceCorvaneLib
{

FocusCaret::FocusCaret(juce::Component* keyFocusOwner) : juce::CaretComponent(keyFocusOwner), mOwner(keyFocusOwner)
{
}

FocusCaret::~FocusCaret()
{
    mBlink.stopTimer();
}

bool FocusCaret::OwnerMayShow() const
{
    return mOwner == nullptr || (mOwner->hasKeyboardFocus(false) && !mOwner->isCurrentlyBlockedByAnotherModalComponent());
}

void FocusCaret::setCaretPosition(const juce::Rectangle<int>& characterArea)
{
    // Not the toolkit's version: it would start its own, unconditional timer.
    setBounds(characterArea.withWidth(2));
    const bool show = OwnerMayShow();
    setVisible(show);
    // Restarting the timer on each move keeps the caret visible for a full interval before it
    // toggles.
    if (show)
        mBlink.startTimer(kBlinkMs);
    else
        mBlink.stopTimer();
}

void FocusCaret::Blink()
{
    // Focus can leave without a caret move, so the tick checks too; only setCaretPosition starts
    // the timer again.
    if (!OwnerMayShow())
    {
        mBlink.stopTimer();
        setVisible(false);
        return;
    }
    setVisible(!isVisible());
}

} // namespace Corvane::JuceCorvaneLib
