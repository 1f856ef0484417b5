#pragma once

#include "jucecorvanelib/src/widgets/TooltipManager.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Shows the "tooltip" text of the hovered widget in the help bubble or the
    message bar; with the bar's text popup on, also in its description popup
    after the widget's delay. Message thread only. */
class TextTooltipManager : public DeclarativeUI::TooltipManager<DeclarativeUI::SmartComponent>
{
public:
    using TooltipManager::TooltipManager;

    void Display(DeclarativeUI::SmartComponent* widget) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* widget, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

private:
    std::vector<DeclarativeUI::ParamInfo> mRecords;
};

} // namespace Corvane::JuceCorvaneLib
