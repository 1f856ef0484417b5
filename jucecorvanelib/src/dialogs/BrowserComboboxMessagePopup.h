#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IEditableCombobox;

/** The popup that asks for a choice or a new name in an editable combo box
    ("combobox-popup"), the child "BrowserComboboxMessagePopup Save Pack
    Selector". "Ok" and Return pass the combo box's text, or the default
    text when it is empty. Message thread only. */
class BrowserComboboxMessagePopup : public ZTopLevelComponent, public IMessagePopup, private juce::Timer
{
public:
    static constexpr const char* kTypeName = "BrowserComboboxMessagePopup";
    static constexpr const char* kComboboxName = "BrowserComboboxMessagePopup Save Pack Selector";
    using OkCallback = std::function<void(const std::string&)>;

    explicit BrowserComboboxMessagePopup(const std::string& name);
    ~BrowserComboboxMessagePopup() override;

    static std::unique_ptr<BrowserComboboxMessagePopup> Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder);

    ZTopLevelComponent& GetComponent() override { return *this; }
    const ZTopLevelComponent& GetComponent() const override { return *this; }
    void Init() override;
    std::string GetTypeName() const override { return kTypeName; }

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent* component) override;
    void Show() override;
    void Hide() override;

    void SetDefaultText(const std::string& text) { mDefaultText = text; }
    void SetOkCallback(OkCallback callback) { mOkCallback = std::move(callback); }
    IEditableCombobox* GetCombobox() const { return mCombobox; }
    bool IsEditStartPending() const { return isTimerRunning(); }
    /** Runs the pending start of editing at once (what the timer does). */
    void timerCallback() override;

private:
    std::string ChosenText() const;
    void Confirm();

    std::string mDefaultText;
    IEditableCombobox* mCombobox = nullptr;
    OkCallback mOkCallback;
};

} // namespace Corvane::JuceCorvaneLib
