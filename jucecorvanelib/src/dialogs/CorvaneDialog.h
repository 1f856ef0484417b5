#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <boost/signals2/signal.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The editor's general dialog in its own window ("dialog"): a description,
    a column of labelled text inputs and a right-aligned row of buttons.
    While shown, a translucent panel covers the component it was declared
    in. Modal or not, the caller never waits inside: ShowModal returns at
    once and its completion gets the result (the index of a button whose
    callback agreed, -1 for Hide and the close button, 0 for Escape) after
    the window is gone. Message thread only. */
class CorvaneDialog : public DeclarativeUI::SmartComponent,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener,
                      public juce::ComponentListener,
                      public juce::MessageListener
{
public:
    /** True lets a modal dialog close. */
    using Callback = std::function<bool(CorvaneDialog&)>;
    using Completion = std::function<void(int result)>;

    static constexpr int kButtonWidth = 80;

    CorvaneDialog(const std::string& name, int width, int height, juce::Component* reference, bool keepOnTop);
    ~CorvaneDialog() override;

    /** The "dialog" row; "window-title" is required. */
    static std::unique_ptr<CorvaneDialog> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);

    /** Height -1: down to the button row. Empty text collapses it. The
        plain style comes back (an earlier error does not stick). */
    virtual void SetDescription(const std::string& text, int height = -1);
    /** The description in bold red, 30 high. */
    virtual void ShowError(const std::string& text);
    /** Runs the callbacks of the inputs whose editor this is. */
    virtual void OnTextEditorEvent(juce::TextEditor& editor);

    void AddButton(const std::string& text, Callback callback);
    juce::TextEditor& AddTextEditor(const std::string& name, const std::string& label, const std::string& initialText,
                                    int height, int maximumLength, Callback callback);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    /** ShowModal when modal, else ShowNonModal. */
    void Show() override;
    void Hide() override;
    void ShowModal(Completion done = {});
    void ShowNonModal();

    void CollectValues();
    /** The value of the input at the last close; "" and an error line without one. */
    std::string GetAttributeValue(const std::string& name) const;

    std::string windowTitle;

    bool IsModal() const { return mModal; }
    void SetModal(bool modal) { mModal = modal; }
    void SetInputMargin(int margin) { mInputMargin = margin; }
    void SetMaximumInputLength(int length) { mMaximumInputLength = length; }
    int GetMaximumInputLength() const { return mMaximumInputLength; }
    std::size_t GetButtonCount() const { return mButtons.size(); }
    juce::TextButton& GetButton(std::size_t index) { return *mButtons.at(index).button; }
    std::size_t GetTextEditorCount() const { return mInputs.size(); }
    juce::TextEditor& GetTextEditor(std::size_t index) { return *mInputs.at(index).editor; }
    juce::Label& GetDescription() { return mDescription; }
    DeclarativeUI::SmartComponent& GetDarkeningPanel() { return mDarkeningPanel; }
    /** The window while the dialog is shown. */
    juce::DialogWindow* GetWindow() const;

protected:
    struct ButtonEntry
    {
        std::unique_ptr<juce::TextButton> button;
        Callback callback;
    };
    struct Input
    {
        std::unique_ptr<juce::TextEditor> editor;
        Callback callback;
        bool skipValidation = false;
    };

    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override { OnTextEditorEvent(editor); }
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override { OnTextEditorEvent(editor); }
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override { OnTextEditorEvent(editor); }
    void componentVisibilityChanged(juce::Component& component) override;
    void handleMessage(const juce::Message& message) override;

    /** The base click: a callback that agrees ends a modal run with the index. */
    void ClickButton(std::size_t index);
    std::vector<ButtonEntry>& Buttons() { return mButtons; }
    std::vector<Input>& Inputs() { return mInputs; }
    int SideMargin() const { return mSideMargin; }
    int VerticalGap() const { return mVerticalGap; }

private:
    class TempDialog;
    struct CloseNonModalMessage : juce::Message
    {
    };

    void OpenWindow(juce::Colour background);
    void FinishModal(int result);
    void TearDownWindow();
    void PlaceDescription(const std::string& text, int height);

    int mSideMargin = 10;
    int mButtonGap = 20;
    int mInputMargin = 100;
    int mVerticalGap = 5;
    int mButtonRowHeight = 32;
    bool mModal = true;
    int mBaseWidth;
    int mBaseHeight;
    std::vector<ButtonEntry> mButtons;
    juce::Label mDescription{"DialogDescription", {}};
    juce::Font mPlainFont;
    int mMaximumInputLength = 128;
    std::vector<Input> mInputs;
    std::vector<std::unique_ptr<juce::Label>> mInputLabels;
    juce::Component::SafePointer<juce::Component> mReference;
    std::vector<juce::Component*> mLayout;
    std::map<std::string, std::string> mValues;
    std::unique_ptr<TempDialog> mWindow;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    DeclarativeUI::SmartComponent mDarkeningPanel;
    bool mKeepOnTop;
    boost::signals2::signal<void()> mButtonClosePressed;
    Completion mCompletion;
};

} // namespace Corvane::JuceCorvaneLib
