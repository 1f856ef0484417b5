#include "jucecorvanelib/src/widgets/generalSliders/SliderReading.h"

#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/StlUtils.h"

#include <cctype>
#include <locale>
#include <sstream>

namespace Corvane::JuceCorvaneLib::SliderReading
{

float ReadDecimal(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value;
    return in.fail() ? 0.0f : value;
}

bool ReadWholeInteger(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    std::size_t digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (digits == text.size())
        return false;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0)
            return false;
    value = stlutils::StoI(text);
    return true;
}

bool FrameCountFromPath(const std::string& path, int& count)
{
    const std::string stem = RemoveExtension(path);
    const std::size_t underscore = stem.rfind('_');
    return ReadWholeInteger(underscore == std::string::npos ? stem : stem.substr(underscore + 1), count);
}

bool ReadMapping(const NodeReader& reader, const std::string& componentName, WrapperLib::ParamValueMapping& mapping)
{
    if (!reader.Has("mapping") && !reader.Has("mapping-min") && !reader.Has("mapping-max"))
        return false;
    for (const char* required : {"mapping-min", "mapping-max"})
        if (!reader.Has(required))
            CORVANE_THROW(XMLUtils::RequiredAttributeMessage(required, componentName));
    mapping = WrapperLib::ParamValueMapping(
        MappingTools::CreatePotardMappingFromString(reader.Text("mapping", "linear")),
        ReadDecimal(reader.Text("mapping-min")), ReadDecimal(reader.Text("mapping-max")));
    return true;
}

int ReadDecimalInt(const NodeReader& reader, std::string_view name, int defaultValue)
{
    return reader.Has(name) ? stlutils::StoI(reader.Text(name)) : defaultValue;
}

} // namespace Corvane::JuceCorvaneLib::SliderReading
