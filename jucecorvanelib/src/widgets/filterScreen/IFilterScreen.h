#pragma once

#include "jucecorvanelib/src/widgets/GLGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>

namespace juce
{
class OpenGLFrameBuffer;
class OpenGLShaderProgram;
} // namespace juce

/** OpenGL drawing helpers of the widgets that render with OpenGL (filter
    screens, curve and shape displays): bands, ellipses, rectangles and
    stencilled fills in the fixed-function pipeline, a curve drawn by a
    fragment shader in chunks, rendering into frame buffers, textured quads
    and the OpenGL error check. Every function runs on the thread rendering
    the component's OpenGL context, with that context current. Colours go to
    OpenGL as their four channels over 255. */
namespace Corvane::JuceCorvaneLib
{

using GLPaintCallback = std::function<void()>;
using GLUniformCallback = std::function<void(juce::OpenGLShaderProgram& program)>;

/** The band between two concentric arcs, colour 1 along arc 1 shading to
    colour 2 along arc 2. */
void GLFillBetweenCurves(int segments, juce::Point<float> centre, float radius1, juce::Colour colour1, float radius2,
                         juce::Colour colour2, float startAngle, float endAngle);
/** A 3-pixel band along a polyline from the line colour to the shade colour. */
void GLDrawCurveShade(const Polyline& polyline, juce::Colour lineColour, juce::Colour shadeColour);
void GLStrokeEllipse(juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour, float thickness);
void GLFillEllipse(juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour);
void GLFillRect(juce::Rectangle<float> rectangle, juce::Colour colour);
/** Draws the vertices into the stencil buffer only, then runs paint where
    they cover the area an odd number of times. */
void GLDrawStencilled(const float* vertices, int count, int stride, const GLPaintCallback& paint,
                      unsigned primitive);
/** The polyline as a triangle fan in the stencil, then paint over it. */
void GLFillPointListWithStencil(const Polyline& polyline, const GLPaintCallback& paint);
/** Draws a curve through the program's fragment shader, at most 64 points
    per quad: uniforms "segments" (128 floats: x, y pairs), "nb_segments",
    "width", "total_width", "offset_x", "height", "iter", then the callback's
    own. */
void DrawCurveWithShader(const juce::Point<float>* points, int count, float margin, juce::Point<float> size,
                         const GLUniformCallback& uniforms, juce::OpenGLShaderProgram& program);
/** Renders paint into the frame buffer (its whole area, blended, cleared
    first when a colour is given); state, matrix and the frame buffer bound
    before are restored after. */
void GLRenderIntoFrameBuffer(juce::OpenGLFrameBuffer* frameBuffer, const GLPaintCallback& paint,
                             std::optional<juce::Colour> clearColour = std::nullopt);
/** The texture over (0, 0, w, h) in a matching projection; rotate turns it
    by 180 degrees, clear clears the colour buffer first. */
void GLDrawTexturedQuad(unsigned textureId, juce::Point<float> size, bool rotate, bool clear);
/** Shades the inner edges of (0, 0, width, height) from black at alpha 153
    to transparent at depth. */
void GLDrawEdgeShade(float width, float height, float depth);

/** Logs every pending OpenGL error ("gui", warning): "[OpenGL Error] <code>:
    <name> at <this file>: 149". */
void CheckOpenGLErrors();
/** The same over another error source (0: no more errors). */
void CheckOpenGLErrors(const std::function<unsigned()>& nextError);

} // namespace Corvane::JuceCorvaneLib
