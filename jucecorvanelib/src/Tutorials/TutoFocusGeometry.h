#pragma once

#include "jucecorvanelib/src/widgets/GLGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The geometry of the tutorial overlay: focus rectangles kept 4 pixels
    inside the overlay, the darkening mask around them, their rounded
    outlines and the highlight band drawn along the outlines. Pure
    functions: no OpenGL call, any thread. */
namespace TutoFocusGeometry
{
/** Keeps the band, which lies outside the focus areas, inside the overlay. */
inline constexpr int kMargin = 4;
inline constexpr float kCornerRadius = 5.0f;
inline constexpr float kBandWidth = 3.0f;

/** Adds the rectangle, moved and shrunk to stay kMargin inside an overlay of
    that size; an empty rectangle adds nothing. */
void ClampFocusRectangle(juce::Rectangle<int> rectangle, int overlayWidth, int overlayHeight,
                         std::vector<juce::Rectangle<int>>& focus);

/** The overlay less every focus rectangle and every extra hole. */
std::vector<juce::Rectangle<int>> MaskRectangles(int overlayWidth, int overlayHeight,
                                                 const std::vector<juce::Rectangle<int>>& focus,
                                                 const std::vector<juce::Rectangle<int>>& holes = {});

/** Groups rectangles that touch or overlap (each widened by one pixel) and
    gives one closed path per group, along the boundary of its union. */
juce::Path RectanglesToOutline(const std::vector<juce::Rectangle<int>>& rectangles);

/** The outline with its corners rounded by kCornerRadius, flattened. */
PolylineList RoundedOutlinePolylines(const std::vector<juce::Rectangle<int>>& rectangles);

/** The triangle strip of a band kBandWidth wide outside a closed polyline:
    for each vertex, the vertex and a point along the outward bisector.
    Empty for fewer than three points. */
Polyline BandStrip(const Polyline& outline);

/** Black on a bright highlight, white on a dark one. */
juce::Colour BadgeTextColour(juce::Colour highlight);
} // namespace TutoFocusGeometry

} // namespace Corvane::JuceCorvaneLib
