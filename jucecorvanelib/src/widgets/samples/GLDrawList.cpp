/*
 * Replays a prepared draw list through fixed-function OpenGL. SubmitDrawList sets the projection
 * and blending once, then goes through the primitives in order, sending stencil kinds to the
 * stencil helper and the others out vertex by vertex.
 */
#include "jucecorvanelib/src/widgets/samples/GLDrawList.h"

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <juce_opengl/juce_opengl.h>

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

namespace
{
void Colour(juce::Colour c)
{
    glColor4f(c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
}

GLenum ModeOf(GLPrimitive::Kind kind)
{
    switch (kind)
    {
    case GLPrimitive::kLineStrip: return GL_LINE_STRIP;
    case GLPrimitive::kQuads: return GL_QUADS;
    case GLPrimitive::kTriangles: return GL_TRIANGLES;
    // Stencil kinds would also land here, but SubmitDrawList handles them before asking for a
    // mode.
    default: return GL_LINES;
    }
}
} // namespace

// The pointers refer into primitives and dangle once that vector reallocates or is destroyed.
std::vector<const GLPrimitive*> GLDrawList::OfKind(GLPrimitive::Kind kind) const
{
    std::vector<const GLPrimitive*> found;
    for (const GLPrimitive& primitive : primitives)
        if (primitive.kind == kind)
            found.push_back(&primitive);
    return found;
}

void SubmitDrawList(const GLDrawList& list)
{
    // A widget of no size has no projection (glOrtho refuses equal planes).
    if (list.left == list.right || list.bottom == list.top || list.nearPlane == list.farPlane)
        return;
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies the current matrix, so without the reset projections would pile up from
    // one call to the next.
    glLoadIdentity();
    glOrtho(list.left, list.right, list.bottom, list.top, list.nearPlane, list.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const GLPrimitive& p : list.primitives)
    {
        if (p.kind == GLPrimitive::kStencilFan || p.kind == GLPrimitive::kStencilTriangles)
        {
            // front() below needs at least one point.
            if (p.shape.empty())
                continue;
            GLDrawStencilled(
                &p.shape.front().x, static_cast<int>(p.shape.size()), 0,
                [&p] { GLFillRect(p.cover, p.coverColour); },
                p.kind == GLPrimitive::kStencilFan ? GL_TRIANGLE_FAN : GL_TRIANGLES);
            continue;
        }
        if (p.smooth)
            glEnable(GL_LINE_SMOOTH);
        // Width and smoothing have to be set before glBegin, as OpenGL rejects these changes
        // inside a glBegin/glEnd pair.
        glLineWidth(p.lineWidth);
        glBegin(ModeOf(p.kind));
        for (const GLVertex& v : p.vertices)
        {
            // The colour goes first because glVertex2f picks up the current one.
            Colour(v.colour);
            glVertex2f(v.x, v.y);
        }
        glEnd();
        // Smoothing is OpenGL state that would otherwise carry over to the next primitive.
        if (p.smooth)
            glDisable(GL_LINE_SMOOTH);
    }
}

} // namespace Corvane::JuceCorvaneLib
