#include "jucecorvanelib/src/widgets/TooltipComponent.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ParamInfo;

namespace
{
constexpr int kGap = 5;
constexpr float kLineHeightFactor = 1.5f;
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
    if (line.text == GetText() && getWidth() > 0)
        return;
    // One line of the text's font, wide enough for the text.
    const TextDrawable& text = GetTextDrawable();
    const int h = getHeight() > 0 ? getHeight()
                                  : static_cast<int>(std::ceil(kLineHeightFactor * text.GetInheritedFontSize()));
    const float textWidth = text.GetFont().getStringWidthFloat(juce::String(line.text));
    const int w = std::max(2 * h, static_cast<int>(std::ceil(0.7f * static_cast<float>(h) + textWidth))) + h / 3;
    setSize(w, h);
    SetText(line.text);
    UpdatePosition();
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
