// FeedbackTracer: the OpenGL pass. The message thread publishes the vertex
// list and the frame's values; the OpenGL thread takes that snapshot,
// advances the animation clock and draws through "common/FeedbackTracer".
#include "jucecorvanelib/src/widgets/FeedbackTracer.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/IShaderUniforms.h"
#include "jucecorvanelib/src/widgets/ProgramUniforms.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

void FeedbackTracer::Publish()
{
    // The vertices are built in mVertices, which the render thread does not touch, before the lock
    // is taken; the lock then covers just the copying.
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float t = GetLineThicknessPixels();
    mHistory.BuildVertices(w, h, t, mSettings.bipolar, mVertices);
    // The list ends in padding zeros that are not points. The comparison keeps the unsigned
    // subtraction from wrapping when the list is shorter than the padding.
    const std::size_t floats =
        mVertices.size() >= TraceHistory::kTrailingZeros ? mVertices.size() - TraceHistory::kTrailingZeros : 0;

    const std::lock_guard<std::mutex> lock(mRenderLock);
    FrameValues& f = mPublished;
    f.width = w;
    f.height = h;
    f.thickness = t;
    f.glow = GetScale() * mSettings.glowSize * 0.6f;
    f.colour = mSettings.feedbackColour;
    f.pretty = mSettings.pretty;
    f.prettyDoubleGradient = mSettings.prettyDoubleGradient;
    f.withAlpha = mSettings.withAlpha;
    f.withAlphaDoubleGradient = mSettings.withAlphaDoubleGradient;
    f.pulse = mSettings.pulse;
    f.bipolar = mSettings.bipolar;
    // Two floats make a point, so 10 floats give 5 points. The count and the points change under
    // the same lock, so a frame cannot see one without the other.
    f.vertexCount = static_cast<int>(floats / 2);
    f.points.resize(floats / 2);
    for (std::size_t i = 0; i < f.points.size(); ++i)
        f.points[i] = {mVertices[2 * i], mVertices[2 * i + 1]};
}

FeedbackTracer::FrameValues FeedbackTracer::GetPublishedFrame() const
{
    // The copy is complete before the lock is released, so the caller's frame does not change with
    // the next Publish.
    const std::lock_guard<std::mutex> lock(mRenderLock);
    return mPublished;
}

void FeedbackTracer::SetFeedbackUniforms(IShaderUniforms& uniforms, const FrameValues& frame, float time)
{
    // Reads the frame alone, without a tracer. The shader's thickness is 0.8 of the line's but at
    // least 1: a line of 5 gives 4, a line of 1 still gives 1.
    uniforms.SetFloat("time", time);
    uniforms.SetFloat("thickness", std::max(0.8f * frame.thickness, 1.0f));
    uniforms.SetFloat("glow_size", frame.glow);
    uniforms.SetInt("white_right", frame.pretty ? 1 : 0);
    uniforms.SetInt("curve_gradient_opacity", frame.prettyDoubleGradient ? 1 : 0);
    uniforms.SetInt("fill_with_alpha", frame.withAlpha ? 1 : 0);
    uniforms.SetInt("fill_gradient_opacity", frame.withAlphaDoubleGradient ? 1 : 0);
    uniforms.SetInt("pulse", frame.pulse ? 1 : 0);
    uniforms.SetInt("bipolar", frame.bipolar ? 1 : 0);
    uniforms.SetFloat4("color", frame.colour.getFloatRed(), frame.colour.getFloatGreen(),
                       frame.colour.getFloatBlue(), frame.colour.getFloatAlpha());
}

void FeedbackTracer::RenderOpenGL()
{
    {
        // The lock is held for the copy only; the drawing below works on mFrame, so a slow frame
        // does not hold up the message thread.
        const std::lock_guard<std::mutex> lock(mRenderLock);
        mFrame = mPublished;
    }
    // The difference is taken in integer nanoseconds and then scaled, so 30,000,000 adds 0.03
    // seconds. This comes before the early return, so frames that draw nothing are counted too.
    const std::int64_t now = mClock ? mClock() : 0;
    mElapsed += static_cast<float>(static_cast<double>(now - mLastRender) * 1e-9);
    mLastRender = now;
    IOpenGLRenderState* state = GetRenderState();
    if (state == nullptr || mFrame.vertexCount == 0)
        return;
    const float time = mElapsed + mPhase;

    using namespace juce::gl;
    const FrameValues& f = mFrame;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom left and y growing upwards.
    glOrtho(0.0, static_cast<double>(f.width), 0.0, static_cast<double>(f.height), -static_cast<double>(f.width),
            static_cast<double>(f.width));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Named once: a name past the short-string buffer would allocate every frame.
    static const std::string kProgram = "common/FeedbackTracer";
    static const std::string kDefault = "common/Default";
    if (juce::OpenGLShaderProgram* program = state->GetShaderProgram(kProgram))
    {
        // The curve's band has to hold the wider of line and glow; it is passed in whole pixels,
        // so 7.8 becomes 7.
        const float band = std::max(f.thickness, f.glow);
        // Neighbouring chunks overlap; the first that covers a pixel draws it.
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        // Only pixels still at 0 pass, and drawing one raises it to 1, so blending does not darken
        // the places where chunks overlap.
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        DrawCurveWithShader(
            f.points.data(), f.vertexCount, static_cast<float>(static_cast<int>(band)), {f.width, f.height},
            [&f, time](juce::OpenGLShaderProgram& shader) {
                ProgramUniforms uniforms(shader);
                SetFeedbackUniforms(uniforms, f, time);
            },
            *program);
        // Left enabled, the test would also reject whatever is drawn later over the trace.
        glDisable(GL_STENCIL_TEST);
    }
    // The returned program is not used; the call makes the default, not the trace's program, the
    // last one asked of the state.
    state->GetShaderProgram(kDefault);
}

} // namespace Corvane::JuceCorvaneLib
