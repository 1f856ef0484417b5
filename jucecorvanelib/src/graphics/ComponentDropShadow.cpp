/*
 * Draws a shadow beneath a widget's content from values held unscaled; the paint bounds and the
 * drawing both apply the owner's scale at the moment they are called. The shadow starts disabled
 * and without a radius, and reading the XML enables it. Copying hands over only the fields
 * declared here, while layer, cache and on flags travel through the effect stack.
 */
#include "jucecorvanelib/src/graphics/ComponentDropShadow.h"

#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

ComponentDropShadow::ComponentDropShadow(IComponentFXOwner& owner)
    : IComponentFX(owner, FXLayer::BelowContent), mShadow{false, juce::Colours::black, 0.0f, {}, false}
{
}

// The scaled radius is rounded to the nearest pixel, but the scaled offset is cut toward zero. At
// scale 1.5, radius 5 reaches 8 (from 7.5) and offset 3 moves by 4 (from 4.5), so a widget at x
// 100, 50 wide, gives x 96 and width 66.
juce::Rectangle<int> ComponentDropShadow::GetPaintBounds() const
{
    const juce::Rectangle<int> bounds = mComponent.GetComponent().getBounds();
    const float scale = mComponent.GetScale();
    const int reach = static_cast<int>(std::lround(scale * mShadow.mRadius));
    const int x = bounds.getX() + static_cast<int>(static_cast<float>(mShadow.mOffset.x) * scale) - reach;
    const int y = bounds.getY() + static_cast<int>(static_cast<float>(mShadow.mOffset.y) * scale) - reach;
    return {x, y, std::max(0, bounds.getWidth() + 2 * reach), std::max(0, bounds.getHeight() + 2 * reach)};
}

void ComponentDropShadow::Draw(juce::Graphics& g, juce::Rectangle<int>)
{
    mShadow.DrawForShape(g, mComponent.GetCurrentDrawable().GetShape(), mComponent.GetScale(), mAllowApproximation);
}

void ComponentDropShadow::CopyToImpl(IComponentFX& other) const
{
    auto* target = CopyTarget<ComponentDropShadow>(other, "ComponentDropShadow");
    if (target == nullptr)
        return;
    target->mShadow = mShadow;
    target->mAllowApproximation = mAllowApproximation;
}

void ComponentDropShadow::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                      std::string_view prefix)
{
    mShadow.InitDropShadowFromXML(node, styleNode, context, prefix);
    mShadow.mEnabled = true;
    mAllowApproximation =
        ReadFlag(node, styleNode, context, std::string(prefix) + "drop-shadow-allow-approximation", true);
}

} // namespace Corvane::JuceCorvaneLib
