/*
 * Draws a shape's outline by turning the stroke into a path and filling that with the inherited
 * paint. Thickness and dash length are read from XML or set through the attribute description, and
 * are looked up along the inheritance chain at drawing time. Stroke does the work for a shape
 * handed to it, and Draw passes it the drawable's own.
 */
#include "jucecorvanelib/src/graphics/StrokeDrawable.h"

namespace Corvane::JuceCorvaneLib
{

const AttributesDescription& StrokeDrawable::Description()
{
    // Built on the first call and shared by later ones; the initialisation of a local static is
    // thread-safe.
    static const AttributesDescription description = [] {
        AttributesDescription built;
        built.name = "stroke-drawable";
        DrawableAttributes::AddNumber<StrokeDrawable>(
            built, "thickness", 0.0, [](const StrokeDrawable& d) { return d.GetInheritedThickness(); },
            [](StrokeDrawable& d, float thickness) { d.SetThickness(thickness); });
        AddPaintAttributes(built);
        DrawableAttributes::AddNumber<StrokeDrawable>(
            built, "dash-length", 0.0, [](const StrokeDrawable& d) { return d.GetInheritedDashLength(); },
            [](StrokeDrawable& d, float dashLength) { d.SetDashLength(dashLength); });
        return built;
    }();
    return description;
}

void StrokeDrawable::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                 std::string_view prefix, bool readBounds)
{
    mThickness = DrawableXml::ReadNumber(prefix, "thickness", node, styleNode, context);
    InitPaintFromXML(node, styleNode, context, prefix);
    mDashLength = DrawableXml::ReadNumber(prefix, "dash-length", node, styleNode, context);
    if (readBounds)
        InitBoundsFromXML(node, styleNode, context, prefix);
}

float StrokeDrawable::GetStrokeThickness() const
{
    const float thickness = GetInheritedThickness();
    // 0.05 becomes 0.1, while 0 and negative values pass through unchanged, so Stroke can still
    // treat them as nothing to draw.
    return thickness > 0.0f && thickness < 0.1f ? 0.1f : thickness;
}

void StrokeDrawable::Stroke(juce::Graphics& g, const DrawableShape& shape) const
{
    const float thickness = GetStrokeThickness();
    const juce::Rectangle<float> bounds = shape.GetBounds();
    // Both dimensions must be positive, so a perfectly flat shape is not stroked either.
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f || thickness <= 0.0f)
        return;
    // Restores the graphics state on every return below, so the paint set by ApplyPaint does not
    // leak into later drawing.
    const juce::Graphics::ScopedSaveState state(g);
    if (!ApplyPaint(g, bounds))
        return;

    const juce::Path path = shape.ToPath();
    const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const float dash = GetInheritedDashLength();
    juce::Path outline;
    if (dash > 0.0f)
    {
        // Dashes and gaps have equal length: a dash length of 4 gives 4 on, 4 off.
        const float pattern[] = {dash, dash};
        stroke.createDashedStroke(outline, path, pattern, 2, juce::AffineTransform(), 1.0f);
    }
    else
    {
        stroke.createStrokedPath(outline, path, juce::AffineTransform(),
                                 g.getInternalContext().getPhysicalPixelScaleFactor());
    }
    if (!g.getClipBounds().isEmpty() && !outline.isEmpty())
        g.fillPath(outline);
}

} // namespace Corvane::JuceCorvaneLib
