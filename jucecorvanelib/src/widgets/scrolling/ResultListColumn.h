#pragma once

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class Button;
namespace DeclarativeUI
{
class SmartComponent;
}

/** One column of a result list or of its header; the header alone uses the
    buttons, the header component and the direction. */
struct ResultListColumn
{
    Button* sortButton = nullptr;
    Button* selectButton = nullptr;
    DeclarativeUI::SmartComponent* headerComponent = nullptr;
    bool direction = true;
    int titleIndex = 0;
    std::string title;
    std::vector<std::string> titles;
    float widthFraction = 0.5f;
    float marginFraction = 0.0f;
    int justification = 33;
    int width = 0;
    int x = 0;
    int textX = 0;
    int textWidth = 0;

    /** Makes the first title current when there is one. */
    void SetTitles(std::vector<std::string> newTitles)
    {
        titles = std::move(newTitles);
        if (titles.empty())
            return;
        titleIndex = 0;
        title = titles.front();
    }
};

/** Lays the columns out left to right from startX over the available width;
    the list and its header share this rule so their columns line up. */
inline void LayoutResultListColumns(std::vector<ResultListColumn>& columns, int available, int startX)
{
    int x = startX;
    for (ResultListColumn& column : columns)
    {
        column.width = static_cast<int>(static_cast<float>(available) * column.widthFraction);
        const int margin = static_cast<int>(static_cast<float>(available) * column.marginFraction);
        column.x = x;
        column.textX = x + margin;
        column.textWidth = column.width - margin;
        x += column.width;
    }
}

} // namespace Corvane::JuceCorvaneLib
