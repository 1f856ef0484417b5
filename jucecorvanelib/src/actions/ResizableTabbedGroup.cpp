/*
 * Sizes the group's base component whenever the shown content changes. Tab selection and the
 * one-page on/off switch run the plain group's behaviour first, then hand the shown control to the
 * base-sizing part; a resize of the shown control takes the same path. The listener callbacks also
 * keep the remembered page pointer in step with what is visible or deleted.
 */
#include "jucecorvanelib/src/actions/ResizableTabbedGroup.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
SmartComponent* FirstControl(const TabbedGroupPage& page)
{
    return page.controls.empty() ? nullptr : page.controls.front();
}
} // namespace

ResizableTabbedGroup::ResizableTabbedGroup(const std::string& title)
    : TabbedGroup(title), ResizableTabbedGroupBase(static_cast<DeclarativeUI::ISmartComponentListener&>(*this))
{
}

void ResizableTabbedGroup::SelectTab(int index, bool byClick)
{
    // A one-page group is sized by SetSinglePage instead, which can also choose the off component.
    TabbedGroup::SelectTab(index, byClick);
    if (GetPageCount() > 1)
        ResizeBaseToPage(FirstControl(GetPage(index)));
}

void ResizableTabbedGroup::SetSinglePage(bool on)
{
    TabbedGroup::SetSinglePage(on);
    if (GetPageCount() > 0)
        ResizeBaseToPage(on ? FirstControl(GetPage(0)) : mOff);
}

void ResizableTabbedGroup::onSmartComponentResized(SmartComponent* component)
{
    SmartComponent* current = nullptr;
    if (mOff != nullptr && mOff->isVisible())
        current = mOff;
    for (int i = 0; current == nullptr && i < GetPageCount(); ++i)
        for (SmartComponent* control : GetPage(i).controls)
            if (control->isVisible())
            {
                current = control;
                break;
            }
    SetCurrentPageComponent(current);
    // The base component reports its own resizes here too; reacting only to the shown control
    // keeps those from sizing it again.
    if (current != nullptr && component == current)
        ResizeBaseToPage(component);
}

void ResizableTabbedGroup::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == GetBaseComponent())
    {
        ForgetComponent(component);
        return;
    }
    // Which page held the component is not looked up, so the pages are forgotten as a whole.
    ForgetPages();
    ForgetCurrentPage();
}

void ResizableTabbedGroup::onAllGUILoaded()
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i).controls.size() > 1)
            CORVANE_THROW("ResizableTabbedGroup can only deal with 1 component per controller. Name:" +
                          GetListenerName());
}

} // namespace Corvane::JuceCorvaneLib
