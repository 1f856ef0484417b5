#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** The outline a fill or a stroke is painted on: a rectangle, the ellipse
    inscribed in a rectangle, or a path with its reference area. */
struct DrawableShape
{
    enum Type : std::int32_t
    {
        kRectangle = 0,
        kEllipse = 1,
        kPath = 2
    };

    static DrawableShape Rectangle(juce::Rectangle<float> bounds) { return {kRectangle, {}, bounds}; }
    static DrawableShape Ellipse(juce::Rectangle<float> bounds) { return {kEllipse, {}, bounds}; }
    /** A path whose reference area is bounds; an area without positive width
        or height means the path's own bounding box. */
    static DrawableShape FromPath(juce::Path path, juce::Rectangle<float> bounds);

    /** The rectangle or ellipse; for a path its reference area, or its own
        bounding box when that area has no positive width or height. */
    juce::Rectangle<float> GetBounds() const;
    /** The rectangle or ellipse as a path, or a copy of the path. */
    juce::Path ToPath() const;
    /** A zero rectangle: the shape a drawable without one paints its drawing
        bounds instead of. Every ellipse or path differs from it. */
    bool IsDefault() const;

    bool operator==(const DrawableShape& other) const
    {
        return type == other.type && bounds == other.bounds && path == other.path;
    }
    bool operator!=(const DrawableShape& other) const { return !(*this == other); }

    std::int32_t type = kRectangle;
    juce::Path path;
    juce::Rectangle<float> bounds;
};

} // namespace Corvane::JuceCorvaneLib
