#pragma once

#include "jucecorvanelib/src/graphics/IComponentFX.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"

namespace Corvane::JuceCorvaneLib
{

/** "dual-inner-shadow": from one description, an inner shadow inside the
    widget's outer shape and a drop shadow around its background shape (the
    edge of the background inside a border). Painted as the inner shadow is,
    and only inside the widget. */
class ComponentDualInnerShadow : public IComponentFX
{
public:
    static constexpr const char* kTypeName = "dual-inner-shadow";

    explicit ComponentDualInnerShadow(IComponentFXOwner& owner);

    /** The inner shadow becomes the description; the background edge's drop
        shadow takes its colour, radius and offset, enabled. */
    void SetShadow(const ShadowEffect& shadow);

    juce::Rectangle<int> GetPaintBounds() const override;
    std::string GetTypeName() const override { return kTypeName; }
    void Draw(juce::Graphics& g, juce::Rectangle<int> area) override;
    void CopyToImpl(IComponentFX& other) const override;
    /** prefix + "dual-inner-shadow-color", "-radius", "-offset",
        "dual-inner-shadow-over-children" and
        "dual-inner-shadow-allow-approximation". */
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix) override;

    ShadowEffect mBackgroundEdgeShadow;
    ShadowEffect mShadow;
    bool mAllowApproximation = true;
};

} // namespace Corvane::JuceCorvaneLib
