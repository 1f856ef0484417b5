#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class ParametersAttributes;

/** The parameters a multi-parameter widget expects by role (titles) and
    those its element declares (names with their ids, in declaration order). */
struct ParamListInfo
{
    ParamListInfo() = default;
    /** Takes the declared names and ids of a parameter reading. */
    explicit ParamListInfo(ParametersAttributes&& declaration);
    ParamListInfo(std::vector<std::string> declaredNames, std::vector<std::int32_t> declaredIds);

    /** A copy whose titles are the given ones followed by the existing ones. */
    ParamListInfo AddExpectedNames(const std::vector<std::string>& expected) const;
    /** The scales widget's titles: "user-scale-data", "scale-preset". */
    ParamListInfo AddScalesExpectedNames() const;
    /** The step-sequence editor's titles: "steps", "ties", "nb-steps",
        "current-step", "rotate-left", "rotate-right". */
    ParamListInfo AddStepSequencerExpectedNames() const;

    std::vector<std::string> titles;
    std::vector<std::string> names;
    std::vector<std::int32_t> ids;
};

/** One id per expected title; −1 for a title the element does not declare. */
struct ParamList
{
    std::vector<std::int32_t> ids;
};

/** A widget bound by role: the declared names are matched against its
    expected titles and bound in title order, so it addresses a parameter by
    the role's index. Undeclared roles stay placeholders. */
class IViewControlledWithParamList : public ParamList, public IViewControlled
{
public:
    IViewControlledWithParamList(IParameterControllerGenerator* generator, SmartComponent* component,
                                 ParamListInfo info);

    /** count ids in title order; throws "<owner> : param count and param name
        incompatible" when count is not the number of titles and "<owner> :
        unsupported parameter <name>" for a name that is no title. */
    static std::vector<std::int32_t> BuildParamList(const SmartComponent* component, std::size_t count,
                                                    const std::vector<std::string>& titles,
                                                    const std::vector<std::int32_t>& ids,
                                                    const std::vector<std::string>& names);

    void SetParamIdAt(int index, int paramId) override;

    /** Throws "<name>: Missing required parameter ." when the entry at the
        index is unset; callers pass only indices of expected titles. */
    void CheckRequiredParam(const std::string& name, std::size_t index) const;
    /** The same, named after the component that owns the list. */
    void CheckRequiredParam(std::size_t index) const;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
