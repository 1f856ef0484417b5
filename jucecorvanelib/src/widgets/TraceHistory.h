#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The run-length history of a scrolling trace: a polyline of points (run
    length, value) holding at most N samples. Samples that continue the last
    point's slope extend it (up to 8 samples) instead of adding a point, so a
    flat or straight stretch costs one vertex. Not thread-safe. */
class TraceHistory
{
public:
    struct Point
    {
        float length;
        float value;
    };
    static constexpr std::size_t kMaxVertices = 1024;
    static constexpr std::size_t kTrailingZeros = 128;
    static constexpr int kMaxRun = 8;

    /** Empties the history. */
    void SetCapacity(unsigned capacity);
    unsigned GetCapacity() const { return mCapacity; }
    /** Samples held (T). */
    unsigned GetSampleCount() const { return mSamples; }
    const std::deque<Point>& GetPoints() const { return mPoints; }
    bool IsEmpty() const { return mPoints.empty(); }
    void Clear();

    /** Adds the values at the newest end, dropping the oldest beyond the
        capacity. Answers false when nothing needs drawing again: no
        capacity, nothing added, or a full history still flat at the same
        value. */
    bool Append(const float* values, std::size_t count);
    /** The value of a full, flat history; −1 otherwise. */
    float GetFlatValue() const { return mFlatValue; }

    /** x and y pairs of the polyline across width w, newest at the right
        edge, at most kMaxVertices, then kTrailingZeros zeros; y(v) is
        t + (h − 2t)·v bipolar, t + 2(v − 0.5)(h − 2t) unipolar. */
    void BuildVertices(float width, float height, float thickness, bool bipolar, std::vector<float>& out) const;

private:
    void Drop(float count);
    float ComputeFlatValue() const;

    std::deque<Point> mPoints;
    unsigned mCapacity = 0;
    unsigned mSamples = 0;
    float mFlatValue = -1.0f;
};

} // namespace Corvane::JuceCorvaneLib
