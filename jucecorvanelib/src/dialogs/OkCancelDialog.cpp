/*
 * Runs a dialog whose "Ok" is held back until the inputs pass the name check. A click on "Ok"
 * collects the values and validates the inputs in turn; the first bad one shows its error and
 * disables the button, and typing any text enables it again. Return and Escape in an input go
 * through the same buttons as the mouse, so they meet the same checks. The static Create of the
 * interface builds the variant with one text field and wraps the caller's check as the "Ok"
 * callback.
 */
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"

#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kTextFieldLength = 32;
constexpr int kDescriptionHeight = 50;
} // namespace

OkCancelDialog::OkCancelDialog(const std::string& name, const std::string& description, Callback ok,
                               const std::string& okText, const std::string& cancelText, Callback dontShow,
                               const std::string& dontShowText)
    : CorvaneDialog(name, 600, 130, nullptr, true)
{
    SetDescription(description);
    // The order of these three calls gives the buttons the indexes in ButtonIndex, by which the
    // rest of the class finds them.
    AddButton(dontShowText.empty() ? "Don't show this again" : dontShowText, std::move(dontShow));
    AddButton(cancelText.empty() ? "Cancel" : cancelText, [](CorvaneDialog&) { return true; });
    AddButton(okText.empty() ? "Ok" : okText, std::move(ok));
    // Hidden instead of left out, so that "Cancel" and "Ok" keep the indexes 1 and 2.
    GetButton(kDontShow).setVisible(false);
}

std::unique_ptr<OkCancelDialog> OkCancelDialog::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const NodeReader r = NodeReader::For(node, context);
    const std::string title = context.GetRequiredAttribute("window-title", &node, r.style, {});
    const auto agree = [](CorvaneDialog&) { return true; };
    auto dialog = std::make_unique<OkCancelDialog>(name, r.Text("label"), agree, "", "", agree, "");
    dialog->windowTitle = title;
    return dialog;
}

void OkCancelDialog::SetDescription(const std::string& text, int)
{
    CorvaneDialog::SetDescription(text, kDescriptionHeight);
    SetInputMargin(20);
}

void OkCancelDialog::ShowError(const std::string& text, bool enableOk)
{
    // Without a third button there is no "Ok" to switch, and only the text is shown.
    if (GetButtonCount() > kOk)
        GetButton(kOk).setEnabled(enableOk);
    CorvaneDialog::ShowError(text);
}

std::unique_ptr<IOkCancelDialog> IOkCancelDialog::Create(const std::string& title, const std::string& description,
                                                         const std::string& fieldName, const std::string& initialText,
                                                         Check ok)
{
    const auto check = [ok = std::move(ok)](CorvaneDialog& shown) {
        // An empty check accepts everything. The cast holds because this callback is given only to
        // the OkCancelDialog made below.
        return !ok || ok(static_cast<OkCancelDialog&>(shown));
    };
    auto dialog = std::make_unique<OkCancelDialog>(title, description, check, "", "",
                                                   [](CorvaneDialog&) { return true; }, "");
    dialog->windowTitle = title;
    dialog->AddTextField(fieldName, "", initialText);
    return dialog;
}

juce::TextEditor& OkCancelDialog::AddTextField(const std::string& name, const std::string& label,
                                               const std::string& initialText)
{
    return AddTextEditor(name, label, initialText, 25, kTextFieldLength, [](CorvaneDialog&) { return true; });
}

void OkCancelDialog::textEditorTextChanged(juce::TextEditor& editor)
{
    // Emptying the input leaves the button as it is, so an "Ok" disabled by an error stays
    // disabled until there is text again.
    if (!editor.isEmpty())
        GetButton(kOk).setEnabled(true);
}

void OkCancelDialog::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    if (editor.isEmpty())
        return;
    // An earlier error may have disabled the button, and JUCE carries out a triggered click only
    // on an enabled one.
    GetButton(kOk).setEnabled(true);
    GetButton(kOk).triggerClick();
}

void OkCancelDialog::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    GetButton(kCancel).triggerClick();
}

void OkCancelDialog::buttonClicked(juce::Button* button)
{
    // The count is tested first, so GetButton is not asked for an index that has not been added.
    if (GetButtonCount() <= kOk || button != &GetButton(kOk))
    {
        CorvaneDialog::buttonClicked(button);
        return;
    }
    CollectValues();
    for (const Input& input : Inputs())
    {
        if (input.skipValidation)
            continue;
        std::string message;
        if (!ValidateConfigName(input.editor->getText().toStdString(), GetMaximumInputLength(), message))
        {
            ShowError(message, false);
            return;
        }
    }
    // Reached only when each input that takes part in validation has passed.
    ClickButton(kOk);
}

} // namespace Corvane::JuceCorvaneLib
