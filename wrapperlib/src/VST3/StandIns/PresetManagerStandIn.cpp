#include "wrapperlib/src/VST3/StandIns/PresetManagerStandIn.h"

#include <stdexcept>

namespace Corvane::WrapperLib
{

void PresetManagerStandIn::NotifyCurrentPresetChanged()
{
    // A copy: a listener may register another one while it is called.
    const std::vector<IPresetManagerListener*> listeners = mListeners;
    for (IPresetManagerListener* listener : listeners)
        listener->OnCurrentPresetChanged();
}

IPresetBrowserController& PresetManagerStandIn::GetPresetBrowserController()
{
    if (mBrowser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *mBrowser;
}

} // namespace Corvane::WrapperLib
