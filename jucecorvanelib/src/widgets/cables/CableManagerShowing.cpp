// Whether the manager shows: a manager taken off the screen puts every
// cable's drawing off and draws them all once when it shows again.

#include "jucecorvanelib/src/widgets/cables/CableManager.h"

namespace Corvane::JuceCorvaneLib
{

void CableManager::ShowingChanged()
{
    if (!IsShownOnDesktop(*this))
    {
        mHidden = true;
        return;
    }
    mHidden = false;
    if (!mRefreshPending || !mCablesCreated)
        return;
    mRefreshPending = false;
    ++mRefreshes;
    UpdateAllCables();
}

bool CableManager::PutOffWhileHidden()
{
    // A manager that never showed draws as it is told: a tree built for
    // its first paint is laid out before it reaches the screen.
    if (!mHidden)
        return false;
    mRefreshPending = true;
    return true;
}

} // namespace Corvane::JuceCorvaneLib
