#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI
class IMessagePopup;

/** The sound-design tips button ("highlightmenu"): a press opens a menu
    that shows or hides the tips, switches the tip editing and removes every
    tip after a confirmation ("RemoveAll"). It mirrors the hovering over a
    watched component (itself by default) into "highlight-hover". Message
    thread only. */
class HighlightMenu : public Button,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum MenuItem : int
    {
        kShowTips = 1,
        kEditTips = 2,
        kRemoveAll = 3
    };
    enum Role : std::size_t
    {
        kOn = 0,
        kEdit = 1,
        kHover = 2
    };
    static constexpr const char* kRemoveAllSignal = "RemoveAll";
    static constexpr const char* kConfirmation =
        "Are you sure you want to remove all Sound Design Tips from this preset?";

    /** Throws "<name>: Missing required parameter ." without "highlight-on"
        or "highlight-edit". */
    HighlightMenu(const std::string& name, bool toggleable, DeclarativeUI::IParameterControllerGenerator* generator,
                  DeclarativeUI::ParamListInfo info, std::string watchedName, DeclarativeUI::SShared* context);
    ~HighlightMenu() override;

    static std::unique_ptr<HighlightMenu> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);

    /** Finds the watched component and the shared "MessagePopup" (required). */
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;
    void mouseDown(const juce::MouseEvent& e) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /** The menu for the current parameters, and what an answer does. */
    juce::PopupMenu BuildTipsMenu() const;
    void ApplyTipsMenuResult(int result);
    /** Builds the menu and shows it through the menu runner. */
    void ShowTipsMenu();

    DeclarativeUI::SmartComponent* GetWatchedComponent() const { return mWatched; }

private:
    bool IsSet(std::size_t role) const;
    void Write(std::size_t role, double value);
    void SetHover(int value);

    std::string mWatchedName;
    DeclarativeUI::SmartComponent* mWatched = nullptr;
    DeclarativeUI::SShared* mContext = nullptr;
    IMessagePopup* mPopup = nullptr;
    boost::signals2::signal<void()> mRemoveAll;
};

} // namespace Corvane::JuceCorvaneLib
