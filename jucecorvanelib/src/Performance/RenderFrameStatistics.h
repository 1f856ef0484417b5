#pragma once

namespace Corvane::JuceCorvaneLib::Performance
{

/** One OpenGL frame, all in ms. The root view fills what a stock context
    lets it measure and leaves the rest 0. */
struct RenderFrameStatistics
{
    enum Field : int
    {
        kFrameInterval = 0, ///< since the previous frame began; not reported
        kFrame = 1,
        kMessageManagerLock = 2,
        kRepaint = 3,
        kRenderOpenGL = 4,
        kSwapBuffers = 5,
        kGpu = 6, ///< from a rotation of timer queries, so of an earlier frame
        kFieldCount = 7
    };

    float values[kFieldCount] = {};

    float Field(int i) const { return values[i]; }
};

} // namespace Corvane::JuceCorvaneLib::Performance
