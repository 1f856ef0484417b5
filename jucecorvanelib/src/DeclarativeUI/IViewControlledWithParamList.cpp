/*
 * Turns the parameters a GUI element declares by name into a fixed-order id list, so that a widget
 * can address each one by the index of its role. A ParamListInfo carries the declared names and
 * ids and collects the expected titles; BuildParamList matches the two, and the constructor binds
 * the result. The titles must therefore be added before the info reaches the constructor.
 * Afterwards SetParamIdAt keeps the id list in step with rebinding, and CheckRequiredParam reads
 * it.
 */
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

ParamListInfo::ParamListInfo(ParametersAttributes&& declaration)
    : names(std::move(declaration.entries)), ids(std::move(declaration.paramIndices))
{
}

ParamListInfo::ParamListInfo(std::vector<std::string> declaredNames, std::vector<std::int32_t> declaredIds)
    : names(std::move(declaredNames)), ids(std::move(declaredIds))
{
}

ParamListInfo ParamListInfo::AddExpectedNames(const std::vector<std::string>& expected) const
{
    // New titles go in front, so the latest call owns the indices from 0 and earlier titles shift
    // back: adding {"a"} and then {"b"} gives b, a.
    ParamListInfo copy = *this;
    copy.titles = expected;
    copy.titles.insert(copy.titles.end(), titles.begin(), titles.end());
    return copy;
}

ParamListInfo ParamListInfo::AddScalesExpectedNames() const
{
    return AddExpectedNames({"user-scale-data", "scale-preset"});
}

ParamListInfo ParamListInfo::AddStepSequencerExpectedNames() const
{
    // The order is a contract: "steps" gets index 0 and "rotate-right" index 5, as long as no
    // further titles are put in front.
    return AddExpectedNames({"steps", "ties", "nb-steps", "current-step", "rotate-left", "rotate-right"});
}

std::vector<std::int32_t> IViewControlledWithParamList::BuildParamList(const SmartComponent* component,
                                                                       std::size_t count,
                                                                       const std::vector<std::string>& titles,
                                                                       const std::vector<std::int32_t>& ids,
                                                                       const std::vector<std::string>& names)
{
    const std::string owner =
        component != nullptr ? component->getName().toStdString() : std::string("IViewControlledWithParamList");
    if (count != titles.size())
        CORVANE_THROW(owner + " : param count and param name incompatible");
    std::vector<std::int32_t> result(count, -1);
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Titles {steps, ties, nb-steps} with names {nb-steps, steps} and ids {7, 3} give {3, −1,
        // 7}. If a name is declared twice, the later id wins.
        const auto title = std::find(titles.begin(), titles.end(), names[i]);
        if (title == titles.end())
            CORVANE_THROW(owner + " : unsupported parameter " + names[i]);
        // A name without a matching id stays a placeholder.
        result[static_cast<std::size_t>(title - titles.begin())] = i < ids.size() ? ids[i] : -1;
    }
    return result;
}

// ParamList is the first base, so its ids are complete before IViewControlled binds them; swapping
// the bases would break this.
IViewControlledWithParamList::IViewControlledWithParamList(IParameterControllerGenerator* generator,
                                                           SmartComponent* component, ParamListInfo info)
    : ParamList{BuildParamList(component, info.titles.size(), info.titles, info.ids, info.names)},
      IViewControlled(generator, ParamList::ids, component)
{
}

void IViewControlledWithParamList::CheckRequiredParam(const std::string& name, std::size_t index) const
{
    // The index is not range-checked.
    if (ids[index] == -1)
        throw CException(name + ": Missing required parameter .", "DeclarativeUI/IViewControlledWithParamList", 0);
}

void IViewControlledWithParamList::CheckRequiredParam(std::size_t index) const
{
    const SmartComponent* owner = GetComponent();
    CheckRequiredParam(owner == nullptr ? std::string() : owner->getName().toStdString(), index);
}

void IViewControlledWithParamList::SetParamIdAt(int index, int paramId)
{
    // The sign is tested before the cast to an unsigned type; indices outside the list are
    // ignored.
    if (index >= 0 && static_cast<std::size_t>(index) < ids.size())
        ids[static_cast<std::size_t>(index)] = paramId;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
