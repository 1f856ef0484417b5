/*
 * Reads a colour and its hover and disabled variants from XML, then picks one whenever the colour
 * is asked for. The flags set while reading tell the lookup which variants exist, and the owner
 * supplies the live state. The owner is kept as a plain pointer, so it must outlive its use here.
 */
#include "jucecorvanelib/src/graphics/StateColours.h"

#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

void StateColours::InitFromXML(const std::string& name, const XmlNode* node, const XmlNode* styleNode,
                               const BasicShared& context, IComponentFXOwner* owner)
{
    const auto read = [&](const std::string& attributeName, juce::Colour& colour) {
        const XmlAttribute* attribute = XMLUtils::FindAttribute(attributeName, node, styleNode);
        if (attribute != nullptr)
            colour = ZColour::GetColourFromAttribute(attribute, context);
        return attribute != nullptr;
    };
    // The result is ignored because the normal colour has no flag: a default stored in mNormal
    // beforehand survives a missing attribute.
    read(name, mNormal);
    mHasHover = read("hover-" + name, mHover);
    mHasDisabled = read("disable-" + name, mDisabled);
    mOwner = owner;
}

juce::Colour StateColours::GetColour() const
{
    if (mOwner == nullptr)
        return {};
    if (mHasDisabled && !mOwner->GetComponent().isEnabled())
        return mDisabled;
    if (mHasHover && mOwner->IsHovered())
        return mHover;
    return mNormal;
}

} // namespace Corvane::JuceCorvaneLib
