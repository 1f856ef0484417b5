#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ITooltipRegistry.h"

#include "basictools/xml/XmlDocument.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IParameterControllerGenerator;
class IViewControlled;
class SShared;
class SmartComponent;

/** The parameter attributes of a bound widget's element, read before the
    widget is made: one parameter ("param"), a numbered series
    ("multi-param" over "param-idx-min".."param-idx-max" with the string
    constant PARAM_IDX), or "multiple_params" children with optional titles
    (the style's children first, then the node's, so a node overrides a
    style's titled parameter), plus the parameter tooltip attributes.

    Built on a widget creator's stack and dropped after the widget is bound;
    PARAM_MIN, PARAM_MAX and PARAM_IDX keep the last values of a series.
    Every failure throws CException. */
class ParametersAttributes
{
public:
    /** The most parameters one instrument can have: the plug-in numbers a
        slot's parameters below a stride of one million. Bounds the counts a
        GUI file gives for things made one per parameter. */
    static constexpr int kMaxParamCount = 1000000;
    /** The bound of the counts a GUI file gives for things made one per
        parameter: the parameter count of the instrument the GUI is built
        for (its preset manager's parameters of the build's slot), or
        kMaxParamCount while no preset manager knows them. */
    static int MaxParamCount(const SShared& context);

    /** What one parameter attribute names. */
    struct SingleParam
    {
        std::string paramId;
        int paramIndex = -1;
        bool internal = false;
    };

    /** Reads everything; paramAttributeName is the single-parameter
        attribute ("param" for widgets). */
    ParametersAttributes(XmlNode& node, const std::string& componentName, SShared& context,
                         const std::string& paramAttributeName);

    ParametersAttributes(ParametersAttributes&&) = default;
    ParametersAttributes& operator=(ParametersAttributes&&) = default;

    static SingleParam ReadSingleParam(const XmlNode& node, const std::string& componentName,
                                       const XmlAttribute* paramAttribute, SShared& context);
    /** The resolver's index; on a miss "Param id not found <id>" in strict
        mode, else the id read as a decimal integer (−1 when it is none). */
    static int ResolveParamIndex(const std::string& componentName, SShared& context, const std::string& id,
                                 bool& internal);
    /** The "multiple_params" children of the node's style node, then of the
        node ("params" children are read the same way, recursively). */
    static void ReadParamsChildren(XmlNode& node, const std::string& componentName, SShared& context,
                                   std::vector<int>& indices, std::vector<std::string>& entries);
    /** Rebinds the widget to the list (when setIndices), its macro
        controller, tooltip name and tooltip colour. */
    static void ApplyTo(const XmlNode& node, const std::string& componentName, SShared& context,
                        const ParametersAttributes& attributes, IViewControlled& viewControlled, bool setIndices);
    static void RegisterParamTooltip(SmartComponent* component, IViewControlled& viewControlled,
                                     ITooltipRegistry<IViewControlled>* tooltipManager,
                                     const ParametersAttributes& attributes);

    std::string paramId;
    int paramIndex = -1;
    bool internal = false;
    std::vector<int> paramIndices;
    std::vector<std::string> entries;
    bool tooltip = true;
    /** 0 or 1 as given; 2 when "param-tooltip-popup" is absent. */
    int tooltipPopup = 2;
    bool tooltipDescription = true;
    IParameterControllerGenerator* generator = nullptr;

private:
    void ReadMultiParam(XmlNode& node, const std::string& componentName, SShared& context);
    static void ReadParamsPass(XmlNode& parent, const std::string& componentName, SShared& context,
                               std::vector<int>& indices, std::vector<std::string>& entries);
    static void AddMultipleParams(XmlNode& child, const std::string& componentName, SShared& context,
                                  std::vector<int>& indices, std::vector<std::string>& entries,
                                  std::size_t passStart);
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
