// ADSREnvelope: the OpenGL path. The message thread samples the curve and
// publishes what a frame draws; the OpenGL thread takes that snapshot,
// advances the animation clock and draws background, grid and the curve
// through the "common/FunctionTracer" program.
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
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
// Upper bound for both line loops of DrawGLGrid, so a very large grid count in the snapshot can't
// make a frame draw without end.
constexpr std::uint64_t kMaxEnvelopeGridLines = 254;

void SetColour(IShaderUniforms& uniforms, const char* name, juce::Colour colour)
{
    uniforms.SetFloat4(name, colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
                       colour.getFloatAlpha());
}

void GLColour(juce::Colour colour)
{
    juce::gl::glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
}
} // namespace

// Flattens the curve into x, y pairs for drawing: x is moved right by half the line thickness and
// y is turned over so that 0 lies at the bottom. The same pass finds mMarkerX. Clearing
// mNeedsRebuild at the end lets handleAsyncUpdate skip this work until the flag is set again.
void ADSREnvelope::RebuildCurveSamples()
{
    const float H = static_cast<float>(getHeight());
    const float o = GetScale() * lineThickness * 0.5f;
    mMarkerX = 0.0f;
    mCurveSamples.clear();
    const int phase = GetPhase();
    const int target = TargetPoint(phase);
    const float level = H - GetCache(kFeedbackValue);

    // The last sample before the shift, in component coordinates.
    float lastX = static_cast<float>(Cx(0));
    float lastY = static_cast<float>(Cy(0));
    // Stores the shifted and flipped sample but keeps the plain coordinates in lastX and lastY.
    // The next segment starts from those, so the offset is never applied twice.
    const std::function<void(float, float)> add = [&](float x, float y) {
        mCurveSamples.push_back(x + o);
        mCurveSamples.push_back(H - y);
        lastX = x;
        lastY = y;
    };
    add(lastX, lastY);
    // Starting value of the marker: the target point itself. The segment that ends at the target
    // may still move it through the pointer given to SampleSegment; with a target outside 0 to 4
    // it stays at 0 up to here.
    if (target >= 0 && target <= 4)
        mMarkerX = static_cast<float>(Cx(target));
    for (int j = 1; j < kPointCount; ++j)
    {
        // The sustain plateau is one extra sample at the height of point 3. As add updates lastX,
        // segment 4 then starts at the end of the plateau and not at point 3.
        if (j == 4 && sustainStyle == kSustainLine)
            add(static_cast<float>(Cx(3)) + mPlateauWidth, static_cast<float>(Cy(3)));
        const float x1 = static_cast<float>(Cx(j));
        const float y1 = static_cast<float>(Cy(j));
        const float v = CurveValueOfSegment(j);
        // A curve value of 0 means a straight segment, for which its end point is enough.
        if (v == 0.0f)
            add(x1, y1);
        else
            SampleSegment(lastX, lastY, x1, y1, v, add, j == target ? &level : nullptr, &mMarkerX);
    }
    if (phase >= 1 && phase <= 5)
    {
        // A copy, so that mMarkerX keeps its value when PhaseDotAt returns nothing. Phase 4 asks
        // with the x of point 3.
        float markerX = mMarkerX;
        if (phase == 4)
            markerX = static_cast<float>(Cx(3));
        if (const std::optional<juce::Point<float>> dot = PhaseDotAt(markerX))
            mMarkerX = dot->x;
    }
    // Counted before the padding goes in: the zeros behind the samples would otherwise be drawn as
    // points at 0, 0.
    mSampleCount = static_cast<int>(mCurveSamples.size() / 2);
    mCurveSamples.insert(mCurveSamples.end(), kSamplePadding, 0.0f);
    mNeedsRebuild = false;
    ++mRebuildCount;
}

void ADSREnvelope::PublishRenderSnapshot()
{
    const float W = static_cast<float>(getWidth());
    const float scale = GetScale();
    // Held until the points are copied too, so BeginFrame can't pick up new values together with
    // old points.
    std::lock_guard<std::mutex> lock(mRenderLock);
    RenderSnapshot& s = mPublished;
    s.valid = true;
    s.width = W;
    s.height = static_cast<float>(getHeight());
    s.background = BackgroundColour();
    // A disable colour with alpha 0 counts as not set, and the normal foreground is kept.
    s.curve = IsDisabled() && GetDisableColour().getAlpha() != 0 ? GetDisableColour() : ForegroundColour();
    s.grid = gridColour;
    s.feedback = feedbackColour;
    s.horizontalGrid = mHorizontalGrid;
    s.verticalGrid = mVerticalGrid;
    s.thickness = scale * lineThickness;
    s.glow = drawGlow ? scale * 10.0f * 0.6f : 0.0f;
    // A negative width selects a quarter of the component: 400 pixels wide gives 100. Other values
    // are scaled like the line thickness.
    s.feedbackWidth = feedbackWidth < 0.0f ? W * 0.25f : scale * feedbackWidth;
    s.markerX = mMarkerX;
    s.feedbackType = mFeedbackType;
    s.sampleCount = mSampleCount;
    // The padding is copied as well, so points is longer than sampleCount says; drawing has to go
    // by sampleCount.
    s.points.resize(mCurveSamples.size() / 2);
    for (std::size_t i = 0; i < s.points.size(); ++i)
        s.points[i] = {mCurveSamples[2 * i], mCurveSamples[2 * i + 1]};
}

void ADSREnvelope::handleAsyncUpdate()
{
    // The rebuild has to come before the publish, or the frame would get the old samples.
    // Publishing happens even without a rebuild, so that a change of colour or marker settings
    // alone still reaches the OpenGL thread.
    if (mNeedsRebuild)
        RebuildCurveSamples();
    PublishRenderSnapshot();
    // A component repaint also makes the context render again.
    Repaint();
    TriggerOpenGLRepaint();
}

// Copies the published snapshot into mFrame under the lock; the rest of the frame reads mFrame and
// needs no lock. False until the message thread has published once.
bool ADSREnvelope::BeginFrame()
{
    {
        std::lock_guard<std::mutex> lock(mRenderLock);
        if (!mPublished.valid)
            return false;
        // The cast assigns the plain values alone and leaves the points to the next step.
        static_cast<FrameValues&>(mFrame) = mPublished;
        // The frame's points keep their storage from one frame to the next.
        mFrame.points.assign(mPublished.points.begin(), mPublished.points.end());
    }
    // Without a clock now stays 0 and the animation stands still. The difference is divided as an
    // integer first: 16,700,000 becomes 16,700 and adds 0.0167 to the time.
    const std::int64_t now = mClock ? mClock() : 0;
    // The first frame only starts the clock: the animation time counts
    // from it, so that a float keeps its precision.
    if (mClockStarted)
        mAnimationTime += static_cast<float>(static_cast<double>((now - mLastFrameTime) / 1000) * 0.000001);
    mClockStarted = true;
    mLastFrameTime = now;
    return true;
}

void ADSREnvelope::SetShaderUniforms(IShaderUniforms& uniforms) const
{
    const RenderSnapshot& f = mFrame;
    uniforms.SetFloat("time", mAnimationTime);
    uniforms.SetInt("looped", 0);
    uniforms.SetFloat("thickness", f.thickness);
    uniforms.SetFloat("glow_size", f.glow);
    uniforms.SetInt("fill_under_curve", 1);
    uniforms.SetInt("alpha_fill", 1);
    uniforms.SetInt("bipolar", 0);
    SetColour(uniforms, "color", f.curve);
    uniforms.SetInt("curve_feedback", 1);
    uniforms.SetInt("fill_feedback", 1);
    uniforms.SetFloat("feedback_width", f.feedbackWidth);
    // Both ends get the same marker.
    uniforms.SetFloat("feedback_x0", f.markerX);
    uniforms.SetFloat("feedback_x1", f.markerX);
    SetColour(uniforms, "feedback_color", f.feedback);
    uniforms.SetInt("feedback_type", f.feedbackType);
    uniforms.SetInt("stereo", 0);
    uniforms.SetFloat("margin_bottom", 1.0f);
}

void ADSREnvelope::DrawGLGrid(const RenderSnapshot& frame) const
{
    using namespace juce::gl;
    if (frame.grid.getAlpha() == 0)
        return;
    const float W = frame.width;
    const float H = frame.height;
    const std::uint64_t n = std::min(frame.horizontalGrid, kMaxEnvelopeGridLines);
    for (std::uint64_t u = 0; u <= n; ++u)
    {
        const float x = static_cast<float>(u) * W / static_cast<float>(n);
        GLColour(GridLineColour(frame.grid, frame.horizontalGrid, u));
        glRectf(x, 0.0f, x + 2.0f, H);
    }
    const std::uint64_t m = std::min(frame.verticalGrid, kMaxEnvelopeGridLines);
    // The rows are drawn at 35 percent of the grid's alpha: 200 becomes 70.
    const juce::Colour faint = frame.grid.withAlpha(static_cast<juce::uint8>(
        std::min(255, juce::roundToInt(static_cast<float>(frame.grid.getAlpha()) * 0.35f))));
    GLColour(faint);
    // Starts at 1 and stops before m, so no row lies on the edges: m = 4 draws at a quarter, a
    // half and three quarters of the height, and m below 2 draws nothing.
    for (std::uint64_t g = 1; g < m; ++g)
    {
        const float y = static_cast<float>(g) * H / static_cast<float>(m);
        glRectf(0.0f, y, W, y + 2.0f);
    }
}

void ADSREnvelope::RenderOpenGL()
{
    IOpenGLRenderState* state = GetRenderState();
    // The state is tested first, so the animation clock doesn't advance for a frame that can't be
    // drawn.
    if (state == nullptr || !BeginFrame())
        return;
    using namespace juce::gl;
    const RenderSnapshot& f = mFrame;
    const float W = f.width;
    const float H = f.height;
    state->GetShaderProgram("common/Default");
    GLSetOrthoProjection(W, H, 10.0f);
    GLColour(f.background);
    glRectf(0.0f, 0.0f, W, H);
    DrawGLGrid(f);

    // Named once: a name past the short-string buffer would allocate every frame.
    static const std::string kProgram = "common/FunctionTracer";
    juce::OpenGLShaderProgram* program = state->GetShaderProgram(kProgram);
    // Without the program or without samples the background and grid still appear, just with no
    // curve on top.
    if (program != nullptr && f.sampleCount > 0)
    {
        // Room around the curve for the wider of glow and line, in whole pixels: glow 0 and
        // thickness 2.5 give 3.
        const float margin = std::ceil(std::max(f.glow, f.thickness));
        DrawCurveWithShaderOncePerPixel(
            f.points.data(), f.sampleCount, margin, {W, H},
            [this](juce::OpenGLShaderProgram& shader) {
                ProgramUniforms uniforms(shader);
                SetShaderUniforms(uniforms);
            },
            *program);
    }
    state->GetShaderProgram("common/Default");
}

} // namespace Corvane::JuceCorvaneLib
