/*
 * Turns highlighted rectangles into the shapes an overlay draws: a mask with openings, a rounded
 * outline, and a band along that outline. Focus rectangles feed two independent paths. One
 * subtracts them from the overlay area; the other groups near rectangles, traces each group's
 * union on a grid of their edges, then rounds and flattens the corners into polylines of the kind
 * BandStrip takes. No state is kept between calls, so the caller carries each result to the next
 * step.
 */
#include "jucecorvanelib/src/Tutorials/TutoFocusGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>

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
    // Moving the near edge in by dx also takes dx off the width, so the far edge stays put: x = -3
    // gives dx = 7, a left edge at 4 and a width 7 smaller.
    const int dx = x <= kMargin ? kMargin - x : 0;
    const int dy = y <= kMargin ? kMargin - y : 0;
    // For a rectangle as wide as a 100-pixel overlay, x = 0 gives dx = 4, and 0 + 100 - 4 = 96
    // meets the limit 100 - 4. So right = 4, and the result runs from 4 to 96, 92 wide.
    const int right = x + w - dx >= overlayWidth - kMargin ? kMargin : 0;
    const int bottom = y + h - dy >= overlayHeight - kMargin ? kMargin : 0;
    focus.emplace_back(x + dx, y + dy, w - dx - right, h - dy - bottom);
}

std::vector<juce::Rectangle<int>> MaskRectangles(int overlayWidth, int overlayHeight,
                                                 const std::vector<juce::Rectangle<int>>& focus,
                                                 const std::vector<juce::Rectangle<int>>& holes)
{
    // The list keeps its pieces free of overlap, so a translucent mask drawn from them darkens no
    // pixel twice. An overlay without area leaves the list empty, and subtracting from it is
    // harmless.
    juce::RectangleList<int> mask;
    if (overlayWidth > 0 && overlayHeight > 0)
        mask.add(0, 0, overlayWidth, overlayHeight);
    for (const auto& rectangle : focus)
        mask.subtract(rectangle);
    for (const auto& rectangle : holes)
        mask.subtract(rectangle);
    return {mask.begin(), mask.end()};
}

namespace
{
/** The boundary of the union of the rectangles, one closed sub-path per
    loop, clockwise on screen and starting up the left edge. The union is
    cut into the cells of the rectangles' distinct edges; every edge between
    a covered and an uncovered cell is a directed boundary edge. */
void AddUnionOutline(const std::vector<juce::Rectangle<int>>& group, juce::Path& path)
{
    std::vector<int> xs;
    std::vector<int> ys;
    for (const auto& r : group)
    {
        xs.push_back(r.getX());
        xs.push_back(r.getRight());
        ys.push_back(r.getY());
        ys.push_back(r.getBottom());
    }
    // Sorting and removing duplicates makes a small uneven grid whose size depends on the number
    // of rectangles, not on pixels. Two 10 x 10 squares at (0, 0) and (5, 5) give the edges 0, 5,
    // 10, 15 on both axes: 3 x 3 cells, of which 7 are covered.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const int columns = static_cast<int>(xs.size()) - 1;
    const int rows = static_cast<int>(ys.size()) - 1;
    std::vector<char> covered(static_cast<std::size_t>(columns * rows), 0);
    // Finds an exact match, because each value looked up was put in the list above. The index of a
    // right or bottom edge is one past the last covered cell, hence the < in the loops below.
    const auto indexOf = [](const std::vector<int>& values, int v) {
        return static_cast<int>(std::lower_bound(values.begin(), values.end(), v) - values.begin());
    };
    for (const auto& r : group)
        for (int row = indexOf(ys, r.getY()); row < indexOf(ys, r.getBottom()); ++row)
            for (int column = indexOf(xs, r.getX()); column < indexOf(xs, r.getRight()); ++column)
                covered[static_cast<std::size_t>(row * columns + column)] = 1;
    // Cells beyond the grid count as uncovered, so the outermost cells get their boundary edges
    // without a special case.
    const auto filled = [&](int column, int row) {
        return column >= 0 && row >= 0 && column < columns && row < rows &&
               covered[static_cast<std::size_t>(row * columns + column)] != 0;
    };

    // Edges on the grid's vertices (column, row), keyed by their start.
    struct Edge
    {
        int fromColumn, fromRow, toColumn, toRow;
        bool used = false;
    };
    std::vector<Edge> edges;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            if (!filled(column, row))
                continue;
            // The four edges run right, down, left and up, clockwise around the cell with y down.
            // Between two covered cells neither adds an edge, so inner borders vanish. Around a
            // hole in the union the same rule gives a counter-clockwise loop.
            if (!filled(column, row - 1))
                edges.push_back({column, row, column + 1, row});
            if (!filled(column + 1, row))
                edges.push_back({column + 1, row, column + 1, row + 1});
            if (!filled(column, row + 1))
                edges.push_back({column + 1, row + 1, column, row + 1});
            if (!filled(column - 1, row))
                edges.push_back({column, row + 1, column, row});
        }
    // A vertex where two covered cells meet only diagonally starts two edges, so each key holds a
    // list.
    std::map<std::pair<int, int>, std::vector<std::size_t>> starts;
    for (std::size_t i = 0; i < edges.size(); ++i)
        starts[{edges[i].fromColumn, edges[i].fromRow}].push_back(i);

    // Loops start with an upward left edge at the lowest left corner.
    std::vector<std::size_t> order(edges.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indices are sorted instead of the edges themselves, because starts already refers to edges
    // by position.
    std::sort(order.begin(), order.end(), [&edges](std::size_t a, std::size_t b) {
        const bool upA = edges[a].toRow < edges[a].fromRow;
        const bool upB = edges[b].toRow < edges[b].fromRow;
        if (upA != upB)
            return upA;
        if (edges[a].fromColumn != edges[b].fromColumn)
            return edges[a].fromColumn < edges[b].fromColumn;
        return edges[a].fromRow > edges[b].fromRow;
    });
    for (std::size_t first : order)
    {
        if (edges[first].used)
            continue;
        std::vector<juce::Point<int>> corners;
        std::size_t current = first;
        // No edge has direction (0, 0), so the first edge always records its start as a corner.
        int previousDx = 0;
        int previousDy = 0;
        while (!edges[current].used)
        {
            Edge& edge = edges[current];
            edge.used = true;
            const int dx = edge.toColumn - edge.fromColumn;
            const int dy = edge.toRow - edge.fromRow;
            // Straight runs across several cells collapse into one line. A rectangle at (10, 20),
            // 30 wide and 40 high, gives (10, 60), (10, 20), (40, 20), (40, 60).
            if (dx != previousDx || dy != previousDy)
                corners.emplace_back(xs[static_cast<std::size_t>(edge.fromColumn)],
                                     ys[static_cast<std::size_t>(edge.fromRow)]);
            previousDx = dx;
            previousDy = dy;
            const auto& candidates = starts[{edge.toColumn, edge.toRow}];
            std::size_t next = current;
            // Where two loops meet at a corner, turning right keeps each loop apart.
            for (std::size_t candidate : candidates)
            {
                if (edges[candidate].used)
                    continue;
                const int cdx = edges[candidate].toColumn - edges[candidate].fromColumn;
                const int cdy = edges[candidate].toRow - edges[candidate].fromRow;
                next = candidate;
                // With y down, a right turn maps (dx, dy) to (-dy, dx): moving right (1, 0)
                // becomes moving down (0, 1). Without such a candidate, the last unused one is
                // taken.
                if (cdx == -dy && cdy == dx)
                    break;
            }
            // No unused edge leaves this vertex, so the loop is closed.
            if (next == current)
                break;
            current = next;
        }
        if (corners.size() < 3)
            continue;
        path.startNewSubPath(corners[0].toFloat());
        for (std::size_t i = 1; i < corners.size(); ++i)
            path.lineTo(corners[i].toFloat());
        path.closeSubPath();
    }
}
} // namespace

juce::Path RectanglesToOutline(const std::vector<juce::Rectangle<int>>& rectangles)
{
    std::vector<std::vector<juce::Rectangle<int>>> groups;
    for (const auto& rectangle : rectangles)
    {
        if (rectangle.isEmpty())
            continue;
        // Widening both sides joins rectangles up to one pixel apart: a right edge at 10 and a
        // left edge at 11 overlap once widened, 10 and 12 do not. The group stores the original
        // rectangle, so the outline keeps its true edges.
        const auto widened = rectangle.expanded(1);
        auto group = std::find_if(groups.begin(), groups.end(), [&widened](const auto& members) {
            return std::any_of(members.begin(), members.end(),
                               [&widened](const auto& member) { return member.expanded(1).intersects(widened); });
        });
        if (group == groups.end())
            groups.push_back({rectangle});
        else
            group->push_back(rectangle);
    }
    juce::Path outline;
    for (const auto& group : groups)
        AddUnionOutline(group, outline);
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
    // Sums twice the signed area; only its sign matters.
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
    // One step past the last vertex repeats the first pair, which closes the strip; hence 2 * (n +
    // 1) points.
    for (std::size_t k = 0; k <= n; ++k)
    {
        const std::size_t i = k % n;
        const auto previous = points[(i + n - 1) % n];
        const auto current = points[i];
        const auto next = points[(i + 1) % n];
        auto normalOf = [side](juce::Point<float> from, juce::Point<float> to) {
            const auto d = to - from;
            const float length = std::hypot(d.x, d.y);
            // Repeated points give a zero normal, leaving the bisector to the other edge.
            if (length <= 0.0f)
                return juce::Point<float>();
            return juce::Point<float>(-d.y / length, d.x / length) * side;
        };
        auto bisector = normalOf(previous, current) + normalOf(current, next);
        const float length = std::hypot(bisector.x, bisector.y);
        // Normalising puts the outer point exactly kBandWidth from the vertex: at a corner with
        // normals (0, -1) and (1, 0) the offset is about (2.12, -2.12). Opposite normals cancel
        // where the line doubles back, and the incoming edge's normal is used instead.
        bisector = length > 0.0f ? bisector / length : normalOf(previous, current);
        strip.push_back(current);
        strip.push_back(current + bisector * kBandWidth);
    }
    return strip;
}

juce::Colour BadgeTextColour(juce::Colour highlight)
{
    // Brightness is the largest colour channel, not perceived lightness, so pure blue also gets
    // black text. A top channel of 230 gives 0.902 and black, 229 gives 0.898 and white.
    return highlight.getBrightness() > 0.9f ? juce::Colours::black : juce::Colours::white;
}

} // namespace Corvane::JuceCorvaneLib::TutoFocusGeometry
