#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corvane
{

/** The performance logger's settings, from the PERF_ keys:
    - "PERF_LOGGER": "0" or absent off, "1" every timer, otherwise a
      comma-separated list of measure names (a timer is on when one of its
      measures is listed);
    - "PERF_LOGGER_COLOR": "1" colours the report;
    - "PERF_HISTO": "<measure>:<low>:<high>:<buckets>", in microseconds (or
      percent for ratio measures);
    - "PERF_PERIOD_MS": the report period, 1000 by default.
    An environment variable wins over the key of "log.conf". */
struct PerfSettings
{
    struct Histogram
    {
        std::string measure;
        double low = 0.0;
        double high = 0.0;
        int buckets = 0;
    };

    bool all = false;
    std::vector<std::string> measures;
    bool color = false;
    std::optional<Histogram> histogram;
    std::chrono::milliseconds period{1000};

    /** Reads the keys from the environment, then from the logger's settings.
        Malformed values are logged in "perf" and keep their defaults. */
    static PerfSettings Read();

    /** Builds the settings from a key lookup ("" for an absent key). */
    static PerfSettings Parse(const std::function<std::string(const std::string&)>& lookup);

    bool IsOn() const { return all || !measures.empty(); }
    bool Enables(const std::string& measure) const;
};

} // namespace Corvane
