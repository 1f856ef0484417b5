#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

/** The items of a discrete parameter: their texts in step order and the
    value each one sends to the engine. Owned by the instrument's descriptor
    set; descriptors share it by pointer. */
struct ItemList
{
    std::vector<std::string> mItems;
    std::vector<std::int32_t> mProcessorValues;
    /** Set while the processor values are simply the items' positions. */
    bool mAutomaticValues = true;

    /** Appends the other list's items, their values shifted past this list's
        values so automatic values stay consecutive. Both lists must have
        automatic values, else CException. */
    void Append(const ItemList& other);
};

} // namespace Corvane::WrapperLib
