/*
 * Shows a popup with an editable combo box and hands the chosen or typed text to a callback on
 * confirmation. Init, reached once the children are loaded, finds the box by name and wires the
 * buttons, listeners and input limits. Return goes through Confirm, while a button click goes
 * through the base's HandleClick, which runs the slot's callback and then hides the popup. Show
 * starts a one-shot timer that puts the text box into editing, and Hide cancels it.
 */
#include "jucecorvanelib/src/dialogs/BrowserComboboxMessagePopup.h"

#include "jucecorvanelib/src/dialogs/IEditableCombobox.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kStartEditingDelayMs = 500;
constexpr int kNameLength = 32;
constexpr const char* kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

bool WithoutModifiers(const juce::KeyPress& key)
{
    const juce::ModifierKeys m = key.getModifiers();
    return !m.isShiftDown() && !m.isCtrlDown() && !m.isAltDown();
}
} // namespace

BrowserComboboxMessagePopup::BrowserComboboxMessagePopup(const std::string& name)
    : ZTopLevelComponent(name, kCloseOnEscape | kDarkeningParent | kCenterOnOpening)
{
}

BrowserComboboxMessagePopup::~BrowserComboboxMessagePopup()
{
    stopTimer();
}

std::unique_ptr<BrowserComboboxMessagePopup> BrowserComboboxMessagePopup::Create(XmlNode& node,
                                                                                 const std::string& name,
                                                                                 DeclarativeUI::UIBuilder& builder)
{
    auto popup = std::make_unique<BrowserComboboxMessagePopup>(name);
    popup->SetPositionMode(kScaled);
    popup->SetTopLevelAttributes(node, name, builder);
    return popup;
}

void BrowserComboboxMessagePopup::UpdateAfterChildrenLoading()
{
    ZTopLevelComponent::UpdateAfterChildrenLoading();
    Init();
}

void BrowserComboboxMessagePopup::Init()
{
    // Must come first: it fills the button slots and gives them default texts and callbacks, which
    // the SetButton calls below replace.
    IMessagePopup::Init();
    DeclarativeUI::SmartComponent* found = FindChildRecursive(kComboboxName, true);
    mCombobox = dynamic_cast<IEditableCombobox*>(found);
    if (mCombobox == nullptr)
        CORVANE_THROW("Missing mandatory BrowserCombobox in BrowserComboboxMessagePopup");
    SetButton(0, "Ok", [this] {
        // Read at click time, so SetOkCallback may be called after Init.
        if (mOkCallback)
            mOkCallback(ChosenText());
        return true;
    });
    SetButton(1, "Cancel", [] { return true; });
    found->AddListener(this);
    if (TextBox* box = mCombobox->GetComboboxTextBox())
    {
        box->AddListener(this);
        box->SetInputRestrictions(kNameLength, kNameCharacters);
    }
}

void BrowserComboboxMessagePopup::UpdateChildrenBounds()
{
    // While the popup is being fitted to its message, sizes are only partly updated; measuring the
    // extra height from them would spoil later fits.
    if (IsSizingToMessage())
        return;
    ZTopLevelComponent::UpdateChildrenBounds();
    RecordExtraHeight();
}

std::string BrowserComboboxMessagePopup::ChosenText() const
{
    const std::string text = mCombobox != nullptr ? mCombobox->GetComboboxText() : std::string();
    return text.empty() ? mDefaultText : text;
}

void BrowserComboboxMessagePopup::Confirm()
{
    // Return does not pass through button slot 0, so a callback put there later with SetButton is
    // not run by it.
    if (mOkCallback)
        mOkCallback(ChosenText());
    Hide();
}

bool BrowserComboboxMessagePopup::keyPressed(const juce::KeyPress& key)
{
    if (WithoutModifiers(key) && key.getKeyCode() == juce::KeyPress::returnKey)
    {
        Confirm();
        return true;
    }
    if (WithoutModifiers(key) && key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (HasFlag(kCloseOnEscape))
            Hide();
        return true;
    }
    // With kCaptureAllKeys a key counts as used even if nothing handled it, so it does not travel
    // on to the parent.
    const bool used = OpenGLRenderedSmartComponent::keyPressed(key);
    return HasFlag(kCaptureAllKeys) || used;
}

void BrowserComboboxMessagePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                          const juce::MouseEvent&)
{
    // The popup also listens to the combo box and its text box; their clicks must not reach
    // HandleClick, which treats its argument as a possible button.
    if (component == GetButtonSlot(0).button || component == GetButtonSlot(1).button)
        HandleClick(component);
}

void BrowserComboboxMessagePopup::onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component)
{
    // By name: the box reports Return as it passes the key up, too.
    TextBox* box = mCombobox != nullptr ? mCombobox->GetComboboxTextBox() : nullptr;
    const bool fromBox = box != nullptr && component != nullptr && component->getName() == box->getName();
    if ((component == this || fromBox) && isVisible())
        Confirm();
}

void BrowserComboboxMessagePopup::Show()
{
    ZTopLevelComponent::Show();
    if (mCombobox != nullptr)
        startTimer(kStartEditingDelayMs);
}

void BrowserComboboxMessagePopup::timerCallback()
{
    // JUCE timers repeat until stopped, so this makes it fire once per Show.
    stopTimer();
    if (mCombobox == nullptr)
        return;
    if (TextBox* box = mCombobox->GetComboboxTextBox())
        box->SetCurrentlyEditing(true);
    if (isShowing())
        grabKeyboardFocus();
}

void BrowserComboboxMessagePopup::Hide()
{
    // Without this, a popup hidden within the 500 ms would still switch its text box to editing.
    stopTimer();
    ZTopLevelComponent::Hide();
}

} // namespace Corvane::JuceCorvaneLib
