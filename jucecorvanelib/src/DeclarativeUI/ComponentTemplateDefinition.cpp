/*
 * Reads GUI templates and binds their parameters as constants while a template is expanded.
 * ReadTemplatesNode stores the definitions in the context by name. For an instance,
 * CollectInstanceAttributes gathers the arguments and ApplyTemplateParameters writes them into the
 * context's number, string and colour tables, returning the constants it displaced.
 * RemoveTemplateParameters must follow with the same parameters and that returned list, or the
 * instance's values stay visible to whatever is built next.
 */
#include "jucecorvanelib/src/DeclarativeUI/ComponentTemplateDefinition.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr std::string_view kContext = "template";

// Matches the type word exactly, including its case, and throws on any other word.
TemplateParameterType ParseType(const std::string& text)
{
    if (text == "double")
        return TemplateParameterType::kDouble;
    if (text == "string")
        return TemplateParameterType::kString;
    if (text == "color")
        return TemplateParameterType::kColor;
    if (text == "index")
        return TemplateParameterType::kIndex;
    CORVANE_THROW("<attribute>: type " + text + " is not supported. Supported types: 'double', 'string', 'color'");
}
} // namespace

// Keeps a pointer to the element, not a copy, so the XML document has to outlive the definition.
// Children other than "attribute" are passed over here.
ComponentTemplateDefinition::ComponentTemplateDefinition(XmlNode& element, const SShared& context) : node(&element)
{
    for (XmlNode* child = XMLUtils::FirstChildElement(element); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        if (XMLUtils::NameOf(*child) != "attribute")
            continue;
        TemplateParameter parameter;
        parameter.type = ParseType(XMLUtils::GetRequiredAttribute("type", child, nullptr, kContext));
        parameter.name = context.GetRequiredAttributeLenient("name", child, nullptr, kContext);
        // The default is optional, so its presence is tested before the call that requires it.
        // Without one the text stays empty, which ApplyTemplateParameters accepts for string
        // parameters only.
        if (XMLUtils::FindAttribute("default", child, nullptr) != nullptr)
            parameter.defaultValue = context.GetRequiredAttributeLenient("default", child, nullptr, kContext);
        // CollectInstanceAttributes leaves this name out of the arguments, so a parameter called
        // that could never receive an instance's value.
        if (parameter.name == "predefined-style")
            CORVANE_THROW("Template: attribute name 'predefined-style' is not allowed.");
        parameters.push_back(std::move(parameter));
    }
}

// An inherited template shares the base's element and copies its parameters; the new element can
// only change defaults, and the base definition stays as it was. That is why child elements are
// refused.
ComponentTemplateDefinition::ComponentTemplateDefinition(const ComponentTemplateDefinition& base, XmlNode& element,
                                                         const SShared& context)
    : node(base.node), parameters(base.parameters)
{
    if (XMLUtils::FirstChildElement(element) != nullptr)
        CORVANE_THROW("Template: defining extra XML nodes is not supported when inheriting from a base template.");
    const auto applyDefaults = [this](const XmlNode& from) {
        for (const XmlAttribute* attribute : XMLUtils::AttributeRange(from, {}))
        {
            const std::string_view name = XMLUtils::NameOf(*attribute);
            // These three belong to the inheriting element itself, so they neither change a
            // default nor cause the warning below.
            if (name == "id" || name == "predefined-style" || name == "title")
                continue;
            const auto parameter = std::find_if(parameters.begin(), parameters.end(),
                                                [name](const TemplateParameter& p) { return p.name == name; });
            if (parameter != parameters.end())
                parameter->defaultValue = XMLUtils::ValueOf(*attribute);
            else
                CLOG("gui", CLog::kWarning, "Inherited template defines an attribute \"", name,
                     "\" but this attribute is not defined in the base template.");
        }
    };
    // The style goes first so that the element's own attributes win: with width 10 in the style
    // and 20 on the element, the default becomes 20.
    if (const XmlNode* style = context.GetStyledNode(&element))
        applyDefaults(*style);
    applyDefaults(element);
}

// Elements are handled in document order, so a base must be stored before the template that
// inherits from it. The first definition of a name wins, and later ones are ignored without an
// error.
void ReadTemplatesNode(XmlNode& templatesElement, SShared& context,
                       const std::function<void(XmlNode& element)>& onTemplateXmlFile)
{
    for (XmlNode* child = XMLUtils::FirstChildElement(templatesElement); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        const std::string_view tag = XMLUtils::NameOf(*child);
        if (tag == "template-xml-file")
        {
            // Runs in place, so templates the callback adds to the context can serve as bases for
            // the elements that follow. The callback must leave this child linked, as the loop
            // steps on from it.
            onTemplateXmlFile(*child);
            continue;
        }
        if (tag != "template")
            CORVANE_THROW("templates can only have template children");

        const std::string id = context.GetRequiredAttribute("id", child, nullptr, kContext);
        // "big:button" defines "big" from the stored template "button"; an id without a colon is a
        // template of its own.
        const std::size_t colon = id.find(':');
        if (colon == std::string::npos)
        {
            if (context.templates.count(id) == 0)
                context.templates.emplace(id, ComponentTemplateDefinition(*child, context));
            continue;
        }
        const std::string name = id.substr(0, colon);
        const std::string baseId = id.substr(colon + 1);
        // The base is looked up even when the name is already taken, so an unknown base throws in
        // either case.
        const auto base = context.templates.find(baseId);
        if (base == context.templates.end())
            CORVANE_THROW("template: trying to inherit from undefined template \"" + baseId + "\"");
        if (context.templates.count(name) == 0)
            context.templates.emplace(name, ComponentTemplateDefinition(base->second, *child, context));
    }
}

// Adds to the map it is given: a name already there takes this element's value, so the element
// called last has priority.
void CollectInstanceAttributes(TemplateArguments& arguments, const XmlNode& element)
{
    for (const XmlAttribute* attribute : XMLUtils::AttributeRange(element, {}))
    {
        const std::string_view name = XMLUtils::NameOf(*attribute);
        if (name == "id" || name == "predefined-style")
            continue;
        if (attribute->value_size() == 0)
            CORVANE_THROW("template:: attribute has no value");
        arguments[std::string(name)] = XMLUtils::ValueOf(*attribute);
    }
}

namespace
{
/** Binds one constant of a parameter, hiding (inside another template's
    expansion) or refusing (outside) one that exists. */
template <typename Table, typename Value>
void Bind(Table& table, const std::string& key, const std::string& parameterName, Value value,
          TemplateParameterType kind, bool insideTemplate, std::vector<HiddenConstant>& hidden)
{
    // Three outcomes: a free key is simply added, a taken key outside an expansion throws, and a
    // taken key inside one is overwritten after its old value is saved for
    // RemoveTemplateParameters.
    const auto found = table.find(key);
    if (found == table.end())
    {
        table.emplace(key, std::move(value));
        return;
    }
    if (!insideTemplate)
        CORVANE_THROW("template:: attribute " + parameterName +
                      " is already defined in the map, probably declared twice in the definition node");
    HiddenConstant saved;
    saved.key = key;
    // The kind names the table to restore into, and with it which of the text, number or colour
    // members holds the value.
    saved.table = kind;
    if constexpr (std::is_same_v<Value, std::string>)
        saved.text = found->second;
    else if constexpr (std::is_same_v<Value, double>)
        saved.number = found->second;
    else
        saved.colour = found->second;
    hidden.push_back(std::move(saved));
    found->second = std::move(value);
}
} // namespace

// Binds parameters in declaration order into the tables that also serve evaluation, so a number
// bound early is at hand for the expressions of later parameters. The instance's argument comes
// before the default.
std::vector<HiddenConstant> ApplyTemplateParameters(const TemplateArguments& arguments, SShared& context,
                                                    const std::vector<TemplateParameter>& parameters)
{
    std::vector<HiddenConstant> hidden;
    const bool inside = context.isExpandingTemplate;
    for (const TemplateParameter& parameter : parameters)
    {
        std::string value;
        const auto argument = arguments.find(parameter.name);
        if (argument != arguments.end())
            value = argument->second;
        else if (parameter.type == TemplateParameterType::kString || !parameter.defaultValue.empty())
            value = parameter.defaultValue;
        else
            CORVANE_THROW("template:: attribute " + parameter.name + " must be defined or have a default value");

        auto& doubles = context.GetDoubleConstants();
        switch (parameter.type)
        {
        case TemplateParameterType::kDouble:
        {
            const double number = ArithmeticExpression::Evaluate(context.ExpandKnownConstants(value), doubles);
            Bind(doubles, parameter.name, parameter.name, number, TemplateParameterType::kDouble, inside, hidden);
            break;
        }
        case TemplateParameterType::kString:
            // String constants are stored under the key made by TemporaryConstantKey, not the bare
            // name; the saved entry carries that same key, so the old text returns to its place.
            Bind(context.GetStringConstants(), context.TemporaryConstantKey(parameter.name), parameter.name,
                 context.ExpandConstants(value), TemplateParameterType::kString, inside, hidden);
            break;
        case TemplateParameterType::kColor:
            Bind(context.GetColourConstants(), parameter.name, parameter.name,
                 ZColour::ParseColourExpression(context, value), TemplateParameterType::kColor, inside, hidden);
            break;
        case TemplateParameterType::kIndex:
        {
            // An index is bound twice, as a number and as text, so both kinds of lookup find it: 3
            // becomes 3.0 in the number table and "3" in the string table. The number is saved as
            // kDouble because it lives in that table.
            const int index = XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(value, doubles));
            Bind(doubles, parameter.name, parameter.name, static_cast<double>(index), TemplateParameterType::kDouble,
                 inside, hidden);
            Bind(context.GetStringConstants(), context.TemporaryConstantKey(parameter.name), parameter.name,
                 std::to_string(index), TemplateParameterType::kString, inside, hidden);
            break;
        }
        }
    }
    return hidden;
}

// Erases every bound parameter before restoring anything. In the other order, the erase would
// remove the values just put back, since they share the same keys.
void RemoveTemplateParameters(SShared& context, const std::vector<TemplateParameter>& parameters,
                              const std::vector<HiddenConstant>& hidden)
{
    for (const TemplateParameter& parameter : parameters)
    {
        // An index passes through both this test and the next, matching its two bindings.
        if (parameter.type == TemplateParameterType::kDouble || parameter.type == TemplateParameterType::kIndex)
            context.GetDoubleConstants().erase(parameter.name);
        if (parameter.type == TemplateParameterType::kString || parameter.type == TemplateParameterType::kIndex)
            context.RemoveTemporaryConstant(parameter.name);
        if (parameter.type == TemplateParameterType::kColor)
            context.GetColourConstants().erase(parameter.name);
    }
    // Backwards, so that a constant hidden twice gets its oldest value back.
    for (auto saved = hidden.rbegin(); saved != hidden.rend(); ++saved)
    {
        switch (saved->table)
        {
        case TemplateParameterType::kDouble:
        case TemplateParameterType::kIndex:
            context.GetDoubleConstants()[saved->key] = saved->number;
            break;
        case TemplateParameterType::kString:
            context.GetStringConstants()[saved->key] = saved->text;
            break;
        case TemplateParameterType::kColor:
            context.GetColourConstants()[saved->key] = saved->colour;
            break;
        }
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
