/*
 * Paints two shadows that share one colour, radius and offset: one inside the widget's shape, one
 * around its background shape. SetShadow is where the pair is brought into line, so a change
 * written to one field directly leaves the other behind. Both are drawn at the owner's current
 * scale, and the reported bounds stay those of the widget, with no room added for the radius.
 */
#include "jucecorvanelib/src/graphics/ComponentDualInnerShadow.h"

#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"

namespace Corvane::JuceCorvaneLib
{

ComponentDualInnerShadow::ComponentDualInnerShadow(IComponentFXOwner& owner)
    : IComponentFX(owner, FXLayer::AboveContent),
      mBackgroundEdgeShadow{false, juce::Colours::black, 0.0f, {}, false},
      mShadow{false, juce::Colours::black, 0.0f, {}, true}
{
}

void ComponentDualInnerShadow::SetShadow(const ShadowEffect& shadow)
{
    mShadow = shadow;
    mBackgroundEdgeShadow = {true, shadow.mColour, shadow.mRadius, shadow.mOffset, false};
}

juce::Rectangle<int> ComponentDualInnerShadow::GetPaintBounds() const
{
    return mComponent.GetComponent().getBounds();
}

void ComponentDualInnerShadow::Draw(juce::Graphics& g, juce::Rectangle<int>)
{
    const ZDrawable& drawable = mComponent.GetCurrentDrawable();
    const float scale = mComponent.GetScale();
    // The background edge's shadow comes second, so it is composited over the inner one where they
    // overlap.
    mShadow.DrawForShape(g, drawable.GetShape(), scale, mAllowApproximation);
    mBackgroundEdgeShadow.DrawForShape(g, drawable.GetBackgroundShape(), scale, mAllowApproximation);
}

void ComponentDualInnerShadow::CopyToImpl(IComponentFX& other) const
{
    auto* target = CopyTarget<ComponentDualInnerShadow>(other, "ComponentDualInnerShadow");
    if (target == nullptr)
        return;
    target->mBackgroundEdgeShadow = mBackgroundEdgeShadow;
    target->mShadow = mShadow;
    target->mAllowApproximation = mAllowApproximation;
}

void ComponentDualInnerShadow::InitFromXML(const XmlNode* node, const XmlNode* styleNode,
                                           const BasicShared& context, std::string_view prefix)
{
    const std::string base = std::string(prefix) + "dual-inner-shadow";
    // The reader works on a copy that starts from the current inner shadow. The copy is enabled
    // before SetShadow, which takes over the inner shadow's flag unchanged but enables the edge
    // shadow regardless.
    ShadowEffect shadow = mShadow;
    shadow.InitFromXML(node, styleNode, context, std::string(prefix) + "dual-inner-");
    shadow.mEnabled = true;
    SetShadow(shadow);
    // An absent or cleared flag leaves the layer as it was, AboveContent after construction.
    if (ReadFlag(node, styleNode, context, base + "-over-children", false))
        mLayer = FXLayer::AboveChildren;
    mAllowApproximation = ReadFlag(node, styleNode, context, base + "-allow-approximation", true);
}

} // namespace Corvane::JuceCorvaneLib
