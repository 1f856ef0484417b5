// StreamFeedbackTracer: the frame published by the message thread and its
// drawing on the OpenGL thread.
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using namespace juce::gl;

// Sets the current immediate-mode colour, which holds for the vertices that follow until the next
// glColor call.
void GLColour(juce::Colour colour)
{
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
}

// Rounds the scaled alpha, then clamps it at both ends, because the cast to uint8 would otherwise
// wrap. An alpha of 200 times 0.45 gives 90; times 1.5 gives 300, which is held at 255.
juce::Colour AlphaTimes(juce::Colour colour, float factor)
{
    const int alpha = std::min(255, juce::roundToInt(static_cast<float>(colour.getAlpha()) * factor));
    return colour.withAlpha(static_cast<juce::uint8>(std::max(0, alpha)));
}

/** One row of a gradient: its y and the alpha factors at the left and right edges. */
struct GradientRow
{
    float y;
    float left;
    float right;
};

/** A quad strip over the whole width through the rows, bottom to top. */
template <std::size_t N>
void DrawGradient(const std::array<GradientRow, N>& rows, float width, juce::Colour colour)
{
    // Each row adds its left vertex and then its right one, and OpenGL blends the colours between
    // them: two rows make one quad, three rows make two. Swapping the sides in one row would twist
    // the strip.
    glBegin(GL_QUAD_STRIP);
    for (const GradientRow& row : rows)
    {
        GLColour(AlphaTimes(colour, row.left));
        glVertex2f(0.0f, row.y);
        GLColour(AlphaTimes(colour, row.right));
        glVertex2f(width, row.y);
    }
    glEnd();
}

// Replaces the projection with one whose y runs down from the top edge, so unchanged vertices come
// out mirrored. The old matrix stays on the stack until PopProjection, so the two calls must be
// paired.
void PushFlippedProjection(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // glOrtho multiplies the current matrix, so it has to start from the identity.
    glLoadIdentity();
    glOrtho(0.0, static_cast<double>(width), static_cast<double>(height), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void PopProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
} // namespace

void StreamFeedbackTracer::RequestOpenGLRepaint()
{
    ++mRepaintRequests;
    Repaint();
    TriggerOpenGLRepaint();
}

// The juce::Graphics counterpart of DrawStreams. It reads the live mStreams and not the published
// frame, and keeps the same order: zero line, audio streams, then value streams.
void StreamFeedbackTracer::PaintStreams(juce::Graphics& g) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float s = GetRenderScale();
    // Heights count up from the bottom, as OpenGL's rows do.
    const auto flipped = [h](const Polyline& points, std::size_t count, bool close) {
        juce::Path path;
        for (std::size_t i = 0; i < count; ++i)
        {
            // With a height of 100, a point 30 above the bottom is drawn at y 70.
            const juce::Point<float> at(points[i].x, h - points[i].y);
            if (i == 0)
                path.startNewSubPath(at);
            else
                path.lineTo(at);
        }
        if (close)
            path.closeSubPath();
        return path;
    };
    g.setColour(GetCurrentDrawable().GetBorder().GetInheritedColour());
    // The zero line is 2 * s thick. With a height of 100 and a scale of 1 it covers y 49 to 51
    // when bipolar, and y 98 to 100, along the bottom edge, otherwise.
    g.fillRect(mBipolar ? juce::Rectangle<float>(0.0f, h / 2.0f - s, w, 2.0f * s)
                        : juce::Rectangle<float>(0.0f, h - 2.0f * s, w, 2.0f * s));
    // Two passes over the same list put the value streams on top of the audio streams, whatever
    // their order in mStreams.
    for (const bool audioPass : {true, false})
        for (const Stream& stream : mStreams)
        {
            if (stream.audio != audioPass || stream.visible == 0 || stream.history.empty() || stream.points.empty())
                continue;
            const auto paint = [&] {
                const std::size_t count = stream.points.size();
                if (audioPass)
                {
                    const juce::Path envelope = flipped(stream.points, count, true);
                    // Older columns fainter, as the OpenGL gradient.
                    if (stream.plain)
                        g.setColour(stream.colour);
                    else
                        g.setGradientFill(juce::ColourGradient(stream.colour.withMultipliedAlpha(0.45f), 0.0f, 0.0f,
                                                               stream.colour.withMultipliedAlpha(0.9f), w, 0.0f, false));
                    g.fillPath(envelope);
                    if (stream.lineColour.getAlpha() != 0)
                    {
                        g.setColour(stream.lineColour);
                        // The bipolar outline is stroked whole and closed, the other one only over
                        // the first half of its points and left open: of 200 points, the first
                        // 100.
                        g.strokePath(flipped(stream.points, mBipolar ? count : count / 2, mBipolar),
                                     juce::PathStrokeType(s * stream.lineThickness));
                    }
                    return;
                }
                const juce::Path line = flipped(stream.points, count, false);
                if (stream.gradient)
                {
                    // Extends the line down to the zero level at the right edge and back beneath
                    // its first point, which gives the closed shape that the gradient fills.
                    juce::Path area(line);
                    const float zero = mBipolar ? h / 2.0f : h;
                    area.lineTo(w, zero);
                    area.lineTo(stream.points.front().x, zero);
                    area.closeSubPath();
                    g.setGradientFill(juce::ColourGradient(stream.colour.withMultipliedAlpha(stream.gradientAlpha), 0.0f,
                                                           mBipolar ? 0.0f : h, stream.colour.withAlpha(0.0f), 0.0f,
                                                           mBipolar ? h / 2.0f : 0.0f, false));
                    g.fillPath(area);
                }
                g.setColour(stream.colour);
                g.strokePath(line, juce::PathStrokeType(s * stream.lineThickness, juce::PathStrokeType::curved,
                                                        juce::PathStrokeType::rounded));
            };
            paint();
            if (stream.mirror)
            {
                // Restores the transform after the mirrored copy; without it the flip would carry
                // over to the streams painted next.
                juce::Graphics::ScopedSaveState state(g);
                g.addTransform(juce::AffineTransform::verticalFlip(h));
                paint();
            }
        }
}

// Copies all that the OpenGL thread needs into mPublished under the lock. The vertices are copied
// too, not referenced, so mStreams can change freely afterwards.
void StreamFeedbackTracer::Publish()
{
    const std::lock_guard<std::mutex> lock(mRenderLock);
    Frame& f = mPublished;
    f.valid = true;
    // Visibility, size, scale and border colour are read from the component here, so that the
    // render thread needs only the stored values.
    f.showing = isVisible() && isShowing();
    f.bipolar = mBipolar;
    f.width = static_cast<float>(getWidth());
    f.height = static_cast<float>(getHeight());
    f.scale = GetRenderScale();
    f.zeroLine = GetCurrentDrawable().GetBorder().GetInheritedColour();
    // Streams that remain keep their vectors, so the assign calls below can reuse the storage of
    // the previous frame.
    f.streams.resize(mStreams.size());
    for (std::size_t i = 0; i < mStreams.size(); ++i)
    {
        const Stream& s = mStreams[i];
        StreamFrame& out = f.streams[i];
        out.audio = s.audio;
        out.visible = s.visible != 0;
        out.mirror = s.mirror;
        out.gradient = s.gradient;
        out.plain = s.plain;
        out.gradientAlpha = s.gradientAlpha;
        out.colour = s.colour;
        out.lineColour = s.lineColour;
        out.mainVertices.assign(s.mainVertices.begin(), s.mainVertices.end());
        out.gradientVertices.assign(s.gradientVertices.begin(), s.gradientVertices.end());
        out.lineVertices.assign(s.lineVertices.begin(), s.lineVertices.end());
    }
    // Runs with mRenderLock still held. The mutex is not recursive, so an implementation must not
    // lock it again, for instance through GetPublishedFrame.
    PublishExtra(f);
}

// The copy is complete before the lock is released, so the caller gets one consistent frame.
StreamFeedbackTracer::Frame StreamFeedbackTracer::GetPublishedFrame() const
{
    const std::lock_guard<std::mutex> lock(mRenderLock);
    return mPublished;
}

// Copies the published frame into mRenderFrame and draws from that copy. Without a render state
// nothing is copied or drawn.
void StreamFeedbackTracer::RenderOpenGL()
{
    IOpenGLRenderState* state = GetRenderState();
    if (state == nullptr)
        return;
    // Named once: a name past the short-string buffer would allocate every frame.
    static const std::string kDefaultProgram = "common/Default";
    // The fixed-function drawing below needs no program of an earlier widget bound.
    state->GetShaderProgram(kDefaultProgram);
    {
        // The lock covers only the copy and is released before any drawing, so Publish never waits
        // for OpenGL calls made by DrawStreams.
        const std::lock_guard<std::mutex> lock(mRenderLock);
        Frame& to = mRenderFrame;
        const Frame& from = mPublished;
        to.valid = from.valid;
        to.showing = from.showing;
        to.bipolar = from.bipolar;
        to.width = from.width;
        to.height = from.height;
        to.scale = from.scale;
        to.zeroLine = from.zeroLine;
        // The copy keeps its storage from one render to the next.
        to.streams.resize(from.streams.size());
        for (std::size_t i = 0; i < from.streams.size(); ++i)
        {
            StreamFrame& t = to.streams[i];
            const StreamFrame& s = from.streams[i];
            t.audio = s.audio;
            t.visible = s.visible;
            t.mirror = s.mirror;
            t.gradient = s.gradient;
            t.plain = s.plain;
            t.gradientAlpha = s.gradientAlpha;
            t.colour = s.colour;
            t.lineColour = s.lineColour;
            t.mainVertices.assign(s.mainVertices.begin(), s.mainVertices.end());
            t.gradientVertices.assign(s.gradientVertices.begin(), s.gradientVertices.end());
            t.lineVertices.assign(s.lineVertices.begin(), s.lineVertices.end());
        }
    }
    // Nothing is drawn before the first Publish, or while the last one found the component hidden.
    if (!mRenderFrame.valid || !mRenderFrame.showing)
        return;
    DrawStreams();
}

// Covers the full width and height, not the stream's own outline. The index must be valid for
// mRenderFrame.streams, as it is not checked. Alpha grows from left to right, so older columns are
// fainter: for a bipolar colour of alpha 200 the centre row runs from 100 to 200, and the top and
// bottom rows from 80 to 160.
void StreamFeedbackTracer::DrawAudioStreamFill(int stream, juce::Colour colour, float w, float h) const
{
    const Frame& f = mRenderFrame;
    if (f.streams[static_cast<std::size_t>(stream)].plain)
        GLFillRect({0.0f, 0.0f, w, h}, colour);
    else if (f.bipolar)
        DrawGradient<3>({{{0.0f, 0.4f, 0.8f}, {h / 2.0f, 0.5f, 1.0f}, {h, 0.4f, 0.8f}}}, w, colour);
    else
        DrawGradient<2>({{{0.0f, 0.5f, 1.0f}, {h, 0.4f, 0.8f}}}, w, colour);
}

// Strongest away from the zero level and transparent at the far end of each gradient: bipolar
// fades from both edges to the centre, the other case from the bottom to the top. With
// gradientAlpha 0.5 and a colour of alpha 200, alpha is 100 at y 0.
void StreamFeedbackTracer::DrawValueStreamFill(int stream, juce::Colour colour, float w, float h) const
{
    const Frame& f = mRenderFrame;
    const float a = f.streams[static_cast<std::size_t>(stream)].gradientAlpha;
    if (f.bipolar)
        DrawGradient<3>({{{0.0f, a, a}, {h / 2.0f, 0.0f, 0.0f}, {h, a, a}}}, w, colour);
    else
        DrawGradient<2>({{{0.0f, a, a}, {h, 0.0f, 0.0f}}}, w, colour);
}

// Reads only mRenderFrame, so it needs no lock, but RenderOpenGL must have filled that copy first.
void StreamFeedbackTracer::DrawStreams() const
{
    const Frame& f = mRenderFrame;
    const float w = f.width;
    const float h = f.height;
    const float s = f.scale;
    GLSetOrthoProjection(w, h, 1.0f);
    if (f.bipolar)
        GLFillRect({0.0f, h / 2.0f - s, w, 2.0f * s}, f.zeroLine);
    else
        GLFillRect({0.0f, 0.0f, w, 2.0f * s}, f.zeroLine);

    for (const bool audioPass : {true, false})
        for (std::size_t i = 0; i < f.streams.size(); ++i)
        {
            const StreamFrame& stream = f.streams[i];
            if (stream.audio != audioPass || !stream.visible)
                continue;
            const auto fills = MakeStreamFillCallbacks(*this, static_cast<int>(i), stream.colour, w, h);
            // Kept as a lambda because a mirrored stream runs it a second time under the flipped
            // projection, with the same vertices.
            const auto draw = [&] {
                if (audioPass)
                {
                    // mainVertices has two uses: for an audio stream it is an outline to fill, for
                    // a value stream it is a triangle strip ready to draw.
                    if (!stream.mainVertices.empty())
                        GLFillPointListWithStencil(stream.mainVertices, fills.first);
                    if (!stream.lineVertices.empty())
                    {
                        GLColour(stream.lineColour);
                        GLDrawTriangleStrip(stream.lineVertices);
                    }
                    return;
                }
                if (stream.gradient && !stream.gradientVertices.empty())
                    GLFillPointListWithStencil(stream.gradientVertices, fills.second);
                // Set after the fill, since the gradient callback changes the current OpenGL
                // colour.
                GLColour(stream.colour);
                GLDrawTriangleStrip(stream.mainVertices);
            };
            draw();
            if (stream.mirror)
            {
                PushFlippedProjection(w, h);
                draw();
                PopProjection();
            }
        }
}

} // namespace Corvane::JuceCorvaneLib
