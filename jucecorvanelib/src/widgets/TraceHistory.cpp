/*
 * Compresses a stream of samples into points whose length is the distance in samples from the
 * point before. Append first trims the oldest samples through Drop, then extends the last point or
 * adds new ones, and finally updates the flat value that tells whether a redraw is needed.
 * BuildVertices walks the same points to place them across the width, relying on the lengths
 * adding up to mSamples.
 */
#include "jucecorvanelib/src/widgets/TraceHistory.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

void TraceHistory::SetCapacity(unsigned capacity)
{
    mCapacity = capacity;
    Clear();
}

void TraceHistory::Clear()
{
    mPoints.clear();
    mSamples = 0;
    mFlatValue = -1.0f;
}

// Takes count samples off the old end but leaves at least one point, whose value anchors the
// samples that follow.
void TraceHistory::Drop(float count)
{
    float d = count;
    while (!mPoints.empty())
    {
        Point& first = mPoints.front();
        const float g = first.length;
        if (d <= g)
        {
            first.length = g - d;
            return;
        }
        if (mPoints.size() == 1)
        {
            first.length = 0.0f;
            return;
        }
        Point& second = mPoints[1];
        const float m = second.length;
        d -= g;
        // The cut value is interpolated. From value 0 to 0.8 over 8 samples, dropping 3 leaves 0.8
        // - 0.8 * 5 / 8 = 0.3 and a run of 5. Otherwise the first point goes and the next round
        // subtracts the second's length.
        if (d < m)
        {
            // The cut falls inside the second run: move the first point onto it.
            first.value = second.value - (second.value - first.value) * (m - d) / m;
            first.length = 0.0f;
            second.length = m - d;
            return;
        }
        mPoints.pop_front();
        if (d <= 0.0f)
            return;
    }
}

bool TraceHistory::Append(const float* values, std::size_t count)
{
    // Without capacity there is nothing to keep or draw.
    if (mCapacity == 0 || count == 0)
        return false;
    // A block longer than the history keeps only its newest samples.
    if (count > mCapacity)
    {
        values += count - mCapacity;
        count = mCapacity;
    }
    mSamples += static_cast<unsigned>(count);
    if (mSamples > mCapacity)
    {
        const unsigned d = mSamples - mCapacity;
        mSamples = mCapacity;
        Drop(static_cast<float>(d));
    }

    float slope = 0.0f;
    if (mPoints.empty())
        mPoints.push_back({0.0f, values[0]});
    else if (mPoints.size() == 1)
        slope = std::numeric_limits<float>::max();
    else
    {
        const Point& last = mPoints.back();
        const Point& previous = mPoints[mPoints.size() - 2];
        // The largest float differs from any ordinary slope by more than the tolerance, so the
        // next sample starts a new point.
        slope = last.length > 0.0f ? (last.value - previous.value) / last.length
                                   : std::numeric_limits<float>::max();
    }
    float e = mPoints.back().value;
    float k = 1.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float v = values[i];
        // Mean slope over the k samples since e, which stays fixed while the run grows; small
        // deviations therefore cannot add up unnoticed within a run.
        const float h = (v - e) / k;
        Point& last = mPoints.back();
        // At slope 0.1 the tolerance is 0.009: a slope of 0.105 extends the run, 0.12 adds a
        // point.
        if (mPoints.size() == 1 || last.length >= static_cast<float>(kMaxRun)
            || std::abs(slope - h) > 0.08f * std::abs(slope) + 0.001f)
        {
            mPoints.push_back({1.0f, v});
            slope = h;
            e = v;
            k = 1.0f;
        }
        else
        {
            last.length += 1.0f;
            last.value = v;
            k += 1.0f;
        }
    }

    const float previousFlat = mFlatValue;
    mFlatValue = ComputeFlatValue();
    // Becoming flat still answers true, so the last change is drawn; only the next block at the
    // same value answers false.
    return !(mFlatValue != -1.0f && mFlatValue == previousFlat);
}

float TraceHistory::ComputeFlatValue() const
{
    // A flat stretch needs about one point per 8 samples, so a larger count rules flatness out
    // without a scan. Capacity 100 allows 12 + 2 = 14 points.
    if (mSamples != mCapacity || mPoints.size() > mCapacity / 8 + 2)
        return -1.0f;
    const float first = mPoints.front().value;
    for (const Point& point : mPoints)
        if (std::abs(point.value - first) > 0.001f)
            return -1.0f;
    return mPoints.back().value;
}

void TraceHistory::BuildVertices(float width, float height, float thickness, bool bipolar,
                                 std::vector<float>& out) const
{
    out.clear();
    if (mPoints.empty() || mCapacity == 0)
        return;
    const float n = static_cast<float>(mCapacity);
    const float step = width / n;
    const float span = height - 2.0f * thickness;
    const auto y = [&](float v) {
        return bipolar ? thickness + span * v : thickness + 2.0f * (v - 0.5f) * span;
    };
    // A part-filled history starts further right: 25 of 100 samples across width 200 start at 150,
    // and steps of 2 lead to 200.
    float x = std::floor((n - static_cast<float>(mSamples)) * width / n);
    out.reserve(2 * kMaxVertices + kTrailingZeros);
    out.push_back(x);
    out.push_back(y(mPoints.front().value));
    for (const Point& point : mPoints)
    {
        if (out.size() >= 2 * kMaxVertices)
            break;
        x += step * point.length;
        out.push_back(x);
        out.push_back(y(point.value));
    }
    out.insert(out.end(), kTrailingZeros, 0.0f);
}

} // namespace Corvane::JuceCorvaneLib
