/*
 * Works out where a drawable paints and which shared settings it uses by walking from it up its
 * parent chain. Bounds are kept in one of two forms: fractions of a reference area, which follow
 * its resizing, or absolute values while no area with a size is known. SetBounds picks the form,
 * SetReferenceBounds converts absolute bounds once an area arrives, and GetDrawingBounds turns
 * either form back into coordinates. The walks end at a null parent, so the chain must have no
 * cycle.
 */
#include "jucecorvanelib/src/graphics/IDrawable.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

void IDrawable::InitBoundsFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                  std::string_view prefix)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    const auto& variables = context.GetDoubleConstants();
    const auto x = XMLUtils::GetBoundedFloatAttribute("x", prefix, node, styleNode, variables, kMax);
    const auto y = XMLUtils::GetBoundedFloatAttribute("y", prefix, node, styleNode, variables, kMax);
    const auto w = XMLUtils::GetBoundedFloatAttribute("w", prefix, node, styleNode, variables, kMax);
    const auto h = XMLUtils::GetBoundedFloatAttribute("h", prefix, node, styleNode, variables, kMax);
    if (!x && !y && !w && !h)
        return;
    const juce::Rectangle<float> reference = FindReferenceBounds();
    // With x = 10, no w and a reference 100 wide, the width is 90. With no reference and no x it
    // is 0, which SetReferenceBounds later takes as the full width.
    const float left = x.value_or(0.0f);
    const float top = y.value_or(0.0f);
    SetBounds({left, top, w.value_or(reference.getWidth() - left), h.value_or(reference.getHeight() - top)});
}

void IDrawable::SetReferenceBounds(juce::Rectangle<float> bounds)
{
    // Stored first, since SetBounds looks the reference up through the chain and must find this
    // one. Absolute bounds {10, 0, 0, 20} under a 100 by 40 reference become the fractions {0.1,
    // 0, 1, 0.5}.
    mReferenceBounds = bounds;
    if (mAbsoluteBounds)
    {
        const juce::Rectangle<float> absolute = *mAbsoluteBounds;
        SetBounds({absolute.getX(), absolute.getY(),
                   absolute.getWidth() > 0.0f ? absolute.getWidth() : bounds.getWidth(),
                   absolute.getHeight() > 0.0f ? absolute.getHeight() : bounds.getHeight()});
    }
}

void IDrawable::SetBounds(juce::Rectangle<float> bounds)
{
    const juce::Rectangle<float> reference = FindReferenceBounds();
    // Both sizes must be positive, as they are divisors. Each branch clears the other form, so at
    // most one is set.
    if (reference.getWidth() > 0.0f && reference.getHeight() > 0.0f)
    {
        // The reference's origin is not subtracted: bounds are in the owner's
        // coordinates, the reference only gives the scale.
        mRelativeBounds = juce::Rectangle<float>(
            bounds.getX() / reference.getWidth(), bounds.getY() / reference.getHeight(),
            bounds.getWidth() / reference.getWidth(), bounds.getHeight() / reference.getHeight());
        mAbsoluteBounds.reset();
    }
    else
    {
        mAbsoluteBounds = bounds;
        mRelativeBounds.reset();
    }
}

juce::Rectangle<float> IDrawable::GetDrawingBounds() const
{
    // Only the drawable's own absolute bounds count; an ancestor's are not inherited, unlike its
    // fractions.
    if (mAbsoluteBounds)
        return *mAbsoluteBounds;
    const juce::Rectangle<float> reference = FindReferenceBounds();
    const juce::Rectangle<float> relative = mRelativeBounds ? *mRelativeBounds : FindRelativeBounds();
    return {reference.getWidth() * relative.getX(), reference.getHeight() * relative.getY(),
            reference.getWidth() * relative.getWidth(), reference.getHeight() * relative.getHeight()};
}

IOpenGLRenderState* IDrawable::FindScaleSource() const
{
    for (const IDrawable* drawable = this; drawable != nullptr; drawable = drawable->mParent)
    {
        if (drawable->mScaleSource != nullptr)
            return drawable->mScaleSource;
    }
    return nullptr;
}

IDrawable::RepaintHandler* IDrawable::FindRepaintHandler() const
{
    for (const IDrawable* drawable = this; drawable != nullptr; drawable = drawable->mParent)
    {
        if (drawable->mRepaintHandler != nullptr)
            return drawable->mRepaintHandler;
    }
    return nullptr;
}

juce::Rectangle<float> IDrawable::FindReferenceBounds() const
{
    for (const IDrawable* drawable = this; drawable != nullptr; drawable = drawable->mParent)
    {
        // A reference that is set but empty still ends the search and hides an ancestor's.
        if (drawable->mReferenceBounds)
            return *drawable->mReferenceBounds;
    }
    return {};
}

juce::Rectangle<float> IDrawable::FindRelativeBounds() const
{
    for (const IDrawable* drawable = this; drawable != nullptr; drawable = drawable->mParent)
    {
        if (drawable->mRelativeBounds)
            return *drawable->mRelativeBounds;
    }
    return {0.0f, 0.0f, 1.0f, 1.0f};
}

float IDrawable::GetViewScale() const
{
    const IOpenGLRenderState* source = FindScaleSource();
    return source != nullptr ? source->GetViewScale() : 1.0f;
}

void IDrawable::RequestRepaint()
{
    // The handler may belong to an ancestor, but it is given the drawable that changed.
    if (RepaintHandler* handler = FindRepaintHandler())
        handler->RequestRepaint(*this);
}

} // namespace Corvane::JuceCorvaneLib
