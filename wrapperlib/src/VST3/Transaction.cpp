/*
 * Collects the changes of one undo step, merging each new one into a recorded change where
 * possible, and names the step for display.
 */
#include "wrapperlib/src/VST3/Transaction.h"

namespace Corvane::WrapperLib
{

void Transaction::Add(std::unique_ptr<UndoableChange> change)
{
    bool absorbed = false;
    for (auto it = mChanges.rbegin(); it != mChanges.rend(); ++it)
    {
        if (!(*it)->MergeWith(*change))
            continue;
        absorbed = true;
        // The base of a reverse iterator lies one element further on, so the next one's base is
        // the element erase needs.
        if ((*it)->IsNoOp())
            mChanges.erase(std::next(it).base());
        break;
    }
    if (!absorbed)
        mChanges.push_back(std::move(change));
    mApplied = mChanges.size();
}

std::string Transaction::GetDisplayName() const
{
    if (!mName.empty())
        return mName;
    if (mChanges.empty())
        return "<Empty Transaction>";
    std::string name = mChanges.front()->GetName();
    for (std::size_t i = 1; i < mChanges.size(); ++i)
        name += " | " + mChanges[i]->GetName();
    return name;
}

} // namespace Corvane::WrapperLib
