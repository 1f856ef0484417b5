/*
 * Draws a shadow inside the widget's background shape, taking shape and scale from the owner on
 * each call. The paint bounds are just the widget's own, since nothing is meant to show outside
 * it. Reading the XML enables the shadow, which is disabled after construction, and may move it
 * from above the content to above the children.
 */
#include "jucecorvanelib/src/graphics/ComponentInnerShadow.h"

#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"

namespace Corvane::JuceCorvaneLib
{

ComponentInnerShadow::ComponentInnerShadow(IComponentFXOwner& owner)
    : IComponentFX(owner, FXLayer::AboveContent), mShadow{false, juce::Colours::black, 0.0f, {}, true}
{
}

juce::Rectangle<int> ComponentInnerShadow::GetPaintBounds() const
{
    return mComponent.GetComponent().getBounds();
}

void ComponentInnerShadow::Draw(juce::Graphics& g, juce::Rectangle<int>)
{
    mShadow.DrawForShape(g, mComponent.GetCurrentDrawable().GetBackgroundShape(), mComponent.GetScale(),
                         mAllowApproximation);
}

void ComponentInnerShadow::CopyToImpl(IComponentFX& other) const
{
    auto* target = CopyTarget<ComponentInnerShadow>(other, "ComponentInnerShadow");
    if (target == nullptr)
        return;
    target->mShadow = mShadow;
    target->mAllowApproximation = mAllowApproximation;
}

void ComponentInnerShadow::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                       std::string_view prefix)
{
    const std::string base = std::string(prefix) + "inner-shadow";
    mShadow.InitInnerShadowFromXML(node, styleNode, context, prefix);
    mShadow.mEnabled = true;
    // The layer is only ever raised here: when the flag is off, whatever layer was set before
    // stays.
    if (ReadFlag(node, styleNode, context, base + "-over-children", false))
        mLayer = FXLayer::AboveChildren;
    mAllowApproximation = ReadFlag(node, styleNode, context, base + "-allow-approximation", true);
}

} // namespace Corvane::JuceCorvaneLib
