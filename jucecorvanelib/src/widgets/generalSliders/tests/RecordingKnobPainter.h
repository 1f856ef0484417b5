/*
 * Stands in for the real painter and appends the arguments of each call to a list, so a test can
 * compare what was drawn, and in what order, without a context. Records build up until the painter
 * is replaced by an empty one.
 */
#pragma once

// A painter that records what the OpenGL knob draws, for tests without a context.

#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSliderPainter.h"

#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

struct RecordedBand
{
    int segments;
    juce::Point<float> centre;
    float radius1;
    juce::Colour colour1;
    float radius2;
    juce::Colour colour2;
    float from;
    float to;
};

class RecordingKnobPainter : public OpenGLSliderPainter
{
public:
    void SetProjection(float width, float height) override { projections.emplace_back(width, height); }
    void FillBand(int segments, juce::Point<float> centre, float radius1, juce::Colour colour1, float radius2,
                  juce::Colour colour2, float from, float to) override
    {
        bands.push_back({segments, centre, radius1, colour1, radius2, colour2, from, to});
    }
    // The frame's size is dropped; only colour and line width are kept for comparison.
    void StrokeFrame(float, float, juce::Colour colour, float lineWidth) override
    {
        frames.emplace_back(colour, lineWidth);
    }

    std::vector<std::pair<float, float>> projections;
    std::vector<RecordedBand> bands;
    std::vector<std::pair<juce::Colour, float>> frames;
};

} // namespace Corvane::JuceCorvaneLib::Test
