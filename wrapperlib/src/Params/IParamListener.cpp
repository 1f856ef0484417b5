#include "wrapperlib/src/Params/IParamListener.h"

#include "wrapperlib/src/Params/ParameterNotifier.h"

namespace Corvane::WrapperLib
{

IParamListener::~IParamListener()
{
    // The flag keeps the notifiers from editing the map while it is walked.
    mDestroying = true;
    for (const auto& [id, notifier] : mRegistrations)
        notifier->RemoveListener(id, this);
    mRegistrations.clear();
}

void IParamListener::ForgetNotifier(ParameterNotifier* notifier)
{
    if (mDestroying)
        return;
    for (auto it = mRegistrations.begin(); it != mRegistrations.end();)
    {
        if (it->second == notifier)
            it = mRegistrations.erase(it);
        else
            ++it;
    }
}

} // namespace Corvane::WrapperLib
