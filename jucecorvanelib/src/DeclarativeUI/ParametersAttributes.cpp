/*
 * Reads which parameters a widget's XML element binds, resolves them to indices, and later hands
 * the result to the finished widget. The constructor reads the numbered series first, then the
 * listed children of style and node, then the single attribute, and last the tooltip settings. The
 * first two sources append to the same paramIndices and entries, where equal positions belong
 * together. ApplyTo and RegisterParamTooltip afterwards pass the filled object's values to the
 * widget and the tooltip registry.
 */
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
namespace
{
constexpr const char* kParamIdx = "PARAM_IDX";

/** The whole text as a decimal int; any other text gives −1 (none), so
    that "12abc" never binds parameter 12. */
int ReadDecimal(const std::string& text)
{
    return static_cast<int>(ReadIntegerText(std::string_view(text), INT_MIN, INT_MAX).value_or(-1));
}

const XmlAttribute& Required(const XmlNode& node, std::string_view name)
{
    return XMLUtils::GetRequiredXmlAttribute(name, &node, nullptr, {});
}
} // namespace

// The series is read before the children, so a titled child whose title equals one of the series'
// ids replaces that id's index. The single attribute decides paramIndex whatever the lists hold;
// without it the first listed index is used, and with no parameter at all paramIndex stays −1.
ParametersAttributes::ParametersAttributes(XmlNode& node, const std::string& componentName, SShared& context,
                                           const std::string& paramAttributeName)
    : generator(context.controllerGenerator)
{
    if (XMLUtils::FindAttribute("multi-param", &node, nullptr) != nullptr)
        ReadMultiParam(node, componentName, context);
    ReadParamsChildren(node, componentName, context, paramIndices, entries);
    if (const XmlAttribute* single = XMLUtils::FindAttribute(paramAttributeName, &node, nullptr))
    {
        SingleParam reading = ReadSingleParam(node, componentName, single, context);
        paramId = std::move(reading.paramId);
        paramIndex = reading.paramIndex;
        internal = reading.internal;
    }
    else if (!paramIndices.empty())
        paramIndex = paramIndices.front();

    const XmlNode* style = context.GetStyledNode(&node);
    // Read as a number: 1 or more turns the tooltip on, 0 or less turns it off, and an absent
    // attribute keeps the default of true.
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("param-tooltip", &node, style))
        tooltip = XMLUtils::ReadTextInRange<int>(context.ExpandConstants(XMLUtils::ValueOf(*attribute)),
                                                 "param-tooltip", context.GetDoubleConstants(), INT_MIN, INT_MAX) > 0;
    // An untouched 2 later tells RegisterParamTooltip to leave the widget's own setting alone.
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("param-tooltip-popup", &node, style))
        tooltipPopup = ParseXmlBool(context.ExpandConstants(XMLUtils::ValueOf(*attribute)), "param-tooltip-popup",
                                    XMLUtils::NameOf(node))
                           ? 1
                           : 0;
    tooltipDescription =
        XMLUtils::GetBoolAttributeOr("param-tooltip-desc", &node, style, true, context.GetDoubleConstants());
}

ParametersAttributes::SingleParam ParametersAttributes::ReadSingleParam(const XmlNode& node,
                                                                        const std::string& componentName,
                                                                        const XmlAttribute* paramAttribute,
                                                                        SShared& context)
{
    if (paramAttribute == nullptr)
        CORVANE_THROW("No parameter attribute for node " + componentName);
    SingleParam reading;
    reading.paramId = context.ExpandConstants(XMLUtils::ValueOf(*paramAttribute));
    // Has to be read before ResolveParamIndex runs, because the resolver is given this flag along
    // with the id.
    if (const XmlAttribute* internal = XMLUtils::FindAttribute("internal", &node, nullptr))
        reading.internal =
            XMLUtils::ReadAttributeInRange<int>(*internal, context.GetDoubleConstants(), INT_MIN, INT_MAX) > 0;
    reading.paramIndex = ResolveParamIndex(componentName, context, reading.paramId, reading.internal);
    return reading;
}

int ParametersAttributes::ResolveParamIndex(const std::string& componentName, SShared& context,
                                            const std::string& id, bool& internal)
{
    const int index = context.paramIdResolver ? context.paramIdResolver(componentName, id, internal) : -1;
    if (index != -1)
        return index;
    if (context.strict)
        CORVANE_THROW("Param id not found " + id);
    // Outside strict mode an unresolved "42" binds index 42, while an unresolved "cutoff" gives
    // −1, which the callers store like any other index.
    return ReadDecimal(id);
}

// The result lies between 1 and kMaxParamCount, since a missing generator, a missing preset
// manager and an empty id list all fall back to the maximum.
int ParametersAttributes::MaxParamCount(const SShared& context)
{
    IPresetManager* presets =
        context.controllerGenerator != nullptr ? context.controllerGenerator->GetPresetManager() : nullptr;
    const std::size_t count = presets != nullptr ? presets->GetParamIds(context.slotIndex).size() : 0;
    if (count == 0)
        return kMaxParamCount;
    return static_cast<int>(std::min<std::size_t>(count, kMaxParamCount));
}

// Adds one id and one index per number, both bounds included: 3 and 5 give three readings, with
// PARAM_IDX as "3", "4" and "5". A maximum below the minimum adds nothing and raises no error.
void ParametersAttributes::ReadMultiParam(XmlNode& node, const std::string& componentName, SShared& context)
{
    const auto& constants = context.GetDoubleConstants();
    const XmlAttribute& first = Required(node, "param-idx-min");
    const XmlAttribute& last = Required(node, "param-idx-max");
    // The minimum is needed first, as it limits the maximum: starting at 10 with 5 parameters, the
    // highest value accepted is 10 + 5 − 1 = 14. That sum is made in 64 bits because a minimum
    // near INT_MAX would overflow an int.
    const int minimum = XMLUtils::ReadAttributeInRange<int>(first, constants, INT_MIN, INT_MAX);
    // One parameter per index; the bound also keeps the loop's index below INT_MAX.
    const int maximum = XMLUtils::ReadAttributeInRange<int>(
        last, constants, INT_MIN,
        static_cast<int>(std::min<std::int64_t>(std::int64_t{minimum} + MaxParamCount(context) - 1, INT_MAX - 1)));
    context.SetDoubleConstant("PARAM_MIN") = minimum;
    context.SetDoubleConstant("PARAM_MAX") = maximum;
    if (context.GetStringConstants().count(kParamIdx) == 0)
        CORVANE_THROW(std::string(kParamIdx) + " need to be defined as string when using multi-param");
    const XmlAttribute* series = XMLUtils::FindAttribute("multi-param", &node, nullptr);
    for (int i = minimum; i <= maximum; ++i)
    {
        // Must come before ReadSingleParam, which expands the attribute's text with the value set
        // at that moment.
        context.SetStringConstant(kParamIdx, std::to_string(i));
        SingleParam reading = ReadSingleParam(node, componentName, series, context);
        paramIndices.push_back(reading.paramIndex);
        entries.push_back(std::move(reading.paramId));
    }
}

// The two separate passes are what make overriding possible. If the style lists "Cutoff" first
// with index 4 and the node gives "Cutoff" index 9, entries keeps one "Cutoff" in its old place
// and indices[0] changes from 4 to 9.
void ParametersAttributes::ReadParamsChildren(XmlNode& node, const std::string& componentName, SShared& context,
                                              std::vector<int>& indices, std::vector<std::string>& entries)
{
    if (XmlNode* style = context.GetStyledNode(&node))
        ReadParamsPass(*style, componentName, context, indices, entries);
    ReadParamsPass(node, componentName, context, indices, entries);
}

void ParametersAttributes::ReadParamsPass(XmlNode& parent, const std::string& componentName, SShared& context,
                                          std::vector<int>& indices, std::vector<std::string>& entries)
{
    // Marks where this pass begins. A nested "params" child starts a pass of its own, so it can
    // override titles read before it, while the titles it adds count as this pass's own
    // afterwards.
    const std::size_t passStart = entries.size();
    ForEachChildNode(
        parent, context,
        [&](XmlNode* child) {
            const std::string_view name = XMLUtils::NameOf(*child);
            if (name == "multiple_params")
                AddMultipleParams(*child, componentName, context, indices, entries, passStart);
            else if (name == "params")
                ReadParamsChildren(*child, componentName, context, indices, entries);
        },
        0);
}

void ParametersAttributes::AddMultipleParams(XmlNode& child, const std::string& componentName, SShared& context,
                                             std::vector<int>& indices, std::vector<std::string>& entries,
                                             std::size_t passStart)
{
    const std::string id = context.GetRequiredAttribute("param", &child, nullptr, {});
    bool internal = false;
    const int index = ResolveParamIndex(componentName, context, id, internal);
    const XmlAttribute* titleAttribute = XMLUtils::FindAttribute("title", &child, nullptr);
    if (titleAttribute == nullptr)
    {
        // No entry is added, so indices becomes longer than entries and every later titled child
        // is refused.
        indices.push_back(index);
        return;
    }
    // A title finds its index by position, so titled children can be added only while both lists
    // are equally long. Untitled children may still follow titled ones.
    if (entries.size() != indices.size())
        CORVANE_THROW("Component " + componentName +
                      " : You cannot add multiple_params with a title after multiple_params without title.");
    std::string title = context.ExpandConstants(XMLUtils::ValueOf(*titleAttribute));
    const auto found = std::find(entries.begin(), entries.end(), title);
    if (found == entries.end())
    {
        entries.push_back(std::move(title));
        indices.push_back(index);
        return;
    }
    const auto position = static_cast<std::size_t>(found - entries.begin());
    // With passStart 2, a match at position 1 was there before this pass and is replaced, while a
    // match at position 2 was added during it and throws.
    if (position >= passStart)
        CORVANE_THROW("Component " + componentName +
                      " : There are multiple_params nodes sharing the same title, this seems to be a typo.");
    indices[position] = index;
}

void ParametersAttributes::ApplyTo(const XmlNode& node, const std::string& componentName, SShared& context,
                                   const ParametersAttributes& attributes, IViewControlled& viewControlled,
                                   bool setIndices)
{
    // A widget with only a single parameter has an empty list, so its ids are not touched here.
    if (setIndices && !attributes.paramIndices.empty())
        viewControlled.SetParamIds(attributes.paramIndices);
    if (const XmlAttribute* macro = XMLUtils::FindAttribute("macro-param-id", &node, nullptr))
    {
        bool internal = false;
        // There is no decimal fallback as in ResolveParamIndex; the index goes to the generator as
        // it is, −1 included.
        const int index =
            context.paramIdResolver ? context.paramIdResolver(componentName, XMLUtils::ValueOf(*macro), internal) : -1;
        IParameterControllerGenerator* macroGenerator = viewControlled.GetGenerator();
        if (macroGenerator != nullptr)
            viewControlled.SetMacroController(
                macroGenerator->CreateParameterController(index, viewControlled.GetComponent(), &viewControlled));
    }
    const XmlNode* style = context.GetStyledNode(&node);
    if (const XmlAttribute* name = XMLUtils::FindAttribute("param-tooltip-name", &node, style))
        viewControlled.SetTooltipName(context.ExpandConstants(XMLUtils::ValueOf(*name)));
    const XmlAttribute* colour = XMLUtils::FindAttribute("param-tooltip-color", &node, style);
    // Set in either case, so without the attribute the widget gets white with zero alpha instead
    // of keeping an earlier colour.
    viewControlled.SetTooltipColour(colour != nullptr ? ZColour::GetColourFromAttribute(colour, context)
                                                      : juce::Colour(0x00FFFFFFu));
}

// Without a registry, or with the tooltip turned off, the widget's popup and description settings
// are left unchanged too.
void ParametersAttributes::RegisterParamTooltip(SmartComponent* component, IViewControlled& viewControlled,
                                                ITooltipRegistry<IViewControlled>* tooltipManager,
                                                const ParametersAttributes& attributes)
{
    if (tooltipManager == nullptr || !attributes.tooltip)
        return;
    if (attributes.tooltipPopup != 2)
        viewControlled.SetParamTooltipPopup(attributes.tooltipPopup == 1);
    viewControlled.SetParamTooltipDesc(attributes.tooltipDescription);
    tooltipManager->Register(component, &viewControlled);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
