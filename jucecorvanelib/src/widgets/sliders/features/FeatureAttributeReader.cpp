#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <cfloat>
#include <climits>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

FeatureAttributeReader::FeatureAttributeReader(XmlNode& node, SShared& context, bool withStyle)
    : mNode(node), mStyle(withStyle ? context.GetStyledNode(&node) : nullptr), mContext(context)
{
}

bool FeatureAttributeReader::Has(std::string_view name) const
{
    return XMLUtils::FindAttribute(name, &mNode, mStyle) != nullptr;
}

float FeatureAttributeReader::Float(std::string_view name, float defaultValue) const
{
    return XMLUtils::GetAttribute<float>(name, &mNode, mStyle, defaultValue, mContext.GetDoubleConstants(), FLT_MAX);
}

std::int32_t FeatureAttributeReader::Int(std::string_view name, std::int32_t defaultValue) const
{
    // Read wide so that a value past the int range is reported, not wrapped.
    return XMLUtils::TruncateToInt(
        XMLUtils::GetAttribute<double>(name, &mNode, mStyle, defaultValue, mContext.GetDoubleConstants(), INT_MAX));
}

bool FeatureAttributeReader::Bool(std::string_view name, bool defaultValue) const
{
    return XMLUtils::GetBoolAttributeOr(name, &mNode, mStyle, defaultValue, mContext.GetDoubleConstants());
}

std::string FeatureAttributeReader::Text(std::string_view name, std::string_view defaultText) const
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &mNode, mStyle);
    return attribute == nullptr ? std::string(defaultText) : mContext.ExpandConstants(XMLUtils::ValueOf(*attribute));
}

juce::Colour FeatureAttributeReader::Colour(std::string_view name, juce::Colour defaultColour) const
{
    return ZColour::GetColourAttributeOr(name, &mNode, mStyle, defaultColour, mContext);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
