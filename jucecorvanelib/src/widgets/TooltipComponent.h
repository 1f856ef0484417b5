#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <climits>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The message bar's popup: the lines about the hovered widget, placed
    beside it (its anchor). The bar owns it and decides when it is shown
    and where it is attached; its timer is the show delay, which only runs
    out. Plain text drawing for now: one line, the flagged one or the first.
    Message thread only. */
class TooltipComponent : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    explicit TooltipComponent(const std::string& name);
    ~TooltipComponent() override;

    /** Keeps the lines and shows the chosen one. */
    virtual void ShowMessage(const std::vector<DeclarativeUI::ParamInfo>& lines);
    /** Places the popup beside its anchor in its parent; nothing without a
        parent or an anchor. */
    virtual void UpdatePosition();

    void timerCallback() override { stopTimer(); }

    juce::Component* anchor = nullptr;
    /** In the anchor's coordinates; (INT_MAX, INT_MAX) when not set. */
    juce::Point<int> popupPosition{INT_MAX, INT_MAX};
    float offsetXLeft = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool onLeft = false;

    const std::vector<DeclarativeUI::ParamInfo>& GetLines() const { return mLines; }

private:
    std::vector<DeclarativeUI::ParamInfo> mLines;
};

} // namespace Corvane::JuceCorvaneLib
