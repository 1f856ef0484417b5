/*
 * Lets a parameter change drive both the inherited page update and, after it, the size of the base
 * component, and drops the component pointers when one of them is deleted.
 */
#include "jucecorvanelib/src/actions/ResizableTabbedGroupControlled.h"

namespace Corvane::JuceCorvaneLib
{

ResizableTabbedGroupControlled::ResizableTabbedGroupControlled(
    const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : TabbedGroupControlled(title, generator, paramId),
      ResizableTabbedGroupBase(static_cast<DeclarativeUI::ISmartComponentListener&>(*this))
{
}

void ResizableTabbedGroupControlled::UpdateViewFromModel(int paramId)
{
    TabbedGroupControlled::UpdateViewFromModel(paramId);
    if (!IsFollowing())
        return;
    const int page = GetParameterPage();
    if (GetPageCount() == 1)
    {
        // A one-page group is a toggle: on shows its control, off the off component.
        ResizeBaseToPage(page > 0 ? (GetPage(0).controls.empty() ? nullptr : GetPage(0).controls.front()) : mOff);
        return;
    }
    // A parameter page outside the group's pages leaves the base at its present size.
    if (page >= 0 && page < GetPageCount())
        ResizeBaseToPage(GetPage(page).controls.empty() ? nullptr : GetPage(page).controls.front());
}

void ResizableTabbedGroupControlled::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // Losing the base leaves the pages usable; losing another component drops the pages and the
    // remembered page.
    if (component == GetBaseComponent())
    {
        ForgetComponent(component);
        return;
    }
    ForgetPages();
    ForgetCurrentPage();
}

} // namespace Corvane::JuceCorvaneLib
