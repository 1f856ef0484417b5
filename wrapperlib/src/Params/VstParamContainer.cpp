/*
 * Holds the host's parameters in one vector sorted by id, so a lookup by position is plain
 * indexing and a lookup by id needs no second table. Add guards the order that the search depends
 * on; both lookups return borrowed pointers, which dangle once the entry is cleared.
 */
#include "wrapperlib/src/Params/VstParamContainer.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::WrapperLib
{

void VstParamContainer::Add(std::unique_ptr<VstParam> param)
{
    // A null is dropped quietly, so the other methods can dereference entries unchecked.
    if (param == nullptr)
        return;
    // Find relies on ids in ascending order.
    if (!mParams.empty() && mParams.back()->GetId() >= param->GetId())
        throw std::invalid_argument("host parameters must be added by ascending id");
    mParams.push_back(std::move(param));
}

VstParam* VstParamContainer::GetByIndex(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mParams.size())
        return nullptr;
    return mParams[static_cast<std::size_t>(index)].get();
}

VstParam* VstParamContainer::Find(std::uint32_t id) const
{
    // Slot 0's ids are the indices: one look.
    if (id < mParams.size() && mParams[id]->GetId() == id)
        return mParams[id].get();
    // Ids with gaps end up here: holding 0, 1 and 5, a search for 5 finds index 2. A search for 3
    // stops there too, which is why the id is compared again before returning.
    const auto found = std::lower_bound(mParams.begin(), mParams.end(), id,
                                        [](const std::unique_ptr<VstParam>& param, std::uint32_t wanted) {
                                            return param->GetId() < wanted;
                                        });
    return found != mParams.end() && (*found)->GetId() == id ? found->get() : nullptr;
}

} // namespace Corvane::WrapperLib
