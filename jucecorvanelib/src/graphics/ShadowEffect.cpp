// Reading a shadow description from prefixed attributes.

#include "jucecorvanelib/src/graphics/ShadowEffect.h"

#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"

#include <limits>
#include <string>

namespace Corvane::JuceCorvaneLib
{

void ShadowEffect::InitFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                               std::string_view prefix)
{
    // The base already ends in "shadow", so the prefix "drop-" leads to "drop-shadow",
    // "drop-shadow-color" and so on.
    const std::string base = std::string(prefix) + "shadow";
    const auto& constants = context.GetDoubleConstants();

    // The node must not be null once the flag is found, even if only the style node has it,
    // because the node's name is passed to the reader.
    const XmlAttribute* enabled = XMLUtils::FindAttribute(base, node, styleNode);
    mEnabled = enabled != nullptr && xml_tools::ReadIntAttribute(enabled, XMLUtils::NameOf(*node), constants);

    if (const XmlAttribute* colour = XMLUtils::FindAttribute(base + "-color", node, styleNode))
        mColour = ZColour::GetColourFromAttribute(colour, context);
    mRadius = XMLUtils::GetAttribute<float>(base + "-radius", node, styleNode, mRadius, constants,
                                            std::numeric_limits<float>::max());

    const XmlAttribute* offset = XMLUtils::FindAttribute(base + "-offset", node, styleNode);
    if (offset == nullptr)
        return;
    // Constants are expanded before the split, so a single constant may supply the whole "x,y"
    // pair. Empty text counts as no offset and keeps the current one.
    const std::string text = context.ExpandConstants(XMLUtils::ValueOf(*offset));
    if (text.empty())
        return;
    // The parts are views into text, which must therefore outlive both evaluations below. "3"
    // gives one part and "1,2,3" gives three, so both throw; by then the flag, colour and radius
    // have already been stored.
    const std::vector<std::string_view> parts = stlutils::SplitView(text, ",");
    if (parts.size() != 2)
        CORVANE_THROW("[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"" + text + "\".");
    // Both expressions are evaluated before the assignment, so an error in either leaves the old
    // offset whole. "2.7,4.2" gives (2, 4).
    mOffset = {XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(parts[0], constants)),
               XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(parts[1], constants))};
}

void ShadowEffect::InitDropShadowFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                         std::string_view prefix)
{
    // The joined prefix is a temporary that lives until the call returns, long enough for the view
    // the callee receives.
    InitFromXML(node, styleNode, context, std::string(prefix) + "drop-");
}

void ShadowEffect::InitInnerShadowFromXML(const XmlNode* node, const XmlNode* styleNode, const BasicShared& context,
                                          std::string_view prefix)
{
    InitFromXML(node, styleNode, context, std::string(prefix) + "inner-");
}

} // namespace Corvane::JuceCorvaneLib
