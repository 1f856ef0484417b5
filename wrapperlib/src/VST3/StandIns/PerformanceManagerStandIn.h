#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace Corvane::WrapperLib
{

/** The performance manager: named timings of an instance. */
class IPerformanceManager
{
public:
    virtual ~IPerformanceManager() = default;
    /** Stores one timing under its name (a later one replaces it). */
    virtual void Measure(const std::string& name, const std::string& unit, double value) = 0;
};

/** Stands in for the performance manager of the developer tools: it keeps
    the timings so that they can be read back. */
class PerformanceManagerStandIn : public IPerformanceManager
{
public:
    void Measure(const std::string& name, const std::string& unit, double value) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMeasures[name] = {unit, value};
    }

    std::optional<std::pair<std::string, double>> GetMeasure(const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = mMeasures.find(name);
        if (found == mMeasures.end())
            return std::nullopt;
        return found->second;
    }

private:
    mutable std::mutex mMutex;
    std::map<std::string, std::pair<std::string, double>> mMeasures;
};

} // namespace Corvane::WrapperLib
