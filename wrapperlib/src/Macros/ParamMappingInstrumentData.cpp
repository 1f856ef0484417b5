// ParamMappingInstrumentData: reading the rule containers of the mapping
// configuration (destination rules, conditions, "for" expansion, layouts,
// links, names, displays, bipolar lists) and the default macros.

#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::WrapperLib
{

namespace
{
// Turns the XML rule containers into plain rule lists and records. LoadInstrumentDefaults finds
// the type of each instrument and passes its element to LoadDefaultParams, which reads every
// "dest" through ReadDestRule and ParseCondition, checks the order of the rules, then fills the
// links, names, displays and bipolar list of the record. Macros go through the same path, with a
// record of their own. Curve texts stay unevaluated here; only the "idx2" of a condition loop is
// computed while reading. Malformed numbers and condition loops throw, while incomplete links,
// names and displays are skipped.
constexpr const char* kCategory = "parameters";
constexpr std::size_t kMaxCurveSteps = 31;
constexpr std::int32_t kPresetPlayerType = 60;
constexpr const char* kBadForMessage = "[XML] Mapping : For Node bad formed (from and to are mandatory)";

// Passes the length along with the pointer, so the name view need not end in a zero.
const XmlAttribute* Attribute(const XmlNode& element, std::string_view name)
{
    return element.first_attribute(name.data(), name.size());
}

bool Has(const XmlNode& element, std::string_view name)
{
    return Attribute(element, name) != nullptr;
}

/** The attribute's text, "" when absent. */
std::string Text(const XmlNode& element, std::string_view name)
{
    const XmlAttribute* attribute = Attribute(element, name);
    // The copy uses the stored size, because rapidxml does not promise a terminating zero under
    // every parse mode.
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

std::string_view NameOf(const XmlNode& node)
{
    return {node.name(), node.name_size()};
}

/** Calls visit for every child element, or every child element of that name. */
template <typename Visit>
void ForEachChild(const XmlNode& parent, std::string_view name, Visit&& visit)
{
    // Comment and text nodes are siblings too, hence the type test. An empty name lets every
    // element through, which ReadDestRule uses to meet "condition" and "for" in document order.
    for (const XmlNode* child = parent.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && (name.empty() || NameOf(*child) == name))
            visit(*child);
}

/** What names an attribute in the message of a refused number. */
std::string Naming(const XmlNode& element, std::string_view name)
{
    return std::string(NameOf(element)) + " attribute " + std::string(name);
}

/** Reads the attribute as a float into the field when it is present: the
    whole text, else the file is refused. */
void ReadFloat(const XmlNode& element, std::string_view name, float& field)
{
    // An absent attribute leaves the field as it was, so the defaults in the rule structs survive:
    // kUnsetRuleValue for tests, 1 for linked values.
    if (const XmlAttribute* attribute = Attribute(element, name))
        field = static_cast<float>(RequireNumberText(std::string_view(attribute->value(), attribute->value_size()),
                                                     Naming(element, name), -FLT_MAX, FLT_MAX));
}

/** The attribute as a whole 32-bit integer, else the file is refused. */
std::int32_t ReadInteger(const XmlNode& element, std::string_view name)
{
    // An absent attribute would arrive here as an empty text, so callers test Has first.
    return static_cast<std::int32_t>(
        RequireIntegerText(Text(element, name), Naming(element, name), INT32_MIN, INT32_MAX));
}

/** The first present attribute of the list, read into its own field; false
    when none is present. */
bool ReadFirstFloat(const XmlNode& element, std::initializer_list<std::pair<std::string_view, float*>> fields)
{
    // The order of the list is the precedence. With value="0.5" and greater_than="0.2" on one
    // condition, "value" comes earlier in the list of ParseCondition, so 0.5 is read and
    // mGreaterThan stays unset.
    for (const auto& [name, field] : fields)
        if (Has(element, name))
        {
            ReadFloat(element, name, *field);
            return true;
        }
    return false;
}

/** Replaces "IDX2" by idx2, then "IDX" by idx, where given. */
void SubstituteIndexes(std::string& text, std::int64_t idx, std::int64_t idx2)
{
    // "IDX" is the beginning of "IDX2", so the longer name must go first. With idx 3 and idx2 7,
    // "osc_IDX2" becomes "osc_7"; in the other order it would become "osc_32". An index of -1
    // means not given and leaves its placeholder in the text.
    if (idx2 != -1)
        stlutils::ReplaceAllInPlace(text, "IDX2", std::to_string(idx2));
    if (idx != -1)
        stlutils::ReplaceAllInPlace(text, "IDX", std::to_string(idx));
}

/** The bounds of a top-level "for"; false (logged) without both. */
bool ReadForBounds(const XmlNode& element, std::int64_t& from, std::int64_t& to, bool log)
{
    // Both bounds are checked before either is read, so on false the caller's values are
    // untouched.
    if (!Has(element, "from") || !Has(element, "to"))
    {
        if (log)
            CLOG(kCategory, CLog::kError, kBadForMessage);
        return false;
    }
    from = ReadInteger(element, "from");
    to = ReadInteger(element, "to");
    return true;
}

/** The "for" of a dest: its conditions read once per index. */
void ReadConditionLoop(const XmlNode& loop, const MappingDestRule& rule, std::vector<MappingCondition>& conditions)
{
    // Unlike a top-level "for", which is skipped, a loop inside a dest without both bounds stops
    // the loading.
    if (!Has(loop, "from") || !Has(loop, "to"))
        CORVANE_THROW(kBadForMessage);
    const std::int64_t from = ReadInteger(loop, "from");
    const std::int64_t to = ReadInteger(loop, "to");
    const XmlAttribute* idx2Expression = Attribute(loop, "idx2");
    // The bounds fit 32 bits but the counter has 64, so the loop also ends when "to" is the
    // largest 32-bit value. Both ends are included, and a "from" above "to" gives no conditions.
    for (std::int64_t i = from; i <= to; ++i)
    {
        std::int64_t idx2 = -1;
        if (idx2Expression != nullptr)
        {
            const ParamMappingInstrumentData::FormulaVariables variables{{"IDX", static_cast<double>(i)}};
            // The expression is evaluated afresh for each index and cut towards zero: a result of
            // 2.5 gives 2. A result that becomes -1 counts as no second index, so "IDX2" is then
            // not replaced as a whole.
            idx2 = static_cast<std::int64_t>(std::trunc(ArithmeticExpression::Evaluate(
                std::string_view(idx2Expression->value(), idx2Expression->value_size()), variables)));
        }
        ForEachChild(loop, "condition", [&](const XmlNode& element) {
            MappingCondition condition;
            // Each condition starts from the curve of the rule and replaces the texts it gives
            // itself. The rule is the owner of the list being appended to, but only its mCurve is
            // read here, and growing the list does not move that.
            condition.mCurve = rule.mCurve;
            if (ParamMappingInstrumentData::ParseCondition(element, condition, i, idx2))
                conditions.push_back(std::move(condition));
        });
    }
}

// Builds one rule from a "dest". The order of mConditions matters, since resolving takes the first
// condition that decides: the dest's own condition comes first, then "condition" and "for"
// children as they stand in the document.
MappingDestRule ReadDestRule(const XmlNode& dest)
{
    MappingDestRule rule;
    rule.mName = GetRequiredXmlAttribute(&dest, "name");
    if (const XmlAttribute* selectable = Attribute(dest, "selectable"))
        rule.mSelectable = GetXmlBoolAttribute(selectable, NameOf(dest));
    rule.mDisplayName = Text(dest, "display_name");
    rule.mDisplayParamName = Text(dest, "display_param_name");
    // The curve has to be read before any child, because the conditions below start from a copy of
    // it.
    ParamMappingInstrumentData::ReadCurveSpec(dest, rule.mCurve);

    // This condition starts with an empty curve on purpose. ParseCondition reads the curve
    // attributes of the same dest again and appends its steps, so starting from a copy of the
    // rule's curve would turn 3 steps into 6.
    MappingCondition own;
    if (ParamMappingInstrumentData::ParseCondition(dest, own, -1, -1))
        rule.mConditions.push_back(std::move(own));
    ForEachChild(dest, {}, [&](const XmlNode& child) {
        if (NameOf(child) == "condition")
        {
            MappingCondition condition;
            condition.mCurve = rule.mCurve;
            if (ParamMappingInstrumentData::ParseCondition(child, condition, -1, -1))
                rule.mConditions.push_back(std::move(condition));
        }
        else if (NameOf(child) == "for")
        {
            ReadConditionLoop(child, rule, rule.mConditions);
        }
    });
    // A layout without "name" or "param" throws, unlike a condition without its two names, which
    // is left out.
    ForEachChild(dest, "layout", [&](const XmlNode& layout) {
        rule.mLayouts.push_back({GetRequiredXmlAttribute(&layout, "name"), GetRequiredXmlAttribute(&layout, "param")});
    });
    return rule;
}

/** Every discrete rule comes before the first continuous one. */
void CheckRuleOrder(const ParamMappingInstrumentData::RuleList& rules)
{
    // Only the rule's own steps decide whether it is discrete; the curves of its conditions are
    // not looked at.
    bool continuousSeen = false;
    for (const MappingDestRule& rule : rules)
    {
        if (rule.mCurve.mSteps.empty())
        {
            // A rule with an empty name does not count as continuous, so discrete rules may still
            // follow it.
            continuousSeen = continuousSeen || !rule.mName.empty();
            continue;
        }
        // Two stepped rules followed by a plain one pass; stepped, plain, stepped stops at the
        // third.
        if (continuousSeen)
            throw CException("[Mapping] Cannot define a discrete parameter after a continuous parameter on mapping",
                             "Corvane::WrapperLib::ParamMappingInstrumentData::LoadDefaultParams", __LINE__);
    }
}

// Replaces the links with those of the container. A link needs its name, the linked parameter and
// the linked value; one lacking any of them is skipped without a message.
void ReadLinks(const XmlNode& container, std::vector<MappingLink>& links)
{
    links.clear();
    ForEachChild(container, "link", [&](const XmlNode& element) {
        if (!Has(element, "name") || !Has(element, "linked_param") || !Has(element, "linked_value"))
            return;
        MappingLink link;
        link.mName = Text(element, "name");
        link.mLinkedParam = Text(element, "linked_param");
        ReadFloat(element, "linked_value", link.mLinkedValue);
        // Without this attribute the field keeps its unset value.
        ReadFloat(element, "linked_if_value", link.mLinkedIfValue);
        // The second pair is taken only as a whole. With just one of the two attributes,
        // mLinkedParam2 stays empty and "linked_if_value2" is not read.
        if (Has(element, "linked_param2") && Has(element, "linked_value2"))
        {
            link.mLinkedParam2 = Text(element, "linked_param2");
            ReadFloat(element, "linked_value2", link.mLinkedValue2);
            ReadFloat(element, "linked_if_value2", link.mLinkedIfValue2);
        }
        links.push_back(std::move(link));
    });
}

// Replaces the display entries, the plain ones first and then those of the loops, index by index.
// This must run before AddRuleDisplays, whose entries the clearing would otherwise remove.
void ReadDisplays(const XmlNode& container, std::vector<MappingDisplayEntry>& displays)
{
    displays.clear();
    ForEachChild(container, "display", [&](const XmlNode& element) {
        if (!Has(element, "param") || !Has(element, "display_name"))
            return;
        MappingDisplayEntry entry{Text(element, "param"), Text(element, "display_name"), Text(element, "cond_param"),
                                  0};
        if (Has(element, "cond_discrete_value"))
            entry.mCondDiscreteValue = ReadInteger(element, "cond_discrete_value");
        displays.push_back(std::move(entry));
    });
    ForEachChild(container, "for", [&](const XmlNode& loop) {
        std::int64_t from = 0;
        // The starting bounds describe an empty range.
        std::int64_t to = -1;
        if (!ReadForBounds(loop, from, to, true))
            return;
        for (std::int64_t i = from; i <= to; ++i)
            ForEachChild(loop, "display", [&](const XmlNode& element) {
                // Inside a loop the condition is mandatory, whereas a plain "display" may leave it
                // out and then applies always.
                if (!Has(element, "param") || !Has(element, "display_name") || !Has(element, "cond_param") ||
                    !Has(element, "cond_discrete_value"))
                    return;
                MappingDisplayEntry entry{Text(element, "param"), Text(element, "display_name"),
                                          Text(element, "cond_param"), ReadInteger(element, "cond_discrete_value")};
                // Only the two parameter names take the index; the display name is kept as
                // written. From 1 to 2, "osc_IDX" gives entries for "osc_1" and "osc_2" with the
                // same display name.
                SubstituteIndexes(entry.mParam, i, -1);
                SubstituteIndexes(entry.mCondParam, i, -1);
                displays.push_back(std::move(entry));
            });
    });
}

/** The display entries and name parameters the rules themselves declare. */
void AddRuleDisplays(const ParamMappingInstrumentData::RuleList& rules, ParamMappingInstrumentData& data)
{
    // Appends to what the container's own "display" and "names" elements gave. Duplicates are
    // kept, so a destination named by several conditions gets several entries.
    for (const MappingDestRule& rule : rules)
    {
        for (const MappingCondition& condition : rule.mConditions)
        {
            // The entry carries no condition parameter, so the name holds whether or not the
            // rule's condition does. The else destination gets its own entry in the same way.
            if (!condition.mParam.empty() && !condition.mDisplayName.empty())
                data.mDisplays.push_back({condition.mParam, condition.mDisplayName, {}, -1});
            if (!condition.mElseParam.empty() && !condition.mElseDisplayName.empty())
                data.mDisplays.push_back({condition.mElseParam, condition.mElseDisplayName, {}, -1});
        }
        if (!rule.mDisplayName.empty() && !rule.mName.empty())
        {
            data.mDisplays.push_back({rule.mName, rule.mDisplayName, {}, -1});
            // The name parameter is recorded only for a rule that also has a fixed display name.
            if (!rule.mDisplayParamName.empty())
                data.mParamNames.push_back({rule.mName, rule.mDisplayParamName});
        }
    }
}

// Replaces the list with the plain "bipolar" names followed by those of the loops. The same
// top-level "for" may hold both "display" and "bipolar" children, so ReadDisplays and this method
// each walk it and pick their own.
void ReadBipolar(const XmlNode& container, std::vector<std::string>& bipolar)
{
    bipolar.clear();
    ForEachChild(container, "bipolar", [&](const XmlNode& element) {
        if (Has(element, "name"))
            bipolar.push_back(Text(element, "name"));
    });
    ForEachChild(container, "for", [&](const XmlNode& loop) {
        std::int64_t from = 0;
        std::int64_t to = -1;
        // A bad "for" was reported with the display entries.
        if (!ReadForBounds(loop, from, to, false))
            return;
        for (std::int64_t i = from; i <= to; ++i)
            ForEachChild(loop, "bipolar", [&](const XmlNode& element) {
                if (!Has(element, "name"))
                    return;
                std::string name = Text(element, "name");
                // There is no second index in a top-level loop, so "IDX2" in a name becomes the
                // index followed by a 2: with index 3, "32".
                SubstituteIndexes(name, i, -1);
                bipolar.push_back(std::move(name));
            });
    });
}
} // namespace

// Overwrites just the texts whose attribute is present, even if it is empty, so a curve copied
// from a rule keeps the rest. Steps are appended to those already in the curve.
void ParamMappingInstrumentData::ReadCurveSpec(const XmlNode& element, MappingCurveSpec& curve)
{
    const std::pair<const char*, std::string*> texts[] = {{"min", &curve.mMin},         {"max", &curve.mMax},
                                                          {"env_ymin", &curve.mEnvYMin}, {"env_xmid", &curve.mEnvXMid},
                                                          {"env_ymid", &curve.mEnvYMid}, {"env_ymax", &curve.mEnvYMax}};
    for (const auto& [name, member] : texts)
        if (Has(element, name))
            *member = Text(element, name);
    // Numbering must be without gaps: with env_step1, env_step2 and env_step4, reading ends after
    // the second.
    for (std::size_t n = 1;; ++n)
    {
        const std::string name = "env_step" + std::to_string(n);
        if (!Has(element, name))
            break;
        curve.mSteps.push_back(Text(element, name));
        // The 32nd step is still stored, so that the test after the loop can tell too many steps
        // from exactly 31, which are allowed.
        if (curve.mSteps.size() > kMaxCurveSteps)
            break;
    }
    if (curve.mSteps.size() > kMaxCurveSteps)
        CORVANE_THROW("Does not support more than 31 steps (e.g 32 points) on envelopes - you must modify both "
                      "gui-macro.xml and macro-internal-params.xml");
}

// Fills the condition from the element, or returns false when it has no names or nothing to test.
// On false the condition may be partly filled, so callers add it to a list only on true.
bool ParamMappingInstrumentData::ParseCondition(const XmlNode& element, MappingCondition& condition,
                                                std::int64_t idx, std::int64_t idx2)
{
    if (!Has(element, "if") || !Has(element, "param"))
        return false;
    const auto substituted = [&](std::string_view name) {
        std::string text = Text(element, name);
        SubstituteIndexes(text, idx, idx2);
        return text;
    };
    condition.mIfParam = substituted("if");
    condition.mParam = substituted("param");
    // Only one of the five tests is read per condition, by this precedence.
    const bool tested = ReadFirstFloat(element, {{"discrete_value", &condition.mDiscreteValue},
                                                 {"not_discrete_value", &condition.mNotDiscreteValue},
                                                 {"value", &condition.mValue},
                                                 {"greater_than", &condition.mGreaterThan},
                                                 {"less_than", &condition.mLessThan}});
    if (!tested)
    {
        // Presence alone sets the flag; the text of the attribute is not read. With no test at
        // all, only an "if" of exactly "1" is accepted.
        condition.mSampleActive = Has(element, "sample_active");
        if (!condition.mSampleActive && condition.mIfParam != "1")
            return false;
    }
    condition.mDisplayName = Text(element, "display_name");
    // The third test is nested in the second: "and2_if" without "and_if" is ignored. Here all
    // given numbers are read, and the resolving picks which one counts.
    if (Has(element, "and_if"))
    {
        condition.mAndIf = substituted("and_if");
        ReadFloat(element, "and_discrete_value", condition.mAndDiscreteValue);
        ReadFloat(element, "and_not_discrete_value", condition.mAndNotDiscreteValue);
        ReadFloat(element, "and_value", condition.mAndValue);
        ReadFloat(element, "and_not_value", condition.mAndNotValue);
        ReadFloat(element, "and_greater_than", condition.mAndGreaterThan);
        ReadFloat(element, "and_less_than", condition.mAndLessThan);
        if (Has(element, "and2_if"))
        {
            condition.mAnd2If = substituted("and2_if");
            ReadFloat(element, "and2_discrete_value", condition.mAnd2DiscreteValue);
            ReadFloat(element, "and2_not_discrete_value", condition.mAnd2NotDiscreteValue);
            ReadFloat(element, "and2_value", condition.mAnd2Value);
            ReadFloat(element, "and2_not_value", condition.mAnd2NotValue);
        }
    }
    condition.mElseParam = substituted("else_param");
    condition.mElseDisplayName = Text(element, "else_display_name");
    // The else destination borrows the display name only if its own attribute is absent. An
    // else_display_name that is present but empty keeps it without a name.
    if (!condition.mDisplayName.empty() && !condition.mElseParam.empty() && !Has(element, "else_display_name"))
        condition.mElseDisplayName = condition.mDisplayName;
    // Comes last and works on the curve the caller prepared, so attributes of the element win over
    // inherited texts.
    ReadCurveSpec(element, condition.mCurve);
    return true;
}

// Replaces the rules and the whole record from one container; false means it had no "dest". The
// rules are read first because their display names are added to the record later.
bool ParamMappingInstrumentData::LoadDefaultParams(const XmlNode& container, RuleList& rules,
                                                   ParamMappingInstrumentData& data)
{
    rules.clear();
    ForEachChild(container, "dest", [&](const XmlNode& dest) { rules.push_back(ReadDestRule(dest)); });
    // Checked once the whole list is read, so a wrong order throws with the rules already in the
    // list and the record not yet touched.
    CheckRuleOrder(rules);

    ReadLinks(container, data.mLinks);
    data.mParamNames.clear();
    ForEachChild(container, "names", [&](const XmlNode& element) {
        if (Has(element, "name") && Has(element, "display_param_name"))
            data.mParamNames.push_back({Text(element, "name"), Text(element, "display_param_name")});
    });
    ReadDisplays(container, data.mDisplays);
    // Needs the rules complete and both mParamNames and mDisplays already cleared and refilled,
    // since it appends to them.
    AddRuleDisplays(rules, data);
    ReadBipolar(container, data.mBipolar);
    return !rules.empty();
}

// Tries the name as a type name first and as a full name second. Results outside 1 to 104 are
// refused in both cases, so the returned number can index the per-type lists directly.
std::int32_t ParamMappingInstrumentData::ReadInstrumentType(const XmlNode& instrument)
{
    const std::string name = GetRequiredXmlAttribute(&instrument, "name");
    const auto inRange = [](std::uint32_t type) { return type >= 1 && type < kTypeCount; };
    if (const std::uint32_t type = JuceCorvaneLib::GetInstrumentTypeFromName(name); inRange(type))
        return static_cast<std::int32_t>(type);
    if (const std::uint32_t type = JuceCorvaneLib::GetInstrumentTypeFromFullName(name); inRange(type))
        return static_cast<std::int32_t>(type);
    CLOG(kCategory, CLog::kError, "[XML] Mapping : bad instrument name found : ", name);
    return 0;
}

bool ParamMappingInstrumentData::LoadInstrumentDefaults(const XmlNode& parent, std::vector<RuleList>& rulesByType,
                                                        std::vector<std::vector<DefaultMacro>>& macrosByType,
                                                        std::vector<ParamMappingInstrumentData>& dataByType)
{
    // Resizing keeps existing contents, so a type that the parent does not mention keeps its
    // earlier rules, macros and record.
    rulesByType.resize(kTypeCount);
    macrosByType.resize(kTypeCount);
    dataByType.resize(kTypeCount);
    for (const XmlNode* instrument = FindXmlChild(&parent, "instrument"); instrument != nullptr;
         instrument = NextXmlSibling(instrument))
    {
        const std::int32_t type = ReadInstrumentType(*instrument);
        // Instruments read before the unknown one stay loaded.
        if (type == 0)
            return false;
        const auto index = static_cast<std::size_t>(type);
        // Default macros are looked for only if the instrument has rules of its own.
        if (LoadDefaultParams(*instrument, rulesByType[index], dataByType[index]))
        {
            if (const XmlNode* macros = FindXmlChild(instrument, "defaultmappingmacro"))
            {
                // The macros' own links, names and displays never reach the records.
                std::vector<ParamMappingInstrumentData> scratch(kTypeCount);
                LoadDefaultMacros(macros, macrosByType, scratch, type);
            }
            continue;
        }
        if (type == kPresetPlayerType)
            return true;
        CLOG(kCategory, CLog::kError, "[XML] Mapping : instrument ",
             JuceCorvaneLib::GetInstrumentTypeName(static_cast<std::uint32_t>(type)), " not found.");
        return false;
    }
    return true;
}

// Type 0 is accepted here, while a type outside the table leaves everything untouched and still
// returns true.
bool ParamMappingInstrumentData::LoadDefaultMacros(const XmlNode* macroElement,
                                                   std::vector<std::vector<DefaultMacro>>& macrosByType,
                                                   std::vector<ParamMappingInstrumentData>& dataByType,
                                                   std::int32_t type)
{
    if (type < 0 || static_cast<std::size_t>(type) >= kTypeCount)
        return true;
    macrosByType.resize(kTypeCount);
    dataByType.resize(kTypeCount);
    const auto index = static_cast<std::size_t>(type);
    std::vector<DefaultMacro>& macros = macrosByType[index];
    // Cleared before the null test, so a null element empties the macros of the type.
    macros.clear();
    if (macroElement == nullptr)
        return true;
    ForEachChild(*macroElement, "macro", [&](const XmlNode& element) {
        // The reference stays valid through the visit, as the list grows only once per macro,
        // here.
        DefaultMacro& macro = macros.emplace_back();
        macro.mName = Text(element, "name");
        macro.mDisplayParamName = Text(element, "display_param_name");
        // The result is ignored: a macro without rules stays in the list. Each call replaces the
        // record, which therefore ends up holding the data of the last macro.
        LoadDefaultParams(element, macro.mRules, dataByType[index]);
    });
    return true;
}

} // namespace Corvane::WrapperLib
