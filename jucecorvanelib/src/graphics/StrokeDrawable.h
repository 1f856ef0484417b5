#pragma once

#include "jucecorvanelib/src/graphics/PaintedDrawable.h"

namespace Corvane::JuceCorvaneLib
{

/** Strokes the outline of a shape with a colour or a gradient, solid or
    dashed, mitred with flat ends. The composite drawable uses one as its
    border. Thickness and dash length are lengths (scaled by the view scale);
    a thickness between 0 and 0.1 strokes as 0.1. Its attributes are the
    description "stroke-drawable". */
class StrokeDrawable : public PaintedDrawable<StrokeDrawable>
{
public:
    const AttributesDescription& GetAttributesDescription() const override { return Description(); }
    static const AttributesDescription& Description();

    /** Strokes the inherited shape, or the drawing bounds without one. */
    void Draw(juce::Graphics& g) override { Stroke(g, GetShapeToDraw()); }
    /** Reads prefix + "thickness", "color", "gradient", "dash-length" and
        the gradient attributes; with readBounds also the bounds. */
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix, bool readBounds) override;

    void SetThickness(float thickness) { SetLength(mThickness, thickness); }
    float GetInheritedThickness() const { return InheritedLength(*this, &StrokeDrawable::mThickness); }
    void SetDashLength(float dashLength) { SetLength(mDashLength, dashLength); }
    float GetInheritedDashLength() const { return InheritedLength(*this, &StrokeDrawable::mDashLength); }
    /** The inherited thickness, 0.1 when it is between 0 and 0.1. */
    float GetStrokeThickness() const;

    /** Strokes the outline of shape with the inherited paint; nothing for an
        empty shape or a thickness not above 0. */
    void Stroke(juce::Graphics& g, const DrawableShape& shape) const;

private:
    std::optional<float> mThickness;
    std::optional<float> mDashLength;
};

} // namespace Corvane::JuceCorvaneLib
