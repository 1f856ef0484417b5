/*
 * Keeps an owning vector for access by index beside a map of plain pointers for access by id, and
 * changes both together so that no map entry outlives its parameter.
 */
#include "platform/aax/AAX_CParameterManager.h"

#include <string_view>

bool AAX_CParameterManager::AddParameter(std::unique_ptr<AAX_IParameter> parameter)
{
    if (parameter == nullptr || mById.count(parameter->Identifier()) != 0)
        return false;
    // Comes before the move below, which leaves the pointer null.
    mById.emplace(parameter->Identifier(), parameter.get());
    mParameters.push_back(std::move(parameter));
    return true;
}

void AAX_CParameterManager::RemoveAllParameters()
{
    mById.clear();
    mParameters.clear();
}

AAX_IParameter* AAX_CParameterManager::GetParameter(std::int32_t index) const
{
    if (index < 0 || index >= NumParameters())
        return nullptr;
    return mParameters[static_cast<std::size_t>(index)].get();
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID id) const
{
    if (id == nullptr)
        return nullptr;
    // The map's transparent comparison takes the string_view as it is, so no std::string is built.
    const auto found = mById.find(std::string_view(id));
    return found != mById.end() ? found->second : nullptr;
}
