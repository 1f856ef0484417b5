#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** Geometry the OpenGL drawing helpers draw: flattened paths and curves,
    arc points, thick polylines as triangle strips, ellipse rims and the
    chunks of a curve drawn by a shader. Pure functions: no OpenGL call, any
    thread. */
namespace Corvane::JuceCorvaneLib
{

using Polyline = std::vector<juce::Point<float>>;
using PolylineList = std::vector<Polyline>;
/** Start, control 1, control 2, end. */
using BezierSegment = std::array<juce::Point<float>, 4>;

/** Appends one polyline per sub-path of the path, flattened at the toolkit's
    default tolerance: the start of every flattened line, and the end of a
    line that closes its sub-path. */
void FlattenPathToPolylines(const juce::Path& path, PolylineList& polylines);
/** Appends n + 1 points of the arc from start to end (radians); nothing
    when end is not after start. */
void AppendArcPoints(Polyline& points, juce::Point<float> centre, float radius, int n, float startAngle,
                     float endAngle);
/** Replaces points by 20 points per segment (t = 0, 0.05, ... below 1) and
    the end of the last segment. */
void FlattenCubicBeziers(const std::vector<BezierSegment>& segments, Polyline& points);
/** Replaces vertices by the triangle strip of a band of the thickness along
    the polyline: mitred joints, bevelled where the line turns back by more
    than about 139 degrees; a polyline whose ends meet is closed. */
void BuildThickPolyline(const Polyline& polyline, Polyline& vertices, float thickness);
/** x, y of every point, in order. */
void CopyPointsToFloatArray(const Polyline& polyline, std::vector<float>& values);

/** Segments of an ellipse rim: max(min(rx, ry) / 2, 20), truncated. */
int EllipseSegmentCount(float radiusX, float radiusY);
/** Rim points from angle 0 in steps of a full turn / n, x = rx sin a,
    y = ry cos a around the centre; n + 1 points (the last closes). */
Polyline EllipseRim(juce::Point<float> centre, float radiusX, float radiusY, int n);
/** The shade edge of a curve: every point moved 3 pixels along the
    perpendicular of its averaged direction. Empty below 3 points. */
Polyline CurveShadeEdge(const Polyline& polyline);

/** One draw of a curve shader: at most 64 points from start, over the
    x range left to right. */
struct CurveChunk
{
    int start = 0;
    int count = 0;
    float left = 0.0f;
    float right = 0.0f;
};
/** The chunks of a curve of count points sorted by x: each non-final chunk
    overlaps the next by at least margin pixels; the final one reaches
    margin past its last point. Dense points still advance by one point per
    chunk, and no index leaves the array. */
std::vector<CurveChunk> PlanCurveChunks(const juce::Point<float>* points, int count, float margin);

} // namespace Corvane::JuceCorvaneLib
