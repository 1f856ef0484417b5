/*
 * Translates action types to their file names and back through one array, in which a name's
 * position is its enum value.
 */
#include "wrapperlib/src/Midi/OutputAction.h"

#include <array>

namespace Corvane::WrapperLib
{

namespace
{

// The order must follow OutputActionType: kRpn is 5, so "rpn" stands at index 5. Moving an entry
// would change both lookups.
constexpr std::array<std::string_view, kOutputActionTypeCount> kNames = {
    "set_value", "set_led",  "set_led_color",  "lcd",                  "send_current_values", "rpn",
    "nrpn",      "set_value_wide", "set_led_color_string", "connect", "set_property",        "soft_connect"};

} // namespace

std::string_view GetOutputActionTypeName(OutputActionType type)
{
    const auto index = static_cast<std::int64_t>(type);
    return index >= 0 && index < kOutputActionTypeCount ? kNames[static_cast<std::size_t>(index)] : std::string_view();
}

bool FindOutputActionType(std::string_view name, OutputActionType& type)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
        {
            type = static_cast<OutputActionType>(i);
            return true;
        }
    // For an unknown name the caller's type is left as it was.
    return false;
}

} // namespace Corvane::WrapperLib
