// IFilterScreen: publishing a frame on the message thread and drawing it on
// the OpenGL thread, and the same drawing painted in software.
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/widgets/GlowRenderer.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Sets OpenGL's current colour, which stays in force for later drawing until it is replaced.
void GLColour(juce::Colour colour)
{
    juce::gl::glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
}

} // namespace

juce::Colour IFilterScreen::CurveColour() const
{
    return GetCurrentDrawable().GetForeground().GetInheritedColour();
}

juce::Colour IFilterScreen::ReferenceColour() const
{
    return GetCurrentDrawable().GetBackground().GetInheritedColour();
}

// Runs on the message thread, once for however many triggers came before it.
void IFilterScreen::handleAsyncUpdate()
{
    UpdateFrame();
}

// Paints from mPoints, the same samples the OpenGL strips are made from, and draws nothing until
// BuildCurve has filled them.
void IFilterScreen::Draw(juce::Graphics& g)
{
    if (mPoints.empty())
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const juce::Colour curveColour = CurveColour();
    // Two samples a pixel; heights count up from the bottom, as OpenGL's rows do.
    juce::Path curve;
    // Each point takes three floats in a JUCE path: a marker, x and y.
    curve.preallocateSpace(3 * static_cast<int>(mPoints.size()) + 9);
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        // In a screen 200 high, sample 300 at height 40 lands at x 150, y 160.
        const juce::Point<float> at(0.5f * mPoints[i].x, h - mPoints[i].y);
        if (i == 0)
            curve.startNewSubPath(at);
        else
            curve.lineTo(at);
    }
    juce::Path fill(curve);
    fill.lineTo(w, h);
    fill.lineTo(0.0f, h);
    fill.closeSubPath();
    const juce::Colour fillColour = GetFillColour(curveColour);
    const float alpha = std::clamp(mPrettyAlphaAmount, 0.0f, 1.0f);
    // The fade ends at 0.85 of the height from the top, which is the 0.15 from the bottom used in
    // DrawFrame.
    g.setGradientFill(juce::ColourGradient(fillColour.withMultipliedAlpha(alpha), 0.0f, 0.0f,
                                           fillColour.withAlpha(0.0f), 0.0f, 0.85f * h, false));
    g.fillPath(fill);

    const float reference = h - h * mDbMapping.PlainToNormalized(0.0f);
    g.setColour(ReferenceColour());
    g.fillRect(juce::Rectangle<float>(0.0f, reference, w, 1.0f));

    g.setColour(curveColour);
    // The strip's thickness is measured in half-pixel samples, hence the half here, but the line
    // never gets thinner than one pixel.
    g.strokePath(curve, juce::PathStrokeType(std::max(1.0f, 0.5f * GetScale() * mLineThickness),
                                             juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Publishes a complete frame for the OpenGL thread. The geometry is built before the lock is
// taken, so that thread waits for the copying and not for the response calculation.
void IFilterScreen::UpdateFrame()
{
    // The empty test covers a first frame requested before anything marked the curve dirty.
    if (mCurveDirty || mCurveStrip.empty())
        BuildCurve();
    mCurveDirty = false;
    const float scale = GetScale();
    const juce::Colour curve = CurveColour();
    std::lock_guard<std::mutex> lock(mRenderLock);
    Frame& f = mPublished;
    f.valid = true;
    // Doubled to match the two samples a pixel; the projection in DrawFrame squeezes it back to
    // the real width.
    f.width = 2.0f * static_cast<float>(getWidth());
    f.height = static_cast<float>(getHeight());
    f.referenceY = f.height * mDbMapping.PlainToNormalized(0.0f);
    f.shadowDepth = 30.0f * scale;
    f.glowSigma = 8.0f;
    f.drawGlow = mDrawGlow;
    f.drawShadows = mDrawShadows;
    f.curve = curve;
    f.reference = ReferenceColour();
    f.fill = GetFillColour(curve);
    // The default amount of 0.4 becomes 102 of 255.
    f.fillAlpha = static_cast<juce::uint8>(juce::roundToInt(std::clamp(mPrettyAlphaAmount, 0.0f, 1.0f) * 255.0f));
    f.curveStrip = mCurveStrip;
    f.glowStrip = mGlowStrip;
    f.fillPolygon = mFillPolygon;
    Repaint();
    TriggerOpenGLRepaint();
}

// Copies the published frame under the lock and draws from the copy without it. mFrame has no lock
// of its own, so it must stay with the OpenGL thread.
void IFilterScreen::RenderOpenGL()
{
    if (GetRenderState() == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(mRenderLock);
        if (!mPublished.valid)
            return;
        // Copies just the FrameValues part. A vector added to Frame needs its own assign below.
        static_cast<FrameValues&>(mFrame) = mPublished;
        // The frame's vectors keep their storage from one frame to the next.
        mFrame.curveStrip.assign(mPublished.curveStrip.begin(), mPublished.curveStrip.end());
        mFrame.glowStrip.assign(mPublished.glowStrip.begin(), mPublished.glowStrip.end());
        mFrame.fillPolygon.assign(mPublished.fillPolygon.begin(), mPublished.fillPolygon.end());
    }
    DrawFrame(mFrame);
}

// Draws back to front: reference line, fill, glow, curve, then the edge shade over them all.
void IFilterScreen::DrawFrame(const Frame& f)
{
    using namespace juce::gl;
    IOpenGLRenderState* state = GetRenderState();
    state->GetShaderProgram("common/Default");
    const float W = f.width;
    const float H = f.height;
    GLSetOrthoProjection(W, H, 1.0f);

    GLColour(f.reference);
    glRectf(0.0f, f.referenceY - 1.0f, W, f.referenceY);

    GLFillWithVerticalGradient(f.fillPolygon, W, H, f.fill.withAlpha(f.fillAlpha), 0.15f * H,
                               f.fill.withAlpha(static_cast<juce::uint8>(0)));

    if (f.drawGlow)
    {
        // Created on first use, when a context is active, and created again after
        // OpenGLContextClosing has dropped it.
        if (mGlow == nullptr)
            mGlow = std::make_unique<GlowRenderer>();
        mGlow->sigma = f.glowSigma;
        mGlow->glowMultiplier = 1.0f;
        mGlow->Render(state, {0.0f, 0.0f, W, H}, [&] {
            GLSetOrthoProjection(W, H, 1.0f);
            GLColour(f.curve);
            GLDrawTriangleStrip(f.glowStrip);
        });
        // Set once more after the glow, so the curve does not depend on the projection Render
        // leaves behind.
        GLSetOrthoProjection(W, H, 1.0f);
    }

    GLColour(f.curve);
    GLDrawTriangleStrip(f.curveStrip);

    if (f.drawShadows)
        GLDrawEdgeShade(W, H, 2.0f * f.shadowDepth, f.shadowDepth);
    CheckOpenGLErrors();
}

void IFilterScreen::OpenGLContextClosing()
{
    SmartComponent::OpenGLContextClosing();
    // The renderer frees its frame buffers only when destroyed.
    mGlow.reset();
}

} // namespace Corvane::JuceCorvaneLib
