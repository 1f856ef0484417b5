/*
 * Ties one text box to the popup's buttons, keys and focus. Init looks the box up among the loaded
 * children and registers on it and its editor, so text and restrictions set before that have no
 * effect. Show and TakeBackFocus arm a timer whose single tick puts the box into editing, and Hide
 * disarms it. The text leaves through mOkCallback, from the button or from Return, and the
 * callback's result decides whether the popup closes.
 */
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"

#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kStartEditingDelayMs = 500;
constexpr int kEditAgainDelayMs = 10;

// Cuts whitespace at both ends and keeps it inside: for "  a b " first is 2 and the last kept
// index is 4, so substr(2, 3) gives "a b".
std::string Trimmed(const std::string& text)
{
    constexpr const char* kSpaces = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpaces);
    // Text that is empty or all whitespace has no first character to keep, and substr would throw
    // if given npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}
} // namespace

TextInputPopup::TextInputPopup(const std::string& name) : ZTopLevelComponent(name, kDarkeningParent) {}

TextInputPopup::~TextInputPopup()
{
    stopTimer();
    if (mTextBox != nullptr)
        mTextBox->GetEditor().removeListener(this);
}

std::unique_ptr<TextInputPopup> TextInputPopup::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    auto popup = std::make_unique<TextInputPopup>(name);
    popup->SetPositionMode(kScaled);
    popup->SetTopLevelAttributes(node, name, builder);
    return popup;
}

void TextInputPopup::UpdateAfterChildrenLoading()
{
    ZTopLevelComponent::UpdateAfterChildrenLoading();
    Init();
}

void TextInputPopup::Init()
{
    IMessagePopup::Init();
    // Init can run more than once, so the previous box is let go first; otherwise the popup would
    // stay registered on a box it no longer uses.
    if (mTextBox != nullptr)
    {
        mTextBox->RemoveListener(this);
        mTextBox->GetEditor().removeListener(this);
    }
    // The cast also gives null when a child of that name is not a TextBox, so the throw below
    // covers a wrong type as well as a missing child.
    mTextBox = dynamic_cast<TextBox*>(FindChildRecursive(GetNamePrefix() + "TextInputPopup Text Entry", true));
    if (mTextBox == nullptr)
        CORVANE_THROW("Missing mandatory TextBox in TextInputPopup");
    SetButton(0, "Ok", [this] { return OnOk(); });
    SetButton(1, "Cancel", [] { return true; });
    mTextBox->AddListener(this);
    mTextBox->GetEditor().addListener(this);
}

void TextInputPopup::UpdateChildrenBounds()
{
    if (IsSizingToMessage())
        return;
    ZTopLevelComponent::UpdateChildrenBounds();
    RecordExtraHeight();
}

std::string TextInputPopup::CurrentText() const
{
    if (mTextBox == nullptr)
        return {};
    // While the box edits, what it shows is not committed yet.
    return mTextBox->IsEditing() ? mTextBox->GetEditor().getText().toStdString() : mTextBox->GetText();
}

bool TextInputPopup::OnOk()
{
    // Without a callback nothing can refuse the text, so the popup closes.
    if (!mOkCallback)
        return true;
    return mOkCallback(Trimmed(CurrentText()));
}

void TextInputPopup::SetCancelCallback(std::function<void()> callback)
{
    mCancelCallback = std::move(callback);
    // The lambda reads mCancelCallback at the click, not now, which is why an empty callback still
    // leaves a button that closes.
    SetButton(1, "Cancel", [this] {
        if (mCancelCallback)
            mCancelCallback();
        return true;
    });
}

void TextInputPopup::SetText(const std::string& text)
{
    if (mTextBox != nullptr)
        mTextBox->SetTextBoxText(text);
}

void TextInputPopup::SetInputRestrictions(std::size_t maxLength, const std::string& allowedCharacters)
{
    if (mTextBox != nullptr)
        mTextBox->SetInputRestrictions(static_cast<int>(maxLength), allowedCharacters);
}

void TextInputPopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // A click into the text box is part of editing and must not be handled as a button click.
    if (component == mTextBox)
        return;
    HandleClick(component);
}

void TextInputPopup::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    if (mTextBox == nullptr || editor.getReturnKeyStartsNewLine() || !editor.isEnabled())
        return;
    // The box has already handled this key, so its own text is read here, without the trimming
    // that OnOk applies.
    const std::string text = mTextBox->GetText();
    if (!mOkCallback || mOkCallback(text))
        Hide();
}

void TextInputPopup::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    if (editor.isEnabled())
        Hide();
}

void TextInputPopup::Show()
{
    ZTopLevelComponent::Show();
    if (mTextBox != nullptr)
        startTimer(kStartEditingDelayMs);
}

void TextInputPopup::timerCallback()
{
    // A juce::Timer repeats until stopped; stopping it first makes this a single start per Show or
    // TakeBackFocus.
    stopTimer();
    if (mTextBox == nullptr)
        return;
    mTextBox->SetCurrentlyEditing(true);
    // JUCE expects a component to be showing when it grabs the keyboard focus.
    if (mTextBox->isShowing())
        mTextBox->GetEditor().grabKeyboardFocus();
    mTextBox->FocusEditorAtEnd();
}

void TextInputPopup::TakeBackFocus()
{
    // Once the click that closed the popup above is over: its release lies
    // outside the box, and a release outside ends an edit.
    if (mTextBox == nullptr)
        ZTopLevelComponent::TakeBackFocus();
    else
        startTimer(kEditAgainDelayMs);
}

void TextInputPopup::Hide()
{
    // A start still pending would otherwise put the box back into editing after the popup has
    // gone.
    stopTimer();
    ZTopLevelComponent::Hide();
    if (mTextBox != nullptr)
        mTextBox->SetCurrentlyEditing(false);
}

} // namespace Corvane::JuceCorvaneLib
