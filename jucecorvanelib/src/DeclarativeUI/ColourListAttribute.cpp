/*
 * Turns one list attribute into colours by regrouping the split items until their parentheses
 * balance, then parsing each group as a colour expression.
 */
#include "jucecorvanelib/src/DeclarativeUI/ColourListAttribute.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
std::string Trimmed(const std::string& text)
{
    // Text of blanks alone has to return early: substr throws when its start is npos.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
} // namespace

std::vector<juce::Colour> GetColourListAttribute(std::string_view name, const XmlNode* node,
                                                 const XmlNode* styleNode, const SShared& context,
                                                 const std::vector<juce::Colour>& defaultValue)
{
    // Only a missing attribute yields the default; a present one with no items yields an empty
    // list.
    if (XMLUtils::FindAttribute(name, node, styleNode) == nullptr)
        return defaultValue;
    const std::vector<std::string> items = context.GetListAttribute(name, node, styleNode, ",");
    std::vector<juce::Colour> colours;
    // A mix(a,b,amount) element holds commas of its own: join its pieces back.
    std::string pending;
    int depth = 0;
    for (const std::string& item : items)
    {
        pending = pending.empty() ? item : pending + "," + item;
        // "red,mix(a,b,0.5)" arrives as "red", "mix(a", "b", "0.5)". The depth after each is 0, 1,
        // 1, 0, so the last three are parsed together as "mix(a,b,0.5)".
        depth += static_cast<int>(std::count(item.begin(), item.end(), '(')) -
                 static_cast<int>(std::count(item.begin(), item.end(), ')'));
        if (depth > 0)
            continue;
        colours.push_back(ZColour::ParseColourExpression(context, Trimmed(pending)));
        pending.clear();
        depth = 0;
    }
    // A group whose parenthesis never closes is still handed to the parser rather than dropped.
    if (!pending.empty())
        colours.push_back(ZColour::ParseColourExpression(context, Trimmed(pending)));
    return colours;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
