/*
 * Turns paths, arcs, Bézier curves and ellipses into point lists, and point lists into band
 * vertices or flat float arrays. The functions keep no shared state and hand results on through
 * their return value or an output parameter. Path and arc points are appended to what the caller
 * passes in, whereas the Bézier, band and float array functions replace the old contents. A
 * separate planner splits long curves into overlapping runs of points.
 */
#include "jucecorvanelib/src/widgets/GLGeometry.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kChunkPoints = 64;
/** Joints whose directions' dot product is below this turn back by more
    than about 139 degrees and get a bevel. */
constexpr float kBevelLimit = -0.75f;

// A zero vector comes back unchanged instead of dividing by zero; the joints and the shade edge
// rely on this for coincident points and open ends.
juce::Point<float> Normalised(juce::Point<float> v)
{
    const float length = v.getDistanceFromOrigin();
    return length > 0.0f ? v / length : v;
}
/** The direction turned by 90 degrees. */
juce::Point<float> Normal(juce::Point<float> direction)
{
    return {-direction.y, direction.x};
}

/** A joint of the band: the offset direction and its length on each side. */
struct Joint
{
    juce::Point<float> direction;
    float length = 0.0f;
    bool sharp = false;
};

/** The joint at p1 between p0 -> p1 and p1 -> p2. */
Joint MakeJoint(juce::Point<float> p0, juce::Point<float> p1, juce::Point<float> p2, float half)
{
    const juce::Point<float> da = Normalised(p1 - p0);
    const juce::Point<float> db = Normalised(p2 - p1);
    const juce::Point<float> nb = Normal(db);
    if (da.getDotProduct(db) < kBevelLimit)
        return {nb, half, true};
    // The mitre halves the angle between both normals, and dividing by the cosine keeps the band's
    // width constant. For a right angle the cosine is about 0.707, so the offset grows to about
    // 1.41 times half. The bevel limit above caps it at about 2.83 times half.
    const juce::Point<float> mitre = Normalised(Normal(da) + nb);
    const float cosine = mitre.getDotProduct(nb);
    return {mitre, cosine > 0.0f ? half / cosine : half, false};
}
} // namespace

void FlattenPathToPolylines(const juce::Path& path, PolylineList& polylines)
{
    if (path.isEmpty())
        return;
    juce::PathFlatteningIterator it(path);
    bool startNew = true;
    while (it.next())
    {
        if (startNew)
            polylines.emplace_back();
        // A segment adds only its start, since its end is the start of the next one. A closing
        // segment adds its end too, so the closed polyline finishes on its first point.
        polylines.back().emplace_back(it.x1, it.y1);
        startNew = it.closesSubPath;
        if (it.closesSubPath)
            polylines.back().emplace_back(it.x2, it.y2);
    }
}

void AppendArcPoints(Polyline& points, juce::Point<float> centre, float radius, int n, float startAngle,
                     float endAngle)
{
    if (endAngle <= startAngle || n <= 0)
        return;
    // Both ends are included, giving n + 1 points: radius 10 around the origin from 0 to pi with n
    // = 2 yields (10, 0), (0, 10), (-10, 0), up to rounding.
    for (int i = 0; i <= n; ++i)
    {
        const float angle = startAngle + (endAngle - startAngle) * static_cast<float>(i) / static_cast<float>(n);
        points.emplace_back(std::cos(angle) * radius + centre.x, std::sin(angle) * radius + centre.y);
    }
}

void FlattenCubicBeziers(const std::vector<BezierSegment>& segments, Polyline& points)
{
    points.clear();
    if (segments.empty())
        return;
    for (const BezierSegment& s : segments)
    {
        // The end t = 1 is left out, because a following segment that continues the curve supplies
        // that point as its own start. The last segment's end is added after the loop, exact and
        // free of the rounding in the summed steps.
        for (float t = 0.0f; t < 1.0f; t += 0.05f)
        {
            const float u = 1.0f - t;
            const float a = u * u * u;
            const float b = 3.0f * u * u * t;
            const float c = 3.0f * u * t * t;
            const float d = t * t * t;
            points.emplace_back(a * s[0].x + b * s[1].x + c * s[2].x + d * s[3].x,
                                a * s[0].y + b * s[1].y + c * s[2].y + d * s[3].y);
        }
    }
    points.push_back(segments.back()[3]);
}

void BuildThickPolyline(const Polyline& polyline, Polyline& vertices, float thickness)
{
    vertices.clear();
    const std::size_t n = polyline.size();
    if (n < 2)
        return;
    // One point more at each end, so that every segment has neighbours.
    Polyline copy = polyline;
    // Two coincident points stay open, as a closed line needs a distinct neighbour on either side.
    const bool closed = polyline.front().getDistanceFrom(polyline.back()) < 0.0001f && n >= 3;
    if (closed)
    {
        copy.back() = copy.front();
        copy.push_back(polyline[1]);
        copy.insert(copy.begin(), polyline[n - 2]);
    }
    else
    {
        // Mirroring the neighbour across the end point continues the line straight, so an open end
        // is cut square at half the thickness.
        copy.push_back(polyline[n - 1] * 2.0f - polyline[n - 2]);
        copy.insert(copy.begin(), polyline[0] * 2.0f - polyline[1]);
    }

    const float half = thickness / 2.0f;
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        const juce::Point<float> p0 = copy[i];
        const juce::Point<float> p1 = copy[i + 1];
        const juce::Point<float> p2 = copy[i + 2];
        const juce::Point<float> p3 = copy[i + 3];
        const Joint start = MakeJoint(p0, p1, p2, half);
        if (start.sharp)
        {
            // Close the wedge on the outer side of the turn.
            const juce::Point<float> na = Normal(Normalised(p1 - p0));
            const juce::Point<float> nb = start.direction;
            // A positive dot product means the line turns towards the normal's side, so the gap
            // opens on the opposite one.
            const float outer = Normalised(p2 - p1).getDotProduct(na) > 0.0f ? -1.0f : 1.0f;
            vertices.push_back(p1 + na * (outer * half));
            vertices.push_back(p1 + nb * (outer * half));
            vertices.push_back(p1);
        }
        Joint end = MakeJoint(p1, p2, p3, half);
        // The joint carries the next segment's normal when sharp; this segment must end on its own
        // normal, and the wedge at the next start fills the gap.
        if (end.sharp)
            end = {Normal(Normalised(p2 - p1)), half, true};
        // The corners alternate between the two sides, so consecutive triples form the two
        // triangles of the segment's quad.
        vertices.push_back(p1 + start.direction * start.length);
        vertices.push_back(p1 - start.direction * start.length);
        vertices.push_back(p2 + end.direction * end.length);
        vertices.push_back(p2 - end.direction * end.length);
    }
}

void CopyPointsToFloatArray(const Polyline& polyline, std::vector<float>& values)
{
    values.resize(2 * polyline.size());
    for (std::size_t i = 0; i < polyline.size(); ++i)
    {
        values[2 * i] = polyline[i].x;
        values[2 * i + 1] = polyline[i].y;
    }
}

int EllipseSegmentCount(float radiusX, float radiusY)
{
    // The smaller radius decides, with a floor of 20: radii 100 and 60 give 30, radii 50 and 30
    // give 20.
    return static_cast<int>(std::max(std::min(radiusX, radiusY) / 2.0f, 20.0f));
}

// Starts at centre.y + radiusY and returns n + 1 points, the last repeating the first up to
// rounding. The step divides by n, so n must be positive.
Polyline EllipseRim(juce::Point<float> centre, float radiusX, float radiusY, int n)
{
    Polyline rim;
    rim.reserve(static_cast<std::size_t>(n) + 1);
    // The angle advances by rotating sine and cosine.
    const double step = 2.0 * juce::MathConstants<double>::pi / n;
    const double stepSin = std::sin(step);
    const double stepCos = std::cos(step);
    double sine = 0.0;
    double cosine = 1.0;
    for (int i = 0; i <= n; ++i)
    {
        rim.emplace_back(static_cast<float>(radiusX * sine) + centre.x, static_cast<float>(radiusY * cosine) + centre.y);
        // The new sine is held back because the cosine below still needs the old one.
        const double nextSine = sine * stepCos + cosine * stepSin;
        cosine = cosine * stepCos - sine * stepSin;
        sine = nextSine;
    }
    return rim;
}

Polyline CurveShadeEdge(const Polyline& polyline)
{
    Polyline edge;
    const std::size_t n = polyline.size();
    if (n < 3)
        return edge;
    const bool closed = polyline.front() == polyline.back();
    edge.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        juce::Point<float> previous = polyline[i];
        juce::Point<float> next = polyline[i];
        if (i > 0)
            previous = polyline[i - 1];
        else if (closed)
            previous = polyline[n - 2];
        if (i + 1 < n)
            next = polyline[i + 1];
        else if (closed)
            next = polyline[1];
        // At an open end one difference is zero, so the direction comes from the single adjoining
        // segment alone.
        const juce::Point<float> direction =
            Normalised(Normalised(next - polyline[i]) + Normalised(polyline[i] - previous));
        edge.push_back(polyline[i] + Normal(direction) * 3.0f);
    }
    return edge;
}

// Expects points in ascending x. With 100 points spaced 1 apart and margin 5, the first chunk
// holds points 0 to 63 with its right edge at 58; the second starts at point 53 and its edge is 99
// + 5 = 104.
std::vector<CurveChunk> PlanCurveChunks(const juce::Point<float>* points, int count, float margin)
{
    std::vector<CurveChunk> chunks;
    int start = 0;
    int remaining = count;
    while (remaining > 0)
    {
        const int k = std::min(remaining, kChunkPoints);
        int last = start + k - 1;
        CurveChunk chunk{start, k, points[start].x, 0.0f};
        const bool final = remaining <= k;
        if (!final)
        {
            // Step back so that the next chunk overlaps by the margin, but
            // never to the chunk's first point.
            while (last > start + 1 && points[start + k - 1].x - points[last].x < margin)
                --last;
            chunk.right = points[last].x;
        }
        else
        {
            chunk.right = points[last].x + margin;
        }
        chunks.push_back(chunk);
        remaining -= k;
        if (remaining > 0)
        {
            int next = last;
            // Stopping at start + 1 moves each new chunk forward by at least one point, so the
            // loop ends even when many points share an x.
            while (next > start + 1 && chunk.right - points[next].x < margin)
                --next;
            start = next;
            remaining = count - next;
        }
    }
    return chunks;
}

} // namespace Corvane::JuceCorvaneLib
