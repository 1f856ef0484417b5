#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentAH.h"
#include "jucecorvanelib/src/widgets/inputs/TextBoxAttribute.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

class TextBox;

/** Removes forbidden characters from new input and keeps the text within a
    maximum length (0: none). */
class RemoveCharactersFilter : public juce::TextEditor::InputFilter
{
public:
    RemoveCharactersFilter(juce::String characters, int maxLength)
        : mCharacters(std::move(characters)), mMaxLength(maxLength)
    {
    }
    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override;

private:
    juce::String mCharacters;
    int mMaxLength;
};

/** Ends a box's editing when the mouse is released anywhere else on the
    desktop, unless the press was made elsewhere before the edit began (the
    click that closed a popup above the box). */
class GlobalMouseHandler : public juce::MouseListener
{
public:
    explicit GlobalMouseHandler(TextBox& box) : mBox(box) {}
    void mouseUp(const juce::MouseEvent& e) override;

private:
    TextBox& mBox;
};

/** The single- or multi-line text field ("textbox"): the box's drawable
    shows the committed text, a toolkit editor child does the editing. The
    box, not the editor, takes the mouse and decides when the editor gets
    the keyboard focus; input is filtered by a data type (free text, file
    name, restricted characters, decimal or hexadecimal number), committed
    on Return, on focus loss or on every keystroke, and long text ends in an
    ellipsis. Everything is reported through signals and the component
    listeners.

    Sources: TextBox.cpp (construction, texts, filters, signals and slots),
    TextBoxEditing.cpp (edit mode, mouse, keys, focus, layout),
    TextBoxAttributes.cpp (the reader, the creators, the attribute
    description). GUI thread only. */
class TextBox : public DeclarativeUI::SmartComponent, public juce::TextEditor::Listener
{
public:
    /** Announces the box as editable text; press clicks it. */
    class TextBoxAH : public DeclarativeUI::SmartComponentAH
    {
    public:
        explicit TextBoxAH(TextBox& box) : SmartComponentAH(box, juce::AccessibilityRole::editableText) {}
    };

    /** Characters a file name may not hold. */
    static constexpr const char* kFilenameForbidden = "\\/:*?\"<>|";
    static constexpr const char* kLimitedCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

    TextBox(const std::string& name, const TextBoxAttribute& attributes);
    ~TextBox() override;

    /** Reads the element's text box settings (or its predefined style's).
        Throws CException. */
    static TextBoxAttribute GetTextBoxAttribute(const XmlNode& node, DeclarativeUI::SShared& context);
    /** The creator behind "textbox": a TextBoxControlled when the node has
        "param". Throws CException. */
    static std::unique_ptr<TextBox> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    // -- Texts --------------------------------------------------------------------------
    virtual void SetTextBoxText(const std::string& text);
    virtual void ValidateText(const std::string& text);
    virtual void NotifyTextChanged();
    virtual void NotifyEditingEnded(bool validated);
    virtual void UpdateAccessibilityTitle();
    virtual void SetValidateOnFocusLost(bool validate) { mValidateOnFocusLost = validate; }
    void SetEditable(bool editable);
    void SetEmptyText(const std::string& text);
    void SetInputRestrictions(int maxLength, const std::string& allowedCharacters);
    /** What the restrictions of SetInputRestrictions left out of typed or
        pasted text: the refused characters (each once, in the order met)
        and whether the maximum length cut the text. */
    struct DroppedInput
    {
        std::string characters;
        bool shortened = false;
        int maxLength = 0;

        bool Any() const { return shortened || !characters.empty(); }
    };
    /** What was left out since the last call (or the last restriction). */
    DroppedInput TakeDroppedInput();
    /** The text as the data type's filter or number reading leaves it. */
    std::string FilterInputText(const std::string& text, TextBoxDataType type) const;
    /** Whether a text the user typed may become the box's text: for the
        number types only a whole number (blanks around it ignored) or, in a
        plain box, nothing. */
    virtual bool AcceptsTypedText(const std::string& text) const;
    /** The editor's text becomes the box's text; a refused one leaves the
        box's text as it was and gives false. */
    bool CommitText();
    /** CommitText, and a refused text gives way to the box's text: the edit
        ends without a change. */
    void CommitOrRevert();

    // -- Edit mode (TextBoxEditing.cpp) ----------------------------------------------------
    void SetCurrentlyEditing(bool editing);
    void StartEditing();
    void EndEditing();
    void FocusEditorAtEnd();
    /** Editable, and enabled or allowed to react while disabled. */
    bool IsUsable() const;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    void focusGained(FocusChangeType cause) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void SetAccessibilityTexts(const std::string& title, const std::string& description, const std::string& help,
                               bool notify) override;
    void SetTextColour(juce::Colour colour) override;
    void SetFont(const juce::Font& font, bool withSize) override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;
    const AttributesDescription& GetAttributesDescription() const override;
    static const AttributesDescription& TextBoxDescription();

    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    // -- State ----------------------------------------------------------------------------
    juce::TextEditor& GetEditor() { return *mEditor; }
    const juce::TextEditor& GetEditor() const { return *mEditor; }
    bool IsEditing() const { return mEditing; }
    /** Whether the box hears the pointer everywhere (only while it edits). */
    bool IsListeningToPointer() const { return mListeningToPointer; }
    bool IsTruncated() const { return mTruncated; }
    const std::string& GetFullText() const { return mFullText; }
    TextBoxDataType GetDataType() const { return mDataType; }
    bool IsEditable() const { return mEditable; }
    void SetSelectAllOnEdit(bool on) { mSelectAllOnEdit = on; }
    void SetEditOnFocusGained(bool on) { mEditOnFocusGained = on; }
    /** The editor holds the keyboard focus (it or one of its children). */
    bool EditorHasFocus() const;

protected:
    void ApplyEditingColours(bool editing);
    /** Sets the displayed text without filtering, as the parameter-bound
        box does when the parameter changes. */
    void ShowText(const std::string& text);
    void EmitVoid(int id);
    void EmitCurrentlyEditing(bool editing);
    /** Joins the global mouse listeners while editing, leaves them after. */
    void ListenToPointerWhileEditing();
    void ApplyHideEditor();
    bool TextEllipsizes() const { return GetTextDrawable().GetInheritedEllipsize(); }

    TextBoxDataType mDataType;
    bool mWheelToEditor = false;
    std::int32_t mScrollbarWidth = -1;
    bool mWheelGuard = false;
    bool mEditable = false;
    std::string mEmptyText;
    bool mForceEmptyText = false;
    std::string mFullText;
    bool mImmediateTextUpdate = true;
    bool mSelectAllOnEdit = true;
    bool mEditOnFocusGained = true;
    std::int32_t mDiscreteOffset = 0;
    bool mTruncated = false;
    bool mJustifyTextEditor = false;
    bool mHideEditorIfNotFocused = false;
    bool mFitToText = false;
    bool mDontEditOnSimpleClick = false;
    bool mEditing = false;
    bool mListeningToPointer = false;
    /** A press was going on when the box began to hear the pointer. */
    bool mPressBeforeListening = false;
    bool mValidateOnFocusLost = false;
    bool mNotifyParameter = true;
    bool mMultiline = false;
    juce::Colour mFocusedBorderColour{kUnsetColourArgb};
    juce::Colour mIdleBorderColour{kUnsetColourArgb};
    juce::Colour mEnabledBackgroundColour{kUnsetColourArgb};

private:
    friend class GlobalMouseHandler;
    enum VoidSignal : int
    {
        kReturnKeyPressed,
        kEscapeKeyPressed,
        kTextEditorFocusLost,
        kVoidSignalCount
    };

    void InstallFilter(TextBoxDataType type, int maxLength);
    std::string TruncateToFit(const std::string& text);

    std::unique_ptr<juce::TextEditor> mEditor;
    GlobalMouseHandler mGlobalMouseHandler;
    /** What the installed filter keeps: the characters allowed (or removed)
        and the maximum length, to filter texts that are not typed. */
    juce::String mFilterCharacters;
    bool mFilterRemoves = false;
    int mFilterMaxLength = 0;
    juce::String mDroppedCharacters;
    bool mInputShortened = false;
    std::unique_ptr<boost::signals2::signal<void()>> mVoidSignals[kVoidSignalCount];
    std::unique_ptr<boost::signals2::signal<void(int)>> mCurrentlyEditingSignal;
    boost::signals2::signal<void(const std::string&)> mTextValidatedSignal;
};

} // namespace Corvane::JuceCorvaneLib
