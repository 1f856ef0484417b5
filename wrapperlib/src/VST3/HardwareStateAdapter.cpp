#include "wrapperlib/src/VST3/HardwareStateAdapter.h"

namespace Corvane::WrapperLib
{

void HardwareStateAdapter::RefreshHardwareBrowser()
{
    // The screen tree draws the loaded preset again, with its modified mark.
    if (mManager.GetSysexBrowser() == nullptr)
        return;
    mManager.SetDisplayUpdateFlag(mPresets.IsModified());
    mManager.NotifySysExBrowser();
}

} // namespace Corvane::WrapperLib
