#pragma once

#include "jucecorvanelib/src/graphics/IComponentFX.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"

namespace Corvane::JuceCorvaneLib
{

/** "drop-shadow": a shadow outside the widget's outer shape, painted before
    the widget's own drawing; its paint bounds reach beyond the widget by the
    scaled radius, moved by the scaled offset. */
class ComponentDropShadow : public IComponentFX
{
public:
    static constexpr const char* kTypeName = "drop-shadow";

    explicit ComponentDropShadow(IComponentFXOwner& owner);

    juce::Rectangle<int> GetPaintBounds() const override;
    std::string GetTypeName() const override { return kTypeName; }
    void Draw(juce::Graphics& g, juce::Rectangle<int> area) override;
    void CopyToImpl(IComponentFX& other) const override;
    /** prefix + "drop-shadow-color", "-radius", "-offset" and
        "drop-shadow-allow-approximation"; the shadow is always enabled. */
    void InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                     std::string_view prefix) override;

    ShadowEffect mShadow;
    bool mAllowApproximation = true;
};

} // namespace Corvane::JuceCorvaneLib
