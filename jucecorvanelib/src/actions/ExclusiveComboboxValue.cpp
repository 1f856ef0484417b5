#include "jucecorvanelib/src/actions/ExclusiveComboboxValue.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ActionParameters.h"
#include "jucecorvanelib/src/widgets/IExcludedItemFlags.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<ExclusiveComboboxValue> ExclusiveComboboxValue::Create(XmlNode& node, const std::string& title,
                                                                       DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    const std::vector<int> ids = ActionParamList(parameters);
    auto exclusive = std::make_unique<ExclusiveComboboxValue>(title, context.controllerGenerator, ids);
    for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        const std::string_view tag = XMLUtils::NameOf(*child);
        if (tag == "multiple_params")
            continue;
        if (tag != "combobox")
            CORVANE_THROW("[ExclusiveComboboxValue] Unknown node " + std::string(tag));
        const std::string name = context.GetRequiredAttribute("title", child, nullptr, {});
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("The ExclusiveComboboxValue target component " + name + " has not been found.");
        if (auto* flags = dynamic_cast<IExcludedItemFlags*>(found->second))
            exclusive->AddCombobox(*found->second, *flags);
    }
    if (const XmlAttribute* values = XMLUtils::FindAttribute("non-excl-values", &node, nullptr))
        for (const std::string& piece : stlutils::Split(XMLUtils::ValueOf(*values), ","))
            exclusive->AddNonExclusiveValue(XMLUtils::ReadTextInRange<int>(
                piece, "non-excl-values", context.GetDoubleConstants(), INT_MIN, INT_MAX));
    return exclusive;
}

ExclusiveComboboxValue::ExclusiveComboboxValue(const std::string& title,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const std::vector<int>& paramIds)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(title)
{
    const int count = GetNbDiscreteValues(GetParamIdFromIdx(0));
    for (std::size_t i = 0; i < GetParamCount(); ++i)
    {
        const int id = GetParam(i).paramId;
        mLastIndex[id] = -1;
        if (GetNbDiscreteValues(id) != count)
            CORVANE_THROW("[ExclusiveComboboxValue] Not all the parameters have the same number of items");
    }
}

void ExclusiveComboboxValue::AddCombobox(DeclarativeUI::SmartComponent& component, IExcludedItemFlags& flags)
{
    component.AddListener(this);
    mComboboxes.push_back({&component, &flags});
}

bool ExclusiveComboboxValue::IsHeld(int index) const
{
    return std::any_of(mLastIndex.begin(), mLastIndex.end(),
                       [index](const std::pair<const int, int>& entry) { return entry.second == index; });
}

void ExclusiveComboboxValue::UpdateViewFromModel(int paramId)
{
    const auto last = mLastIndex.find(paramId);
    if (last == mLastIndex.end())
        return;
    const int count = GetNbDiscreteValues(GetParamIdFromIdx(0));
    const int index =
        count <= 0 ? 0
                   : std::clamp(static_cast<int>(std::trunc(static_cast<float>(count) *
                                                            GetParameterController(paramId).GetValue())),
                                0, count - 1);
    const int previous = last->second;
    last->second = index;
    const bool exclusive = mNonExclusive.count(index) == 0;
    // An item stays excluded while another parameter still holds it.
    const bool previousStillHeld = IsHeld(previous) && mNonExclusive.count(previous) == 0;
    for (const Watched& watched : mComboboxes)
    {
        if (watched.component == nullptr)
            continue;
        std::vector<bool>& flags = watched.flags->GetExcludedItemFlags();
        const int size = static_cast<int>(flags.size());
        if (previous >= 0 && previous < size)
            flags[static_cast<std::size_t>(previous)] = previousStillHeld;
        if (index < size)
            flags[static_cast<std::size_t>(index)] = exclusive;
    }
}

void ExclusiveComboboxValue::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    for (Watched& watched : mComboboxes)
        if (watched.component == component)
        {
            watched.component = nullptr;
            watched.flags = nullptr;
            return;
        }
}

void ExclusiveComboboxValue::onAllGUILoaded()
{
    for (std::size_t i = 0; i < GetParamCount(); ++i)
        if (GetParam(i).controller != nullptr)
            UpdateViewFromModel(GetParam(i).paramId);
}

} // namespace Corvane::JuceCorvaneLib
