#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/ITabbedGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ButtonBase;

namespace DeclarativeUI
{
class SShared;
}

/** One page of a tabbed group: its tab button (may be null) and its
    controls, which other pages may share. */
struct TabbedGroupPage
{
    ButtonBase* tab = nullptr;
    std::vector<DeclarativeUI::SmartComponent*> controls;
};

/** The action "tabbed_group": existing components behave as tabbed pages.
    Selecting a page (a click on its tab, or a hover with select-on-mouse-entry,
    or a slot) switches its tab on and shows its controls, and switches the
    other tabs off and hides their controls. A group of one page is a toggle:
    on shows the page, off hides it and shows the off component.

    Signals: "SwitchVisible", "SwitchVisibleByClick" and
    "ChangeFinishedForComponent" (int page), "ChangeFinished". Slots:
    "AllVisible", "SetActive", "HidePage", "ShowPage", "SetPrevious",
    "ResetActive", and per page "HidePage_<i>", "SetActivePage_<i>" and
    "SetActivePage_<tab name>".

    A deleted page component makes the group forget every page (it becomes
    inert). Message thread only; owned by the UI builder. */
class TabbedGroup : public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots,
                    public DeclarativeUI::ITabbedGroup
{
public:
    /** The group of a "tabbed_group" or "resizable_tabbed_group" element:
        bound to a parameter when its "default" child names one (attribute
        "param" or a "param" child element), with its attributes read. The
        builder adds the pages afterwards. */
    static std::unique_ptr<TabbedGroup> Create(XmlNode& node, const std::string& title,
                                               DeclarativeUI::SShared& context, bool resizable);

    /** Whether the group's "default" child binds it to a parameter
        ("param" attribute or child), and which; throws when the declaration
        names no parameter. */
    static bool FindGroupParameter(XmlNode& node, const std::string& title, DeclarativeUI::SShared& context,
                                   int& paramId);

    explicit TabbedGroup(const std::string& title);
    ~TabbedGroup() override;

    /** Reads the group's own attributes; "bring-to-front" with
        "close-instead-of-open" throws. */
    virtual void InitFromXML(XmlNode& node, DeclarativeUI::SShared& context);
    /** Throws when a bound parameter does not fit the pages. */
    virtual void CheckParameter() {}
    /** Selects a page; an index outside the pages throws (one-page groups
        switch on for an index above 0, off otherwise). */
    void SelectTab(int index, bool byClick) override;
    /** A tab button was clicked, or hovered with select-on-mouse-entry. */
    virtual void OnTabButton(DeclarativeUI::SmartComponent* component);
    /** Switches the only page of a one-page group. */
    virtual void SetSinglePage(bool on);

    void AddPage(ButtonBase* tab, std::vector<DeclarativeUI::SmartComponent*> controls,
                 DeclarativeUI::SmartComponent* off);
    /** Shows a page's tab and controls without selecting it; an invalid
        index is logged. */
    void ShowPage(int index);
    void HidePage(int index);

    int GetPageCount() const { return static_cast<int>(mPages.size()); }
    const TabbedGroupPage& GetPage(int index) const { return mPages[static_cast<std::size_t>(index)]; }
    int GetPrevious() const { return mPrevious; }

    // -- ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // -- ITabbedGroup, as the builder drives it
    void AddController(DeclarativeUI::SmartComponent* button, std::vector<DeclarativeUI::SmartComponent*> components,
                       DeclarativeUI::SmartComponent* off) override;
    int GetControllerCount() const override { return GetPageCount(); }
    const std::vector<DeclarativeUI::SmartComponent*>& GetControllerComponents(int index) const override
    {
        return GetPage(index).controls;
    }
    DeclarativeUI::SmartComponent* GetOffComponent() const override { return mOff; }
    void SwitchSingleController(bool on) override { SetSinglePage(on); }
    bool KeepsSelection() const override { return mSetActiveOnShow; }
    void SelectPage(int index) override { TabbedGroup::SelectTab(index, false); }
    void CheckParamItemCount() override { CheckParameter(); }

protected:
    /** The page whose tab the button is; −1 when none. */
    int FindTabPage(const DeclarativeUI::SmartComponent* button) const;
    /** The tab-button rule: the clicked page, or the all-off page when the
        click switched the tab off. */
    int PageForTab(const ButtonBase& button, int page) const;
    /** Forgets every page and the off component. */
    void ForgetPages();
    bool IsSelectingOnMouseEntry() const { return mSelectOnMouseEntry; }
    int GetAllOffIndex() const { return mAllOffIndex; }

    boost::signals2::signal<void(int)> mSwitchVisible;
    boost::signals2::signal<void(int)> mSwitchVisibleByClick;
    boost::signals2::signal<void()> mChangeFinished;
    boost::signals2::signal<void(int)> mChangeFinishedForComponent;
    std::vector<TabbedGroupPage> mPages;
    DeclarativeUI::SmartComponent* mOff = nullptr;

private:
    /** Shows, hides or brings to front one control of a page that is being
        selected (on) or left (off). */
    void ApplyControl(DeclarativeUI::SmartComponent& control, bool on) const;
    /** False, with an error line naming the index and the group, for an index outside the pages. */
    bool IsPageIndex(int inIdx, const char* message) const;
    void AllVisible();
    void SetPrevious();

    bool mSelectOnMouseEntry = false;
    int mAllOffIndex = -1;
    bool mSetActiveOnShow = true;
    bool mBringToFront = false;
    bool mBringControlsToFront = false;
    bool mCloseInsteadOfOpen = false;
    int mPrevious = -1;
};

} // namespace Corvane::JuceCorvaneLib
