/*
 * Paints a shape with the colour or gradient that the base class reads and applies; the code here
 * adds the fill itself and the list of attributes.
 */
#include "jucecorvanelib/src/graphics/FilledDrawable.h"

namespace Corvane::JuceCorvaneLib
{

const AttributesDescription& FilledDrawable::Description()
{
    // Built on first use and then shared by all instances, so the returned reference stays valid.
    static const AttributesDescription description = [] {
        AttributesDescription built;
        built.name = "filled-drawable";
        AddPaintAttributes(built);
        return built;
    }();
    return description;
}

void FilledDrawable::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                 std::string_view prefix, bool readBounds)
{
    InitPaintFromXML(node, styleNode, context, prefix);
    if (readBounds)
        InitBoundsFromXML(node, styleNode, context, prefix);
}

void FilledDrawable::Fill(juce::Graphics& g, const DrawableShape& shape) const
{
    const juce::Rectangle<float> bounds = shape.GetBounds();
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return;
    // Restores g on every way out, so the paint set by ApplyPaint does not leak into later
    // drawing.
    const juce::Graphics::ScopedSaveState state(g);
    if (!ApplyPaint(g, bounds))
        return;
    // A rectangle is filled directly, without building a path.
    if (shape.type == DrawableShape::kRectangle)
    {
        g.fillRect(bounds);
        return;
    }
    const juce::Path path = shape.ToPath();
    if (!g.getClipBounds().isEmpty() && !path.isEmpty())
        g.fillPath(path);
}

} // namespace Corvane::JuceCorvaneLib
