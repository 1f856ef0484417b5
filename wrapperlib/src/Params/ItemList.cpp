/*
 * Joins item lists while keeping automatic values equal to the items' positions.
 */
#include "wrapperlib/src/Params/ItemList.h"

#include "basictools/exception/CException.h"

namespace Corvane::WrapperLib
{

void ItemList::Append(const ItemList& other)
{
    if (!mAutomaticValues || !other.mAutomaticValues)
        CORVANE_THROW("Can't use item_list with processor_value attributes when it's not the only node.");
    if (&other == this)
    {
        // A vector cannot insert a range of its own elements, so appending a list to itself goes
        // through a copy.
        const ItemList copy = other;
        Append(copy);
        return;
    }
    // With three values already present, appended values 0 and 1 become 3 and 4.
    const auto offset = static_cast<std::int32_t>(mProcessorValues.size());
    mItems.insert(mItems.end(), other.mItems.begin(), other.mItems.end());
    mProcessorValues.reserve(mProcessorValues.size() + other.mProcessorValues.size());
    for (const std::int32_t value : other.mProcessorValues)
        mProcessorValues.push_back(value + offset);
}

} // namespace Corvane::WrapperLib
