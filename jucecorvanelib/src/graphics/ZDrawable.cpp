// The composite drawable's parts, drawing and border visibility.

#include "jucecorvanelib/src/graphics/ZDrawable.h"

namespace Corvane::JuceCorvaneLib
{

// The base class has to go first: the parts take the resulting drawing bounds as their reference,
// and GetDrawingBounds would otherwise still reflect the old ones.
void ZDrawable::SetReferenceBounds(juce::Rectangle<float> bounds)
{
    IDrawable::SetReferenceBounds(bounds);
    const juce::Rectangle<float> drawing = GetDrawingBounds();
    ForEachPart([&](IDrawable& part) { part.SetReferenceBounds(drawing); });
}

void ZDrawable::SetBounds(juce::Rectangle<float> bounds)
{
    IDrawable::SetBounds(bounds);
    ForEachPart([&](IDrawable& part) { part.SetReferenceBounds(bounds); });
}

// Each part is linked to the part of the same kind in the parent, so a border inherits from a
// border and a text from a text. When the parent is null or not a ZDrawable the cast gives null,
// and the parts are left without a parent.
void ZDrawable::SetParent(IDrawable* parent)
{
    IDrawable::SetParent(parent);
    auto* composite = dynamic_cast<ZDrawable*>(parent);
    mBackground.SetParent(composite != nullptr ? &composite->mBackground : nullptr);
    mBorder.SetParent(composite != nullptr ? &composite->mBorder : nullptr);
    mText.SetParent(composite != nullptr ? &composite->mText : nullptr);
    mForeground.SetParent(composite != nullptr ? &composite->mForeground : nullptr);
}

void ZDrawable::SetScaleSource(IOpenGLRenderState* scaleSource)
{
    IDrawable::SetScaleSource(scaleSource);
    ForEachPart([&](IDrawable& part) { part.SetScaleSource(scaleSource); });
}

void ZDrawable::SetRepaintHandler(RepaintHandler* handler)
{
    IDrawable::SetRepaintHandler(handler);
    ForEachPart([&](IDrawable& part) { part.SetRepaintHandler(handler); });
}

void ZDrawable::SetFont(const juce::Font& font, bool useFontHeight)
{
    mText.SetFont(font);
    // The text's size is in points, so the font's height is multiplied by its typeface's factor.
    // Without useFontHeight the size in effect stays as it was.
    if (useFontHeight)
        mText.SetFontSize(font.getHeight() * font.getTypefacePtr()->getHeightToPointsFactor());
}

// The order sets the layering: the border lies over the text, and the foreground covers
// everything.
void ZDrawable::Draw(juce::Graphics& g)
{
    DrawBackground(g);
    DrawText(g);
    DrawBorder(g);
    DrawForeground(g);
}

void ZDrawable::DrawBackground(juce::Graphics& g) const
{
    mBackground.Fill(g, GetShape());
}

void ZDrawable::DrawText(juce::Graphics& g)
{
    if (!GetInheritedTextDisplay() || mText.HasNothingToDraw())
        return;
    const juce::Rectangle<float> bounds = GetDrawingBounds();
    if (bounds.getX() == 0.0f && bounds.getY() == 0.0f)
    {
        mText.Draw(g);
        return;
    }
    // The text is drawn relative to the origin, so it is shifted to the drawing bounds' corner.
    // The saved state undoes the shift on return; without it the border and foreground would move
    // too.
    const juce::Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::translation(bounds.getX(), bounds.getY()));
    mText.Draw(g);
}

void ZDrawable::DrawBorder(juce::Graphics& g) const
{
    if (IsBorderVisible())
        mBorder.Stroke(g, GetBorderShape());
}

void ZDrawable::DrawForeground(juce::Graphics& g) const
{
    mForeground.Fill(g, GetShape());
}

bool ZDrawable::IsBorderVisible() const
{
    if (!GetInheritedBorderEnabled() || GetInheritedBorderSides() == 0 || mBorder.GetInheritedThickness() <= 0.0f)
        return false;
    if (!mBorder.GetInheritedUseGradient())
        return mBorder.GetInheritedColour().getAlpha() != 0;
    const Gradient& gradient = mBorder.GetInheritedGradient();
    // One stop that is not fully transparent makes the border visible.
    for (const Gradient::Stop& stop : gradient.stops)
    {
        if (stop.colour.getAlpha() != 0)
            return true;
    }
    // A gradient with a single transparent stop still counts as visible if the plain border colour
    // is not transparent. With no stops at all the result is false.
    return gradient.stops.size() == 1 && mBorder.GetInheritedColour().getAlpha() != 0;
}

void ZDrawable::FillShapeWithColour(juce::Graphics& g, juce::Colour colour) const
{
    if (colour.getAlpha() == 0)
        return;
    const DrawableShape shape = GetShape();
    const juce::Graphics::ScopedSaveState state(g);
    g.setColour(colour);
    if (shape.type == DrawableShape::kRectangle)
    {
        g.fillRect(shape.bounds);
        return;
    }
    const juce::Path path = shape.ToPath();
    if (!g.getClipBounds().isEmpty() && !path.isEmpty())
        g.fillPath(path);
}

void ZDrawable::DrawBorderWithColour(juce::Graphics& g, juce::Colour colour, float thickness,
                                     juce::Rectangle<float> r)
{
    // The stroke inherits everything else from the border; its own handler
    // keeps its set-up from repainting the widget.
    struct Silent : RepaintHandler
    {
        void RequestRepaint(IDrawable&) override {}
    } silent;
    // Declared after the handler, so it is destroyed first and its handler pointer stays valid
    // throughout. The handler is set before the colour and thickness, whose setters may ask for a
    // repaint.
    StrokeDrawable stroke;
    stroke.SetRepaintHandler(&silent);
    stroke.SetParent(&mBorder);
    stroke.SetColour(colour);
    stroke.SetThickness(thickness);
    // An empty r means no override, and the border shape is then worked out without a given
    // rectangle.
    const bool sized = r.getWidth() > 0.0f && r.getHeight() > 0.0f;
    stroke.Stroke(g, GetBorderShape(sized ? std::optional<juce::Rectangle<float>>(r) : std::nullopt, thickness));
}

} // namespace Corvane::JuceCorvaneLib
