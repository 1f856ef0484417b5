#pragma once

#include "jucecorvanelib/src/Performance/RenderFrameStatistics.h"

#include <array>
#include <cstdint>

namespace Corvane::JuceCorvaneLib::Performance
{
class IPerformanceManager;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Measures the root view's OpenGL frames for the performance recorder:
    the interval between frames, the render callback and, where the context
    has timer queries, the GPU time of a frame read back five frames later.
    The stock context paints and swaps outside any callback, so those fields
    stay 0.

    Threading: the context's thread only; Open and Close in its
    created and closing callbacks, where the queries are made and freed. */
class FrameStatisticsMeter
{
public:
    static constexpr int kQueryCount = 5;

    void Open();
    void Close();
    /** At the start of a rendered frame (steady clock, ns). */
    void BeginFrame(std::int64_t nowNs);
    /** After the frame's rendering: pushes the record and starts a new one. */
    void EndFrame(std::int64_t nowNs, Performance::IPerformanceManager& recorder);

private:
    void CollectGpuTime();

    Performance::RenderFrameStatistics mRecord;
    std::int64_t mFrameStart = 0;
    std::int64_t mPreviousFrameStart = 0;
    std::array<unsigned int, kQueryCount> mQueries{};
    std::array<bool, kQueryCount> mPending{};
    int mNext = 0;
    bool mHasQueries = false;
    bool mQueryRunning = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
