// The text styles of the tutorial list and text display.
#include "jucecorvanelib/src/Tutorials/TutoTextStyles.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"

#include "basictools/stl/StlUtils.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

// Reads one style record per text kind from XML and measures the height of wrapped text.
// ReadTutoTextStyles starts from default records and fills in those whose element is present, so a
// kind without an element keeps its defaults. MeasureTutoText is independent of the records:
// callers pass it a font already scaled to its final height.
TutoTextStyles ReadTutoTextStyles(const XmlNode& node, DeclarativeUI::SShared& context, bool withTextX)
{
    TutoTextStyles styles;
    for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        const int kind = FindTutoTextStyle(XMLUtils::NameOf(*child));
        // Children with other names are passed over, so the node may hold unrelated elements too.
        if (kind < 0)
            continue;
        const XmlNode* styleNode = context.GetStyledNode(child);
        const std::string context_ = std::string(XMLUtils::NameOf(*child));
        TutoTextStyleRecord& style = styles[static_cast<std::size_t>(kind)];
        const XMLUtils::DoubleConstants& constants = context.GetDoubleConstants();
        // Shared by the required numbers: it throws when the attribute is missing, and reads an
        // integer before converting to float.
        const auto number = [&](const char* name) {
            const std::string text = context.GetRequiredAttribute(name, child, styleNode, context_);
            return static_cast<float>(XMLUtils::ReadTextInRange<int>(text, name, constants, INT_MIN, INT_MAX));
        };
        style.font = ZFont::GetInstance().GetFont(context.GetRequiredAttribute("font", child, styleNode, context_));
        style.size = number("fontsize");
        style.colour = ZColour::GetRequiredColourAttribute("text-color", child, styleNode, context, context_);
        style.textY = number("text-y");
        if (withTextX)
            style.textX = number("text-x");
        // Optional, unlike the attributes above: any non-zero integer turns capitals on, and
        // without the attribute the record keeps its value.
        if (const XmlAttribute* upper = XMLUtils::FindAttribute("uppercase", child, styleNode))
            style.upperCase = XMLUtils::ReadTextInRange<int>(context.ExpandConstants(XMLUtils::ValueOf(*upper)),
                                                             "uppercase", constants, INT_MIN, INT_MAX) != 0;
    }
    return styles;
}

float MeasureTutoText(const std::string& text, const juce::Font& font, float width, juce::Justification justification)
{
    juce::AttributedString attributed;
    attributed.setJustification(justification);
    attributed.setWordWrap(juce::AttributedString::byWord);
    attributed.append(juce::String::fromUTF8(text.c_str()), font);
    juce::TextLayout layout;
    // The floor of 1 keeps the layout width positive when the component has no width yet.
    layout.createLayout(attributed, std::max(1.0f, width));
    return layout.getHeight();
}

} // namespace Corvane::JuceCorvaneLib
