// The text view's mouse and keys, its inline editor and typed values.
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include "jucecorvanelib/src/Utils/TextChecks.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// -- Mouse ----------------------------------------------------------------------------

void TextSlider::mouseDown(const juce::MouseEvent& e)
{
    if (!IsOwnEvent(e))
    {
        // The desktop listener: a press anywhere else closes the editor.
        const bool onEditor = e.eventComponent == &mEditor || mEditor.isParentOf(e.eventComponent);
        // The editor can hold inner components of its own, so a press on one of them also counts
        // as on the editor and must not close it.
        if (mKeyboardEditable && !onEditor)
            SetEditorOpen(false);
        return;
    }
    const juce::Rectangle<float> text = GetTextDrawable().GetDrawingBounds();
    // Must be set before the base class sees the press, because FeaturesHandleMouse() answers from
    // it: a press on the text keeps the features out of the gesture.
    mPressedOnText = text.contains(e.position);
    if (!IsDisabledForMouse())
        ISlider::mouseDown(e);
    // Posted, so that the press that opened the listening is not seen again.
    juce::Component::SafePointer<TextSlider> self(this);
    // The slider may be deleted before the posted call runs, so the lambda holds a SafePointer and
    // checks it first. SetEditorOpen(false) ends the listening.
    juce::MessageManager::callAsync([self] {
        if (self != nullptr)
            juce::Desktop::getInstance().addGlobalMouseListener(self.getComponent());
    });
}

// Takes the keyboard focus on a press, so that the next number key reaches keyPressed(). It
// returns false on every path and leaves paramId alone, so it does not claim the event.
bool TextSlider::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, int& /*paramId*/)
{
    if (kind != kPress || !mKeyboardEditable)
        return false;
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // The focus is already on a component inside the slider, so clearing the text and grabbing the
    // focus would disturb it. isParentOf() is false for the slider itself.
    if (mFocused && focused != nullptr && isParentOf(focused))
        return false;
    mEditor.clear();
    grabKeyboardFocus();
    mFocused = true;
    Repaint();
    return false;
}

void TextSlider::mouseUp(const juce::MouseEvent& e)
{
    if (!IsOwnEvent(e))
        return;
    // Bounded at zero in case the two event times come out of order.
    const juce::int64 held = std::max<juce::int64>(
        e.eventTime.toMilliseconds() - e.mouseDownTime.toMilliseconds(), 0);
    // Only a press that did not move and lasted more than 133 ms opens the editor: 134 ms does,
    // 133 ms does not. The listener callback is called directly because it is the routine that
    // opens the editor, and it still checks mFocused.
    if (mShowEditorOnClick && mKeyboardEditable && e.getDistanceFromDragStart() == 0 && held > 133)
        textEditorTextChanged(mEditor);
    ISlider::mouseUp(e);
}

void TextSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        ISlider::mouseDrag(e);
}

void TextSlider::mouseMove(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        ISlider::mouseMove(e);
}

void TextSlider::mouseEnter(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        ISlider::mouseEnter(e);
}

void TextSlider::mouseExit(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        ISlider::mouseExit(e);
}

void TextSlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        ISlider::mouseDoubleClick(e);
}

void TextSlider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (IsOwnEvent(e))
        ISlider::mouseWheelMove(e, wheel);
}

void TextSlider::mouseMagnify(const juce::MouseEvent& e, float scale)
{
    if (!IsOwnEvent(e))
        return;
    // The gesture is passed on to the parent, with the position converted to the parent's
    // coordinates.
    if (juce::Component* parent = getParentComponent())
        parent->mouseMagnify(e.getEventRelativeTo(parent), scale);
}

// -- Keys and focus ---------------------------------------------------------------------

bool TextSlider::keyPressed(const juce::KeyPress& key)
{
    // While the slider is focused and the editor still closed, the keys that matter to the editor
    // are handed to it. A number changes its text, and textEditorTextChanged() then opens it, so
    // the first character typed is kept.
    if (!(mKeyboardEditable && mFocused && !mEditorOpen))
        return ISlider::keyPressed(key);
    const juce::juce_wchar character = key.getTextCharacter();
    const bool number = character != 0 && juce::String(kNumberCharacters).containsChar(character);
    const bool escape = key.getKeyCode() == juce::KeyPress::escapeKey;
    const bool plainReturn = key.getKeyCode() == juce::KeyPress::returnKey &&
                             !key.getModifiers().isShiftDown() && !key.getModifiers().isCtrlDown() &&
                             !key.getModifiers().isAltDown();
    if (number || escape || plainReturn)
        return mEditor.keyPressed(key);
    // Any other key, Return with a modifier included, ends the wait for typing before the slider
    // handles it.
    SetEditorOpen(false);
    return ISlider::keyPressed(key);
}

void TextSlider::focusGained(FocusChangeType cause)
{
    mFocused = true;
    ISlider::focusGained(cause);
}

void TextSlider::focusLost(FocusChangeType cause)
{
    mFocused = false;
    ISlider::focusLost(cause);
}

void TextSlider::enablementChanged()
{
    UpdateCursor();
    ISlider::enablementChanged();
    Repaint();
}

// -- The editor ---------------------------------------------------------------------------

void TextSlider::SetEditorOpen(bool open)
{
    // Brings the text display, the editor and the focus flag into one state. Visibility and the
    // wish for focus are set before grabKeyboardFocus(), which has no effect on a hidden
    // component.
    mEditorOpen = open;
    SetTextDisplay(!open);
    mEditor.setVisible(open);
    mEditor.setWantsKeyboardFocus(open);
    mEditor.setInterceptsMouseClicks(open, open);
    mEditor.setCaretVisible(open);
    if (open)
        mEditor.grabKeyboardFocus();
    else
    {
        mEditor.clear();
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
        // Comes after setVisible(false), since hiding a focused editor can hand the focus to its
        // parent, and focusGained() would set the flag again.
        mFocused = false;
    }
    Repaint();
}

void TextSlider::textEditorTextChanged(juce::TextEditor& /*editor*/)
{
    // Changes made while the editor is open stop here, so bounds and font are set once per
    // opening.
    if (!mFocused || mEditorOpen)
        return;
    mEditor.setBounds(GetTextDrawable().GetDrawingBounds().getSmallestIntegerContainer());
    juce::Font font = GetTextDrawable().GetFont();
    // Caps the font at the editor's height plus 2: with an editor 14 high, a font of 20 becomes 16
    // and one of 12 stays 12.
    font.setHeight(std::min(static_cast<float>(mEditor.getHeight() + 2), font.getHeight()));
    mEditor.applyFontToAllText(font);
    SetEditorOpen(true);
}

void TextSlider::textEditorReturnKeyPressed(juce::TextEditor& /*editor*/)
{
    // keyPressed() also forwards Return while the editor is closed, and then there is nothing to
    // apply.
    if (!mEditorOpen)
        return;
    // A text that is no number a float holds (units after it allowed) or
    // matches no value changes nothing: it stays, selected, for the user to
    // mend.
    const std::optional<float> typed = ReadTypedFloat(mEditor.getText().toStdString(), TypedUnits());
    if (!typed || !ApplyTypedValue(*typed))
    {
        mEditor.selectAll();
        return;
    }
    SetEditorOpen(false);
}

void TextSlider::textEditorEscapeKeyPressed(juce::TextEditor& /*editor*/)
{
    SetEditorOpen(false);
}

void TextSlider::textEditorFocusLost(juce::TextEditor& /*editor*/)
{
    // Losing the focus discards the typed text; only Return applies it.
    SetEditorOpen(false);
}

bool TextSlider::ApplyTypedValue(float x)
{
    int count = 0;
    const std::vector<std::string> names = ValueNames(GetPaintedParamId(), count);
    // Spreads the indices evenly over 0 to 1: with 5 values, index 2 gives 2 / 4 = 0.5. One value
    // or none gives 0 and avoids a division by zero.
    const auto indexValue = [count](std::size_t index) {
        return count <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    };
    if (names.empty())
    {
        // Without value names the number is a plain value, which the mapping turns into the
        // normalized one.
        SetMainValue(mMapping.PlainToNormalized(x));
        return true;
    }
    if (!mNumericTexts)
    {
        // Beyond the last name is the last name: bounded while still a float.
        const float last = static_cast<float>(std::max(count - 1, 0));
        // Names that are not numbers are chosen by index, counted from 0. With 5 values, 2.7 is
        // cut to 2 and gives 0.5, -3 gives 0 and 9 gives 1.
        SetMainValue(indexValue(static_cast<std::size_t>(std::clamp(std::trunc(x), 0.0f, last))));
        return true;
    }
    std::vector<float> numbers;
    for (const std::string& name : names)
        numbers.push_back(NameNumber(name).value_or(0.0f)); // all numbers: the analysis says so
    // The last name stands when the ordered searches below run off the end.
    std::size_t chosen = numbers.size() - 1;
    if (mTextOrder == 1)
    {
        // Picks the first name not below x. With 10, 20, 50, typing 15 chooses 20 (index 1, value
        // 0.5) and 60 keeps the last, 50.
        const auto found = std::lower_bound(numbers.begin(), numbers.end(), x);
        if (found != numbers.end())
            chosen = static_cast<std::size_t>(found - numbers.begin());
    }
    else if (mTextOrder == 2)
    {
        // The search must use the same descending order as the names. With 50, 20, 10, typing 15
        // chooses 10, the first name not above it.
        const auto found = std::lower_bound(numbers.begin(), numbers.end(), x, std::greater<float>());
        if (found != numbers.end())
            chosen = static_cast<std::size_t>(found - numbers.begin());
    }
    else
    {
        // Without an order there is no next name to round to, so only an exact match counts, and
        // the first of equal names wins.
        const auto found = std::find(numbers.begin(), numbers.end(), x);
        if (found == numbers.end())
            return false;
        chosen = static_cast<std::size_t>(found - numbers.begin());
    }
    SetMainValue(indexValue(chosen));
    return true;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
