/*
 * Builds the stamp from its own month table, since the month names of strftime follow the locale,
 * and the overload without arguments passes it the current local time.
 */
#include "jucecorvanelib/src/Tutorials/Editor/GetTimeStamp.h"

#include <array>
#include <cstdio>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

std::string GetTimeStamp(const std::tm& time)
{
    static constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",
                                                         "May",     "June",     "July",      "August",
                                                         "September", "October", "November", "December"};
    // tm_mon counts from 0, so 11 is December; a value outside the table falls back to January
    // instead of indexing past it.
    const int month = time.tm_mon >= 0 && time.tm_mon < 12 ? time.tm_mon : 0;
    char text[64];
    std::snprintf(text, sizeof(text), "%02d-%s_%02d-%02d-%02d", time.tm_mday, kMonths[static_cast<std::size_t>(month)],
                  time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

std::string GetTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's struct, unlike localtime, whose result is shared between callers.
    localtime_r(&now, &local);
    return GetTimeStamp(local);
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
