#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct GLVertex
{
    float x = 0.0f;
    float y = 0.0f;
    juce::Colour colour;
};

/** One OpenGL draw: coloured vertices of a mode, or a stencil fill (the
    shape drawn into the stencil with inversion, then the cover rectangle in
    its colour where the stencil is set). */
struct GLPrimitive
{
    enum Kind
    {
        kLines,
        kLineStrip,
        kQuads,
        kTriangles,
        kStencilFan,
        kStencilTriangles
    };
    Kind kind = kLines;
    float lineWidth = 1.0f;
    bool smooth = false;
    std::vector<GLVertex> vertices;
    /** Stencil fills only. */
    std::vector<juce::Point<float>> shape;
    juce::Rectangle<float> cover;
    juce::Colour coverColour;
};

inline GLPrimitive MakePrimitive(GLPrimitive::Kind kind, float lineWidth = 1.0f, bool smooth = false)
{
    GLPrimitive primitive;
    primitive.kind = kind;
    primitive.lineWidth = lineWidth;
    primitive.smooth = smooth;
    return primitive;
}

/** What a widget's render draws: an orthographic projection and its
    primitives, built on the message thread and only submitted by the
    render. Plain data: tests read it without OpenGL. */
struct GLDrawList
{
    double left = 0.0;
    double right = 1.0;
    double bottom = 1.0;
    double top = 0.0;
    double nearPlane = -1.0;
    double farPlane = 1.0;
    std::vector<GLPrimitive> primitives;

    /** The primitives of a kind, in order. */
    std::vector<const GLPrimitive*> OfKind(GLPrimitive::Kind kind) const;
};

/** Submits the list with the current OpenGL context (render thread). */
void SubmitDrawList(const GLDrawList& list);

} // namespace Corvane::JuceCorvaneLib
