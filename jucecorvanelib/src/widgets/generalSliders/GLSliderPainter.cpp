/*
 * Draws slider shapes with fixed-function OpenGL calls on the current context. SetProjection has
 * to run first: it makes one unit equal one step of the given width and height, with the origin at
 * the bottom left, and turns on the blending that gives the alpha of later colours its effect.
 */
#include "jucecorvanelib/src/widgets/generalSliders/GLSliderPainter.h"

#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <juce_opengl/juce_opengl.h>

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

void GLSliderPainter::SetProjection(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, static_cast<double>(width), 0.0, static_cast<double>(height), -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GLSliderPainter::FillBand(int segments, juce::Point<float> centre, float radius1, juce::Colour colour1,
                               float radius2, juce::Colour colour2, float from, float to)
{
    // An empty or reversed range draws nothing, so a band from 0.5 to 0.5 is skipped.
    if (to <= from)
        return;
    GLFillBetweenCurves(segments, centre, radius1, colour1, radius2, colour2, from, to);
}

void GLSliderPainter::StrokeFrame(float width, float height, juce::Colour colour, float lineWidth)
{
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
    glLineWidth(lineWidth);
    // The loop joins the last corner to the first, so four vertices give four edges. The line
    // width is set before glBegin because OpenGL does not allow that call inside a begin/end pair.
    glBegin(GL_LINE_LOOP);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.0f, height);
    glVertex2f(width, height);
    glVertex2f(width, 0.0f);
    glEnd();
}

} // namespace Corvane::JuceCorvaneLib
