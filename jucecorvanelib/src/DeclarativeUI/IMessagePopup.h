#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ButtonSlot.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SmartComponent;
}
class ZTopLevelComponent;

/** What every popup drawn over the editor shares: its parts found by name
    (the popup's name followed by " Title", " Message", " Buttons 1" and so
    on), the kinds with their titles and icon glyphs, three button places,
    an optional checkbox and sizing to the message. A second base of the
    popup components beside ZTopLevelComponent. Declared here so that
    widgets and views reach the popups without including them; defined with
    the popups (dialogs/IMessagePopup.cpp). Message thread only. */
class IMessagePopup
{
public:
    enum Kind : int
    {
        kSave = 0,
        kDelete = 1,
        kError = 4,
        kWarning = 5,
        kInfo = 6
    };
    /** The index of a click that is on none of the buttons. */
    static constexpr int kNotAButton = 3;

    IMessagePopup() = default;
    IMessagePopup(const IMessagePopup&) = delete;
    IMessagePopup& operator=(const IMessagePopup&) = delete;

    virtual ZTopLevelComponent& GetComponent() = 0;
    virtual const ZTopLevelComponent& GetComponent() const = 0;
    virtual ~IMessagePopup() = default;
    /** Resets title, icon, message, buttons and checkbox for a new use. */
    virtual void SetKind(int kind);
    /** Finds the parts; throws on a wrong name or a missing title or message. */
    virtual void Init();
    virtual std::string GetTypeName() const = 0;

    /** Resizes message and popup to fit the text (with auto-resize); the
        message's text is the caller's. */
    void SetMessage(const std::string& text);
    /** The message shown when not empty, with its text, and sized to it. */
    void ShowMessage(const std::string& text);
    void SetTitleText(const std::string& text);
    std::string GetTitleText() const;
    void SetIconText(const std::string& utf8Glyph);

    /** Slot 0 to 2. */
    ButtonSlot& GetButtonSlot(int index) { return mButtons.at(static_cast<std::size_t>(index)); }
    /** Gives a present button its text and callback and shows it. */
    void SetButton(int index, const std::string& text, ButtonSlot::Callback callback, bool closes = true);

    void SetCheckboxEnabled(bool enabled) { mCheckboxEnabled = enabled; }
    void SetCheckboxAction(std::function<bool()> action) { mCheckboxAction = std::move(action); }
    void SetCheckboxTriggers(std::vector<int> triggers) { mCheckboxTriggers = std::move(triggers); }
    void SetAutoResize(bool on) { mAutoResize = on; }
    bool GetAutoResize() const { return mAutoResize; }

    DeclarativeUI::SmartComponent* GetTitle() const { return mTitle; }
    DeclarativeUI::SmartComponent* GetTitleIcon() const { return mTitleIcon; }
    DeclarativeUI::SmartComponent* GetMessageComponent() const { return mMessage; }
    DeclarativeUI::SmartComponent* GetCheckboxContainer() const { return mCheckboxContainer; }
    ButtonBase* GetCheckbox() const { return mCheckbox; }
    int GetExtraHeight() const { return mExtraHeight; }

protected:
    /** The button-click rule: the slot's callback, the checkbox action on
        its triggers, then closing when the slot closes and answered true. */
    void HandleClick(DeclarativeUI::SmartComponent* clicked);
    /** After the popup's own layout: the part that is not message. */
    void RecordExtraHeight();
    bool IsSizingToMessage() const { return mResizing; }
    const std::string& GetNamePrefix() const { return mNamePrefix; }
    /** The height of what shows between the message and the buttons; the
        fitted popup grows by it. */
    virtual int BelowMessageHeight() const { return 0; }
    /** Places that content, the message's bottom given in the popup. */
    virtual void PlaceBelowMessage(int /*messageBottom*/) {}

private:
    DeclarativeUI::SmartComponent* Part(const std::string& suffix) const;

    DeclarativeUI::SmartComponent* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mTitleIcon = nullptr;
    DeclarativeUI::SmartComponent* mMessage = nullptr;
    DeclarativeUI::SmartComponent* mSeparator = nullptr;
    std::array<ButtonSlot, 3> mButtons;
    bool mCheckboxEnabled = false;
    DeclarativeUI::SmartComponent* mCheckboxContainer = nullptr;
    ButtonBase* mCheckbox = nullptr;
    DeclarativeUI::SmartComponent* mCheckboxText = nullptr;
    std::function<bool()> mCheckboxAction = [] { return true; };
    std::vector<int> mCheckboxTriggers;
    bool mResizing = false;
    int mExtraHeight = 0;
    std::string mNamePrefix;
    bool mAutoResize = true;
};

} // namespace Corvane::JuceCorvaneLib
