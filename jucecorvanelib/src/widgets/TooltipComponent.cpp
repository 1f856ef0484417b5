#include "jucecorvanelib/src/widgets/TooltipComponent.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ParamInfo;

namespace
{
constexpr int kGap = 5;
} // namespace

TooltipComponent::TooltipComponent(const std::string& name) : SmartComponent(name) {}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

void TooltipComponent::ShowMessage(const std::vector<ParamInfo>& lines)
{
    mLines = lines;
    if (lines.empty())
        return;
    const auto flagged = std::find_if(lines.begin(), lines.end(), [](const ParamInfo& l) { return l.flags != 0; });
    const ParamInfo& line = flagged != lines.end() ? *flagged : lines.front();
    SetText(line.text);
    repaint();
}

void TooltipComponent::UpdatePosition()
{
    juce::Component* parent = getParentComponent();
    if (parent == nullptr || anchor == nullptr)
        return;
    const juce::Rectangle<int> target = parent->getLocalArea(anchor->getParentComponent(), anchor->getBounds());
    const int w = getWidth();
    const int h = getHeight();
    if (popupPosition.x != INT_MAX || popupPosition.y != INT_MAX)
    {
        const juce::Point<int> p = parent->getLocalPoint(anchor, popupPosition);
        setTopLeftPosition(p.x, p.y - h / 2);
        return;
    }
    const int top = target.getCentreY() + static_cast<int>(offsetY) - h / 2;
    const int right = target.getRight() + kGap + static_cast<int>(offsetX);
    const bool left = onLeft || right + w > parent->getWidth();
    setTopLeftPosition(left ? target.getX() - kGap + static_cast<int>(offsetXLeft) - w : right, top);
}

} // namespace Corvane::JuceCorvaneLib
