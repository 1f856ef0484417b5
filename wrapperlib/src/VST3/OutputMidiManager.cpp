/*
 * Derives the browser filter mode from the port at each call; SetCurrentPort does not trigger it
 * by itself.
 */
#include "wrapperlib/src/VST3/OutputMidiManager.h"

#include "wrapperlib/src/VST3/BaseController.h"

namespace Corvane::WrapperLib
{

void OutputMidiManager::UpdateBrowserFilterMode()
{
    if (mOwner == nullptr)
        return;
    const bool open = mCurrentPort != nullptr && mCurrentPort->IsOpen();
    mOwner->SetBrowserFilterMode(open ? 2 : 0);
}

} // namespace Corvane::WrapperLib
