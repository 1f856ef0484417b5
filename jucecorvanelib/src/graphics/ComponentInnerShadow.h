#pragma once

#include "jucecorvanelib/src/graphics/IComponentFX.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"

namespace Corvane::JuceCorvaneLib
{

/** "inner-shadow": a shadow inside the widget's background shape, painted
    after the widget's own drawing, or after its children when its
    over-children attribute is on. Paints only inside the widget. */
class ComponentInnerShadow : public IComponentFX
{
public:
    static constexpr const char* kTypeName = "inner-shadow";

    explicit ComponentInnerShadow(IComponentFXOwner& owner);

    juce::Rectangle<int> GetPaintBounds() const override;
    std::string GetTypeName() const override { return kTypeName; }
    void Draw(juce::Graphics& g, juce::Rectangle<int> area) override;
    void CopyToImpl(IComponentFX& other) const override;
    /** prefix + "inner-shadow-color", "-radius", "-offset",
        "inner-shadow-over-children" and "inner-shadow-allow-approximation";
        the shadow is always enabled. */
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix) override;

    ShadowEffect mShadow;
    bool mAllowApproximation = true;
};

} // namespace Corvane::JuceCorvaneLib
