#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SShared;

/** What a template parameter's value becomes while the template's body is
    built. */
enum class TemplateParameterType
{
    kDouble = 0, ///< a number constant: the value evaluated over the number constants
    kString = 1, ///< a string constant: the value with constants expanded
    kColor = 2,  ///< a colour constant: the value read as a colour expression
    kIndex = 3   ///< a number constant holding the value's integer, and its decimal text as a string constant
};

struct TemplateParameter
{
    std::string name;
    std::string defaultValue; ///< "" = none
    TemplateParameterType type = TemplateParameterType::kString;
};

/** A reusable fragment of GUI XML: the element whose children form the body
    and the typed parameters an instance gives values to. */
class ComponentTemplateDefinition
{
public:
    /** A base template: its <attribute> children declare the parameters
        ("name", "type", optional "default"); its other children are the body. */
    ComponentTemplateDefinition(XmlNode& element, const SShared& context);
    /** A template inheriting the body and parameters of base, whose
        attributes (after those of its predefined style) give new defaults. */
    ComponentTemplateDefinition(const ComponentTemplateDefinition& base, XmlNode& element, const SShared& context);

    XmlNode* node = nullptr;
    std::vector<TemplateParameter> parameters;
};

/** Reads a <templates> element into the context's template map: <template>
    children define templates ("Name" or "Name:Base"; the first definition of
    an id wins), <template-xml-file> children go to onTemplateXmlFile. */
void ReadTemplatesNode(XmlNode& templatesElement, SShared& context,
                       const std::function<void(XmlNode& element)>& onTemplateXmlFile);

/** Template arguments: attribute name to raw value. */
using TemplateArguments = std::map<std::string, std::string>;

/** Adds the element's attributes (but "id" and "predefined-style") to the
    arguments, replacing earlier values. An empty value throws "template::
    attribute has no value". */
void CollectInstanceAttributes(TemplateArguments& arguments, const XmlNode& element);

/** A constant a template parameter hid for the span of an instance. */
struct HiddenConstant
{
    std::string key;
    TemplateParameterType table = TemplateParameterType::kString; ///< kString, kDouble or kColor
    std::string text;
    double number = 0.0;
    juce::Colour colour;
};

/** Turns the parameters into constants for one instance, from the arguments
    and the defaults. Outside another template's expansion a parameter named
    like an existing constant of its kind throws; inside one the existing
    constant is hidden and returned, to be put back by
    RemoveTemplateParameters. */
std::vector<HiddenConstant> ApplyTemplateParameters(const TemplateArguments& arguments, SShared& context,
                                                    const std::vector<TemplateParameter>& parameters);

/** Removes the parameters' constants and puts back what they hid. */
void RemoveTemplateParameters(SShared& context, const std::vector<TemplateParameter>& parameters,
                              const std::vector<HiddenConstant>& hidden);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
