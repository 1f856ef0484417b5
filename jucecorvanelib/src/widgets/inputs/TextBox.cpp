/*
 * Keeps one text in step between the drawable, which stores the filtered value, and the embedded
 * juce::TextEditor, which may hold raw typing or a shortened form. Text from slots and from typing
 * meets in ValidateText, which filters, stores, displays and then announces a change; ShowText
 * takes a path without filter or announcement. Typed text passes CommitText first, so a bad number
 * never replaces the stored one. The filter members feed both the editor's input filter and
 * FilterInputText, so set and typed text follow the same character rules. While the box edits, a
 * global mouse listener watches the pointer.
 */
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/inputs/TextNumbers.h"

#include "basictools/stl/StlUtils.h"

#include <cmath>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace TextBoxNames = WidgetNames::TextBox;

// A name's position is its index in mVoidSignals and the id EmitVoid takes, so the order here has
// to match the ids its callers pass.
constexpr std::array<std::string_view, 3> kVoidSignalNames{TextBoxNames::kReturnKeyPressed, TextBoxNames::kEscapeKeyPressed,
                                                          TextBoxNames::kTextEditorFocusLost};


/** The new input kept or removed by characters, then cut to what the
    maximum length leaves beside the text already there. */
juce::String Restrict(const juce::String& input, const juce::String& characters, bool removes, int maxLength,
                      int existing)
{
    // An empty character set means no character rule, whichever way the set is applied.
    juce::String kept = characters.isEmpty() ? input
                                             : (removes ? input.removeCharacters(characters)
                                                        : input.retainCharacters(characters));
    // A maximum of 0 or less means no limit. With a maximum of 8 and 6 characters present, "abcd"
    // becomes "ab"; if the text is already over the limit, the clamp to 0 leaves nothing.
    if (maxLength > 0)
        kept = kept.substring(0, std::max(0, maxLength - existing));
    return kept;
}

// The selection is about to be replaced by the input, so it does not count: 10 characters with 4
// selected leave 6.
int ExistingLength(const juce::TextEditor& editor)
{
    return editor.getTotalNumChars() - editor.getHighlightedRegion().getLength();
}

/** Keeps the allowed characters within the length, and hands what it left
    out to its box, so that nothing typed goes without a word. */
class ReportingRestriction : public juce::TextEditor::InputFilter
{
public:
    using Report = std::function<void(const juce::String& dropped, bool shortened)>;

    ReportingRestriction(juce::String characters, int maxLength, Report report)
        : mCharacters(std::move(characters)), mMaxLength(maxLength), mReport(std::move(report))
    {
    }
    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override
    {
        // The input after the character rule alone tells a forbidden character from a cut by
        // length. With digits allowed, a maximum of 4 and 2 present, "1a23" gives allowed "123",
        // kept "12" and dropped "a", and is reported as shortened.
        const juce::String allowed = mCharacters.isEmpty() ? newInput : newInput.retainCharacters(mCharacters);
        const juce::String kept = Restrict(newInput, mCharacters, false, mMaxLength, ExistingLength(editor));
        const juce::String dropped = mCharacters.isEmpty() ? juce::String() : newInput.removeCharacters(mCharacters);
        if (dropped.isNotEmpty() || kept.length() < allowed.length())
            mReport(dropped, kept.length() < allowed.length());
        return kept;
    }

private:
    juce::String mCharacters;
    int mMaxLength;
    Report mReport;
};
} // namespace

juce::String RemoveCharactersFilter::filterNewText(juce::TextEditor& editor, const juce::String& newInput)
{
    return Restrict(newInput, mCharacters, true, mMaxLength, ExistingLength(editor));
}

// The editor has to exist before the calls below, since SetEditable, InstallFilter and
// SetTextColour all reach into it. The initial SetEditable may already commit the still empty
// editor.
TextBox::TextBox(const std::string& name, const TextBoxAttribute& a)
    : SmartComponent(name), mDataType(a.dataType), mEmptyText(a.emptyText), mForceEmptyText(a.forceEmptyText),
      mDontEditOnSimpleClick(a.dontEditOnSimpleClick), mGlobalMouseHandler(*this)
{
    mEditor = std::make_unique<juce::TextEditor>(name + " TextEditor");
    RegisterSignal(TextBoxNames::kTextValidatedSuccessfully, &mTextValidatedSignal);
    mEnabledBackgroundColour = GetBackground().GetInheritedColour();
    SetEditable(a.editable);
    addAndMakeVisible(*mEditor);
    mEditor->setPopupMenuEnabled(false);
    mEditor->addListener(this);
    // The box forwards the mouse; only StartEditing gives the editor the focus.
    mEditor->setInterceptsMouseClicks(false, false);
    mEditor->setWantsKeyboardFocus(false);
    InstallFilter(a.dataType, a.maxLength);
    if (a.passwordChar != 0)
        mEditor->setPasswordCharacter(static_cast<juce::juce_wchar>(a.passwordChar));
    // The box paints its own background and border through its drawable.
    for (const int id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                         juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId})
        mEditor->setColour(id, juce::Colours::transparentBlack);
    mWheelToEditor = a.showScrollbar;
    mEditor->setScrollbarsShown(a.showScrollbar);
    mScrollbarWidth = a.scrollbarWidth;
    // A width of -1 keeps the editor's own thickness, 0 takes the look and feel's default, and a
    // positive width is used as given.
    if (a.scrollbarWidth != -1)
        mEditor->setScrollBarThickness(
            a.scrollbarWidth > 0 ? a.scrollbarWidth : getLookAndFeel().getDefaultScrollbarWidth());
    GetBackground().SetColour(juce::Colour(0xFF000000u));
    SetTextColour(juce::Colour(0xFFFFFFFFu));
    GetBorder().SetColour(juce::Colour(0xFFFFFFFFu));
    // The unset marker is skipped so that the look and feel's highlight colours stay in force.
    if (IsSetColour(a.highlightColour))
        mEditor->setColour(juce::TextEditor::highlightColourId, a.highlightColour);
    if (IsSetColour(a.highlightedTextColour))
        mEditor->setColour(juce::TextEditor::highlightedTextColourId, a.highlightedTextColour);
    mFocusedBorderColour = a.focusedBorderColour;
    mHideEditorIfNotFocused = a.hideEditorIfNotFocused;
    mMultiline = a.multiline;
    if (a.multiline)
        mEditor->setMultiLine(true, true);
    mEditor->setReturnKeyStartsNewLine(a.returnStartsNewLine);
    SetCurrentlyEditing(false);
    mFitToText = a.fitToText;
    mImmediateTextUpdate = a.immediateTextUpdate;
    mDiscreteOffset = a.discreteOffset;
    mJustifyTextEditor = a.justifyTextEditor;
    // The editor then reports Return and Escape as not handled, so the key presses travel on to
    // the parent components.
    mEditor->setEscapeAndReturnKeysConsumed(false);
    if (a.useIBeamCursor)
        setMouseCursor(juce::MouseCursor::IBeamCursor);
}

// The desktop keeps a plain pointer to the mouse handler, and the box may be destroyed in the
// middle of an edit. Removing a handler that is not registered does nothing.
TextBox::~TextBox()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(&mGlobalMouseHandler);
    mEditor->removeListener(this);
}

// Records the rule in the members as well as in the editor, because FilterInputText applies the
// same rule to text that is set rather than typed. Only the file name type lists characters to
// remove; the others list the ones to keep.
void TextBox::InstallFilter(TextBoxDataType type, int maxLength)
{
    mFilterMaxLength = maxLength;
    mFilterRemoves = type == TextBoxDataType::kFilename;
    switch (type)
    {
    case TextBoxDataType::kString:
        mFilterCharacters = {};
        break;
    case TextBoxDataType::kFilename:
        mFilterCharacters = kFilenameForbidden;
        break;
    case TextBoxDataType::kLimitedString:
        mFilterCharacters = kLimitedCharacters;
        break;
    case TextBoxDataType::kDec:
        mFilterCharacters = "0123456789";
        break;
    case TextBoxDataType::kHex:
        // The x lets a prefix such as 0x be typed.
        mFilterCharacters = "0123456789ABCDEFabcdefx";
        break;
    }
    // Passing true hands the filter to the editor, which deletes it when another replaces it or
    // the editor goes.
    if (mFilterRemoves)
        mEditor->setInputFilter(new RemoveCharactersFilter(mFilterCharacters, maxLength), true);
    else
        mEditor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maxLength, mFilterCharacters),
                                true);
}

// Replaces the character and length rule but not the data type, so a number box still has its text
// checked as a number. Reports gathered under the earlier rule are discarded.
void TextBox::SetInputRestrictions(int maxLength, const std::string& allowedCharacters)
{
    mFilterMaxLength = maxLength;
    mFilterRemoves = false;
    mFilterCharacters = juce::String::fromUTF8(allowedCharacters.c_str());
    mDroppedCharacters.clear();
    mInputShortened = false;
    mEditor->setInputFilter(new ReportingRestriction(mFilterCharacters, maxLength,
                                                     [this](const juce::String& dropped, bool shortened) {
                                                         // Each character is noted once however often it is
                                                         // dropped: with only digits allowed, "a1a" followed
                                                         // by "ab" leaves "ab".
                                                         for (const juce::juce_wchar c : dropped)
                                                             if (!mDroppedCharacters.containsChar(c))
                                                                 mDroppedCharacters += juce::String::charToString(c);
                                                         // Once set, the flag stays until TakeDroppedInput,
                                                         // so a later input that fits does not erase an
                                                         // earlier cut.
                                                         mInputShortened = mInputShortened || shortened;
                                                     }),
                            true);
}

// Hands over everything gathered since the last call and starts afresh, so the same loss is not
// reported twice. The maximum is the one in force now.
TextBox::DroppedInput TextBox::TakeDroppedInput()
{
    DroppedInput dropped;
    dropped.characters = mDroppedCharacters.toStdString();
    dropped.shortened = mInputShortened;
    dropped.maxLength = mFilterMaxLength;
    mDroppedCharacters.clear();
    mInputShortened = false;
    return dropped;
}

std::string TextBox::FilterInputText(const std::string& text, TextBoxDataType type) const
{
    if (text.empty())
        return {};
    // Numbers are read and written back, which gives them one uniform spelling; text that cannot
    // be read becomes empty. The character set and the maximum length play no part here.
    if (type == TextBoxDataType::kDec || type == TextBoxDataType::kHex)
    {
        const bool hex = type == TextBoxDataType::kHex;
        std::uint32_t value = 0;
        if (!TextNumbers::ReadLogged(text, hex, value))
            return {};
        return TextNumbers::Write(value, hex);
    }
    // As if typed into an empty editor.
    return Restrict(juce::String::fromUTF8(text.c_str()), mFilterCharacters, mFilterRemoves, mFilterMaxLength, 0)
        .toStdString();
}

// -- Texts -----------------------------------------------------------------------------------

void TextBox::SetTextBoxText(const std::string& text)
{
    ValidateText(text);
    if (TextEllipsizes())
        mFullText = text;
    // Moves the caret without selecting, so that a long text shows its beginning.
    mEditor->moveCaretToStartOfLine(false);
    mTooltip.text = GetText();
}

// Shortens a copy for display and leaves the stored text alone. Characters go until the rest fits,
// then three more make room for the dots: if "abcdefg" is what fits, the result is "abcd...". An
// editor of zero width yields just the dots. It only ever raises mTruncated; ValidateText clears
// it beforehand.
std::string TextBox::TruncateToFit(const std::string& text)
{
    juce::String shown = juce::String::fromUTF8(text.c_str());
    const juce::Font font = mEditor->getFont();
    const auto width = [&font](const juce::String& s) {
        // Rounding up makes a fraction of a pixel count as too wide: 100.2 becomes 101 and does
        // not fit in 100.
        return static_cast<int>(std::ceil(font.getStringWidthFloat(s)));
    };
    bool dropped = false;
    while (shown.isNotEmpty() && mEditor->getWidth() < width(shown))
    {
        shown = shown.dropLastCharacters(1);
        dropped = true;
    }
    if (!dropped)
        return text;
    shown = (shown.length() >= 3 ? shown.dropLastCharacters(3) : shown) + "...";
    mTruncated = true;
    return shown.toStdString();
}

// Compares the stored text before and after filtering, so input that filters back to the old value
// is displayed but not announced.
void TextBox::ValidateText(const std::string& text)
{
    const std::string old = GetText();
    if (text != old)
        ZDrawable::SetText(FilterInputText(text, mDataType));
    std::string shown = GetText();
    // With the focus in the editor the text is shown as passed in, neither filtered nor shortened,
    // so that it does not change under the user's caret.
    if (IsUsable() && EditorHasFocus())
        shown = mTruncated && text == mFullText ? mFullText : text;
    else
    {
        mTruncated = false;
        if (TextEllipsizes())
            shown = TruncateToFit(shown);
    }
    // The false suppresses the editor's change message, which would otherwise come back to this
    // box as its listener.
    mEditor->setText(juce::String::fromUTF8(shown.c_str()), false);
    ApplyHideEditor();
    const std::string displayed = GetText();
    if (displayed != old)
    {
        // A listener or slot may delete the box, so the pointer is checked after each announcement
        // before a member is touched again.
        juce::Component::SafePointer<juce::Component> self(this);
        Repaint();
        NotifyTextChanged();
        if (self == nullptr)
            return;
        EmitBase(kTextChanged, displayed);
        if (self == nullptr)
            return;
    }
    if (mFitToText)
        FitHeightToText(displayed, 30);
}

// Displays a text as it is, with no filter, no shortening and no word to listeners or signals. A
// text equal to the stored one leaves the editor untouched, even if something else is typed there.
void TextBox::ShowText(const std::string& text)
{
    if (text == GetText())
        return;
    ZDrawable::SetText(text);
    if (TextEllipsizes())
        mFullText = text;
    mEditor->setText(juce::String::fromUTF8(GetText().c_str()), false);
    ApplyHideEditor();
    Repaint();
}

// Outside an edit, exactly one of the two shows: the editor when the text is empty, so its
// placeholder can appear, otherwise the text drawn by the box.
void TextBox::ApplyHideEditor()
{
    if (!mHideEditorIfNotFocused || mEditing)
        return;
    const bool empty = GetText().empty();
    mEditor->setVisible(empty);
    SetTextDisplay(!empty);
}

void TextBox::NotifyTextChanged()
{
    NotifyListeners([&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentTextChanged(this); });
}

// Listeners hear of both outcomes, the signal only of a validated one. It comes last and is
// skipped when a listener has deleted the box.
void TextBox::NotifyEditingEnded(bool validated)
{
    juce::Component::SafePointer<juce::Component> self(this);
    NotifyListeners(
        [&](DeclarativeUI::ISmartComponentListener* l) { l->onSmartComponentTextValidated(this, validated); });
    if (self != nullptr && validated)
        mTextValidatedSignal(GetText());
}

void TextBox::UpdateAccessibilityTitle()
{
    mEditor->setTitle(juce::String::fromUTF8(GetText().c_str()));
}

void TextBox::SetEditable(bool editable)
{
    mNotifyParameter = false;
    if (!editable)
    {
        // Typed text is settled before the editor is disabled: a valid entry is kept, a bad number
        // gives way to the stored text.
        CommitOrRevert();
        SetCurrentlyEditing(false);
    }
    mNotifyParameter = true;
    mEditor->setEnabled(editable);
    mEditable = editable;
    // Only the editor's enabled state changed, so the toolkit does not call this on the box
    // itself.
    enablementChanged();
}

void TextBox::SetEmptyText(const std::string& text)
{
    mEmptyText = text;
    // 178 of 255 is about 70 percent opacity. The cast selects the 8-bit overload, as a plain int
    // would be ambiguous with the float one. The colour derives from the text colour, so
    // SetTextColour has to call this method again.
    const juce::Colour colour = GetTextDrawable().GetInheritedTextColour().withAlpha(static_cast<juce::uint8>(178));
    mEditor->setTextToShowWhenEmpty(juce::String::fromUTF8(text.c_str()), colour);
}

// Only number boxes can refuse. Surrounding blanks are ignored, and an empty entry passes, which
// lets the user clear the field.
bool TextBox::AcceptsTypedText(const std::string& text) const
{
    if (mDataType != TextBoxDataType::kDec && mDataType != TextBoxDataType::kHex)
        return true;
    const std::string_view typed = stlutils::Trim(text);
    return typed.empty() || TextNumbers::IsWholeNumber(std::string(typed), mDataType == TextBoxDataType::kHex);
}

void TextBox::CommitOrRevert()
{
    if (!CommitText())
        mEditor->setText(juce::String::fromUTF8(GetText().c_str()), false);
}

// The check comes before ValidateText, whose filter would turn an unreadable number into an empty
// text and lose the stored value.
bool TextBox::CommitText()
{
    const std::string typed = mEditor->getText().toStdString();
    if (!AcceptsTypedText(typed))
        return false;
    ValidateText(typed);
    return true;
}

void TextBox::SetTextColour(juce::Colour colour)
{
    // An equal colour that is merely inherited does not stop here, because it still has to become
    // the box's own.
    if (GetTextDrawable().HasOwnColour() && GetTextDrawable().GetInheritedTextColour() == colour)
        return;
    ZDrawable::SetTextColour(colour);
    mEditor->setColour(juce::TextEditor::textColourId, GetTextDrawable().GetInheritedTextColour());
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    // Existing text takes the new colour only when it is inserted again.
    const juce::String current = mEditor->getText();
    // The editor ignores a text equal to its own, so another one goes in between to force the
    // insertion. Both calls are silent.
    mEditor->setText(juce::String::fromUTF8(mEmptyText.c_str()), false);
    mEditor->setText(current, false);
    mEditor->applyColourToAllText(GetTextDrawable().GetInheritedTextColour());
    Repaint();
}

void TextBox::SetFont(const juce::Font& font, bool withSize)
{
    ZDrawable::SetFont(font, withSize);
    // Takes the font back from the drawable, where withSize has been applied, instead of using the
    // argument.
    mEditor->applyFontToAllText(GetTextDrawable().GetFont());
}

void TextBox::SetAccessibilityTexts(const std::string& title, const std::string& description, const std::string& help,
                                    bool notify)
{
    mEditor->setTitle(juce::String::fromUTF8(title.c_str()));
    mEditor->setDescription(juce::String::fromUTF8(description.c_str()));
    mEditor->setHelpText(juce::String::fromUTF8(help.c_str()));
    if (notify)
        if (juce::AccessibilityHandler* handler = mEditor->getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
    SmartComponent::SetAccessibilityTexts(title, description, help, notify);
}

std::unique_ptr<juce::AccessibilityHandler> TextBox::createAccessibilityHandler()
{
    return std::make_unique<TextBoxAH>(*this);
}

// -- Signals and slots -----------------------------------------------------------------------

void TextBox::EmitVoid(int id)
{
    // The signal stays null until TryRegisterSignal is asked for its name, so an unused event
    // costs nothing.
    if (mVoidSignals[id])
        (*mVoidSignals[id])();
}

void TextBox::ListenToPointerWhileEditing()
{
    // A release outside ends the edit; the toolkit polls the pointer for
    // every global listener, so a box that does not edit is none.
    const bool listen = mEditing || EditorHasFocus();
    // Acting only on a change keeps the state recorded at the start of the edit from being
    // overwritten halfway through.
    if (listen == mListeningToPointer)
        return;
    mListeningToPointer = listen;
    if (listen)
    {
        // Remembers a button already held at this moment, so that its release can be told from one
        // that belongs to a later press.
        mPressBeforeListening = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
        juce::Desktop::getInstance().addGlobalMouseListener(&mGlobalMouseHandler);
    }
    else
        juce::Desktop::getInstance().removeGlobalMouseListener(&mGlobalMouseHandler);
}

void TextBox::EmitCurrentlyEditing(bool editing)
{
    // The pointer tracking is settled before slots run. It follows the box's own editing and focus
    // state, not the argument.
    ListenToPointerWhileEditing();
    if (mCurrentlyEditingSignal)
        (*mCurrentlyEditingSignal)(editing ? 1 : 0);
}

// Optional signals are created when first asked for. Asking again returns true but keeps the
// existing object, so connections already made to it stay valid.
bool TextBox::TryRegisterSignal(const std::string& name)
{
    for (std::size_t id = 0; id < kVoidSignalNames.size(); ++id)
    {
        if (name != kVoidSignalNames[id])
            continue;
        if (!mVoidSignals[id])
        {
            mVoidSignals[id] = std::make_unique<boost::signals2::signal<void()>>();
            RegisterSignal(name, mVoidSignals[id].get());
        }
        return true;
    }
    if (name == TextBoxNames::kCurrentlyEditing)
    {
        if (!mCurrentlyEditingSignal)
        {
            mCurrentlyEditingSignal = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(name, mCurrentlyEditingSignal.get());
        }
        return true;
    }
    return SmartComponent::TryRegisterSignal(name);
}

// The integer slots treat any nonzero value as true: 1 opens the editor or makes the box editable,
// 0 does the reverse. Unknown names go to the base class.
bool TextBox::TryRegisterSlot(const std::string& name)
{
    if (name == TextBoxNames::kSetTextBoxText)
    {
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) { SetTextBoxText(text); });
        return true;
    }
    if (name == TextBoxNames::kSetEditable)
    {
        RegisterSlot<void(int)>(name, [this](int v) { SetEditable(v != 0); });
        return true;
    }
    if (name == TextBoxNames::kOpenEditor)
    {
        RegisterSlot<void(int)>(name, [this](int v) { SetCurrentlyEditing(v != 0); });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

} // namespace Corvane::JuceCorvaneLib
