#pragma once

#include "jucecorvanelib/src/graphics/IComponentFX.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class BasicShared;
class IComponentFXOwner;

/** The effects of one widget, in the order of their numbers in the XML
    ("fx1", "fx2", …). The widget owns at most one stack. GUI thread only. */
class ComponentFXStack
{
public:
    /** The stack of "fx1", "fx2", … up to the first missing or empty one;
        none without "fx1". Each "fxN" names the effect type ("drop-shadow",
        "inner-shadow", "dual-inner-shadow", exactly) and its attributes are
        read with the prefix "fxN-", with "fxN-use-cache" and "fxN-on" (both
        1 by default). Throws CException "[ComponentFXStack] Unknown fx type
        : <value>" and the readers' errors. */
    static std::unique_ptr<ComponentFXStack> InitFromXML(IComponentFXOwner& owner, const XmlNode* node,
                                                         const XmlNode* styleNode, const BasicShared& context);
    /** A new effect of that type for the owner; null for an unknown type. */
    static std::unique_ptr<IComponentFX> CreateEffect(const std::string& typeName, IComponentFXOwner& owner);

    /** Appends a copy of every effect (layer, cache and on flags, and the
        effect's own fields; never the cached image) to the destination's
        stack, which is created when it has none. An unknown type is logged
        and skipped. */
    void CopyTo(IComponentFXOwner& destination) const;

    void Append(std::unique_ptr<IComponentFX> effect) { mEffects.push_back(std::move(effect)); }
    const std::vector<std::unique_ptr<IComponentFX>>& GetEffects() const { return mEffects; }

    /** Paints every effect of the layer, in stack order; area is the
        widget's painting bounds in its own coordinates. */
    void Paint(juce::Graphics& g, FXLayer layer, juce::Rectangle<int> area) const;
    /** The widget's bounds united with every effect's non-empty paint
        bounds: the widget's painting bounds in its parent. */
    juce::Rectangle<int> UnitePaintBounds(juce::Rectangle<int> bounds) const;

private:
    std::vector<std::unique_ptr<IComponentFX>> mEffects;
};

} // namespace Corvane::JuceCorvaneLib
