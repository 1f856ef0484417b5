#pragma once

// Shared pieces of the parameter display tests: data blocks of floats, the
// points and drawn length of a path.


#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

inline std::vector<std::uint8_t> FloatBytes(const std::vector<float>& values)
{
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    if (!values.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

struct PathElement
{
    bool move;
    float x;
    float y;
};

inline std::vector<PathElement> ElementsOf(const juce::Path& path)
{
    std::vector<PathElement> elements;
    juce::Path::Iterator it(path);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            elements.push_back({true, it.x1, it.y1});
        else if (it.elementType == juce::Path::Iterator::lineTo)
            elements.push_back({false, it.x1, it.y1});
    }
    return elements;
}

/** The summed length of the path's lines; moves draw nothing. */
inline float DrawnLength(const juce::Path& path)
{
    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    for (const PathElement& e : ElementsOf(path))
    {
        if (!e.move)
            length += std::hypot(e.x - x, e.y - y);
        x = e.x;
        y = e.y;
    }
    return length;
}

} // namespace Corvane::JuceCorvaneLib::Test
