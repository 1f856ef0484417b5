/*
 * Draws a glowing outline around the bounds of a single child. SetGlow takes a width in pixels,
 * and loading the children turns it into a fraction of the height, so SetGlow has to come before
 * that step. Drawing scales the fraction back up and strokes the child's shape through the look
 * and feel.
 */
#include "jucecorvanelib/src/widgets/Glower.h"

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

Glower::Glower(const std::string& name) : SmartComponent(name) {}

Glower::~Glower() = default;


void Glower::SetGlow(float thickness, juce::Colour colour)
{
    mThickness = thickness;
    mColour = colour;
}

void Glower::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // For example, 10 pixels at a height of 200 become 0.05, which draws as 20 pixels at a height
    // of 400.
    if (getHeight() > 0)
        mThickness /= static_cast<float>(getHeight());
    if (getNumChildComponents() != 1)
        throw CException("Glower component " + getName().toStdString() + " must have only one child.",
                         "jucecorvanelib/src/widgets/Glower", 0);
}

juce::Path Glower::GetGlowShape() const
{
    juce::Path shape;
    if (getNumChildComponents() == 0)
        return shape;
    const juce::Component* child = getChildComponent(0);
    const juce::Rectangle<float> r = child->getBounds().toFloat();
    const auto* drawable = dynamic_cast<const SmartComponent*>(child);
    // A child that isn't a SmartComponent gets mask 0 and a plain rectangle, so drawable is
    // non-null below.
    const int mask = drawable != nullptr ? drawable->GetInheritedRoundedCorners() : 0;
    if (mask == 0)
    {
        shape.addRectangle(r);
        return shape;
    }
    const float size = drawable->GetInheritedRoundedCornersSize();
    // The bits name sides, and a corner is rounded if either adjoining side is set: mask 5, top
    // and left, rounds every corner but the bottom right.
    const bool top = (mask & 1) != 0;
    const bool bottom = (mask & 2) != 0;
    const bool left = (mask & 4) != 0;
    const bool right = (mask & 8) != 0;
    shape.addRoundedRectangle(r.getX(), r.getY(), r.getWidth(), r.getHeight(), size, size, top || left, top || right,
                              bottom || left, bottom || right);
    return shape;
}

void Glower::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    if (getNumChildComponents() == 0)
        return;
    const juce::Path shape = GetGlowShape();
    auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    if (lookAndFeel == nullptr)
    {
        // Outside an editor (no look and feel of ours) the glow still draws.
        if (mFallbackLookAndFeel == nullptr)
            mFallbackLookAndFeel = std::make_unique<BaseLookAndFeel>("glower");
        lookAndFeel = mFallbackLookAndFeel.get();
    }
    lookAndFeel->DrawGlowingStroke(g, shape, 1.0f, GetDrawnGlowSize(), mColour);
}

} // namespace Corvane::JuceCorvaneLib
