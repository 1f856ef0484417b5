// LfoShapeScreen: the wave tables, the displayed curve, publishing a frame
// on the message thread and drawing it on the OpenGL thread.
#include "jucecorvanelib/src/widgets/LfoShapeScreen.h"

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
/** Spare points after the curve, so that a chunk of 64 can always be read. */
constexpr int kPaddingPoints = 64;

// True for the two tables that begin at their trough: sine and triangle both hold -1 at x = 0 and
// cross zero a quarter period later. QuarterShift uses this to decide which shapes need moving.
bool IsShifted(int waveform)
{
    return waveform == LfoShapeScreen::kSine || waveform == LfoShapeScreen::kTriangle;
}

void SetColour(IShaderUniforms& uniforms, const char* name, juce::Colour colour)
{
    uniforms.SetFloat4(name, colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
                       colour.getFloatAlpha());
}
} // namespace

void LfoShapeScreen::UpdateChildrenBounds()
{
    // The tables and mCurve take the new width first; ComputeCurve later indexes the tables by
    // mCurve's size, so the two must be resized together.
    BuildWaveTables();
    Refresh(true);
}

void LfoShapeScreen::BuildWaveTables()
{
    const int W = std::max(getWidth(), 0);
    const float H = static_cast<float>(getHeight());
    // A width of 0 gives a step of 0 instead of a division by zero; the tables then end up empty.
    const double step = W > 0 ? 1.0 / W : 0.0;
    for (int waveform = 0; waveform < kWaveformCount; ++waveform)
    {
        std::vector<float>& table = mWaveTables[static_cast<std::size_t>(waveform)];
        table.resize(static_cast<std::size_t>(W));
        for (int i = 0; i < W; ++i)
        {
            // x runs from 0 to (W - 1) / W and leaves out the end of the period: at W = 200 the
            // last entry is x = 0.995. ComputeCurve wraps from it back to entry 0.
            const double x = std::clamp(i * step, 0.0, 1.0);
            double value = 0.0;
            switch (waveform)
            {
            case kSine: value = std::sin(2.0 * juce::MathConstants<double>::pi * x - 0.5 * juce::MathConstants<double>::pi); break;
            case kTriangle: value = x <= 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x; break;
            case kSquare:
            // Sample and hold borrows the square's table; what sets it apart when drawn is
            // mSampleAndHoldAmount.
            case kSampleAndHold: value = x <= 0.5 ? 1.0 : -1.0; break;
            case kSaw: value = 1.0 - 2.0 * x; break;
            default: value = 2.0 * x - 1.0; break;
            }
            table[static_cast<std::size_t>(i)] = static_cast<float>(value);
        }
    }
    mCurve.resize(static_cast<std::size_t>(W), 0.0f);
    // A tenth of the height stays free above and below. With H = 100 the offset is 10 and the
    // range 80, so -1 lands on 10 and +1 on 90.
    mCurveOffset = 0.1f * H;
    mCurveRange = H - 2.0f * (0.1f * H);
}

double LfoShapeScreen::QuarterShift(int a, int b, double e, double F)
{
    if (IsShifted(a) && IsShifted(b))
        return F / 4.0;
    if (IsShifted(b))
        return e >= 0.5 ? F / 4.0 : 2.0 * e * F / 4.0;
    // The mirrored case starts at F / 4 and reaches 0 at e = 0.5, where both branches agree. The
    // division by 1 - e is reached only below 0.5, so it can't hit zero.
    if (IsShifted(a))
        return e >= 0.5 ? 0.0 : (1.0 - 2.0 * e) / (1.0 - e) * F / 4.0;
    return 0.0;
}

// Rebuilds the displayed curve in four steps: blend two neighbouring tables, smooth the result,
// turn it into x, y pairs and note how much sample and hold is in it. With no width or no
// waveforms it leaves zero points, which both drawing paths test for.
void LfoShapeScreen::ComputeCurve()
{
    mCurveDirty = false;
    const int W = static_cast<int>(mCurve.size());
    const int n = static_cast<int>(mWaveformOrder.size());
    mCurvePoints.clear();
    mPointCount = 0;
    if (W == 0 || n == 0)
        return;
    const double F = W;
    // The whole part of the position picks the shape and the fraction e the blend: 1.25 mixes a
    // quarter of shape 2 into shape 1. At the last shape, b falls back to a.
    const int m = std::clamp(static_cast<int>(mShapePosition), 0, n - 1);
    const int a = mWaveformOrder[static_cast<std::size_t>(m)];
    const int b = mWaveformOrder[static_cast<std::size_t>(std::min(m + 1, n - 1))];
    const std::vector<float>& A = mWaveTables[static_cast<std::size_t>(a)];
    const std::vector<float>& B = mWaveTables[static_cast<std::size_t>(b)];
    const double e = static_cast<double>(mShapePosition) - m;

    const double t = QuarterShift(a, b, e, F);

    const double symmetry = mSymmetry;
    const double u = F * symmetry;
    const double half = F / 2.0;
    for (int i = 0; i < W; ++i)
    {
        // The shift is scaled by twice the symmetry to cancel the warp on the next line. With F =
        // 200, t = 50 and symmetry 0.25, v starts at 25 and u is 50, so w = 25 * 100 / 50 = 50,
        // which is t again.
        const double v = std::fmod(2.0 * t * symmetry + F * mPhase + i, F);
        // Stretches the table's first half over the first u pixels and its second half over the
        // rest. At symmetry 0 only the second branch runs, and at 1 only the first, so neither
        // divides by zero.
        const double w = v < u ? v * half / u : (v - u) * half / (F - u) + half;
        const int j = static_cast<int>(w);
        const double f = w - j;
        const std::size_t i0 = static_cast<std::size_t>(((j % W) + W) % W);
        // The right neighbour wraps, so w = 199.5 at W = 200 blends entries 199 and 0 and the
        // period closes without a gap.
        const std::size_t i1 = static_cast<std::size_t>((((j + 1) % W) + W) % W);
        mCurve[static_cast<std::size_t>(i)] =
            static_cast<float>((1.0 - e) * ((1.0 - f) * A[i0] + f * A[i1]) + e * ((1.0 - f) * B[i0] + f * B[i1]));
    }

    if (mSettingValues[0] > 0.0f && BoundId(kSmooth) != -1)
    {
        double c = 0.5 * static_cast<double>(PlainOf(kSmooth, mSettingValues[0]));
        // The floor keeps the exponent below finite; at this value k is practically 0 and the
        // curve passes unchanged.
        if (c <= 1.0e-6)
            c = 1.0e-6;
        // One-pole low-pass with a time constant of c * F pixels. For c = 0.05 and F = 200 that is
        // 10 pixels, k is about 0.905, and each pixel closes some 9.5 % of the remaining gap. It
        // starts from 0, the middle of the range.
        const double k = std::exp(-1.0 / (c * F));
        double s = 0.0;
        for (float& value : mCurve)
        {
            s += (static_cast<double>(value) - s) * (1.0 - k);
            value = static_cast<float>(s);
        }
    }

    mCurvePoints.reserve(static_cast<std::size_t>(2 * (W + kPaddingPoints)));
    for (int i = 0; i < W; ++i)
    {
        mCurvePoints.push_back(static_cast<float>(i));
        mCurvePoints.push_back((mCurve[static_cast<std::size_t>(i)] + 1.0f) * 0.5f * mCurveRange + mCurveOffset);
    }
    // Counts the real points only; the zero points appended next must never be drawn as part of
    // the curve.
    mPointCount = W;
    mCurvePoints.insert(mCurvePoints.end(), 2 * kPaddingPoints, 0.0f);

    // A position that starts on sample and hold counts as fully so, whatever the blend; on the way
    // towards it the amount equals e. UpdateFrame and Draw compare it with exactly 1 to hide the
    // curve.
    if (a == kSampleAndHold)
        mSampleAndHoldAmount = 1.0f;
    else if (b == kSampleAndHold)
        mSampleAndHoldAmount = static_cast<float>(e);
    else
        mSampleAndHoldAmount = 0.0f;
}

juce::Colour LfoShapeScreen::CurveColour() const
{
    // A fully transparent disable colour counts as not set, and the foreground is used even when
    // disabled.
    if (IsDisabled() && GetDisableColour().getAlpha() != 0)
        return GetDisableColour();
    return GetCurrentDrawable().GetForeground().GetInheritedColour();
}

// Works out the curve before taking the lock, then fills mPublished under it. The OpenGL thread
// copies that frame in BeginFrame under the same lock, so it never reads a half-written one or the
// widget's own members.
void LfoShapeScreen::UpdateFrame()
{
    if (mCurveDirty)
        ComputeCurve();
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const float scale = GetScale();
    // Feedback position relative to the curve's phase, wrapped into one period: feedback 0.1 at
    // phase 0.3 gives -0.2, then 0.8. Exactly 0 means there is no feedback.
    const float g = mPhaseFeedback == 0.0f ? 0.0f : (mPhaseFeedback - mPhase < 0.0f ? mPhaseFeedback - mPhase + 1.0f
                                                                                     : mPhaseFeedback - mPhase);
    const juce::Colour border = GetCurrentDrawable().GetBorder().GetInheritedColour();

    std::lock_guard<std::mutex> lock(mRenderLock);
    Frame& f = mPublished;
    f.valid = true;
    f.width = W;
    f.height = H;
    f.scale = scale;
    f.curve = CurveColour();
    f.zeroLine = border.withAlpha(static_cast<juce::uint8>(
        std::min(255, juce::roundToInt(static_cast<float>(border.getAlpha()) * 0.8f))));
    f.zeroLineThickness = lineThickness * scale;
    f.zeroLineY = mUnipolar ? mCurveOffset - 3.0f * scale : H * 0.5f;
    f.unipolar = mUnipolar;
    f.drawCurve = !(mSampleAndHoldAmount == 1.0f && !drawSampleAndHold) && mPointCount > 0;
    f.glowSize = drawGlow ? 6.0f * scale : 0.0f;
    f.curveThickness = 3.0f * scale;
    f.feedbackX = g * W;
    // A negative width selects a quarter of the screen; other widths are scaled.
    f.feedbackWidth = mFeedbackWidth < 0.0f ? W / 4.0f : mFeedbackWidth * scale;
    f.feedback = feedbackColour;
    f.feedbackType = mFeedbackType;
    f.marginBottom = (H - mCurveRange) * 0.5f;
    f.drawPoint = mPhaseFeedback != 0.0f && mFeedbackType == kPoint && !mCurve.empty();
    if (f.drawPoint)
    {
        const float x = g * W;
        float y = 0.0f;
        if (mSampleAndHoldAmount == 0.0f)
        {
            const int size = static_cast<int>(mCurve.size());
            // The modulo matters when feedback is 1 and phase 0: x then equals the width, one past
            // the last entry, and reads entry 0.
            const int j = static_cast<int>(x) % size;
            const float frac = x - std::floor(x);
            y = ((1.0f - frac) * mCurve[static_cast<std::size_t>(j)] +
                 frac * mCurve[static_cast<std::size_t>((j + 1) % size)] + 1.0f) *
                    0.5f * mCurveRange +
                mCurveOffset;
        }
        else
        {
            // With any sample and hold in the blend, the height comes from the reported value
            // instead of the curve. For H = 100, value 1 gives 80, and both branches turn that
            // into 90; value 0.5 gives the bottom edge 10 when unipolar and the middle 50 when
            // bipolar.
            y = (2.0f * mValueFeedback - 1.0f) * mCurveRange;
            y = mUnipolar ? y + mCurveOffset : (y + H) * 0.5f;
        }
        f.point = {x, y};
        f.pointRadius = H * mFeedbackPointSize;
    }
    f.drawFade = mShowFadeCurve;
    f.fadeX = mSettingValues[2] * W;
    f.fade = fadeColour;
    f.pointCount = mPointCount;
    // The padding points are copied too, so the tracer can read past pointCount.
    f.points.resize(mCurvePoints.size() / 2);
    for (std::size_t i = 0; i < f.points.size(); ++i)
        f.points[i] = {mCurvePoints[2 * i], mCurvePoints[2 * i + 1]};
    TriggerOpenGLRepaint();
}

void LfoShapeScreen::Draw(juce::Graphics& g)
{
    ZDrawable& drawable = GetCurrentDrawable();
    drawable.DrawBackground(g);
    // Either drawing path may come first after a change, so this one also brings the curve up to
    // date.
    if (mCurveDirty)
        ComputeCurve();
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const float scale = GetScale();
    // The curve's heights count from the bottom, as OpenGL's rows do.
    const juce::Colour border = drawable.GetBorder().GetInheritedColour();
    const float zeroLineY = mUnipolar ? mCurveOffset - 3.0f * scale : H * 0.5f;
    const float thickness = lineThickness * scale;
    g.setColour(border.withMultipliedAlpha(0.8f));
    g.fillRect(juce::Rectangle<float>(0.0f, H - zeroLineY - 0.5f * thickness, W, thickness));
    if (mPointCount == 0 || (mSampleAndHoldAmount == 1.0f && !drawSampleAndHold))
        return;
    juce::Path curve;
    // A line segment takes three floats in a juce::Path: a marker, x and y.
    curve.preallocateSpace(3 * mPointCount);
    curve.startNewSubPath(mCurvePoints[0], H - mCurvePoints[1]);
    for (int i = 1; i < mPointCount; ++i)
        curve.lineTo(mCurvePoints[static_cast<std::size_t>(2 * i)],
                     H - mCurvePoints[static_cast<std::size_t>(2 * i + 1)]);
    g.setColour(CurveColour());
    g.strokePath(curve, juce::PathStrokeType(2.0f * scale, juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
}

// Takes a private copy of the published frame, then advances the shader time outside the lock.
// False means nothing has been published yet.
bool LfoShapeScreen::BeginFrame()
{
    {
        std::lock_guard<std::mutex> lock(mRenderLock);
        if (!mPublished.valid)
            return false;
        // The cast assigns only the plain values; the points follow separately.
        static_cast<FrameValues&>(mFrame) = mPublished;
        // The frame's points keep their storage from one frame to the next.
        mFrame.points.assign(mPublished.points.begin(), mPublished.points.end());
    }
    // Without a curve the time stands still, and the next frame with one adds the whole gap.
    if (!mFrame.drawCurve)
        return true;
    // A clock difference of 16,000,000 becomes 0.016 of shader time. With no clock set, the time
    // stays at 0.
    const std::int64_t now = mClock ? mClock() : 0;
    // The first frame only starts the clock, so that the float time keeps
    // its precision.
    if (mClockStarted)
        mShaderTime += static_cast<float>(static_cast<double>((now - mPreviousRenderTime) / 1000) * 0.000001);
    mClockStarted = true;
    mPreviousRenderTime = now;
    return true;
}

// In point mode the shader's own feedback is switched off, since RenderOpenGL draws the point as
// an ellipse. Both feedback positions are equal because only one voice is shown.
void LfoShapeScreen::SetFeedbackUniforms(IShaderUniforms& uniforms) const
{
    const Frame& f = mFrame;
    const bool point = f.feedbackType == kPoint;
    uniforms.SetFloat("time", mShaderTime);
    uniforms.SetInt("looped", 1);
    uniforms.SetFloat("thickness", f.curveThickness);
    uniforms.SetFloat("glow_size", f.glowSize);
    uniforms.SetInt("fill_under_curve", 1);
    uniforms.SetInt("alpha_fill", 1);
    uniforms.SetInt("bipolar", f.unipolar ? 0 : 1);
    SetColour(uniforms, "color", f.curve);
    uniforms.SetInt("curve_feedback", point ? 0 : 1);
    uniforms.SetInt("fill_feedback", point ? 0 : 1);
    uniforms.SetFloat("feedback_width", f.feedbackWidth);
    uniforms.SetFloat("feedback_x0", f.feedbackX);
    uniforms.SetFloat("feedback_x1", f.feedbackX);
    SetColour(uniforms, "feedback_color", f.feedback);
    uniforms.SetInt("feedback_type", point ? 0 : f.feedbackType);
    uniforms.SetInt("stereo", 0);
    uniforms.SetFloat("margin_bottom", f.marginBottom);
}

// Draws from mFrame alone, back to front: zero line, curve, feedback point, fade. Nothing here
// reads the message thread's state.
void LfoShapeScreen::RenderOpenGL()
{
    IOpenGLRenderState* state = GetRenderState();
    if (state == nullptr || !BeginFrame())
        return;
    using namespace juce::gl;
    const Frame& f = mFrame;
    const float W = f.width;
    const float H = f.height;
    state->GetShaderProgram("common/Default");
    GLSetOrthoProjection(W, H, 10.0f);

    GLFillRect({0.0f, f.zeroLineY - 0.5f * f.zeroLineThickness, W, f.zeroLineThickness}, f.zeroLine);

    if (f.drawCurve)
    {
        // Named once: a name past the short-string buffer would allocate every frame.
        static const std::string kProgram = "common/FunctionTracer";
        if (juce::OpenGLShaderProgram* program = state->GetShaderProgram(kProgram))
        {
            // The margin covers the wider of glow and line, rounded up: 4.5 without glow becomes
            // 5.
            const float margin = std::ceil(std::max(f.glowSize, f.curveThickness));
            DrawCurveWithShaderOncePerPixel(
                f.points.data(), f.pointCount, margin, {W, H},
                [this](juce::OpenGLShaderProgram& shader) {
                    ProgramUniforms uniforms(shader);
                    SetFeedbackUniforms(uniforms);
                },
                *program);
        }
        // The point and the fade need the plain program again.
        state->GetShaderProgram("common/Default");
    }

    if (f.drawPoint)
        GLFillEllipse(f.point, f.pointRadius, f.pointRadius, f.curve);

    if (f.drawFade)
    {
        glColor4f(f.fade.getFloatRed(), f.fade.getFloatGreen(), f.fade.getFloatBlue(), f.fade.getFloatAlpha());
        glBegin(GL_QUADS);
        // The quad covers everything right of a slope from the bottom left to fadeX at the top;
        // with fadeX = 0 it covers the whole screen.
        glVertex2f(0.0f, 0.0f);
        glVertex2f(f.fadeX, H);
        glVertex2f(W, H);
        glVertex2f(W, 0.0f);
        glEnd();
    }
    CheckOpenGLErrors();
}

} // namespace Corvane::JuceCorvaneLib
