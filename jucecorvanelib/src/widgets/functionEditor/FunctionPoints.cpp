/*
 * Edits a breakpoint function held as a vector sorted by x and keeps its marker and handle
 * components matching. New entries go through CreateEntry. After the vector changes, Relink has to
 * run before PlaceSegmentHandle, which reads the centre of nextPoint, and Renumber restores the
 * indices that MovePoint looks points up by. Entries may move in memory when the vector grows, but
 * component pointers handed to callers last until their entry is erased. DrawRange merges its
 * vertices through ApplyVertices, and EvaluateSegment supplies the curve shape on which handles
 * are placed.
 */
#include "jucecorvanelib/src/widgets/functionEditor/FunctionPoints.h"

#include "basictools/mapping/ValueFormatting.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kEqual = 0.000001f;
constexpr float kTensionScale = 1000.0f;

float UnitClampPoint(float v)
{
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

bool Near(float a, float b)
{
    return std::fabs(a - b) < kEqual;
}
} // namespace

void FunctionPoints::SetScreenProperty(float width, float height, float margin)
{
    ScreenProperty::SetScreenProperty(width, height, margin);
    // Snap reach is 1/64 of the drawable width and 1/24 of the height. With 16 columns that is a
    // quarter column on either side of a line; at 32 columns it covers half a column, so x snaps
    // everywhere.
    snapDistanceX = GetDrawableWidth() * 0.015625f;
    snapDistanceY = GetDrawableHeight() / 24.0f;
}

void FunctionPoints::SizeComponents(FunctionPoint& entry) const
{
    // Truncated to whole pixels: a handle of 30 at scale 1.25 becomes 37.
    const int p = static_cast<int>(static_cast<float>(pointSize) * scale);
    const int h = static_cast<int>(static_cast<float>(handleSize) * scale);
    entry.point->setSize(p, p);
    entry.segment->setSize(h, h);
}

// The returned reference holds only until the next insertion or removal, as the vector may
// reallocate. nextPoint is still null here and the unit position zero, so callers set the position
// and then call Relink.
FunctionPoint& FunctionPoints::CreateEntry(std::size_t at, std::uint32_t index, float cx, float cy,
                                           DraggablePoint::Owner* pointOwner, BendableSegment::Owner* segmentOwner)
{
    FunctionPoint entry;
    entry.point = std::make_unique<DraggablePoint>("Point", pointOwner, static_cast<int>(index),
                                                   static_cast<int>(cx), static_cast<int>(cy));
    entry.segment = std::make_unique<BendableSegment>("Segment", segmentOwner, static_cast<int>(index));
    entry.segment->showOnlyOnHover = true;
    entry.segment->repaint();
    entry.index = index;
    entry.owner = this;
    entry.curve = 0.5f;
    entry.tensionScale = kTensionScale;
    SizeComponents(entry);
    return *emplace(begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

void FunctionPoints::SetEntryTension(FunctionPoint& entry, float tension)
{
    // ClampTension lets NaN through, since both of its comparisons fail.
    if (std::isnan(tension))
        tension = 0.0f;
    entry.segment->SetTension(ClampTension(tension));
    const float t = ClampTension(entry.segment->GetTension());
    // Maps -1000..1000 to 0..1: tension 500 gives 1500 * 0.5 / 1000 = 0.75. The scale stays 1000
    // even when maxTension is lower.
    entry.curve = (kTensionScale + t) * 0.5f / kTensionScale;
}

void FunctionPoints::Renumber(std::size_t from)
{
    for (std::size_t i = from; i < size(); ++i)
        (*this)[i].SetIndex(static_cast<std::uint32_t>(i));
}

void FunctionPoints::Relink()
{
    const std::size_t n = size();
    // The modulo links the last entry back to the first; a lone entry links to itself.
    for (std::size_t i = 0; i < n; ++i)
        (*this)[i].nextPoint = (*this)[(i + 1) % n].point.get();
}

float FunctionPoints::PointCentreX(std::size_t i) const
{
    const auto& p = *(*this)[i].point;
    return static_cast<float>(p.getX()) + static_cast<float>(p.getWidth()) * 0.5f;
}

float FunctionPoints::PointCentreY(std::size_t i) const
{
    const auto& p = *(*this)[i].point;
    return static_cast<float>(p.getY()) + static_cast<float>(p.getHeight()) * 0.5f;
}

// Replaces the whole function. records holds count triples of x, y and curve and must already be
// sorted by x, since nothing here sorts them. Component pointers from before the call die with
// clear().
FunctionPoints::PairList FunctionPoints::BuildFromArray(std::uint32_t count, const float* records,
                                                        DraggablePoint::Owner* pointOwner,
                                                        BendableSegment::Owner* segmentOwner)
{
    clear();
    PairList created;
    created.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const float* r = records + 3 * i;
        auto& entry = CreateEntry(size(), i, 0.0f, 0.0f, pointOwner, segmentOwner);
        entry.SetNormalizedPosition(r[0], r[1]);
        // Inverse of the curve formula in SetEntryTension: 0.75 gives 0.5 * 1000 = 500.
        SetEntryTension(entry, (r[2] * 2.0f - 1.0f) * kTensionScale);
        // Puts the record's own value back, because SetEntryTension stored one derived from the
        // clamped tension.
        entry.curve = r[2];
        created.emplace_back(entry.point.get(), entry.segment.get());
    }
    Relink();
    PlaceAllSegmentHandles();
    UpdateWrapSegmentVisibility();
    return created;
}

FunctionPoints::Pair FunctionPoints::InsertPointAtScreen(float sx, float sy, DraggablePoint::Owner* pointOwner,
                                                         BendableSegment::Owner* segmentOwner, bool noSnap)
{
    const float m = screenMargin;
    // The upper bound is raised to at least m because std::clamp needs ordered bounds, which a
    // view narrower than two margins would not give.
    sx = std::clamp(sx, m, std::max(m, screenWidth - m));
    sy = std::clamp(sy, m, std::max(m, screenHeight - m));
    const auto snapped = Snap(sx, sy, noSnap);
    // A point dropped on an existing screenX goes after the points already there.
    const auto at = static_cast<std::size_t>(
        std::upper_bound(begin(), end(), snapped.x,
                         [](float v, const FunctionPoint& e) { return v < e.screenX; }) -
        begin());
    auto& entry = CreateEntry(at, static_cast<std::uint32_t>(at), snapped.x, snapped.y, pointOwner, segmentOwner);
    entry.SetScreenPosition(snapped.x, snapped.y);
    Pair pair{entry.point.get(), entry.segment.get()};
    Relink();
    // Starts one entry early: the predecessor's segment now ends at the new point, so its handle
    // has to move too.
    const std::size_t first = at > 0 ? at - 1 : 0;
    Renumber(first);
    for (std::size_t i = first; i < first + 2 && i < size(); ++i)
        PlaceSegmentHandle(static_cast<std::uint32_t>(i));
    UpdateWrapSegmentVisibility();
    return pair;
}

FunctionPoints::Pair FunctionPoints::InsertPoint(float x, float y, DraggablePoint::Owner* pointOwner,
                                                 BendableSegment::Owner* segmentOwner, float tension,
                                                 bool beforeEqualX)
{
    x = UnitClampPoint(x);
    y = UnitClampPoint(y);
    auto key = [](const FunctionPoint& e) { return e.x; };
    std::ptrdiff_t at;
    // Among points of equal x this decides the side of the vertical jump: the new point becomes
    // either the first or the last of them.
    if (beforeEqualX)
        at = std::lower_bound(begin(), end(), x, [&](const FunctionPoint& e, float v) { return key(e) < v; }) -
             begin();
    else
        at = std::upper_bound(begin(), end(), x, [&](float v, const FunctionPoint& e) { return v < key(e); }) -
             begin();
    const auto n = static_cast<std::size_t>(at);
    auto& entry = CreateEntry(n, static_cast<std::uint32_t>(n), 0.0f, 0.0f, pointOwner, segmentOwner);
    entry.SetNormalizedPosition(x, y);
    SetEntryTension(entry, tension);
    Pair pair{entry.point.get(), entry.segment.get()};
    Relink();
    const std::size_t first = n > 0 ? n - 1 : 0;
    Renumber(first);
    for (std::size_t i = first; i < first + 2 && i < size(); ++i)
        PlaceSegmentHandle(static_cast<std::uint32_t>(i));
    UpdateWrapSegmentVisibility();
    return pair;
}

void FunctionPoints::RemovePoint(std::uint32_t index)
{
    const std::size_t n = size();
    if (index >= n)
        return;
    // A non-periodic function keeps its two end points.
    if (!periodic && (index == 0 || index + 1 == n))
        return;
    erase(begin() + index);
    if (empty())
        return;
    // Until this runs the predecessor's nextPoint refers to the destroyed marker, which
    // PlaceSegmentHandle would read.
    Relink();
    Renumber(index + 1 == n ? 0 : index);
    const std::size_t c = size();
    // Refreshes the segments on both sides of the gap, wrapping at the ends: removing index 4 of 5
    // leaves c = 4 and places (4 + 3) % 4 = 3 and 4 % 4 = 0.
    PlaceSegmentHandle(static_cast<std::uint32_t>((index + c - 1) % c));
    PlaceSegmentHandle(static_cast<std::uint32_t>(index % c));
    UpdateWrapSegmentVisibility();
}

void FunctionPoints::MovePoint(const DraggablePoint& point, float sx, float sy, bool noSnap)
{
    // The marker's index is checked against the stored pointer, so a marker that is not the one
    // held there is ignored. A negative index converts to a huge value and fails the size test.
    const auto i = static_cast<std::size_t>(point.GetIndex());
    if (i >= size() || (*this)[i].point.get() != &point)
        return;
    // Snapping comes before the neighbour limits, so a grid line beyond a neighbour cannot carry
    // the point across it.
    const auto s = Snap(sx, sy, noSnap);
    const float m = screenMargin;
    const bool last = i + 1 == size();
    // The neighbours bound the move, which keeps the vector sorted without reordering. In a
    // non-periodic function both bounds of an end point fall on its own edge, so it moves only
    // vertically.
    float left = i == 0 ? m : (*this)[i - 1].screenX;
    if (last && !periodic)
        left = screenWidth - m;
    float right = last ? screenWidth - m : (*this)[i + 1].screenX;
    if (i == 0 && !periodic)
        right = m;
    const float y = std::clamp(s.y, m, std::max(m, screenHeight - m));
    const float x = s.x > right ? right : std::max(s.x, left);
    (*this)[i].SetScreenPosition(x, y);
    PlaceSegmentHandle(static_cast<std::uint32_t>(i == 0 ? size() - 1 : i - 1));
    PlaceSegmentHandle(static_cast<std::uint32_t>(i));
}

juce::Point<float> FunctionPoints::Snap(float sx, float sy, bool noSnap) const
{
    if (!snap || noSnap)
        return {sx, sy};
    const float m = screenMargin;
    const float dw = GetDrawableWidth();
    const float dh = GetDrawableHeight();
    float x = sx;
    float y = sy;
    // Each axis snaps on its own; a grid count of zero turns the axis off and also keeps the
    // division below defined.
    if (gridX > 0 && dw > 0.0f)
    {
        const float g = static_cast<float>(gridX);
        // Nearest grid line: with m = 10, dw = 800 and 16 columns, sx = 255 gives round(4.9) = 5
        // and 5 * 50 + 10 = 260. That is 5 pixels away, within the reach of 800 / 64 = 12.5, so
        // 260 is taken.
        const float snapped = std::round((sx - m) * g / dw) * dw / g + m;
        if (std::fabs(snapped - sx) <= snapDistanceX)
            x = snapped;
    }
    if (gridY > 0 && dh > 0.0f)
    {
        const float g = static_cast<float>(gridY);
        const float snapped = std::round((sy - m) * g / dh) * dh / g + m;
        if (std::fabs(snapped - sy) <= snapDistanceY)
            y = snapped;
    }
    return {x, y};
}

// Puts the handle on the curve midway in x between the segment's ends. The far end is read from
// the next marker's centre, so that marker must be positioned and linked first.
void FunctionPoints::PlaceSegmentHandle(std::uint32_t index)
{
    if (index >= size())
        return;
    auto& entry = (*this)[index];
    const float m = screenMargin;
    const float x0 = entry.screenX;
    const float y0 = entry.screenY;
    const bool last = index + 1 == size();
    float x1 = 0.0f;
    float y1 = 0.0f;
    if (entry.nextPoint != nullptr)
    {
        const auto& np = *entry.nextPoint;
        x1 = static_cast<float>(np.getX()) + static_cast<float>(np.getWidth()) * 0.5f;
        y1 = static_cast<float>(np.getY()) + static_cast<float>(np.getHeight()) * 0.5f;
    }
    // The wrap segment ends at the first point moved one period to the right: with width 820,
    // margin 10 and the first point at 110, x1 = 800 + 110 = 910.
    if (last)
        x1 = screenWidth - 2.0f * m + (*this)[0].screenX;
    const float b = ClampTension(entry.GetTension());
    // On a vertical jump EvaluateSegment would return y0, so the middle height is taken directly.
    const float hy = x0 == x1 ? (y0 + y1) * 0.5f : EvaluateSegment(x0, y0, x1, y1, (x0 + x1) * 0.5f, b);
    float hx;
    if (x0 <= m + 1.0f && x1 <= m + 1.0f)
        hx = m;
    else
    {
        // A midpoint outside the drawable area moves by one period back into view. With x1 = 910
        // and the last point at 760 the middle is 835, past the edge at 810, so the handle goes to
        // 835 + 20 - 820 = 35.
        hx = (x0 + x1) * 0.5f;
        if (hx < m)
            hx += GetDrawableWidth();
        else if (hx > std::ceil(screenWidth - m))
            hx += 2.0f * m - screenWidth;
    }
    const float h = static_cast<float>(handleSize) * scale;
    entry.segment->setTopLeftPosition(static_cast<int>(hx - h * 0.5f), static_cast<int>(hy - h * 0.5f));
    entry.segment->repaint();
}

void FunctionPoints::PlaceAllSegmentHandles()
{
    for (std::size_t i = 0; i < size(); ++i)
        PlaceSegmentHandle(static_cast<std::uint32_t>(i));
}

void FunctionPoints::UpdateWrapSegmentVisibility()
{
    if (empty())
        return;
    if (periodic && size() >= 2)
    {
        // The last handle belongs to the wrap segment. The one before it may have been hidden
        // while its entry was the last, so it is shown again.
        back().segment->setVisible(true);
        (*this)[size() - 2].segment->setVisible(true);
    }
    else
        back().segment->setVisible(false);
}

FunctionPoints::PairList FunctionPoints::Duplicate(DraggablePoint::Owner* pointOwner,
                                                   BendableSegment::Owner* segmentOwner)
{
    PairList created;
    if (empty())
        return created;
    for (auto& e : *this)
        e.SetNormalizedPosition(e.x * 0.5f, e.y);
    const std::size_t n = size();
    const float a = back().x;
    for (std::size_t i = 0; i < n; ++i)
    {
        PlaceSegmentHandle(static_cast<std::uint32_t>(i));
        const auto& e = (*this)[i];
        // InsertPoint may reallocate, so e must not be read after this call; the arguments are
        // floats taken beforehand. std::max keeps a copy from sorting in among the originals,
        // whose indices 0 to n - 1 the loop relies on.
        created.push_back(
            InsertPoint(std::max(e.x + 0.5f, a), e.y, pointOwner, segmentOwner, e.GetTension(), false));
    }
    PlaceSegmentHandle(static_cast<std::uint32_t>(size() - 1));
    UpdateWrapSegmentVisibility();
    return created;
}

int FunctionPoints::Shift(bool left)
{
    if (empty() || !periodic)
        return 0;
    // One grid column from gridX 4 up; below that the step is 1/6 for 3 and 1/4 for the rest.
    const float d = gridX >= 4 ? static_cast<float>(gridX) : (gridX == 3 ? 6.0f : 4.0f);
    const float step = (left ? -1.0f : 1.0f) / d;
    int wraps = 0;
    std::vector<bool> wasPastEnd(size());
    for (std::size_t i = 0; i < size(); ++i)
    {
        auto& e = (*this)[i];
        // Recorded before the move, for the tie rule in the sort.
        wasPastEnd[i] = e.x >= 1.0f;
        float x = e.x + step;
        // A point landing exactly on 1 stays at the period's end instead of wrapping to 0.
        if (x > 1.0f)
        {
            x -= 1.0f;
            ++wraps;
        }
        else if (!(x >= 0.0f))
        {
            // The negated test catches NaN as well; left in, it would break the strict ordering
            // std::stable_sort requires.
            x = std::isnan(x) ? 1.0f : x + 1.0f;
            --wraps;
        }
        e.SetNormalizedPosition(x, e.y);
    }
    std::vector<std::size_t> order(size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const float xa = (*this)[a].x;
        const float xb = (*this)[b].x;
        if (xa != xb)
            return xa < xb;
        // Points at 0 and 1 land on the same x: a step of 0.25 to the right takes both to 0.25.
        // The one from 1 closed the old period, so it goes first and the jump keeps its direction.
        return wasPastEnd[a] && !wasPastEnd[b];
    });
    std::vector<FunctionPoint> sorted;
    sorted.reserve(size());
    for (auto i : order)
        sorted.push_back(std::move((*this)[i]));
    // Assigns the vector base alone, so the screen size and editor settings stay as they are.
    static_cast<std::vector<FunctionPoint>&>(*this) = std::move(sorted);
    Renumber(0);
    Relink();
    PlaceAllSegmentHandles();
    return wraps;
}

void FunctionPoints::MirrorHorizontal()
{
    if (empty())
        return;
    for (auto& e : *this)
        e.SetNormalizedPosition(1.0f - e.x, e.y);
    // 1 - x turns ascending order into descending, so reversing sorts the entries again.
    std::reverse(begin(), end());
    Renumber(0);
    Relink();
    const std::size_t n = size();
    const float a = front().GetTension();
    // Tension belongs to the segment starting at an entry, and each segment now starts at its
    // former end, so values move one entry down and change sign. Tensions 100, 200, 300 are
    // reversed to 300, 200, 100 and end as -200, -100, -300; the wrap segment's value was saved in
    // a before being overwritten.
    for (std::size_t k = 0; k + 1 < n; ++k)
        SetEntryTension((*this)[k], -(*this)[k + 1].GetTension());
    SetEntryTension(back(), -a);
    PlaceAllSegmentHandles();
    // This entry was last before the reversal, so its handle may have been hidden.
    front().segment->setVisible(true);
    UpdateWrapSegmentVisibility();
}

// Stamps a step, rise or fall from x0 to x1 with a jump at each end. Points strictly inside the
// range are left in place when the function has two or more points. The result lists only inserted
// pairs, not points that were reused.
FunctionPoints::PairList FunctionPoints::DrawRange(float x0, float x1, float level, int shape,
                                                   DraggablePoint::Owner* pointOwner,
                                                   BendableSegment::Owner* segmentOwner)
{
    PairList created;
    const float startLevel = shape == kRise ? 0.0f : level;
    const float endLevel = shape == kFall ? 0.0f : level;
    if (size() <= 1)
    {
        const float e = empty() ? 0.0f : front().y;
        clear();
        // Each insert lands after points of equal x, so the call order sets the direction of the
        // jumps. An empty function with kRise, 0.25 to 0.5 and level 0.8 gives (0.25, 0), (0.25,
        // 0), (0.5, 0.8), (0.5, 0).
        created.push_back(InsertPoint(x0, e, pointOwner, segmentOwner, 0.0f, false));
        created.push_back(InsertPoint(x0, startLevel, pointOwner, segmentOwner, 0.0f, false));
        created.push_back(InsertPoint(x1, endLevel, pointOwner, segmentOwner, 0.0f, false));
        created.push_back(InsertPoint(x1, e, pointOwner, segmentOwner, 0.0f, false));
        return created;
    }
    // Straight-line value of the current function; missing neighbours wrap.
    auto valueAt = [this](float x, bool atStart) {
        const auto right = std::upper_bound(begin(), end(), x, [](float v, const FunctionPoint& e) { return v < e.x; });
        float lx, ly, rx, ry;
        if (right == begin())
        {
            lx = back().x - 1.0f;
            ly = back().y;
        }
        else
        {
            lx = (right - 1)->x;
            ly = (right - 1)->y;
        }
        if (right == end())
        {
            rx = front().x + 1.0f;
            ry = front().y;
        }
        else
        {
            rx = right->x;
            ry = right->y;
        }
        // Happens at x = 1 with points at 0 and 1: a start takes the last point's value, an end
        // the first point's value from the next period.
        if (lx == rx)
            return atStart ? ly : ry;
        return ly + (ry - ly) * (x - lx) / (rx - lx);
    };
    std::vector<Vertex> list;
    auto add = [&list](Vertex v) {
        for (const auto& o : list)
            if (Near(o.x, v.x) && Near(o.y, v.y))
                return;
        list.push_back(v);
    };
    // Current values precede the levels so that the levels end up on the inner side of each jump.
    // A line from (0, 0) to (1, 1) stamped with level 1 from 0.25 to 0.5 becomes (0, 0), (0.25,
    // 0.25), (0.25, 1), (0.5, 1), (0.5, 0.5), (1, 1).
    add({x0, valueAt(x0, true), false});
    add({x1, valueAt(x1, false), true});
    add({x0, startLevel, false});
    add({x1, endLevel, true});
    ApplyVertices(list, created, pointOwner, segmentOwner);
    return created;
}

void FunctionPoints::ApplyVertices(const std::vector<Vertex>& list, PairList& created,
                                   DraggablePoint::Owner* pointOwner, BendableSegment::Owner* segmentOwner)
{
    for (const auto& r : list)
    {
        if (!r.inner)
        {
            // Start of the stretch: finds the last point at r.x or before it, with kEqual
            // absorbing rounding.
            const auto after =
                std::upper_bound(begin(), end(), r.x + kEqual, [](float v, const FunctionPoint& e) { return v < e.x; });
            if (after != begin())
            {
                const auto q = static_cast<std::size_t>(after - begin()) - 1;
                auto& e = (*this)[q];
                if (q == 0)
                {
                    if (Near(e.x, r.x) && Near(e.y, r.y))
                        continue;
                }
                else if (Near((*this)[q - 1].x, r.x) && Near(e.x, r.x))
                {
                    // Two points already form a jump here. The later one faces the stretch, so it
                    // takes the new level instead of a third point being added.
                    e.SetNormalizedPosition(e.x, r.y);
                    PlaceSegmentHandle(static_cast<std::uint32_t>(q - 1));
                    PlaceSegmentHandle(static_cast<std::uint32_t>(q));
                    continue;
                }
            }
            created.push_back(InsertPoint(r.x, r.y, pointOwner, segmentOwner, 0.0f, false));
        }
        else
        {
            // End of the stretch, mirrored: the first point at r.x faces the stretch, so it is the
            // one adjusted, and a new point goes in front of its equals.
            const auto found =
                std::lower_bound(begin(), end(), r.x - kEqual, [](const FunctionPoint& e, float v) { return e.x < v; });
            if (found != end())
            {
                const auto p = static_cast<std::size_t>(found - begin());
                auto& e = (*this)[p];
                if (p + 1 == size())
                {
                    if (Near(e.x, r.x) && Near(e.y, r.y))
                        continue;
                }
                else if (Near(e.x, r.x) && Near((*this)[p + 1].x, r.x))
                {
                    e.SetNormalizedPosition(e.x, r.y);
                    PlaceSegmentHandle(static_cast<std::uint32_t>(p == 0 ? size() - 1 : p - 1));
                    PlaceSegmentHandle(static_cast<std::uint32_t>(p));
                    continue;
                }
            }
            created.push_back(InsertPoint(r.x, r.y, pointOwner, segmentOwner, 0.0f, true));
        }
    }
}

// Re-levels existing points without inserting: the last one at or before x0, unless it is the
// first entry, and the first one at or after x1. kRise leaves the start alone and kFall the end,
// matching the zero ends DrawRange gives those shapes.
void FunctionPoints::SetRangeLevel(float x0, float x1, float level, int shape)
{
    std::vector<std::size_t> changed;
    if (shape == kStep || shape == kFall)
    {
        const auto after =
            std::upper_bound(begin(), end(), x0, [](float v, const FunctionPoint& e) { return v < e.x; });
        if (after != begin() && after - 1 != begin())
        {
            auto& e = *(after - 1);
            e.SetNormalizedPosition(e.x, level);
            changed.push_back(static_cast<std::size_t>(after - 1 - begin()));
        }
    }
    if (shape == kStep || shape == kRise)
    {
        const auto found =
            std::lower_bound(begin(), end(), x1, [](const FunctionPoint& e, float v) { return e.x < v; });
        if (found != end())
        {
            found->SetNormalizedPosition(found->x, level);
            changed.push_back(static_cast<std::size_t>(found - begin()));
        }
    }
    for (auto i : changed)
    {
        // Moving a point bends both the segment that arrives at it and the one that leaves it.
        PlaceSegmentHandle(static_cast<std::uint32_t>(i == 0 ? size() - 1 : i - 1));
        PlaceSegmentHandle(static_cast<std::uint32_t>(i));
    }
}

float FunctionPoints::EvaluateSegment(float x0, float y0, float x1, float y1, float x, float tension) const
{
    if (x0 == x1)
        return y0;
    if (!tensionMode)
        return WrapperLib::InterpolateCurvedSegment(x0, y0, x1, y1, x, tension);
    // Keeps the divisions below defined when maxTension is zero or negative.
    const float M = maxTension > 0.0f ? maxTension : 1.0f;
    const float K = 1.0f / (std::exp(1.5f) - 1.0f);
    const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
    float g;
    if (tension >= 0.0f)
    {
        // The exponent p grows from 1 at zero tension to M + 1 at full tension, so zero tension is
        // still a half-cosine ease, not a line. With M = 1, tension 1 and t = 0.5, p = 2 and g is
        // about 0.15.
        const float p = (std::exp(1.5f * tension / M) - 1.0f) * M * K + 1.0f;
        g = (1.0f - std::cos(juce::MathConstants<float>::pi * std::pow(t, p))) * 0.5f;
    }
    else
    {
        // Point reflection of the positive case: tension -1 in the same example gives about 0.85.
        // MirrorHorizontal relies on this when it negates tensions.
        const float p = (std::exp(-1.5f * tension / M) - 1.0f) * M * K + 1.0f;
        g = (1.0f + std::cos(juce::MathConstants<float>::pi * std::pow(1.0f - t, p))) * 0.5f;
    }
    return (1.0f - g) * y0 + g * y1;
}

} // namespace Corvane::JuceCorvaneLib
