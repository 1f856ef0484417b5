#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class TextBox;

/** The popup that asks for a name ("text-input-popup"): a message popup
    with the text box "TextInputPopup Text Entry", "Ok" and "Cancel".
    "Ok" passes the trimmed text, Return the text as typed; Escape hides.
    Half a second after opening the box edits with the caret at the end, and
    again as soon as a popup opened over it (a refusal) has closed. Message
    thread only. */
class TextInputPopup : public ZTopLevelComponent,
                       public IMessagePopup,
                       public ITextInputPopup,
                       private juce::TextEditor::Listener,
                       private juce::Timer
{
public:
    static constexpr const char* kTypeName = "TextInputPopup";
    /** True lets the popup close. */
    using OkCallback = std::function<bool(const std::string&)>;

    explicit TextInputPopup(const std::string& name);
    ~TextInputPopup() override;

    static std::unique_ptr<TextInputPopup> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    ZTopLevelComponent& GetComponent() override { return *this; }
    const ZTopLevelComponent& GetComponent() const override { return *this; }
    void Init() override;
    std::string GetTypeName() const override { return kTypeName; }

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void Show() override;
    void Hide() override;
    void TakeBackFocus() override;

    void SetOkCallback(OkCallback callback) { mOkCallback = std::move(callback); }
    /** An empty callback clears an earlier one; "Cancel" closes either way. */
    void SetCancelCallback(std::function<void()> callback);
    TextBox* GetTextBox() const { return mTextBox; }
    bool IsEditStartPending() const { return isTimerRunning(); }

    // The browser's view of the popup.
    void SetTitle(const std::string& title) override { SetTitleText(title); }
    void SetIconText(const std::string& utf8Glyph) override { IMessagePopup::SetIconText(utf8Glyph); }
    void SetText(const std::string& text) override;
    void SetInputRestrictions(std::size_t maxLength, const std::string& allowedCharacters) override;
    void SetConfirmHandler(std::function<bool(const std::string&)> handler) override { SetOkCallback(std::move(handler)); }
    void SetCancelHandler(std::function<void()> handler) override { SetCancelCallback(std::move(handler)); }

    /** Runs the pending start of editing at once (what the timer does). */
    void timerCallback() override;

private:
    bool OnOk();
    std::string CurrentText() const;
    // The box's editor reports each Return and Escape once, after the box.
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;

    TextBox* mTextBox = nullptr;
    OkCallback mOkCallback;
    std::function<void()> mCancelCallback;
};

} // namespace Corvane::JuceCorvaneLib
