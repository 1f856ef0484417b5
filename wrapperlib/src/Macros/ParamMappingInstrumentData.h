#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/Macros/MappingRules.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

class IParamManager;
class InstrumentParamDescProxy;

/** The instrument data of one instrument type that the mapping rules carry
    besides the rules themselves: parameter links, display-name parameters,
    conditional display names and the bipolar destinations. The static
    operations read rule containers of the mapping configuration and resolve
    rules against live parameter values.

    Loading throws what it meets (CException for a missing required
    attribute, more than 31 steps or a discrete rule after a continuous one,
    or a number that is not its whole text, naming the attribute and the
    text; the evaluator's errors for "idx2"); the lists being filled keep
    what was read up to the failure. */
struct ParamMappingInstrumentData
{
    /** Instrument types 0 to 104 each have a record. */
    static constexpr std::size_t kTypeCount = 105;

    std::vector<MappingLink> mLinks;
    std::vector<MappingParamName> mParamNames;
    std::vector<MappingDisplayEntry> mDisplays;
    std::vector<std::string> mBipolar;

    using RuleList = std::vector<MappingDestRule>;
    /** Variables of a curve formula; ordered so that lookups take string views. */
    using FormulaVariables = std::map<std::string, double, std::less<>>;

    /** What resolution reads of the live parameters. */
    struct ValueAccess
    {
        IParamManager& mParams;
        const InstrumentParamDescProxy& mDescriptors;
    };

    /** Reads a rule container into the rule list and the record, replacing
        their contents; true when at least one rule was read. */
    static bool LoadDefaultParams(const XmlNode& container, RuleList& rules, ParamMappingInstrumentData& data);
    /** Reads every "instrument" child: its rules into rulesByType (resized to
        105), its record and default macros. False at an unknown instrument
        name, or an instrument without rules except type 60 (which ends the
        reading with true). */
    static bool LoadInstrumentDefaults(const XmlNode& parent, std::vector<RuleList>& rulesByType,
                                       std::vector<std::vector<DefaultMacro>>& macrosByType,
                                       std::vector<ParamMappingInstrumentData>& dataByType);
    /** Replaces the default macros of type t by the "macro" children of the
        element (none: emptied). Always true. */
    static bool LoadDefaultMacros(const XmlNode* macroElement, std::vector<std::vector<DefaultMacro>>& macrosByType,
                                  std::vector<ParamMappingInstrumentData>& dataByType, std::int32_t type);

    /** The destination and curve of a rule for the current values of a slot
        whose instrument is `type`. */
    static ResolvedDestRule ResolveDestRule(const MappingDestRule& rule, std::int32_t type, std::uint32_t slot,
                                            const ValueAccess& access);
    /** The value of a curve text: fallback for an empty text; the text read
        as a float without variables, else evaluated over them. A text that
        does not evaluate logs "Invalid formula <text>" and gives fallback. */
    static float EvaluateFormula(const std::string& text, float fallback, const FormulaVariables& variables);

    /** Helpers of the loading. */
    static void ReadCurveSpec(const XmlNode& element, MappingCurveSpec& curve);
    /** False when the element yields no condition; idx and idx2 are −1 when
        there is nothing to substitute. */
    static bool ParseCondition(const XmlNode& element, MappingCondition& condition, std::int64_t idx,
                               std::int64_t idx2);
    /** The instrument type an "instrument" element names (1 to 104), else 0 (logged). */
    static std::int32_t ReadInstrumentType(const XmlNode& instrument);
    /** The value index of a discrete parameter with `count` value names at value v. */
    static std::int32_t DiscreteIndex(std::size_t count, float value);
};

} // namespace Corvane::WrapperLib
