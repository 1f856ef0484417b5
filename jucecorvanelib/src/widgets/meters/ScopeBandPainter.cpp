#include "jucecorvanelib/src/widgets/meters/ScopeBandPainter.h"

#include <juce_opengl/juce_opengl.h>

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

void GLScopeBandPainter::SetProjection(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, static_cast<double>(width), 0.0, static_cast<double>(height), -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GLScopeBandPainter::FillBand(const std::vector<juce::Point<float>>& outer, juce::Colour outerColour,
                                  const std::vector<juce::Point<float>>& inner, juce::Colour innerColour)
{
    if (outer.size() != inner.size() || outer.size() < 2)
        return;
    auto colour = [](juce::Colour c) {
        glColor4f(c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
    };
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i + 1 < outer.size(); ++i)
    {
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
