#pragma once

#include <string>

namespace Corvane::WrapperLib
{

/** The performance recorder as the engine hosting sees it. The controller
    hands one out (or none); the recorder itself belongs to the developer
    tools. */
class IPerformanceManager
{
public:
    virtual ~IPerformanceManager() = default;
    /** Records a named value; the recorder keeps the unit's first two characters. */
    virtual void AddValue(const std::string& label, const std::string& unit, float value) = 0;
};

} // namespace Corvane::WrapperLib
