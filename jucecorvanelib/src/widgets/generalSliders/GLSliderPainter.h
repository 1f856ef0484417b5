/*
 * Implements the slider painter interface with OpenGL calls; the class adds no fields, so the
 * projection and blending set by one call live in the context that later calls draw into.
 */
#pragma once

#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSliderPainter.h"

namespace Corvane::JuceCorvaneLib
{

/** The painter over the current OpenGL context (compatibility profile). */
class GLSliderPainter : public OpenGLSliderPainter
{
public:
    void SetProjection(float width, float height) override;
    void FillBand(int segments, juce::Point<float> centre, float radius1, juce::Colour colour1, float radius2,
                  juce::Colour colour2, float from, float to) override;
    void StrokeFrame(float width, float height, juce::Colour colour, float lineWidth) override;
};

} // namespace Corvane::JuceCorvaneLib
