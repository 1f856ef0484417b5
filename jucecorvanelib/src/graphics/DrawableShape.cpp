/*
 * Builds path shapes and gives fills and strokes a common view of the three kinds, as bounds or as
 * a path.
 */
#include "jucecorvanelib/src/graphics/DrawableShape.h"

namespace Corvane::JuceCorvaneLib
{

DrawableShape DrawableShape::FromPath(juce::Path path, juce::Rectangle<float> bounds)
{
    // The bounding box must be taken before the path is moved from below.
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        bounds = path.getBounds();
    return {kPath, std::move(path), bounds};
}

juce::Rectangle<float> DrawableShape::GetBounds() const
{
    // The members are public, so a path shape can exist without having passed through FromPath.
    if (type == kPath && (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f))
        return path.getBounds();
    return bounds;
}

juce::Path DrawableShape::ToPath() const
{
    if (type == kPath)
        return path;
    juce::Path result;
    if (type == kEllipse)
        result.addEllipse(bounds);
    else
        result.addRectangle(bounds);
    return result;
}

bool DrawableShape::IsDefault() const
{
    return type == kRectangle && bounds.getX() == 0.0f && bounds.getY() == 0.0f && bounds.getWidth() == 0.0f &&
           bounds.getHeight() == 0.0f;
}

} // namespace Corvane::JuceCorvaneLib
