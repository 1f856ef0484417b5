#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

std::vector<int> FindParamTitles(const ParametersAttributes& params, const std::vector<std::string_view>& titles)
{
    std::vector<int> indices;
    for (const std::string_view title : titles)
    {
        const auto found = std::find(params.entries.begin(), params.entries.end(), title);
        indices.push_back(found == params.entries.end() ? -1 : static_cast<int>(found - params.entries.begin()));
    }
    return indices;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
