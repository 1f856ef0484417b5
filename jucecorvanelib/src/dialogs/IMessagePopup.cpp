/*
 * Gives popups their common behaviour over parts found by name: title, icon, message, buttons and
 * check box. Init looks the parts up and must run first; it ends in SetKind, which resets them
 * all, so a caller picks the kind before setting its own texts and buttons. ShowMessage sets the
 * text and SetMessage fits the popup's height to it, based on mExtraHeight, the height not taken
 * by the message. HandleClick finds the slot of a clicked button, runs its callback and hides the
 * popup if the answer and the slot allow it.
 */
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"

#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
struct KindLook
{
    const char* title;
    const char* glyph;
};

// Any number without a case of its own gets the "Info" look. The glyphs are private-use code
// points in UTF-8, so they show only in a font that defines them.
KindLook LookOf(int kind)
{
    switch (kind)
    {
    case IMessagePopup::kSave:
        return {"Save", "\xEE\xA8\x9C"}; // U+EA1C
    case IMessagePopup::kDelete:
        return {"Delete", "\xEE\xA8\x8A"}; // U+EA0A
    case IMessagePopup::kError:
        return {"Error", "\xEE\xA4\x8E"}; // U+E90E
    case IMessagePopup::kWarning:
        return {"Warning", "\xEE\xA4\x8E"};
    default:
        return {"Info", "\xEE\xA4\x8E"};
    }
}
} // namespace

SmartComponent* IMessagePopup::Part(const std::string& suffix) const
{
    auto& popup = const_cast<ZTopLevelComponent&>(GetComponent());
    // Parts carry the popup's full name as a prefix: for a popup "Save MessagePopup", the suffix "
    // Title" finds "Save MessagePopup Title".
    return popup.FindChildRecursive(popup.getName().toStdString() + suffix, true);
}

void IMessagePopup::Init()
{
    const std::string name = GetComponent().getName().toStdString();
    const std::string type = GetTypeName();
    if (name.rfind(type) == std::string::npos)
        CORVANE_THROW("Popup title must have the format \"<some optional string> " + type + "\"");
    mTitle = Part(" Title");
    mTitleIcon = Part(" Title Icon");
    mMessage = Part(" Message");
    // Only title and message are mandatory; the other parts may be null and are tested before use.
    if (mTitle == nullptr || mMessage == nullptr)
        CORVANE_THROW("Missing mandatory component in IMessagePopup");
    mSeparator = Part(" Separator");
    mExtraHeight = GetComponent().getHeight() - mMessage->getHeight();
    mCheckboxContainer = Part(" Checkbox Container");
    if (mCheckboxContainer != nullptr)
    {
        mCheckbox = dynamic_cast<ButtonBase*>(Part(" Checkbox"));
        mCheckboxText = Part(" Checkbox Text");
    }
    for (std::size_t i = 0; i < mButtons.size(); ++i)
    {
        ButtonSlot& slot = mButtons[i];
        // Init may run again, so the popup first leaves the button it listened to before. Child
        // names count from 1: slot 0 is " Buttons 1".
        if (slot.button != nullptr)
            slot.button->RemoveListener(&GetComponent());
        slot.button = dynamic_cast<ButtonBase*>(Part(" Buttons " + std::to_string(i + 1)));
        if (slot.button != nullptr)
            slot.button->AddListener(&GetComponent());
    }
    SetKind(kInfo);
}

void IMessagePopup::SetKind(int kind)
{
    const KindLook look = LookOf(kind);
    if (mTitle != nullptr)
    {
        mTitle->SetText(look.title);
        if (mTitleIcon != nullptr)
            mTitleIcon->SetText(look.glyph);
    }
    if (mMessage != nullptr)
    {
        mMessage->setVisible(false);
        mMessage->SetText({});
    }
    SetMessage({});
    // SetButton makes each button visible, so hiding all but the first existing one has to wait
    // until the end of this method.
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].button != nullptr)
            SetButton(static_cast<int>(i), i == 0 ? "Ok" : "", [] { return true; });
    mCheckboxEnabled = false;
    if (mCheckboxContainer != nullptr)
        mCheckboxContainer->setVisible(false);
    if (mCheckboxText != nullptr)
        mCheckboxText->SetText({});
    // Replaced rather than emptied, because HandleClick calls it without a test and an empty
    // std::function would throw.
    mCheckboxAction = [] { return true; };
    mCheckboxTriggers.clear();
    const auto first = std::find_if(mButtons.begin(), mButtons.end(),
                                    [](const ButtonSlot& slot) { return slot.button != nullptr; });
    if (first != mButtons.end())
        for (auto other = first + 1; other != mButtons.end(); ++other)
            if (other->button != nullptr)
                other->button->setVisible(false);
}

void IMessagePopup::SetButton(int index, const std::string& text, ButtonSlot::Callback callback, bool closes)
{
    ButtonSlot& slot = GetButtonSlot(index);
    // Stored even when the slot has no button; only the visible part is skipped then.
    slot.callback = std::move(callback);
    slot.closes = closes;
    if (slot.button == nullptr)
        return;
    slot.button->SetText(text);
    slot.button->Show();
    slot.button->setVisible(true);
}

void IMessagePopup::ShowMessage(const std::string& text)
{
    if (mMessage != nullptr)
    {
        mMessage->setVisible(!text.empty());
        mMessage->SetText(text);
    }
    // SetMessage only measures and resizes, which is why the text itself is set above.
    SetMessage(text);
}

void IMessagePopup::SetTitleText(const std::string& text)
{
    if (mTitle != nullptr)
        mTitle->SetText(text);
}

std::string IMessagePopup::GetTitleText() const
{
    return mTitle != nullptr ? mTitle->GetText() : std::string();
}

void IMessagePopup::SetIconText(const std::string& utf8Glyph)
{
    if (mTitleIcon != nullptr)
        mTitleIcon->SetText(utf8Glyph);
}

void IMessagePopup::SetMessage(const std::string& text)
{
    if (!mAutoResize || mMessage == nullptr)
        return;
    ZTopLevelComponent& popup = GetComponent();
    mResizing = true;
    const TextDrawable& textPart = mMessage->GetTextDrawable();
    const juce::Font font = textPart.GetFont();
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(font, juce::String::fromUTF8(text.c_str()), 0.0f, 0.0f,
                            static_cast<float>(mMessage->getWidth()),
                            juce::Justification(textPart.GetInheritedJustification()));
    const float textHeight = glyphs.getBoundingBox(0, -1, true).getHeight();
    // The message gets the text's height plus 15 % of the extra height as padding, cut to a whole
    // number: with 200 extra and text 40.5 high, 30 + 40.5 gives 70.
    const int messageHeight = static_cast<int>(static_cast<float>(mExtraHeight) * 0.15f + textHeight);
    mMessage->setSize(mMessage->getWidth(), messageHeight);
    // The typeface only: the measured font is at the view's scale, and taking
    // its height as the declared size shrank the text with every message.
    mMessage->SetFont(font, false);

    // Buttons keep their distance from the bottom edge, so it is taken before the resize. One at y
    // = 250 in a popup 300 high has 50, and moves to 290 when the popup grows to 340.
    std::array<int, 3> fromBottom{};
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].button != nullptr)
            fromBottom[i] = popup.getHeight() - mButtons[i].button->getY();

    popup.setSize(popup.getWidth(), mExtraHeight + messageHeight + BelowMessageHeight());
    popup.NotifyParentOfBoundsChange();
    popup.UpdateDrawablesBounds();
    // The popup's size has changed, so the bounds kept relative to it are renewed from the parts'
    // present pixels.
    for (SmartComponent* part : {mTitle, mSeparator, mMessage})
        if (part != nullptr)
            popup.UpdateChildRelativeBounds(part, part->getX(), part->getY(), part->getWidth(), part->getHeight());
    PlaceBelowMessage(mMessage->getBottom());
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (ButtonBase* button = mButtons[i].button)
        {
            button->setTopLeftPosition(button->getX(), popup.getHeight() - fromBottom[i]);
            popup.UpdateChildRelativeBounds(button, button->getX(), button->getY(), button->getWidth(),
                                            button->getHeight());
        }
    mResizing = false;
    popup.Repaint();
}

void IMessagePopup::HandleClick(SmartComponent* clicked)
{
    int index = kNotAButton;
    bool close = false;
    for (std::size_t i = 0; i < mButtons.size(); ++i)
    {
        ButtonSlot& slot = mButtons[i];
        if (slot.button == nullptr || slot.button != clicked)
            continue;
        index = static_cast<int>(i);
        // A copy: the callback may give the slot a new one while it runs.
        const ButtonSlot::Callback callback = slot.callback;
        // A slot without a callback counts as agreeing. The closes flag is read only afterwards,
        // so a SetButton call inside the callback already decides whether this click closes.
        const bool answer = callback ? callback() : true;
        close = answer && slot.closes;
        break;
    }
    // Runs after the button's callback, whatever that answered, and before the popup hides; the
    // action's own answer is not used.
    if (mCheckboxEnabled && mCheckbox != nullptr && mCheckbox->GetToggleState() &&
        std::find(mCheckboxTriggers.begin(), mCheckboxTriggers.end(), index) != mCheckboxTriggers.end())
        mCheckboxAction();
    if (close)
        GetComponent().Hide();
}

void IMessagePopup::RecordExtraHeight()
{
    const int height = GetComponent().getHeight();
    // The reverse of the sum in SetMessage: a popup 300 high with a message of 70 and 30 below it
    // has 200 extra.
    mExtraHeight = (mMessage != nullptr ? height - mMessage->getHeight() : height) - BelowMessageHeight();
}

} // namespace Corvane::JuceCorvaneLib
