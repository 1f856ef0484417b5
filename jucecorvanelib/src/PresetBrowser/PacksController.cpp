/*
 * Builds the SQL that lists the banks and hands the resulting names to the views. RefreshViews
 * fills every registered view and then the extra one, which alone goes empty when "Factory" is the
 * only bank.
 */
#include "jucecorvanelib/src/PresetBrowser/PacksController.h"

#include "jucecorvanelib/src/PresetBrowser/IFilterListView.h"

namespace Corvane::JuceCorvaneLib
{

SqlFragment PacksController::BuildListQuery(const std::string& joins, const SqlFragment& conditions,
                                            const std::string& alias, const SqlFragment& extraSelect,
                                            const std::string& prefix) const
{
    SqlFragment query;
    // The comparison with "Factory" yields 0 for other banks and 1 for that one, so ascending
    // order puts it last.
    query.text = prefix + "SELECT DISTINCT p.name AS packname " + extraSelect.text + " FROM Preset_Id pi " + joins +
                 conditions.text + " ORDER BY packname = '" + kFactoryBank + "' ASC, LOWER(" + alias +
                 ".factory) DESC, LOWER(p.name) ASC";
    // Values bind by position: those of the extra select come first because its text precedes the
    // conditions in the query.
    query.values = extraSelect.values;
    query.values.insert(query.values.end(), conditions.values.begin(), conditions.values.end());
    return query;
}

void PacksController::RefreshViews()
{
    for (IFilterListView* view : views)
    {
        if (view == nullptr)
            continue;
        view->Fill(items);
        view->UpdateListenersColor();
    }
    FillExtraView();
}

void PacksController::SetExtraView(IFilterListView* view)
{
    extraView = view;
    FillExtraView();
}

void PacksController::FillExtraView() const
{
    if (extraView == nullptr)
        return;
    if (items.size() == 1 && items.front() == kFactoryBank)
        extraView->Fill({});
    else
        extraView->Fill(items);
}

} // namespace Corvane::JuceCorvaneLib
