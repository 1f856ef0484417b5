// The function editor's painting: the grid and the envelope markers in 2-D,
// the curve, its fill and the play position through the tracer program.
#include "jucecorvanelib/src/widgets/functionEditor/FunctionEditor.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/widgets/IShaderUniforms.h"
#include "jucecorvanelib/src/widgets/ProgramUniforms.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kTrailingZeros = 128;

float GridFactor(std::uint32_t grid, std::uint32_t i)
{
    if (grid < 12)
        return 1.0f;
    if (grid == 12)
        return i % 3 == 0 ? 1.0f : 0.35f;
    if (grid == 16)
        return i % 4 == 0 ? 1.0f : 0.35f;
    if (grid == 32)
        return i % 8 == 0 ? 1.0f : (i % 4 == 0 ? 0.675f : 0.35f);
    return i % 8 == 0 ? 1.0f : 0.35f;
}

juce::Colour WithAlphaFactor(juce::Colour c, float factor)
{
    // Rounded and capped at 255 before narrowing, so a factor above 1 cannot wrap round. Alpha 255
    // with 0.35 gives 89. The uint8 cast selects the 0 to 255 overload of withAlpha, not the 0 to
    // 1 float one.
    const int alpha = std::min(juce::roundToInt(static_cast<float>(c.getAlpha()) * factor), 255);
    return c.withAlpha(static_cast<juce::uint8>(alpha));
}

void SetColour(IShaderUniforms& uniforms, const char* name, juce::Colour c)
{
    uniforms.SetFloat4(name, c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
}
} // namespace

void FunctionEditor::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const float m = screenMargin;
    const float dw = GetDrawableWidth();
    const float dh = GetDrawableHeight();
    juce::Colour last = gridColour;
    // Runs to mGridX inclusive, so both outer edges get a line. The second condition keeps a grid
    // of 0 from drawing one line with a division by zero.
    for (std::uint32_t i = 0; i <= mGridX && mGridX > 0; ++i)
    {
        last = WithAlphaFactor(gridColour, GridFactor(mGridX, i));
        g.setColour(last);
        g.drawRect(juce::Rectangle<float>(static_cast<float>(i) * dw / static_cast<float>(mGridX) + m, m, 2.0f, dh),
                   1.0f);
    }
    // The horizontal frame lines take the colour of the last vertical line, or the plain grid
    // colour when there are no columns.
    g.setColour(last);
    g.drawRect(juce::Rectangle<float>(m, m, dw, 2.0f), 1.0f);
    g.drawRect(juce::Rectangle<float>(m, dh + m, dw, 2.0f), 1.0f);
    if (mBipolar)
        g.drawRect(juce::Rectangle<float>(m, dh * 0.5f + m, dw, 2.0f), 1.0f);
    g.setColour(WithAlphaFactor(gridColour, 0.35f));
    // Starts at 1 because the top and bottom lines are already drawn; a grid of 0 or 1 adds
    // nothing.
    for (std::uint32_t j = 1; j < mGridY; ++j)
        g.drawRect(juce::Rectangle<float>(m, static_cast<float>(j) * dh / static_cast<float>(mGridY) + m, dw, 2.0f),
                   1.0f);
}

void FunctionEditor::DrawBorder(juce::Graphics& g)
{
    const float m = screenMargin;
    const float h = static_cast<float>(getHeight());
    if (mFunctionMode == 1)
    {
        g.setColour(pinColour);
        const float x = static_cast<float>(mPins[1]->getX()) + m - std::max(pinLineSize * 0.5f, 1.0f);
        g.drawLine(x, m, x, h - m, pinLineSize);
    }
    else if (mFunctionMode == 2)
        DrawLoop(*mPins[0], *mPins[1], g, static_cast<int>(h - 2.0f * m),
                 static_cast<int>((2.0f * m - static_cast<float>(mPins[0]->getHeight())) * 0.5f));
}

// Turns a play position into component coordinates. The index is 1-based and names the segment's
// end: index 2 with phase 0.5 lies halfway in x between points 1 and 2. Index n, the last, runs
// from the final point back to point 0. Zero, negative or larger indices give no position.
std::optional<juce::Point<float>> FunctionEditor::FeedbackPosition(float phase, int index) const
{
    const int n = static_cast<int>(Count());
    if (index <= 0 || index > n)
        return std::nullopt;
    const float m = screenMargin;
    const auto& from = mPoints[static_cast<std::size_t>(index - 1)];
    const float x0 = from.screenX;
    const float y0 = from.screenY;
    const bool wrap = index == n;
    const auto& to = mPoints[wrap ? 0 : static_cast<std::size_t>(index)];
    // On the wrapping segment point 0 is taken one drawable width further right, so x still grows
    // with the phase.
    const float x1 = wrap ? screenWidth - 2.0f * m + to.screenX : to.screenX;
    const float y1 = to.screenY;
    float x = x0 + (x1 - x0) * phase;
    float y = y1;
    // A vertical segment or a finished phase keeps y1, and the exact start gives y0, so the curve
    // is evaluated just for positions inside a segment of non-zero width.
    if (x0 != x1 && x != x1)
        y = x == x0 ? y0 : mPoints.EvaluateSegment(x0, y0, x1, y1, x, mPoints.ClampTension(from.GetTension()));
    // Folds a position on the wrapping segment back into view. With screenWidth 220 and margin 10,
    // x = 230 is past 210 and becomes 230 + 20 - 220 = 30.
    if (x < m)
        x += GetDrawableWidth();
    else if (x > std::ceil(screenWidth - m))
        x += 2.0f * m - screenWidth;
    return juce::Point<float>(x, y);
}

// Gathers what the renderer needs into a local frame and hands it over under the lock, so
// RenderOpenGL gets a frame and vertices that belong together. Changes to the curve, selection or
// play position become visible through this call. Vertices are rebuilt just when the curve
// changed; otherwise the earlier ones are published again.
void FunctionEditor::PublishFrame()
{
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    if (mCurveChanged)
    {
        mPoints.BuildCurveVertices(W, H, screenMargin, GetMaxTension(), mVertices);
        // Counted before the padding goes in, two floats per vertex: 400 floats make 200 vertices,
        // and the 128 zeros that follow are not part of the count.
        mVertexCount = static_cast<int>(mVertices.size() / 2);
        mVertices.insert(mVertices.end(), kTrailingZeros, 0.0f);
        mCurveChanged = false;
        ++mVertexBuilds;
    }
    const float s = GetScale();
    Frame f;
    f.width = W;
    f.height = H;
    f.vertexCount = mVertexCount;
    f.thickness = std::max(s * 3.0f * 0.8f, 1.0f);
    f.glowSize = s * 10.0f * 0.6f;
    // A 300 wide editor with a negative setting gets 30; a setting of 20 at scale 1.5 also gets
    // 30.
    f.feedbackWidth = feedbackWidth < 0.0f ? std::max(W * 0.1f, 1.0f) : std::max(s * feedbackWidth, 1.0f);
    const auto main = FeedbackPosition(mFeedbackPhase, mFeedbackIndex);
    const auto second = stereoFeedback ? FeedbackPosition(mFeedbackPhase2, mFeedbackIndex2) : std::nullopt;
    f.feedbackX0 = main ? std::floor(main->x) : 0.0f;
    f.feedbackX1 = second ? std::floor(second->x) : 0.0f;
    f.marginBottom = s * static_cast<float>(pointSize) * 0.43f;
    f.curveFeedback = mFeedbackIndex > 0;
    f.looped = edgeContinuity;
    f.bipolar = mBipolar;
    f.stereo = stereoFeedback;
    // Point feedback has no shader type of its own; its dots travel in the frame and are drawn
    // after the curve.
    f.feedbackType = feedbackType == kPointFeedback ? 0 : feedbackType;
    f.curve = curveColour;
    f.feedback = feedbackColour;
    f.selection = mSelectionRectangle;
    if (feedbackType == kPointFeedback)
    {
        f.dotRadius = s * static_cast<float>(feedbackPointSize) * 0.5f;
        // The y axis is flipped because the renderer counts upwards from the bottom: with H = 200,
        // y = 50 becomes 150.
        if (main)
            f.dots.emplace_back(main->x, H - main->y);
        if (second)
            f.dots.emplace_back(second->x, H - second->y);
    }
    {
        std::lock_guard<std::mutex> lock(mFrameLock);
        mPublished = std::move(f);
        mPublishedVertices = mVertices;
    }
    TriggerOpenGLRepaint();
}

FunctionEditor::Frame FunctionEditor::GetPublishedFrame() const
{
    std::lock_guard<std::mutex> lock(mFrameLock);
    return mPublished;
}

std::vector<float> FunctionEditor::GetPublishedVertices() const
{
    std::lock_guard<std::mutex> lock(mFrameLock);
    return mPublishedVertices;
}

// Returns the running time in seconds, adding the gap since the previous call. The gap is cut to
// whole microseconds and scaled as a double, so 16,700,000 ns adds 0.0167.
float FunctionEditor::AdvanceTime(std::int64_t nowNs)
{
    // The first frame only starts the clock, so that the float time keeps its precision.
    if (mClockStarted)
        mTime += static_cast<float>(static_cast<double>((nowNs - mLastFrameNs) / 1000) * 0.000001);
    mClockStarted = true;
    mLastFrameNs = nowNs;
    return mTime;
}

// Reads the frame passed in, not the editor's live fields, so it needs no lock while drawing.
void FunctionEditor::SetTracerUniforms(IShaderUniforms& uniforms, const Frame& f, float time) const
{
    uniforms.SetFloat("time", time);
    uniforms.SetInt("looped", f.looped ? 1 : 0);
    uniforms.SetFloat("thickness", f.thickness);
    uniforms.SetFloat("glow_size", f.glowSize);
    uniforms.SetInt("fill_under_curve", 1);
    uniforms.SetInt("alpha_fill", 1);
    uniforms.SetInt("bipolar", f.bipolar ? 1 : 0);
    SetColour(uniforms, "color", f.curve);
    uniforms.SetInt("curve_feedback", f.curveFeedback ? 1 : 0);
    uniforms.SetInt("fill_feedback", f.curveFeedback ? 1 : 0);
    uniforms.SetFloat("feedback_width", f.feedbackWidth);
    uniforms.SetFloat("feedback_x0", f.feedbackX0);
    uniforms.SetFloat("feedback_x1", f.feedbackX1);
    SetColour(uniforms, "feedback_color", f.feedback);
    uniforms.SetInt("feedback_type", f.feedbackType);
    uniforms.SetInt("stereo", f.stereo ? 1 : 0);
    uniforms.SetFloat("margin_bottom", f.marginBottom);
}

// Copies the published state under the lock and draws from the copies, so PublishFrame is held up
// just for the copying. The curve comes first, then the selection rectangle and the feedback dots
// on top.
void FunctionEditor::RenderOpenGL()
{
    IOpenGLRenderState* state = GetRenderState();
    if (state == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(mFrameLock);
        mRenderFrame = mPublished;
        mRenderVertices.assign(mPublishedVertices.begin(), mPublishedVertices.end());
    }
    const Frame& f = mRenderFrame;
    // Returning here leaves the clock untouched, so the next drawn frame adds the whole gap since
    // the last drawn one.
    if (f.vertexCount < 1 || f.width <= 0.0f || f.height <= 0.0f)
        return;
    const float time = AdvanceTime(mClock ? mClock() : 0);
    // Named once: a name past the short-string buffer would allocate every frame.
    static const std::string kProgram = "common/FunctionTracer";
    // Without this program the curve is left out, but the selection and the dots are still drawn.
    if (juce::OpenGLShaderProgram* program = state->GetShaderProgram(kProgram))
    {
        GLSetOrthoProjection(f.width, f.height, f.width);
        mRenderPoints.resize(static_cast<std::size_t>(f.vertexCount));
        for (std::size_t i = 0; i < mRenderPoints.size(); ++i)
            mRenderPoints[i] = {mRenderVertices[2 * i], mRenderVertices[2 * i + 1]};
        DrawCurveWithShader(
            mRenderPoints.data(), f.vertexCount, std::ceil(f.glowSize), {f.width, f.height},
            [this, &f, time](juce::OpenGLShaderProgram& shader) {
                ProgramUniforms uniforms(shader);
                SetTracerUniforms(uniforms, f, time);
            },
            *program);
    }
    state->GetShaderProgram("common/Default");
    GLSetOrthoProjection(f.width, f.height, f.width);
    if (f.selection.getWidth() > 0 && f.selection.getHeight() > 0)
    {
        const auto r = f.selection.toFloat();
        // The rectangle's bottom edge becomes its origin after the flip: in a height of 200, a
        // selection from y = 20 to 60 starts at 140 and is 40 high.
        GLFillRect({r.getX(), f.height - r.getBottom(), r.getWidth(), r.getHeight()},
                   juce::Colour::fromFloatRGBA(1.0f, 1.0f, 1.0f, 0.5f));
    }
    for (const auto& dot : f.dots)
        GLFillEllipse(dot, f.dotRadius, f.dotRadius, f.curve);
}

} // namespace Corvane::JuceCorvaneLib
