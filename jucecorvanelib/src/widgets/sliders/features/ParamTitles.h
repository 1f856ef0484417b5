#pragma once

#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class ParametersAttributes;

/** The list indices of titled parameters, one per title in the order
    asked; -1 for a title the element does not declare. The titles of the
    creator's parameter attributes are aligned with the slider's list. */
std::vector<int> FindParamTitles(const ParametersAttributes& params, const std::vector<std::string_view>& titles);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
