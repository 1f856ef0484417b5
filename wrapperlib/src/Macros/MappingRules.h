#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

// The default mapping rules of the mapping configuration, as plain values.
// Floats marked "unset" hold exactly -1 when their attribute is absent, and
// every test treats exactly -1 as not given.

inline constexpr float kUnsetRuleValue = -1.0f;

/** The curve of a rule or condition: arithmetic expression texts evaluated
    only when the curve is written into a mapping. An empty text stands for
    its member's default (0, 1, 0, 0.5, 0.5, 1; 0 for a step). */
struct MappingCurveSpec
{
    std::string mMin;
    std::string mMax;
    std::string mEnvYMin;
    std::string mEnvXMid;
    std::string mEnvYMid;
    std::string mEnvYMax;
    /** "env_step1", "env_step2", …: at most 31. */
    std::vector<std::string> mSteps;
};

/** One "condition" (the dest element's own attributes form one too): when
    the tested parameters stand as required, the destination is mParam. */
struct MappingCondition
{
    /** The tested parameter's name, or exactly "1": always holds. */
    std::string mIfParam;
    float mValue = kUnsetRuleValue;
    float mGreaterThan = kUnsetRuleValue;
    float mLessThan = kUnsetRuleValue;
    float mDiscreteValue = kUnsetRuleValue;
    float mNotDiscreteValue = kUnsetRuleValue;
    bool mSampleActive = false;
    std::string mParam;
    std::string mDisplayName;
    std::string mAndIf;
    float mAndDiscreteValue = kUnsetRuleValue;
    float mAndNotDiscreteValue = kUnsetRuleValue;
    float mAndValue = kUnsetRuleValue;
    float mAndNotValue = kUnsetRuleValue;
    float mAndGreaterThan = kUnsetRuleValue;
    float mAndLessThan = kUnsetRuleValue;
    std::string mAnd2If;
    float mAnd2Value = kUnsetRuleValue;
    float mAnd2NotValue = kUnsetRuleValue;
    float mAnd2DiscreteValue = kUnsetRuleValue;
    float mAnd2NotDiscreteValue = kUnsetRuleValue;
    std::string mElseParam;
    std::string mElseDisplayName;
    MappingCurveSpec mCurve;
};

/** The destination a keyboard controller's layout uses instead. */
struct MappingLayout
{
    std::string mName;
    std::string mParam;
};

/** One "dest" element: the destination used when no condition decides. A
    rule whose curve has steps is discrete; in one list every discrete rule
    comes before the first continuous one. */
struct MappingDestRule
{
    std::string mName;
    std::string mDisplayName;
    std::string mDisplayParamName;
    /** False, or a name of exactly "-": not offered by the parameter selector. */
    bool mSelectable = true;
    MappingCurveSpec mCurve;
    std::vector<MappingCondition> mConditions;
    std::vector<MappingLayout> mLayouts;
};

/** Turning a destination sets another parameter (and, when the first pair
    applied, a second one). */
struct MappingLink
{
    std::string mName;
    std::string mLinkedParam;
    float mLinkedValue = 1.0f;
    float mLinkedIfValue = kUnsetRuleValue;
    std::string mLinkedParam2;
    float mLinkedValue2 = 1.0f;
    float mLinkedIfValue2 = kUnsetRuleValue;
};

/** A destination whose user-visible name is the text of a data parameter. */
struct MappingParamName
{
    std::string mName;
    std::string mDisplayParamName;
};

/** A display name of a destination, always (empty mCondParam) or while the
    discrete parameter mCondParam stands at value index mCondDiscreteValue. */
struct MappingDisplayEntry
{
    std::string mParam;
    std::string mDisplayName;
    std::string mCondParam;
    /** −1 for entries generated from rules; 0 when a "display" leaves it out. */
    std::int32_t mCondDiscreteValue = 0;
};

/** One default macro of an instrument type. */
struct DefaultMacro
{
    std::vector<MappingDestRule> mRules;
    std::string mName;
    std::string mDisplayParamName;
};

/** What a rule resolves to for the current parameter values. */
struct ResolvedDestRule
{
    std::string mParam;
    MappingCurveSpec mCurve;
};

} // namespace Corvane::WrapperLib
