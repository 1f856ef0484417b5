/*
 * Fills one record per frame and pushes it at the end of the frame. Open and Close frame the life
 * of the GPU queries; between them BeginFrame and EndFrame must alternate. The queries are used in
 * rotation, so a GPU time read in BeginFrame belongs to an earlier frame than the record carrying
 * it. Without queries the CPU times are still recorded.
 */
#include "jucecorvanelib/src/DeclarativeUI/FrameStatisticsMeter.h"

#include "jucecorvanelib/src/Performance/IPerformanceManager.h"

#include <juce_opengl/juce_opengl.h>

#include <cstdio>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

using Performance::RenderFrameStatistics;

namespace
{
/** Whether the current context's version is at least 3.3. */
bool HasCoreTimerQueries()
{
    using namespace juce::gl;
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    // "3.3.0" gives 3 and 3 and passes, "3.2" fails. An OpenGL ES string starts with letters, so
    // nothing is parsed and the answer is false.
    if (text == nullptr || std::sscanf(text, "%d.%d", &major, &minor) != 2)
        return false;
    return major > 3 || (major == 3 && minor >= 3);
}
} // namespace

void FrameStatisticsMeter::Open()
{
    using namespace juce::gl;
    // Frees the queries of an earlier Open before their names are overwritten.
    Close();
    // Timer queries are core from GL 3.3; older contexts may still offer the extension.
    const auto* context = juce::OpenGLContext::getCurrentContext();
    const bool supported = context != nullptr && glGenQueries != nullptr && glGetQueryObjectui64v != nullptr &&
                           (juce::OpenGLHelpers::isExtensionSupported("GL_ARB_timer_query") ||
                            HasCoreTimerQueries());
    if (!supported)
        return;
    glGenQueries(kQueryCount, mQueries.data());
    mHasQueries = glGetError() == GL_NO_ERROR;
    mPending = {};
    mNext = 0;
}

void FrameStatisticsMeter::Close()
{
    using namespace juce::gl;
    if (mHasQueries && juce::OpenGLContext::getCurrentContext() != nullptr)
        glDeleteQueries(kQueryCount, mQueries.data());
    mHasQueries = false;
    mQueryRunning = false;
    mPending = {};
    mRecord = {};
    mPreviousFrameStart = 0;
}

void FrameStatisticsMeter::BeginFrame(std::int64_t nowNs)
{
    using namespace juce::gl;
    mFrameStart = nowNs;
    // Zero means no earlier frame since Close, so the first frame gets no interval. Nanoseconds
    // become milliseconds: 16,700,000 gives 16.7.
    if (mPreviousFrameStart != 0)
        mRecord.values[RenderFrameStatistics::kFrameInterval] =
            static_cast<float>(static_cast<double>(nowNs - mPreviousFrameStart) * 1e-6);
    mPreviousFrameStart = nowNs;
    if (!mHasQueries)
        return;
    CollectGpuTime();
    // A slot whose result is still outstanding is not restarted, which would discard that result;
    // this frame then goes without a GPU measurement.
    if (!mPending[static_cast<std::size_t>(mNext)])
    {
        glBeginQuery(GL_TIME_ELAPSED, mQueries[static_cast<std::size_t>(mNext)]);
        mQueryRunning = true;
    }
}

void FrameStatisticsMeter::CollectGpuTime()
{
    using namespace juce::gl;
    // The oldest query of the rotation is the next one to reuse.
    const auto slot = static_cast<std::size_t>(mNext);
    if (!mPending[slot])
        return;
    GLint available = 0;
    // Asking for the result before it is available would block this thread until the GPU has
    // finished.
    glGetQueryObjectiv(mQueries[slot], GL_QUERY_RESULT_AVAILABLE, &available);
    if (available == 0)
        return;
    GLuint64 elapsed = 0;
    glGetQueryObjectui64v(mQueries[slot], GL_QUERY_RESULT, &elapsed);
    mRecord.values[RenderFrameStatistics::kGpu] = static_cast<float>(static_cast<double>(elapsed) * 1e-6);
    mPending[slot] = false;
}

void FrameStatisticsMeter::EndFrame(std::int64_t nowNs, Performance::IPerformanceManager& recorder)
{
    using namespace juce::gl;
    if (mQueryRunning)
    {
        glEndQuery(GL_TIME_ELAPSED);
        mPending[static_cast<std::size_t>(mNext)] = true;
        mQueryRunning = false;
    }
    // Advances even when no query ran this frame. With five slots, a query begun in slot 0 is
    // looked at again five frames later.
    if (mHasQueries)
        mNext = (mNext + 1) % kQueryCount;
    mRecord.values[RenderFrameStatistics::kRenderOpenGL] =
        static_cast<float>(static_cast<double>(nowNs - mFrameStart) * 1e-6);
    recorder.PushRenderStatistics(mRecord);
    // Starting afresh keeps a GPU time from being pushed again with a frame that read none.
    mRecord = {};
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
