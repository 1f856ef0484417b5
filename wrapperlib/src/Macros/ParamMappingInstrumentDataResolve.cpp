// ParamMappingInstrumentData: resolving a rule against the live values of a
// slot, and evaluating the curve texts of a rule.

#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"

#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/VST3/IParamManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <optional>

namespace Corvane::WrapperLib
{

namespace
{
// Finds the destination and curve a rule gives at the moment of the call, and turns curve texts
// into numbers. ResolveDestRule walks the conditions in order, looks up the tested parameters with
// FindTested and joins up to three tests; the first condition that decides ends the walk. Nothing
// is cached, so each call reads the live values again. Unknown parameter names and bad formulas
// are logged and answered with a fallback.
constexpr const char* kInstrumentDataResolveCategory = "parameters";

// Comparing floats exactly works because the unset value is assigned, not computed. An attribute
// written as -1 therefore counts as not given.
bool IsSet(float field)
{
    return field != kUnsetRuleValue;
}

/** A tested parameter of the slot: its id, value and value-name count. */
struct TestedParam
{
    std::uint32_t mId = kNoParamId;
    const ParamValue* mValue = nullptr;
    const ParamDescriptor* mDescriptor = nullptr;

    float Float() const { return mValue->GetFloat(); }
    std::int32_t Index() const
    {
        return ParamMappingInstrumentData::DiscreteIndex(mDescriptor->GetItemCount(), Float());
    }
};

/** The named parameter of the slot; none (logged) when the name is unknown. */
std::optional<TestedParam> FindTested(const std::string& name, std::int32_t type, std::uint32_t slot,
                                      const ParamMappingInstrumentData::ValueAccess& access)
{
    try
    {
        // The result points at the live value and descriptor instead of copying them, so it is
        // meant for use within one resolving call.
        if (const auto id = GetParamIdFromName(type, static_cast<int>(slot), name))
            return TestedParam{*id, &access.mParams.GetParamInterface(*id).GetValue(),
                               &access.mDescriptors.GetDescriptor(*id, type)};
    }
    catch (const std::exception&)
    {
        // The slot does not hold the parameter: reported as unknown below.
    }
    CLOG(kInstrumentDataResolveCategory, CLog::kError, "ParamMappingMgr: Can't find parameter '", name, "' in slot ", slot);
    return std::nullopt;
}

/** The data parameter holds a sample reference with a path. */
bool HoldsNonEmptySample(const TestedParam& tested)
{
    // Both the declared default and the current value must be data before the bytes are read.
    if (!tested.mDescriptor->mDefaultValue.IsData() || !tested.mValue->IsData())
        return false;
    const void* bytes = nullptr;
    std::size_t size = 0;
    tested.mValue->GetData(bytes, size);
    const std::string_view text(static_cast<const char*>(bytes), size);
    return !JuceCorvaneLib::ISamplesManager::DeserializeAudioSample(text).GetPath().empty();
}

/** The condition's own test on its "if" parameter. */
bool FirstTestHolds(const MappingCondition& c, const TestedParam& tested)
{
    // ParseCondition fills at most one of these tests, so their order does not matter for loaded
    // rules.
    if (c.mSampleActive)
        return HoldsNonEmptySample(tested);
    // The index is compared as a float, so a fractional discrete_value such as 1.5 matches no
    // index.
    if (IsSet(c.mDiscreteValue))
        return static_cast<float>(tested.Index()) == c.mDiscreteValue;
    if (IsSet(c.mNotDiscreteValue))
        return static_cast<float>(tested.Index()) != c.mNotDiscreteValue;
    if (IsSet(c.mValue))
        return tested.Float() == c.mValue;
    // Both limits are inclusive: at a value of 0.5, greater_than 0.5 and less_than 0.5 each hold.
    if (IsSet(c.mGreaterThan))
        return tested.Float() >= c.mGreaterThan;
    if (IsSet(c.mLessThan))
        return tested.Float() <= c.mLessThan;
    return true;
}

// Several of these fields can be set at once, and the first one set in this order is the only one
// tested. With a lower limit of 0.2 and an upper one of 0.8, a value of 0.9 passes, because the
// upper limit is not reached.
bool AndTestHolds(const MappingCondition& c, const TestedParam& w)
{
    if (IsSet(c.mAndGreaterThan))
        return w.Float() >= c.mAndGreaterThan;
    if (IsSet(c.mAndLessThan))
        return w.Float() <= c.mAndLessThan;
    if (IsSet(c.mAndDiscreteValue))
        return static_cast<float>(w.Index()) == c.mAndDiscreteValue;
    if (IsSet(c.mAndNotDiscreteValue))
        return static_cast<float>(w.Index()) != c.mAndNotDiscreteValue;
    if (IsSet(c.mAndValue))
        return w.Float() == c.mAndValue;
    if (IsSet(c.mAndNotValue))
        return w.Float() != c.mAndNotValue;
    return true;
}

// Tests the third parameter on the same principle, but discrete tests come first and there are no
// limits.
bool And2TestHolds(const MappingCondition& c, const TestedParam& u)
{
    if (IsSet(c.mAnd2DiscreteValue))
        return static_cast<float>(u.Index()) == c.mAnd2DiscreteValue;
    if (IsSet(c.mAnd2NotDiscreteValue))
        return static_cast<float>(u.Index()) != c.mAnd2NotDiscreteValue;
    if (IsSet(c.mAnd2Value))
        return u.Float() == c.mAnd2Value;
    if (IsSet(c.mAnd2NotValue))
        return u.Float() != c.mAnd2NotValue;
    return true;
}
} // namespace

std::int32_t ParamMappingInstrumentData::DiscreteIndex(std::size_t count, float value)
{
    if (count < 1)
        return 0;
    const double product = static_cast<double>(count) * static_cast<double>(value);
    const double last = static_cast<double>(count - 1);
    // NaN stays at 0.
    const double limited = std::clamp(std::isnan(product) ? 0.0 : std::trunc(product), 0.0, last);
    return static_cast<std::int32_t>(limited);
}

ResolvedDestRule ParamMappingInstrumentData::ResolveDestRule(const MappingDestRule& rule, std::int32_t type,
                                                             std::uint32_t slot, const ValueAccess& access)
{
    // The starting answer is the rule's own destination, returned when no condition decides.
    ResolvedDestRule result{rule.mName, rule.mCurve};
    for (const MappingCondition& condition : rule.mConditions)
    {
        // Returns before any lookup, so other tests on such a condition have no effect and later
        // conditions are not reached.
        if (condition.mIfParam == "1")
            return {condition.mParam, condition.mCurve};
        const auto tested = FindTested(condition.mIfParam, type, slot, access);
        // An unknown "if" parameter ends the walk with the rule's own destination; later
        // conditions are not tried.
        if (!tested)
            return result;
        bool holds = FirstTestHolds(condition, *tested);
        if (!condition.mAndIf.empty())
        {
            // If the second parameter is unknown, the first test decides alone and the third is
            // not looked up. If only the third is unknown, the first two decide.
            if (const auto w = FindTested(condition.mAndIf, type, slot, access))
            {
                holds = holds && AndTestHolds(condition, *w);
                if (!condition.mAnd2If.empty())
                    if (const auto u = FindTested(condition.mAnd2If, type, slot, access))
                        holds = holds && And2TestHolds(condition, *u);
            }
        }
        if (holds)
            return {condition.mParam, condition.mCurve};
        // A condition with an else destination decides either way, so conditions after it are
        // never reached. Both outcomes share the same curve.
        if (!condition.mElseParam.empty())
            return {condition.mElseParam, condition.mCurve};
    }
    return result;
}

float ParamMappingInstrumentData::EvaluateFormula(const std::string& text, float fallback,
                                                  const FormulaVariables& variables)
{
    if (text.empty())
        return fallback;
    try
    {
        // With variables the text is always evaluated, even if it is a plain number. Without them
        // it is not treated as an expression, so a text like "1/2" gives the fallback.
        if (!variables.empty())
            return static_cast<float>(ArithmeticExpression::Evaluate(text, variables));
        // Without variables the formula is a plain number, read whole.
        if (const std::optional<float> number = ReadFloatText(text, -FLT_MAX, FLT_MAX))
            return *number;
    }
    catch (const std::exception&)
    {
        // Told below as any other bad formula.
    }
    // A bad text never lands in a normalised parameter as −1: its default stands.
    CLOG(kInstrumentDataResolveCategory, CLog::kError, "Invalid formula ", text);
    return fallback;
}

} // namespace Corvane::WrapperLib
