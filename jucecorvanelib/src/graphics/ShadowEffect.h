#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <string_view>

namespace Corvane::JuceCorvaneLib
{

class BasicShared;
struct DrawableShape;

/** One shadow of a widget: its colour (the alpha is its strength), blur
    radius and offset in unscaled pixels, and whether it is painted inside
    the shape (inner) or outside it (drop). A plain value; its owner chooses
    the initial values and mIsInner, which the XML never changes.

    The drawing (ShadowEffectDrawing.cpp) scales radius and offset and goes
    through the three shadow helpers below. GUI thread only. */
struct ShadowEffect
{
    /** Reads prefix + "shadow" (a flag), "shadow-color", "shadow-radius" (an
        expression) and "shadow-offset" ("x,y", two expressions truncated to
        integers), each from the node, else its style node; an absent one
        leaves its field as it is, except the flag, which is then off.
        Throws CException for an offset that is not exactly two parts, and
        the readers' errors. */
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix);
    /** The same with prefix + "drop-" and prefix + "inner-". */
    void InitDropShadowFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                               std::string_view prefix);
    void InitInnerShadowFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                std::string_view prefix);

    /** Draw nothing when off, fully transparent, for an empty path or
        rectangle, or when the scaled radius is below 1 pixel. */
    void DrawForPath(juce::Graphics& g, const juce::Path& path, float scale) const;
    void DrawForRectangle(juce::Graphics& g, juce::Rectangle<float> rectangle, float scale) const;
    void DrawForEllipse(juce::Graphics& g, juce::Rectangle<float> bounds, float scale) const;
    /** A drawable's shape: a rectangle or an ellipse by the gradient
        approximations when allowed, else (and for paths) by the blurred
        mask of its path. */
    void DrawForShape(juce::Graphics& g, const DrawableShape& shape, float scale, bool allowApproximation) const;

    bool mEnabled = false;
    juce::Colour mColour;
    float mRadius = 0.0f;
    juce::Point<int> mOffset;
    bool mIsInner = false;
};

/** The blurred shadow of a path: the path's mask (for an inner shadow, the
    mask of everything outside it) moved by the offset, stack-blurred with
    the radius clamped to 2…254 and painted in the colour, clipped so that a
    drop shadow never covers the path's inside and an inner shadow stays in
    it. Expects a radius of at least 1. */
void DrawShadowForPath(const juce::DropShadow& shadow, juce::Graphics& g, const juce::Path& path, bool inner);
/** A rectangle's shadow from gradient fills of its edges and corners, with
    no image and no blur (an inner shadow runs the same fills inward). */
void DrawShadowForRectangle(const juce::DropShadow& shadow, juce::Graphics& g, juce::Rectangle<float> rectangle,
                            bool inner);
/** An ellipse's shadow from one radial gradient. */
void DrawShadowForEllipse(const juce::DropShadow& shadow, juce::Graphics& g, juce::Rectangle<float> bounds,
                          bool inner);

} // namespace Corvane::JuceCorvaneLib
