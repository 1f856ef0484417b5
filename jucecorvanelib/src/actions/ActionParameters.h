#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The parameters an action element declares: its series, or else its single
    parameter alone (none when that one is unknown). */
inline std::vector<int> ActionParamList(const DeclarativeUI::ParametersAttributes& parameters)
{
    if (!parameters.paramIndices.empty() || parameters.paramIndex == -1)
        return parameters.paramIndices;
    return {parameters.paramIndex};
}

} // namespace Corvane::JuceCorvaneLib
