/*
 * Reads an element's "param" declaration through ParametersAttributes; the result is never empty,
 * since without a series it holds exactly one id.
 */
#include "jucecorvanelib/src/widgets/meters/MeterParams.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"

namespace Corvane::JuceCorvaneLib
{

std::vector<int> DeclaredParamIds(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    if (!params.paramIndices.empty())
        return params.paramIndices;
    return {params.paramIndex};
}

} // namespace Corvane::JuceCorvaneLib
