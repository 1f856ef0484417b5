#pragma once

#include "jucecorvanelib/src/widgets/functionEditor/FunctionPoint.h"
#include "jucecorvanelib/src/widgets/functionEditor/ScreenProperty.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A breakpoint function over the unit square, sorted by x (equal x is a
    vertical jump), optionally periodic: the last segment then runs on to the
    first point of the next period. Owns the point and handle components of
    every entry, keeps them placed, and offers the editing operations of the
    function editor. Message thread only. */
class FunctionPoints : public std::vector<FunctionPoint>, public ScreenProperty
{
public:
    using Pair = std::pair<DraggablePoint*, BendableSegment*>;
    using PairList = std::vector<Pair>;

    /** Shapes stamped by DrawRange. */
    enum Shape
    {
        kStep = 0,
        kRise = 1,
        kFall = 2
    };

    /** A record of DrawRange's merge list; inner marks the end of the stretch. */
    struct Vertex
    {
        float x;
        float y;
        bool inner;
    };

    void SetScreenProperty(float width, float height, float margin) override;

    PairList BuildFromArray(std::uint32_t count, const float* records, DraggablePoint::Owner* pointOwner,
                            BendableSegment::Owner* segmentOwner);
    Pair InsertPointAtScreen(float sx, float sy, DraggablePoint::Owner* pointOwner,
                             BendableSegment::Owner* segmentOwner, bool noSnap);
    Pair InsertPoint(float x, float y, DraggablePoint::Owner* pointOwner, BendableSegment::Owner* segmentOwner,
                     float tension, bool beforeEqualX);
    void RemovePoint(std::uint32_t index);
    void MovePoint(const DraggablePoint& point, float sx, float sy, bool noSnap);
    juce::Point<float> Snap(float sx, float sy, bool noSnap) const;
    void PlaceSegmentHandle(std::uint32_t index);
    void PlaceAllSegmentHandles();
    void UpdateWrapSegmentVisibility();

    PairList Duplicate(DraggablePoint::Owner* pointOwner, BendableSegment::Owner* segmentOwner);
    /** Moves every point one grid step; the net number of wraps past the
        period's end (+) or start (-). */
    int Shift(bool left);
    void MirrorHorizontal();

    PairList DrawRange(float x0, float x1, float level, int shape, DraggablePoint::Owner* pointOwner,
                       BendableSegment::Owner* segmentOwner);
    void SetRangeLevel(float x0, float x1, float level, int shape);
    void ApplyVertices(const std::vector<Vertex>& list, PairList& created, DraggablePoint::Owner* pointOwner,
                       BendableSegment::Owner* segmentOwner);

    float EvaluateSegment(float x0, float y0, float x1, float y1, float x, float tension) const;
    /** Samples the curve into (x, y) pairs in a y-up space of the given size:
        one vertex per pixel along curved segments, end points along straight. */
    void BuildCurveVertices(float width, float height, float margin, float maxTension,
                            std::vector<float>& list) const;

    float ClampTension(float t) const { return t < -maxTension ? -maxTension : (t > maxTension ? maxTension : t); }
    /** Sets the entry's tension and stores the curve field from the clamped value. */
    void SetEntryTension(FunctionPoint& entry, float tension);

    int pointSize = 40;
    int handleSize = 30;
    float scale = 1.0f;
    bool periodic = true;
    bool snap = false;
    float snapDistanceX = 10.0f;
    float snapDistanceY = 10.0f;
    std::uint32_t gridX = 16;
    std::uint32_t gridY = 1;
    bool tensionMode = false;
    float maxTension = 1000.0f;

private:
    FunctionPoint& CreateEntry(std::size_t at, std::uint32_t index, float cx, float cy,
                               DraggablePoint::Owner* pointOwner, BendableSegment::Owner* segmentOwner);
    void Renumber(std::size_t from);
    void Relink();
    void SizeComponents(FunctionPoint& entry) const;
    float PointCentreX(std::size_t i) const;
    float PointCentreY(std::size_t i) const;
};

} // namespace Corvane::JuceCorvaneLib
