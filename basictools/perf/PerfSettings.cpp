#include "basictools/perf/PerfSettings.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace Corvane
{

namespace
{
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/** The trimmed parts between separators, empty ones included. */
std::vector<std::string> TrimmedParts(const std::string& text, char separator)
{
    auto parts = stlutils::Split(text, std::string_view(&separator, 1), true);
    for (auto& part : parts)
        part = Trim(part);
    return parts;
}

template <typename Number>
bool ParseNumber(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::optional<PerfSettings::Histogram> ParseHistogram(const std::string& text)
{
    const auto parts = TrimmedParts(text, ':');
    PerfSettings::Histogram histogram;
    if (parts.size() != 4 || parts[0].empty() || !ParseNumber(parts[1], histogram.low) ||
        !ParseNumber(parts[2], histogram.high) || !ParseNumber(parts[3], histogram.buckets) ||
        !(histogram.low < histogram.high) || histogram.buckets <= 0)
        return std::nullopt;
    histogram.measure = parts[0];
    return histogram;
}
} // namespace

PerfSettings PerfSettings::Read()
{
    return Parse([](const std::string& key) {
        if (const char* value = std::getenv(key.c_str()))
            return std::string(value);
        return CLog::GetInstance().GetSetting(key);
    });
}

PerfSettings PerfSettings::Parse(const std::function<std::string(const std::string&)>& lookup)
{
    PerfSettings settings;

    const std::string logger = Trim(lookup("PERF_LOGGER"));
    if (logger == "1")
        settings.all = true;
    else if (!logger.empty() && logger != "0")
        for (auto& name : TrimmedParts(logger, ','))
            if (!name.empty())
                settings.measures.push_back(std::move(name));

    settings.color = Trim(lookup("PERF_LOGGER_COLOR")) == "1";

    if (const std::string histogram = Trim(lookup("PERF_HISTO")); !histogram.empty())
    {
        settings.histogram = ParseHistogram(histogram);
        if (!settings.histogram)
            CLOG("perf", CLog::kWarning, "PERF_HISTO ignored, expected <measure>:<low>:<high>:<buckets>: ", histogram);
    }

    if (const std::string period = Trim(lookup("PERF_PERIOD_MS")); !period.empty())
    {
        long milliseconds = 0;
        if (ParseNumber(period, milliseconds) && milliseconds > 0)
            settings.period = std::chrono::milliseconds(milliseconds);
        else
            CLOG("perf", CLog::kWarning, "PERF_PERIOD_MS ignored, expected a positive number: ", period);
    }
    return settings;
}

bool PerfSettings::Enables(const std::string& measure) const
{
    return all || std::find(measures.begin(), measures.end(), measure) != measures.end();
}

} // namespace Corvane
