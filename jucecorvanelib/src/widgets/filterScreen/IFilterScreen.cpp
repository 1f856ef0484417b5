/*
 * Draws shapes, curves and textures with fixed-function OpenGL, apart from the curve routines that
 * run a fragment shader. Fills of arbitrary outlines go through GLDrawStencilled, which marks
 * coverage in the stencil buffer and then lets a callback paint through the mark. The functions
 * share the context's state rather than data of their own: colour, projection and blending often
 * stay as the last call left them, so a caller sets up projection and blending before drawing.
 * GLRenderIntoFrameBuffer instead wraps its callback in saved and restored state.
 */
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include "basictools/log/CLog.h"

#include <juce_opengl/juce_opengl.h>

#include <array>

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

namespace
{
/** Error reports name this position, not their caller's. */
constexpr int kErrorCheckLine = 149;

void SetColour(juce::Colour colour)
{
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
}

void Vertex(juce::Point<float> point)
{
    glVertex2f(point.x, point.y);
}

/** Draws two floats per vertex from a client array. */
void DrawArray(const float* vertices, int count, int stride, GLenum primitive)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, vertices);
    glDrawArrays(primitive, 0, count);
    // Switched off again so that a later draw does not read through a pointer whose array is gone.
    glDisableClientState(GL_VERTEX_ARRAY);
}

const char* ErrorName(unsigned code)
{
    switch (code)
    {
    case 1280:
        return "GL_INVALID_ENUM";
    case 1281:
        return "GL_INVALID_VALUE";
    case 1282:
        return "GL_INVALID_OPERATION";
    case 1285:
        return "GL_OUT_OF_MEMORY";
    default:
        return "Unknown error";
    }
}
} // namespace

// Both arcs get the same segment count and angles, so point i of one faces point i of the other.
// The corners run out along arc 1 and back along arc 2; another order would make the quad cross
// itself.
void GLFillBetweenCurves(int segments, juce::Point<float> centre, float radius1, juce::Colour colour1, float radius2,
                         juce::Colour colour2, float startAngle, float endAngle)
{
    Polyline arc1;
    Polyline arc2;
    AppendArcPoints(arc1, centre, radius1, segments, startAngle, endAngle);
    AppendArcPoints(arc2, centre, radius2, segments, startAngle, endAngle);
    if (arc1.size() < 2 || arc2.size() < 2)
        return;
    glBegin(GL_QUADS);
    for (std::size_t i = 1; i < arc1.size(); ++i)
    {
        SetColour(colour1);
        Vertex(arc1[i - 1]);
        Vertex(arc1[i]);
        SetColour(colour2);
        Vertex(arc2[i]);
        Vertex(arc2[i - 1]);
    }
    glEnd();
}

// Pairs each point with the edge point of the same index, so a non-empty edge must hold as many
// points as the polyline. An empty edge draws nothing.
void GLDrawCurveShade(const Polyline& polyline, juce::Colour lineColour, juce::Colour shadeColour)
{
    const Polyline edge = CurveShadeEdge(polyline);
    if (edge.empty())
        return;
    glBegin(GL_QUAD_STRIP);
    for (std::size_t i = 0; i < polyline.size(); ++i)
    {
        SetColour(lineColour);
        Vertex(polyline[i]);
        SetColour(shadeColour);
        Vertex(edge[i]);
    }
    glEnd();
}

// The stroke straddles the ellipse: radius 10 with thickness 4 gives rims at 12 and 8. Both rims
// take the segment count of the middle line, so their points pair up into a strip.
void GLStrokeEllipse(juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour, float thickness)
{
    const int n = EllipseSegmentCount(radiusX, radiusY);
    const float half = thickness / 2.0f;
    const Polyline outer = EllipseRim(centre, radiusX + half, radiusY + half, n);
    const Polyline inner = EllipseRim(centre, radiusX - half, radiusY - half, n);
    std::vector<float> vertices;
    vertices.reserve(4 * outer.size());
    for (std::size_t i = 0; i < outer.size(); ++i)
        vertices.insert(vertices.end(), {outer[i].x, outer[i].y, inner[i].x, inner[i].y});
    SetColour(colour);
    DrawArray(vertices.data(), static_cast<int>(vertices.size() / 2), 0, GL_QUAD_STRIP);
}

void GLFillEllipse(juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour)
{
    // The centre goes first because the triangles of a fan share the first vertex.
    Polyline fan{centre};
    const Polyline rim = EllipseRim(centre, radiusX, radiusY, EllipseSegmentCount(radiusX, radiusY));
    fan.insert(fan.end(), rim.begin(), rim.end());
    std::vector<float> vertices;
    CopyPointsToFloatArray(fan, vertices);
    SetColour(colour);
    DrawArray(vertices.data(), static_cast<int>(fan.size()), 0, GL_TRIANGLE_FAN);
}

void GLFillRect(juce::Rectangle<float> rectangle, juce::Colour colour)
{
    const std::array<float, 8> corners{rectangle.getX(),     rectangle.getY(),      rectangle.getRight(),
                                       rectangle.getY(),     rectangle.getRight(),  rectangle.getBottom(),
                                       rectangle.getX(),     rectangle.getBottom()};
    SetColour(colour);
    DrawArray(corners.data(), 4, 8, GL_QUADS);
}

// Needs a target with a stencil buffer. It clears the stencil at both ends and turns the test off,
// so paint must not call it again or use the stencil itself.
void GLDrawStencilled(const float* vertices, int count, int stride, const GLPaintCallback& paint,
                      unsigned primitive)
{
    if (vertices == nullptr || count == 0)
        return;
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Nothing passes, so the fail operation runs for each fragment and flips the stored bits. One
    // cover leaves the low bit 1, two put it back to 0, three make it 1 again.
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    DrawArray(vertices, count, stride, primitive);

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    // A painted pixel is zeroed at once and fails the test afterwards, so of overlapping layers
    // inside paint only the first shows.
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    if (paint)
        paint();
    glDisable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
}

// A fan from the first point also covers ground outside a concave outline, but an even number of
// times, so the odd-count rule leaves just the inside.
void GLFillPointListWithStencil(const Polyline& polyline, const GLPaintCallback& paint)
{
    if (polyline.empty())
        return;
    GLDrawStencilled(&polyline.front().x, static_cast<int>(polyline.size()), 0, paint, GL_TRIANGLE_FAN);
}

// The outline is filled only where the quad reaches: x from 0 to width, y between top and bottom.
void GLFillWithVerticalGradient(const Polyline& outline, float width, float top, juce::Colour topColour, float bottom,
                                juce::Colour bottomColour)
{
    GLFillPointListWithStencil(outline, [&] {
        glBegin(GL_QUADS);
        SetColour(topColour);
        glVertex2f(0.0f, top);
        glVertex2f(width, top);
        SetColour(bottomColour);
        glVertex2f(width, bottom);
        glVertex2f(0.0f, bottom);
        glEnd();
    });
}

void GLDrawTriangleStrip(const Polyline& strip)
{
    if (strip.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, &strip.front().x);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The program must already be in use, because uniforms go to the current program. For each planned
// chunk the points and extent are uploaded, then a quad as wide as the chunk and of full height is
// drawn for the shader to fill.
void DrawCurveWithShader(const juce::Point<float>* points, int count, float margin, juce::Point<float> size,
                         const GLUniformCallback& uniforms, juce::OpenGLShaderProgram& program)
{
    const std::vector<CurveChunk> chunks = PlanCurveChunks(points, count, margin);
    for (std::size_t iteration = 0; iteration < chunks.size(); ++iteration)
    {
        const CurveChunk& chunk = chunks[iteration];
        // The uniform always takes 128 floats; a short chunk is padded
        // rather than read past the end of the points.
        std::array<float, 128> segments{};
        for (int i = 0; i < chunk.count; ++i)
        {
            segments[static_cast<std::size_t>(2 * i)] = points[chunk.start + i].x;
            segments[static_cast<std::size_t>(2 * i + 1)] = points[chunk.start + i].y;
        }
        program.setUniform("segments", segments.data(), static_cast<GLint>(segments.size()));
        program.setUniform("nb_segments", static_cast<GLint>(chunk.count));
        program.setUniform("width", chunk.right - chunk.left);
        program.setUniform("total_width", size.x);
        program.setUniform("offset_x", chunk.left);
        program.setUniform("height", size.y);
        program.setUniform("iter", static_cast<GLint>(iteration));
        // Runs for every chunk, and before glBegin, since uniforms cannot be set between glBegin
        // and glEnd.
        if (uniforms)
            uniforms(program);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(chunk.left, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(chunk.left, size.y);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(chunk.right, size.y);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(chunk.right, 0.0f);
        glEnd();
    }
}

// Where chunks overlap, a translucent curve would blend twice. A pixel passes while its stencil is
// 0 and is then raised to 1, so later chunks fail there; fragments the shader discards leave it at
// 0.
void DrawCurveWithShaderOncePerPixel(const juce::Point<float>* points, int count, float margin,
                                     juce::Point<float> size, const GLUniformCallback& uniforms,
                                     juce::OpenGLShaderProgram& program)
{
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    DrawCurveWithShader(points, count, margin, size, uniforms, program);
    glDisable(GL_STENCIL_TEST);
}

// Leaves the model view matrix selected and blending on. Width, height and depth must not be 0, as
// glOrtho rejects an empty range.
void GLSetOrthoProjection(float width, float height, float depth)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, static_cast<double>(width), 0.0, static_cast<double>(height), static_cast<double>(-depth),
            static_cast<double>(depth));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GLRenderIntoFrameBuffer(juce::OpenGLFrameBuffer* frameBuffer, const GLPaintCallback& paint,
                             std::optional<juce::Colour> clearColour)
{
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The binding in force is put back afterwards, so that a render into a
    // frame buffer may nest inside another one.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (frameBuffer != nullptr)
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->getFrameBufferID());
    // Without a frame buffer the viewport and scissor box are 0 x 0: paint still runs, but has no
    // area to draw on.
    const GLsizei width = frameBuffer != nullptr ? frameBuffer->getWidth() : 0;
    const GLsizei height = frameBuffer != nullptr ? frameBuffer->getHeight() : 0;
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    glLoadIdentity();
    glEnable(GL_BLEND);
    // Alpha gets factors of its own so that coverage builds up: 0.5 over 0.5 gives 0.5 * 0.5 + 0.5
    // = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    if (clearColour)
    {
        glClearColor(clearColour->getFloatRed(), clearColour->getFloatGreen(), clearColour->getFloatBlue(),
                     clearColour->getFloatAlpha());
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (paint)
        paint();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Popped before the matrix because it also restores the matrix mode, so glPopMatrix acts on
    // the stack that was pushed even if paint selected another.
    glPopAttrib();
    glPopMatrix();
}

// Replaces the projection but keeps the model view transform, which still moves the quad. With the
// default texture environment the current colour tints the texture.
void GLDrawTexturedQuad(unsigned textureId, juce::Point<float> size, bool rotate, bool clear)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, size.x, 0.0, size.y, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureId);
    if (clear)
        glClear(GL_COLOR_BUFFER_BIT);
    const std::array<juce::Point<float>, 4> corners{juce::Point<float>(0.0f, 0.0f), juce::Point<float>(0.0f, size.y),
                                                    juce::Point<float>(size.x, size.y),
                                                    juce::Point<float>(size.x, 0.0f)};
    const std::array<juce::Point<float>, 4> upright{juce::Point<float>(0.0f, 0.0f), juce::Point<float>(0.0f, 1.0f),
                                                    juce::Point<float>(1.0f, 1.0f), juce::Point<float>(1.0f, 0.0f)};
    // Each coordinate is 1 minus the upright one, which gives the half turn.
    const std::array<juce::Point<float>, 4> turned{juce::Point<float>(1.0f, 1.0f), juce::Point<float>(1.0f, 0.0f),
                                                   juce::Point<float>(0.0f, 0.0f), juce::Point<float>(0.0f, 1.0f)};
    const auto& coordinates = rotate ? turned : upright;
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        glTexCoord2f(coordinates[i].x, coordinates[i].y);
        Vertex(corners[i]);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GLDrawEdgeShade(float width, float height, float depth)
{
    GLDrawEdgeShade(width, height, depth, depth);
}

// Relies on blending being on. Alpha 153 is 0.6, and the bands overlap in the corners, where they
// darken twice: at the very corner 1 - 0.4 * 0.4 = 0.84 of black.
void GLDrawEdgeShade(float width, float height, float sideDepth, float edgeDepth)
{
    const juce::Colour edge = juce::Colours::black.withAlpha(static_cast<juce::uint8>(153));
    const juce::Colour inside = juce::Colours::black.withAlpha(static_cast<juce::uint8>(0));
    const float s = sideDepth;
    const float e = edgeDepth;
    // Each quad: two points on the edge, then two at the depth inside.
    const std::array<std::array<juce::Point<float>, 4>, 4> quads{{
        {{{0.0f, 0.0f}, {width, 0.0f}, {width, e}, {0.0f, e}}},
        {{{width, 0.0f}, {width, height}, {width - s, height}, {width - s, 0.0f}}},
        {{{width, height}, {0.0f, height}, {0.0f, height - e}, {width, height - e}}},
        {{{0.0f, height}, {0.0f, 0.0f}, {s, 0.0f}, {s, height}}},
    }};
    glBegin(GL_QUADS);
    for (const auto& quad : quads)
    {
        SetColour(edge);
        Vertex(quad[0]);
        Vertex(quad[1]);
        SetColour(inside);
        Vertex(quad[2]);
        Vertex(quad[3]);
    }
    glEnd();
}

void CheckOpenGLErrors()
{
    CheckOpenGLErrors([] { return static_cast<unsigned>(glGetError()); });
}

// Each glGetError call takes one pending error, so the loop runs until the source returns 0; a
// source passed in must reach 0 as well.
void CheckOpenGLErrors(const std::function<unsigned()>& nextError)
{
    for (unsigned code = nextError(); code != 0; code = nextError())
        CLOG("gui", CLog::kWarning, "[OpenGL Error] ", code, ": ", ErrorName(code), " at ", __FILE__, ": ",
             kErrorCheckLine);
}

} // namespace Corvane::JuceCorvaneLib
