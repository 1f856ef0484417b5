#pragma once

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_IParameter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** The parameters of one instance, in the order they were added, found by
    id. Parameters are added while the instance initialises and live as long
    as the manager; lookups may then come from any thread. */
class AAX_CParameterManager
{
public:
    AAX_CParameterManager() = default;
    AAX_CParameterManager(const AAX_CParameterManager&) = delete;
    AAX_CParameterManager& operator=(const AAX_CParameterManager&) = delete;

    /** Takes the parameter; false (and it is dropped) when its id exists. */
    bool AddParameter(std::unique_ptr<AAX_IParameter> parameter);
    void RemoveAllParameters();

    std::int32_t NumParameters() const { return static_cast<std::int32_t>(mParameters.size()); }
    /** The parameter at the index, or null. */
    AAX_IParameter* GetParameter(std::int32_t index) const;
    /** The parameter with the id, or null (also for a null id). */
    AAX_IParameter* GetParameterByID(AAX_CParamID id) const;

private:
    std::vector<std::unique_ptr<AAX_IParameter>> mParameters;
    std::map<std::string, AAX_IParameter*, std::less<>> mById;
};
