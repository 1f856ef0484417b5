#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/xml/XmlAttributes.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr juce::uint32 kUnset = 0x00FFFFFFu;
constexpr int kEllipsisTail = 4;
constexpr juce::juce_wchar kSmallCrossGlyph = 0xE905;

/** The text shortened in its middle, counted in code points so that no
    character is cut. Limits below five leave the text whole: they leave no
    room for a head. */
std::string ShortenInMiddle(const std::string& text, int limit)
{
    const juce::String full = juce::String::fromUTF8(text.c_str());
    if (limit <= kEllipsisTail || full.length() <= limit)
        return text;
    const int head = std::min(full.length(), limit - kEllipsisTail);
    return (full.substring(0, head) + "..." + full.getLastCharacters(kEllipsisTail)).toStdString();
}
} // namespace

/** The text box of the in-place edit: its own key and focus handling runs,
    then the button's. */
class EditableButton::InPlaceEditor : public TextBox
{
public:
    InPlaceEditor(EditableButton& owner, const std::string& name)
        : TextBox(name, TextBoxAttribute{}), mOwner(owner)
    {
    }
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override { mOwner.textEditorReturnKeyPressed(editor); }
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override { mOwner.textEditorEscapeKeyPressed(editor); }
    void textEditorFocusLost(juce::TextEditor& editor) override { mOwner.textEditorFocusLost(editor); }

private:
    EditableButton& mOwner;
};

EditableButton::EditableButton(const std::string& name, bool editable)
    : Button(name, true), MouseEnterGroup(static_cast<DeclarativeUI::SmartComponent&>(*this)), mEditable(editable)
{
}

EditableButton::~EditableButton()
{
    if (mTextEditor != nullptr)
    {
        removeChildComponent(mTextEditor.get());
        mTextEditor.reset();
    }
}

std::unique_ptr<EditableButton> EditableButton::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    const XmlNode* style = context.GetStyledNode(&node);
    const auto flag = [&](const char* attribute) {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
        return found != nullptr && xml_tools::ReadBoolAttribute(found, XMLUtils::NameOf(node), context.GetDoubleConstants());
    };
    const bool editable = flag("editable");
    auto button = std::make_unique<EditableButton>(name, editable);
    button->SetEditable(editable);
    button->SetToggleAttributes(toggle);
    button->ZDrawable::SetBorderColour(juce::Colour(kUnset));
    button->SetEditRestriction(32, kEditCharacters);
    if (XMLUtils::FindAttribute("respect-text-display", &node, style) != nullptr)
        button->SetRespectTextDisplay(flag("respect-text-display"));
    return button;
}

// -- Text ------------------------------------------------------------------------------------

void EditableButton::SetText(const std::string& text)
{
    mSettingText = true;
    if (mMaxDisplayChars <= 0)
        SmartComponent::SetText(text);
    else
    {
        mFullText = text;
        SmartComponent::SetText(ShortenInMiddle(text, mMaxDisplayChars));
    }
    mSettingText = false;
}

std::string EditableButton::GetText() const
{
    if (mMaxDisplayChars > 0 && !mSettingText)
        return mFullText;
    return GetDisplayedText();
}

std::string EditableButton::GetDisplayedText() const
{
    return ZDrawable::GetText();
}

// -- Editing ---------------------------------------------------------------------------------

void EditableButton::SetEditRestriction(std::int32_t maxLength, const std::string& characters)
{
    mMaxEditLength = maxLength;
    mEditCharacters = characters;
    if (mTextEditor != nullptr)
        mTextEditor->SetInputRestrictions(maxLength, characters);
}

void EditableButton::CreateTextEditor()
{
    mTextEditor = std::make_unique<InPlaceEditor>(*this, getName().toStdString() + "_textEditor");
    TextBox& box = *mTextEditor;
    box.setVisible(false);
    // The field reads the button's scale and takes its text size as a scaled
    // length with the typeface alone: the button's font is already at the
    // view's scale, and its height taken as the declared size drew the field
    // smaller than the text it replaces.
    box.ZDrawable::SetScaleSource(FindScaleSource());
    box.GetTextDrawable().SetFontSize(GetTextDrawable().GetInheritedFontSize());
    box.SetFont(GetTextDrawable().GetFont(), false);
    juce::TextEditor& field = box.GetEditor();
    field.setColour(juce::TextEditor::highlightColourId, mTextInactive);
    field.setColour(juce::TextEditor::highlightedTextColourId,
                    GetBackground().GetInheritedColour().contrasting(0.8f));
    box.GetBackground().SetColour(mBackgroundInactive);
    box.SetTextColour(GetTextDrawable().GetInheritedTextColour());
    box.SetInputRestrictions(mMaxEditLength, mEditCharacters);
    box.SetEditable(mEditable);
    addChildComponent(box);
    // The box's own set-up after loading: it shows its text in the field only.
    box.UpdateAfterChildrenLoading();
    UpdateChildrenBounds();
}

void EditableButton::SetEditable(bool editable)
{
    if (mTextEditor != nullptr)
    {
        // Leaving edit mode validates what was typed.
        mTextEditor->SetEditable(editable);
        if (!editable && mTextEditor->isVisible())
            StopEditing();
    }
    mEditable = editable;
}

void EditableButton::mouseUp(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    Button::mouseUp(e);
    if (self == nullptr || !mEditable || !IsAllowed())
        return;
    if (!mRespectTextDisplay)
        SetTextDisplay(false);
    if (mTextEditor == nullptr)
        CreateTextEditor();
    TextBox& box = *mTextEditor;
    box.setEnabled(true);
    box.setVisible(true);
    const int textX = static_cast<int>(GetTextDrawable().GetTextArea().getX());
    box.setBounds(textX, 0, getWidth() - textX, getHeight());
    box.SetCurrentlyEditing(true);
    box.SetTextColour(GetTextDrawable().GetInheritedTextColour());
    box.StartEditing();
    Repaint();
}

void EditableButton::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    if (mTextEditor == nullptr)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    mEndingEdit = true;
    mTextEditor->TextBox::textEditorReturnKeyPressed(editor);
    if (self == nullptr)
        return;
    SetText(mTextEditor->GetText());
    StopEditing();
    mEndingEdit = false;
    SetToggleState(false);
}

void EditableButton::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    if (mTextEditor == nullptr || !mTextEditor->isVisible())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    mEndingEdit = true;
    mTextEditor->TextBox::textEditorEscapeKeyPressed(editor);
    if (self == nullptr)
        return;
    StopEditing();
    mEndingEdit = false;
    SetToggleState(false);
}

void EditableButton::textEditorFocusLost(juce::TextEditor& editor)
{
    if (mTextEditor == nullptr || !mTextEditor->isVisible() || mEndingEdit)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    mEndingEdit = true;
    mTextEditor->TextBox::textEditorFocusLost(editor);
    if (self == nullptr)
        return;
    SetText(mTextEditor->GetText());
    StopEditing();
    mEndingEdit = false;
    SetToggleState(false);
}

void EditableButton::StopEditing()
{
    const bool wasEnding = std::exchange(mEndingEdit, true);
    if (mRespectTextDisplay)
    {
        if (!GetInheritedTextDisplay())
            SetText({});
    }
    else
        SetTextDisplay(true);
    if (mTextEditor != nullptr)
    {
        mTextEditor->setEnabled(false);
        mTextEditor->setVisible(false);
        mTextEditor->SetTextBoxText({});
        mTextEditor->SetCurrentlyEditing(false);
    }
    UpdateChildrenBounds();
    Repaint();
    mEndingEdit = wasEnding;
}

// -- Layout, delete icon and hover --------------------------------------------------------------

void EditableButton::UpdateChildrenBounds()
{
    Button::UpdateChildrenBounds();
    const int height = getHeight();
    const int side = mIconSize == -1 ? 3 * height / 4 : mIconSize;
    const int inset = std::max(0, (height - side) / 2);
    if (mTextEditor != nullptr)
    {
        const int textX = static_cast<int>(GetTextDrawable().GetTextArea().getX());
        mTextEditor->setBounds(textX, 0, getWidth() - textX, height);
    }
    if (mDeleteIcon != nullptr)
        mDeleteIcon->setBounds(getWidth() - static_cast<int>(1.2 * side) - inset, inset + 1, side, side);
    Repaint();
}

void EditableButton::AddDeleteIcon(const std::string& glyph)
{
    if (mDeleteIcon != nullptr)
        return;
    mDeleteIcon = std::make_unique<Button>(getName().toStdString() + " delete", false);
    Button& icon = *mDeleteIcon;
    icon.setInterceptsMouseClicks(false, false);

    const float width = static_cast<float>(getWidth());
    mIcon.fontSize = width > 0.0f ? 2.0f / width : 2.0f;
    UpdateIconLayout();

    const juce::String text = juce::String::fromUTF8(glyph.c_str());
    const float factor = text.length() == 1 && text[0] == kSmallCrossGlyph ? 0.6f : 1.0f;
    IconAttributes attributes;
    attributes.enabled = true;
    attributes.text = glyph;
    attributes.fontName = "Corvane.ttf";
    const float iconWidth = static_cast<float>(icon.getWidth());
    attributes.fontSize = mIcon.fontSize * width * factor / (iconWidth > 0.0f ? iconWidth : 1.0f);
    icon.SetIconAttributes(attributes);
    icon.SetTextColour(mTextHover);
    icon.GetBackground().SetColour(juce::Colour(kUnset));
    if (mTextColoursSet)
        icon.SetStateTextColours(mTextInactive, mTextActive, mTextHover, mTextHoverActive);
    addAndMakeVisible(icon);
    UpdateChildrenBounds();
}

void EditableButton::OnMouseEnterGroup(const juce::MouseEvent& e)
{
    if (mDeleteIcon != nullptr)
        Repaint();
    Button::mouseEnter(e);
}

void EditableButton::OnMouseExitGroup(const juce::MouseEvent& e)
{
    if (mDeleteIcon != nullptr)
    {
        GetBackground().SetColour(mState ? mBackgroundActive : mBackgroundInactive);
        ZDrawable::SetTextColour(mState ? mTextActive : mTextInactive);
    }
    UpdateTextColourForState(mState);
    Repaint();
    Button::mouseExit(e);
}

void EditableButton::mouseExit(const juce::MouseEvent& e)
{
    if (IsOver())
    {
        UpdateTextColourForState(mState);
        Repaint();
    }
    Button::mouseExit(e);
}

} // namespace Corvane::JuceCorvaneLib
