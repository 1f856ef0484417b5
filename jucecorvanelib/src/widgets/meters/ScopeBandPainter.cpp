/*
 * Renders a band between two point lists with legacy immediate-mode OpenGL, which needs a current
 * context that still supports it. The projection must be set first, as the vertices are passed in
 * its coordinates.
 */
#include "jucecorvanelib/src/widgets/meters/ScopeBandPainter.h"

#include "jucecorvanelib/src/widgets/generalSliders/GLSliderPainter.h"

#include <juce_opengl/juce_opengl.h>

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

void GLScopeBandPainter::SetProjection(float width, float height)
{
    // The knobs' projection: y upwards, blending on.
    GLSliderPainter().SetProjection(width, height);
}

void GLScopeBandPainter::FillBand(const std::vector<juce::Point<float>>& outer, juce::Colour outerColour,
                                  const std::vector<juce::Point<float>>& inner, juce::Colour innerColour)
{
    // Two points are the least that make one quadrilateral; n points make n - 1.
    if (outer.size() != inner.size() || outer.size() < 2)
        return;
    auto colour = [](juce::Colour c) {
        glColor4f(c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
    };
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i + 1 < outer.size(); ++i)
    {
        // The colour stays in force for the vertices after it. Going along outer and back along
        // inner keeps the outline from crossing itself.
        colour(outerColour);
        glVertex2f(outer[i].x, outer[i].y);
        glVertex2f(outer[i + 1].x, outer[i + 1].y);
        colour(innerColour);
        glVertex2f(inner[i + 1].x, inner[i + 1].y);
        glVertex2f(inner[i].x, inner[i].y);
    }
    glEnd();
}

} // namespace Corvane::JuceCorvaneLib
