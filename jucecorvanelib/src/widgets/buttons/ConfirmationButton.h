#pragma once

#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class IMessagePopup;
namespace DeclarativeUI
{
class SShared;
}

/** A ButtonControlled ("confirmationbutton") that asks first: a press
    opens the shared "MessagePopup" with a warning, the optional
    "info-text" and "Ok" and "Cancel"; only "Ok" carries the press and
    release out on the button. GUI thread only. */
class ConfirmationButton : public ButtonControlled
{
public:
    ConfirmationButton(const std::string& name, bool latching,
                       DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~ConfirmationButton() override;

    static std::unique_ptr<ConfirmationButton> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    /** Finds the shared popup; throws CException when there is none. */
    void InitAfterAllGUILoaded() override;

    void SetPopup(IMessagePopup* popup) { mPopup = popup; }
    IMessagePopup* GetPopup() const { return mPopup; }
    const std::string& GetInfoText() const { return mInfoText; }
    bool HasPendingEvent() const { return mPendingEvent.has_value(); }
    /** The press that opened the popup, as it was. */
    const juce::MouseEvent* GetPendingEvent() const { return mPendingEvent ? &*mPendingEvent : nullptr; }

private:
    void Confirm();

    IMessagePopup* mPopup = nullptr;
    DeclarativeUI::SShared* mContext = nullptr;
    std::string mInfoText;
    std::optional<juce::MouseEvent> mPendingEvent;
};

} // namespace Corvane::JuceCorvaneLib
