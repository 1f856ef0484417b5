// The text box's edit mode: entering and leaving it, the mouse, the
// editor's key and focus notifications, enablement and layout.

#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include <cmath>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool IsEditorColourSet(juce::Colour colour)
{
    return colour.getARGB() != kUnsetColourArgb;
}
} // namespace

bool TextBox::IsUsable() const
{
    return mEditable && IsAllowed();
}

bool TextBox::EditorHasFocus() const
{
    return mEditor->hasKeyboardFocus(true);
}

void TextBox::ApplyEditingColours(bool editing)
{
    if (editing)
    {
        GetBorder().SetColour(mFocusedBorderColour);
        mEditor->setColour(juce::CaretComponent::caretColourId, IsEditorColourSet(mFocusedBorderColour)
                                                                    ? mFocusedBorderColour
                                                                    : GetTextDrawable().GetInheritedTextColour());
    }
    else
        GetBorder().SetColour(mIdleBorderColour);
    Repaint();
}

void TextBox::SetCurrentlyEditing(bool editing)
{
    mEditing = editing;
    ApplyEditingColours(editing);
    if (mHideEditorIfNotFocused)
    {
        const bool show = editing || mEditor->isEmpty();
        mEditor->setVisible(show);
        SetTextDisplay(!show);
    }
    if (!editing && mEditor->isVisible() && EditorHasFocus())
        mEditor->giveAwayKeyboardFocus();
    if (editing && mSelectAllOnEdit)
        StartEditing();
    EmitCurrentlyEditing(editing);
}

void TextBox::StartEditing()
{
    SmartComponent::focusGained(focusChangedDirectly);
    UpdateAccessibilityTitle();
    // The editor takes the focus for this one call only.
    mEditor->setWantsKeyboardFocus(true);
    mEditor->grabKeyboardFocus();
    mEditor->setWantsKeyboardFocus(false);
    mEditor->setCaretPosition(0);
    mEditor->moveCaretToEnd(true);
}

void TextBox::FocusEditorAtEnd()
{
    if (!IsUsable())
        return;
    mEditor->moveCaretToEnd(false);
    Repaint();
}

void TextBox::EndEditing()
{
    if (EditorHasFocus())
    {
        CommitOrRevert();
        SetCurrentlyEditing(false);
    }
    else
        mEditor->moveCaretToEnd(false);
}

// -- Mouse ---------------------------------------------------------------------------------

void TextBox::mouseDown(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(e);
    if (self == nullptr || !IsUsable())
        return;
    if (isShowing())
        StartEditing();
    // The whole text is edited, not its shortened form.
    if (TextEllipsizes())
        ValidateText(mFullText);
    SetCurrentlyEditing(!mDontEditOnSimpleClick || mEditing);
    mEditor->mouseDown(e.getEventRelativeTo(mEditor.get()));
    Repaint();
}

void TextBox::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    if (IsUsable() && mEditor->isCaretVisible() && !mEditor->isReadOnly() && mEditor->isEnabled())
        mEditor->mouseDrag(e.getEventRelativeTo(mEditor.get()));
}

void TextBox::mouseDoubleClick(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDoubleClick(e);
    if (self == nullptr || !IsUsable())
        return;
    mEditing = true;
    ApplyEditingColours(true);
    if (mHideEditorIfNotFocused)
    {
        mEditor->setVisible(true);
        SetTextDisplay(false);
    }
    if (mSelectAllOnEdit)
        StartEditing();
    EmitCurrentlyEditing(true);
    mEditor->moveCaretToStartOfLine(false);
    mEditor->moveCaretToEnd(true);
    Repaint();
}

void TextBox::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (mWheelGuard)
        return;
    mWheelGuard = true;
    juce::Component::mouseWheelMove(e, wheel);
    if (mWheelToEditor)
        mEditor->mouseWheelMove(e.getEventRelativeTo(mEditor.get()), wheel);
    mWheelGuard = false;
}

void GlobalMouseHandler::mouseUp(const juce::MouseEvent& e)
{
    if (std::exchange(mBox.mPressBeforeListening, false) &&
        !mBox.getScreenBounds().contains(e.getMouseDownScreenPosition()))
        return;
    juce::TextEditor& editor = mBox.GetEditor();
    if (e.mouseWasDraggedSinceMouseDown() && !editor.getHighlightedRegion().isEmpty())
        return;
    // Decided from the release's own position: the pointer may be synthetic.
    if (mBox.isShowing() && mBox.getScreenBounds().contains(e.getScreenPosition()))
        return;
    if (mBox.EditorHasFocus() || mBox.IsEditing())
    {
        mBox.SetValidateOnFocusLost(true);
        mBox.SetCurrentlyEditing(false);
    }
}

// -- Editor notifications --------------------------------------------------------------------

void TextBox::textEditorTextChanged(juce::TextEditor&)
{
    if (mImmediateTextUpdate || TextEllipsizes())
        mFullText = mEditor->getText().toStdString();
    if (mImmediateTextUpdate)
        CommitText();
}

void TextBox::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (!mEditor->isEnabled() || mEditor->getReturnKeyStartsNewLine())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    if (mForceEmptyText && mEditor->isEmpty())
        mEditor->setText(juce::String::fromUTF8(mEmptyText.c_str()), true);
    if (!CommitText())
    {
        // Not a number: nothing changes and the text stays, selected, to be mended.
        if (self != nullptr)
            mEditor->selectAll();
        return;
    }
    if (self == nullptr)
        return;
    SetCurrentlyEditing(false);
    EmitVoid(kReturnKeyPressed);
    if (self == nullptr)
        return;
    NotifyEditingEnded(true);
    if (self == nullptr)
        return;
    NotifyListeners([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentReturnKey(this); });
}

void TextBox::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (!mEditor->isEnabled())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    mEditor->setText(juce::String::fromUTF8(GetText().c_str()), false);
    NotifyTextChanged();
    if (self == nullptr)
        return;
    SetCurrentlyEditing(false);
    EmitVoid(kEscapeKeyPressed);
    if (self == nullptr)
        return;
    NotifyEditingEnded(false);
}

void TextBox::textEditorFocusLost(juce::TextEditor&)
{
    juce::Component::SafePointer<juce::Component> self(this);
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // The signal tells of a change: edit mode may have ended already.
    if (focused != this && focused != mEditor.get() && mEditing)
    {
        mEditing = false;
        EmitCurrentlyEditing(false);
        if (self == nullptr)
            return;
    }
    if (mForceEmptyText && mEditor->isEmpty())
        mEditor->setText(juce::String::fromUTF8(mEmptyText.c_str()), true);
    CommitOrRevert();
    if (self == nullptr)
        return;
    if (mValidateOnFocusLost)
    {
        mValidateOnFocusLost = false;
        NotifyEditingEnded(true);
        if (self == nullptr)
            return;
    }
    EmitVoid(kTextEditorFocusLost);
}

// -- Focus and enablement ----------------------------------------------------------------------

void TextBox::focusGained(FocusChangeType cause)
{
    if (mEditOnFocusGained)
    {
        if (mHideEditorIfNotFocused && mEditor->isVisible() && EditorHasFocus())
        {
            StartEditing();
            SmartComponent::focusGained(cause);
            return;
        }
        mEditing = true;
        EmitCurrentlyEditing(true);
        if (mHideEditorIfNotFocused)
        {
            mEditor->setVisible(true);
            SetTextDisplay(false);
        }
        StartEditing();
    }
    SmartComponent::focusGained(cause);
}

void TextBox::focusOfChildComponentChanged(FocusChangeType)
{
    ListenToPointerWhileEditing();
    if (IsUsable() && EditorHasFocus())
        ApplyEditingColours(true);
    else
    {
        ApplyEditingColours(false);
        mEditor->setHighlightedRegion({});
    }
}

void TextBox::enablementChanged()
{
    GetBackground().SetColour(IsUsable() ? mEnabledBackgroundColour : GetDisableColour());
    SmartComponent::enablementChanged();
}

// -- Layout ---------------------------------------------------------------------------------

void TextBox::UpdateAfterChildrenLoading()
{
    SetTextDisplay(false);
    TextDrawable& text = GetTextDrawable();
    if (mMultiline && text.GetInheritedLayoutMode() == TextDrawable::kSingleLine)
        text.SetLayoutMode(TextDrawable::kMultiLine);
    mEditor->setBounds(text.GetDrawingBounds().getSmallestIntegerContainer());
    mEditor->setColour(juce::TextEditor::textColourId, text.GetInheritedTextColour());
    mEditor->applyColourToAllText(text.GetInheritedTextColour());
    mEditor->applyFontToAllText(text.GetFont());
    if (mJustifyTextEditor)
        mEditor->setJustification(juce::Justification(text.GetInheritedJustification()));
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    if (GetInheritedBorderEnabled())
        mIdleBorderColour = GetBorder().GetInheritedColour();
    else
    {
        mIdleBorderColour = juce::Colour(kUnsetColourArgb);
        GetBorder().SetColour(mIdleBorderColour);
    }
    SetBorderEnabled(true);
    mEnabledBackgroundColour = GetBackground().GetInheritedColour();
    enablementChanged();
}

void TextBox::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const TextDrawable& text = GetTextDrawable();
    mEditor->setBounds(text.GetDrawingBounds().getSmallestIntegerContainer());
    if (!mEditor->isMultiLine())
    {
        mEditor->setBorder(juce::BorderSize<int>(0));
        const int fontHeight = static_cast<int>(std::ceil(text.GetFont().getHeight()));
        mEditor->setIndents(4, (mEditor->getHeight() - fontHeight) / 2);
    }
    mEditor->applyFontToAllText(text.GetFont());
}

} // namespace Corvane::JuceCorvaneLib
