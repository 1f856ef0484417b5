#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The editor's message bar: one line of help text and a description popup
    placed next to the widget it describes. The tooltip managers drive it;
    a bar may hand every tooltip operation to a delegate bar.

    This holds what the tooltip managers use: the display settings, the
    popup's pending mark and delay timer, its target and records. Message
    thread only. */
class MessageManager : public DeclarativeUI::SmartComponent
{
public:
    /** "show-description": 0 names only, 1 value info, 2 both. */
    struct Settings
    {
        int showDescription = 1;
        bool popupActive = true;
        bool textPopupActive = false;
        juce::Colour popupTextColour{0xFFFFFFFFu};
    };

    explicit MessageManager(const std::string& name);
    ~MessageManager() override;

    /** The "messagemanager" element's bar. Throws CException. */
    static std::unique_ptr<MessageManager> Create(XmlNode& node, DeclarativeUI::SShared& context);

    /** The bar tooltip operations go to: the delegate when there is one. */
    MessageManager& Target() { return mDelegate != nullptr ? mDelegate->Target() : *this; }
    void SetDelegate(MessageManager* delegate) { mDelegate = delegate; }

    Settings& GetSettings() { return mSettings; }
    const Settings& GetSettings() const { return mSettings; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

    /** Sets the bar's text while it is active. */
    virtual void SetDescriptionText(const std::string& text);
    /** Shows the popup with the records when it is wanted, pending and the
        list is not empty; inside container when one is given. */
    virtual void SetDescriptionRecords(const std::vector<DeclarativeUI::ParamInfo>& records,
                                       juce::Component* container);
    /** Remembers the widget as the popup's target and places the popup by
        the widget's popup position and tooltip offsets. */
    virtual void PrepareDescriptionPopup(DeclarativeUI::SmartComponent* widget);
    /** Hides the popup and stops its delay timer. */
    virtual void HideDescription();
    /** Shows name and value of the binding's parameter; null clears them. */
    virtual void SetDescribedParameter(DeclarativeUI::IViewControlled* binding);

    bool IsPopupPending() const { return mPopupPending; }
    void SetPopupPending(bool pending) { mPopupPending = pending; }
    /** (Re)starts the popup's delay. */
    virtual void RestartPopupTimer(int delayMs);
    virtual void StopPopupTimer();
    bool IsPopupTimerRunning() const { return mPopupTimer.isTimerRunning(); }
    int GetPopupDelay() const { return mPopupTimer.getTimerInterval(); }

    const std::string& GetDescriptionText() const { return mDescriptionText; }
    DeclarativeUI::SmartComponent* GetPopupTarget() const { return mPopupTarget; }
    juce::Point<int> GetPopupPlace() const { return mPopupPlace; }
    bool IsPopupShown() const { return mPopupShown; }
    const std::vector<DeclarativeUI::ParamInfo>& GetPopupRecords() const { return mPopupRecords; }
    juce::Component* GetPopupContainer() const { return mPopupContainer; }
    DeclarativeUI::IViewControlled* GetDescribedParameter() const { return mDescribed; }

private:
    class PopupTimer : public juce::Timer
    {
    public:
        explicit PopupTimer(MessageManager& owner) : mOwner(owner) {}
        void timerCallback() override;

    private:
        MessageManager& mOwner;
    };

    Settings mSettings;
    MessageManager* mDelegate = nullptr;
    bool mActive = true;
    bool mPopupPending = false;
    bool mPopupShown = false;
    PopupTimer mPopupTimer{*this};
    std::string mDescriptionText;
    DeclarativeUI::SmartComponent* mPopupTarget = nullptr;
    juce::Point<int> mPopupPlace;
    std::vector<DeclarativeUI::ParamInfo> mPopupRecords;
    juce::Component* mPopupContainer = nullptr;
    DeclarativeUI::IViewControlled* mDescribed = nullptr;
};

/** The parameter-bound message bar: shows the described parameter's name
    and value itself, so parameter help gives it the alternative texts only. */
class MessageManagerControlled : public MessageManager
{
public:
    using MessageManager::MessageManager;
};

} // namespace Corvane::JuceCorvaneLib
