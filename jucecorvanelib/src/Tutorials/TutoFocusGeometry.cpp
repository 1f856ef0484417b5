#include "jucecorvanelib/src/Tutorials/TutoFocusGeometry.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::TutoFocusGeometry
{

void ClampFocusRectangle(juce::Rectangle<int> rectangle, int overlayWidth, int overlayHeight,
                         std::vector<juce::Rectangle<int>>& focus)
{
    const int x = rectangle.getX();
    const int y = rectangle.getY();
    const int w = rectangle.getWidth();
    const int h = rectangle.getHeight();
    if (w <= 0 || h <= 0)
        return;
    const int dx = x <= kMargin ? kMargin - x : 0;
    const int dy = y <= kMargin ? kMargin - y : 0;
    const int right = x + w - dx >= overlayWidth - kMargin ? kMargin : 0;
    const int bottom = y + h - dy >= overlayHeight - kMargin ? kMargin : 0;
    focus.emplace_back(x + dx, y + dy, w - dx - right, h - dy - bottom);
}

std::vector<juce::Rectangle<int>> MaskRectangles(int overlayWidth, int overlayHeight,
                                                 const std::vector<juce::Rectangle<int>>& focus,
                                                 const std::vector<juce::Rectangle<int>>& holes)
{
    juce::RectangleList<int> mask;
    if (overlayWidth > 0 && overlayHeight > 0)
        mask.add(0, 0, overlayWidth, overlayHeight);
    for (const auto& rectangle : focus)
        mask.subtract(rectangle);
    for (const auto& rectangle : holes)
        mask.subtract(rectangle);
    return {mask.begin(), mask.end()};
}

juce::Path RectanglesToOutline(const std::vector<juce::Rectangle<int>>& rectangles)
{
    std::vector<juce::RectangleList<int>> groups;
    for (const auto& rectangle : rectangles)
    {
        if (rectangle.isEmpty())
            continue;
        const auto widened = rectangle.expanded(1);
        bool joined = false;
        for (auto& group : groups)
        {
            for (const auto& member : group)
                if (member.expanded(1).intersects(widened))
                {
                    joined = true;
                    break;
                }
            if (joined)
            {
                group.add(rectangle);
                break;
            }
        }
        if (!joined)
            groups.emplace_back(rectangle);
    }
    juce::Path outline;
    for (auto& group : groups)
    {
        group.consolidate();
        outline.addPath(group.toPath());
    }
    return outline;
}

PolylineList RoundedOutlinePolylines(const std::vector<juce::Rectangle<int>>& rectangles)
{
    PolylineList polylines;
    FlattenPathToPolylines(RectanglesToOutline(rectangles).createPathWithRoundedCorners(kCornerRadius), polylines);
    return polylines;
}

Polyline BandStrip(const Polyline& outline)
{
    Polyline points = outline;
    // A closed polyline repeats its start at the end: the joint is one vertex.
    if (points.size() > 1 && points.front().getDistanceFrom(points.back()) < 1.0e-4f)
        points.pop_back();
    Polyline strip;
    const std::size_t n = points.size();
    if (n < 3)
        return strip;
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    // Outwards is to the left of the direction of travel on a clockwise
    // screen outline (positive area with y down), to the right otherwise.
    const float side = area > 0.0 ? -1.0f : 1.0f;
    strip.reserve(2 * (n + 1));
    for (std::size_t k = 0; k <= n; ++k)
    {
        const std::size_t i = k % n;
        const auto previous = points[(i + n - 1) % n];
        const auto current = points[i];
        const auto next = points[(i + 1) % n];
        auto normalOf = [side](juce::Point<float> from, juce::Point<float> to) {
            const auto d = to - from;
            const float length = std::hypot(d.x, d.y);
            if (length <= 0.0f)
                return juce::Point<float>();
            return juce::Point<float>(-d.y / length, d.x / length) * side;
        };
        auto bisector = normalOf(previous, current) + normalOf(current, next);
        const float length = std::hypot(bisector.x, bisector.y);
        bisector = length > 0.0f ? bisector / length : normalOf(previous, current);
        strip.push_back(current);
        strip.push_back(current + bisector * kBandWidth);
    }
    return strip;
}

juce::Colour BadgeTextColour(juce::Colour highlight)
{
    return highlight.getBrightness() > 0.9f ? juce::Colours::black : juce::Colours::white;
}

} // namespace Corvane::JuceCorvaneLib::TutoFocusGeometry
