/*
 * Stores a line as fractions of the reference area and turns them back into pixels on each paint,
 * so the line scales with that area. Reading XML ends in SetLine, while Draw and GetLineStartX
 * both start from the inherited line.
 */
#include "jucecorvanelib/src/graphics/DrawableLine.h"

#include "jucecorvanelib/src/graphics/DrawableXml.h"

namespace Corvane::JuceCorvaneLib
{

void DrawableLine::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                               std::string_view /*prefix*/, bool /*readBounds*/)
{
    StrokeDrawable::InitFromXML(node, styleNode, context, "line-", false);
    const auto x1 = DrawableXml::ReadNumber({}, "x1", node, styleNode, context);
    const auto x2 = DrawableXml::ReadNumber({}, "x2", node, styleNode, context);
    const auto y1 = DrawableXml::ReadNumber({}, "y1", node, styleNode, context);
    const auto y2 = DrawableXml::ReadNumber({}, "y2", node, styleNode, context);
    // One given coordinate is enough to replace the whole line; otherwise the inherited one stays
    // in force.
    if (x1 || x2 || y1 || y2)
        SetLine(x1.value_or(0.0f), y1.value_or(0.0f), x2.value_or(0.0f), y2.value_or(0.0f));
}

void DrawableLine::SetLine(float x1, float y1, float x2, float y2)
{
    const juce::Rectangle<float> reference = FindReferenceBounds();
    const float w = reference.getWidth();
    const float h = reference.getHeight();
    // In a 200 by 100 area, (20, 50) to (200, 50) is kept as 0.1, 0.5, 1, 0.5. The size test
    // prevents a division by zero.
    SetStyle(mLine, w > 0.0f && h > 0.0f ? Line{x1 / w, y1 / h, x2 / w, y2 / h} : Line{});
}

DrawableLine::Line DrawableLine::GetLine() const
{
    return Inherited(*this, &DrawableLine::mLine, Line{});
}

float DrawableLine::GetLineStartX() const
{
    return GetLine().x1 * FindReferenceBounds().getWidth();
}

void DrawableLine::Draw(juce::Graphics& g)
{
    const Line line = GetLine();
    const juce::Rectangle<float> reference = FindReferenceBounds();
    juce::Path path;
    path.startNewSubPath(reference.getWidth() * line.x1, reference.getHeight() * line.y1);
    path.lineTo(reference.getWidth() * line.x2, reference.getHeight() * line.y2);
    Stroke(g, DrawableShape::FromPath(std::move(path), GetDrawingBounds()));
}

} // namespace Corvane::JuceCorvaneLib
