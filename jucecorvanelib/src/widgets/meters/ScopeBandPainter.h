#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** Draws the OpenGL scope's bands; tests record them. Context thread. */
class ScopeBandPainter
{
public:
    virtual ~ScopeBandPainter() = default;
    /** x to the right, y upwards from the bottom edge, over width × height. */
    virtual void SetProjection(float width, float height) = 0;
    /** Quadrilaterals between consecutive points of the two lists (of one
        count), each list in its colour, so the colour blends across. */
    virtual void FillBand(const std::vector<juce::Point<float>>& outer, juce::Colour outerColour,
                          const std::vector<juce::Point<float>>& inner, juce::Colour innerColour) = 0;
};

/** The bands as immediate-mode quadrilaterals of the current context. */
class GLScopeBandPainter : public ScopeBandPainter
{
public:
    void SetProjection(float width, float height) override;
    void FillBand(const std::vector<juce::Point<float>>& outer, juce::Colour outerColour,
                  const std::vector<juce::Point<float>>& inner, juce::Colour innerColour) override;
};

} // namespace Corvane::JuceCorvaneLib
