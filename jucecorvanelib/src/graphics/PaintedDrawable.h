#pragma once

#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/DrawableShape.h"
#include "jucecorvanelib/src/graphics/DrawableXml.h"
#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/IDrawable.h"

#include <optional>

namespace Corvane::JuceCorvaneLib
{

/** The paint of a fill or stroke drawable D: a colour or a gradient, and
    the shape painted. Each value is inherited along D's parent chain:
    transparent black, no gradient use, the default gradient (size 0) and no
    shape (the drawing bounds) when no drawable of the chain sets it. */
template <typename D>
class PaintedDrawable : public IDrawable
{
public:
    void SetColour(juce::Colour colour) { SetStyle(mColour, colour); }
    juce::Colour GetInheritedColour() const { return Inherited(Self(), &PaintedDrawable::mColour, juce::Colour()); }
    void SetUseGradient(bool useGradient) { SetStyle(mUseGradient, useGradient); }
    bool GetInheritedUseGradient() const { return Inherited(Self(), &PaintedDrawable::mUseGradient, false); }
    void SetGradient(const Gradient& gradient) { SetStyle(mGradient, gradient); }
    const Gradient& GetInheritedGradient() const
    {
        const D* holder = FindHolder(Self(), &PaintedDrawable::mGradient);
        return holder != nullptr ? *holder->mGradient : DefaultGradient();
    }
    /** The own gradient, first made a copy of the inherited one when unset.
        Changing it asks for no repaint. */
    Gradient& GetOwnGradientForEdit()
    {
        if (!mGradient)
            mGradient = GetInheritedGradient();
        return *mGradient;
    }
    void SetShape(const DrawableShape& shape) { SetStyle(mShape, shape); }
    const DrawableShape& GetInheritedShape() const
    {
        const D* holder = FindHolder(Self(), &PaintedDrawable::mShape);
        return holder != nullptr ? *holder->mShape : DefaultShape();
    }

    /** The inherited shape, or the rectangle of the drawing bounds when it
        is the default shape. */
    DrawableShape GetShapeToDraw() const
    {
        const DrawableShape& shape = GetInheritedShape();
        return shape.IsDefault() ? DrawableShape::Rectangle(GetDrawingBounds()) : shape;
    }

protected:
    /** Sets the graphics' fill to the inherited gradient over area or to the
        inherited colour; false when there is nothing to paint (no gradient
        and a transparent colour). */
    bool ApplyPaint(juce::Graphics& g, juce::Rectangle<float> area) const
    {
        if (GetInheritedUseGradient())
        {
            g.setFillType(GetInheritedGradient().ToFillType(area, GetInheritedColour()));
            return true;
        }
        const juce::Colour colour = GetInheritedColour();
        if (colour.getAlpha() == 0)
            return false;
        g.setColour(colour);
        return true;
    }

    /** Reads prefix + "color", "gradient" and the gradient attributes; each
        becomes unset when absent. */
    void InitPaintFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                          std::string_view prefix)
    {
        mColour = DrawableXml::ReadColour(prefix, "color", node, styleNode, context);
        mUseGradient = DrawableXml::ReadFlag(prefix, "gradient", node, styleNode, context);
        mGradient = Gradient::FromXML(node, styleNode, context, prefix);
    }

    /** Adds "color", "gradient" and the gradient attributes of D. */
    static void AddPaintAttributes(AttributesDescription& description)
    {
        DrawableAttributes::AddColour<D>(
            description, "color", juce::Colour(0x00FFFFFFu), [](const D& d) { return d.GetInheritedColour(); },
            [](D& d, juce::Colour colour) { d.SetColour(colour); });
        DrawableAttributes::AddBool<D>(
            description, "gradient", false, [](const D& d) { return d.GetInheritedUseGradient(); },
            [](D& d, bool useGradient) { d.SetUseGradient(useGradient); });
        DrawableAttributes::AddGradientAttributes(
            description, {},
            [](const AttributesHolder& h) -> const Gradient& {
                return dynamic_cast<const D&>(h).GetInheritedGradient();
            },
            [](AttributesHolder& h) -> Gradient& { return dynamic_cast<D&>(h).GetOwnGradientForEdit(); });
    }

private:
    const D& Self() const { return static_cast<const D&>(*this); }
    static const Gradient& DefaultGradient()
    {
        static const Gradient gradient = Gradient::Default();
        return gradient;
    }
    static const DrawableShape& DefaultShape()
    {
        static const DrawableShape shape;
        return shape;
    }

    std::optional<juce::Colour> mColour;
    std::optional<Gradient> mGradient;
    std::optional<bool> mUseGradient;
    std::optional<DrawableShape> mShape;
};

} // namespace Corvane::JuceCorvaneLib
