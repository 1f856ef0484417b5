#pragma once

#include "jucecorvanelib/src/graphics/PaintedDrawable.h"

namespace Corvane::JuceCorvaneLib
{

/** Fills a shape with a colour or a gradient. The composite drawable uses
    one as its background and one as its foreground. Its attributes are the
    description "filled-drawable": "color", "gradient" and the gradient
    attributes. */
class FilledDrawable : public PaintedDrawable<FilledDrawable>
{
public:
    const AttributesDescription& GetAttributesDescription() const override { return Description(); }
    static const AttributesDescription& Description();

    /** Fills the inherited shape, or the drawing bounds without one. */
    void Draw(juce::Graphics& g) override { Fill(g, GetShapeToDraw()); }
    /** Reads prefix + "color", "gradient" and the gradient attributes; with
        readBounds also the bounds. */
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix, bool readBounds) override;

    /** Fills shape with the inherited paint; nothing for an empty shape or
        a transparent colour. */
    void Fill(juce::Graphics& g, const DrawableShape& shape) const;
};

} // namespace Corvane::JuceCorvaneLib
