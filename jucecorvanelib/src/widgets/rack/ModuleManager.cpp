#include "jucecorvanelib/src/widgets/rack/ModuleManager.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/rack/ParamIdList.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

ModuleManager::ModuleManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<int>& slotParamIds, int emptyIndex)
    : SmartComponent(name), IViewControlled(generator, slotParamIds, this), mEmptyIndex(emptyIndex),
      mSlotParamIds(slotParamIds)
{
    if (mSlotParamIds.size() < 2)
        CORVANE_THROW("Module Manager - This component must contain at least two modules");
    mSlotSpacing = 1.0f / static_cast<float>(mSlotParamIds.size());
    mCurrentModules.assign(mSlotParamIds.size(), mEmptyIndex);
    RegisterSignal(kModuleChangedSignal, &mModuleChanged);
}

ModuleManager::~ModuleManager() = default;

std::unique_ptr<ModuleManager> ModuleManager::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    const DeclarativeUI::ParametersAttributes params(node, name, builder.GetContext(), "param");
    const std::vector<int> ids = ParamIdList(params);
    // The element's own attribute: no style.
    const int emptyIndex = XMLUtils::GetAttribute<int>("empty-index", &node, nullptr, 0,
                                                       builder.GetContext().GetDoubleConstants(), INT_MAX);
    return std::make_unique<ModuleManager>(name, &builder, ids, emptyIndex);
}

int ModuleManager::ModuleIndexOf(int paramId) const
{
    return GetParameterController(paramId).GetDiscreteIndex();
}

bool ModuleManager::IsHeldByAnotherSlot(int module, std::size_t slot) const
{
    for (std::size_t other = 0; other < mSlotParamIds.size(); ++other)
        if (other != slot && ModuleIndexOf(mSlotParamIds[other]) == module)
            return true;
    return false;
}

bool ModuleManager::IsPlaceable(int module) const
{
    return module != mEmptyIndex && module >= 0 && module < static_cast<int>(mModules.size());
}

void ModuleManager::HideModule(int module)
{
    if (module >= 0 && module < static_cast<int>(mModules.size()))
        mModules[static_cast<std::size_t>(module)]->setVisible(false);
    mModuleChanged(module, 0);
}

void ModuleManager::UpdateAfterChildrenLoading()
{
    mModules.clear();
    for (std::size_t i = 0; i < GetNamedChildCount(); ++i)
        if (SmartComponent* child = GetNamedChildAt(i))
        {
            mModules.push_back(child);
            child->setAlwaysOnTop(true);
        }
    // The arrangement is shown as the parameters hold it, a module in two
    // slots included: building the editor writes no parameter, so opening
    // it leaves the host's state as it was. Only a later change takes a
    // module out of the other slots.
    for (std::size_t slot = 0; slot < mSlotParamIds.size(); ++slot)
    {
        if (const std::optional<int> chosen = AcceptedModuleOf(mSlotParamIds[slot]))
            mCurrentModules[slot] = *chosen;
        else
            CLOG_LOCATED("parameters", CLog::kError, "Module Manager - Incorrect index value");
    }
    PlaceModules();
    Repaint();
    for (int module = 0; module < static_cast<int>(mModules.size()); ++module)
    {
        bool held = false;
        for (const int id : mSlotParamIds)
            held = held || ModuleIndexOf(id) == module;
        if (!held)
            HideModule(module);
    }
}

void ModuleManager::InitAfterAllGUILoaded()
{
    for (int module = 0; module < static_cast<int>(mModules.size()); ++module)
    {
        bool held = false;
        for (const int id : mSlotParamIds)
            held = held || ModuleIndexOf(id) == module;
        mModuleChanged(module, held ? 1 : 0);
    }
}

std::optional<int> ModuleManager::AcceptedModuleOf(int paramId) const
{
    const bool isSlot = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), paramId) != mSlotParamIds.end();
    const int chosen = isSlot ? ModuleIndexOf(paramId) : mEmptyIndex;
    if (!isSlot || (chosen > static_cast<int>(mModules.size()) - 1 && chosen != mEmptyIndex))
        return std::nullopt;
    return chosen;
}

void ModuleManager::UpdateViewFromModel(int paramId)
{
    const std::optional<int> accepted = AcceptedModuleOf(paramId);
    if (!accepted)
    {
        CLOG_LOCATED("parameters", CLog::kError, "Module Manager - Incorrect index value");
        return;
    }
    const int chosen = *accepted;
    const auto found = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), paramId);
    const std::size_t slot = static_cast<std::size_t>(found - mSlotParamIds.begin());
    const int previous = mCurrentModules[slot];
    mCurrentModules[slot] = chosen;

    // Only the user's choice in the editor takes the module out of the other
    // slots: a host's value, a preset or a host state gives the arrangement
    // as it stands, and the editor being open must not change it.
    const IParameterController& controller = GetParameterController(paramId);
    if (chosen != mEmptyIndex && chosen != previous && controller.IsTellingAnEdit() && !controller.IsPresetLoading())
    {
        // The empty value is written as the empty index of each parameter's
        // own values, whatever the module count.
        for (std::size_t other = 0; other < mSlotParamIds.size(); ++other)
            if (other != slot && ModuleIndexOf(mSlotParamIds[other]) == chosen)
                SetParamDiscreteIndex(mSlotParamIds[other], mEmptyIndex, false);
    }
    // A module another slot took over stays shown: hiding it for a moment
    // would disconnect its cables.
    if (previous != mEmptyIndex && chosen != previous && !IsHeldByAnotherSlot(previous, slot))
        HideModule(previous);
    PlaceModules();
    Repaint();
}

void ModuleManager::PlaceModules()
{
    const float width = static_cast<float>(getWidth());
    for (std::size_t slot = 0; slot < mSlotParamIds.size(); ++slot)
    {
        const int module = ModuleIndexOf(mSlotParamIds[slot]);
        if (!IsPlaceable(module))
            continue;
        SmartComponent* component = mModules[static_cast<std::size_t>(module)];
        const int x = static_cast<int>(width * mSlotSpacing * static_cast<float>(slot));
        component->setBounds(x, component->getY(), component->getWidth(), component->getHeight());
        UpdateChildRelativeBounds(component, x, component->getY(), component->getWidth(), component->getHeight());
        component->setVisible(true);
        mModuleChanged(module, 1);
    }
}

} // namespace Corvane::JuceCorvaneLib
