/*
 * Builds a widget's numbered effects from XML, copies them to another widget and runs them when it
 * paints. CreateEffect is the one place that turns a type name into an object, and both reading
 * and copying go through it. Each object is bound to its owner at creation, so copying makes new
 * effects for the destination and then transfers their settings. A new effect type has to be added
 * to CreateEffect and also to the check in InitFromXML.
 */
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"

#include "jucecorvanelib/src/graphics/ComponentDropShadow.h"
#include "jucecorvanelib/src/graphics/ComponentDualInnerShadow.h"
#include "jucecorvanelib/src/graphics/ComponentInnerShadow.h"
#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<IComponentFX> ComponentFXStack::CreateEffect(const std::string& typeName, IComponentFXOwner& owner)
{
    if (typeName == ComponentDropShadow::kTypeName)
        return std::make_unique<ComponentDropShadow>(owner);
    if (typeName == ComponentInnerShadow::kTypeName)
        return std::make_unique<ComponentInnerShadow>(owner);
    if (typeName == ComponentDualInnerShadow::kTypeName)
        return std::make_unique<ComponentDualInnerShadow>(owner);
    return nullptr;
}

std::unique_ptr<ComponentFXStack> ComponentFXStack::InitFromXML(IComponentFXOwner& owner, const XmlNode* node,
                                                                const XmlNode* styleNode, const BasicShared& context)
{
    std::unique_ptr<ComponentFXStack> stack;
    // Numbers must run without a gap: with "fx1" and "fx3" present, the search ends at the missing
    // "fx2" and "fx3" is never read.
    for (int number = 1;; ++number)
    {
        const std::string name = "fx" + std::to_string(number);
        const XmlAttribute* attribute = XMLUtils::FindAttribute(name, node, styleNode);
        if (attribute == nullptr)
            break;
        // Constants are expanded before the tests, so a constant that expands to nothing also ends
        // the list.
        const std::string type = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
        if (type.empty())
            break;
        if (type != ComponentDropShadow::kTypeName && type != ComponentInnerShadow::kTypeName &&
            type != ComponentDualInnerShadow::kTypeName)
            CORVANE_THROW("[ComponentFXStack] Unknown fx type : " + type);
        std::unique_ptr<IComponentFX> effect = CreateEffect(type, owner);
        if (effect == nullptr)
            CORVANE_THROW("[ComponentFXStack] Error when creating fx : " + type);
        const std::string prefix = name + "-";
        effect->InitFromXML(node, styleNode, context, prefix);
        effect->SetUseCache(IComponentFX::ReadFlag(node, styleNode, context, prefix + "use-cache", true));
        effect->SetOn(IComponentFX::ReadFlag(node, styleNode, context, prefix + "on", true));
        // Created only with the first finished effect, so a widget without effects gets null
        // rather than an empty stack.
        if (stack == nullptr)
            stack = std::make_unique<ComponentFXStack>();
        stack->Append(std::move(effect));
    }
    return stack;
}

void ComponentFXStack::CopyTo(IComponentFXOwner& destination) const
{
    if (destination.GetFXStack() == nullptr)
        destination.SetFXStack(std::make_unique<ComponentFXStack>());
    ComponentFXStack& target = *destination.GetFXStack();
    // Copies are added behind what the destination already holds: two effects there and three here
    // give five.
    for (const auto& source : mEffects)
    {
        const std::string type = source->GetTypeName();
        std::unique_ptr<IComponentFX> copy = CreateEffect(type, destination);
        if (copy == nullptr)
        {
            CLOG("gui", CLog::kError, "Trying to copy unknown FX type :", type,
                 ". Maybe you forgot to add it to the ComponentFXStack::CopyTo() method.");
            continue;
        }
        // These settings are set here because the effects' own CopyToImpl transfers only the
        // shadow fields.
        copy->SetLayer(source->GetLayer());
        copy->SetUseCache(source->UsesCache());
        copy->SetOn(source->IsOn());
        source->CopyToImpl(*copy);
        target.Append(std::move(copy));
    }
}

void ComponentFXStack::Paint(juce::Graphics& g, FXLayer layer, juce::Rectangle<int> area) const
{
    for (const auto& effect : mEffects)
        if (effect->GetLayer() == layer)
            effect->Paint(g, area);
}

juce::Rectangle<int> ComponentFXStack::UnitePaintBounds(juce::Rectangle<int> bounds) const
{
    // The on flag is not consulted, so an effect that is switched off still adds its area. A
    // widget at 100, 100 sized 50 by 50 with a shadow at 96, 96 sized 66 by 66 gives the latter
    // rectangle.
    for (const auto& effect : mEffects)
    {
        const juce::Rectangle<int> painted = effect->GetPaintBounds();
        if (!painted.isEmpty())
            bounds = bounds.getUnion(painted);
    }
    return bounds;
}

} // namespace Corvane::JuceCorvaneLib
