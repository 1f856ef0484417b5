#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Corvane::JuceCorvaneLib
{

/** What the OpenGL knob asks of the context it renders in: a projection,
    bands between two arcs and a frame. The default one issues OpenGL calls;
    tests record the calls. Called on the thread that renders the context. */
class OpenGLSliderPainter
{
public:
    virtual ~OpenGLSliderPainter() = default;

    /** x to the right, y upwards from the bottom edge, over width × height. */
    virtual void SetProjection(float width, float height) = 0;
    /** The band between the arcs of radius1 (colour1) and radius2 (colour2)
        from one angle to the other, counter-clockwise from +x; nothing when
        the end is not above the start. */
    virtual void FillBand(int segments, juce::Point<float> centre, float radius1, juce::Colour colour1,
                          float radius2, juce::Colour colour2, float from, float to) = 0;
    /** A line loop round (0, 0, width, height). */
    virtual void StrokeFrame(float width, float height, juce::Colour colour, float lineWidth) = 0;
};

} // namespace Corvane::JuceCorvaneLib
