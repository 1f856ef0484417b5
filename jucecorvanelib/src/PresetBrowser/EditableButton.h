#pragma once

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The toggle button of the filter lists and the active-filter entries: a
    click may open a text box over its text to rename it in place, a long
    text is shortened in its middle, and a delete cross can sit on its
    right. The whole button, cross included, hovers as one. GUI thread only. */
class EditableButton : public Button, public DeclarativeUI::MouseEnterGroup, public juce::TextEditor::Listener
{
public:
    /** Characters an edit accepts by default in buttons built from a GUI file. */
    static constexpr const char* kEditCharacters = TextBox::kLimitedCharacters;

    EditableButton(const std::string& name, bool editable);
    ~EditableButton() override;

    /** The creator behind "editablebutton". Throws CException. */
    static std::unique_ptr<EditableButton> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void SetEditable(bool editable);
    bool IsEditable() const { return mEditable; }
    void SetRespectTextDisplay(bool respect) { mRespectTextDisplay = respect; }
    void SetMaxDisplayChars(std::int32_t count) { mMaxDisplayChars = count; }
    std::int32_t GetMaxDisplayChars() const { return mMaxDisplayChars; }
    /** The edit restriction; takes effect on an editor not made yet. */
    void SetEditRestriction(std::int32_t maxLength, const std::string& characters);
    std::int32_t GetMaxEditLength() const { return mMaxEditLength; }
    const std::string& GetEditCharacters() const { return mEditCharacters; }
    void SetIconSize(std::int32_t size) { mIconSize = size; }
    /** Adds the delete cross showing the glyph; once only. */
    void AddDeleteIcon(const std::string& glyph);
    Button* GetDeleteIcon() const { return mDeleteIcon.get(); }
    void RemoveDeleteIcon() { mDeleteIcon.reset(); }
    /** The in-place editor; null until the first edit. */
    TextBox* GetTextEditor() const { return mTextEditor.get(); }

    void SetText(const std::string& text) override;
    std::string GetText() const override;
    /** The text as shown, shortened or not. */
    virtual std::string GetDisplayedText() const;

    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateChildrenBounds() override;

    void OnMouseEnterGroup(const juce::MouseEvent& e) override;
    void OnMouseExitGroup(const juce::MouseEvent& e) override;

    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

private:
    class InPlaceEditor;

    void CreateTextEditor();
    void StopEditing();

    std::unique_ptr<TextBox> mTextEditor;
    std::unique_ptr<Button> mDeleteIcon;
    std::int32_t mMaxDisplayChars = 0;
    std::string mFullText;
    bool mSettingText = false;
    std::int32_t mMaxEditLength = 0;
    std::string mEditCharacters;
    bool mEditable;
    bool mRespectTextDisplay = false;
    std::int32_t mIconSize = -1;
    /** Set while an edit ends: the focus it moves away is not a focus loss
        to take the text from. */
    bool mEndingEdit = false;
};

} // namespace Corvane::JuceCorvaneLib
