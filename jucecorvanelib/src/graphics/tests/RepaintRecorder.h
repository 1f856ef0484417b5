#pragma once

// Counts the repaints that reach a visible component, without a display.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** Records the repaints of the component it is set on (which owns it). */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        ++count;
        areas.push_back(area);
        return true;
    }
    void releaseResources() override {}

    int count = 0;
    std::vector<juce::Rectangle<int>> areas;
};

} // namespace Corvane::JuceCorvaneLib::Test
