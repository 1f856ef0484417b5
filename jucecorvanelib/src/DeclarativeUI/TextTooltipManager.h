#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TooltipManager.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Shows the tooltip text of the hovered component in a display component:
    a tooltip bubble or the message bar. Message thread only. */
class TextTooltipManager : public TooltipManager<SmartComponent>
{
public:
    using TooltipManager<SmartComponent>::TooltipManager;

    void Display(SmartComponent* source) override
    {
        if (auto* display = dynamic_cast<SmartComponent*>(GetDisplay()); display != nullptr && source != nullptr)
        {
            display->SetText(source->GetTooltipSettings().text);
            display->setVisible(true);
        }
    }

    void HideTooltip() override
    {
        stopTimer();
        if (auto* display = dynamic_cast<SmartComponent*>(GetDisplay()))
            display->SetText({});
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
