/*
 * Reads a source editor's sizes, colours, tooltips and source lists from its XML node, with the
 * node's style as second place to look. The struct starts from its member defaults, and the lists
 * are then checked against nbSrc so that later code can index them by source. Any mismatch or
 * malformed index throws, so a caller gets a complete set or none.
 */
#include "jucecorvanelib/src/widgets/modulation/SourceEditorAttributes.h"

#include "jucecorvanelib/src/DeclarativeUI/ColourListAttribute.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <charconv>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Parses a list attribute into indices without checking their range, which is left to the caller.
std::vector<unsigned> ReadIndices(const DeclarativeUI::SShared& context, std::string_view name, const XmlNode* node,
                                  const XmlNode* style)
{
    std::vector<unsigned> indices;
    for (const std::string& item : context.GetListAttribute(name, node, style, ", "))
    {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // The whole item must be consumed, so "3x" is refused as well as "-1", an empty item, a
        // leading blank or a number too large for unsigned.
        if (error != std::errc() || end != item.data() + item.size())
            CORVANE_THROW("[SourceEditorBase] invalid source index " + item + " in " + std::string(name));
        indices.push_back(value);
    }
    return indices;
}
} // namespace

SourceEditorAttributes SourceEditorAttributes::Read(const XmlNode& node, DeclarativeUI::SShared& context,
                                                    std::uint32_t nbSrc)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    SourceEditorAttributes a;
    // Each size passes its own member default as the fallback, and the last argument is the
    // largest value the target type holds: INT_MAX, or 255 for the 8-bit row count.
    a.knobSize = XMLUtils::GetAttribute<int>("knob-size", &node, style, a.knobSize, constants, INT_MAX);
    a.sidechainKnobSize =
        XMLUtils::GetAttribute<int>("sidechain-knob-size", &node, style, a.sidechainKnobSize, constants, INT_MAX);
    a.spaceBetweenKnobs =
        XMLUtils::GetAttribute<int>("space-between-knobs", &node, style, a.spaceBetweenKnobs, constants, INT_MAX);
    a.maxKnobPerRow =
        XMLUtils::GetAttribute<std::uint8_t>("max-knob-per-row", &node, style, a.maxKnobPerRow, constants, 255);
    a.bgMargin = XMLUtils::GetAttribute<int>("bg-margin", &node, style, a.bgMargin, constants, INT_MAX);
    a.margin = XMLUtils::GetAttribute<int>("margin", &node, style, a.margin, constants, INT_MAX);
    if (const XmlAttribute* zone = XMLUtils::FindAttribute("sidechain-zone-bg-color", &node, style))
        a.sidechainZoneBgColour = ZColour::GetColourFromAttribute(zone, context);

    a.srcColours = DeclarativeUI::GetColourListAttribute("src-colors", &node, style, context, {});
    // The default list is empty, so the attribute is mandatory once there is a source: with nbSrc
    // 4, three colours throw just as none do.
    if (a.srcColours.size() != nbSrc)
        CORVANE_THROW("[SourceEditorBase] must define a color for each source through the attribute src-colors");
    a.srcTooltips = context.GetListAttribute("src-tooltips", &node, style, ",");
    // Tooltips are optional as a whole but not singly: either none, or exactly one per source.
    if (!a.srcTooltips.empty() && a.srcTooltips.size() != nbSrc)
        CORVANE_THROW("[SourceEditorBase] must define a tooltip for each source through the attribute src-tooltips");

    // Only a missing attribute selects all sources; a present one decides alone, in the order
    // written. The fallback stops at 256 because indices are stored in 8 bits.
    if (XMLUtils::FindAttribute("src-displayed", &node, style) != nullptr)
        for (unsigned index : ReadIndices(context, "src-displayed", &node, style))
            a.srcDisplayed.push_back(static_cast<std::uint8_t>(index));
    else
        for (std::uint32_t s = 0; s < nbSrc && s < 256; ++s)
            a.srcDisplayed.push_back(static_cast<std::uint8_t>(s));

    // Sizing the flags first makes the range check below enough to protect the write. With nbSrc
    // 4, the indices 1 and 3 give false, true, false, true.
    a.srcBipolar.assign(nbSrc, false);
    for (unsigned index : ReadIndices(context, "src-bipolar", &node, style))
    {
        if (index >= nbSrc)
            CORVANE_THROW("[SourceEditorBase] source index " + std::to_string(index) + " out of range");
        a.srcBipolar[index] = true;
    }
    return a;
}

} // namespace Corvane::JuceCorvaneLib
