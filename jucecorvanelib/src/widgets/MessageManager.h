#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/TooltipComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/AutoScrollLabel.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The editor's message bar ("Message Manager"): one line about what is
    under the mouse or what just happened, shown in the bottom toolbar's
    "Toolbar_bottom_Description" label, and a popup of lines beside the
    hovered widget. The tooltip managers decide what to show; a bar may hand
    every tooltip operation to a linked bar (Target).

    Timer 1 holds a message: while it runs, new descriptions and hides are
    ignored, and when it fires the message is cleared. Message thread only. */
class MessageManager : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::ISmartComponentListener,
                       public juce::MultiTimer
{
public:
    static constexpr int kHoldTimer = 1;
    static constexpr const char* kDescriptionLabel = "Toolbar_bottom_Description";
    static constexpr const char* kShowingSignal = "is-showing-tooltip";

    /** "show-description": 0 names only, 1 value info, 2 both. */
    struct Settings
    {
        int showDescription = 0;
        bool popupActive = true;
        bool textPopupActive = false;
        juce::Colour popupBackgroundColour{0xFF000000u};
        /** The bar's own text colour once its children are loaded, unless
            "popup-text-color" set it. */
        juce::Colour popupTextColour{0xFFFFFFFFu};
    };

    explicit MessageManager(const std::string& name);
    ~MessageManager() override;

    /** The "messagemanager" element's bar, parameter-bound with
        "multiple_params" children. Throws CException. */
    static std::unique_ptr<MessageManager> Create(XmlNode& node, DeclarativeUI::SShared& context);

    /** The bar tooltip operations go to: the linked bar when there is one. */
    MessageManager& Target() { return mDelegate != nullptr ? mDelegate->Target() : *this; }
    void SetDelegate(MessageManager* delegate) { mDelegate = delegate; }
    MessageManager* GetDelegate() const { return mDelegate; }

    Settings& GetSettings() { return mSettings; }
    const Settings& GetSettings() const { return mSettings; }

    /** Puts the text into the description label (into the bar itself when
        the GUI has no such label), unless timer 1 holds a message or the bar
        has no parent yet. */
    virtual void SetDescriptionText(const std::string& text);
    /** Opens the popup with the lines when a popup is wanted, the hovered
        widget has one and the list is not empty; without an anchor the
        popup keeps its place and is one line high. */
    virtual void SetDescriptionRecords(const std::vector<DeclarativeUI::ParamInfo>& records,
                                       juce::Component* anchor);
    /** Copies the widget's tooltip placement into the popup. */
    virtual void PrepareDescriptionPopup(DeclarativeUI::SmartComponent* widget);
    /** Clears the label and hides the popup, unless timer 1 holds a message. */
    virtual void HideDescription();
    /** The parameter-bound bar describes the binding's parameter; the plain
        bar has nothing to do. */
    virtual void SetDescribedParameter(DeclarativeUI::IViewControlled* binding);

    /** Shows the text and holds it for that long; a later notice replaces it. */
    void ShowHeldMessage(const std::string& text, int milliseconds);

    bool IsPopupPending() const { return mPopupPending; }
    void SetPopupPending(bool pending) { mPopupPending = pending; }
    /** (Re)starts the popup's show delay. */
    virtual void RestartPopupTimer(int delayMs);
    virtual void StopPopupTimer();
    bool IsPopupTimerRunning() const { return mPopup.isTimerRunning(); }
    int GetPopupDelay() const { return mPopup.getTimerInterval(); }

    void parentHierarchyChanged() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void RenderOpenGLHierarchy(juce::Point<int> origin) override;
    void OpenGLContextCreated() override;
    void OpenGLContextClosing() override;
    void timerCallback(int timerId) override;

    /** The text last shown, empty once cleared. */
    const std::string& GetDescriptionText() const { return mDescriptionText; }
    TooltipComponent& GetPopup() { return mPopup; }
    bool IsPopupShown() const { return mPopup.isVisible() && mPopup.getParentComponent() != nullptr; }
    /** The records last handed to the popup. */
    const std::vector<DeclarativeUI::ParamInfo>& GetPopupRecords() const { return mPopupRecords; }
    DeclarativeUI::SmartComponent* GetPopupTarget() const { return mPopupTarget; }
    AutoScrollLabel* GetDescriptionLabel() const { return mLabel.getComponent(); }
    juce::Component* GetTooltipRoot() const { return mTooltipRoot; }
    DeclarativeUI::SmartComponent* GetSmartParent() const { return mParent; }

protected:
    /** Into the label (when it differs) and "is-showing-tooltip" 1; with a
        parent only. */
    void PutIntoLabel(const std::string& text);
    void EmitShowing(int showing) { mShowing(showing); }
    bool IsHolding() const { return isTimerRunning(kHoldTimer); }
    /** Clears the label and emits 0, as the end of a held message does. */
    void ClearLabel();
    void ReadAttributes(XmlNode& node, DeclarativeUI::SShared& context);

private:
    void ShowPopupLines(const std::vector<DeclarativeUI::ParamInfo>& records, juce::Component* anchor);

    Settings mSettings;
    std::optional<juce::Colour> mPopupTextColourAttribute;
    boost::signals2::signal<void(int)> mShowing;
    // The label belongs to the GUI and may go first.
    juce::Component::SafePointer<AutoScrollLabel> mLabel;
    bool mHasLabel = false;
    TooltipComponent mPopup;
    std::vector<DeclarativeUI::ParamInfo> mPopupRecords;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    MessageManager* mDelegate = nullptr;
    bool mPopupPending = false;
    std::string mTooltipRootName;
    DeclarativeUI::SShared* mContext = nullptr;
    bool mOpenGLAnnounced = false;
    juce::Component* mTooltipRoot = nullptr;
    DeclarativeUI::SmartComponent* mPopupTarget = nullptr;
    std::string mDescriptionText;
};

} // namespace Corvane::JuceCorvaneLib
