#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The widget's ids: the multi-parameter list, else the single "param". */
inline std::vector<int> ParamIdList(const DeclarativeUI::ParametersAttributes& params)
{
    std::vector<int> ids = params.paramIndices;
    // Internal parameters have negative ids: only -1 means none.
    if (ids.empty() && params.paramIndex != -1)
        ids.push_back(params.paramIndex);
    return ids;
}

} // namespace Corvane::JuceCorvaneLib
