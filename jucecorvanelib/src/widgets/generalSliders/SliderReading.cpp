/*
 * Turns attribute text and image file names into the numbers and the value mapping of a slider.
 * The functions that return a bool leave their output unchanged when they answer false, and
 * ReadMapping throws when a mapping is given only in part. Attribute numbers go through XMLUtils
 * with the constants of the reader's context.
 */
#include "jucecorvanelib/src/widgets/generalSliders/SliderReading.h"

#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/path/PathTools.h"
#include "basictools/stl/CLocaleNumbers.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <locale>
#include <optional>
#include <sstream>

namespace Corvane::JuceCorvaneLib::SliderReading
{

float ReadDecimal(const std::string& text)
{
    std::istringstream in(text);
    // The classic locale fixes the point as decimal sign whatever the user's settings. Text after
    // the number is ignored, so "1.5 px" gives 1.5.
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value;
    return in.fail() ? 0.0f : value;
}

bool ReadWholeInteger(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    // One leading sign is allowed, but a sign alone is refused, as are blanks and trailing
    // letters.
    std::size_t digits = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (digits == text.size())
        return false;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0)
            return false;
    const std::optional<long long> read = ReadIntegerText(std::string_view(text), INT_MIN, INT_MAX);
    if (!read)
        return false;
    value = static_cast<int>(*read);
    return true;
}

bool FrameCountFromPath(const std::string& path, int& count)
{
    const std::string stem = RemoveExtension(path);
    // The count follows the last underscore: "knob_64.png" gives 64. Without an underscore the
    // whole stem must be the number.
    const std::size_t underscore = stem.rfind('_');
    return ReadWholeInteger(underscore == std::string::npos ? stem : stem.substr(underscore + 1), count);
}

bool ReadMapping(const NodeReader& reader, const std::string& componentName, WrapperLib::ParamValueMapping& mapping)
{
    // None of the three attributes means no mapping; a single one makes both limits required,
    // while the type falls back to linear.
    if (!reader.Has("mapping") && !reader.Has("mapping-min") && !reader.Has("mapping-max"))
        return false;
    for (const char* required : {"mapping-min", "mapping-max"})
        if (!reader.Has(required))
            CORVANE_THROW(XMLUtils::RequiredAttributeMessage(required, componentName));
    mapping = WrapperLib::ParamValueMapping(
        MappingTools::CreatePotardMappingFromString(reader.Text("mapping", "linear")),
        ReadFloatAttribute(reader, "mapping-min"), ReadFloatAttribute(reader, "mapping-max"));
    return true;
}

float ReadFloatAttribute(const NodeReader& reader, std::string_view name)
{
    return XMLUtils::ReadTextInRange<float>(reader.Text(name), name, reader.context.GetDoubleConstants(), -FLT_MAX,
                                            FLT_MAX);
}

int ReadDecimalInt(const NodeReader& reader, std::string_view name, int defaultValue)
{
    // The default stands in only for an absent attribute.
    if (!reader.Has(name))
        return defaultValue;
    return XMLUtils::ReadTextInRange<int>(reader.Text(name), name, reader.context.GetDoubleConstants(), INT_MIN,
                                          INT_MAX);
}

} // namespace Corvane::JuceCorvaneLib::SliderReading
