/*
 * Lets callers read a descriptor's items without checking for a null list.
 */
#include "wrapperlib/src/Params/ParamDescriptor.h"

namespace Corvane::WrapperLib
{

const ItemList& ParamDescriptor::GetItemList() const
{
    static const ItemList empty;
    return mItemList != nullptr ? *mItemList : empty;
}

} // namespace Corvane::WrapperLib
