#pragma once

#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A drop-down's excluded-item flags, one per value of its parameter: a set
    flag shows the item disabled in the menu, except the current item. Other
    objects write them; the drop-down reads them when it builds its menu.
    Message thread only. */
class IExcludedItemFlags
{
public:
    virtual ~IExcludedItemFlags() = default;
    virtual std::vector<bool>& GetExcludedItemFlags() = 0;
};

} // namespace Corvane::JuceCorvaneLib
