#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IOkCancelDialog.h"
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A 600 × 130 dialog ("okcanceldialog") with the buttons "Don't show this
    again" (hidden), "Cancel" (result 1) and "Ok" (result 2). "Ok" passes
    only when every input follows the name rule; Return in an input clicks
    "Ok", Escape "Cancel". Message thread only. */
class OkCancelDialog : public CorvaneDialog, public IOkCancelDialog
{
public:
    enum ButtonIndex : std::size_t
    {
        kDontShow = 0,
        kCancel = 1,
        kOk = 2
    };

    OkCancelDialog(const std::string& name, const std::string& description, Callback ok, const std::string& okText,
                   const std::string& cancelText, Callback dontShow, const std::string& dontShowText);

    /** The "okcanceldialog" row; "window-title" is required. */
    static std::unique_ptr<OkCancelDialog> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    /** 50 high whatever the height asked. */
    void SetDescription(const std::string& text, int height = -1) override;
    void ShowError(const std::string& text) override { ShowError(text, false); }
    void ShowError(const std::string& text, bool enableOk);
    /** An input of at most 32 characters. */
    virtual juce::TextEditor& AddTextField(const std::string& name, const std::string& label,
                                           const std::string& initialText);

    std::string GetFieldText(const std::string& fieldName) const override { return GetAttributeValue(fieldName); }
    void Open(std::function<void(int result)> done) override { ShowModal(std::move(done)); }

protected:
    void buttonClicked(juce::Button* button) override;
    // In place of the inputs' own callbacks.
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
};

} // namespace Corvane::JuceCorvaneLib
